// The headless program as a service costs it: its peak resident memory during a game against the
// local chat server, its processor time over a minute of waiting, and the same for a hundred of
// them, each in a room of its own on one server. Measured from /proc, the programs' own figures.

#include "BenchTools.h"
#include "ChatServer.h"
#include "PlayerClient.h"
#include "Sections.h"
#include "game/QuestionBank.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Instances = 100;
const int WaitingMs = qEnvironmentVariableIntValue("VEXA_BENCH_WAIT_MS") > 0
                          ? qEnvironmentVariableIntValue("VEXA_BENCH_WAIT_MS")
                          : 60000;

// A field of /proc/PID/status, in kB.
double statusKb(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Proportional set size: resident memory with the shared libraries' pages split among their
// users, so that the figures of many processes add up honestly.
double pssKb(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The processor time a process has used, in seconds.
double cpuOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) /
           double(sysconf(_SC_CLK_TCK));
}

void waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

std::unique_ptr<QProcess> headless(quint16 port, const QString &room, const QString &home,
                                   const QString &pace)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", home);
    env.insert("VEXA_PASSWORD", "x");
    process->setProcessEnvironment(env);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QCoreApplication::applicationDirPath() + "/vexa",
                   {"--headless", "--host", "127.0.0.1", "--port", QString::number(port), "--jid",
                    "gm@vexa.local", "--room", room, "--nick", "Vexa", "--rounds", "3",
                    "--category", "Arts", "--pace", pace});
    process->waitForStarted();
    return process;
}

void stop(std::vector<std::unique_ptr<QProcess>> &processes)
{
    for (auto &process : processes)
        process->terminate();
    for (auto &process : processes)
        process->waitForFinished(5000);
}

} // namespace

void ServiceCost()
{
    ServerConfig config;
    config.open = true;
    config.connectionsPerAddress = Instances + 10;
    ChatServer server(config);
    server.listen();
    QTemporaryDir home;

    // one game master through a game, its player answering every question
    std::vector<std::unique_ptr<QProcess>> one;
    one.push_back(headless(server.port(), "game", home.path(), "0.05"));
    const qint64 pid = one.front()->processId();
    ServerSettings settings;
    settings.port = server.port();
    PlayerClient ann(settings, "ann@x", "game", "ann");
    QuestionBank arts;
    arts.load(QCoreApplication::applicationDirPath(), "Arts");
    QHash<QString, QString> answers;
    for (qsizetype i = 0; i < arts.answerLines().size(); ++i)
        answers.insert(arts.questions().at(i), QuestionBank::answerOf(arts.answerLines().at(i)));
    bool over = false;
    QObject::connect(&ann, &PlayerClient::message, [&](const QString &from, const QString &text) {
        if (from != u"Vexa")
            return;
        if (text.startsWith(u"[f38 CATEGORY IS"))
            ann.say("/join");
        else if (text.startsWith(u'Q') && text.contains(u": [0a0 "))
            ann.say(answers.value(text.section(QStringLiteral(": [0a0 "), 1)));
        else if (text.contains(u"TYPE /restart"))
            over = true;
    });
    ann.start();
    waitFor([&] { return over; }, 180000);
    std::printf("service: one headless game master: peak resident memory %.1f MB over a game\n",
                statusKb(pid, "VmHWM:") / 1024.0);
    stop(one);

    // one game master waiting out an announcement minute that nobody answers
    one.push_back(headless(server.port(), "waiting", home.path(), "1"));
    waitFor([&] { return server.members("waiting").contains("Vexa"); }, 30000);
    waitFor([] { return false; }, 500);
    const qint64 waiting = one.back()->processId();
    const double before = cpuOf(waiting);
    waitFor([] { return false; }, WaitingMs);
    const double used = cpuOf(waiting) - before;
    std::printf("service: one headless game master: %.3f s of processor time over %.0f s of "
                "waiting (%.3f %% of a core)\n",
                used, WaitingMs / 1000.0, 100.0 * used / (WaitingMs / 1000.0));
    std::fflush(stdout);
    stop(one);

    // a hundred, each in a room of its own
    std::vector<std::unique_ptr<QProcess>> many;
    for (int i = 0; i < Instances; ++i)
        many.push_back(headless(server.port(), QStringLiteral("room%1").arg(i), home.path(), "1"));
    waitFor([&] { return server.rooms().size() >= Instances; }, 120000);
    double cpu = 0;
    for (const auto &process : many)
        cpu -= cpuOf(process->processId());
    waitFor([] { return false; }, WaitingMs);
    double rss = 0;
    double pss = 0;
    for (const auto &process : many) {
        cpu += cpuOf(process->processId());
        rss += statusKb(process->processId(), "VmRSS:");
        pss += pssKb(process->processId());
    }
    std::printf("service: %d headless game masters in their rooms: %.0f MB resident in all "
                "(%.0f MB with shared libraries counted once: %.1f MB each), %.3f s of processor "
                "time over %.0f s of waiting (%.3f %% of a core in all)\n",
                Instances, rss / 1024.0, pss / 1024.0, pss / 1024.0 / Instances, cpu,
                WaitingMs / 1000.0, 100.0 * cpu / (WaitingMs / 1000.0));
    stop(many);
}
