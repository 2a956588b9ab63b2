#pragma once

#include <QString>

// Every text written to the chat server and every marker looked for in what it sends. Field values
// that the operator types (room, nickname) are escaped as attribute values; a chat line goes into
// CDATA so that it can never end the section.

namespace Wire {

inline constexpr auto StreamsNamespace = "http://etherx.jabber.org/streams";
inline constexpr auto MessageIdPrefix = "ZEPO13_";

QString StreamOpen(const QString &serverDomain);
QString AuthPlain(const QString &base64Credential);
QString BindAndSession();
QString RoomEnter(const QString &conferenceJid, const QString &room, const QString &nick);
QString RoomLeave(const QString &conferenceJid, const QString &room);
QString GroupMessage(const QString &conferenceJid, const QString &room, const QString &text,
                     const QString &messageId);

/// "ZEPO13_" and the whole part of r × 9999, for r in [0, 1).
QString MessageId(double r);

/// text with every "]]>" split across two CDATA sections.
QString CdataSafe(const QString &text);

QString ServerGreeting(const QString &serverDomain, const QString &greetingStreamId);
QString SelfPresence(const QString &nick, const QString &room);
QString BodyStart(const QString &room);

inline constexpr auto AuthSuccess = u"<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mobile='";
inline constexpr auto AuthFailure = u"<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'";
inline constexpr auto BindOffer = u"<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>";
inline constexpr auto BindResult = u"<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>";
inline constexpr auto RoomFullError = u"'/><error vell-error='room-full'/></iq>";
inline constexpr auto NotAuthorizedError = u"<error vell-error='not-authorized'/></iq>";

inline constexpr auto SenderStart = u"<msg type='groupchat' from='";
inline constexpr auto RoomAttribute = u"' room='";
inline constexpr auto RoomEnd = u"'";
inline constexpr auto BodyEnd = u"</msg>";

inline constexpr auto RestartCommand = u"'>/restart</msg></iq>";
inline constexpr auto JoinCommand = u"'>/join</msg></iq>";
inline constexpr auto J0inCommand = u"'>/j0in</msg></iq>";
inline constexpr auto LeaveCommand = u"'>/leave</msg></iq>";
inline constexpr auto TopCommand = u"'>/top</msg></iq>";
inline constexpr auto ScoreCommand = u"'>/score</msg></iq>";

} // namespace Wire
