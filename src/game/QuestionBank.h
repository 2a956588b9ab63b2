#pragma once

#include <QString>
#include <QStringList>

/// The questions of one category: every line of its file, the question lines and the answer
/// lines, entry i of the last two belonging together.
class QuestionBank
{
public:
    struct LoadResult {
        bool ok = false;
        QString path;
        QString error; // why the file could not be read, when !ok
    };

    /// Reads "<category>.txt" from directory. On failure the bank stays as it was.
    LoadResult load(const QString &directory, const QString &category);
    /// Fills the bank from the text of a question file.
    void fill(const QString &text);

    const QStringList &lines() const { return m_lines; }
    const QStringList &questions() const { return m_questions; }
    const QStringList &answerLines() const { return m_answerLines; }
    /// True when some question has an answer that can be cut out of its answer line.
    bool hasAnswerableQuestion() const;

    /// The answer proper: what lies between the first "A: " and the first "." after it.
    static QString answerOf(const QString &answerLine);
    /// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
    static QString decode(const QByteArray &bytes);
    /// Lines ended by CR LF, CR or LF; the line ends are not part of the lines.
    static QStringList splitLines(const QString &text);

private:
    QStringList m_lines;
    QStringList m_questions;
    QStringList m_answerLines;
};
