#include "AnswerHint.h"

#include <QList>

namespace AnswerHint {

namespace {

constexpr QChar Hidden = u'_';

bool hideable(QChar c)
{
    return c.isLetterOrNumber();
}

// The positions of the letters in the order they are shown.
QList<qsizetype> revealOrder(const QString &answer)
{
    QList<qsizetype> firsts;
    QList<qsizetype> others;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (!hideable(answer.at(i)))
            continue;
        const bool startsWord = i == 0 || !hideable(answer.at(i - 1));
        (startsWord ? firsts : others).append(i);
    }
    return firsts + others;
}

} // namespace

QString hint(const QString &answer, int shown)
{
    const QList<qsizetype> order = revealOrder(answer);
    if (order.isEmpty())
        return {}; // nothing to hide, so nothing to hint at
    const qsizetype reveal =
        std::clamp<qsizetype>(shown, 0, std::max<qsizetype>(order.size() - 1, 0));
    QString out = answer;
    for (qsizetype k = reveal; k < order.size(); ++k)
        out[order.at(k)] = Hidden;
    return out;
}

} // namespace AnswerHint
