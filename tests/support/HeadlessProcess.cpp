/*
 * Runs the program headless as a child process for end-to-end tests and collects its stderr as its
 * log.
 */
#include "HeadlessProcess.h"

#include <csignal>

HeadlessProcess::HeadlessProcess()
{
    // stderr is appended as it arrives, so log() grows while the process runs.
    QObject::connect(&m_process, &QProcess::readyReadStandardError,
                     [this] { m_log += QString::fromUtf8(m_process.readAllStandardError()); });
}

HeadlessProcess::~HeadlessProcess()
{
    // A process still running is killed and waited for, so it does not outlive the test.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

bool HeadlessProcess::start(quint16 port, const QStringList &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Display variables are removed so the process runs without a display; the XDG folders point
    // into a temporary folder, keeping the user's settings and data untouched.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    env.insert("XDG_DATA_HOME", m_home.filePath("data"));
    // The password goes through the environment, not the command line.
    env.insert("VEXA_PASSWORD", "right");
    m_process.setProcessEnvironment(env);
    m_process.start(QStringLiteral(VEXA_BIN_DIR "/vexa"),
                    QStringList{"--headless", "--host", "127.0.0.1", "--port",
                                QString::number(port), "--jid", "gm@vexa.local", "--room", "trivia",
                                "--nick", "Vexa", "--rounds", "1", "--category", "Food", "--pace",
                                "0.05", "--seed", "3"} +
                        extra);
    return m_process.waitForStarted();
}

void HeadlessProcess::signal(int signal)
{
    ::kill(static_cast<pid_t>(m_process.processId()), signal);
}
