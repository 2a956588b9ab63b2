#pragma once

#include <QStringList>

#include <functional>

/// Strict "greater than" used by CombSort to decide whether two elements swap.
using SortGreater = std::function<bool(const QString &, const QString &)>;

/// Character-by-character comparison of character codes: "10" < "2" < "9".
bool TextGreater(const QString &a, const QString &b);

/// Whole-number comparison of score texts: "10" > "9".
bool ScoreGreater(const QString &a, const QString &b);

/// The gap that follows `gap` (shrink factor 1.3, a gap of 9 or 10 becomes 11).
int CombSortNextGap(int gap);

/// Sorts values ascending in place with comb sort; an empty list returns at once.
void CombSort(QStringList &values, const SortGreater &greater = TextGreater);
