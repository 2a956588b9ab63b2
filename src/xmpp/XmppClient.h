#pragma once

#include "Jid.h"
#include "StreamNegotiator.h"
#include "XmppSettings.h"
#include "XmppSocket.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class QDnsLookup;

/// A client's connection to a standard XMPP server: finds the server, logs in (TLS, SASL,
/// binding), answers the server's requests, keeps an idle link alive and notices a dead one.
/// Presence, messages and answers to its own requests are handed on.
class XmppClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XmppClient)

public:
    using Stage = StreamNegotiator::Stage;

    explicit XmppClient(const XmppSettings &settings, QObject *parent = nullptr);
    ~XmppClient() override;

    /// Connects as account (user@domain, optional /resource) and logs in. The password is read
    /// from password when the login needs it, and never kept.
    void connectTo(const Jid &account, std::function<QString()> password);
    /// Closes the stream politely and the connection after it; no lost() follows.
    void disconnectFromServer();
    /// Closes the connection at once; no lost() follows.
    void abort();

    bool isReady() const { return m_negotiator && m_negotiator->isReady(); }
    Jid boundJid() const { return m_negotiator ? m_negotiator->boundJid() : Jid(); }
    /// Writes a stanza; dropped when not connected.
    void send(const QString &stanza);
    /// A fresh id for a request of ours.
    QString nextId(const QString &prefix);

    /// How long a login may take before it is given up.
    void setHandshakeLimit(std::chrono::milliseconds limit) { m_handshake.setInterval(limit); }
    /// After silence this long, the server is pinged; after as long again unanswered, the link
    /// counts as dead.
    void setKeepAlive(std::chrono::milliseconds silence);

signals:
    void progress(XmppClient::Stage stage);
    /// Logged in: the stream is ready for stanzas.
    void ready();
    /// The server refused the account or its password.
    void refused(const QString &reason);
    /// The connection failed, went down or was ended by the server; reason in words.
    void lost(const QString &reason);
    /// A presence, a message, or the answer to a request of ours.
    void stanza(const XmlElement &element);

private:
    void lookUpServer();
    void onServerFound();
    /// The port set, or XMPP's own when none is.
    quint16 port() const;
    void onStanza(const XmlElement &element);
    void onRequest(const XmlElement &iq);
    void apply(const StreamNegotiator::Step &step);
    void onKeepAlive();
    void end(const QString &reason);

    XmppSettings m_settings;
    XmppSocket m_socket;
    std::unique_ptr<StreamNegotiator> m_negotiator;
    std::unique_ptr<QDnsLookup> m_lookup;
    Jid m_account;
    QTimer m_handshake;
    QTimer m_keepAlive;
    QElapsedTimer m_heard; // since the server last said anything
    QString m_pendingPing;
    int m_ids = 0;
};
