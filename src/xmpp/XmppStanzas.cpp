/*
 * Builds every text written to the server by joining fixed markup with escaped values. text() and
 * attribute() first remove characters XML does not allow, then escape; attributes are always
 * written in single quotes. Namespace URIs are fixed constants and are joined unescaped.
 * toAttribute leaves the to attribute out when the address is empty, and base64 writes an empty
 * SASL payload as "=", as RFC 6120 requires.
 */
#include "XmppStanzas.h"

#include "text/XmlText.h"

namespace XmppStanzas {

namespace {

QString ns(const char16_t *uri)
{
    // The namespace constants are null-terminated char16_t literals, so fromUtf16 reads them up to
    // the terminator.
    return QString::fromUtf16(uri);
}

// Text from outside as character data or an attribute value: escaped, and with only characters
// that XML allows, so that a stray control character cannot break the stream.
QString text(const QString &value)
{
    return EscapeCharacterData(XmlAllowedCharacters(value));
}

QString attribute(const QString &value)
{
    return EscapeAttribute(XmlAllowedCharacters(value));
}

// " to='...'" when to is not empty.
QString toAttribute(const QString &to)
{
    // An example: "d.org" gives " to='d.org'", and an empty string gives nothing at all.
    return to.isEmpty() ? QString() : QStringLiteral(" to='") + attribute(to) + u'\'';
}

QString base64(const QByteArray &bytes)
{
    // "=" marks an empty but present SASL response. Any other bytes are sent as their Base64.
    return bytes.isEmpty() ? QStringLiteral("=") : QString::fromLatin1(bytes.toBase64());
}

} // namespace

QString StreamHeader(const QString &domain)
{
    // The header opens the client stream to the domain, declaring the default jabber:client
    // namespace and the stream prefix.
    return QStringLiteral("<?xml version='1.0'?><stream:stream to='") + attribute(domain) +
           QStringLiteral("' version='1.0' xmlns='jabber:client' xmlns:stream='") + ns(StreamsNs) +
           QStringLiteral("'>");
}

QString StreamEnd()
{
    return QStringLiteral("</stream:stream>");
}

QString StartTls()
{
    return QStringLiteral("<starttls xmlns='") + ns(TlsNs) + QStringLiteral("'/>");
}

QString Auth(const QString &mechanism, const QByteArray &initialResponse)
{
    return QStringLiteral("<auth xmlns='") + ns(SaslNs) + QStringLiteral("' mechanism='") +
           attribute(mechanism) + QStringLiteral("'>") + base64(initialResponse) +
           QStringLiteral("</auth>");
}

QString Response(const QByteArray &response)
{
    return QStringLiteral("<response xmlns='") + ns(SaslNs) + QStringLiteral("'>") +
           base64(response) + QStringLiteral("</response>");
}

QString Bind(const QString &id, const QString &resource)
{
    // An empty resource gives an empty bind element, and the server then picks a resource.
    const QString inner = resource.isEmpty() ? QString()
                                             : QStringLiteral("<resource>") + text(resource) +
                                                   QStringLiteral("</resource>");
    return QStringLiteral("<iq type='set' id='") + attribute(id) +
           QStringLiteral("'><bind xmlns='") + ns(BindNs) + QStringLiteral("'>") + inner +
           QStringLiteral("</bind></iq>");
}

QString Session(const QString &id, const QString &domain)
{
    return QStringLiteral("<iq type='set' id='") + attribute(id) + u'\'' + toAttribute(domain) +
           QStringLiteral("><session xmlns='") + ns(SessionNs) + QStringLiteral("'/></iq>");
}

QString InitialPresence()
{
    return QStringLiteral("<presence/>");
}

QString RoomEnter(const QString &occupantJid)
{
    // maxchars='0' asks the room for no earlier history on entry.
    return QStringLiteral("<presence") + toAttribute(occupantJid) + QStringLiteral("><x xmlns='") +
           ns(MucNs) + QStringLiteral("'><history maxchars='0'/></x></presence>");
}

QString RoomLeave(const QString &occupantJid)
{
    // An unavailable presence sent to the occupant JID leaves the room.
    return QStringLiteral("<presence") + toAttribute(occupantJid) +
           QStringLiteral(" type='unavailable'/>");
}

QString InstantRoom(const QString &id, const QString &roomJid)
{
    // Submitting an empty form of type submit accepts the room's default configuration, as
    // XEP-0045 describes for instant rooms.
    return QStringLiteral("<iq type='set' id='") + attribute(id) + u'\'' + toAttribute(roomJid) +
           QStringLiteral("><query xmlns='") + ns(MucOwnerNs) + QStringLiteral("'><x xmlns='") +
           ns(DataFormsNs) + QStringLiteral("' type='submit'/></query></iq>");
}

QString GroupMessage(const QString &id, const QString &roomJid, const QString &body)
{
    // The chat line goes through text(), so markup in it becomes character data.
    return QStringLiteral("<message type='groupchat' id='") + attribute(id) + u'\'' +
           toAttribute(roomJid) + QStringLiteral("><body>") + text(body) +
           QStringLiteral("</body></message>");
}

QString Ping(const QString &id, const QString &to)
{
    return QStringLiteral("<iq type='get' id='") + attribute(id) + u'\'' + toAttribute(to) +
           QStringLiteral("><ping xmlns='") + ns(PingNs) + QStringLiteral("'/></iq>");
}

QString IqResult(const QString &id, const QString &to)
{
    // The result echoes the request's id and goes back to its sender; with an empty to, no to
    // attribute is written.
    return QStringLiteral("<iq type='result' id='") + attribute(id) + u'\'' + toAttribute(to) +
           QStringLiteral("/>");
}

QString IqUnavailable(const QString &id, const QString &to)
{
    return QStringLiteral("<iq type='error' id='") + attribute(id) + u'\'' + toAttribute(to) +
           QStringLiteral("><error type='cancel'><service-unavailable xmlns='") +
           ns(StanzaErrorNs) + QStringLiteral("'/></error></iq>");
}

} // namespace XmppStanzas
