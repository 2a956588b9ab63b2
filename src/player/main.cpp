// The demo's players: they join announced games and answer, some right, some wrong, some late,
// in the service's dialect or in a standard XMPP room.

#include "PlayerClient.h"
#include "SimulatedPlayer.h"
#include "XmppPlayer.h"
#include "game/QuestionBank.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Maps each question to its answer across every .txt file in the folder. A category that fails to
// load is skipped, and a question found in several files keeps the answer from the file read last.
QHash<QString, QString> answersIn(const QString &directory)
{
    QHash<QString, QString> answers;
    const QStringList files = QDir(directory).entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString &file : files) {
        // The category is the file name without its extension: "Food.txt" gives "Food".
        const QString category = file.chopped(4);
        QuestionBank bank;
        if (!bank.load(directory, category).ok)
            continue;
        for (qsizetype i = 0; i < bank.answerLines().size(); ++i)
            answers.insert(bank.questions().at(i),
                           QuestionBank::answerOf(bank.answerLines().at(i)));
    }
    return answers;
}

void printLine(const QString &from, const QString &text)
{
    // Strips style codes, a bracket with three hex digits and then a space, so "[f38 hi" prints as
    // "hi".
    static const QRegularExpression style(QStringLiteral("\\[[0-9a-fA-F]{3} "));
    QString plain = text;
    plain.remove(style);
    // The sender and its colon are padded to ten columns: "Ada:" plus six spaces.
    std::printf("%s %s\n", qPrintable((from + u':').leftJustified(10)), qPrintable(plain));
    // Flushing each line keeps the output current when stdout is a pipe.
    std::fflush(stdout);
}

QString option(const QCommandLineParser &parser, const char *name)
{
    return parser.value(QString::fromLatin1(name));
}

std::unique_ptr<ChatPlayer> makePlayer(const QCommandLineParser &parser, const QString &nick,
                                       const QString &account)
{
    const QString room = option(parser, "room");
    // Any protocol other than xmpp, a misspelling included, gives a dialect player.
    if (option(parser, "protocol") != u"xmpp") {
        ServerSettings server;
        server.connectHost = option(parser, "host");
        // A port that does not parse becomes 0, and values above 65535 wrap in the cast.
        server.port = static_cast<quint16>(option(parser, "port").toUInt());
        // Dialect accounts take the form name@players, as in ada@players.
        return std::make_unique<PlayerClient>(server, account + QStringLiteral("@players"), room,
                                              nick);
    }
    XmppSettings server;
    server.host = option(parser, "host");
    server.port = static_cast<quint16>(option(parser, "port").toUInt());
    server.caFile = option(parser, "ca-file");
    const QString domain = option(parser, "domain");
    return std::make_unique<XmppPlayer>(server, account + u'@' + domain,
                                        room + QStringLiteral("@conference.") + domain, nick);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated players for a Vexa demo game."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("protocol"), QStringLiteral("dialect (default) or xmpp."),
         QStringLiteral("protocol"), QStringLiteral("dialect")},
        {QStringLiteral("host"), QStringLiteral("Chat server host."), QStringLiteral("host"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Chat server port."), QStringLiteral("port"),
         QStringLiteral("5222")},
        {QStringLiteral("domain"), QStringLiteral("xmpp: the accounts' domain (ada@<domain>...)."),
         QStringLiteral("domain"), QStringLiteral("localhost")},
        {QStringLiteral("ca-file"), QStringLiteral("xmpp: a CA to trust for the server."),
         QStringLiteral("file")},
        {QStringLiteral("password"), QStringLiteral("xmpp: the players' password."),
         QStringLiteral("password")},
        {QStringLiteral("room"), QStringLiteral("Room to play in."), QStringLiteral("room"),
         QStringLiteral("trivia")},
        {QStringLiteral("master"), QStringLiteral("The game master's nickname."),
         QStringLiteral("nick"), QStringLiteral("Vexa")},
        {QStringLiteral("players"), QStringLiteral("How many players (1 to 4)."),
         QStringLiteral("n"), QStringLiteral("4")},
        {QStringLiteral("questions-dir"), QStringLiteral("Where the question files are."),
         QStringLiteral("dir"), QCoreApplication::applicationDirPath()},
        {QStringLiteral("pace"), QStringLiteral("Multiplies every delay."), QStringLiteral("f"),
         QStringLiteral("1")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the players' whims."), QStringLiteral("n"),
         QStringLiteral("7")},
        {QStringLiteral("games"), QStringLiteral("Quit after this many games end (0: never)."),
         QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("print"), QStringLiteral("Print the room's conversation.")},
    });
    // process prints help and exits on --help or an unknown option.
    parser.process(app);
    const QString master = option(parser, "master");
    // A pace that does not parse reads 0, which makes every delay zero.
    const double pace = option(parser, "pace").toDouble();
    const int gamesToPlay = option(parser, "games").toInt();
    const quint64 seed = option(parser, "seed").toULongLong();
    const QString password = option(parser, "password");
    const auto answers = answersIn(option(parser, "questions-dir"));

    // Nicks and accounts pair by index, Björn with bjorn.
    const QStringList nicks{QStringLiteral("Ada"), QStringLiteral("Björn"), QStringLiteral("Chidi"),
                            QStringLiteral("Dana")};
    const QStringList accounts{QStringLiteral("ada"), QStringLiteral("bjorn"),
                               QStringLiteral("chidi"), QStringLiteral("dana")};
    // The count is held to 1 through 4, the number of names above. A value that does not parse
    // reads 0 and becomes 1.
    const int count = std::clamp(option(parser, "players").toInt(), 1, 4);
    std::vector<std::unique_ptr<ChatPlayer>> clients;
    // players is declared after clients, so it is destroyed first, before the clients that its
    // players hold references to.
    std::vector<std::unique_ptr<SimulatedPlayer>> players;
    int gamesOver = 0;
    for (int i = 0; i < count; ++i) {
        const QString nick = nicks.at(i);
        std::unique_ptr<ChatPlayer> client = makePlayer(parser, nick, accounts.at(i));
        SimulatedPlayer::Traits traits;
        // Knowledge rises with each player: 0.35, 0.5, 0.65, 0.8.
        traits.knows = 0.35 + 0.15 * i;
        auto player =
            std::make_unique<SimulatedPlayer>(*client, answers, master, pace, seed + i, traits);
        // Only the first player prints and counts game ends, so each game is counted once.
        if (i == 0) {
            if (parser.isSet(QStringLiteral("print")))
                QObject::connect(client.get(), &ChatPlayer::message, &printLine);
            // The lambda captures locals by reference; they stay alive until exec returns.
            QObject::connect(player.get(), &SimulatedPlayer::gameOver, &app, [&] {
                // With 0 games the demo runs until stopped.
                if (gamesToPlay > 0 && ++gamesOver >= gamesToPlay)
                    QCoreApplication::quit();
            });
        }
        // Refusals are reported on stderr for each player, under its nick.
        QObject::connect(client.get(), &ChatPlayer::refused, [nick](const QString &why) {
            std::fprintf(stderr, "vexa-players: %s: %s\n", qPrintable(nick), qPrintable(why));
        });
        // All players start at once, and each connects on its own.
        client->start(password);
        clients.push_back(std::move(client));
        players.push_back(std::move(player));
    }
    return QCoreApplication::exec();
}
