#pragma once

#include "link/RoomLine.h"

#include <QString>

class GameDriver;
class GameLines;
class ScoreBook;
struct GameRules;
class Panel;
class RoomLink;
struct StateVariables;

/// Reads what the players type into the room: "/join", "/j0in", "/leave" and "/restart" while no
/// game runs, "/leave" and answers while one does; scores the first correct answer to each
/// question and ranks the scores.
class GameTraffic
{
public:
    struct Parts {
        Panel &panel;
        StateVariables &state;
        RoomLink &link;
        GameDriver &driver;
        const GameLines &lines;
        const GameRules &rules;
    };

    explicit GameTraffic(const Parts &parts);

    /// The game's look at one line typed in the room.
    void handle(const RoomLine &line);
    /// Where "/top" and "/score" are answered from; none by default, and then they are no
    /// commands.
    void setScoreBook(ScoreBook *book) { m_scoreBook = book; }

private:
    void restart();
    bool joinPlayer(const QString &joiner);
    void removePlayer(const QString &leaver);
    void checkAnswer(const RoomLine &line);
    bool isCorrect(const QString &typed) const;
    void postTop();
    void postTotals(const QString &player);
    void leaderboardUnreadable(const QString &why);
    void rankScores();
    void post(const QString &line);

    Parts m_parts;
    ScoreBook *m_scoreBook = nullptr;
};
