#pragma once

#include <QString>

// The texts written to a standard XMPP server. Every value from outside (addresses, nicknames,
// chat lines) is escaped, so that none can end an attribute or an element early.

namespace XmppStanzas {

inline constexpr auto StreamsNs = u"http://etherx.jabber.org/streams";
inline constexpr auto TlsNs = u"urn:ietf:params:xml:ns:xmpp-tls";
inline constexpr auto SaslNs = u"urn:ietf:params:xml:ns:xmpp-sasl";
inline constexpr auto BindNs = u"urn:ietf:params:xml:ns:xmpp-bind";
inline constexpr auto SessionNs = u"urn:ietf:params:xml:ns:xmpp-session";
inline constexpr auto StanzaErrorNs = u"urn:ietf:params:xml:ns:xmpp-stanzas";
inline constexpr auto StreamErrorNs = u"urn:ietf:params:xml:ns:xmpp-streams";
inline constexpr auto PingNs = u"urn:xmpp:ping";
inline constexpr auto DelayNs = u"urn:xmpp:delay";
inline constexpr auto LegacyDelayNs = u"jabber:x:delay";
inline constexpr auto MucNs = u"http://jabber.org/protocol/muc";
inline constexpr auto MucUserNs = u"http://jabber.org/protocol/muc#user";
inline constexpr auto MucOwnerNs = u"http://jabber.org/protocol/muc#owner";
inline constexpr auto DataFormsNs = u"jabber:x:data";

QString StreamHeader(const QString &domain);
QString StreamEnd();
QString StartTls();
/// mechanism with its initial response, Base64 ("=" when empty).
QString Auth(const QString &mechanism, const QByteArray &initialResponse);
QString Response(const QByteArray &response);
/// Asks the server to bind resource, or to choose one when it is empty.
QString Bind(const QString &id, const QString &resource);
QString Session(const QString &id, const QString &domain);
QString InitialPresence();
/// Enters a room as nick, asking for no history.
QString RoomEnter(const QString &occupantJid);
QString RoomLeave(const QString &occupantJid);
/// Accepts a newly made room's default configuration: an instant room.
QString InstantRoom(const QString &id, const QString &roomJid);
QString GroupMessage(const QString &id, const QString &roomJid, const QString &body);
QString Ping(const QString &id, const QString &to);
QString IqResult(const QString &id, const QString &to);
/// The answer to a request nobody here serves.
QString IqUnavailable(const QString &id, const QString &to);

} // namespace XmppStanzas
