#pragma once

#include "xml/XmlStreamParser.h"

#include <QObject>
#include <QSslCertificate>
#include <QSslSocket>

/// The one TCP connection to an XMPP server, with TLS once asked for. It reads what arrives with
/// a bounded reader and hands on the stream's pieces, each with a queued call, so that a handler
/// may wait nested in the event loop without holding back what arrives meanwhile.
class XmppSocket final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XmppSocket)

public:
    explicit XmppSocket(QObject *parent = nullptr);

    void connectToHost(const QString &host, quint16 port);
    /// Starts TLS, checking the server's certificate against the system's CAs, extraCas, and
    /// peerName (the domain).
    void startEncryption(const QString &peerName, const QList<QSslCertificate> &extraCas);
    /// The reader starts afresh: the server opens a new stream next.
    void restartStream();
    void send(const QString &text);
    /// Closes at once; pieces not yet handed on are dropped.
    void close();
    /// Writes out what was sent, then closes.
    void closeAfterWriting();

    bool isConnected() const;
    bool isEncrypted() const { return m_socket.isEncrypted(); }
    bool isLoopback() const;

signals:
    void connected();
    void encrypted();
    void streamOpened(const XmlElement &header);
    void stanza(const XmlElement &element);
    void streamClosed();
    /// The connection failed or went down, or the stream cannot be read; reason in words. Not
    /// raised by close().
    void failed(const QString &reason);

private:
    void onReadyRead();
    void onSocketDown(const QString &reason);
    void onSslErrors(const QList<QSslError> &errors);
    void fail(const QString &reason);
    void deliver(const XmlStreamParser::Event &event);

    QSslSocket m_socket;
    XmlStreamParser m_parser;
    quint64 m_generation = 0; // bumped on close and restart, so stale queued pieces are dropped
    bool m_open = false;
};
