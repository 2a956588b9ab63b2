// The two links side by side: the dialect through the local chat server and standard XMPP
// through a Prosody of the benchmark's own (TLS and SCRAM). For each: the time from Login to
// "Joined", the time from a correct answer leaving a player to "got the correct answer" reaching
// that player, and the processor time while a game waits.

#include "BenchTools.h"
#include "ChatServer.h"
#include "PlayerClient.h"
#include "ProsodySandbox.h"
#include "Sections.h"
#include "XmppPlayer.h"
#include "app/GameMaster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using Field = Panel::Field;

namespace {

constexpr int GiveUpMs = 120000;

struct Figures {
    double loginToJoinedMs = -1;
    QList<double> answerMs;
    QList<double> echoMs; // the player's answer coming back to it: the server's share alone
    double waitingCpuPercent = -1;
};

// A game master filled in for room, logged in as jid.
std::unique_ptr<GameMaster> gameMaster(const GameMaster::Options &options, const QString &jid,
                                       const QString &password, const QString &room)
{
    auto master = std::make_unique<GameMaster>(options);
    Panel &panel = master->panel();
    panel.setText(Field::Jid, jid);
    panel.setText(Field::Room, room);
    panel.setText(Field::Nick, "Vexa");
    panel.setText(Field::SelectedCategory, "Arts");
    master->loadClicked();
    master->setPasswordSource([password] { return password; });
    return master;
}

// Logs in and enters the room; returns the milliseconds from Login to "Joined".
double enter(GameMaster &master)
{
    QElapsedTimer clock;
    double joinedMs = -1;
    const auto watch =
        QObject::connect(&master.panel(), &Panel::textChanged, [&](Field f, const QString &t) {
            if (f == Field::Status && t == u"Connected")
                master.joinClicked();
            if (f == Field::RoomStatus && t == u"Joined") {
                joinedMs = double(clock.nsecsElapsed()) / 1e6;
                QCoreApplication::quit();
            }
        });
    clock.start();
    master.loginClicked();
    QTimer::singleShot(GiveUpMs, &QCoreApplication::quit);
    QCoreApplication::exec();
    QObject::disconnect(watch);
    return joinedMs;
}

// Plays a game of questions rounds with player, timing each answer as the player sees it.
void answers(GameMaster &master, ChatPlayer &player, const QString &password, int questions,
             Figures &figures)
{
    master.panel().setText(Field::Round, QString::number(questions));
    QElapsedTimer clock;
    clock.start();
    qint64 answeredAt = -1;
    bool echoPending = false;
    QString lastQuestion;
    QObject::connect(&player, &ChatPlayer::joined,
                     [&] { QTimer::singleShot(0, &master, &GameMaster::startClicked); });
    QObject::connect(&player, &ChatPlayer::message, [&](const QString &from, const QString &text) {
        if (from == player.nick() && echoPending) {
            echoPending = false;
            figures.echoMs.append(double(clock.nsecsElapsed() - answeredAt) / 1e6);
        }
        if (from != u"Vexa")
            return;
        if (text.contains(u"TYPE /join")) {
            player.say("/join");
        } else if (text.startsWith(u'Q') && text.contains(u": ") && text != lastQuestion) {
            // each question once: a repeat would restart the clock
            lastQuestion = text;
            answeredAt = clock.nsecsElapsed();
            echoPending = true;
            player.say(master.panel().text(Field::Answer));
        } else if (text.contains(u"got the correct answer") && answeredAt >= 0) {
            figures.answerMs.append(double(clock.nsecsElapsed() - answeredAt) / 1e6);
            answeredAt = -1;
        } else if (text.contains(u"TYPE /restart")) {
            QCoreApplication::quit();
        }
    });
    player.start(password);
    QTimer::singleShot(GiveUpMs, &QCoreApplication::quit);
    QCoreApplication::exec();
}

// Processor time, in percent of a core, while master waits out ten seconds of an announcement.
double waitingCpu(GameMaster &master)
{
    master.panel().setText(Field::Round, "1");
    double percent = -1;
    QTimer::singleShot(0, &master, &GameMaster::startClicked);
    QTimer::singleShot(1000, [&] {
        const double before = CpuSeconds();
        QTimer::singleShot(10000, [&, before] {
            percent = (CpuSeconds() - before) / 10.0 * 100.0;
            master.shutdown();
            QCoreApplication::quit();
        });
    });
    QCoreApplication::exec();
    return percent;
}

Figures measure(GameMaster::Options options, const QString &jid, const QString &password,
                ChatPlayer &player, int questions)
{
    Figures figures;
    options.pace = 0.002; // a question is asked again after 60 ms: long enough for any answer
    auto master = gameMaster(options, jid, password, "bench");
    figures.loginToJoinedMs = enter(*master);
    answers(*master, player, password, questions, figures);
    master->stop();
    options.pace = 1;
    auto idle = gameMaster(options, jid, password, "idle");
    enter(*idle);
    figures.waitingCpuPercent = waitingCpu(*idle);
    idle->stop();
    return figures;
}

void print(const char *name, const Figures &f)
{
    std::printf("links:   %-7s Login to Joined %6.2f ms; answer to its point as the player sees "
                "it: median %.3f ms, 99th percentile %.3f ms over %lld (the answer's own echo, "
                "the server alone: %.3f ms, %.3f ms); a waiting game %.3f %% of a core\n",
                name, f.loginToJoinedMs, Percentile(f.answerMs, 0.5), Percentile(f.answerMs, 0.99),
                static_cast<long long>(f.answerMs.size()), Percentile(f.echoMs, 0.5),
                Percentile(f.echoMs, 0.99), f.waitingCpuPercent);
    std::fflush(stdout);
}

} // namespace

void LinkComparison(int questions)
{
    GameMaster::Options options;
    options.questionsDirectories = {QCoreApplication::applicationDirPath()};
    {
        ServerConfig config;
        config.open = true;
        ChatServer server(config);
        server.listen();
        options.server.port = server.port();
        ServerSettings settings;
        settings.port = server.port();
        PlayerClient player(settings, "ann@players", "bench", "ann");
        print("dialect", measure(options, "gm@vexa.local", {}, player, questions));
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/prosody"))) {
        std::printf(
            "links:   xmpp    skipped: Prosody is not installed (scripts/ensure-packages)\n");
        return;
    }
    ProsodySandbox prosody({"vexa:bench-pw", "ann:bench-pw"});
    if (!prosody.start()) {
        std::printf("links:   xmpp    skipped: Prosody did not start\n");
        return;
    }
    options.protocol = GameMaster::Protocol::Xmpp;
    options.xmpp.host = QStringLiteral("127.0.0.1");
    options.xmpp.port = prosody.port();
    options.xmpp.caFile = prosody.certificate();
    XmppPlayer player(options.xmpp, "ann@localhost", "bench@conference.localhost", "ann");
    print("xmpp", measure(options, "vexa@localhost", "bench-pw", player, questions));
}
