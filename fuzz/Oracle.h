#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

/// A fuzz target's oracle did not hold: says which, and ends the run so the input is kept.
[[noreturn]] inline void fail(const char *why)
{
    std::fprintf(stderr, "oracle: %s\n", why);
    std::abort();
}

/// Hands bytes to feed in reads of 1 to longest bytes, their lengths drawn from seed, so that a
/// target can compare what one read gives with what many give.
template <typename Feed>
void feedInCuts(QByteArrayView bytes, qsizetype longest, quint32 seed, Feed feed)
{
    for (qsizetype at = 0; at < bytes.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype length = std::min<qsizetype>(1 + (seed >> 16) % longest, bytes.size() - at);
        feed(bytes.sliced(at, length));
        at += length;
    }
}
