#pragma once

#include <QString>

class GameDriver;
class GroupPoster;
class Panel;
class RoomMembership;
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
        RoomMembership &room;
        GroupPoster &poster;
        GameDriver &driver;
    };

    explicit GameTraffic(const Parts &parts);

    /// The game's look at one received piece.
    void handle(const QString &chunk);

    /// The sender, room and body of the first group message in chunk, as typed.
    static QString sender(const QString &chunk);
    static QString room(const QString &chunk);
    static QString body(const QString &chunk, const QString &room);

private:
    void restart();
    bool joinPlayer(const QString &chunk);
    void removePlayer(const QString &chunk);
    void checkAnswer(const QString &chunk);
    void rankScores();
    void post(const QString &line);

    Parts m_parts;
};
