#pragma once

#include "dialect/ServerSettings.h"
#include "dialect/StanzaSplitter.h"

#include <QObject>
#include <QTcpSocket>

/// A chat user as a player sees the service: logs in, enters a room, says lines and hears what
/// the room says. Used by the tests and the demo's simulated players.
class PlayerClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerClient)

public:
    PlayerClient(const ServerSettings &server, const QString &jid, const QString &room,
                 const QString &nick, QObject *parent = nullptr);

    /// Connects, logs in (with password) and enters the room.
    void start(const QString &password = QString());
    /// Says text in the room.
    void say(const QString &text);
    /// Closes the connection without a word.
    void disconnectNow();
    bool isJoined() const { return m_joined; }
    QString nick() const { return m_nick; }

signals:
    void joined();
    /// A line said in the room, by anyone (this player included).
    void message(const QString &from, const QString &text);
    void refused(const QString &reason);

private:
    void onPiece(const QString &piece);
    void onMessage(const QString &piece);

    ServerSettings m_server;
    QString m_jid;
    QString m_room;
    QString m_nick;
    QString m_password;
    QTcpSocket m_socket;
    StanzaSplitter m_splitter;
    bool m_joined = false;
    int m_messageCount = 0;
};
