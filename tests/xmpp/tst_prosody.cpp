/*
 * Drives the game master end to end against one sandboxed server started once for all tests, with
 * scripted slixmpp clients as players. master() builds each GameMaster by filling the Panel fields
 * as a user would and loading the questions. The tests then press the click methods and wait on
 * panel texts, because login, room entry and play all happen on the event loop. The cases cover a
 * whole game as players see it, a wrong password, a full room, a kick, keep-alive against a frozen
 * server, and reconnecting after the server restarts.
 */
#include "ProsodySandbox.h"
#include "app/GameMaster.h"
#include "app/Reconnector.h"
#include "xmpp/XmppLink.h"

#include <QTest>
#include <QTimer>

#include <memory>

using Field = Panel::Field;
using namespace std::chrono_literals;

namespace {

// Timeout in milliseconds for waits that span a whole game.
constexpr int GameTimeoutMs = 90000;
const QString Password = QStringLiteral("vexa-secret");
// The last line players see once a game ends.
const QString Hint = QStringLiteral("TYPE /restart TO PLAY A NEW GAME");

bool isQuestion(const QString &line)
{
    // Matches lines such as Q1: ..., and droppedServerAndReconnect uses it to spot the first
    // question posted.
    return line.startsWith(u'Q') && line.contains(u": ");
}

} // namespace

/// Vexa against a real Prosody and a real, independent client: slixmpp.
class ProsodyTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeGameAsAPlayerSeesIt();
    void wrongPasswordFails();
    void fullRoom();
    void kickStopsTheGame();
    void idleLinkKeptAndDeadLinkNoticed();
    void droppedServerAndReconnect();

private:
    // Returns a loaded but not logged-in GameMaster, with two rounds and the right password unless
    // told otherwise.
    std::unique_ptr<GameMaster> master(const QString &room, const QString &rounds = "2",
                                       const QString &password = Password);
    // Logs in and enters the room, returning false if either stage does not reach its status in
    // time.
    bool loginAndEnter(GameMaster &master);

    // The server is made in initTestCase and destroyed in cleanupTestCase, and stays shared by
    // every test in between.
    std::unique_ptr<ProsodySandbox> m_server;
};

void ProsodyTest::initTestCase()
{
    m_server = std::make_unique<ProsodySandbox>(
        QStringList{"vexa:" + Password, "ann:ann-pw", "bob:bob-pw", "moderator:mod-pw"},
        QStringLiteral("vexa_room_limits = { [\"small@conference.localhost\"] = 1 }\n"));
    // On failure the server log becomes the message.
    QVERIFY2(m_server->start(), qPrintable(m_server->log()));
}

void ProsodyTest::cleanupTestCase()
{
    m_server.reset();
}

std::unique_ptr<GameMaster> ProsodyTest::master(const QString &room, const QString &rounds,
                                                const QString &password)
{
    GameMaster::Options options;
    options.protocol = GameMaster::Protocol::Xmpp;
    options.xmpp.host = QStringLiteral("127.0.0.1");
    options.xmpp.port = m_server->port();
    options.xmpp.caFile = m_server->certificate(); // TLS is required, and checked
    options.questionsDirectories = {VEXA_QUESTIONS};
    // A fixed seed over the same questions directory gives the same game on every run.
    options.seed = 11;
    options.pace = 0.05;
    auto made = std::make_unique<GameMaster>(options);
    Panel &panel = made->panel();
    panel.setText(Field::Jid, "vexa@localhost");
    panel.setText(Field::Room, room);
    panel.setText(Field::Nick, "Vexa");
    panel.setText(Field::Round, rounds);
    panel.setText(Field::SelectedCategory, "Arts");
    // The password is captured by value, so the callback stays valid after this function returns.
    made->setPasswordSource([password] { return password; });
    made->loadClicked();
    return made;
}

bool ProsodyTest::loginAndEnter(GameMaster &master)
{
    master.loginClicked();
    // qWaitFor spins the event loop until the status reads Connected or its default timeout
    // passes, and a miss skips the join.
    if (!QTest::qWaitFor([&] { return master.panel().text(Field::Status) == u"Connected"; }))
        return false;
    master.joinClicked();
    return QTest::qWaitFor([&] { return master.panel().text(Field::RoomStatus) == u"Joined"; });
}

void ProsodyTest::wholeGameAsAPlayerSeesIt()
{
    auto vexa = master("trivia");
    QStringList statuses;
    // Every status change is recorded, so the comparison below checks the order of the stages, not
    // only the final one.
    connect(&vexa->panel(), &Panel::textChanged, this, [&](Field field, const QString &text) {
        if (field == Field::Status)
            statuses.append(text);
    });
    QVERIFY(loginAndEnter(*vexa));
    QCOMPARE(statuses, (QStringList{"Connecting", "Authenticating", "Initializing", "Connected"}));
    QCOMPARE(vexa->panel().text(Field::Protocol), "XMPP");
    SlixmppPlayers players;
    // The script joins trivia with ann and bob. waitFor watches its output for the ready and done
    // markers.
    players.start(*m_server, "trivia", "game", {"ann:ann-pw", "bob:bob-pw"});
    QVERIFY2(players.waitFor("ready", 30000), qPrintable(players.output()));
    // Queued with a zero timer, so the start runs inside the event loop that waitFor spins.
    QTimer::singleShot(0, vexa.get(), &GameMaster::startClicked);
    QVERIFY2(players.waitFor("done", GameTimeoutMs), qPrintable(players.output()));

    const QStringList lines = players.lines();
    const QStringList joins = lines.filter(" has joined the game!");
    QCOMPARE(joins.size(), 2);
    // Join order is not fixed, so the names are taken from the join lines and used to build the
    // score and winner lines.
    const QString first = joins.at(0).section(u' ', 0, 0);
    const QString second = joins.at(1).section(u' ', 0, 0);
    // The question texts come from the question files, so they are taken from the output and only
    // their count and Q1/Q2 prefixes are checked.
    const QStringList questions = lines.filter(QRegularExpression("^Q\\d: "));
    QCOMPARE(questions.size(), 2);
    // ann answers the first question and bob the second; a tie lists both winners
    const QStringList expected{
        "TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME.",
        "CATEGORY IS Arts",
        joins.at(0),
        joins.at(1),
        "THE GAME WILL NOW START",
        "2 rounds of trivia questions",
        questions.at(0),
        "ann got the correct answer! 1pt!",
        questions.at(1),
        "bob got the correct answer! 1pt!",
        "THE GAME HAS ENDED. DISPLAYING SCORES:",
        first + " = 1",
        second + " = 1",
        "THE WINNER IS " + first + " WITH 1 POINTS!",
        "THE WINNER IS " + second + " WITH 1 POINTS!",
        Hint,
    };
    // The whole transcript must match line for line, with nothing extra in between.
    QCOMPARE(lines, expected);
    QVERIFY(questions.at(0).startsWith("Q1: ") && questions.at(1).startsWith("Q2: "));
    QVERIFY(!vexa->isGameRunning());
    vexa->stop();
}

void ProsodyTest::wrongPasswordFails()
{
    auto vexa = master("trivia", "2", "not the password");
    vexa->loginClicked();
    // A wrong password ends at Login Failed, with Login enabled again, loginState back to 0, and
    // the notice never echoing the password.
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::Status), "Login Failed", 20000);
    QVERIFY(vexa->panel().isEnabled(Panel::Button::Login));
    QCOMPARE(vexa->state().loginState, 0);
    QVERIFY(!vexa->panel().text(Field::Notice).contains("not the password"));
}

void ProsodyTest::fullRoom()
{
    SlixmppPlayers occupant;
    // ann takes the only place in small first, so Vexa's entry is refused.
    occupant.start(*m_server, "small", "occupy", {"ann:ann-pw"});
    QVERIFY2(occupant.waitFor("ready", 30000), qPrintable(occupant.output()));
    auto vexa = master("small");
    vexa->loginClicked();
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::Status), "Connected", 20000);
    vexa->joinClicked();
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::RoomStatus), "Room Full", 20000);
    QCOMPARE(vexa->state().roomState, 1); // as in the dialect: the next Join leaves
    vexa->stop();
}

void ProsodyTest::kickStopsTheGame()
{
    // Three rounds keep the game running long enough for the moderator's kick.
    auto vexa = master("kickroom", "3");
    QVERIFY(loginAndEnter(*vexa));
    SlixmppPlayers players;
    players.start(*m_server, "kickroom", "kick", {"ann:ann-pw", "moderator:mod-pw"});
    QVERIFY2(players.waitFor("ready", 30000), qPrintable(players.output()));
    QTimer::singleShot(0, vexa.get(), &GameMaster::startClicked);
    QVERIFY2(players.waitFor("kicked", GameTimeoutMs), qPrintable(players.output()));
    // A kick shows as ID Kicked and stops the game without a score line, while the server link
    // stays Connected.
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::RoomStatus), "ID Kicked", 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!vexa->isGameRunning(), 20000);
    QVERIFY(!vexa->state().gameRunning);
    QVERIFY(players.waitFor("done", 20000));
    QVERIFY(!players.lines().contains("THE GAME HAS ENDED. DISPLAYING SCORES:"));
    QCOMPARE(vexa->panel().text(Field::Status), "Connected");
    vexa->stop();
}

void ProsodyTest::idleLinkKeptAndDeadLinkNoticed()
{
    auto vexa = master("idle");
    // Keep-alive is only reachable through the XmppLink type, and qobject_cast gives null if the
    // link is of another type.
    auto *xmpp = qobject_cast<XmppLink *>(&vexa->link());
    QVERIFY(xmpp);
    // The short interval lets several pings fall inside the 1.5 s wait below.
    xmpp->client().setKeepAlive(300ms);
    QVERIFY(loginAndEnter(*vexa));
    // silence is answered by pings, which the server answers: the link stays up
    QTest::qWait(1500);
    QCOMPARE(vexa->panel().text(Field::Status), "Connected");
    QCOMPARE(vexa->panel().text(Field::RoomStatus), "Joined");
    // a server that stops answering is noticed, though no socket closes
    m_server->freeze();
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::Status), "Not Connected", 10000);
    m_server->thaw();
    QVERIFY(vexa->panel().text(Field::Notice).contains("stopped answering"));
    QCOMPARE(vexa->panel().text(Field::RoomStatus), "Not Joined");
}

void ProsodyTest::droppedServerAndReconnect()
{
    auto vexa = master("again", "3");
    // The Reconnector watches vexa for the whole test and acts once the link drops.
    Reconnector reconnector(*vexa, [] { return 0.5; });
    QVERIFY(loginAndEnter(*vexa));
    bool stopped = false;
    // The server is stopped at the first posted question, and only once because of stopped. The
    // stop is queued so it does not run inside the posted signal.
    connect(&vexa->link(), &RoomLink::posted, this, [&](const QString &line) {
        if (isQuestion(line) && !stopped) {
            stopped = true;
            QTimer::singleShot(0, this, [&] { m_server->stop(); });
        }
    });
    SlixmppPlayers players;
    players.start(*m_server, "again", "game", {"ann:ann-pw"});
    QVERIFY2(players.waitFor("ready", 30000), qPrintable(players.output()));
    QTimer::singleShot(0, vexa.get(), &GameMaster::startClicked);
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::Status), "Not Connected", GameTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!vexa->isGameRunning(), 20000);
    // Losing the link also clears the participant list.
    QVERIFY(vexa->panel().list(Panel::List::Participants).isEmpty());
    // the server comes back on the same port: Vexa logs in and enters the room again
    QVERIFY2(m_server->start(), qPrintable(m_server->log()));
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::Status), "Connected", 30000);
    QTRY_COMPARE_WITH_TIMEOUT(vexa->panel().text(Field::RoomStatus), "Joined", 30000);
    vexa->stop();
}

// Creates a QCoreApplication, which gives the event loop that sockets, timers and qWaitFor need.
QTEST_GUILESS_MAIN(ProsodyTest)
#include "tst_prosody.moc"
