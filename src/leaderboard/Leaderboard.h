#pragma once

#include "game/ScoreBook.h"

#include <QString>

#include <memory>

/// The leaderboard: finished games kept in an SQLite database, per room, with each player's
/// running totals indexed for "/top" and "/score". Every value reaches the database as a bound
/// parameter, never as SQL text.
class Leaderboard final : public ScoreBook
{
public:
    /// Opens the database at path, making it and its folder when needed.
    explicit Leaderboard(const QString &path);
    ~Leaderboard() override;
    Leaderboard(const Leaderboard &) = delete;
    Leaderboard &operator=(const Leaderboard &) = delete;

    bool isOpen() const { return m_open; }
    /// Why the database could not be opened.
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    bool record(const QString &room, const QList<Result> &results, QString *why) override;
    std::optional<QList<Totals>> top(const QString &room, int count, QString *why) override;
    std::optional<Totals> totals(const QString &room, const QString &player, QString *why) override;

    /// The file used when none is named: the user's data folder.
    static QString defaultPath();
    /// The file a --leaderboard setting names: "default" for defaultPath().
    static QString pathFor(const QString &setting);
    /// The leaderboard a --leaderboard setting asks for, or null for an empty setting; problem
    /// tells the operator when it cannot be opened.
    static std::unique_ptr<Leaderboard> fromSetting(const QString &setting, QString *problem);

private:
    bool createSchema();

    QString m_path;
    QString m_connection; // this leaderboard's own connection name
    bool m_open = false;
    QString m_error;
};
