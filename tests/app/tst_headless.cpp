#include "HeadlessProcess.h"
#include "LocalRoom.h"
#include "PasswordDigest.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

using namespace GameLinesSeen;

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
    void cleanup();
    void playsWithoutWidgets();
    void signalStopsCleanly();
    void reloadsOnHangUp();
    void comesBackAfterTheServer();
    void refusedPasswordDoesNotLoop();

private:
    void startServer(bool open = true);
    void startVexa(const QStringList &extra = {});
    PlayerClient &stayingPlayer(const QString &nick);
    bool posted(const QString &line) const { return m_room->lines().contains(line); }

    std::unique_ptr<LocalRoom> m_room;
    std::unique_ptr<HeadlessProcess> m_vexa;
};

void HeadlessTest::cleanup()
{
    m_vexa.reset();
    m_room.reset();
}

void HeadlessTest::startServer(bool open)
{
    ServerConfig config;
    config.open = open;
    config.accounts.insert("gm@vexa.local", PasswordDigest::make("right"));
    m_room = std::make_unique<LocalRoom>(config);
    QVERIFY(m_room->listen());
}

void HeadlessTest::startVexa(const QStringList &extra)
{
    m_vexa = std::make_unique<HeadlessProcess>();
    QVERIFY(m_vexa->start(m_room->port(), extra));
}

PlayerClient &HeadlessTest::stayingPlayer(const QString &nick)
{
    // joins every game and answers "no idea" to every question, which keeps the game going
    return m_room->addJoiningPlayer(nick,
                                    [](const QString &) { return QStringLiteral("no idea"); });
}

void HeadlessTest::playsWithoutWidgets()
{
    startServer();
    stayingPlayer("ann");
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
    stayingPlayer("ann");
    startVexa();
    // the first question is up: the next post is its repeat, half a minute away
    QTRY_VERIFY_WITH_TIMEOUT(m_room->posted("Q1"), GameTimeoutMs);
    QTRY_COMPARE(m_room->server().members("trivia").size(), 2);
    const qsizetype before = m_room->lines().size();
    m_vexa->signal(SIGTERM);
    // the server runs in this thread: wait in the event loop, not in a blocking call
    QTRY_COMPARE_WITH_TIMEOUT(m_vexa->process().state(), QProcess::NotRunning, 5000);
    QCOMPARE(m_vexa->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_vexa->process().exitCode(), 0);
    // the room was left, and nothing more was said in it
    QTRY_COMPARE(m_room->server().members("trivia"), QStringList{"ann"});
    QTest::qWait(200);
    QCOMPARE(m_room->lines().size(), before);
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
    stayingPlayer("ann");
    startVexa();
    QTRY_VERIFY_WITH_TIMEOUT(posted("[c35 THE GAME WILL NOW START"), GameTimeoutMs);
    // the server goes away mid-game and comes back on the same port
    const quint16 port = m_room->port();
    m_room->stop();
    QVERIFY(m_room->listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(m_room->server().members("trivia").contains("Vexa"), GameTimeoutMs);
    QVERIFY(m_vexa->log().contains("logging in again"));
    PlayerClient &bob = stayingPlayer("bob");
    QTRY_VERIFY(bob.isJoined());
    bob.say("/restart"); // players start the next game
    QTRY_VERIFY_WITH_TIMEOUT(posted("[c90 bob [a0a has joined the game!"), GameTimeoutMs);
    QVERIFY(posted("[c35 THE GAME WILL NOW START"));
}

void HeadlessTest::refusedPasswordDoesNotLoop()
{
    startServer(false);
    startVexa({"--password-file", "/dev/null"}); // an empty password: refused
    QTRY_COMPARE_WITH_TIMEOUT(m_vexa->process().state(), QProcess::NotRunning, GameTimeoutMs);
    QCOMPARE(m_vexa->process().exitCode(), 78);
    QVERIFY(m_vexa->log().contains("status: Login Failed"));
    QVERIFY(m_vexa->log().contains("check the JID and password"));
    QVERIFY(!m_vexa->log().contains("logging in again"));
}

QTEST_GUILESS_MAIN(HeadlessTest)
#include "tst_headless.moc"
