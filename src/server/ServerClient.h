#pragma once

#include "xml/XmlStreamParser.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

class ChatServer;

/// One connection to the local chat server: the stream, the login and what the client asks of
/// the rooms.
class ServerClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerClient)

public:
    ServerClient(ChatServer &server, QTcpSocket *socket);

    QString jid() const { return m_jid; }
    QHostAddress peerAddress() const { return m_address; }
    /// Writes text to the client as UTF-8.
    void send(const QString &text);
    /// Ends the connection after what was written has gone out; nothing it sent later, or had
    /// sent and was not yet handled, is looked at.
    void hangUp();

signals:
    void gone(ServerClient *client);

private:
    enum class Stage { Greeting, Auth, Restart, Bound, Closed };

    void onReadyRead();
    void onStreamOpened();
    void onStanza(const XmlElement &stanza);
    void onAuth(const XmlElement &stanza);
    void onIq(const XmlElement &stanza);

    ChatServer &m_server;
    QPointer<QTcpSocket> m_socket;
    QHostAddress m_address;
    XmlStreamParser m_reader;
    Stage m_stage = Stage::Greeting;
    QString m_jid;
};
