#pragma once

#include <QString>

/// Escapes & < > " ' so that text can stand inside a quoted XML attribute value.
QString EscapeAttribute(const QString &text);

/// Escapes & < > so that text can stand as XML character data.
QString EscapeCharacterData(const QString &text);

/// text with every character that XML 1.0 does not allow (most control characters, lone
/// surrogates) replaced by U+FFFD, so that a document built from it stays well-formed.
QString XmlAllowedCharacters(const QString &text);

/// Decodes the predefined entities and numeric character references of XML character data. A
/// reference to a character that XML does not allow, or an unknown entity, is left as it stands.
QString DecodeCharacterData(const QString &text);
