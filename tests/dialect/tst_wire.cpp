/*
 * Checks the exact text that Wire builds for each outgoing message, and the markers and helpers
 * used to recognise incoming ones. Outgoing strings are compared character by character, including
 * attribute escaping and how a CDATA terminator in a group message is split across two sections.
 * Message ids come from Wire::MessageId given a fraction in [0, 1). Incoming chunks are matched
 * with Contains against marker strings, and RoomLineReader pulls the sender, room and body out of
 * a message chunk. The PLAIN credential is the base64 of a NUL, the jid, a NUL and the password.
 */
#include "dialect/ChatConnection.h"
#include "dialect/RoomLineReader.h"
#include "dialect/WireMessages.h"
#include "text/Substring.h"

#include <QTest>
#include <QXmlStreamReader>

class WireTest : public QObject
{
    Q_OBJECT

private slots:
    void outgoing_data();
    void outgoing();
    void messageId_data();
    void messageId();
    void cdataStaysWellFormed_data();
    void cdataStaysWellFormed();
    void markers_data();
    void markers();
    void fields();
    void credential_data();
    void credential();
};

void WireTest::outgoing_data()
{
    const QString conf = "conference.example.org/chat";
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    // StreamOpen adds two attributes after the usual stream header, and their values must match
    // exactly.
    QTest::newRow("StreamOpen")
        << Wire::StreamOpen("example.org")
        << "<stream:stream to=\"example.org\" version=\"1.0\" "
           "xmlns:stream=\"http://etherx.jabber.org/streams\" xmlns=\"jabber:client\" "
           "client-version=\"pelto_cpp_win32_1.0.18\" roster-limit=\"-1\">";
    QTest::newRow("AuthPlain")
        << Wire::AuthPlain("AGEAYg==")
        << "<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\">AGEAYg==</auth>";
    // Both requests go out as one string: bind with id 0 and session with id 1, the ids the
    // splitter test's result stanzas carry.
    QTest::newRow("BindAndSession")
        << Wire::BindAndSession()
        << "<iq type=\"set\" id=\"0\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\">"
           "<resource>Marvesk</resource></bind></iq><iq type=\"set\" id=\"1\"><session "
           "xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>";
    QTest::newRow("RoomEnter")
        << Wire::RoomEnter(conf, "lobby", "Vexa")
        << "<iq type=\"get\" id=\"TESTID\" to=\"conference.example.org/chat\" "
           "vell-protocol=\"chat\"><chatuser room=\"lobby\" nick=\"Vexa\" /></iq>";
    // Room and nick are attribute values, so all five XML specials in them are escaped.
    QTest::newRow("RoomEnter escaped")
        << Wire::RoomEnter(conf, "R&D", "a\"b'<c>")
        << "<iq type=\"get\" id=\"TESTID\" to=\"conference.example.org/chat\" "
           "vell-protocol=\"chat\"><chatuser room=\"R&amp;D\" "
           "nick=\"a&quot;b&apos;&lt;c&gt;\" /></iq>";
    QTest::newRow("RoomLeave")
        << Wire::RoomLeave(conf, "lobby")
        << "<iq type=\"get\" id=\"TESTID\" to=\"conference.example.org/chat\" "
           "vell-protocol=\"chat\"><chatuser room=\"lobby\" type=\"unavailable\" /></iq>";
    // The body goes into CDATA without escaping, and the id is the one passed in.
    QTest::newRow("GroupMessage")
        << Wire::GroupMessage(conf, "lobby", "[c35 THE GAME WILL NOW START", "ZEPO13_42")
        << "<iq type=\"get\" id=\"ZEPO13_42\" to=\"conference.example.org/chat\" "
           "vell-protocol=\"chat\"><msg room=\"lobby\" type=\"groupchat\"><![CDATA[[c35 THE GAME "
           "WILL NOW START]]></msg></iq>";
    // a]]>b becomes two CDATA sections: the first holds a]] and the second starts with >, so no
    // ]]> sits inside a section.
    QTest::newRow("GroupMessage terminator")
        << Wire::GroupMessage(conf, "lobby", "a]]>b", "ZEPO13_0")
        << "<iq type=\"get\" id=\"ZEPO13_0\" to=\"conference.example.org/chat\" "
           "vell-protocol=\"chat\"><msg room=\"lobby\" type=\"groupchat\"><![CDATA[a]]]]>"
           "<![CDATA[>b]]></msg></iq>";
}

void WireTest::outgoing()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

void WireTest::messageId_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<QString>("id");
    QTest::newRow("zero") << 0.0 << "ZEPO13_0";
    // 42.5/9999 scaled by 9999 is 42.5 and gives 42, so the id is the fraction times 9999,
    // truncated.
    QTest::newRow("42") << 42.5 / 9999 << "ZEPO13_42";
    // 0.99999999 × 9999 is just under 9999, so the largest id is 9998.
    QTest::newRow("highest") << 0.99999999 << "ZEPO13_9998";
}

void WireTest::messageId()
{
    QFETCH(double, r);
    QFETCH(QString, id);
    QCOMPARE(Wire::MessageId(r), id);
}

void WireTest::cdataStaysWellFormed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("terminator") << "[c90 ]]>evil<x/> [a0a has joined the game!";
    QTest::newRow("two") << "]]>]]>";
    QTest::newRow("brackets") << "]]]>>";
    QTest::newRow("markup") << "<iq type='set'/>&amp;";
}

void WireTest::cdataStaysWellFormed()
{
    QFETCH(QString, text);
    // The message is parsed as XML. Joining every Characters token, CDATA sections included, must
    // give back the original text.
    QXmlStreamReader reader(Wire::GroupMessage("c@x/y", "lobby", text, "ZEPO13_1"));
    QString body;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            body += reader.text();
    }
    // A terminator left inside one section would end it early, and the reader would report a parse
    // error.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(body, text);
}

void WireTest::markers_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<bool>("found");
    const QString greeting =
        "<?xml version=\"1.0\"?><stream:stream xmlns:stream=\"http://etherx.jabber.org/streams\" "
        "xmlns=\"jabber:client\" from=\"example.org\" version=\"1.0\" id=\"" +
        QString(40, u'a') +
        "\"><stream:features xmlns:stream='http://etherx.jabber.org/streams'><mechanisms "
        "xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism></mechanisms>";
    // The greeting built for the same domain and stream id must occur inside the real greeting a
    // server sends.
    const QString ourGreeting = Wire::ServerGreeting("example.org", QString(40, u'a'));
    QTest::newRow("greeting") << ourGreeting << greeting << true;
    // A different stream id must not match, so the greeting check depends on the id.
    QTest::newRow("greeting other id")
        << Wire::ServerGreeting("example.org", QString(40, u'b')) << greeting << false;
    // The bind offer is found even when another feature follows it.
    QTest::newRow("bind offer among others")
        << QString::fromUtf16(Wire::BindOffer)
        << "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/><x/>" << true;
    QTest::newRow("self presence")
        << Wire::SelfPresence("Vexa", "lobby")
        << "<iq><chatuser nick='Vexa' initial='yes' role='participant' room='lobby'/></iq>" << true;
    // SelfPresence escapes the nick, so Q&A matches the Q&amp;A found in the chunk.
    QTest::newRow("self presence escaped")
        << Wire::SelfPresence("Q&A", "lobby")
        << "<iq><chatuser nick='Q&amp;A' initial='yes' role='participant' room='lobby'/></iq>"
        << true;
    QTest::newRow("room full")
        << QString::fromUtf16(Wire::RoomFullError)
        << "<iq type='error'><chatuser nick='a' room='b'/><error vell-error='room-full'/></iq>"
        << true;
    QTest::newRow("join") << QString::fromUtf16(Wire::JoinCommand)
                          << "<iq><msg type='groupchat' from='a' room='b'>/join</msg></iq>" << true;
    // Only the exact command matches: neither /joined nor /JOIN counts as /join.
    QTest::newRow("joined is not join")
        << QString::fromUtf16(Wire::JoinCommand)
        << "<iq><msg type='groupchat' from='a' room='b'>/joined</msg></iq>" << false;
    QTest::newRow("JOIN is not join")
        << QString::fromUtf16(Wire::JoinCommand)
        << "<iq><msg type='groupchat' from='a' room='b'>/JOIN</msg></iq>" << false;
    // The spelling with a zero has a marker of its own.
    QTest::newRow("j0in") << QString::fromUtf16(Wire::J0inCommand)
                          << "<iq><msg type='groupchat' from='a' room='b'>/j0in</msg></iq>" << true;
}

void WireTest::markers()
{
    QFETCH(QString, marker);
    QFETCH(QString, chunk);
    QFETCH(bool, found);
    // The marker comes first and the chunk second.
    QCOMPARE(Contains(marker, chunk), found);
}

void WireTest::fields()
{
    const QString chunk = "<iq type='set'><msg type='groupchat' from='Tom &amp; Jerry' "
                          "room='lobby'>Rock &amp; Roll</msg></iq>";
    // Attribute values and the body come back with &amp; decoded.
    QCOMPARE(RoomLineReader::sender(chunk), "Tom & Jerry");
    QCOMPARE(RoomLineReader::room(chunk), "lobby");
    QCOMPARE(RoomLineReader::body(chunk, "lobby"), "Rock & Roll");
    // body returns an empty string when the chunk is for a different room.
    QCOMPARE(RoomLineReader::body(chunk, "other"), "");
    // With no from attribute, sender is an empty string.
    QCOMPARE(RoomLineReader::sender("<iq/>"), "");
}

void WireTest::credential_data()
{
    QTest::addColumn<QString>("jid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << ""
                           << "" << QByteArray("\0\0", 2);
    // 1 + 5 + 1 + 2 = 9 bytes.
    QTest::newRow("five and two") << "a@b.c"
                                  << "pw" << QByteArray("\0a@b.c\0pw", 9);
    // The jid is encoded as UTF-8 before base64; its two-byte character makes 1 + 8 + 1 + 1 = 11
    // bytes.
    QTest::newRow("utf-8") << QString::fromUtf8("bj\xC3\xB6rn@x") << "p"
                           << QByteArray("\0bj\xC3\xB6rn@x\0p", 11);
}

void WireTest::credential()
{
    QFETCH(QString, jid);
    QFETCH(QString, password);
    QFETCH(QByteArray, bytes);
    // credential returns base64 as text, so the expected bytes are encoded the same way and
    // compared as Latin-1 text.
    QCOMPARE(ChatConnection::credential(jid, password), QString::fromLatin1(bytes.toBase64()));
}

QTEST_APPLESS_MAIN(WireTest)
#include "tst_wire.moc"
