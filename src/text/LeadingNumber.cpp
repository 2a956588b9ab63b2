#include "LeadingNumber.h"

namespace {

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            out.append(c);
    }
    return out;
}

qsizetype skipDigits(const QString &s, qsizetype i)
{
    // Only ASCII 0 to 9 count; isDigit alone also accepts digits of other scripts.
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
        ++i;
    return i;
}

// Length of the longest prefix of s that reads as a decimal number, 0 when none does.
qsizetype numberPrefixLength(const QString &s)
{
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(s, i);
    bool digits = i > intStart;
    if (i < s.size() && s.at(i) == u'.') {
        const qsizetype fracEnd = skipDigits(s, i + 1);
        // A point joins the number when a digit stands on either side of it: "5." and ".5" both
        // read, while a lone "." gives 0.
        if (fracEnd > i + 1 || digits) {
            digits = true;
            i = fracEnd;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype e = i + 1;
        if (e < s.size() && (s.at(e) == u'+' || s.at(e) == u'-'))
            ++e;
        const qsizetype expEnd = skipDigits(s, e);
        // An exponent counts only with digits after it, so "2e+" reads as 2.
        if (expEnd > e)
            i = expEnd;
    }
    return i;
}

} // namespace

double LeadingNumber(const QString &text)
{
    const QString s = withoutBlanks(text);
    const qsizetype length = numberPrefixLength(s);
    if (length == 0)
        return 0.0;
    bool ok = false;
    const double value = s.left(length).toDouble(&ok);
    return ok ? value : 0.0;
}
