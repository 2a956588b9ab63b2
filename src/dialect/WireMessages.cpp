/*
 * Builds the text the client writes to the chat server, and the markers it looks for in replies,
 * by joining fixed XML pieces with the caller's values. Room and nickname pass through
 * EscapeAttribute before going into attribute values. A chat line passes through CdataSafe before
 * going into its CDATA section. The server domain, conference JID and stream id are inserted as
 * given.
 */
#include "WireMessages.h"

#include "text/XmlText.h"

namespace Wire {

namespace {
QString streams()
{
    return QString::fromLatin1(StreamsNamespace);
}
} // namespace

QString StreamOpen(const QString &serverDomain)
{
    return QStringLiteral("<stream:stream to=\"") + serverDomain +
           QStringLiteral("\" version=\"1.0\" xmlns:stream=\"") + streams() +
           QStringLiteral("\" xmlns=\"jabber:client\" client-version=\"pelto_cpp_win32_1.0.18\" "
                          "roster-limit=\"-1\">");
}

QString AuthPlain(const QString &base64Credential)
{
    return QStringLiteral("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\">") +
           base64Credential + QStringLiteral("</auth>");
}

QString BindAndSession()
{
    return QStringLiteral(
        "<iq type=\"set\" id=\"0\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\">"
        "<resource>Marvesk</resource></bind></iq><iq type=\"set\" id=\"1\">"
        "<session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>");
}

// Every room request shares this opening: a get iq to the conference JID with the given id, left
// open for the request element and its "</iq>".
static QString conferenceIq(const QString &id, const QString &conferenceJid)
{
    return QStringLiteral("<iq type=\"get\" id=\"") + id + QStringLiteral("\" to=\"") +
           conferenceJid + QStringLiteral("\" vell-protocol=\"chat\">");
}

QString RoomEnter(const QString &conferenceJid, const QString &room, const QString &nick)
{
    return conferenceIq(QStringLiteral("TESTID"), conferenceJid) +
           QStringLiteral("<chatuser room=\"") + EscapeAttribute(room) +
           QStringLiteral("\" nick=\"") + EscapeAttribute(nick) + QStringLiteral("\" /></iq>");
}

QString RoomLeave(const QString &conferenceJid, const QString &room)
{
    return conferenceIq(QStringLiteral("TESTID"), conferenceJid) +
           QStringLiteral("<chatuser room=\"") + EscapeAttribute(room) +
           QStringLiteral("\" type=\"unavailable\" /></iq>");
}

QString GroupMessage(const QString &conferenceJid, const QString &room, const QString &text,
                     const QString &messageId)
{
    return conferenceIq(messageId, conferenceJid) + QStringLiteral("<msg room=\"") +
           EscapeAttribute(room) + QStringLiteral("\" type=\"groupchat\"><![CDATA[") +
           CdataSafe(text) + QStringLiteral("]]></msg></iq>");
}

QString MessageId(double r)
{
    // r = 0.5 gives 4999.5, which is cut to 4999, so the id is "ZEPO13_4999"; any r in [0, 1)
    // keeps the number between 0 and 9998.
    return QString::fromLatin1(MessageIdPrefix) + QString::number(static_cast<int>(r * 9999));
}

QString CdataSafe(const QString &text)
{
    // close the section after the two brackets and open a new one before the ">"
    QString out = text;
    // "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "]]" and the second starts
    // with ">", so a reader joins them back into "a]]>b".
    out.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return out;
}

QString ServerGreeting(const QString &serverDomain, const QString &greetingStreamId)
{
    return QStringLiteral("<?xml version=\"1.0\"?><stream:stream xmlns:stream=\"") + streams() +
           QStringLiteral("\" xmlns=\"jabber:client\" from=\"") + serverDomain +
           QStringLiteral("\" version=\"1.0\" id=\"") + greetingStreamId +
           QStringLiteral("\"><stream:features xmlns:stream='") + streams() +
           QStringLiteral("'><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                          "<mechanism>PLAIN</mechanism>");
}

QString SelfPresence(const QString &nick, const QString &room)
{
    // This one is single-quoted like the server's replies, unlike the double-quoted requests
    // above, because it is matched against received text.
    return QStringLiteral("<chatuser nick='") + EscapeAttribute(nick) +
           QStringLiteral("' initial='yes' role='participant' room='") + EscapeAttribute(room) +
           QStringLiteral("'/>");
}

QString BodyStart(const QString &room)
{
    return QString::fromUtf16(RoomAttribute) + EscapeAttribute(room) + QStringLiteral("'>");
}

} // namespace Wire
