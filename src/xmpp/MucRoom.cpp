/*
 * Reads what a multi-user chat room sends: its presences become a Reply about our own place in it,
 * and its group messages become the lines players typed. enter() must come first, since presence()
 * and message() drop everything while the room address is invalid. presence() may change m_nick,
 * which both methods then use to tell our own presences and echoes from those of others.
 */
#include "MucRoom.h"

#include "ErrorCondition.h"
#include "XmppStanzas.h"

using namespace XmppStanzas;

namespace {

// A missing x gives no codes, and a code that is not a number reads as 0.
QList<int> statusCodes(const XmlElement *x)
{
    QList<int> codes;
    if (!x)
        return codes;
    for (const XmlElement *status : x->childrenNamed(u"status"))
        codes.append(status->attribute(u"code").toInt());
    return codes;
}

// Only an exact match counts: "/join " with a trailing space, or "/JOIN", gives Command::None.
RoomLine::Commands commandsIn(const QString &body)
{
    using Command = RoomLine::Command;
    // a command is a line that is exactly the command
    if (body == u"/restart")
        return Command::Restart;
    if (body == u"/join")
        return Command::Join;
    if (body == u"/j0in")
        return Command::J0in;
    if (body == u"/leave")
        return Command::Leave;
    if (body == u"/top")
        return Command::Top;
    if (body == u"/score")
        return Command::Score;
    return Command::None;
}

} // namespace

// Example: typed " lobby " with service S gives "lobby@S"; typed "lobby@other/me" keeps its own
// domain and loses the resource.
Jid MucRoom::roomFor(const QString &typed, const QString &service)
{
    const QString trimmed = typed.trimmed();
    Jid room = Jid::parse(trimmed.contains(u'@') ? trimmed : trimmed + u'@' + service);
    room.resource.clear();
    return room;
}

void MucRoom::enter(const Jid &room, const QString &nick)
{
    m_room = room;
    m_nick = nick;
}

QString MucRoom::occupantJid() const
{
    return m_room.bare() + u'/' + m_nick;
}

// Starts from a generic refusal and narrows the caption by condition; "conflict", for instance,
// gives "Nick In Use" with the reason "the room refused entry (conflict)".
MucRoom::Reply MucRoom::error(const XmlElement &presence) const
{
    const QString condition = ErrorCondition(presence.child(u"error"));
    Reply reply{Change::Refused, QStringLiteral("Not Joined"),
                QStringLiteral("the room refused entry (%1)").arg(condition)};
    if (condition == u"service-unavailable")
        reply.status = QStringLiteral("Room Full");
    else if (condition == u"forbidden" || condition == u"not-authorized" ||
             condition == u"registration-required")
        reply.status = QStringLiteral("ID Kicked");
    else if (condition == u"conflict")
        reply.status = QStringLiteral("Nick In Use");
    return reply;
}

MucRoom::Reply MucRoom::presence(const XmlElement &presence)
{
    const Jid from = Jid::parse(presence.attribute(u"from"));
    // Presences of other rooms, or any before enter(), are ignored; bare addresses are compared
    // without case.
    if (!m_room.isValid() || !from.sameBare(m_room))
        return {};
    const QString type = presence.attribute(u"type");
    if (type == u"error")
        return error(presence);
    const XmlElement *x = presence.child(u"x", MucUserNs);
    const QList<int> codes = statusCodes(x);
    // Status 110 or a resource equal to our nickname marks the presence as ours, so one under a
    // nickname the room chose still counts.
    if (!codes.contains(110) && from.resource != m_nick)
        return {}; // another occupant
    if (type == u"unavailable") {
        const XmlElement *item = x ? x->child(u"item", MucUserNs) : nullptr;
        if (codes.contains(303) && item) { // our nickname changed
            m_nick = item->attribute(u"nick");
            return {};
        }
        // 301 decides the wording, so a presence carrying both 301 and 307 reads as a ban; a
        // non-blank reason is appended after a colon.
        if (codes.contains(307) || codes.contains(301)) {
            const XmlElement *why = item ? item->child(u"reason", MucUserNs) : nullptr;
            QString reason = codes.contains(301) ? QStringLiteral("banned from the room")
                                                 : QStringLiteral("kicked from the room");
            if (why && !why->text.trimmed().isEmpty())
                reason += QStringLiteral(": ") + why->text.trimmed();
            return {Change::Removed, QStringLiteral("ID Kicked"), reason};
        }
        // A destroy child or status 332 counts as the room closing; any other unavailable presence
        // of ours is not a change.
        if ((x && x->child(u"destroy", MucUserNs)) || codes.contains(332))
            return {Change::Removed, QStringLiteral("Not Joined"),
                    QStringLiteral("the room was closed")};
        return {}; // the answer to our own leaving
    }
    // Only an empty type means available; any other non-empty type is ignored.
    if (!type.isEmpty())
        return {};
    m_nick = from.resource; // the room may have given us another nickname
    // Status 201 gives Created rather than Joined; the nickname is taken from the presence either
    // way.
    return {codes.contains(201) ? Change::Created : Change::Joined, QStringLiteral("Joined"), {}};
}

std::optional<RoomLine> MucRoom::message(const XmlElement &message) const
{
    if (message.attribute(u"type") != u"groupchat")
        return std::nullopt;
    const Jid from = Jid::parse(message.attribute(u"from"));
    if (!m_room.isValid() || !from.sameBare(m_room) || from.resource.isEmpty() ||
        from.resource == m_nick)
        return std::nullopt; // the room's own notices, another room, or our own echo
    if (message.child(u"delay", DelayNs) || message.child(u"x", LegacyDelayNs))
        return std::nullopt; // history
    const XmlElement *body = message.child(u"body");
    if (!body)
        return std::nullopt; // a subject, a chat state
    RoomLine line;
    line.sender = from.resource;
    line.room = m_room.bare();
    line.body = body->text;
    line.commands = commandsIn(body->text);
    return line;
}
