#pragma once

#include "LoginThrottle.h"
#include "ServerConfig.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class ServerClient;

/// A small chat server that speaks the service's dialect, for tests, the demo and rehearsals: it
/// logs clients in with SASL PLAIN, keeps rooms with members, and relays group messages.
class ChatServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatServer)

public:
    explicit ChatServer(const ServerConfig &config, QObject *parent = nullptr);

    /// Listens on 127.0.0.1; port 0 picks a free one. False when the port cannot be had.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }
    const ServerConfig &config() const { return m_config; }

    /// Whether jid may log in with password from address. Refusals cost the same work whether
    /// or not the account exists, and an address that keeps failing is refused unchecked.
    bool checkLogin(const QString &jid, const QString &password, const QHostAddress &address);
    void enter(ServerClient *client, const QString &room, const QString &nick);
    void leave(ServerClient *client, const QString &room);
    void relay(ServerClient *client, const QString &room, const QString &text);

    /// Removes nick from room and tells its client it was refused ("not-authorized").
    void kick(const QString &room, const QString &nick);
    /// Cuts every client's connection at once.
    void dropAll();
    /// The nicknames in room, in order of entry.
    QStringList members(const QString &room) const;
    /// The rooms that have members.
    QStringList rooms() const { return m_rooms.keys(); }

    /// A fresh 40-character stream id.
    static QString newStreamId();

signals:
    /// A group message was relayed to the room's members.
    void relayed(const QString &room, const QString &nick, const QString &text);

private:
    struct Member {
        QPointer<ServerClient> client;
        QString nick;
    };

    void onNewConnection();
    void onGone(ServerClient *client);
    qsizetype indexOf(const QString &room, const ServerClient *client) const;
    bool nickTaken(const QString &room, const QString &nick, const ServerClient *client) const;
    void removeMember(const QString &room, qsizetype index);
    QString roomReply(const QString &type, const QString &room, const QString &nick,
                      const QString &inner) const;
    void refuseEntry(ServerClient *client, const QString &room, const QString &nick,
                     const char *error) const;

    ServerConfig m_config;
    QTcpServer m_server;
    LoginThrottle m_throttle;
    QHash<QString, QList<Member>> m_rooms;
    QList<QPointer<ServerClient>> m_clients;
};
