/*
 * Drives the game master's chat dialect with single stanzas and checks the panel, the game state
 * and the lines it posts back. Each test builds a GameMaster with empty options, fills the panel's
 * room, answer and player lists by hand, sets the state flags a running question would have, and
 * then passes one chunk to handleChunk. A QSignalSpy on the room link's posted signal collects
 * every line sent back in order, so the expected output can be compared line by line.
 */
#include "app/GameMaster.h"
#include "dialect/DialectLink.h"

#include <QSignalSpy>
#include <QTest>

using Field = Panel::Field;
using List = Panel::List;

namespace {

// Wraps a groupchat line in the iq envelope the dialect reads. from, body and room go in verbatim,
// so callers pass them already XML-escaped; the default room matches the Room field the tests set.
QString message(const QString &from, const QString &body, const QString &room = "lobby")
{
    return "<iq type='set' from='conference@vexa.local/chat'><msg type='groupchat' from='" + from +
           "' room='" + room + "'>" + body + "</msg></iq>";
}

} // namespace

class TrafficTest : public QObject
{
    Q_OBJECT

private slots:
    void traffic_data();
    void traffic();
    void commandsInOneChunk();
    void rankingByNumber();
    void answerIsReadUnescaped();
};

// Each row starts either in the lobby or in a running game with a locked question, with a player
// list whose scores are all zero, and feeds one chunk. Lobby rows cover /join and /leave; running
// rows check that only a listed player, in the set room, whose whole body equals the answer
// ignoring case, scores.
void TrafficTest::traffic_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QStringList>("playersAfter");
    QTest::addColumn<QStringList>("scoresAfter");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<bool>("answered");

    const QStringList none;
    const QStringList ann{"ann"};
    const QStringList annBob{"ann", "bob"};
    QTest::newRow("join") << false << none << message("ann", "/join") << ann << QStringList{"0"}
                          << QStringList{"[c90 ann [a0a has joined the game!"} << false;
    QTest::newRow("second player")
        << false << ann << message("bob", "/join") << annBob << QStringList{"0", "0"}
        << QStringList{"[c90 bob [a0a has joined the game!"} << false;
    // A zero in place of the o is still taken as /join.
    QTest::newRow("j0in") << false << none << message("ann", "/j0in") << ann << QStringList{"0"}
                          << QStringList{"[c90 ann [a0a has joined the game!"} << false;
    QTest::newRow("already joined")
        << false << ann << message("ann", "/join") << ann << QStringList{"0"}
        << QStringList{"[c90 ann [a0a you have already joined the game!"} << false;
    // A line from the game master's own nickname is ignored, so nothing changes and nothing is
    // posted.
    QTest::newRow("own nickname") << false << none << message("Vexa", "/join") << none << none
                                  << none << false;
    QTest::newRow("escaped name") << false << none << message("Tom &amp; Jerry", "/join")
                                  << QStringList{"Tom & Jerry"} << QStringList{"0"}
                                  << QStringList{"[c90 Tom & Jerry [a0a has joined the game!"}
                                  << false;
    // The command must be the whole body: a trailing blank makes it plain chat.
    QTest::newRow("join with a blank is not a command")
        << false << none << message("ann", "/join ") << none << none << none << false;
    QTest::newRow("leave") << false << annBob << message("ann", "/leave") << QStringList{"bob"}
                           << QStringList{"0"} << QStringList{"[c90 ann [a0a has left the game!"}
                           << false;
    QTest::newRow("leave, not listed")
        << false << ann << message("eve", "/leave") << ann << QStringList{"0"} << none << false;
    QTest::newRow("not a command")
        << false << ann << message("ann", "hello") << ann << QStringList{"0"} << none << false;
    QTest::newRow("restart refused without questions")
        << false << ann << message("ann", "/restart") << ann << QStringList{"0"} << none << false;

    // bob is second in the list, so the second score goes from 0 to 1.
    QTest::newRow("correct, other case")
        << true << annBob << message("bob", "pARIS") << annBob << QStringList{"0", "1"}
        << QStringList{"[c90 bob [00a got the correct answer! 1pt!"} << true;
    QTest::newRow("leading blank")
        << true << ann << message("ann", " Paris") << ann << QStringList{"0"} << none << false;
    QTest::newRow("empty body") << true << ann << message("ann", "") << ann << QStringList{"0"}
                                << none << false;
    QTest::newRow("other room") << true << ann << message("ann", "Paris", "elsewhere") << ann
                                << QStringList{"0"} << none << false;
    QTest::newRow("non-participant")
        << true << ann << message("eve", "Paris") << ann << QStringList{"0"} << none << false;
    QTest::newRow("join during a game")
        << true << ann << message("bob", "/join") << ann << QStringList{"0"} << none << false;
    // While a game runs, /restart is compared with the answer like any other line; being wrong, it
    // changes nothing.
    QTest::newRow("restart during a game is an answer")
        << true << ann << message("ann", "/restart") << ann << QStringList{"0"} << none << false;
    // Leaving during a game removes both the name and the score at the same index.
    QTest::newRow("leave during a game")
        << true << annBob << message("bob", "/leave") << ann << QStringList{"0"}
        << QStringList{"[c90 bob [a0a has left the game!"} << false;
}

void TrafficTest::traffic()
{
    QFETCH(bool, running);
    QFETCH(QStringList, players);
    QFETCH(QString, chunk);
    QFETCH(QStringList, playersAfter);
    QFETCH(QStringList, scoresAfter);
    QFETCH(QStringList, posted);
    QFETCH(bool, answered);

    GameMaster master({});
    Panel &panel = master.panel();
    panel.setText(Field::Room, "lobby");
    panel.setText(Field::Nick, "Vexa");
    panel.setText(Field::Answer, "Paris");
    panel.setList(List::Participants, players);
    // One "0" per player keeps the two lists the same length, since scores are matched to players
    // by index.
    panel.setList(List::Scores, QStringList(players.size(), "0"));
    // questionLocked mirrors running: an open question stays locked until someone answers, which
    // the last checks rely on.
    master.state().gameRunning = running;
    master.state().questionLocked = running;
    // The spy is made before handleChunk so lines posted while it runs are caught; the text is
    // each emission's first argument.
    QSignalSpy lines(&master.link(), &RoomLink::posted);
    master.dialect()->handleChunk(chunk);
    QStringList seen;
    for (const QList<QVariant> &line : lines)
        seen.append(line.first().toString());
    QCOMPARE(seen, posted);
    QCOMPARE(panel.list(List::Participants), playersAfter);
    QCOMPARE(panel.list(List::Scores), scoresAfter);
    // A correct answer sets answered, adds one to the round tally and unlocks the question; every
    // other row leaves all three as they were, and sentCount counts each posted line.
    QCOMPARE(master.state().answered, answered);
    QCOMPARE(master.state().roundTally, answered ? 1 : 0);
    QCOMPARE(master.state().questionLocked, running && !answered);
    QCOMPARE(master.state().sentCount, posted.size());
}

void TrafficTest::commandsInOneChunk()
{
    // two players' lines that arrive together are two pieces, each judged alone
    GameMaster master({});
    master.panel().setText(Field::Room, "lobby");
    master.panel().setText(Field::Answer, "Paris");
    master.dialect()->handleChunk(message("ann", "/join"));
    master.dialect()->handleChunk(message("bob", "/join"));
    QCOMPARE(master.panel().list(List::Participants), (QStringList{"ann", "bob"}));
    // Only gameRunning is set here; the scores list was built by the two joins, one "0" each.
    master.state().gameRunning = true;
    master.dialect()->handleChunk(message("bob", "Paris"));
    master.dialect()->handleChunk(message("ann", "Paris")); // a second correct line scores nothing
    // bob's later correct line, in another case, scores nothing either: the round gives one point,
    // so the tally stays 1.
    master.dialect()->handleChunk(message("bob", "paris"));
    QCOMPARE(master.panel().list(List::Scores), (QStringList{"0", "1"}));
    QCOMPARE(master.state().roundTally, 1);
}

void TrafficTest::rankingByNumber()
{
    GameMaster master({});
    Panel &panel = master.panel();
    panel.setText(Field::Room, "lobby");
    panel.setText(Field::Answer, "Paris");
    panel.setList(List::Participants, {"ann", "bob", "cy"});
    panel.setList(List::Scores, {"2", "9", "9"});
    master.state().gameRunning = true;
    master.dialect()->handleChunk(message("bob", "Paris"));
    // Scores are ordered as numbers: bob's 9 becomes 10, giving 2, 9, 10, where text order would
    // put "10" before "2" and "9".
    QCOMPARE(master.state().sortedScores, (QStringList{"2", "9", "10"}));
    QCOMPARE(master.state().highest, "10");
}

void TrafficTest::answerIsReadUnescaped()
{
    GameMaster master({});
    Panel &panel = master.panel();
    panel.setText(Field::Room, "R&D");
    panel.setText(Field::Answer, "Rock & Roll");
    panel.setList(List::Participants, {"<ann>"});
    panel.setList(List::Scores, {"0"});
    master.state().gameRunning = true;
    // The sender, body and room all arrive escaped; they are unescaped before being compared with
    // the panel's room, answer and participant list.
    master.dialect()->handleChunk(message("&lt;ann&gt;", "rock &amp; roll", "R&amp;D"));
    // text3 keeps the body and text2 the room, both unescaped; the answer matched despite its
    // case, so <ann> scores 1.
    QCOMPARE(master.state().text3, "rock & roll");
    QCOMPARE(master.state().text2, "R&D");
    QCOMPARE(panel.list(List::Scores), QStringList{"1"});
}

QTEST_GUILESS_MAIN(TrafficTest)
#include "tst_traffic.moc"
