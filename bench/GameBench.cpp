// What the game master costs in the dialect: processor time while a game waits, the time from a
// correct answer arriving to the program's "got the correct answer" line leaving it, and how many
// received pieces it handles per second in a flood.

#include "BenchTools.h"
#include "ChatServer.h"
#include "PlayerClient.h"
#include "Sections.h"
#include "app/GameMaster.h"
#include "dialect/DialectLink.h"
#include "dialect/StanzaSplitter.h"
#include "game/CooperativePause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;
using Field = Panel::Field;

namespace {} // namespace

// Sets processor time against wall time across a ten-second CooperativePause; 0.05 s of processor
// time over 10 s prints as 0.50 % of a core.
void PauseCost()
{
    CooperativePause pause;
    QElapsedTimer wall;
    const double before = CpuSeconds();
    wall.start();
    pause.wait(10s);
    const double cpu = CpuSeconds() - before;
    const double seconds = double(wall.elapsed()) / 1000.0;
    std::printf("pause:   %.2f s waited, %.3f s of processor time (%.2f %% of a core)\n", seconds,
                cpu, 100.0 * cpu / seconds);
}

// Plays a whole game over loopback inside this process. The server's relayed signal both drives
// the player's replies and does the timing, and the game's closing line stops the event loop
// started below.
void AnswerLatency(int questions)
{
    ServerConfig config;
    config.open = true;
    ChatServer server(config);
    server.listen();
    GameMaster::Options options;
    options.server.port = server.port();
    options.questionsDirectories = {QCoreApplication::applicationDirPath()};
    options.pace = 0.001;
    GameMaster master(options);
    Panel &panel = master.panel();
    panel.setText(Field::Room, "trivia");
    panel.setText(Field::Nick, "Vexa");
    panel.setText(Field::Round, QString::number(questions));
    panel.setText(Field::SelectedCategory, "Arts");
    master.loadClicked();
    ServerSettings settings;
    settings.port = server.port();
    PlayerClient player(settings, "ann@x", "trivia", "ann");

    QElapsedTimer clock;
    clock.start();
    // -1 means no answer is awaiting its point. It is set when the player's answer is relayed and
    // cleared once the point line is timed, so each answer is counted at most once.
    qint64 answeredAt = -1;
    QList<double> latencies;
    QObject::connect(&server, &ChatServer::relayed,
                     [&](const QString &, const QString &nick, const QString &text) {
                         // The answer is read from the panel at relay time, so a relayed line
                         // matches only while the panel still holds the current question's answer.
                         if (nick == u"ann" && text == panel.text(Field::Answer)) {
                             answeredAt = clock.nsecsElapsed();
                         } else if (nick == u"Vexa" && text.contains(u"got the correct answer") &&
                                    answeredAt >= 0) {
                             latencies.append(double(clock.nsecsElapsed() - answeredAt) / 1e6);
                             answeredAt = -1;
                         } else if (nick == u"Vexa" && text.contains(u"TYPE /join")) {
                             player.say("/join");
                         } else if (nick == u"Vexa" && text.startsWith(u'Q')) {
                             // Any line from Vexa that starts with 'Q' is treated as a question
                             // and answered with the panel's current answer.
                             player.say(panel.text(Field::Answer));
                         } else if (nick == u"Vexa" && text.contains(u"TYPE /restart")) {
                             QCoreApplication::quit();
                         }
                     });
    // Login, join and start are chained on the panel's own status texts. startClicked is queued
    // through a zero timer, so it runs from the event loop after this handler returns rather than
    // inside it.
    QObject::connect(&panel, &Panel::textChanged, [&](Field field, const QString &text) {
        if (field == Field::Status && text == u"Connected")
            master.joinClicked();
        if (field == Field::RoomStatus && text == u"Joined")
            QTimer::singleShot(0, &master, &GameMaster::startClicked);
    });
    player.start();
    master.loginClicked();
    QCoreApplication::exec();
    // With no scored answer there is nothing to report, so the percentiles of an empty list are
    // never printed.
    if (latencies.isEmpty()) {
        std::printf("answer:  no answer was scored\n");
        return;
    }
    std::printf("answer:  %lld answers over loopback: median %.3f ms, 99th percentile %.3f ms\n",
                static_cast<long long>(latencies.size()), Percentile(latencies, 0.5),
                Percentile(latencies, 0.99));
}

// Feeds a prebuilt stream of group messages to the dialect link's handler with no network. The
// stream is cut into 64 KiB slices, so stanzas straddle slice boundaries as they would coming off
// a socket.
void Flood(int messages, int participants)
{
    GameMaster master({});
    Panel &panel = master.panel();
    panel.setText(Field::Room, "trivia");
    panel.setText(Field::Answer, "Paris");
    QStringList names;
    for (int i = 0; i < participants; ++i)
        names.append(QStringLiteral("player%1").arg(i));
    panel.setList(Panel::List::Participants, names);
    // One "0" score per participant keeps the scores list as long as the participants list.
    panel.setList(Panel::List::Scores, QStringList(participants, QStringLiteral("0")));
    // Forced on without starting a game, so every message is handled in the running-game state.
    master.state().gameRunning = true;
    QByteArray stream;
    // Message i comes from player i mod participants: 100000 messages over 1000 players gives each
    // player 100 guesses, and none of them is the answer.
    for (int i = 0; i < messages; ++i)
        stream += QStringLiteral("<iq type='set' from='conference@vexa.local/chat'><msg "
                                 "type='groupchat' from='player%1' room='trivia'>guess number "
                                 "%2</msg></iq>")
                      .arg(i % participants)
                      .arg(i)
                      .toUtf8();
    StanzaSplitter splitter;
    QElapsedTimer timer;
    timer.start();
    qsizetype handled = 0;
    constexpr qsizetype Segment = 64 * 1024;
    // The last slice is whatever remains, because mid stops at the end of the stream.
    for (qsizetype at = 0; at < stream.size(); at += Segment) {
        for (const QByteArray &piece : splitter.feed(stream.mid(at, Segment))) {
            master.dialect()->handleChunk(QString::fromUtf8(piece));
            ++handled;
        }
    }
    // The rate counts split pieces, not slices, and the time covers both splitting and handling.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("flood:   %lld pieces split and handled with %d players in %.3f s: %.0f pieces/s\n",
                static_cast<long long>(handled), participants, seconds, double(handled) / seconds);
}
