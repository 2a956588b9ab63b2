/*
 * Tracks being in the game room: the Join button sends the enter or leave request, and each
 * received piece is scanned for the server's answer, which is shown as the room status. Leaving, a
 * refusal, a kick and a lost link all raise a tenure counter, so that others can notice the change
 * by comparing it with a copy they took earlier.
 */
#include "RoomMembership.h"

#include "ChatSocket.h"
#include "WireMessages.h"
#include "model/Captions.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "text/Substring.h"

using Field = Panel::Field;

RoomMembership::RoomMembership(ChatSocket &socket, Panel &panel, StateVariables &state,
                               const ServerSettings &settings, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_panel(panel)
    , m_state(state)
    , m_settings(settings)
{}

void RoomMembership::joinClicked()
{
    const QString room = m_panel.text(Field::Room);
    // A roomState of 0 means no entry was asked for yet, so the click enters; any other value
    // makes the same click leave.
    if (m_state.roomState == 0) {
        m_socket.send(Wire::RoomEnter(m_settings.conferenceJid, room, m_panel.text(Field::Nick)));
        m_panel.setText(Field::JoinCaption, QStringLiteral("Leave"));
        m_state.roomState = 1;
        return;
    }
    m_socket.send(Wire::RoomLeave(m_settings.conferenceJid, room));
    left();
}

void RoomMembership::left()
{
    Captions::roomLeft(m_panel, m_state);
    ++m_tenure;
}

void RoomMembership::checkRoomReply(const QString &chunk)
{
    const QString selfPresence =
        Wire::SelfPresence(m_panel.text(Field::Nick), m_panel.text(Field::Room));
    // Only the first marker found counts, so a piece carrying both the self-presence and an error
    // reads as Joined.
    if (Contains(selfPresence, chunk)) {
        m_panel.setText(Field::RoomStatus, QStringLiteral("Joined"));
    } else if (Contains(Wire::RoomFullError, chunk)) {
        m_panel.setText(Field::RoomStatus, QStringLiteral("Room Full"));
        ++m_tenure;
    } else if (Contains(Wire::NotAuthorizedError, chunk)) {
        m_panel.setText(Field::RoomStatus, QStringLiteral("ID Kicked"));
        ++m_tenure;
    }
}

void RoomMembership::connectionLost()
{
    // the room went with the link: its players with it, as when leaving
    left();
}
