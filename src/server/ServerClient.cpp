/*
 * Drives one client connection through a fixed series of stages: greeting, SASL PLAIN login,
 * stream restart, then bound, where iq requests reach ChatServer's room operations. Bytes from the
 * socket go through the XmlStreamParser, and onReadyRead dispatches its events according to the
 * current stage; stanzas that do not fit the stage are ignored. A failed login, a closed stream or
 * unreadable input moves the client to Closed, after which nothing more is read or sent. The
 * socket's disconnect then emits gone so the server can clean up.
 */
#include "ServerClient.h"

#include "ChatServer.h"
#include "dialect/WireMessages.h"
#include "text/XmlText.h"

using Kind = XmlStreamParser::Event::Kind;

namespace {

// The stream header sent after login, which offers resource binding and a session instead of login
// mechanisms.
QString bindFeatures(const QString &domain, const QString &streamId)
{
    const QString streams = QString::fromLatin1(Wire::StreamsNamespace);
    return QStringLiteral("<?xml version=\"1.0\"?><stream:stream xmlns:stream=\"") + streams +
           QStringLiteral("\" xmlns=\"jabber:client\" from=\"") + domain +
           QStringLiteral("\" version=\"1.0\" id=\"") + streamId +
           QStringLiteral("\"><stream:features xmlns:stream='") + streams +
           QStringLiteral("'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                          "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/>"
                          "</stream:features>");
}

} // namespace

ServerClient::ServerClient(ChatServer &server, QTcpSocket *socket)
    : QObject(&server)
    , m_server(server)
    , m_socket(socket)
    , m_address(socket->peerAddress())
    , m_reader(server.config().reader)
{
    // Reparenting ties the socket's lifetime to this client, so deleting the client also frees the
    // socket.
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &ServerClient::onReadyRead);
    // gone is emitted on every disconnect, whether the client or hangUp ended the connection.
    connect(socket, &QTcpSocket::disconnected, this, [this] { emit gone(this); });
}

void ServerClient::send(const QString &text)
{
    // Writes are dropped after hangUp, or once the socket is no longer connected.
    if (m_stage != Stage::Closed && m_socket &&
        m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(text.toUtf8());
}

void ServerClient::hangUp()
{
    if (m_stage == Stage::Closed)
        return;
    m_stage = Stage::Closed;
    if (m_socket) {
        // Disconnecting readyRead stops any further input from being parsed, while
        // disconnectFromHost lets pending writes go out first.
        disconnect(m_socket, &QTcpSocket::readyRead, this, &ServerClient::onReadyRead);
        m_socket->disconnectFromHost();
    }
}

void ServerClient::onReadyRead()
{
    const QList<XmlStreamParser::Event> events = m_reader.feed(m_socket->readAll());
    for (const XmlStreamParser::Event &event : events) {
        if (m_stage == Stage::Closed)
            return; // a refused login or a broken stream ends all handling at once
        if (event.kind == Kind::StreamOpened)
            onStreamOpened();
        else if (event.kind == Kind::Stanza)
            onStanza(event.element);
        else
            hangUp(); // the client closed its stream, or sent what cannot be read
    }
}

void ServerClient::onStreamOpened()
{
    const ServerConfig &config = m_server.config();
    // A stream opened in any other stage, such as a third stream after binding, gets no reply.
    if (m_stage == Stage::Greeting) {
        // The greeting from Wire::ServerGreeting leaves the mechanisms list open, and the text
        // appended here closes it and the features.
        send(Wire::ServerGreeting(config.domain, config.streamId) +
             QStringLiteral("</mechanisms></stream:features>"));
        m_stage = Stage::Auth;
    } else if (m_stage == Stage::Restart) {
        // The restarted stream gets a fresh random id, whereas the first greeting uses the
        // configured one.
        send(bindFeatures(config.domain, ChatServer::newStreamId()));
        m_stage = Stage::Bound;
    }
}

void ServerClient::onStanza(const XmlElement &stanza)
{
    if (stanza.name == u"auth" && m_stage == Stage::Auth)
        onAuth(stanza);
    else if (stanza.name == u"iq" && m_stage == Stage::Bound)
        onIq(stanza);
}

void ServerClient::onAuth(const XmlElement &stanza)
{
    // SASL PLAIN: authorisation identity, NUL, JID, NUL, password
    const QList<QByteArray> parts = QByteArray::fromBase64(stanza.text.toLatin1()).split('\0');
    // For example, the decoded bytes "\0user@host\0secret" split into three parts: an empty
    // authorisation identity, the JID and the password. Any other count of parts leaves both the
    // JID and the password empty.
    const QString jid = parts.size() == 3 ? QString::fromUtf8(parts.at(1)) : QString();
    const QString password = parts.size() == 3 ? QString::fromUtf8(parts.at(2)) : QString();
    // The mechanism is tested first, so an attempt that is not PLAIN never reaches checkLogin and
    // is not counted by the throttle.
    if (stanza.attribute(u"mechanism") != u"PLAIN" ||
        !m_server.checkLogin(jid, password, m_address)) {
        send(QStringLiteral("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                            "<not-authorized/></failure>"));
        hangUp(); // one attempt a connection
        return;
    }
    // The JID is kept for the bind reply and for the ban check in ChatServer::enter.
    m_jid = jid;
    send(QStringLiteral("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mobile='0'/>"));
    m_reader.restart(); // the client opens a new stream next
    m_stage = Stage::Restart;
}

void ServerClient::onIq(const XmlElement &stanza)
{
    // The id is escaped once here and echoed in the bind and session replies.
    const QString id = EscapeAttribute(stanza.attribute(u"id"));
    // Only the first child is looked at. A stanza with no children gives an empty element whose
    // name matches nothing, so it gets no reply.
    const XmlElement child = stanza.children.value(0);
    if (child.name == u"bind") {
        send(QStringLiteral("<iq type='result' id='") + id +
             QStringLiteral("'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>") +
             EscapeCharacterData(m_jid) + QStringLiteral("/Marvesk</jid></bind></iq>"));
    } else if (child.name == u"session") {
        send(QStringLiteral("<iq type='result' id='") + id + QStringLiteral("'/>"));
    } else if (child.name == u"chatuser") {
        const QString room = child.attribute(u"room");
        // A chatuser with type unavailable leaves the room; any other type enters it under the
        // given nickname.
        if (child.attribute(u"type") == u"unavailable")
            m_server.leave(this, room);
        else
            m_server.enter(this, room, child.attribute(u"nick"));
    } else if (child.name == u"msg" && child.attribute(u"type") == u"groupchat") {
        m_server.relay(this, child.attribute(u"room"), child.text);
    }
}
