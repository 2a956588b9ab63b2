/*
 * Prepares text for XML and reads it back. XmlAllowedCharacters replaces characters XML 1.0
 * forbids with U+FFFD. Both Escape functions share one escaper that differs only in whether quotes
 * become entities. DecodeCharacterData turns the five predefined entities and numeric references
 * back into characters.
 */
#include "XmlText.h"

#include <optional>

namespace {

bool isXmlChar(char32_t c)
{
    // The Char set of XML 1.0; any other code point, such as most C0 controls or a lone surrogate,
    // is refused.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::optional<char32_t> numericReference(QStringView name)
{
    // name is what stands between "&#" and ";"
    bool ok = false;
    uint value = 0;
    if (name.startsWith(u'x'))
        value = name.mid(1).toUInt(&ok, 16);
    else
        value = name.toUInt(&ok, 10);
    // A sign is refused because toUInt would accept one, and an empty name because "&#;" names no
    // character; "&#x;" fails the hexadecimal read.
    if (!ok || name.isEmpty() || name.contains(u'+') || name.contains(u'-') || !isXmlChar(value))
        return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<QString> decodeReference(QStringView name)
{
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (name.startsWith(u'#')) {
        if (const auto c = numericReference(name.mid(1)))
            return QString::fromUcs4(&*c, 1);
    }
    return std::nullopt;
}

QString escape(const QString &text, bool quotes)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += u"&amp;";
            break;
        case '<':
            out += u"&lt;";
            break;
        case '>':
            out += u"&gt;";
            break;
        case '"':
            // Quotes become entities only for attributes; in character data they stand as they
            // are.
            out += quotes ? u"&quot;" : u"\"";
            break;
        case '\'':
            out += quotes ? u"&apos;" : u"'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString XmlAllowedCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A well-formed surrogate pair is copied as one character, since either half alone would
        // fail the check below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate() || !isXmlChar(c.unicode())) {
            out += QChar::ReplacementCharacter;
        } else {
            out += c;
        }
    }
    return out;
}

QString EscapeAttribute(const QString &text)
{
    return escape(text, true);
}

QString EscapeCharacterData(const QString &text)
{
    return escape(text, false);
}

QString DecodeCharacterData(const QString &text)
{
    constexpr qsizetype longestReference = 12; // "&#x10FFFF;" and a little slack
    // a decoded reference is never longer than the reference, so the text's size is enough
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    const QStringView from(text);
    for (qsizetype i = 0; i < from.size(); ++i) {
        const QChar c = from[i];
        if (c != u'&') {
            *to++ = c;
            continue;
        }
        // a reference is short: its ';' is looked for only that far, so that a text of many
        // '&' costs time in proportion to its length
        const QStringView window = from.mid(i + 1, longestReference);
        const qsizetype semi = window.indexOf(u';');
        // Example: for "&amp;x" the window is "amp;x" and semi is 3, so the name "amp" gives "&";
        // then i moves past the ';' and the loop goes on at 'x'.
        const auto decoded = semi >= 0 ? decodeReference(window.left(semi)) : std::nullopt;
        // An '&' without a known reference is copied alone and reading goes on with the next
        // character, so "&foo;" stays as it stands.
        if (!decoded) {
            *to++ = c;
            continue;
        }
        for (const QChar d : *decoded)
            *to++ = d;
        i += semi + 1;
    }
    // Decoded references are shorter than their source, so the buffer is cut to what was written.
    out.truncate(to - out.constData());
    return out;
}
