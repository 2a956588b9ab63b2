/*
 * Checks the XMPP client's protocol pieces without a network. It covers SCRAM against fixed
 * exchanges and bad server data, SASL mechanism choice, and StreamNegotiator stepped through TLS,
 * authentication, bind and session. It also covers how MucRoom reads presence and groupchat
 * messages, and how built stanzas escape text. All server input goes through element(), which
 * parses it with XmlStreamParser inside an opened stream, as the client would receive it.
 * Negotiator tests call streamStarted and handle in the order a server drives the login and
 * inspect each returned step. Room tests call enter first so the room has its address and
 * nickname.
 */
#include "xml/XmlStreamParser.h"
#include "xmpp/MucRoom.h"
#include "xmpp/ScramClient.h"
#include "xmpp/StreamNegotiator.h"
#include "xmpp/XmppStanzas.h"

#include <QTest>

using Outcome = StreamNegotiator::Outcome;
using Change = MucRoom::Change;
using Command = RoomLine::Command;

namespace {

// One element, read the way the client reads a server's stream.
XmlElement element(const QString &xml)
{
    // The stream header is prepended because the parser reads a stream, not a lone element. Event
    // 0 is that stream start and event 1 is the element. Input that yields no second event gives
    // an empty XmlElement, which the checks then fail on.
    XmlStreamParser parser;
    const auto events = parser.feed(
        ("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>" +
         xml)
            .toUtf8());
    return events.size() > 1 ? events.at(1).element : XmlElement{};
}

// %1 receives the offered features, concatenated in the order the server would list them.
const QString Features = "<stream:features>%1</stream:features>";
// Emits one mechanism element per name, in the given order, so the tests can show that the pick
// does not follow the offer order.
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
    // leaves in a stanza.
    return StreamNegotiator({Jid::parse(jid), [] { return QStringLiteral("pencil"); }});
}

// A SCRAM exchange as the RFCs print it.
struct ScramCase {
    // The fields follow the exchange: the hash, the client nonce, the server-first message, the
    // client-final reply expected to it, and the server-final message with the server's signature.
    QCryptographicHash::Algorithm algorithm;
    QByteArray nonce;
    QByteArray serverFirst;
    QByteArray clientFinal;
    QByteArray serverFinal;
};

// scramVectors pairs each case with user name user and password pencil. The fixed nonce makes
// every message of the exchange deterministic.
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

class XmppTest : public QObject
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
    void roomAnswers_data();
    void roomAnswers();
    void roomMessages_data();
    void roomMessages();
    void roomAddress();
    void stanzasEscapeOutsideText();
};

void XmppTest::scramVectors_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("SCRAM-SHA-1, RFC 5802") << 0;
    QTest::newRow("SCRAM-SHA-256, RFC 7677") << 1;
}

void XmppTest::scramVectors()
{
    QFETCH(int, which);
    // 0 picks the SHA-1 case, and any other value picks the SHA-256 case.
    const ScramCase &c = which == 0 ? Rfc5802 : Rfc7677;
    ScramClient scram(c.algorithm, "user", "pencil", c.nonce);
    // The client-first message has no channel binding (n,,) and no authorization identity, so it
    // depends only on the user name and nonce.
    QCOMPARE(scram.clientFirst(), "n,,n=user,r=" + c.nonce);
    // A refused server-first becomes "none", which can never equal the expected reply, so a
    // refusal shows as a mismatch.
    QCOMPARE(scram.clientFinal(c.serverFirst).value_or("none"), c.clientFinal);
    QVERIFY(scram.verifyServerFinal(c.serverFinal));
    // one changed byte of the server's signature, or none at all, and the server is not trusted
    QByteArray tampered = c.serverFinal;
    // Index 4 falls inside the base64 signature after v=. It becomes 'A', or 'B' if it already was
    // 'A', so the byte always changes.
    tampered[4] = tampered[4] == 'A' ? 'B' : 'A';
    QVERIFY(!scram.verifyServerFinal(tampered));
    // An e= server-final reports an error instead of a signature and must not verify.
    QVERIFY(!scram.verifyServerFinal("e=other-error"));
}

void XmppTest::scramRefusesBadServers_data()
{
    QTest::addColumn<QByteArray>("serverFirst");
    // Each row breaks one check on the server-first message. The nonce must begin with ours and
    // extend it, the salt and count must be present, and the count must be above zero and not
    // huge. Unparseable bytes are refused as well.
    QTest::newRow("nonce not ours") << QByteArray("r=abc,s=QSXCR+Q6sek8bf92,i=4096");
    QTest::newRow("nonce not extended") << QByteArray("r=nonce,s=QSXCR+Q6sek8bf92,i=4096");
    QTest::newRow("no salt") << QByteArray("r=nonceXYZ,i=4096");
    QTest::newRow("no count") << QByteArray("r=nonceXYZ,s=QSXCR+Q6sek8bf92");
    QTest::newRow("zero count") << QByteArray("r=nonceXYZ,s=QSXCR+Q6sek8bf92,i=0");
    QTest::newRow("count to keep us busy")
        << QByteArray("r=nonceXYZ,s=QSXCR+Q6sek8bf92,i=999999999");
    QTest::newRow("garbage") << QByteArray("\x01\x02,,,=");
}

void XmppTest::scramRefusesBadServers()
{
    QFETCH(QByteArray, serverFirst);
    ScramClient scram(QCryptographicHash::Sha1, "user", "pencil", "nonce");
    QVERIFY(!scram.clientFinal(serverFirst));
    // After a refused server-first, even a well-formed server signature must not verify.
    QVERIFY(!scram.verifyServerFinal("v=rmF9pqV8S7suAoZWja4dJRkFsKQ="));
}

void XmppTest::mechanismChoice_data()
{
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("chosen");
    const QStringList all{"PLAIN", "SCRAM-SHA-1", "SCRAM-SHA-256", "DIGEST-MD5"};
    // choose prefers SCRAM-SHA-256, then SCRAM-SHA-1, then PLAIN, whatever the offer order. PLAIN
    // is allowed only when encrypted is true, and unknown names such as DIGEST-MD5 or X-OAUTH2
    // give no choice.
    QTest::newRow("strongest wins") << all << true << "SCRAM-SHA-256";
    QTest::newRow("SCRAM-SHA-1 over PLAIN")
        << QStringList{"PLAIN", "SCRAM-SHA-1"} << true << "SCRAM-SHA-1";
    QTest::newRow("PLAIN inside TLS") << QStringList{"PLAIN"} << true << "PLAIN";
    QTest::newRow("never PLAIN in the clear") << QStringList{"PLAIN"} << false << "";
    QTest::newRow("nothing we know") << QStringList{"DIGEST-MD5", "X-OAUTH2"} << true << "";
}

void XmppTest::mechanismChoice()
{
    QFETCH(QStringList, offered);
    QFETCH(bool, encrypted);
    QFETCH(QString, chosen);
    // An empty optional becomes an empty string, matching the rows where nothing may be chosen.
    QCOMPARE(StreamNegotiator::choose(offered, encrypted).value_or(QString()), chosen);
}

void XmppTest::loginThroughTlsAndScram()
{
    StreamNegotiator login = negotiatorFor("user@example.org/quiz");
    // false means the stream is not encrypted yet. The one stanza opens the stream to the domain
    // of the address, with neither user nor resource.
    auto step = login.streamStarted(false);
    QCOMPARE(step.send.size(), 1);
    QVERIFY(step.send.first().contains("to='example.org'"));
    // TLS first, whatever else is offered
    step = login.handle(element(Features.arg(StartTlsOffer + mechanisms({"PLAIN"}))));
    QCOMPARE(step.send, QStringList{XmppStanzas::StartTls()});
    step = login.handle(element("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"));
    // proceed sets startTls. The caller must encrypt the socket and call streamStarted(true)
    // before the next features arrive.
    QVERIFY(step.startTls);
    step = login.streamStarted(true);
    step = login.handle(element(Features.arg(mechanisms({"PLAIN", "SCRAM-SHA-1"}))));
    // The stage stays Connecting while SASL runs. Authenticating comes only after success asks for
    // a stream restart.
    QCOMPARE(step.stage, StreamNegotiator::Stage::Connecting);
    QCOMPARE(login.mechanism(), "SCRAM-SHA-1");
    QVERIFY(step.send.first().contains("mechanism='SCRAM-SHA-1'"));
    // The auth stanza carries only the client-first message, so the password cannot appear in it.
    QVERIFY(!step.send.first().contains("pencil"));
    // the server's challenge is answered with a proof, never the password
    const QByteArray first =
        QByteArray::fromBase64(step.send.first().section('>', 1).section('<', 0, 0).toLatin1());
    const QByteArray nonce = first.mid(first.indexOf("r=") + 2);
    // A valid server extends our nonce, here with srv, and supplies a salt and a count that pass
    // the client's checks.
    const QByteArray serverFirst = "r=" + nonce + "srv,s=QSXCR+Q6sek8bf92,i=4096";
    // SASL payloads travel base64-encoded inside the element text.
    step = login.handle(element("<challenge xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>" +
                                serverFirst.toBase64() + "</challenge>"));
    QCOMPARE(step.send.size(), 1);
    QVERIFY(step.send.first().startsWith("<response"));
    // None means the exchange is still under way, and the response is only sent.
    QCOMPARE(step.outcome, Outcome::None);
}

void XmppTest::tamperedSignatureFailsTheLogin()
{
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(true);
    auto step = login.handle(element(Features.arg(mechanisms({"SCRAM-SHA-256"}))));
    const QByteArray first =
        QByteArray::fromBase64(step.send.first().section('>', 1).section('<', 0, 0).toLatin1());
    const QByteArray nonce = first.mid(first.indexOf("r=") + 2);
    // The server nonce ends in x, so the SHA-256 vector's signature below cannot belong to this
    // exchange.
    step = login.handle(element("<challenge xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>" +
                                ("r=" + nonce + "x,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096").toBase64() +
                                "</challenge>"));
    step = login.handle(element(
        "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>" +
        QByteArray("v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4=").toBase64() + "</success>"));
    // A wrong server signature inside success gives Failed, not Refused, with a reason mentioning
    // proof, and no restart is asked for.
    QCOMPARE(step.outcome, Outcome::Failed);
    QVERIFY(step.reason.contains("prove"));
    QVERIFY(!step.restartStream);
}

void XmppTest::noTlsIsRefused()
{
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(false);
    // The stream is unencrypted, plaintext is not allowed, and no starttls is offered. The login
    // fails before any auth stanza is sent, even with SCRAM available.
    const auto step = login.handle(element(Features.arg(mechanisms({"PLAIN", "SCRAM-SHA-1"}))));
    QCOMPARE(step.outcome, Outcome::Failed);
    QVERIFY(step.reason.contains("TLS"));
    QVERIFY(step.send.isEmpty());
}

void XmppTest::plaintextOnlyWithScram()
{
    StreamNegotiator scram = negotiatorFor("user@localhost");
    // setPlaintextAllowed lets an unencrypted stream continue only with SCRAM. The PLAIN-only
    // negotiator below still fails with nothing sent.
    scram.setPlaintextAllowed(true);
    scram.streamStarted(false);
    auto step = scram.handle(element(Features.arg(mechanisms({"PLAIN", "SCRAM-SHA-1"}))));
    QCOMPARE(scram.mechanism(), "SCRAM-SHA-1");

    StreamNegotiator plain = negotiatorFor("user@localhost");
    plain.setPlaintextAllowed(true);
    plain.streamStarted(false);
    step = plain.handle(element(Features.arg(mechanisms({"PLAIN"}))));
    QCOMPARE(step.outcome, Outcome::Failed);
    QVERIFY(step.send.isEmpty()); // the password never goes out in the clear
}

void XmppTest::failureIsARefusal()
{
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(true);
    login.handle(element(Features.arg(mechanisms({"PLAIN"}))));
    const auto step = login.handle(
        element("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>"));
    // A SASL failure gives Refused, separate from Failed, and the reason is the name of the
    // condition element inside failure.
    QCOMPARE(step.outcome, Outcome::Refused);
    QCOMPARE(step.reason, "not-authorized");
}

void XmppTest::sessionOnlyWhenRequired_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("needed");
    // A session feature counts as required only when it lacks an optional child.
    QTest::newRow("none") << "" << false;
    QTest::newRow("optional")
        << "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'><optional/></session>" << false;
    QTest::newRow("required") << "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/>" << true;
}

void XmppTest::sessionOnlyWhenRequired()
{
    QFETCH(QString, session);
    QFETCH(bool, needed);
    StreamNegotiator login = negotiatorFor("user@example.org");
    login.streamStarted(true);
    login.handle(element(Features.arg(mechanisms({"PLAIN"}))));
    // An empty success is accepted after PLAIN, which has no server signature to verify. It sets
    // restartStream.
    auto step = login.handle(element("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"));
    QVERIFY(step.restartStream);
    QCOMPARE(step.stage, StreamNegotiator::Stage::Authenticating);
    // After the restart the features offer bind, and handling them moves the stage to
    // Initializing.
    step = login.handle(element(Features.arg(BindOffer + session)));
    QCOMPARE(step.stage, StreamNegotiator::Stage::Initializing);
    step = login.handle(element("<iq type='result' id='bind_1'><bind "
                                "xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>user@example.org/"
                                "abc</jid></bind></iq>"));
    // The bound address is the one the server returns, with the resource abc it chose.
    QCOMPARE(login.boundJid().full(), "user@example.org/abc");
    // A required session makes the bind result send a session request, and Ready comes with that
    // request's result. Otherwise the bind result itself gives Ready.
    if (needed) {
        QCOMPARE(step.outcome, Outcome::None);
        QVERIFY(step.send.first().contains("urn:ietf:params:xml:ns:xmpp-session"));
        step = login.handle(element("<iq type='result' id='session_1'/>"));
    }
    QCOMPARE(step.outcome, Outcome::Ready);
    QVERIFY(login.isReady());
}

void XmppTest::roomAnswers_data()
{
    QTest::addColumn<QString>("presence");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("status");
    // In this presence from our own nickname, %1 adds attributes to the presence element and %2
    // adds status elements inside the muc#user x. Code 110 marks the room's reply about ourselves.
    const QString self = "<presence from='quiz@conf.example.org/Vexa'%1><x "
                         "xmlns='http://jabber.org/protocol/muc#user'><item role='participant'/>"
                         "%2</x></presence>";
    // A type='error' presence whose single stanza-error condition is named by %1, so the refusal
    // rows differ only in that name.
    const QString error = "<presence from='quiz@conf.example.org/Vexa' type='error'><error "
                          "type='cancel'><%1 xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                          "</error></presence>";
    // 110 alone means our entry was accepted: Joined, with the text Joined.
    QTest::newRow("self-presence")
        << self.arg("", "<status code='110'/>") << int(Change::Joined) << "Joined";
    // 201 adds that our entry created the room, which is a separate Change with the same status
    // text.
    QTest::newRow("a room our entry made")
        << self.arg("", "<status code='110'/><status code='201'/>") << int(Change::Created)
        << "Joined";
    // service-unavailable reads as Room Full. forbidden, not-authorized and registration-required
    // read as ID Kicked, conflict reads as Nick In Use, and any other condition reads as Not
    // Joined.
    QTest::newRow("room full") << error.arg("service-unavailable") << int(Change::Refused)
                               << "Room Full";
    QTest::newRow("forbidden") << error.arg("forbidden") << int(Change::Refused) << "ID Kicked";
    QTest::newRow("not authorized")
        << error.arg("not-authorized") << int(Change::Refused) << "ID Kicked";
    QTest::newRow("members only") << error.arg("registration-required") << int(Change::Refused)
                                  << "ID Kicked";
    QTest::newRow("nickname taken")
        << error.arg("conflict") << int(Change::Refused) << "Nick In Use";
    QTest::newRow("other refusal")
        << error.arg("item-not-found") << int(Change::Refused) << "Not Joined";
    // An unavailable self-presence with 307 or 301 means removal, and both give Removed with ID
    // Kicked.
    QTest::newRow("kicked") << self.arg(" type='unavailable'",
                                        "<status code='110'/><status code='307'/>")
                            << int(Change::Removed) << "ID Kicked";
    QTest::newRow("banned") << self.arg(" type='unavailable'",
                                        "<status code='110'/><status code='301'/>")
                            << int(Change::Removed) << "ID Kicked";
    // Without 307 or 301, an unavailable self-presence only answers our own leaving, so the Change
    // is None and the status empty.
    QTest::newRow("the answer to our own leaving")
        << self.arg(" type='unavailable'", "<status code='110'/>") << int(Change::None) << "";
    // Presence from another nickname in the room concerns someone else, so it gives None.
    QTest::newRow("another occupant")
        << "<presence from='quiz@conf.example.org/ann'><x "
           "xmlns='http://jabber.org/protocol/muc#user'><item role='participant'/></x></presence>"
        << int(Change::None) << "";
    // The bare address differs from the entered room, so a 110 from here is not ours.
    QTest::newRow("another room") << "<presence from='other@conf.example.org/Vexa'><x "
                                     "xmlns='http://jabber.org/protocol/muc#user'><status "
                                     "code='110'/></x></presence>"
                                  << int(Change::None) << "";
}

void XmppTest::roomAnswers()
{
    QFETCH(QString, presence);
    QFETCH(int, change);
    QFETCH(QString, status);
    MucRoom room;
    // The room is entered as Quiz while the stanzas use quiz. The self rows match only if the room
    // comparison ignores case in the local part.
    room.enter(Jid::parse("Quiz@conf.example.org"), "Vexa");
    const MucRoom::Reply reply = room.presence(element(presence));
    // Change is compared as the int the rows stored it as.
    QCOMPARE(int(reply.change), change);
    QCOMPARE(reply.status, status);
}

void XmppTest::roomMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isLine");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("commands");
    // %1 is the sender nickname in the from resource, and %2 holds the message children. Rows that
    // need another type or sender build their own stanza.
    const QString message =
        "<message type='groupchat' from='quiz@conf.example.org/%1'>%2</message>";
    // A plain body becomes a line with Command::None, and the body is unchanged.
    QTest::newRow("a player's line") << message.arg("ann", "<body>Paris</body>") << true << "ann"
                                     << "Paris" << int(Command::None);
    // A body that is exactly a known command word sets commands, and /join and /j0in each have
    // their own Command value.
    QTest::newRow("a command") << message.arg("ann", "<body>/join</body>") << true << "ann"
                               << "/join" << int(Command::Join);
    QTest::newRow("j0in") << message.arg("ann", "<body>/j0in</body>") << true << "ann"
                          << "/j0in" << int(Command::J0in);
    // A trailing space is enough to make it no command, since matching is exact without trimming.
    // The body keeps the space.
    QTest::newRow("not exactly a command")
        << message.arg("ann", "<body>/join </body>") << true << "ann"
        << "/join " << int(Command::None);
    // Entities in from and in the body are decoded, so sender and body hold the plain characters.
    QTest::newRow("escaped and odd nickname")
        << message.arg("[abc x &amp; &lt;co&gt;", "<body>rock &amp; roll</body>") << true
        << "[abc x & <co>"
        << "rock & roll" << int(Command::None);
    // A delay element, in either namespace form, marks room history, and history gives no line
    // even when the body is a command.
    QTest::newRow("history") << message.arg("ann", "<body>/join</body><delay "
                                                   "xmlns='urn:xmpp:delay' stamp='2026-01-01T00:"
                                                   "00:00Z'/>")
                             << false << ""
                             << "" << 0;
    QTest::newRow("old history") << message.arg("ann",
                                                "<body>/join</body><x xmlns='jabber:x:delay' "
                                                "stamp='20260101T00:00:00'/>")
                                 << false << ""
                                 << "" << 0;
    // A subject change and a chat state carry no body, and neither gives a line.
    QTest::newRow("subject") << message.arg("ann", "<subject>Trivia</subject>") << false << ""
                             << "" << 0;
    QTest::newRow("chat state") << message.arg("ann",
                                               "<composing xmlns='http://jabber.org/protocol/"
                                               "chatstates'/>")
                                << false << ""
                                << "" << 0;
    // A message from our own nickname is the room's echo of what we posted, so it is dropped.
    QTest::newRow("our own echo") << message.arg("Vexa", "<body>[c35 THE GAME</body>") << false
                                  << ""
                                  << "" << 0;
    // A message from the bare room address has no occupant. Another room or type='chat' is dropped
    // too, despite a /join body.
    QTest::newRow("the room itself")
        << "<message type='groupchat' from='quiz@conf.example.org'><body>hi</body></message>"
        << false << ""
        << "" << 0;
    QTest::newRow("another room")
        << "<message type='groupchat' "
           "from='other@conf.example.org/ann'><body>/join</body></message>"
        << false << ""
        << "" << 0;
    QTest::newRow("a private message")
        << "<message type='chat' from='quiz@conf.example.org/ann'><body>/join</body></message>"
        << false << ""
        << "" << 0;
}

void XmppTest::roomMessages()
{
    QFETCH(QString, message);
    QFETCH(bool, isLine);
    QFETCH(QString, sender);
    QFETCH(QString, body);
    QFETCH(int, commands);
    MucRoom room;
    room.enter(Jid::parse("quiz@conf.example.org"), "Vexa");
    // An empty optional ends the test, which is why the rows without a line carry empty strings
    // and 0.
    const auto line = room.message(element(message));
    QCOMPARE(line.has_value(), isLine);
    if (!line)
        return;
    QCOMPARE(line->sender, sender);
    QCOMPARE(line->body, body);
    // room is the bare address as entered, without any nickname.
    QCOMPARE(line->room, "quiz@conf.example.org");
    QCOMPARE(int(line->commands), commands);
}

void XmppTest::roomAddress()
{
    // A bare name gets the service appended. A name with a domain is trimmed of spaces and kept,
    // ignoring the service. A resource is dropped, so full() equals the bare address.
    QCOMPARE(MucRoom::roomFor("trivia", "conference.example.org").bare(),
             "trivia@conference.example.org");
    QCOMPARE(MucRoom::roomFor(" quiz@muc.other.net ", "conference.example.org").bare(),
             "quiz@muc.other.net");
    QCOMPARE(MucRoom::roomFor("quiz@muc.other.net/nick", "x").full(), "quiz@muc.other.net");
}

void XmppTest::stanzasEscapeOutsideText()
{
    // The body holds markup-like text, an ampersand and 0x01. After parsing it reads back
    // unchanged, except that 0x01, which XML 1.0 cannot carry, becomes U+FFFD.
    const QString message =
        XmppStanzas::GroupMessage("v_1", "quiz@conf.example.org", "a</body><x/>&\x01 b");
    QCOMPARE(element(message).child(u"body")->text, QString("a</body><x/>&\uFFFD b"));
    // An apostrophe and angle brackets in the nickname must come back intact from the to
    // attribute.
    const QString enter = XmppStanzas::RoomEnter("quiz@conf.example.org/it's <me>");
    QCOMPARE(element(enter).attribute(u"to"), "quiz@conf.example.org/it's <me>");
}

// Runs the slots without a Qt application object, so no test here can rely on an event loop.
QTEST_APPLESS_MAIN(XmppTest)
#include "tst_xmpp.moc"
