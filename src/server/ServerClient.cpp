#include "ServerClient.h"

#include "ChatServer.h"
#include "dialect/WireMessages.h"
#include "text/XmlText.h"

namespace {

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
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &ServerClient::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, [this] { emit gone(this); });
}

void ServerClient::send(const QString &text)
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(text.toUtf8());
}

void ServerClient::hangUp()
{
    if (m_socket)
        m_socket->disconnectFromHost();
}

void ServerClient::onReadyRead()
{
    const StanzaReader::Result result = m_reader.feed(m_socket->readAll());
    if (result.streamOpened)
        onStreamOpened();
    for (const Stanza &stanza : result.stanzas)
        onStanza(stanza);
    if (result.broken)
        hangUp();
}

void ServerClient::onStreamOpened()
{
    const ServerConfig &config = m_server.config();
    if (m_stage == Stage::Greeting) {
        send(Wire::ServerGreeting(config.domain, config.streamId) +
             QStringLiteral("</mechanisms></stream:features>"));
        m_stage = Stage::Auth;
    } else if (m_stage == Stage::Restart) {
        send(bindFeatures(config.domain, ChatServer::newStreamId()));
        m_stage = Stage::Bound;
    }
}

void ServerClient::onStanza(const Stanza &stanza)
{
    if (stanza.name == u"auth" && m_stage == Stage::Auth)
        onAuth(stanza);
    else if (stanza.name == u"iq" && m_stage == Stage::Bound)
        onIq(stanza);
}

void ServerClient::onAuth(const Stanza &stanza)
{
    // SASL PLAIN: authorisation identity, NUL, JID, NUL, password
    const QList<QByteArray> parts = QByteArray::fromBase64(stanza.text.toLatin1()).split('\0');
    const QString jid = parts.size() == 3 ? QString::fromUtf8(parts.at(1)) : QString();
    const QString password = parts.size() == 3 ? QString::fromUtf8(parts.at(2)) : QString();
    if (stanza.attribute("mechanism") != u"PLAIN" || !m_server.checkLogin(jid, password)) {
        send(QStringLiteral("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                            "<not-authorized/></failure>"));
        hangUp();
        return;
    }
    m_jid = jid;
    send(QStringLiteral("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mobile='0'/>"));
    m_reader.reset(); // the client opens a new stream next
    m_stage = Stage::Restart;
}

void ServerClient::onIq(const Stanza &stanza)
{
    const QString id = EscapeAttribute(stanza.attribute("id"));
    if (stanza.childName == u"bind") {
        send(QStringLiteral("<iq type='result' id='") + id +
             QStringLiteral("'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>") +
             EscapeCharacterData(m_jid) + QStringLiteral("/Marvesk</jid></bind></iq>"));
    } else if (stanza.childName == u"session") {
        send(QStringLiteral("<iq type='result' id='") + id + QStringLiteral("'/>"));
    } else if (stanza.childName == u"chatuser") {
        const QString room = stanza.childAttribute("room");
        if (stanza.childAttribute("type") == u"unavailable")
            m_server.leave(this, room);
        else
            m_server.enter(this, room, stanza.childAttribute("nick"));
    } else if (stanza.childName == u"msg" && stanza.childAttribute("type") == u"groupchat") {
        m_server.relay(this, stanza.childAttribute("room"), stanza.childText);
    }
}
