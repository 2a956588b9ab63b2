/*
 * Assembles the dialect's parts around one socket. ChatConnection handles the login,
 * RoomMembership the room and GroupPoster the outgoing lines, and all of them write through
 * m_socket. handleChunk passes every received piece to the login scan, then the room scan, and
 * then hands the parsed room line to the game.
 */
#include "DialectLink.h"

#include "RoomLineReader.h"
#include "WireMessages.h"
#include "model/Panel.h"
#include "model/StateVariables.h"

DialectLink::DialectLink(Panel &panel, StateVariables &state, const ServerSettings &settings,
                         std::function<double()> random, QObject *parent)
    : RoomLink(parent)
    , m_panel(panel)
    , m_state(state)
    , m_settings(settings)
    , m_connection(m_socket, panel, state, m_settings)
    , m_room(m_socket, panel, state, m_settings)
    , m_poster(m_socket, panel, m_settings, std::move(random))
{
    connect(&m_socket, &ChatSocket::dataArrived, this, &DialectLink::handleChunk);
    // the loss is told first, while the room state still shows where the program was
    connect(&m_connection, &ChatConnection::connectionLost, this, &RoomLink::connectionLost);
    connect(&m_connection, &ChatConnection::connectionLost, &m_room,
            &RoomMembership::connectionLost);
    // A Logout closes the room without a loss, so RoomLink listeners are not told of one.
    connect(&m_connection, &ChatConnection::loggedOut, &m_room, &RoomMembership::connectionClosed);
    connect(&m_connection, &ChatConnection::loggedIn, this, &RoomLink::loggedIn);
    connect(&m_connection, &ChatConnection::loginRefused, this,
            [this] { emit loginRefused(QStringLiteral("the server refused the login")); });
    connect(&m_poster, &GroupPoster::posted, this, &RoomLink::posted);
}

void DialectLink::setPasswordSource(std::function<QString()> source)
{
    m_connection.setPasswordSource(std::move(source));
}

void DialectLink::setHandshakeLimit(std::chrono::milliseconds limit)
{
    m_connection.setHandshakeLimit(limit);
}

void DialectLink::handleChunk(const QString &chunk)
{
    m_connection.handleIncoming(chunk);
    m_room.checkRoomReply(chunk);
    // Every chunk reaches the game as a room line, login replies included, after both scans have
    // updated the state.
    emit lineTyped(RoomLineReader::read(chunk, m_panel.text(Panel::Field::Room)));
}

void DialectLink::close()
{
    // Sends the room leave only while in the room; closeAfterWriting flushes it before the socket
    // closes.
    if (m_state.roomState == 1)
        m_socket.send(Wire::RoomLeave(m_settings.conferenceJid, m_panel.text(Panel::Field::Room)));
    m_socket.closeAfterWriting();
}
