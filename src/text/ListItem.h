#pragma once

#include <QStringList>

/// Entry index of list, or the empty text when index lies past its end (or before its start).
inline QString ListItem(const QStringList &list, qsizetype index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}
