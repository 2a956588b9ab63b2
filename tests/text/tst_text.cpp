/*
 * Data-driven tests for the text helpers: substring extraction between markers, plain containment,
 * bounds-checked list access, comb sort and its gap sequence, leading-number parsing, and decoding
 * and escaping of XML text. Each _data slot fills a table of named rows, and the matching slot
 * fetches one row at a time and compares it with the helper's result. Many rows pin edge cases:
 * empty input, missing markers, out-of-range indices, references that must be left as written, and
 * inputs long enough that a slow scan would show.
 */
#include "text/CombSort.h"
#include "text/LeadingNumber.h"
#include "text/ListItem.h"
#include "text/Substring.h"
#include "text/XmlText.h"

#include <QTest>

class TextTest : public QObject
{
    Q_OBJECT

private slots:
    void between_data();
    void between();
    void contains();
    void listItem();
    void combSortGaps_data();
    void combSortGaps();
    void combSort_data();
    void combSort();
    void leadingNumber_data();
    void leadingNumber();
    void decode_data();
    void decode();
    void escape();
};

void TextTest::between_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("answer") << "A: "
                            << "."
                            << "A: Paris."
                            << "Paris";
    // Between stops at the first end after the start, so the '.' in "St." cuts the answer short.
    QTest::newRow("first end after start") << "A: "
                                           << "."
                                           << "A: St. Louis."
                                           << "St";
    QTest::newRow("no start") << "A: "
                              << "."
                              << "Paris."
                              << "";
    QTest::newRow("no end") << "A: "
                            << "."
                            << "A: Paris"
                            << "";
    QTest::newRow("end right after start") << "A: "
                                           << "."
                                           << "A: ."
                                           << "";
    // An end marker before the start does not count, because the search for the end begins after
    // the start.
    QTest::newRow("end before start ignored") << "A: "
                                              << "."
                                              << ".x A: Rome."
                                              << "Rome";
    QTest::newRow("room") << "' room='"
                          << "'"
                          << "<msg from='a' room='lobby'>"
                          << "lobby";
    // The end is searched for only after the whole start marker, so the 'b' inside "ab" does not
    // close it and the result is empty.
    QTest::newRow("end searched after whole start") << "ab"
                                                    << "b"
                                                    << "ab"
                                                    << "";
    QTest::newRow("empty source") << "A: "
                                  << "."
                                  << ""
                                  << "";
    // The start marker comes after 40000 characters, and the value between the markers must still
    // be found.
    QTest::newRow("long text") << "<"
                               << ">" << QString(40000, u'x') + "<y>"
                               << "y";
}

void TextTest::between()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(Between(start, end, source), expected);
}

void TextTest::contains()
{
    QVERIFY(Contains(u"/join", u"x'>/join</msg>"));
    // Matching is case-sensitive.
    QVERIFY(!Contains(u"/join", u"x'>/JOIN</msg>"));
    // An empty needle is found in any text, while a nonempty one is never found in empty text.
    QVERIFY(Contains(u"", u"anything"));
    QVERIFY(!Contains(u"a", u""));
}

void TextTest::listItem()
{
    const QStringList list{"a", "b"};
    QCOMPARE(ListItem(list, 1), "b");
    // Indices past the end or below zero give an empty string.
    QCOMPARE(ListItem(list, 2), "");
    QCOMPARE(ListItem(list, -1), "");
}

void TextTest::combSortGaps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("gaps");
    // Each row lists the gaps produced by applying CombSortNextGap repeatedly from the count down
    // to 1. For example, 10 gives 7, 5, 3, 2, 1, and both 13 and 14 step straight to 11.
    QTest::newRow("1") << 1 << QList<int>{1};
    QTest::newRow("3") << 3 << QList<int>{2, 1};
    QTest::newRow("10") << 10 << QList<int>{7, 5, 3, 2, 1};
    QTest::newRow("13") << 13 << QList<int>{11, 8, 6, 4, 3, 2, 1};
    QTest::newRow("14") << 14 << QList<int>{11, 8, 6, 4, 3, 2, 1};
    QTest::newRow("20") << 20 << QList<int>{15, 11, 8, 6, 4, 3, 2, 1};
    QTest::newRow("100") << 100 << QList<int>{76, 58, 44, 33, 25, 19, 14, 11, 8, 6, 4, 3, 2, 1};
}

void TextTest::combSortGaps()
{
    QFETCH(int, count);
    QFETCH(QList<int>, gaps);
    QList<int> seen;
    int gap = count;
    // The do-while takes at least one step, so a count of 1 still records the gap 1.
    do {
        gap = CombSortNextGap(gap);
        seen.append(gap);
    } while (gap > 1);
    QCOMPARE(seen, gaps);
}

void TextTest::combSort_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one") << QStringList{"5"} << false << QStringList{"5"};
    QTest::newRow("empty") << QStringList{} << true << QStringList{};
    QTest::newRow("three") << QStringList{"3", "1", "2"} << false << QStringList{"1", "2", "3"};
    // Without a comparator the values sort as text, so "10" comes before "2".
    QTest::newRow("as text") << QStringList{"9", "10", "2"} << false << QStringList{"10", "2", "9"};
    // With ScoreGreater the same values come out in numeric order: 2, 9, 10.
    QTest::newRow("as scores") << QStringList{"9", "10", "2"} << true
                               << QStringList{"2", "9", "10"};
    QTest::newRow("sorted") << QStringList{"0", "1", "1", "4"} << true
                            << QStringList{"0", "1", "1", "4"};
    QStringList many;
    QStringList manySorted;
    for (int i = 0; i < 100; ++i) {
        // 37 and 100 share no factor, so (i * 37) % 100 visits each of 0 to 99 once; the shuffled
        // list must sort back to 0..99.
        many.append(QString::number((i * 37) % 100));
        manySorted.append(QString::number(i));
    }
    QTest::newRow("hundred scores") << many << true << manySorted;
}

void TextTest::combSort()
{
    QFETCH(QStringList, values);
    QFETCH(bool, numeric);
    QFETCH(QStringList, expected);
    if (numeric)
        CombSort(values, ScoreGreater);
    else
        CombSort(values);
    QCOMPARE(values, expected);
}

void TextTest::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plain") << "5" << 5.0;
    QTest::newRow("leading zero") << "05" << 5.0;
    // Blanks anywhere among the digits are skipped, so " 1 2" reads as 12.
    QTest::newRow("blanks inside") << " 1 2\t\n" << 12.0;
    QTest::newRow("trailing words") << "7 rounds" << 7.0;
    QTest::newRow("decimal") << "2.5x" << 2.5;
    QTest::newRow("exponent") << "1e2" << 100.0;
    // An exponent marker with no digits after it is dropped, leaving 3.
    QTest::newRow("dangling exponent") << "3e" << 3.0;
    QTest::newRow("negative") << "-4" << -4.0;
    // Text that does not begin with a number gives 0, and so does a lone point.
    QTest::newRow("words first") << "five" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
}

void TextTest::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
}

void TextTest::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Paris"
                           << "Paris";
    QTest::newRow("amp") << "Rock &amp; Roll"
                         << "Rock & Roll";
    QTest::newRow("all five") << "&lt;&gt;&quot;&apos;&amp;"
                              << "<>\"'&";
    QTest::newRow("decimal") << "&#65;"
                             << "A";
    QTest::newRow("hex astral") << "&#x1F600;" << QString::fromUtf8("\xF0\x9F\x98\x80");
    // References that would give NUL, a surrogate or a code point above U+10FFFF are kept as
    // written.
    QTest::newRow("nul kept") << "a&#0;b"
                              << "a&#0;b";
    QTest::newRow("surrogate kept") << "&#xD800;"
                                    << "&#xD800;";
    QTest::newRow("out of range kept") << "&#x110000;"
                                       << "&#x110000;";
    // Only the five XML entities are known; any other named entity and a bare '&' pass through
    // unchanged.
    QTest::newRow("unknown entity kept") << "&nbsp;"
                                         << "&nbsp;";
    QTest::newRow("bare ampersand") << "a & b"
                                    << "a & b";
    // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and is not decoded again.
    QTest::newRow("no double decoding") << "&amp;lt;"
                                        << "&lt;";
    // A reference whose ';' lies too far from its '&' is kept: 11 digits are too many, while the
    // next row's 10 digits still decode to A.
    QTest::newRow("';' too far for a reference") << "&#00000000065;"
                                                 << "&#00000000065;";
    QTest::newRow("longest reference") << "&#0000000065;"
                                       << "A";
    // Lone ampersands pass through and the reference after them still decodes, giving four '&' in
    // all.
    QTest::newRow("ampersands then a reference") << "&&&amp;&"
                                                 << "&&&&";
    // each '&' once looked for its ';' to the end of the text: a quarter million took seconds
    QTest::newRow("a quarter million ampersands")
        << QString(256 * 1024, u'&') + "&amp;" << QString(256 * 1024 + 1, u'&');
}

void TextTest::decode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DecodeCharacterData(text), expected);
}

void TextTest::escape()
{
    // Attributes escape both kinds of quote, while character data leaves quotes alone; decoding
    // escaped attribute text gives the original back.
    QCOMPARE(EscapeAttribute("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d&apos;");
    QCOMPARE(EscapeCharacterData("a&b<c>\"d'"), "a&amp;b&lt;c&gt;\"d'");
    QCOMPARE(DecodeCharacterData(EscapeAttribute("Tom & \"Jerry\" <3")), "Tom & \"Jerry\" <3");
}

QTEST_APPLESS_MAIN(TextTest)
#include "tst_text.moc"
