#include "ChatSocket.h"

ChatSocket::ChatSocket(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        // each line goes out at once, not held back for the acknowledgement of the last
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit connected();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &ChatSocket::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &ChatSocket::onLost);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &ChatSocket::onLost);
}

void ChatSocket::close()
{
    m_open = false;
    m_socket.abort();
    m_splitter.reset();
    ++m_generation;
}

void ChatSocket::closeAfterWriting()
{
    if (isConnected())
        m_socket.flush();
    m_open = false;
    m_socket.disconnectFromHost();
    m_splitter.reset();
    ++m_generation;
}

void ChatSocket::connectToRemote()
{
    m_splitter.reset();
    m_open = true;
    m_socket.connectToHost(m_host, m_port);
}

bool ChatSocket::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void ChatSocket::send(const QString &text)
{
    if (isConnected())
        m_socket.write(text.toUtf8());
}

void ChatSocket::onReadyRead()
{
    // QTcpSocket raises no further readyRead while this slot runs, so nothing is handled here:
    // each piece goes on once the slot has returned
    const quint64 generation = m_generation;
    for (const QByteArray &piece : m_splitter.feed(m_socket.readAll())) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, chunk = QString::fromUtf8(piece)] {
                if (generation == m_generation)
                    emit dataArrived(chunk);
            },
            Qt::QueuedConnection);
    }
}

void ChatSocket::onLost()
{
    // errorOccurred and disconnected often come together: report the loss once, when the socket
    // is down
    if (!m_open || m_socket.state() == QAbstractSocket::ConnectedState)
        return;
    m_open = false;
    const QString reason = m_socket.errorString();
    m_socket.abort();
    ++m_generation;
    emit lost(reason);
}
