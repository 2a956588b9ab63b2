#pragma once

#include <QString>

/// How lenient answers are compared: both sides folded so that accents, case, blanks and
/// punctuation make no difference. "cafe", " Café " and "CAFÉ" all fold to "cafe".
namespace AnswerFolding {

/// Compatibility-normalised, accents removed, case folded, punctuation and symbols dropped,
/// blanks trimmed and collapsed to one.
QString fold(const QString &text);
/// True when typed matches answer once both are folded; an empty fold never matches.
bool matches(const QString &typed, const QString &answer);

} // namespace AnswerFolding
