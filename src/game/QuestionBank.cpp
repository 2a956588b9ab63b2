/*
 * Turns a category's question file into the bank's three lists. load() reads the bytes, decode()
 * chooses UTF-8 or Windows-1252, splitLines() cuts the text into lines, and fill() pairs them,
 * with the question at an even index and its answer line after it. answerOf() cuts the answer out
 * of an answer line for the picker and for hasAnswerableQuestion().
 */
#include "QuestionBank.h"

#include "text/ListItem.h"
#include "text/Substring.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned codes map through
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        // Bytes 0x80 to 0x9F are looked up in the table; every other byte becomes the character
        // with the same code.
        const auto code = static_cast<unsigned char>(byte);
        out.append(code >= 0x80 && code < 0xA0 ? QChar(Cp1252High[code - 0x80]) : QChar(code));
    }
    return out;
}

} // namespace

QString QuestionBank::decode(const QByteArray &bytes)
{
    // stateless: a sequence cut off at the end is invalid, not held back for more bytes
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A single invalid sequence drops the UTF-8 result and re-reads all the bytes, so a file never
    // mixes the two encodings.
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

QStringList QuestionBank::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR followed directly by LF ends one line, not two: "a\r\nb\n\nc" gives "a", "b", "",
        // "c".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A final line end adds no empty line, so "a\n" gives only "a".
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString QuestionBank::answerOf(const QString &answerLine)
{
    return Between(u"A: ", u".", answerLine);
}

QuestionBank::LoadResult QuestionBank::load(const QString &directory, const QString &category)
{
    LoadResult result;
    result.path = QDir(directory).filePath(category + QStringLiteral(".txt"));
    QFile file(result.path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    // The bank is refilled only after a complete read, so both failure returns leave it unchanged.
    fill(decode(bytes));
    result.ok = true;
    return result;
}

void QuestionBank::fill(const QString &text)
{
    m_lines = splitLines(text);
    m_questions.clear();
    m_answerLines.clear();
    // the first empty line, at either place of a pair, ends the bank
    const qsizetype count = m_lines.size();
    for (qsizetype i = 0; i <= count; ++i) {
        const QString question = ListItem(m_lines, 2 * i);
        if (question.isEmpty())
            break;
        m_questions.append(question);
        const QString answerLine = ListItem(m_lines, 2 * i + 1);
        if (answerLine.isEmpty())
            break;
        m_answerLines.append(answerLine);
    }
}

bool QuestionBank::hasAnswerableQuestion() const
{
    return std::any_of(m_answerLines.cbegin(), m_answerLines.cend(),
                       [](const QString &line) { return !answerOf(line).isEmpty(); });
}
