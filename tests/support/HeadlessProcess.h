#pragma once

#include <QProcess>
#include <QTemporaryDir>

/// The vexa program run headless in a process of its own, as a service runs it: no display, no
/// settings of the user's, its log gathered.
class HeadlessProcess
{
public:
    HeadlessProcess();
    ~HeadlessProcess();
    HeadlessProcess(const HeadlessProcess &) = delete;
    HeadlessProcess &operator=(const HeadlessProcess &) = delete;

    /// Starts vexa --headless against the dialect server on port, in the room "trivia" as
    /// "Vexa", one round of Food, with extra options; false when it did not start.
    bool start(quint16 port, const QStringList &extra = {});
    /// Sends signal to the process.
    void signal(int signal);
    QProcess &process() { return m_process; }
    /// What it logged so far.
    const QString &log() const { return m_log; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_log;
};
