// Prints what the game master costs. With no argument every section runs; otherwise only the
// sections named: pause, answer, flood, hostile, links, service, leaderboard.

#include "Sections.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <utility>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::pair<const char *, std::function<void()>> sections[] = {
        {"pause", PauseCost},
        {"answer", [] { AnswerLatency(200); }},
        {"flood", [] { Flood(100000, 1000); }},
        {"hostile", HostilePieces},
        {"links", [] { LinkComparison(200); }},
        {"service", ServiceCost},
        {"leaderboard", LeaderboardCost},
    };
    const QStringList wanted = QCoreApplication::arguments().mid(1);
    for (const auto &[name, run] : sections) {
        if (wanted.isEmpty() || wanted.contains(QLatin1String(name)))
            run();
    }
    return 0;
}
