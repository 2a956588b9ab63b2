/*
 * Plays one demo player in a standard XMPP room through an XmppClient. start connects; the
 * client's ready signal triggers room entry; each stanza from the room's address goes through
 * onStanza. Presence for this nick settles the entry: it retries while the room is still closed
 * and configures a room this entry created. Groupchat messages are passed on under the sender's
 * room nickname.
 */
#include "XmppPlayer.h"

#include "xmpp/XmppStanzas.h"

#include <QTimer>

namespace {
constexpr int EntryRetries = 20;
// With these values, entry is retried at most 19 times, 300 ms apart, before it is refused.
constexpr int EntryRetryMs = 300;
} // namespace

XmppPlayer::XmppPlayer(const XmppSettings &settings, const QString &account, const QString &room,
                       const QString &nick, QObject *parent)
    : ChatPlayer(parent)
    , m_client(settings)
    , m_account(Jid::parse(account))
    , m_room(Jid::parse(room))
    , m_nick(nick)
{
    connect(&m_client, &XmppClient::ready, this, &XmppPlayer::enter);
    connect(&m_client, &XmppClient::refused, this, &ChatPlayer::refused);
    connect(&m_client, &XmppClient::lost, this, [this](const QString &reason) {
        m_joined = false;
        emit refused(reason);
    });
    connect(&m_client, &XmppClient::stanza, this, &XmppPlayer::onStanza);
}

void XmppPlayer::start(const QString &password)
{
    m_password = password;
    // The password is handed over as a source that the client reads when it needs it.
    m_client.connectTo(m_account, [this] { return m_password; });
}

void XmppPlayer::say(const QString &text)
{
    m_client.send(
        XmppStanzas::GroupMessage(m_client.nextId(QStringLiteral("p")), m_room.bare(), text));
}

void XmppPlayer::disconnectNow()
{
    m_client.abort();
    m_joined = false;
}

void XmppPlayer::onStanza(const XmlElement &element)
{
    const Jid from = Jid::parse(element.attribute(u"from"));
    if (!from.sameBare(m_room))
        return;
    if (element.name == u"presence") {
        onPresence(element);
        return;
    }
    const XmlElement *body = element.child(u"body");
    // Messages with a delay child are replayed history and are skipped. So are those with no
    // resource, which come from the room itself.
    if (element.name == u"message" && element.attribute(u"type") == u"groupchat" && body &&
        !element.child(u"delay", XmppStanzas::DelayNs) && !from.resource.isEmpty())
        emit message(from.resource, body->text);
}

void XmppPlayer::enter()
{
    m_client.send(XmppStanzas::RoomEnter(m_room.bare() + u'/' + m_nick));
}

void XmppPlayer::onPresence(const XmlElement &presence)
{
    // Once joined, later presences are ignored, so a status 201 is answered only on the first
    // entry.
    if (m_joined || Jid::parse(presence.attribute(u"from")).resource != m_nick)
        return;
    if (presence.attribute(u"type") == u"error") {
        const XmlElement *error = presence.child(u"error");
        // a room another entry just made stays closed until its maker configures it
        if (error && error->child(u"item-not-found", XmppStanzas::StanzaErrorNs) &&
            ++m_retries < EntryRetries)
            QTimer::singleShot(EntryRetryMs, this, &XmppPlayer::enter);
        else
            emit refused(QStringLiteral("the room refused entry"));
        return;
    }
    const XmlElement *x = presence.child(u"x", XmppStanzas::MucUserNs);
    if (!x)
        return;
    for (const XmlElement *status : x->childrenNamed(u"status")) {
        // a room this entry made is opened to the others at once
        if (status->attribute(u"code") == u"201")
            m_client.send(
                XmppStanzas::InstantRoom(m_client.nextId(QStringLiteral("room")), m_room.bare()));
    }
    m_joined = true;
    emit joined();
}
