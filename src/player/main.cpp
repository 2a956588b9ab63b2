#include "PlayerClient.h"
#include "SimulatedPlayer.h"
#include "game/QuestionBank.h"
#include "model/Panel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QHash<QString, QString> answersIn(const QString &directory)
{
    QHash<QString, QString> answers;
    for (const QString &category : Panel::categories()) {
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
    static const QRegularExpression style(QStringLiteral("\\[[0-9a-fA-F]{3} "));
    QString plain = text;
    plain.remove(style);
    std::printf("%s %s\n", qPrintable((from + u':').leftJustified(10)), qPrintable(plain));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated players for a Vexa demo game."));
    parser.addHelpOption();
    const ServerSettings defaults;
    parser.addOptions({
        {QStringLiteral("host"), QStringLiteral("Chat server host."), QStringLiteral("host"),
         defaults.connectHost},
        {QStringLiteral("port"), QStringLiteral("Chat server port."), QStringLiteral("port"),
         QStringLiteral("5222")},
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
    parser.process(app);
    ServerSettings server;
    server.connectHost = parser.value(QStringLiteral("host"));
    server.port = static_cast<quint16>(parser.value(QStringLiteral("port")).toUInt());
    const QString room = parser.value(QStringLiteral("room"));
    const QString master = parser.value(QStringLiteral("master"));
    const double pace = parser.value(QStringLiteral("pace")).toDouble();
    const int gamesToPlay = parser.value(QStringLiteral("games")).toInt();
    const quint64 seed = parser.value(QStringLiteral("seed")).toULongLong();
    const auto answers = answersIn(parser.value(QStringLiteral("questions-dir")));

    const QStringList nicks{QStringLiteral("Ada"), QStringLiteral("Björn"), QStringLiteral("Chidi"),
                            QStringLiteral("Dana")};
    const int count = std::clamp(parser.value(QStringLiteral("players")).toInt(), 1, 4);
    std::vector<std::unique_ptr<PlayerClient>> clients;
    std::vector<std::unique_ptr<SimulatedPlayer>> players;
    int gamesOver = 0;
    for (int i = 0; i < count; ++i) {
        const QString nick = nicks.at(i);
        auto client = std::make_unique<PlayerClient>(
            server, nick.toLower() + QStringLiteral("@players"), room, nick);
        SimulatedPlayer::Traits traits;
        traits.knows = 0.35 + 0.15 * i;
        auto player =
            std::make_unique<SimulatedPlayer>(*client, answers, master, pace, seed + i, traits);
        if (i == 0) {
            if (parser.isSet(QStringLiteral("print")))
                QObject::connect(client.get(), &PlayerClient::message, &printLine);
            QObject::connect(player.get(), &SimulatedPlayer::gameOver, &app, [&] {
                if (gamesToPlay > 0 && ++gamesOver >= gamesToPlay)
                    QCoreApplication::quit();
            });
        }
        QObject::connect(client.get(), &PlayerClient::refused, [nick](const QString &why) {
            std::fprintf(stderr, "vexa-players: %s: %s\n", qPrintable(nick), qPrintable(why));
        });
        client->start();
        clients.push_back(std::move(client));
        players.push_back(std::move(player));
    }
    return QCoreApplication::exec();
}
