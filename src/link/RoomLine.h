#pragma once

#include <QFlags>
#include <QString>

/// One line typed into a chat room, as the game reads it: who typed it, in which room, what it
/// says when it was said in the game's room, and which players' commands it carries.
struct RoomLine {
    enum class Command {
        None = 0,
        Restart = 1,
        Join = 2,
        J0in = 4, // "/j0in", with a digit zero: the same command under a second name
        Leave = 8,
        Top = 16,   // the room's best players, when a leaderboard is kept
        Score = 32, // the sender's own totals, likewise
    };
    Q_DECLARE_FLAGS(Commands, Command)

    QString sender; // the nickname
    QString room;   // the room it was said in
    QString body;   // the line, when said in the game's room; empty otherwise
    Commands commands;

    bool has(Command command) const { return commands.testFlag(command); }
};
Q_DECLARE_OPERATORS_FOR_FLAGS(RoomLine::Commands)
