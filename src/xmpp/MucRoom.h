#pragma once

#include "Jid.h"
#include "link/RoomLine.h"
#include "xml/XmlElement.h"

#include <optional>

/// One multi-user chat room (XEP-0045) as the game master sees it: what its presence says of
/// our own place in it, and which of its messages are lines players typed. Pure.
class MucRoom
{
public:
    enum class Change {
        None,
        Joined,  // in the room
        Created, // in a room our entry made: it waits for its configuration
        Refused, // entry refused: full, forbidden, nickname taken...
        Removed, // kicked, banned, or the room went away
    };

    struct Reply {
        Change change = Change::None;
        QString status; // the room status caption
        QString reason; // for a refusal or a removal, in words
    };

    /// The room's address for what the operator typed: a bare name gets "@" + service.
    static Jid roomFor(const QString &typed, const QString &service);

    /// From now on, the room is room and our nickname nick.
    void enter(const Jid &room, const QString &nick);
    const Jid &room() const { return m_room; }
    QString nick() const { return m_nick; }
    /// Our address in the room, room/nick.
    QString occupantJid() const;

    /// What a presence from the room says of us.
    Reply presence(const XmlElement &presence);
    /// The line a player typed, when message is one: a group message of the room with a body,
    /// from an occupant other than us, and not a replay of history.
    std::optional<RoomLine> message(const XmlElement &message) const;

private:
    Reply error(const XmlElement &presence) const;

    Jid m_room;
    QString m_nick;
};
