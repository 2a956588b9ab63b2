/*
 * Runs GameMaster's XMPP login against a local TCP server that answers the first data it receives
 * with one scripted reply and afterwards stays silent. Each row pairs that reply with text that
 * the notice must contain: oversized or malformed XML, a document type, a stream error, a closed
 * stream, missing TLS, or no reply at all. The handshake limit is cut to 1.5 seconds, so the
 * silent rows end quickly.
 */
#include "app/GameMaster.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using Field = Panel::Field;
using namespace std::chrono_literals;

namespace {

const QByteArray Header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                          "xmlns:stream='http://etherx.jabber.org/streams' from='localhost' "
                          "id='x' version='1.0'>";

} // namespace

/// Vexa against a server that misbehaves before any login: it must end up "Not Connected" with
/// the reason shown, and neither crash, hang nor hold what it was sent.
class HostileTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileServer_data();
    void hostileServer();
};

void HostileTest::hostileServer_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an endless stanza")
        << Header + "<stream:features>" + QByteArray(3 << 20, 'a') << "longer than";
    QTest::newRow("deep nesting") << Header + QByteArray("<a>").repeated(20000) << "deeper";
    QTest::newRow("many elements")
        << Header + "<x>" + QByteArray("<y/>").repeated(50000) << "elements";
    // A reply that is not XML at all, such as an HTTP server would give on the port.
    QTest::newRow("not XML") << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n<<<")
                             << "cannot be read";
    QTest::newRow("a document type")
        << QByteArray("<?xml version='1.0'?><!DOCTYPE lol [<!ENTITY a 'aaaaaaaaaa'>]>")
        << "document type";
    QTest::newRow("a stream error")
        << Header + "<stream:error><host-unknown xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
                    "<text xmlns='urn:ietf:params:xml:ns:xmpp-streams'>go away</text>"
                    "</stream:error></stream:stream>"
        << "host-unknown): go away";
    QTest::newRow("the stream closed") << Header + "</stream:stream>"
                                       << "closed the stream";
    QTest::newRow("no TLS")
        << Header + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                    "<mechanism>PLAIN</mechanism></mechanisms></stream:features>"
        << "offers no TLS";
    // An empty reply writes nothing, so only the handshake limit ends the attempt.
    QTest::newRow("silence") << QByteArray() << "did not finish";
    QTest::newRow("a greeting, then silence") << Header << "did not finish";
}

void HostileTest::hostileServer()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, reason);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Each accepted socket answers once: on its first readyRead it writes the row's bytes and
    // marks itself answered, and later data is read and dropped.
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        // sent is captured by value because the handler lives with the socket, beyond this
        // connection callback.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, sent] {
            socket->readAll();
            if (!socket->property("answered").toBool())
                socket->write(sent);
            socket->setProperty("answered", true);
        });
    });
    GameMaster::Options options;
    options.protocol = GameMaster::Protocol::Xmpp;
    options.xmpp.host = QStringLiteral("127.0.0.1");
    options.xmpp.port = server.serverPort();
    GameMaster vexa(options);
    // This is short enough that both silent rows fail well within the 20-second wait below.
    vexa.setHandshakeLimit(1500ms);
    vexa.panel().setText(Field::Jid, "vexa@localhost");
    // The password comes from a callback, so the last check can confirm that it never shows in the
    // notice.
    vexa.setPasswordSource([] { return QStringLiteral("secret"); });
    vexa.loginClicked();
    // Waits until the notice names the row's reason; the checks after it require the master to be
    // back in its logged-out state.
    QTRY_VERIFY_WITH_TIMEOUT(vexa.panel().text(Field::Notice).contains(reason), 20000);
    QCOMPARE(vexa.panel().text(Field::Status), "Not Connected");
    QVERIFY(vexa.panel().isEnabled(Panel::Button::Login));
    QCOMPARE(vexa.state().loginState, 0);
    QVERIFY(!vexa.panel().text(Field::Notice).contains("secret"));
}

QTEST_GUILESS_MAIN(HostileTest)
#include "tst_hostile.moc"
