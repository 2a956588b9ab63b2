#include "GameLines.h"

namespace GameLines {

QString Announce()
{
    return QStringLiteral(
        "[f38 TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME.");
}

QString Category(const QString &category)
{
    return QStringLiteral("[f38 CATEGORY IS ") + category;
}

QString Nobody()
{
    return QStringLiteral("[c35 NOBODY JOINED THE GAME. THE GAME WILL END!");
}

QString Start()
{
    return QStringLiteral("[c35 THE GAME WILL NOW START");
}

QString Rounds(const QString &roundText)
{
    return QStringLiteral("[c35 ") + roundText + QStringLiteral(" rounds of trivia questions");
}

QString Question(int number, const QString &question)
{
    return QStringLiteral("Q") + QString::number(number) + QStringLiteral(": [0a0 ") + question;
}

QString Ended()
{
    return QStringLiteral("[a00 THE GAME HAS ENDED. DISPLAYING SCORES:");
}

QString Score(const QString &name, const QString &score)
{
    return QStringLiteral("[0a0 ") + name + QStringLiteral(" = ") + score;
}

QString Winner(const QString &name, const QString &highest)
{
    return QStringLiteral("[a00 THE WINNER IS ") + name + QStringLiteral(" WITH ") + highest +
           QStringLiteral(" POINTS!");
}

QString RestartHint()
{
    return QStringLiteral("[c35 TYPE /restart TO PLAY A NEW GAME");
}

QString Joined(const QString &name)
{
    return QStringLiteral("[c90 ") + name + QStringLiteral(" [a0a has joined the game!");
}

QString Already(const QString &name)
{
    return QStringLiteral("[c90 ") + name +
           QStringLiteral(" [a0a you have already joined the game!");
}

QString Left(const QString &name)
{
    return QStringLiteral("[c90 ") + name + QStringLiteral(" [a0a has left the game!");
}

QString Correct(const QString &name)
{
    return QStringLiteral("[c90 ") + name + QStringLiteral(" [00a got the correct answer! 1pt!");
}

} // namespace GameLines
