/*
 * Drives a GameMaster against an in-process ChatServer through its panel, and checks the login,
 * logout and room-join flows by reading panel captions and state values. init builds a fresh
 * server for each test with three accounts that share one password digest, a room capacity of two
 * and one banned nick, then points a new GameMaster at that server's port. The login and join
 * helpers press the panel's buttons as a user would. Tests then wait with QTRY_ macros, because
 * the protocol runs over real sockets on the event loop. Every Status text the master shows is
 * recorded, so a test can check their order.
 */
#include "ChatServer.h"
#include "PasswordDigest.h"
#include "PlayerClient.h"
#include "app/GameMaster.h"

#include "dialect/WireMessages.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using Field = Panel::Field;
using namespace std::chrono_literals;

namespace {
// Shared by the server's account digests and by the master's and players' password sources, so
// every account logs in with this one string.
const QString Password = QStringLiteral("s3cret&<pw>");
}

class LoginTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loginReachesConnected();
    void wrongPasswordFails();
    void serverClosingShowsNotConnected();
    void refusedConnectionShowsNotConnected();
    void stalledServerGivesUp();
    void logoutSendsNothingAndResets();
    void roomJoined();
    void roomFull();
    void kickedShowsIdKicked();
    void leaveAndEnterEmptiesTable();

private:
    void login();
    void join(const QString &nick = QStringLiteral("Vexa"));

    // Recreated by init for each test and destroyed by cleanup, the master before the server.
    std::unique_ptr<ChatServer> m_server;
    std::unique_ptr<GameMaster> m_master;
    // Each Status caption change in order, collected by the textChanged connection made in init
    // and cleared for each test.
    QStringList m_statuses;
};

void LoginTest::init()
{
    // one digest for all accounts: deriving a key is slow on purpose
    static const QString digest = PasswordDigest::make(Password);
    ServerConfig config;
    config.accounts.insert("gm@vexa.local", digest);
    config.accounts.insert("ann@x", digest);
    config.accounts.insert("bob@x", digest);
    // Two seats, so roomFull can fill the room with two player clients before the master tries to
    // join.
    config.roomCapacity = 2;
    // A join under this nick is refused with a kick, which kickedShowsIdKicked checks.
    config.bans.insert("Banned");
    m_server = std::make_unique<ChatServer>(config);
    // QVERIFY here aborts init, and so the test, if the server cannot listen.
    QVERIFY(m_server->listen());
    GameMaster::Options options;
    options.server.port = m_server->port();
    options.seed = 1;
    m_master = std::make_unique<GameMaster>(options);
    // The master asks for the password through this callback when it logs in; wrongPasswordFails
    // replaces it with a wrong one.
    m_master->setPasswordSource([] { return Password; });
    m_master->panel().setText(Field::Jid, "gm@vexa.local");
    m_statuses.clear();
    // Only Status changes are kept. The Jid set just above is not seen, because the connection is
    // made after it.
    connect(&m_master->panel(), &Panel::textChanged, this, [this](Field field, const QString &t) {
        if (field == Field::Status)
            m_statuses.append(t);
    });
}

void LoginTest::cleanup()
{
    // Reverse order of creation: the master, which holds the client connection, goes before the
    // server.
    m_master.reset();
    m_server.reset();
}

void LoginTest::login()
{
    m_master->loginClicked();
    // QTRY_COMPARE runs the event loop until the status reads Connected, or fails the test when
    // its timeout runs out.
    QTRY_COMPARE(m_master->panel().text(Field::Status), "Connected");
}

void LoginTest::join(const QString &nick)
{
    m_master->panel().setText(Field::Room, "trivia");
    m_master->panel().setText(Field::Nick, nick);
    // Sets the Room and Nick fields first, then presses Join. The outcome arrives later as a
    // RoomStatus caption, so callers wait for it.
    m_master->joinClicked();
}

void LoginTest::loginReachesConnected()
{
    Panel &panel = m_master->panel();
    // Counts enabledChanged emissions across the whole login; exactly two are expected.
    QSignalSpy loginEnabled(&panel, &Panel::enabledChanged);
    login();
    // Each handshake stage is reported once, in this order, with no status repeated or skipped.
    QCOMPARE(m_statuses,
             (QStringList{"Connecting", "Authenticating", "Initializing", "Connected"}));
    // loginState is 1 while logged in and 0 otherwise, as the failure and logout tests compare.
    QCOMPARE(m_master->state().loginState, 1);
    QCOMPARE(panel.text(Field::LoginCaption), "Logout");
    QVERIFY(panel.isEnabled(Panel::Button::Login));
    QCOMPARE(loginEnabled.count(), 2); // disabled while waiting, enabled once bound
}

void LoginTest::wrongPasswordFails()
{
    m_master->setPasswordSource([] { return QStringLiteral("wrong"); });
    m_master->loginClicked();
    QTRY_COMPARE(m_master->panel().text(Field::Status), "Login Failed");
    QVERIFY(m_master->panel().isEnabled(Panel::Button::Login));
    QCOMPARE(m_master->panel().text(Field::LoginCaption), "Login");
    QCOMPARE(m_master->state().loginState, 0);
    // The notice shown on failure must not echo the password that was tried.
    QVERIFY(!m_master->panel().text(Field::Notice).contains("wrong"));
}

void LoginTest::serverClosingShowsNotConnected()
{
    login();
    join();
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "Joined");
    // The connection is ended from the server side. The master must notice this on its own and
    // reset both login and room state.
    m_server->dropAll();
    QTRY_COMPARE(m_master->panel().text(Field::Status), "Not Connected");
    Panel &panel = m_master->panel();
    QCOMPARE(panel.text(Field::LoginCaption), "Login");
    QVERIFY(panel.isEnabled(Panel::Button::Login));
    QCOMPARE(m_master->state().loginState, 0);
    QCOMPARE(m_master->state().roomState, 0);
    QCOMPARE(panel.text(Field::JoinCaption), "Join");
    QCOMPARE(panel.text(Field::RoomStatus), "Not Joined");
    // logging in again and pressing Join enters rather than leaves
    login();
    join();
    QTRY_COMPARE(panel.text(Field::RoomStatus), "Joined");
}

void LoginTest::refusedConnectionShowsNotConnected()
{
    const quint16 port = m_server->port();
    m_server.reset(); // nobody listens there now
    GameMaster::Options options;
    options.server.port = port;
    // A local master with no password source set; the connection is refused before any
    // authentication.
    GameMaster master(options);
    master.panel().setText(Field::Status, "Connected"); // a stale caption must not survive
    master.loginClicked();
    QTRY_COMPARE(master.panel().text(Field::Status), "Not Connected");
    QVERIFY(master.panel().isEnabled(Panel::Button::Login));
    // Some notice explaining the failure is shown; its wording is not checked.
    QVERIFY(!master.panel().text(Field::Notice).isEmpty());
}

void LoginTest::stalledServerGivesUp()
{
    // a server that greets and then says nothing more
    QTcpServer mute;
    QVERIFY(mute.listen(QHostAddress::LocalHost));
    // Each new connection is sent a greeting plus the end of its features element and then left
    // silent. The socket is a child of mute and goes with it.
    connect(&mute, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = mute.nextPendingConnection();
        socket->write(
            Wire::ServerGreeting("vexa.local", ServerSettings().greetingStreamId).toUtf8() +
            "</mechanisms></stream:features>");
    });
    GameMaster::Options options;
    options.server.port = mute.serverPort();
    GameMaster master(options);
    // Shortens the wait for the next handshake step, so the give-up happens well within QTRY's
    // default timeout.
    master.setHandshakeLimit(300ms);
    master.loginClicked();
    // The status stays at Connecting, with Login disabled, until the limit runs out.
    QTRY_COMPARE(master.panel().text(Field::Status), "Connecting");
    QVERIFY(!master.panel().isEnabled(Panel::Button::Login));
    QTRY_COMPARE(master.panel().text(Field::Status), "Not Connected");
    QVERIFY(master.panel().isEnabled(Panel::Button::Login));
    QCOMPARE(master.panel().text(Field::LoginCaption), "Login");
}

void LoginTest::logoutSendsNothingAndResets()
{
    login();
    join();
    QTRY_COMPARE(m_server->members("trivia"), QStringList{"Vexa"});
    QSignalSpy relayed(m_server.get(), &ChatServer::relayed);
    // A click while connected logs out. The checks right after need no QTRY, so the panel is reset
    // before loginClicked returns.
    m_master->loginClicked();
    QCOMPARE(m_master->panel().text(Field::Status), "Not Connected");
    QCOMPARE(m_master->panel().text(Field::LoginCaption), "Login");
    QCOMPARE(m_master->state().loginState, 0);
    // The server only notices the closed socket later, so this check waits.
    QTRY_VERIFY(m_server->members("trivia").isEmpty());
    // Logging out sent nothing that the server relayed to the room.
    QCOMPARE(relayed.count(), 0);
    m_master->link().post("after logout");    // a send on a closed socket is dropped
    QCOMPARE(m_master->state().roomState, 1); // the room state is left as it was
}

void LoginTest::roomJoined()
{
    login();
    // A nick with an ampersand, quotes and a space must reach the server's member list unchanged.
    join("Q&A 'bot'");
    // The caption flips to Leave at once, before the server has answered.
    QCOMPARE(m_master->panel().text(Field::JoinCaption), "Leave");
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "Joined");
    QCOMPARE(m_server->members("trivia"), QStringList{"Q&A 'bot'"});
}

void LoginTest::roomFull()
{
    ServerSettings settings;
    settings.port = m_server->port();
    PlayerClient ann(settings, "ann@x", "trivia", "ann");
    PlayerClient bob(settings, "bob@x", "trivia", "bob");
    ann.start(Password);
    bob.start(Password);
    login();
    // Waits until both players fill the two-seat room, so the master's join is the third.
    QTRY_COMPARE(m_server->members("trivia").size(), 2);
    join();
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "Room Full");
    // roomState reads 1 here, as after a successful join, even though the room refused the master.
    QCOMPARE(m_master->state().roomState, 1);
}

void LoginTest::kickedShowsIdKicked()
{
    login();
    join("Banned");
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "ID Kicked");
    m_master->joinClicked(); // leaves
    join("Vexa");
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "Joined");
    // A kick of a nick that is already seated is reported with the same caption as the ban at join
    // time.
    m_server->kick("trivia", "Vexa");
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "ID Kicked");
}

void LoginTest::leaveAndEnterEmptiesTable()
{
    login();
    join();
    QTRY_COMPARE(m_master->panel().text(Field::RoomStatus), "Joined");
    Panel &panel = m_master->panel();
    // Fills the table and the matching state, so the leave and re-enter below have something to
    // clear.
    panel.setList(Panel::List::Participants, {"ann"});
    panel.setList(Panel::List::Scores, {"3"});
    m_master->state().sortedScores = {"3"};
    m_master->state().sentCount = 9;
    // The first click leaves and the second enters again, with no wait between them; the checks
    // below run straight after.
    m_master->joinClicked();
    m_master->joinClicked();
    QVERIFY(panel.list(Panel::List::Participants).isEmpty());
    QVERIFY(panel.list(Panel::List::Scores).isEmpty());
    QVERIFY(m_master->state().sortedScores.isEmpty());
    QCOMPARE(m_master->state().sentCount, 0);
    QCOMPARE(m_master->state().roomState, 1);
    QCOMPARE(panel.text(Field::JoinCaption), "Leave");
    QTRY_COMPARE(panel.text(Field::RoomStatus), "Joined");
}

// Runs with a QCoreApplication, so sockets and timers work without a GUI.
QTEST_GUILESS_MAIN(LoginTest)
#include "tst_login.moc"
