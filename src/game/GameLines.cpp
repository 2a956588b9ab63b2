/*
 * Builds every chat line the game posts from fixed English text, the caller's values and optional
 * style codes. Each builder puts code() results in front of or inside its text, so turning codes
 * off at construction drops only those pieces and leaves the wording unchanged. about() places a
 * player's name between two codes for lines said of one player. The only state is the flag, so the
 * builders can be called in any order.
 */
#include "GameLines.h"

GameLines::GameLines(bool styleCodes)
    : m_styleCodes(styleCodes)
{}

QString GameLines::code(const char *hex) const
{
    // With codes on, code("f38") gives "[f38 " and with them off an empty string, so announce() is
    // either "[f38 TRIVIA GAME…" or the bare text.
    return m_styleCodes ? u'[' + QString::fromLatin1(hex) + u' ' : QString();
}

QString GameLines::about(const QString &name, const char *hex) const
{
    // For "Ann" and hex "a0a" with codes on this gives "[c90 Ann [a0a ", so joined("Ann") reads
    // "[c90 Ann [a0a has joined the game!"; with codes off it reads "Ann has joined the game!".
    return code("c90") + name + u' ' + code(hex);
}

QString GameLines::announce() const
{
    return code("f38") +
           QStringLiteral("TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE "
                          "GAME.");
}

QString GameLines::category(const QString &category) const
{
    return code("f38") + QStringLiteral("CATEGORY IS ") + category;
}

QString GameLines::nobody() const
{
    return code("c35") + QStringLiteral("NOBODY JOINED THE GAME. THE GAME WILL END!");
}

QString GameLines::start() const
{
    return code("c35") + QStringLiteral("THE GAME WILL NOW START");
}

QString GameLines::rounds(const QString &roundText) const
{
    return code("c35") + roundText + QStringLiteral(" rounds of trivia questions");
}

QString GameLines::question(int number, const QString &question) const
{
    // The "Q<number>: " prefix stays outside the code, which stands only before the question text.
    return QStringLiteral("Q") + QString::number(number) + QStringLiteral(": ") + code("0a0") +
           question;
}

QString GameLines::ended() const
{
    return code("a00") + QStringLiteral("THE GAME HAS ENDED. DISPLAYING SCORES:");
}

QString GameLines::score(const QString &name, const QString &score) const
{
    return code("0a0") + name + QStringLiteral(" = ") + score;
}

QString GameLines::winner(const QString &name, const QString &highest) const
{
    return code("a00") + QStringLiteral("THE WINNER IS ") + name + QStringLiteral(" WITH ") +
           highest + QStringLiteral(" POINTS!");
}

QString GameLines::restartHint() const
{
    return code("c35") + QStringLiteral("TYPE /restart TO PLAY A NEW GAME");
}

QString GameLines::joined(const QString &name) const
{
    return about(name, "a0a") + QStringLiteral("has joined the game!");
}

QString GameLines::already(const QString &name) const
{
    return about(name, "a0a") + QStringLiteral("you have already joined the game!");
}

QString GameLines::left(const QString &name) const
{
    return about(name, "a0a") + QStringLiteral("has left the game!");
}

QString GameLines::correct(const QString &name) const
{
    return about(name, "00a") + QStringLiteral("got the correct answer! 1pt!");
}

QString GameLines::hintedQuestion(int number, const QString &question, const QString &hint) const
{
    // Qualified because the parameter named question hides the member function of the same name.
    return GameLines::question(number, question) + u' ' + code("a0a") + QStringLiteral("HINT: ") +
           hint;
}

QString GameLines::revealed(const QString &answer) const
{
    return code("c35") + QStringLiteral("NOBODY GOT IT. THE ANSWER WAS: ") + answer;
}

QString GameLines::top(const QStringList &entries) const
{
    // With no entries the reply says nothing is recorded, rather than posting an empty list.
    if (entries.isEmpty())
        return code("f38") + QStringLiteral("NO GAMES RECORDED IN THIS ROOM YET");
    return code("f38") + QStringLiteral("TOP PLAYERS: ") + entries.join(QStringLiteral("; "));
}

QString GameLines::topEntry(int place, const QString &name, qint64 points, qint64 games,
                            qint64 wins) const
{
    // one pass of arg(): a name that holds "%3" stays as typed
    return QStringLiteral("%1. %2 %3 pts, %4 games, %5 wins")
        .arg(QString::number(place), name, QString::number(points), QString::number(games),
             QString::number(wins));
}

QString GameLines::totals(const QString &name, qint64 points, qint64 games, qint64 wins) const
{
    // The name is added outside the format string, so the chained arg() calls fill only %1 to %3
    // of the fixed text and never touch a "%" the player typed.
    return about(name, "a0a") +
           QStringLiteral("has %1 pts from %2 games and %3 wins").arg(points).arg(games).arg(wins);
}
