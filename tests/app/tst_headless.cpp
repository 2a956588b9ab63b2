#include "ChatServer.h"
#include "HeadlessProcess.h"
#include "PasswordDigest.h"
#include "PlayerClient.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int GameTimeoutMs = 60000;
const QString Hint = QStringLiteral("[c35 TYPE /restart TO PLAY A NEW GAME");

// The libraries a running process has loaded.
QString loadedLibraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
}

} // namespace

/// The vexa program run headless, as a service runs it: its own process, no display, no window.
class HeadlessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void playsWithoutWidgets();
    void signalStopsCleanly();
    void reloadsOnHangUp();
    void comesBackAfterTheServer();
    void refusedPasswordDoesNotLoop();

private:
    void startServer(quint16 port = 0, bool open = true);
    void startVexa(const QStringList &extra = {});
    PlayerClient &eagerPlayer(const QString &nick);
    bool posted(const QString &line) const { return m_lines.contains(line); }

    std::unique_ptr<ChatServer> m_server;
    std::unique_ptr<HeadlessProcess> m_vexa;
    std::vector<std::unique_ptr<PlayerClient>> m_players;
    QStringList m_lines; // what Vexa posted, as relayed
};

void HeadlessTest::init()
{
    m_lines.clear();
}

void HeadlessTest::cleanup()
{
    m_players.clear();
    m_vexa.reset();
    m_server.reset();
}

void HeadlessTest::startServer(quint16 port, bool open)
{
    ServerConfig config;
    config.open = open;
    config.accounts.insert("gm@vexa.local", PasswordDigest::make("right"));
    m_server = std::make_unique<ChatServer>(config);
    QVERIFY(m_server->listen(port));
    connect(m_server.get(), &ChatServer::relayed, this,
            [this](const QString &, const QString &nick, const QString &text) {
                if (nick == u"Vexa")
                    m_lines.append(text);
            });
}

void HeadlessTest::startVexa(const QStringList &extra)
{
    m_vexa = std::make_unique<HeadlessProcess>();
    QVERIFY(m_vexa->start(m_server->port(), extra));
}

PlayerClient &HeadlessTest::eagerPlayer(const QString &nick)
{
    ServerSettings settings;
    settings.port = m_server->port();
    m_players.push_back(std::make_unique<PlayerClient>(settings, nick + "@x", "trivia", nick));
    PlayerClient &player = *m_players.back();
    connect(&player, &PlayerClient::message, this,
            [&player](const QString &from, const QString &text) {
                if (from == u"Vexa" && text.startsWith(u"[f38 CATEGORY IS"))
                    player.say("/join");
            });
    connect(m_server.get(), &ChatServer::relayed, this,
            [&player](const QString &, const QString &nick, const QString &text) {
                if (nick == u"Vexa" && text.startsWith(u'Q'))
                    player.say(QStringLiteral("no idea")); // keeps the question up
            });
    player.start();
    return player;
}

void HeadlessTest::playsWithoutWidgets()
{
    startServer();
    eagerPlayer("ann");
    startVexa({"--verbose"});
    QTRY_VERIFY_WITH_TIMEOUT(posted("[c35 THE GAME WILL NOW START"), GameTimeoutMs);
    const QString libraries = loadedLibraries(m_vexa->process().processId());
    QVERIFY(libraries.contains("libQt6Core"));
    QVERIFY2(!libraries.contains("libQt6Widgets"), "the headless program loaded Qt Widgets");
    QVERIFY2(!libraries.contains("libQt6Gui"), "the headless program loaded Qt Gui");
    QVERIFY(
        m_vexa->log().contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT[\\d:.]+Z info +status: "
                                                  "Connected$",
                                                  QRegularExpression::MultilineOption)));
    QVERIFY(m_vexa->log().contains("room: Joined"));
    // --verbose: the conversation, both sides, and the room's echo of ours only once
    QVERIFY(m_vexa->log().contains("info    <ann> /join\n"));
    QCOMPARE(m_vexa->log().count("<Vexa> [f38 CATEGORY IS Food"), 1);
    QVERIFY(!m_vexa->log().contains("right")); // the password never appears
}

void HeadlessTest::signalStopsCleanly()
{
    startServer();
    eagerPlayer("ann");
    startVexa();
    // the first question is up: the next post is its repeat, half a minute away
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(m_lines.cbegin(), m_lines.cend(),
                    [](const QString &line) { return line.startsWith(u"Q1"); }),
        GameTimeoutMs);
    QTRY_COMPARE(m_server->members("trivia").size(), 2);
    const qsizetype before = m_lines.size();
    m_vexa->signal(SIGTERM);
    // the server runs in this thread: wait in the event loop, not in a blocking call
    QTRY_COMPARE_WITH_TIMEOUT(m_vexa->process().state(), QProcess::NotRunning, 5000);
    QCOMPARE(m_vexa->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_vexa->process().exitCode(), 0);
    // the room was left, and nothing more was said in it
    QTRY_COMPARE(m_server->members("trivia"), QStringList{"ann"});
    QTest::qWait(200);
    QCOMPARE(m_lines.size(), before);
    QVERIFY(m_vexa->log().contains("stopping on signal 15"));
}

void HeadlessTest::reloadsOnHangUp()
{
    startServer();
    startVexa();
    QTRY_VERIFY_WITH_TIMEOUT(m_vexa->log().count("questions of Food loaded") == 1, GameTimeoutMs);
    m_vexa->signal(SIGHUP);
    QTRY_COMPARE_WITH_TIMEOUT(m_vexa->log().count("questions of Food loaded"), 2, GameTimeoutMs);
    QCOMPARE(m_vexa->process().state(), QProcess::Running);
}

void HeadlessTest::comesBackAfterTheServer()
{
    startServer();
    eagerPlayer("ann");
    startVexa();
    QTRY_VERIFY_WITH_TIMEOUT(posted("[c35 THE GAME WILL NOW START"), GameTimeoutMs);
    // the server goes away mid-game and comes back on the same port
    const quint16 port = m_server->port();
    m_players.clear();
    m_server.reset();
    startServer(port);
    QTRY_VERIFY_WITH_TIMEOUT(m_server->members("trivia").contains("Vexa"), GameTimeoutMs);
    QVERIFY(m_vexa->log().contains("logging in again"));
    PlayerClient &bob = eagerPlayer("bob");
    QTRY_VERIFY(bob.isJoined());
    bob.say("/restart"); // players start the next game
    QTRY_VERIFY_WITH_TIMEOUT(posted("[c90 bob [a0a has joined the game!"), GameTimeoutMs);
    QVERIFY(posted("[c35 THE GAME WILL NOW START"));
}

void HeadlessTest::refusedPasswordDoesNotLoop()
{
    startServer(0, false);
    startVexa({"--password-file", "/dev/null"}); // an empty password: refused
    QTRY_COMPARE_WITH_TIMEOUT(m_vexa->process().state(), QProcess::NotRunning, GameTimeoutMs);
    QCOMPARE(m_vexa->process().exitCode(), 78);
    QVERIFY(m_vexa->log().contains("status: Login Failed"));
    QVERIFY(m_vexa->log().contains("check the JID and password"));
    QVERIFY(!m_vexa->log().contains("logging in again"));
}

QTEST_GUILESS_MAIN(HeadlessTest)
#include "tst_headless.moc"
