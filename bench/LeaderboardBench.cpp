// The leaderboard's cost once it is big: recording a finished game of 50 players into a database
// that already holds a million results, and answering "/top" from it.

#include "BenchTools.h"
#include "Sections.h"
#include "leaderboard/Leaderboard.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Results / 50 gives 20000 games of 50 results each.
constexpr int Results = 1000000;
constexpr int Players = 20000; // the room's players of all time
constexpr int Repeats = 20;

// A million results and the totals they add up to, made by SQLite itself.
bool fill(const QString &path)
{
    {
        // A named connection of its own to the same file as the board. The inner scope destroys db
        // and query before removeDatabase, because Qt wants no object still using the connection
        // when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(path);
        // The INSERTs need the games, results and totals tables to exist already; fill is called
        // only after Leaderboard has opened this file.
        if (!db.open())
            return false;
        QSqlQuery query(db);
        // Inside one transaction: games 1 to 20000; results 0 to 999999, where result i belongs to
        // game 1 + i / 50, scores 0 to 5 points for a randomly drawn player name, and wins only
        // when i % 50 is 0, so each game has exactly one winner; then the totals are summed per
        // player from those results.
        const QString statements[] = {
            QStringLiteral("BEGIN"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO games (id, room, finished_at) SELECT i, 'trivia', "
                           "'2026-01-01T00:00:00Z' FROM n")
                .arg(Results / 50),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO results (game_id, player, points, won) SELECT "
                           "1 + i / 50, 'player' || (abs(random()) % %2), abs(random()) % 6, "
                           "i % 50 = 0 FROM n")
                .arg(Results - 1)
                .arg(Players),
            QStringLiteral("INSERT INTO totals (room, player, points, games, wins) SELECT "
                           "'trivia', player, sum(points), count(*), sum(won) FROM results GROUP "
                           "BY player"),
            QStringLiteral("COMMIT"),
        };
        // Stops at the first statement that fails.
        for (const QString &statement : statements) {
            if (!query.exec(statement))
                return false;
        }
        // Confirms that the recursive insert produced exactly Results rows.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM results")) || !query.next() ||
            query.value(0).toInt() != Results)
            return false;
    }
    QSqlDatabase::removeDatabase("fill");
    return true;
}

} // namespace

void LeaderboardCost()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("leaderboard.sqlite");
    Leaderboard board(path);
    if (!board.isOpen() || !fill(path)) {
        std::printf("leaderboard: the database could not be made: %s\n", qPrintable(board.error()));
        return;
    }
    QList<ScoreBook::Result> game;
    for (int i = 0; i < 50; ++i)
        game.append({QStringLiteral("player%1").arg(i * 7), i % 4, i == 0});
    QList<double> recording;
    QList<double> ranking;
    QString why;
    // Each repeat records another game, so the database grows by 50 results per round, and "/top"
    // is timed right after each recording.
    for (int i = 0; i < Repeats; ++i) {
        recording.append(MillisecondsOf([&] { board.record("trivia", game, &why); }));
        ranking.append(MillisecondsOf([&] { board.top("trivia", 5, &why); }));
    }
    // Percentile at 1.0 is the largest time measured, which the output reports as the worst.
    std::printf("leaderboard: %d results of %d players: recording a game of 50 players median "
                "%.2f ms (worst %.2f ms), \"/top\" median %.3f ms (worst %.3f ms), over %d\n",
                Results, Players, Percentile(recording, 0.5), Percentile(recording, 1.0),
                Percentile(ranking, 0.5), Percentile(ranking, 1.0), Repeats);
}
