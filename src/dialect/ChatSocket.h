#pragma once

#include "StanzaSplitter.h"

#include <QObject>
#include <QTcpSocket>

/// The one TCP connection to the chat server. It buffers what arrives and hands on whole pieces
/// of the stream, each with a queued call, so that a handler may wait nested in the event loop
/// without holding back the data that arrives meanwhile.
class ChatSocket final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatSocket)

public:
    explicit ChatSocket(QObject *parent = nullptr);

    /// Closes the connection, whatever its state; pieces not yet handed on are dropped.
    void close();
    /// Writes out what was sent, then closes the connection as close() does.
    void closeAfterWriting();
    void setRemoteHost(const QString &host) { m_host = host; }
    void setRemotePort(quint16 port) { m_port = port; }
    /// Starts connecting to the remote host and port.
    void connectToRemote();
    bool isConnected() const;
    /// Writes text as UTF-8; dropped without harm when not connected.
    void send(const QString &text);

signals:
    void connected();
    /// A whole piece of the stream: the greeting, or one top-level element.
    void dataArrived(const QString &chunk);
    /// The server closed the connection, or it failed (reason in words); not raised by close().
    void lost(const QString &reason);

private:
    void onReadyRead();
    void onLost();

    QTcpSocket m_socket;
    StanzaSplitter m_splitter;
    QString m_host;
    quint16 m_port = 0;
    quint64 m_generation = 0; // bumped on close, so stale queued pieces are dropped
    bool m_open = false;      // between connectToRemote and the loss or close
};
