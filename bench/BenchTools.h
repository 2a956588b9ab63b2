#pragma once

#include <QList>

#include <functional>

// Small helpers shared by the benchmark's sections.

/// Processor time this process has used, in seconds.
double CpuSeconds();
/// Wall-clock milliseconds that work takes.
double MillisecondsOf(const std::function<void()> &work);
/// The value at fraction q (0..1) of sorted values; 0 when there are none.
double Percentile(QList<double> values, double q);
/// Peak resident memory of this process, in MiB.
double PeakResidentMiB();
