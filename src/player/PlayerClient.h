/*
 * Declares the dialect player, which owns its socket and splitter and counts itself joined once
 * its own presence in the room has been seen.
 */
#pragma once

#include "ChatPlayer.h"
#include "dialect/ServerSettings.h"
#include "dialect/StanzaSplitter.h"

#include <QTcpSocket>

/// A player on a server of the service's dialect.
class PlayerClient final : public ChatPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerClient)

public:
    PlayerClient(const ServerSettings &server, const QString &jid, const QString &room,
                 const QString &nick, QObject *parent = nullptr);

    void start(const QString &password = QString()) override;
    void say(const QString &text) override;
    void disconnectNow() override;
    bool isJoined() const override { return m_joined; }
    QString nick() const override { return m_nick; }

private:
    void onPiece(const QString &piece);
    void onMessage(const QString &piece);

    ServerSettings m_server;
    QString m_jid;
    QString m_room;
    QString m_nick;
    // Kept from start until the server offers PLAIN, where it goes into the credential.
    QString m_password;
    QTcpSocket m_socket;
    StanzaSplitter m_splitter;
    bool m_joined = false;
    // Counts say calls; each count feeds one message id.
    int m_messageCount = 0;
};
