#include "AnswerFolding.h"

namespace AnswerFolding {

QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool blank = false;
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue; // the accents that decomposition split off
        if (c.isSpace()) {
            blank = !out.isEmpty();
            continue;
        }
        if (c.isPunct() || c.isSymbol())
            continue;
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    // upper case first: it maps "ß" to "SS", which case folding one letter at a time cannot
    return out.toUpper().toCaseFolded();
}

bool matches(const QString &typed, const QString &answer)
{
    const QString folded = fold(typed);
    return !folded.isEmpty() && folded == fold(answer);
}

} // namespace AnswerFolding
