/*
 * Tests for XmlStreamParser, the incremental reader of an XMPP stream. Bytes may arrive in pieces
 * of any size, and each feed returns the events completed so far: the stream opening, each
 * top-level stanza once its end tag arrives, the stream close, or an error. Limits on stanza size,
 * nesting depth and elements per stanza turn oversized input into an Error event; after an error
 * the parser is broken and returns nothing for further input. restart() prepares it to read a
 * fresh stream header.
 */
#include "xml/XmlStreamParser.h"

#include <QTest>

using Kind = XmlStreamParser::Event::Kind;

namespace {

// The header carries id='x', which the opening event must expose as an attribute.
const QByteArray Header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                          "xmlns:stream='http://etherx.jabber.org/streams' id='x'>";

QList<Kind> kinds(const QList<XmlStreamParser::Event> &events)
{
    QList<Kind> out;
    for (const auto &event : events)
        out.append(event.kind);
    return out;
}

// These limits are small enough that 64 KiB of data (over 16 KiB), 20 nested levels (over 8) or
// 100 child elements (over 50) each break one of them.
XmlStreamParser::Limits small()
{
    XmlStreamParser::Limits limits;
    limits.stanzaBytes = 16 * 1024;
    limits.depth = 8;
    limits.elementsPerStanza = 50;
    return limits;
}

} // namespace

class XmlTest : public QObject
{
    Q_OBJECT

private slots:
    void stanzasAsTheyComplete();
    void namespacesAndText();
    void restartBeginsANewStream();
    void limits_data();
    void limits();
    void keepAlivesDoNotAddUp();
};

void XmlTest::stanzasAsTheyComplete()
{
    XmlStreamParser parser;
    const QByteArray stream = Header + "<a x='1'><b/>text</a> <c/></stream:stream>";
    QList<XmlStreamParser::Event> events;
    // Feeding one byte at a time checks that no result depends on where the input is split.
    for (const char byte : stream)
        events += parser.feed(QByteArray(1, byte));
    QCOMPARE(kinds(events),
             (QList<Kind>{Kind::StreamOpened, Kind::Stanza, Kind::Stanza, Kind::StreamClosed}));
    QCOMPARE(events.at(0).element.attribute(u"id"), "x");
    QCOMPARE(events.at(1).element.name, "a");
    QCOMPARE(events.at(1).element.attribute(u"x"), "1");
    // Only a's own text is gathered here, while b counts as a child.
    QCOMPARE(events.at(1).element.text, "text");
    QCOMPARE(events.at(1).element.children.size(), 1);
    QCOMPARE(events.at(2).element.name, "c");
}

void XmlTest::namespacesAndText()
{
    XmlStreamParser parser;
    const auto events =
        parser.feed(Header + "<message><body>a &amp; b &lt;3 &#x1F600;</body><x xmlns='urn:other'/>"
                             "<![CDATA[<raw>]]></message>");
    QCOMPARE(events.size(), 2);
    const XmlElement &message = events.at(1).element;
    QCOMPARE(message.namespaceUri, "jabber:client");
    QCOMPARE(message.child(u"body")->text, QString::fromUtf8("a & b <3 \xF0\x9F\x98\x80"));
    // Children are found by both name and namespace, and x lies in urn:other rather than the
    // default jabber:client.
    QVERIFY(message.child(u"x", u"urn:other"));
    QVERIFY(!message.child(u"x", u"jabber:client"));
    // CDATA content becomes the element's text as written, without the markup inside it being
    // parsed.
    QCOMPARE(message.text, "<raw>");
}

void XmlTest::restartBeginsANewStream()
{
    XmlStreamParser parser;
    QCOMPARE(kinds(parser.feed(Header + "<success/>")),
             (QList<Kind>{Kind::StreamOpened, Kind::Stanza}));
    // After restart the parser expects a new header, as XMPP requires after a successful login.
    parser.restart();
    QCOMPARE(kinds(parser.feed(Header + "<features/>")),
             (QList<Kind>{Kind::StreamOpened, Kind::Stanza}));
}

void XmlTest::limits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The why column is text that the error message must contain; an empty why matches any
    // message, so those rows only require an error.
    QTest::newRow("an element without end") << "<a>" + QByteArray(64 * 1024, 'x') << "longer";
    QTest::newRow("a start tag without end") << "<a b='" + QByteArray(64 * 1024, 'x') << "longer";
    QTest::newRow("nesting") << QByteArray("<a>").repeated(20) << "deeper";
    QTest::newRow("many elements") << "<a>" + QByteArray("<b/>").repeated(100) + "</a>"
                                   << "elements";
    QTest::newRow("a document type")
        << QByteArray("<!DOCTYPE a [<!ENTITY e 'x'>]>") << "document type";
    QTest::newRow("an entity of its own") << QByteArray("<a>&e;</a>") << "";
    QTest::newRow("not XML") << QByteArray("<a></b>") << "";
}

void XmlTest::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    XmlStreamParser parser(small());
    QList<XmlStreamParser::Event> events;
    // A document type has to come before any stream header, so it is fed without one.
    const QByteArray stream = bytes.startsWith("<!DOCTYPE") ? bytes : Header + bytes;
    // Feeding 1000 bytes at a time makes the limits trip on data held across feeds.
    for (qsizetype at = 0; at < stream.size(); at += 1000)
        events += parser.feed(stream.mid(at, 1000));
    QVERIFY(!events.isEmpty());
    QCOMPARE(events.last().kind, Kind::Error);
    QVERIFY2(events.last().error.contains(why), qPrintable(events.last().error));
    QVERIFY(parser.isBroken());
    QVERIFY(parser.feed("<c/>").isEmpty()); // nothing more is read
}

void XmlTest::keepAlivesDoNotAddUp()
{
    // blanks between stanzas are held until the next element, but they do not add up over a
    // long stream: each stanza that comes out starts the count afresh
    XmlStreamParser parser(small());
    parser.feed(Header);
    // If blanks added up, 100 rounds of 1000 would hold 100,000 bytes, well over the 16 KiB stanza
    // limit.
    for (int i = 0; i < 100; ++i) {
        for (int blank = 0; blank < 1000; ++blank)
            QVERIFY(parser.feed(" ").isEmpty());
        QCOMPARE(kinds(parser.feed("<iq type='result'/>")), QList<Kind>{Kind::Stanza});
    }
}

QTEST_APPLESS_MAIN(XmlTest)
#include "tst_xml.moc"
