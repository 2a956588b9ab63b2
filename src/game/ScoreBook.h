#pragma once

#include <QList>
#include <QString>

#include <optional>

/// Where finished games are kept, per room, for the players' "/top" and "/score". The game knows
/// only this; the leaderboard's database lies behind it.
class ScoreBook
{
public:
    struct Result {
        QString player;
        qint64 points = 0;
        bool won = false;
    };
    struct Totals {
        QString player;
        qint64 points = 0;
        qint64 games = 0;
        qint64 wins = 0;
    };

    virtual ~ScoreBook() = default;

    /// Records a finished game's results; false, with why, when they could not be kept.
    virtual bool record(const QString &room, const QList<Result> &results, QString *why) = 0;
    /// The room's best players of all time, best first; nothing when they cannot be read.
    virtual std::optional<QList<Totals>> top(const QString &room, int count, QString *why) = 0;
    /// A player's totals in the room (zero when never recorded); nothing when unreadable.
    virtual std::optional<Totals> totals(const QString &room, const QString &player,
                                         QString *why) = 0;
};
