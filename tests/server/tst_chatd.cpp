/*
 * Tests the chat server's login limits, its handling of malformed input, and its room and nickname
 * rules. RawClient writes raw bytes over a socket, to send many stanzas in one write or broken
 * XML, while PlayerClient is the regular client used for rooms and nicknames. Tests that need raw
 * connections build their own ChatServer from m_config; player() starts the shared one on first
 * use, so a test changes m_config before its first player. cleanup drops the players before the
 * server.
 */
#include "ChatServer.h"
#include "LoginThrottle.h"
#include "PasswordDigest.h"
#include "PlayerClient.h"
#include "dialect/ChatConnection.h"
#include "dialect/WireMessages.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString Password = QStringLiteral("right");

/// A client that writes whatever a test wants, as a hostile one would.
class RawClient
{
public:
    // Connecting starts at construction; greeted() waits for it to finish.
    explicit RawClient(quint16 port) { m_socket.connectToHost(QHostAddress::LocalHost, port); }

    // Opens the stream and waits until the server offers PLAIN, which shows it accepted the
    // connection and is ready for auth.
    bool greeted()
    {
        if (!m_socket.waitForConnected(5000))
            return false;
        write(Wire::StreamOpen("vexa.local").toUtf8());
        return QTest::qWaitFor([&] { return read().contains("<mechanism>PLAIN"); });
    }
    void write(const QByteArray &bytes) { m_socket.write(bytes); }
    // Appends whatever arrived to the bytes kept so far and returns them all, so a later check
    // still sees earlier replies.
    QByteArray read()
    {
        m_received += m_socket.readAll();
        return m_received;
    }
    bool hungUp()
    {
        return QTest::qWaitFor(
            [&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// Builds the PLAIN auth stanza from the credential the real client would send.
QByteArray auth(const QString &jid, const QString &password)
{
    return Wire::AuthPlain(ChatConnection::credential(jid, password)).toUtf8();
}

} // namespace

class ChatdTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultsMatchTheProgram();
    void refusedLoginEndsAllHandling();
    void refusalsAreLimitedPerAddress();
    void throttleForgetsOldRefusals();
    void unknownAccountIsCheckedAgainstADecoy();
    void hostileStanzasHangUp_data();
    void hostileStanzasHangUp();
    void connectionsPerAddress();
    void nicknameInUseIsRefused();
    void roomGoesWithItsLastMember();
    void overlongLineIsNotRelayed();

private:
    PlayerClient &player(const QString &nick, const QString &password = Password);

    ServerConfig m_config;
    std::unique_ptr<ChatServer> m_server;
    std::vector<std::unique_ptr<PlayerClient>> m_players;
};

void ChatdTest::init()
{
    // Static, so the digest is derived once and shared by every test; all four accounts get the
    // same password.
    static const QString digest = PasswordDigest::make(Password);
    m_config = ServerConfig();
    for (const char *jid : {"ann@x", "bob@x", "vexa@x", "banned@x"})
        m_config.accounts.insert(QString::fromLatin1(jid), digest);
    // Three refusals per address; the login tests below rely on this count.
    m_config.failedLoginsPerAddress = 3;
}

void ChatdTest::cleanup()
{
    m_players.clear();
    m_server.reset();
}

PlayerClient &ChatdTest::player(const QString &nick, const QString &password)
{
    // The shared server is made on first use from m_config as it stands then.
    if (!m_server) {
        m_server = std::make_unique<ChatServer>(m_config);
        m_server->listen();
    }
    ServerSettings settings;
    settings.port = m_server->port();
    // The account is the lowercased nick at x, so "Vexa" and "Banned" log in as accounts set up in
    // init; any refusal then comes from the room, not the login.
    m_players.push_back(
        std::make_unique<PlayerClient>(settings, nick.toLower() + "@x", "lobby", nick));
    m_players.back()->start(password);
    return *m_players.back();
}

void ChatdTest::defaultsMatchTheProgram()
{
    const ServerConfig config;
    const ServerSettings settings;
    QCOMPARE(config.domain, settings.serverDomain);
    QCOMPARE(config.conferenceJid, settings.conferenceJid);
    QCOMPARE(config.streamId, settings.greetingStreamId);
    QVERIFY(QRegularExpression("^[a-z0-9]{40}$").match(config.streamId).hasMatch());
    QVERIFY(config.conferenceJid.contains("@" + config.domain + "/"));
}

void ChatdTest::refusedLoginEndsAllHandling()
{
    ChatServer server(m_config);
    QVERIFY(server.listen());
    // fifty guesses in one write: only the first is checked, then the line is cut
    RawClient guesser(server.port());
    QVERIFY(guesser.greeted());
    QByteArray guesses;
    for (int i = 0; i < 50; ++i)
        guesses += auth("ann@x", QString::number(i));
    // All fifty go out in one write so they reach the server together.
    guesser.write(guesses);
    QVERIFY(guesser.hungUp());
    // One failure reply: nothing after the first refusal is handled.
    QCOMPARE(guesser.read().count("<failure"), 1);
    // had every guess been checked, this address would be refused unchecked by now
    RawClient honest(server.port());
    QVERIFY(honest.greeted());
    honest.write(auth("bob@x", Password));
    QVERIFY(QTest::qWaitFor([&] { return honest.read().contains("<success"); }));
}

void ChatdTest::refusalsAreLimitedPerAddress()
{
    ChatServer server(m_config);
    QVERIFY(server.listen());
    // Each guesser uses up one refusal for the loopback address and is hung up on.
    for (int i = 0; i < m_config.failedLoginsPerAddress; ++i) {
        RawClient guesser(server.port());
        QVERIFY(guesser.greeted());
        guesser.write(auth("ann@x", "guess"));
        QVERIFY(guesser.hungUp());
    }
    RawClient late(server.port());
    QVERIFY(late.greeted());
    late.write(auth("ann@x", Password)); // right, but the address has used up its refusals
    QVERIFY(late.hungUp());
    // Even with the right password, the blocked address still gets a failure reply before the
    // hang-up.
    QVERIFY(late.read().contains("<failure"));
}

void ChatdTest::throttleForgetsOldRefusals()
{
    // Blocks an address once it has two refusals younger than 60 s; times are passed in, so
    // nothing really waits.
    LoginThrottle throttle(2, 60s);
    const QHostAddress here(QHostAddress::LocalHost);
    const QHostAddress there(QStringLiteral("192.0.2.1"));
    // Only the offsets from t0 matter here.
    const auto t0 = LoginThrottle::Clock::time_point{};
    throttle.refused(here, t0);
    // One refusal is under the limit of two.
    QVERIFY(!throttle.isBlocked(here, t0));
    throttle.refused(here, t0 + 30s);
    // Two within the window block this address only.
    QVERIFY(throttle.isBlocked(here, t0 + 30s));
    QVERIFY(!throttle.isBlocked(there, t0 + 30s));
    QVERIFY(!throttle.isBlocked(here, t0 + 60s)); // the first refusal is a minute old
    // At 95 s both refusals, at 0 s and 30 s, are past the window.
    QVERIFY(!throttle.isBlocked(here, t0 + 95s));
}

void ChatdTest::unknownAccountIsCheckedAgainstADecoy()
{
    // refusing an unknown account derives a key of the same cost as a known one's
    const QString known = PasswordDigest::make(Password);
    const QStringList decoy = PasswordDigest::decoy().split('$');
    // The decoy has the same four $-separated fields as a real digest, with the same first two
    // fields and a fourth field of the same length.
    QCOMPARE(decoy.size(), 4);
    QCOMPARE(decoy.at(0), known.split('$').at(0));
    QCOMPARE(decoy.at(1), known.split('$').at(1));
    QCOMPARE(decoy.at(3).size(), known.split('$').at(3).size());
    // An empty password does not match the decoy.
    QVERIFY(!PasswordDigest::check(QString(), PasswordDigest::decoy()));
    QVERIFY(PasswordDigest::check(Password, known));
    QVERIFY(!PasswordDigest::check("wrong", known));
}

void ChatdTest::hostileStanzasHangUp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 200 KiB that never closes; the server is expected to hang up rather than keep buffering.
    QTest::newRow("unterminated stanza") << "<auth>" + QByteArray(200 * 1024, 'A');
    QTest::newRow("endless start tag") << "<auth a='" + QByteArray(200 * 1024, 'A');
    // A thousand elements opened and never closed.
    QTest::newRow("deep nesting") << QByteArray("<a>").repeated(1000);
    QTest::newRow("document type") << QByteArray("<!DOCTYPE x [<!ENTITY a 'b'>]>");
    QTest::newRow("not XML") << QByteArray("<<<>>>");
}

void ChatdTest::hostileStanzasHangUp()
{
    QFETCH(QByteArray, bytes);
    ChatServer server(m_config);
    QVERIFY(server.listen());
    RawClient hostile(server.port());
    QVERIFY(hostile.greeted());
    // Sent in 16 KiB slices so the input arrives over several reads, not as one block.
    for (qsizetype at = 0; at < bytes.size(); at += 16 * 1024)
        hostile.write(bytes.mid(at, 16 * 1024));
    QVERIFY(hostile.hungUp());
    RawClient next(server.port()); // the server goes on serving others
    QVERIFY(next.greeted());
}

void ChatdTest::connectionsPerAddress()
{
    m_config.connectionsPerAddress = 2;
    ChatServer server(m_config);
    QVERIFY(server.listen());
    RawClient first(server.port());
    RawClient second(server.port());
    QVERIFY(first.greeted());
    QVERIFY(second.greeted());
    RawClient third(server.port());
    QVERIFY(third.hungUp());
    // The third connection is closed before any greeting is sent.
    QVERIFY(third.read().isEmpty());
}

void ChatdTest::nicknameInUseIsRefused()
{
    PlayerClient &gm = player("Vexa");
    QTRY_VERIFY(gm.isJoined());
    PlayerClient &impostor = player("Vexa");
    QSignalSpy refused(&impostor, &PlayerClient::refused);
    QTRY_COMPARE(refused.count(), 1);
    // The impostor is refused with the reason not-authorized, and only the first Vexa is listed.
    QCOMPARE(refused.first().first().toString(), "not-authorized");
    QCOMPARE(m_server->members("lobby"), QStringList{"Vexa"});
    // the impostor's lines do not reach the room under the name it asked for
    QSignalSpy relayed(m_server.get(), &ChatServer::relayed);
    impostor.say("THE WINNER IS eve WITH 99 POINTS!");
    gm.say("fine");
    // The text is argument 2 of relayed. The impostor spoke first, so had its line been relayed it
    // would be the first caught; one relay after gm speaks shows only fine went through.
    QTRY_COMPARE(relayed.count(), 1);
    QCOMPARE(relayed.first().at(2).toString(), "fine");
}

void ChatdTest::roomGoesWithItsLastMember()
{
    // The ban goes into m_config before the first player, so the server made then has it.
    m_config.bans.insert("Banned");
    PlayerClient &ann = player("ann");
    QTRY_VERIFY(ann.isJoined());
    PlayerClient &bob = player("bob");
    QTRY_VERIFY(bob.isJoined());
    QCOMPARE(m_server->rooms(), QStringList{"lobby"});
    m_server->kick("lobby", "ann");
    // After both a kick and a disconnect the room has no members left, and it is removed.
    bob.disconnectNow();
    QTRY_VERIFY(m_server->rooms().isEmpty());
    PlayerClient &banned = player("Banned");
    QSignalSpy refused(&banned, &PlayerClient::refused);
    QTRY_COMPARE(refused.count(), 1);
    QVERIFY(m_server->rooms().isEmpty()); // a refused entry makes no room
}

void ChatdTest::overlongLineIsNotRelayed()
{
    PlayerClient &ann = player("ann");
    QTRY_VERIFY(ann.isJoined());
    QSignalSpy relayed(m_server.get(), &ChatServer::relayed);
    // One character over the limit is dropped and exactly the limit is relayed, so only the y line
    // arrives.
    ann.say(QString(m_config.lineCharacters + 1, u'x'));
    ann.say(QString(m_config.lineCharacters, u'y'));
    QTRY_COMPARE(relayed.count(), 1);
    QCOMPARE(relayed.first().at(2).toString(), QString(m_config.lineCharacters, u'y'));
}

QTEST_GUILESS_MAIN(ChatdTest)
#include "tst_chatd.moc"
