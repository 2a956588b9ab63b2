#pragma once

#include <QString>

// Plain substring reading of received traffic and answer lines: no XML parser involved.

/// True when needle occurs in haystack (exact, case-sensitive).
bool Contains(QStringView needle, QStringView haystack);

/// The text between the first startMarker and the next endMarker after it; empty when either is
/// missing.
QString Between(QStringView startMarker, QStringView endMarker, QStringView source);
