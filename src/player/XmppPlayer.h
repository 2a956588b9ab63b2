/*
 * Declares the XMPP player, which owns its client and keeps the parsed account and room addresses.
 */
#pragma once

#include "ChatPlayer.h"
#include "xmpp/Jid.h"
#include "xmpp/XmppClient.h"

/// A player in a room of a standard XMPP server.
class XmppPlayer final : public ChatPlayer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XmppPlayer)

public:
    /// room: its full address; account: user@domain.
    XmppPlayer(const XmppSettings &settings, const QString &account, const QString &room,
               const QString &nick, QObject *parent = nullptr);

    void start(const QString &password = QString()) override;
    void say(const QString &text) override;
    void disconnectNow() override;
    bool isJoined() const override { return m_joined; }
    QString nick() const override { return m_nick; }

private:
    void enter();
    void onStanza(const XmlElement &element);
    void onPresence(const XmlElement &presence);

    XmppClient m_client;
    Jid m_account;
    Jid m_room;
    QString m_nick;
    // Read by the client through the source given in start.
    QString m_password;
    // Set by a presence for this nick; cleared by lost and by disconnectNow.
    bool m_joined = false;
    // Counts entry retries after item-not-found; never reset.
    int m_retries = 0;
};
