/*
 * Tests StanzaSplitter, which takes raw bytes from the chat socket in chunks of any size and
 * returns complete top-level pieces: the stream greeting with its features, each stanza, and a
 * closing stream tag. A recorded session is fed whole, byte by byte and in random chunk sizes. The
 * output must equal the original pieces, with nothing left pending. Other tests pin down the edge
 * cases: a greeting held back until its features end, markup-like text inside quotes, CDATA,
 * comments and processing instructions, random noise that must not grow the buffer, and elements
 * over the size limit that are dropped and counted.
 */
#include "dialect/StanzaSplitter.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The greeting counts as one piece once its stream:features element closes, even though
// stream:stream itself stays open.
const QByteArray Greeting =
    "<?xml version=\"1.0\"?><stream:stream xmlns:stream=\"http://etherx.jabber.org/streams\" "
    "xmlns=\"jabber:client\" from=\"x.org\" version=\"1.0\" id=\"abc\"><stream:features "
    "xmlns:stream='http://etherx.jabber.org/streams'><mechanisms "
    "xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism></mechanisms>"
    "</stream:features>";
const QByteArray Success = "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mobile='0'/>";
const QByteArray Restart =
    "<?xml version=\"1.0\"?><stream:stream xmlns:stream=\"http://etherx.jabber.org/streams\" "
    "id=\"def\"><stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
    "</stream:features>";
const QByteArray Bound = "<iq type='result' id='0'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                         "<jid>gm@x.org/Marvesk</jid></bind></iq>";
const QByteArray Session = "<iq type='result' id='1'/>";
// Every > and end tag before the last one sits inside an attribute value, CDATA, a comment or a
// processing instruction. The first CDATA end is followed by a literal ]]> in text, so the only
// real end is the final </iq>.
const QByteArray Tricky = "<iq from='a>b' x=\"'/>\"><msg type='groupchat' from='bob' "
                          "room='r'><![CDATA[</msg></iq> ]]>]]><!-- </iq> --><?pi </iq>?>"
                          "/join</msg></iq>";
const QByteArray Join = "<iq type='set'><msg type='groupchat' from='ann' room='r'>/join</msg></iq>";
const QByteArray Answer =
    "<iq type='set'><msg type='groupchat' from='bj\xC3\xB6rn' room='r'>Paris</msg></iq>";

// The pieces that splitting recorded() must give back, in order.
const QList<QByteArray> Session1{Greeting, Success, Restart, Bound, Session, Tricky, Join, Answer};

QByteArray recorded()
{
    // what the server sent, with the blanks and keep-alives that lie between elements
    QByteArray all;
    for (const QByteArray &piece : Session1)
        all += piece + (piece == Greeting ? "" : "\n ");
    return all;
}

} // namespace

class SplitterTest : public QObject
{
    Q_OBJECT

private slots:
    void segmentation_data();
    void segmentation();
    void greetingWaitsForFeatures();
    void streamEndPassesAlone();
    void garbageIsBounded();
    void overlongElementIsDropped();
    void limitHoldsForAnySegmentation_data();
    void limitHoldsForAnySegmentation();
    void commentOpenerDoesNotClose();
};

void SplitterTest::segmentation_data()
{
    QTest::addColumn<int>("maxSegment");
    QTest::newRow("whole") << 0;
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("small segments") << 7;
    QTest::newRow("random segments") << 97;
}

void SplitterTest::segmentation()
{
    QFETCH(int, maxSegment);
    const QByteArray all = recorded();
    StanzaSplitter splitter;
    QList<QByteArray> pieces;
    // Seeding with maxSegment makes each row cut the bytes the same way on every run; the "whole"
    // row never uses the generator.
    QRandomGenerator random(maxSegment);
    for (qsizetype at = 0; at < all.size();) {
        // Chunk lengths run from 1 to maxSegment, and 0 means the whole recording in one feed. A
        // mid past the end just yields fewer bytes.
        const qsizetype length = maxSegment == 0 ? all.size() : 1 + random.bounded(maxSegment);
        pieces += splitter.feed(all.mid(at, length));
        at += length;
    }
    QCOMPARE(pieces, Session1);
    // The recording ends in whitespace, and none of it may stay held back.
    QCOMPARE(splitter.pending(), 0);
}

void SplitterTest::greetingWaitsForFeatures()
{
    StanzaSplitter splitter;
    // Splits right before the features element. The first half holds a complete stream:stream
    // start tag, yet yields nothing.
    const qsizetype header = Greeting.indexOf("<stream:features");
    QVERIFY(splitter.feed(Greeting.left(header)).isEmpty());
    // The greeting comes back whole, including the part fed earlier, followed by the next stanza
    // from the same feed.
    QCOMPARE(splitter.feed(Greeting.mid(header) + Success), (QList<QByteArray>{Greeting, Success}));
}

void SplitterTest::streamEndPassesAlone()
{
    StanzaSplitter splitter;
    splitter.feed(Greeting);
    // The closing stream tag has no start tag of its own among the stanzas, yet it comes out as a
    // separate piece.
    QCOMPARE(splitter.feed(Session + "</stream:stream>"),
             (QList<QByteArray>{Session, "</stream:stream>"}));
}

void SplitterTest::garbageIsBounded()
{
    // A limit of 4096 held bytes. The check below allows at most one 512-byte feed above it.
    StanzaSplitter splitter(4096);
    splitter.feed(Greeting);
    QRandomGenerator random(1);
    for (int round = 0; round < 200; ++round) {
        QByteArray noise(512, Qt::Uninitialized);
        for (char &c : noise)
            c = "<>/'\"!?-[]x "[random.bounded(12)];
        splitter.feed(noise);
        QVERIFY(splitter.pending() <= 4096 + 512);
    }
    // a new connection starts clean
    splitter.reset();
    // Fed without any greeting first, Join still comes out as one piece.
    QCOMPARE(splitter.feed(Join), QList<QByteArray>{Join});
}

void SplitterTest::overlongElementIsDropped()
{
    StanzaSplitter splitter(1024);
    splitter.feed(Greeting);
    // 9 + 5000 bytes with no end exceed the 1024 limit. Nothing is returned, and the held bytes
    // are cut back below the limit.
    QVERIFY(splitter.feed("<iq><msg>" + QByteArray(5000, 'x')).isEmpty());
    // The dropped element is counted once.
    QCOMPARE(splitter.overflows(), 1);
    QVERIFY(splitter.pending() < 1024);
    // the rest of the long element ends in stray end tags, then traffic flows again
    QCOMPARE(splitter.feed("yyy</msg></iq>" + Join), QList<QByteArray>{Join});
}

void SplitterTest::limitHoldsForAnySegmentation_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("kept");
    // Read sizes of 0 (all at once), 1, 64 and 700, each against three element lengths around the
    // 1024 limit.
    for (const int segment : {0, 1, 64, 700}) {
        const QByteArray reads =
            segment == 0 ? "at once" : QByteArray::number(segment) + "-byte reads";
        QTest::newRow(reads + ", longer than the limit") << segment << 1500 << false;
        // An element of exactly 1024 bytes is still kept, so the limit includes its own value.
        QTest::newRow(reads + ", at the limit") << segment << 1024 << true;
        // found by fuzzing: the byte that ended a piece was let through before the check
        QTest::newRow(reads + ", a byte over the limit") << segment << 1025 << false;
    }
}

void SplitterTest::limitHoldsForAnySegmentation()
{
    QFETCH(int, segment);
    QFETCH(int, length);
    QFETCH(bool, kept);
    const QByteArray open = "<iq><msg>";
    const QByteArray close = "</msg></iq>";
    // Padded with x so the total is exactly length; for 1025 that is 9 + 1005 + 11.
    const QByteArray element = open + QByteArray(length - open.size() - close.size(), 'x') + close;
    QCOMPARE(element.size(), length);
    StanzaSplitter splitter(1024);
    splitter.feed(Greeting);
    QList<QByteArray> pieces;
    const QByteArray all = element + Join;
    // With segment 0 the element and Join go in together in one call.
    const qsizetype step = segment == 0 ? all.size() : segment;
    for (qsizetype at = 0; at < all.size(); at += step)
        pieces += splitter.feed(all.mid(at, step));
    // Join follows the element in the same bytes and must come out in every case, so dropping an
    // element never swallows what follows it.
    QCOMPARE(pieces, kept ? (QList<QByteArray>{element, Join}) : QList<QByteArray>{Join});
    QCOMPARE(splitter.overflows(), kept ? 0 : 1);
}

void SplitterTest::commentOpenerDoesNotClose()
{
    // the dashes of "<!--" are not the end of the comment they open
    StanzaSplitter splitter;
    splitter.feed(Greeting);
    // <!---> does not close the comment, so the <\t/> inside it is ignored until -->. The <d/>
    // before it is a complete empty element.
    QCOMPARE(splitter.feed("<d/><!---><\t/>-->" + Join), (QList<QByteArray>{"<d/>", Join}));
    // The shortest comment, <!---->, is skipped whole.
    QCOMPARE(splitter.feed("<!---->" + Join), QList<QByteArray>{Join});
}

// No application object is needed, since the splitter only works on byte arrays.
QTEST_APPLESS_MAIN(SplitterTest)
#include "tst_splitter.moc"
