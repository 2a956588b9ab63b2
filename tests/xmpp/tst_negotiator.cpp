/*
 * Checks the XMPP login: the SCRAM client against fixed known-answer exchanges and malformed
 * server messages, the choice of SASL mechanism, and StreamNegotiator stepped through TLS,
 * authentication, resource binding and the optional session. Each negotiator step is a call to
 * streamStarted or handle. It returns a step holding the stanzas to send, the stage, an outcome, a
 * reason, and flags for starting TLS or restarting the stream. Server elements are parsed with
 * ReadStanza and fed in the order a server would send them. The client nonce is read back out of
 * the first auth stanza so that a matching challenge can be built.
 */
#include "ReadStanza.h"
#include "xmpp/ScramClient.h"
#include "xmpp/StreamNegotiator.h"
#include "xmpp/XmppStanzas.h"

#include <QTest>

using Outcome = StreamNegotiator::Outcome;

namespace {

// %1 receives the offered features, concatenated in the order the server would list them.
const QString Features = "<stream:features>%1</stream:features>";
// Emits one mechanism element per name, in the given order. This lets mechanismChoice and the
// login tests show that the pick does not follow the offer order.
QString mechanisms(const QStringList &names)
{
    QString xml = "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>";
    for (const QString &name : names)
        xml += "<mechanism>" + name + "</mechanism>";
    return xml + "</mechanisms>";
}
const QString StartTlsOffer =
    "<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>";
const QString BindOffer = "<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>";

StreamNegotiator negotiatorFor(const QString &jid)
{
    // The password callback always returns pencil, so the tests can check that this word never
    // appears in anything sent.
    return StreamNegotiator({Jid::parse(jid), [] { return QStringLiteral("pencil"); }});
}

// A SASL element of the server's, carrying data.
XmlElement saslElement(const char *name, const QByteArray &data)
{
    // The payload is base64-encoded, as SASL data travels inside XML, and name serves as both the
    // opening and the closing tag.
    return ReadStanza(QStringLiteral("<%1 xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>%2</%1>")
                          .arg(QLatin1String(name), QString::fromLatin1(data.toBase64())));
}

// The nonce a SCRAM client sent in its <auth>.
QByteArray clientNonce(const QString &auth)
{
    // Takes the text between the first '>' and the next '<', which is the base64 payload of auth,
    // and decodes it. It returns everything after the first r=, so n,,n=user,r=ABC gives ABC. This
    // relies on r= being the last attribute of the client-first message.
    const QByteArray first =
        QByteArray::fromBase64(auth.section('>', 1).section('<', 0, 0).toLatin1());
    return first.mid(first.indexOf("r=") + 2);
}

// A SCRAM exchange as the RFCs print it.
struct ScramCase {
    // The fields follow the exchange: the hash, the client nonce, the server-first message, the
    // client-final reply expected to it, and the server-final message carrying the server's
    // signature.
    QCryptographicHash::Algorithm algorithm;
    QByteArray nonce;
    QByteArray serverFirst;
    QByteArray clientFinal;
    QByteArray serverFinal;
};

// scramVectors pairs each case with user name user and password pencil. A fixed nonce keeps every
// message of the exchange deterministic.
const ScramCase Rfc5802{
    QCryptographicHash::Sha1, "fyko+d2lbbFgONRv9qkxdawL",
    "r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,s=QSXCR+Q6sek8bf92,i=4096",
    "c=biws,r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,p=v0X8v3Bz2T0CJGbJQyF0X+HI4Ts=",
    "v=rmF9pqV8S7suAoZWja4dJRkFsKQ="};
const ScramCase Rfc7677{
    QCryptographicHash::Sha256, "rOprNGfwEbeRWgbNEkqO",
    "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096",
    "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,p=dHzbZapWIk4jUhN+Ute9ytag9zjf"
    "MHgsqmmiz7AndVQ=",
    "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="};

} // namespace

class NegotiatorTest : public QObject
{
    Q_OBJECT

private slots:
    void scramVectors_data();
    void scramVectors();
    void scramRefusesBadServers_data();
    void scramRefusesBadServers();
    void mechanismChoice_data();
    void mechanismChoice();
    void loginThroughTlsAndScram();
    void tamperedSignatureFailsTheLogin();
    void noTlsIsRefused();
    void plaintextOnlyWithScram();
    void failureIsARefusal();
    void sessionOnlyWhenRequired_data();
    void sessionOnlyWhenRequired();
};

void NegotiatorTest::scramVectors_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("SCRAM-SHA-1, RFC 5802") << 0;
    QTest::newRow("SCRAM-SHA-256, RFC 7677") << 1;
}

void NegotiatorTest::scramVectors()
{
    QFETCH(int, which);
    // 0 picks the SHA-1 case, and any other value picks the SHA-256 case.
    const ScramCase &c = which == 0 ? Rfc5802 : Rfc7677;
    ScramClient scram(c.algorithm, "user", "pencil", c.nonce);
    // The client-first message has no channel binding (n,,) and no authorization identity, so only
    // the user name and nonce shape it.
    QCOMPARE(scram.clientFirst(), "n,,n=user,r=" + c.nonce);
    // value_or("none") turns a refused server-first into a string that cannot equal the expected
    // reply, so a refusal shows up as a mismatch.
    QCOMPARE(scram.clientFinal(c.serverFirst).value_or("none"), c.clientFinal);
    QVERIFY(scram.verifyServerFinal(c.serverFinal));
    // one changed byte of the server's signature, or none at all, and the server is not trusted
    QByteArray tampered = c.serverFinal;
    // Index 4 lies inside the base64 signature after v=. It becomes 'A', or 'B' if it already was
    // 'A', so the byte always changes.
    tampered[4] = tampered[4] == 'A' ? 'B' : 'A';
    QVERIFY(!scram.verifyServerFinal(tampered));
    // An e= server-final carries an error instead of a signature and must not verify.
    QVERIFY(!scram.verifyServerFinal("e=other-error"));
}

void NegotiatorTest::scramRefusesBadServers_data()
{
    QTest::addColumn<QByteArray>("serverFirst");
    // Each row breaks one check on the server-first message. The returned nonce must start with
    // ours and extend it, the salt and iteration count must be present, and the count must be
    // above zero and not huge. Unparseable bytes are refused too.
    QTest::newRow("nonce not ours") << QByteArray("r=abc,s=QSXCR+Q6sek8bf92,i=4096");
    QTest::newRow("nonce not extended") << QByteArray("r=nonce,s=QSXCR+Q6sek8bf92,i=4096");
    QTest::newRow("no salt") << QByteArray("r=nonceXYZ,i=4096");
    QTest::newRow("no count") << QByteArray("r=nonceXYZ,s=QSXCR+Q6sek8bf92");
    QTest::newRow("zero count") << QByteArray("r=nonceXYZ,s=QSXCR+Q6sek8bf92,i=0");
    QTest::newRow("count to keep us busy")
        << QByteArray("r=nonceXYZ,s=QSXCR+Q6sek8bf92,i=999999999");
    QTest::newRow("garbage") << QByteArray("\x01\x02,,,=");
}

void NegotiatorTest::scramRefusesBadServers()
{
    QFETCH(QByteArray, serverFirst);
    ScramClient scram(QCryptographicHash::Sha1, "user", "pencil", "nonce");
    QVERIFY(!scram.clientFinal(serverFirst));
    // After a refused server-first, even a well-formed server signature must not verify.
    QVERIFY(!scram.verifyServerFinal("v=rmF9pqV8S7suAoZWja4dJRkFsKQ="));
}

void NegotiatorTest::mechanismChoice_data()
{
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("chosen");
    const QStringList all{"PLAIN", "SCRAM-SHA-1", "SCRAM-SHA-256", "DIGEST-MD5"};
    // choose prefers SCRAM-SHA-256, then SCRAM-SHA-1, then PLAIN, whatever the offer order. PLAIN
    // counts only when encrypted is true, and unknown names such as DIGEST-MD5 or X-OAUTH2 give no
    // choice.
    QTest::newRow("strongest wins") << all << true << "SCRAM-SHA-256";
    QTest::newRow("SCRAM-SHA-1 over PLAIN")
        << QStringList{"PLAIN", "SCRAM-SHA-1"} << true << "SCRAM-SHA-1";
    QTest::newRow("PLAIN inside TLS") << QStringList{"PLAIN"} << true << "PLAIN";
    QTest::newRow("never PLAIN in the clear") << QStringList{"PLAIN"} << false << "";
    QTest::newRow("nothing we know") << QStringList{"DIGEST-MD5", "X-OAUTH2"} << true << "";
}

void NegotiatorTest::mechanismChoice()
{
    QFETCH(QStringList, offered);
    QFETCH(bool, encrypted);
    QFETCH(QString, chosen);
    // An empty optional becomes an empty string, matching the rows where nothing may be chosen.
    QCOMPARE(StreamNegotiator::choose(offered, encrypted).value_or(QString()), chosen);
}

void NegotiatorTest::loginThroughTlsAndScram()
{
    StreamNegotiator login = negotiatorFor("user@example.org/quiz");
    // false means the stream is not encrypted yet. The single stanza opens the stream to the
    // domain of the address, leaving out the user and resource.
    auto step = login.streamStarted(false);
    QCOMPARE(step.send.size(), 1);
    QVERIFY(step.send.first().contains("to='example.org'"));
    // TLS first, whatever else is offered
    step = login.handle(ReadStanza(Features.arg(StartTlsOffer + mechanisms({"PLAIN"}))));
    // STARTTLS is required here, so the only reply is the starttls request, even though PLAIN is
    // offered.
    QCOMPARE(step.send, QStringList{XmppStanzas::StartTls()});
    step = login.handle(ReadStanza("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"));
    // proceed sets startTls. The caller must then encrypt the socket and call streamStarted(true)
    // before the next features arrive.
    QVERIFY(step.startTls);
    step = login.streamStarted(true);
    step = login.handle(ReadStanza(Features.arg(mechanisms({"PLAIN", "SCRAM-SHA-1"}))));
    // The stage stays Connecting while SASL runs, and Authenticating only appears once success
    // asks for a stream restart.
    QCOMPARE(step.stage, StreamNegotiator::Stage::Connecting);
    QCOMPARE(login.mechanism(), "SCRAM-SHA-1");
    QVERIFY(step.send.first().contains("mechanism='SCRAM-SHA-1'"));
    QVERIFY(!step.send.first().contains("pencil"));
    // the server's challenge is answered with a proof, never the password
    const QByteArray nonce = clientNonce(step.send.first());
    // A valid server extends our nonce, here with srv, and adds a salt and an iteration count that
    // pass the client's checks.
    const QByteArray serverFirst = "r=" + nonce + "srv,s=QSXCR+Q6sek8bf92,i=4096";
    step = login.handle(saslElement("challenge", serverFirst));
    QCOMPARE(step.send.size(), 1);
    QVERIFY(step.send.first().startsWith("<response"));
    // None means the exchange is still going and the response is only sent.
    QCOMPARE(step.outcome, Outcome::None);
}

void NegotiatorTest::tamperedSignatureFailsTheLogin()
{
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(true);
    auto step = login.handle(ReadStanza(Features.arg(mechanisms({"SCRAM-SHA-256"}))));
    const QByteArray nonce = clientNonce(step.send.first());
    // The server part of the nonce is x here, so the SHA-256 vector's server signature cannot
    // belong to this exchange.
    login.handle(saslElement("challenge", "r=" + nonce + "x,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096"));
    // a signature made for another exchange
    step = login.handle(saslElement("success", "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="));
    // A bad server signature inside success gives Failed, not Refused, with a reason mentioning
    // proof, and no stream restart is asked for.
    QCOMPARE(step.outcome, Outcome::Failed);
    QVERIFY(step.reason.contains("prove"));
    QVERIFY(!step.restartStream);
}

void NegotiatorTest::noTlsIsRefused()
{
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(false);
    // The stream is not encrypted, plaintext is not allowed, and no starttls is offered. The login
    // therefore fails before any auth stanza is sent, even with SCRAM on offer.
    const auto step = login.handle(ReadStanza(Features.arg(mechanisms({"PLAIN", "SCRAM-SHA-1"}))));
    QCOMPARE(step.outcome, Outcome::Failed);
    QVERIFY(step.reason.contains("TLS"));
    QVERIFY(step.send.isEmpty());
}

void NegotiatorTest::plaintextOnlyWithScram()
{
    StreamNegotiator scram = negotiatorFor("user@localhost");
    // setPlaintextAllowed lets an unencrypted stream continue, but only with SCRAM, so the
    // PLAIN-only offer below still fails with nothing sent.
    scram.setPlaintextAllowed(true);
    scram.streamStarted(false);
    auto step = scram.handle(ReadStanza(Features.arg(mechanisms({"PLAIN", "SCRAM-SHA-1"}))));
    QCOMPARE(scram.mechanism(), "SCRAM-SHA-1");

    StreamNegotiator plain = negotiatorFor("user@localhost");
    plain.setPlaintextAllowed(true);
    plain.streamStarted(false);
    step = plain.handle(ReadStanza(Features.arg(mechanisms({"PLAIN"}))));
    QCOMPARE(step.outcome, Outcome::Failed);
    QVERIFY(step.send.isEmpty()); // the password never goes out in the clear
}

void NegotiatorTest::failureIsARefusal()
{
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(true);
    login.handle(ReadStanza(Features.arg(mechanisms({"PLAIN"}))));
    const auto step = login.handle(ReadStanza(
        "<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>"));
    // A SASL failure gives Refused, kept apart from Failed, and the reason is the name of the
    // failure's condition element.
    QCOMPARE(step.outcome, Outcome::Refused);
    QCOMPARE(step.reason, "not-authorized");
}

void NegotiatorTest::sessionOnlyWhenRequired_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("needed");
    // A session feature counts as required only when it has no optional child.
    QTest::newRow("none") << "" << false;
    QTest::newRow("optional")
        << "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'><optional/></session>" << false;
    QTest::newRow("required") << "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/>" << true;
}

void NegotiatorTest::sessionOnlyWhenRequired()
{
    QFETCH(QString, session);
    QFETCH(bool, needed);
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(true);
    login.handle(ReadStanza(Features.arg(mechanisms({"PLAIN"}))));
    // An empty success is accepted after PLAIN, which has no server signature to check. It asks
    // for a stream restart.
    auto step = login.handle(ReadStanza("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"));
    QVERIFY(step.restartStream);
    QCOMPARE(step.stage, StreamNegotiator::Stage::Authenticating);
    // After the restart the features offer bind, and handling them moves the stage to
    // Initializing.
    step = login.handle(ReadStanza(Features.arg(BindOffer + session)));
    QCOMPARE(step.stage, StreamNegotiator::Stage::Initializing);
    step = login.handle(ReadStanza("<iq type='result' id='bind_1'><bind "
                                   "xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>user@example.org/"
                                   "abc</jid></bind></iq>"));
    // The bound address comes from the server's reply, so it carries the resource abc the server
    // chose.
    QCOMPARE(login.boundJid().full(), "user@example.org/abc");
    // When a session is required, the bind result only brings a session request, and Ready waits
    // for that request's result. Otherwise the bind result itself gives Ready.
    if (needed) {
        QCOMPARE(step.outcome, Outcome::None);
        QVERIFY(step.send.first().contains("urn:ietf:params:xml:ns:xmpp-session"));
        step = login.handle(ReadStanza("<iq type='result' id='session_1'/>"));
    }
    QCOMPARE(step.outcome, Outcome::Ready);
    QVERIFY(login.isReady());
}

// No application object is made, and the negotiator runs only through direct calls.
QTEST_APPLESS_MAIN(NegotiatorTest)
#include "tst_negotiator.moc"
