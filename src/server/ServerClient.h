#pragma once

#include "StanzaReader.h"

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
    /// Writes text to the client as UTF-8.
    void send(const QString &text);
    /// Ends the connection after what was written has gone out.
    void hangUp();

signals:
    void gone(ServerClient *client);

private:
    enum class Stage { Greeting, Auth, Restart, Bound };

    void onReadyRead();
    void onStreamOpened();
    void onStanza(const Stanza &stanza);
    void onAuth(const Stanza &stanza);
    void onIq(const Stanza &stanza);

    ChatServer &m_server;
    QPointer<QTcpSocket> m_socket;
    StanzaReader m_reader;
    Stage m_stage = Stage::Greeting;
    QString m_jid;
};
