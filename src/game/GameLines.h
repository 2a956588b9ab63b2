#pragma once

#include <QString>

// The chat lines the game posts. Each begins with a style code ("[" three hex digits and a blank)
// that the players' chat clients turn into colour.

namespace GameLines {

QString Announce();
QString Category(const QString &category);
QString Nobody();
QString Start();
QString Rounds(const QString &roundText);
QString Question(int number, const QString &question);
QString Ended();
QString Score(const QString &name, const QString &score);
QString Winner(const QString &name, const QString &highest);
QString RestartHint();
QString Joined(const QString &name);
QString Already(const QString &name);
QString Left(const QString &name);
QString Correct(const QString &name);

} // namespace GameLines
