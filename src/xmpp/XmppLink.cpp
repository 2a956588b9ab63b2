/*
 * Ties the operator's panel and shared state to an XmppClient. The login and join buttons each
 * toggle on a state flag, 0 taking the connect or enter path and any other value the leave path.
 * The client's progress, ready, refused and lost signals become captions, notices and the RoomLink
 * signals. Incoming presences and messages go through MucRoom, which reports room changes and
 * yields players' lines. m_tenure is bumped whenever the login or the room ends, and tenure()
 * reports it.
 */
#include "XmppLink.h"

#include "XmppStanzas.h"
#include "model/Captions.h"
#include "model/Panel.h"
#include "model/StateVariables.h"

using Field = Panel::Field;

// m_client is built from the settings argument, so it does not depend on m_settings already being
// set.
XmppLink::XmppLink(Panel &panel, StateVariables &state, const XmppSettings &settings,
                   QObject *parent)
    : RoomLink(parent)
    , m_panel(panel)
    , m_state(state)
    , m_settings(settings)
    , m_client(settings)
{
    // Connected once here; m_client is a member, so these connections live as long as the link.
    connect(&m_client, &XmppClient::progress, this, &XmppLink::onProgress);
    connect(&m_client, &XmppClient::ready, this, &XmppLink::onReady);
    connect(&m_client, &XmppClient::refused, this, &XmppLink::onRefused);
    connect(&m_client, &XmppClient::lost, this, &XmppLink::onLost);
    connect(&m_client, &XmppClient::stanza, this, &XmppLink::onStanza);
}

void XmppLink::setPasswordSource(std::function<QString()> source)
{
    m_password = std::move(source);
}

void XmppLink::setHandshakeLimit(std::chrono::milliseconds limit)
{
    m_client.setHandshakeLimit(limit);
}

void XmppLink::loginClicked()
{
    // Any nonzero loginState takes the logout path below, so a second click during a login also
    // ends that login.
    if (m_state.loginState == 0) {
        const Jid account = Jid::parse(m_panel.text(Field::Jid).trimmed());
        if (!account.isValid() || account.local.isEmpty()) {
            m_panel.setText(Field::Notice,
                            QStringLiteral("The Jabber ID must be an account: user@domain."));
            return;
        }
        // The password source is handed on as it is and is read only when the client asks for it.
        m_client.connectTo(account, m_password);
        return;
    }
    // No lost() follows a polite disconnect, so onLost will not run, and the logout captions are
    // set here instead.
    m_client.disconnectFromServer();
    Captions::loggedOut(m_panel, m_state, QStringLiteral("Not Connected"));
    ++m_tenure; // nothing more can be said in the room
}

void XmppLink::onProgress(XmppClient::Stage stage)
{
    switch (stage) {
    case XmppClient::Stage::Connecting:
        Captions::loggingIn(m_panel, QStringLiteral("Connecting"));
        break;
    case XmppClient::Stage::Authenticating:
        Captions::loggingIn(m_panel, QStringLiteral("Authenticating"));
        break;
    case XmppClient::Stage::Initializing:
        Captions::loggingIn(m_panel, QStringLiteral("Initializing"));
        break;
    }
}

void XmppLink::onReady()
{
    Captions::loggedIn(m_panel, m_state);
    emit loggedIn();
}

void XmppLink::onRefused(const QString &reason)
{
    m_panel.setText(Field::Notice, QStringLiteral("The server refused the login: ") + reason);
    Captions::loggedOut(m_panel, m_state, QStringLiteral("Login Failed"));
    emit loginRefused(reason);
}

// The server or the network ended the link; the notice keeps the reason for the operator.
void XmppLink::onLost(const QString &reason)
{
    const QString notice = QStringLiteral("Connection lost: ") + reason;
    m_panel.setText(Field::Notice, notice);
    Captions::loggedOut(m_panel, m_state, QStringLiteral("Not Connected"));
    emit connectionLost(notice); // told while the room state still shows where the program was
    leftRoom();                  // the room went with the link, its players with it
}

void XmppLink::joinClicked()
{
    if (m_state.roomState == 0) {
        const QString service =
            m_settings.mucService.isEmpty()
                ? QStringLiteral("conference.") + Jid::parse(m_panel.text(Field::Jid)).domain
                : m_settings.mucService;
        m_room.enter(MucRoom::roomFor(m_panel.text(Field::Room), service),
                     m_panel.text(Field::Nick));
        // The entry presence goes out before any answer. roomState becomes 1 at once, and the
        // server's reply arrives later through onPresence.
        m_client.send(XmppStanzas::RoomEnter(m_room.occupantJid()));
        m_panel.setText(Field::JoinCaption, QStringLiteral("Leave"));
        m_state.roomState = 1;
        return;
    }
    m_client.send(XmppStanzas::RoomLeave(m_room.occupantJid()));
    // The room counts as left without waiting for the server's unavailable presence.
    leftRoom();
}

void XmppLink::leftRoom()
{
    Captions::roomLeft(m_panel, m_state);
    ++m_tenure;
}

void XmppLink::post(const QString &line)
{
    // Nothing is sent until MucRoom knows a valid room. posted is still emitted below, so
    // listeners hear the line either way.
    if (m_room.room().isValid())
        m_client.send(XmppStanzas::GroupMessage(m_client.nextId(QStringLiteral("vexa")),
                                                m_room.room().bare(), line));
    emit posted(line);
}

void XmppLink::onStanza(const XmlElement &element)
{
    if (element.name == u"presence") {
        onPresence(element);
    } else if (element.name == u"message") {
        // Only the messages that MucRoom turns into a line are passed on. Other stanza names, iq
        // among them, are ignored here.
        if (const auto line = m_room.message(element))
            emit lineTyped(*line);
    }
}

void XmppLink::onPresence(const XmlElement &presence)
{
    // Change::None returns before the status field is touched. Every other change ends by showing
    // reply.status.
    const MucRoom::Reply reply = m_room.presence(presence);
    switch (reply.change) {
    case MucRoom::Change::None:
        return;
    case MucRoom::Change::Created:
        // a room our entry made stays locked to others until configured: make it instant
        m_client.send(XmppStanzas::InstantRoom(m_client.nextId(QStringLiteral("room")),
                                               m_room.room().bare()));
        break;
    case MucRoom::Change::Joined:
        break;
    case MucRoom::Change::Refused:
    case MucRoom::Change::Removed:
        m_panel.setText(Field::Notice, reply.reason);
        ++m_tenure; // a game under way stops, as on "ID Kicked"
        break;
    }
    m_panel.setText(Field::RoomStatus, reply.status);
}

// Leaves the room only while roomState says it was entered, then closes politely. Panel captions
// and the tenure are left as they are.
void XmppLink::close()
{
    if (m_state.roomState == 1)
        m_client.send(XmppStanzas::RoomLeave(m_room.occupantJid()));
    m_client.disconnectFromServer();
}
