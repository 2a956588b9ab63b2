/*
 * Sorts a string list in place by comb sort: CombSort compares entries a shrinking gap apart with
 * a given strict greater-than and gets each next gap from CombSortNextGap.
 */
#include "CombSort.h"

#include <cmath>

bool TextGreater(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

bool ScoreGreater(const QString &a, const QString &b)
{
    return a.toLongLong() > b.toLongLong();
}

int CombSortNextGap(int gap)
{
    if (gap <= 1)
        return gap;
    gap = static_cast<int>(std::floor(static_cast<double>(gap) / 1.3));
    if (gap == 9 || gap == 10)
        gap = 11;
    return gap;
}

void CombSort(QStringList &values, const SortGreater &greater)
{
    if (values.isEmpty())
        return; // a gap of 0 would never reach 1
    const auto last = static_cast<int>(values.size()) - 1;
    int gap = last + 1;
    bool swapped = false;
    // Example: five entries start at gap 5, so the first pass uses gap 3 and compares 0 with 3 and
    // 1 with 4; passes at gap 1 repeat until one swaps nothing.
    do {
        gap = CombSortNextGap(gap);
        swapped = false;
        const int end = last - gap;
        for (int i = 0; i <= end; ++i) {
            if (greater(values.at(i), values.at(i + gap))) {
                values.swapItemsAt(i, i + gap);
                swapped = true;
            }
        }
    } while (gap != 1 || swapped);
}
