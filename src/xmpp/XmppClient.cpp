/*
 * Runs one XMPP connection: it finds the server, passes its elements to a StreamNegotiator until
 * the login is done, then answers requests, passes every other stanza on and watches for silence.
 * Each Step the negotiator returns goes through apply(), which carries it out on the socket and
 * turns its outcome into ready, refused or lost. connectTo() opens each attempt by aborting the
 * previous one, and end() cleans up before it reports lost.
 */
#include "XmppClient.h"

#include "ErrorCondition.h"
#include "XmppStanzas.h"

#include <QDnsLookup>

#include <algorithm>

using namespace std::chrono_literals;
using Outcome = StreamNegotiator::Outcome;

namespace {
constexpr auto HandshakeLimit = 30s;
constexpr auto KeepAlive = 60s;
constexpr quint16 DefaultPort = 5222;

QString streamErrorText(const XmlElement &error)
{
    const XmlElement *text = error.child(u"text");
    const QString words = text ? text->text.trimmed() : QString();
    return QStringLiteral("the server ended the stream (%1)").arg(ErrorCondition(&error)) +
           (words.isEmpty() ? QString() : QStringLiteral(": ") + words);
}
} // namespace

XmppClient::XmppClient(const XmppSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    m_handshake.setSingleShot(true);
    m_handshake.setInterval(HandshakeLimit);
    // The handshake timer runs from connectTo() until apply() sees Ready or Refused, so a login
    // stuck at any step ends after 30 seconds.
    connect(&m_handshake, &QTimer::timeout, this,
            [this] { end(QStringLiteral("the server did not finish the login")); });
    setKeepAlive(KeepAlive);
    connect(&m_keepAlive, &QTimer::timeout, this, &XmppClient::onKeepAlive);
    connect(&m_socket, &XmppSocket::connected, this, [this] {
        // a login in the clear, when asked for, only ever on this machine
        m_negotiator->setPlaintextAllowed(m_settings.allowPlaintext && m_socket.isLoopback());
        apply(m_negotiator->streamStarted(false));
    });
    connect(&m_socket, &XmppSocket::encrypted, this,
            [this] { apply(m_negotiator->streamStarted(true)); });
    connect(&m_socket, &XmppSocket::stanza, this, &XmppClient::onStanza);
    // The server's closing is answered with our own stream end before the connection is torn down.
    connect(&m_socket, &XmppSocket::streamClosed, this, [this] {
        m_socket.send(XmppStanzas::StreamEnd());
        end(QStringLiteral("the server closed the stream"));
    });
    connect(&m_socket, &XmppSocket::failed, this, &XmppClient::end);
}

XmppClient::~XmppClient() = default;

void XmppClient::setKeepAlive(std::chrono::milliseconds silence)
{
    m_keepAlive.setInterval(silence);
}

void XmppClient::connectTo(const Jid &account, std::function<QString()> password)
{
    // Aborting first drops any lookup, socket and negotiator left from an earlier attempt.
    abort();
    m_account = account;
    StreamNegotiator::Account login{account, std::move(password)};
    m_negotiator = std::make_unique<StreamNegotiator>(login);
    m_handshake.start();
    // A configured host skips the SRV lookup and uses port(), which is 5222 unless a port is set.
    if (!m_settings.host.isEmpty())
        m_socket.connectToHost(m_settings.host, port());
    else
        lookUpServer();
}

void XmppClient::lookUpServer()
{
    m_lookup = std::make_unique<QDnsLookup>(QDnsLookup::SRV, QStringLiteral("_xmpp-client._tcp.") +
                                                                 m_account.domain);
    connect(m_lookup.get(), &QDnsLookup::finished, this, &XmppClient::onServerFound);
    m_lookup->lookup();
}

void XmppClient::onServerFound()
{
    QList<QDnsServiceRecord> records = m_lookup->serviceRecords();
    // A failed lookup, or one that finds no records, falls back to the account's domain itself.
    if (m_lookup->error() != QDnsLookup::NoError || records.isEmpty()) {
        m_socket.connectToHost(m_account.domain, port());
        return;
    }
    // lowest priority first; within one, the heaviest
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return a.priority() != b.priority() ? a.priority() < b.priority() : a.weight() > b.weight();
    });
    m_socket.connectToHost(records.first().target(), records.first().port());
}

quint16 XmppClient::port() const
{
    return m_settings.port ? m_settings.port : DefaultPort;
}

void XmppClient::apply(const StreamNegotiator::Step &step)
{
    // The reader restarts before the new header goes out, so the server's answering header meets a
    // fresh parser.
    if (step.restartStream)
        m_socket.restartStream();
    for (const QString &text : step.send)
        m_socket.send(text);
    if (step.startTls) {
        QList<QSslCertificate> extra;
        if (!m_settings.caFile.isEmpty())
            extra = QSslCertificate::fromPath(m_settings.caFile);
        m_socket.startEncryption(m_account.domain, extra);
    }
    if (step.stage)
        emit progress(*step.stage);
    switch (step.outcome) {
    case Outcome::None:
        break;
    case Outcome::Ready:
        m_handshake.stop();
        m_socket.send(XmppStanzas::InitialPresence());
        m_heard.start();
        m_keepAlive.start();
        emit ready();
        break;
    case Outcome::Refused:
        m_handshake.stop();
        // A refused login is closed once pending writes are out and is reported as refused, not
        // lost.
        m_socket.closeAfterWriting();
        emit refused(step.reason);
        break;
    case Outcome::Failed:
        end(step.reason);
        break;
    }
}

void XmppClient::onStanza(const XmlElement &element)
{
    m_heard.start();
    m_pendingPing.clear();
    // A stream error ends the connection at any stage, before the negotiator sees it.
    if (element.name == u"error" && element.namespaceUri == XmppStanzas::StreamsNs) {
        end(streamErrorText(element));
        return;
    }
    if (!isReady()) {
        // With no negotiator, as after disconnectFromServer(), elements that arrive before
        // readiness are dropped.
        if (m_negotiator)
            apply(m_negotiator->handle(element));
        return;
    }
    const QString type = element.attribute(u"type");
    // Only get and set requests need an answer from us; results, errors and everything else go out
    // through the stanza signal.
    if (element.name == u"iq" && (type == u"get" || type == u"set"))
        onRequest(element);
    else
        emit stanza(element);
}

void XmppClient::onRequest(const XmlElement &iq)
{
    // a ping is answered; any other request is one nobody here serves
    const QString id = iq.attribute(u"id");
    const QString from = iq.attribute(u"from");
    if (iq.child(u"ping", XmppStanzas::PingNs))
        m_socket.send(XmppStanzas::IqResult(id, from));
    else
        m_socket.send(XmppStanzas::IqUnavailable(id, from));
}

void XmppClient::onKeepAlive()
{
    if (!isReady())
        return;
    const auto silence = std::chrono::milliseconds(m_heard.elapsed());
    // Example with the 60 s interval: last heard at 0, the tick at 60 s sends a ping; if nothing
    // arrives, the tick at 120 s finds the ping pending after 120 s of silence and ends the
    // connection. Any stanza clears the pending ping.
    if (!m_pendingPing.isEmpty() && silence >= 2 * m_keepAlive.intervalAsDuration()) {
        end(QStringLiteral("the server stopped answering"));
    } else if (m_pendingPing.isEmpty() && silence >= m_keepAlive.intervalAsDuration()) {
        m_pendingPing = nextId(QStringLiteral("ping"));
        m_socket.send(XmppStanzas::Ping(m_pendingPing, m_account.domain));
    }
}

void XmppClient::send(const QString &stanza)
{
    m_socket.send(stanza);
}

QString XmppClient::nextId(const QString &prefix)
{
    // The counter goes up first, so the first ping id is "ping_1".
    return prefix + u'_' + QString::number(++m_ids);
}

void XmppClient::disconnectFromServer()
{
    m_handshake.stop();
    m_keepAlive.stop();
    // The stream end is written only on a live connection, and unlike end() this reports nothing.
    if (m_socket.isConnected())
        m_socket.send(XmppStanzas::StreamEnd());
    m_socket.closeAfterWriting();
    m_negotiator.reset();
}

void XmppClient::abort()
{
    m_handshake.stop();
    m_keepAlive.stop();
    m_lookup.reset();
    m_socket.close();
    m_negotiator.reset();
}

void XmppClient::end(const QString &reason)
{
    // lost is emitted only after the timers, lookup, socket and negotiator are shut down.
    abort();
    emit lost(reason);
}
