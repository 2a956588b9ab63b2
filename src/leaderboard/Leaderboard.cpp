/*
 * Keeps the leaderboard in an SQLite file through Qt SQL. Each finished game adds a games row and
 * one results row per player, and adds the player's points, games and wins into a per-room totals
 * row that top() and totals() read. Each instance owns a named connection, added in the
 * constructor and removed in the destructor. If opening or the schema fails, the board stays
 * closed and every call returns the stored error.
 */
#include "Leaderboard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>

namespace {

const char *const Schema[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = NORMAL",
    "CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY, room TEXT NOT NULL, "
    "finished_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS results (game_id INTEGER NOT NULL REFERENCES games (id), "
    "player TEXT NOT NULL, points INTEGER NOT NULL, won INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS totals (room TEXT NOT NULL, player TEXT NOT NULL, "
    "points INTEGER NOT NULL, games INTEGER NOT NULL, wins INTEGER NOT NULL, "
    "PRIMARY KEY (room, player))",
    // "/top" reads the best of one room straight off this index
    "CREATE INDEX IF NOT EXISTS totals_rank ON totals (room, points DESC, wins DESC, "
    "games ASC, player ASC)",
};

QString connectionName()
{
    // The counter gives each instance its own connection name, so two leaderboards never share or
    // remove each other's connection.
    static std::atomic<int> count{0};
    return QStringLiteral("vexa-leaderboard-%1").arg(++count);
}

QSqlDatabase database(const QString &connection)
{
    // Passing false fetches the registered connection without opening it; the constructor has
    // already opened it.
    return QSqlDatabase::database(connection, false);
}

// Runs a prepared statement with values bound to its placeholders in order.
bool run(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

QString Leaderboard::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Vexa/leaderboard.sqlite"));
}

QString Leaderboard::pathFor(const QString &setting)
{
    // The literal "default" selects the standard location; any other text is used as the path
    // itself.
    return setting == u"default" ? defaultPath() : setting;
}

std::unique_ptr<Leaderboard> Leaderboard::fromSetting(const QString &setting, QString *problem)
{
    // An empty setting means no leaderboard: the caller gets null and problem is left untouched.
    if (setting.isEmpty())
        return nullptr;
    auto board = std::make_unique<Leaderboard>(pathFor(setting));
    // A board that cannot open is still returned, with problem filled in, so problem must point
    // somewhere in that case.
    if (!board->isOpen())
        *problem = QStringLiteral("The leaderboard %1 cannot be opened: %2")
                       .arg(board->path(), board->error());
    return board;
}

Leaderboard::Leaderboard(const QString &path)
    : m_path(path)
    , m_connection(connectionName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        m_error = QStringLiteral("SQLite is not available (install libqt6sql6-sqlite)");
        return;
    }
    // The parent folder is created first, because SQLite creates the file but not missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    m_open = createSchema();
}

Leaderboard::~Leaderboard()
{
    // The temporary handle is gone before removeDatabase, so no open handle still holds the
    // connection when it is removed.
    database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool Leaderboard::createSchema()
{
    QSqlQuery query(database(m_connection));
    // The statements run in order, and the first failure skips the rest, keeps its error and
    // leaves the board closed.
    for (const char *statement : Schema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            m_error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool Leaderboard::record(const QString &room, const QList<Result> &results, QString *why)
{
    if (!m_open) {
        *why = m_error;
        return false;
    }
    QSqlDatabase db = database(m_connection);
    // The whole game goes into one transaction, and any failed statement rolls it all back, so a
    // game is recorded fully or not at all.
    if (!db.transaction()) {
        *why = db.lastError().text();
        return false;
    }
    const auto failed = [&](const QSqlError &error) {
        *why = error.text();
        db.rollback();
        return false;
    };
    QSqlQuery game(db);
    game.prepare(QStringLiteral("INSERT INTO games (room, finished_at) VALUES (?, ?)"));
    if (!run(game, {room, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}))
        return failed(game.lastError());
    const QVariant id = game.lastInsertId();
    QSqlQuery result(db);
    result.prepare(
        QStringLiteral("INSERT INTO results (game_id, player, points, won) VALUES (?, ?, ?, ?)"));
    QSqlQuery total(db);
    // The first game for a room and player inserts a row with games 1; later games add to that
    // row. For example, 5 points, 2 games and 1 win plus a won game of 3 points gives 8, 3, 2.
    total.prepare(QStringLiteral(
        "INSERT INTO totals (room, player, points, games, wins) VALUES (?, ?, ?, 1, ?) "
        "ON CONFLICT (room, player) DO UPDATE SET points = points + excluded.points, "
        "games = games + 1, wins = wins + excluded.wins"));
    for (const Result &r : results) {
        const int won = r.won ? 1 : 0;
        if (!run(result, {id, r.player, r.points, won}))
            return failed(result.lastError());
        if (!run(total, {room, r.player, r.points, won}))
            return failed(total.lastError());
    }
    if (!db.commit())
        return failed(db.lastError());
    return true;
}

std::optional<QList<ScoreBook::Totals>> Leaderboard::top(const QString &room, int count,
                                                         QString *why)
{
    if (!m_open) {
        *why = m_error;
        return std::nullopt;
    }
    QSqlQuery query(database(m_connection));
    // This is the order of the totals_rank index: most points, then most wins, then fewest games,
    // then name.
    query.prepare(QStringLiteral("SELECT player, points, games, wins FROM totals WHERE room = ? "
                                 "ORDER BY points DESC, wins DESC, games ASC, player ASC "
                                 "LIMIT ?"));
    if (!run(query, {room, count})) {
        *why = query.lastError().text();
        return std::nullopt;
    }
    QList<Totals> best;
    while (query.next())
        best.append({query.value(0).toString(), query.value(1).toLongLong(),
                     query.value(2).toLongLong(), query.value(3).toLongLong()});
    return best;
}

std::optional<ScoreBook::Totals> Leaderboard::totals(const QString &room, const QString &player,
                                                     QString *why)
{
    if (!m_open) {
        *why = m_error;
        return std::nullopt;
    }
    QSqlQuery query(database(m_connection));
    query.prepare(
        QStringLiteral("SELECT points, games, wins FROM totals WHERE room = ? AND player = ?"));
    if (!run(query, {room, player})) {
        *why = query.lastError().text();
        return std::nullopt;
    }
    // A player never recorded gets zeros, so nullopt means only that the database could not be
    // read.
    Totals found{player, 0, 0, 0};
    if (query.next())
        found = {player, query.value(0).toLongLong(), query.value(1).toLongLong(),
                 query.value(2).toLongLong()};
    return found;
}
