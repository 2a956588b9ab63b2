/*
 * Measuring helpers built on getrusage and QElapsedTimer: this process's processor time and peak
 * resident memory, the wall time of a callable, and a percentile taken from a sorted copy of a
 * list.
 */
#include "BenchTools.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double MillisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Percentile(QList<double> values, double q)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is q·(n−1) truncated: with 200 values, q 0.99 picks index 197 and q 0.5 picks
    // index 99.
    return values.at(qsizetype(q * double(values.size() - 1)));
}

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
