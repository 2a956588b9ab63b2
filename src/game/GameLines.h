#pragma once

#include <QStringList>

/// The chat lines the game posts. In the service's dialect each begins with a style code ("["
/// three hex digits and a blank) that the players' chat clients turn into colour; where the
/// clients do not know the codes they are left out, and nothing else of a line changes.
class GameLines
{
public:
    explicit GameLines(bool styleCodes = true);

    QString announce() const;
    QString category(const QString &category) const;
    QString nobody() const;
    QString start() const;
    QString rounds(const QString &roundText) const;
    QString question(int number, const QString &question) const;
    QString ended() const;
    QString score(const QString &name, const QString &score) const;
    QString winner(const QString &name, const QString &highest) const;
    QString restartHint() const;
    QString joined(const QString &name) const;
    QString already(const QString &name) const;
    QString left(const QString &name) const;
    QString correct(const QString &name) const;
    // lines of the game's options
    QString hintedQuestion(int number, const QString &question, const QString &hint) const;
    QString revealed(const QString &answer) const;
    QString top(const QStringList &entries) const;
    QString topEntry(int place, const QString &name, qint64 points, qint64 games,
                     qint64 wins) const;
    QString totals(const QString &name, qint64 points, qint64 games, qint64 wins) const;

private:
    /// The style code "[" + hex + " ", or nothing where codes are not understood.
    QString code(const char *hex) const;
    /// A player's name in the players' colour, then the code hex for what is said of them.
    QString about(const QString &name, const char *hex) const;

    bool m_styleCodes;
};
