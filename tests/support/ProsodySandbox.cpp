/*
 * Runs a throwaway Prosody server for tests and drives a Python slixmpp client against it.
 * ProsodySandbox writes the extra configuration into its temporary folder when constructed and
 * picks a port then. start() launches the prosody-sandbox script with the folder, that port and
 * the accounts, and polls until the port accepts connections; stop() asks the process to end and
 * kills it if it lingers. SlixmppPlayers launches players.py with the sandbox's port and
 * certificate and gathers both output channels into one text, which tests wait on or pick lines
 * from. Start a sandbox before starting players against it.
 */
#include "ProsodySandbox.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

namespace {

// Listening on port 0 lets the system choose a free loopback port; the number is read and the
// listener closes when probe goes out of scope. The same port is reused by every later start().
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// True when a TCP connection to the port succeeds within 200 ms; start() takes this as the sign
// that the server has come up.
bool listening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

ProsodySandbox::ProsodySandbox(const QStringList &accounts, const QString &extraConfig)
    : m_accounts(accounts)
    , m_port(freePort())
{
    // The file is written even when the configuration is empty, so it always exists in the folder
    // that start() hands to the script.
    QFile extra(m_dir.filePath(QStringLiteral("extra.cfg.lua")));
    if (extra.open(QIODevice::WriteOnly))
        extra.write(extraConfig.toUtf8());
    // Merged mode sends the server's stderr into its stdout, so there is one stream to read.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProsodySandbox::~ProsodySandbox()
{
    stop();
}

bool ProsodySandbox::start()
{
    m_process.start(QStringLiteral(VEXA_SOURCE_DIR "/scripts/prosody-sandbox"),
                    QStringList{m_dir.path(), QString::number(m_port)} + m_accounts);
    // Accounts go on the command line of the first start only; a restart reuses the same folder
    // and passes none.
    m_accounts.clear(); // registered once
    // Polls for up to 20 seconds while processing events; false if the process stopped or never
    // listened in that time.
    return QTest::qWaitFor(
        [&] { return m_process.state() == QProcess::Running && listening(m_port); }, 20000);
}

void ProsodySandbox::stop()
{
    // Returns early when never started or already ended, so a test and the destructor may both
    // call it.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM first, with 5 seconds to shut down; only then SIGKILL, followed by a further
    // 2-second wait.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// SIGSTOP cannot be caught, so the server stops answering at once while its sockets stay open.
void ProsodySandbox::freeze()
{
    ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

// SIGCONT resumes the stopped process where it left off.
void ProsodySandbox::thaw()
{
    ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

QString ProsodySandbox::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("prosody.log")));
    // Empty when prosody.log cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

SlixmppPlayers::~SlixmppPlayers()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Input is closed before SIGTERM; SIGKILL follows only after 5 seconds, and the last wait runs
    // in either case.
    m_process.closeWriteChannel();
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

void SlixmppPlayers::start(const ProsodySandbox &server, const QString &room,
                           const QString &scenario, const QStringList &accounts)
{
    // Both channels feed read(), so m_output collects everything printed as it arrives.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { read(); });
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(VEXA_SOURCE_DIR "/tests/xmpp/players.py"),
                                QStringLiteral("--port"), QString::number(server.port()),
                                QStringLiteral("--ca"), server.certificate(),
                                QStringLiteral("--questions"), QStringLiteral(VEXA_QUESTIONS),
                                QStringLiteral("--room"), room, QStringLiteral("--scenario"),
                                scenario} +
                        accounts);
}

void SlixmppPlayers::read()
{
    // Each call drains both channels, so stdout and stderr interleave only at the granularity of
    // these reads.
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    m_output += QString::fromUtf8(m_process.readAllStandardError());
}

bool SlixmppPlayers::waitFor(const QString &word, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            // A word matches a whole line, or, after a newline, the word followed by a tab:
            // "done\t3" matches done. The check is redone on each poll as output grows.
            return m_output.split(u'\n').contains(word) ||
                   m_output.contains(QStringLiteral("\n") + word + u'\t');
        },
        timeoutMs);
}

QStringList SlixmppPlayers::lines()
{
    QStringList lines;
    for (const QString &line : m_output.split(u'\n')) {
        // Keeps only lines tagged "line\t" and drops the 5-character tag: "line\tQ1" gives "Q1".
        if (line.startsWith(QStringLiteral("line\t")))
            lines.append(line.mid(5));
    }
    return lines;
}
