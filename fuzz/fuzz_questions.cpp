// The question file reader: decoding and filling the bank from any bytes.

#include "Oracle.h"
#include "game/QuestionBank.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QuestionBank::decode(bytes);
    // valid UTF-8 comes back byte for byte; anything else is one character per byte
    if (text.toUtf8() != bytes && text.size() != bytes.size())
        fail("valid UTF-8 must come back byte for byte, anything else one character a byte");
    QuestionBank bank;
    bank.fill(text);
    const qsizetype questions = bank.questions().size();
    const qsizetype answers = bank.answerLines().size();
    if (answers > questions || answers < questions - 1)
        fail("answer lines must pair with questions");
    if (2 * answers > bank.lines().size())
        fail("more answer lines than lines");
    bank.hasAnswerableQuestion();
    for (const QString &line : bank.answerLines())
        QuestionBank::answerOf(line);
    return 0;
}
