#pragma once

#include "LocalRoom.h"
#include "app/GameMaster.h"

#include <QObject>

#include <functional>
#include <memory>

/// A local chat server on an ephemeral port, the game master logged in to it and in the room
/// "trivia" as "Vexa", and players that tests script by reacting to the game master's lines.
class GameFixture final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameFixture)

public:
    static constexpr double Pace = 0.05; // a minute lasts three seconds

    GameFixture();
    ~GameFixture() override;

    /// False when the server could not listen or the game master did not get into the room.
    /// With enter false, the game master is only made, filled in and left at "Not Connected".
    bool setUp(const QString &category = QStringLiteral("Arts"), const QString &rounds = "2",
               bool enter = true);
    /// A player in the room; its reactions are given by the test.
    PlayerClient &addPlayer(const QString &nick) { return m_room.addPlayer(nick); }
    /// A player who joins every announced game (once its category is out) and answers every
    /// question at once, correctly.
    PlayerClient &addEagerPlayer(const QString &nick);
    /// Calls react(text) for every line the game master posts, as a player hears it.
    void onMasterLine(std::function<void(const QString &)> react)
    {
        m_room.onMasterLine(std::move(react));
    }
    /// Presses Start from the top of the event loop (the game then runs nested in the tests'
    /// waits).
    void startSoon();

    /// The game master's options, to change before setUp().
    GameMaster::Options &options() { return m_options; }
    GameMaster &master() { return *m_master; }
    ChatServer &server() { return m_room.server(); }
    Panel &panel() { return m_master->panel(); }
    /// The game master's lines, as the server relayed them, in order.
    const QStringList &lines() const { return m_room.lines(); }
    /// True once a line starting with prefix has been posted.
    bool posted(const QString &prefix) const { return m_room.posted(prefix); }

private:
    GameMaster::Options m_options;
    LocalRoom m_room;
    std::unique_ptr<GameMaster> m_master;
};
