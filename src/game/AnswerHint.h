#pragma once

#include <QString>

/// The hint a repeated question carries: the answer's shape, letters hidden and blanks and
/// punctuation shown, with one more letter shown each time, but never the whole answer.
namespace AnswerHint {

/// The hint with shown letters revealed: first letters of the words first, then the others from
/// the left; at least one letter always stays hidden. Empty when the answer has no letters.
QString hint(const QString &answer, int shown);

} // namespace AnswerHint
