/*
 * Wraps one QSslSocket. It reads what arrives in bounded slices into an XmlStreamParser and posts
 * each parsed piece as a queued call tagged with m_generation. close, closeAfterWriting and
 * restartStream bump the generation, so pieces queued earlier are dropped when they run. Socket
 * errors, disconnects, certificate errors and unreadable data all end in fail(). fail() acts only
 * while m_open is set and closes before it emits failed, so each connectToHost yields at most one
 * failed.
 */
#include "XmppSocket.h"

#include <QSslConfiguration>

namespace {
constexpr qint64 ReadSlice = 64 * 1024;
// 256 KiB holds four 64 KiB slices. Once the buffer is full, Qt stops pulling data from the
// operating system until it is read.
constexpr qint64 ReadBuffer = 256 * 1024; // what the socket holds before it stops reading
} // namespace

XmppSocket::XmppSocket(QObject *parent)
    : QObject(parent)
{
    m_socket.setReadBufferSize(ReadBuffer);
    connect(&m_socket, &QSslSocket::connected, this, [this] {
        // each stanza goes out at once, not held back for the acknowledgement of the last
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        emit connected();
    });
    connect(&m_socket, &QSslSocket::encrypted, this, &XmppSocket::encrypted);
    connect(&m_socket, &QSslSocket::readyRead, this, &XmppSocket::onReadyRead);
    connect(&m_socket, &QSslSocket::errorOccurred, this,
            [this] { onSocketDown(m_socket.errorString()); });
    connect(&m_socket, &QSslSocket::disconnected, this,
            [this] { onSocketDown(QStringLiteral("the server closed the connection")); });
    connect(&m_socket, &QSslSocket::sslErrors, this, &XmppSocket::onSslErrors);
}

void XmppSocket::connectToHost(const QString &host, quint16 port)
{
    // close() first: it bumps the generation, so anything still queued from an earlier connection
    // is dropped. It also clears m_open, which keeps a late failure from that connection silent.
    close();
    m_parser.restart();
    // Set before connecting, so that a failure during the connect attempt reaches fail().
    m_open = true;
    m_socket.connectToHost(host, port);
}

void XmppSocket::startEncryption(const QString &peerName, const QList<QSslCertificate> &extraCas)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The system's CAs stay trusted; extraCas are added to them, not put in their place.
    config.setCaCertificates(config.caCertificates() + extraCas);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(config);
    // The certificate is checked against peerName, the domain, not against whatever host the
    // connection went to.
    m_socket.setPeerVerifyName(peerName);
    // After TLS the server opens a new stream. Restarting first makes the parser expect a new
    // header and drops pieces still queued from the plain-text stream.
    restartStream();
    m_socket.startClientEncryption();
}

void XmppSocket::restartStream()
{
    m_parser.restart();
    ++m_generation;
}

void XmppSocket::send(const QString &text)
{
    // Text sent while the socket is still connecting or already closed is dropped without notice.
    if (isConnected())
        m_socket.write(text.toUtf8());
}

void XmppSocket::close()
{
    m_open = false;
    // abort discards unwritten data at once, unlike closeAfterWriting.
    m_socket.abort();
    ++m_generation;
}

void XmppSocket::closeAfterWriting()
{
    if (isConnected())
        m_socket.flush();
    m_open = false;
    // The disconnected signal that follows finds m_open cleared and the generation moved on, so no
    // failed is raised.
    m_socket.disconnectFromHost();
    ++m_generation;
}

bool XmppSocket::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool XmppSocket::isLoopback() const
{
    return m_socket.peerAddress().isLoopback();
}

void XmppSocket::onReadyRead()
{
    // read in slices, so that a flood is read no faster than the reader can refuse it
    while (m_open && m_socket.bytesAvailable() > 0) {
        const QByteArray bytes = m_socket.read(ReadSlice);
        for (const XmlStreamParser::Event &event : m_parser.feed(bytes))
            deliver(event);
        if (m_parser.isBroken())
            return;
    }
}

void XmppSocket::deliver(const XmlStreamParser::Event &event)
{
    // The generation is captured now and compared when the queued call runs. A close or restart in
    // between makes the piece stale.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, event] {
            if (generation != m_generation)
                return;
            switch (event.kind) {
            case XmlStreamParser::Event::Kind::StreamOpened:
                emit streamOpened(event.element);
                break;
            case XmlStreamParser::Event::Kind::Stanza:
                emit stanza(event.element);
                break;
            case XmlStreamParser::Event::Kind::StreamClosed:
                emit streamClosed();
                break;
            case XmlStreamParser::Event::Kind::Error:
                fail(QStringLiteral("the server sent what cannot be read: ") + event.error);
                break;
            }
        },
        Qt::QueuedConnection);
}

void XmppSocket::onSocketDown(const QString &reason)
{
    // what arrived before the end goes on first: a stream error says more than the closing
    onReadyRead();
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, reason] {
            // A close or restart in the meantime cancels this report.
            if (generation == m_generation)
                fail(reason);
        },
        Qt::QueuedConnection);
}

void XmppSocket::onSslErrors(const QList<QSslError> &errors)
{
    // never ignored: a certificate that does not check out ends the connection
    QStringList why;
    for (const QSslError &error : errors)
        why.append(error.errorString());
    // ignoreSslErrors is never called, so the handshake cannot go on; fail() aborts it.
    fail(QStringLiteral("the server's certificate is not trusted: ") + why.join(u"; "));
}

void XmppSocket::fail(const QString &reason)
{
    if (!m_open)
        return;
    // Closed before emitting, so a handler sees a closed socket and may call connectToHost again
    // from inside it.
    close();
    emit failed(reason);
}
