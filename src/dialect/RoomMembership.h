#pragma once

#include "ServerSettings.h"

#include <QObject>

class ChatSocket;
class Panel;
struct StateVariables;

/// Enters and leaves the game room with the Join button and follows the server's answer.
class RoomMembership final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoomMembership)

public:
    RoomMembership(ChatSocket &socket, Panel &panel, StateVariables &state,
                   const ServerSettings &settings, QObject *parent = nullptr);

    /// Enters the room, or leaves it (emptying the player lists) once entry was asked for.
    void joinClicked();
    /// The room scan of one received piece.
    void checkRoomReply(const QString &chunk);
    /// The room went with the connection: the player table empties as when leaving.
    void connectionLost();
    /// The operator logged out: the room's captions stay, but nothing more can be said in it.
    void connectionClosed() { ++m_tenure; }

    /// Grows each time the program stops being in the room (left, refused, kicked, cut off), so
    /// that whoever relies on being in it can tell.
    int tenure() const { return m_tenure; }

private:
    void left();

    ChatSocket &m_socket;
    Panel &m_panel;
    StateVariables &m_state;
    const ServerSettings &m_settings;
    int m_tenure = 0;
};
