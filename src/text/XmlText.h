#pragma once

#include <QString>

/// Escapes & < > " ' so that text can stand inside a quoted XML attribute value.
QString EscapeAttribute(const QString &text);

/// Escapes & < > so that text can stand as XML character data.
QString EscapeCharacterData(const QString &text);

/// Decodes the predefined entities and numeric character references of XML character data. A
/// reference to a character that XML does not allow, or an unknown entity, is left as it stands.
QString DecodeCharacterData(const QString &text);
