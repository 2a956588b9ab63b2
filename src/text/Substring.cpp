#include "Substring.h"

bool Contains(QStringView needle, QStringView haystack)
{
    return haystack.indexOf(needle) >= 0;
}

QString Between(QStringView startMarker, QStringView endMarker, QStringView source)
{
    const qsizetype start = source.indexOf(startMarker);
    if (start < 0)
        return {};
    // the end marker is looked for only after the whole start marker
    const qsizetype from = start + startMarker.size();
    const qsizetype end = source.indexOf(endMarker, from);
    if (end < 0)
        return {};
    return source.mid(from, end - from).toString();
}
