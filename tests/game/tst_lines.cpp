/*
 * Checks each line builder of GameLines in both dialects. Every data row builds the same line with
 * a GameLines made with true and one made with false. It expects the first to carry bracketed
 * prefixes and the second to hold the same words without them. The test function only compares the
 * two fetched strings with the two wanted ones.
 */
#include "game/GameLines.h"

#include <QTest>

class LinesTest : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void LinesTest::lines_data()
{
    QTest::addColumn<QString>("styled");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("wantStyled");
    QTest::addColumn<QString>("wantPlain");
    // true gives the prefixed dialect, false the plain one.
    const GameLines dialect(true);
    const GameLines standard(false);
    // row calls make once for each dialect, so one lambda covers both expected lines; the auto
    // parameter lets every row pass its own lambda type.
    const auto row = [&](const char *name, const char *styled, const char *plain, auto make) {
        QTest::newRow(name) << make(dialect) << make(standard) << QString(styled) << QString(plain);
    };
    row("announce",
        "[f38 TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME.",
        "TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME.",
        [](const GameLines &l) { return l.announce(); });
    row("category", "[f38 CATEGORY IS Arts", "CATEGORY IS Arts",
        [](const GameLines &l) { return l.category("Arts"); });
    row("nobody", "[c35 NOBODY JOINED THE GAME. THE GAME WILL END!",
        "NOBODY JOINED THE GAME. THE GAME WILL END!",
        [](const GameLines &l) { return l.nobody(); });
    row("start", "[c35 THE GAME WILL NOW START", "THE GAME WILL NOW START",
        [](const GameLines &l) { return l.start(); });
    // rounds takes the limit as text and keeps it as written, so 05 keeps its leading zero.
    row("rounds", "[c35 05 rounds of trivia questions", "05 rounds of trivia questions",
        [](const GameLines &l) { return l.rounds("05"); });
    // The question number comes before any prefix, so the prefixed line also starts with Q3:.
    row("question", "Q3: [0a0 Who painted it?", "Q3: Who painted it?",
        [](const GameLines &l) { return l.question(3, "Who painted it?"); });
    row("ended", "[a00 THE GAME HAS ENDED. DISPLAYING SCORES:",
        "THE GAME HAS ENDED. DISPLAYING SCORES:", [](const GameLines &l) { return l.ended(); });
    row("score", "[0a0 alice = 3", "alice = 3",
        [](const GameLines &l) { return l.score("alice", "3"); });
    row("winner", "[a00 THE WINNER IS alice WITH 3 POINTS!", "THE WINNER IS alice WITH 3 POINTS!",
        [](const GameLines &l) { return l.winner("alice", "3"); });
    row("restart hint", "[c35 TYPE /restart TO PLAY A NEW GAME", "TYPE /restart TO PLAY A NEW GAME",
        [](const GameLines &l) { return l.restartHint(); });
    row("joined", "[c90 ann [a0a has joined the game!", "ann has joined the game!",
        [](const GameLines &l) { return l.joined("ann"); });
    row("already", "[c90 ann [a0a you have already joined the game!",
        "ann you have already joined the game!",
        [](const GameLines &l) { return l.already("ann"); });
    row("left", "[c90 ann [a0a has left the game!", "ann has left the game!",
        [](const GameLines &l) { return l.left("ann"); });
    row("correct", "[c90 ann [00a got the correct answer! 1pt!", "ann got the correct answer! 1pt!",
        [](const GameLines &l) { return l.correct("ann"); });
    // a name or a question that looks like a code stays as typed
    row("player named like a code", "[c90 [abc x [a0a has joined the game!",
        "[abc x has joined the game!", [](const GameLines &l) { return l.joined("[abc x"); });
    row("question like a code", "Q1: [0a0 [f38 what?", "Q1: [f38 what?",
        [](const GameLines &l) { return l.question(1, "[f38 what?"); });
    // The hint follows the question text behind its own prefix.
    row("hinted question", "Q2: [0a0 Who painted it? [a0a HINT: L_______",
        "Q2: Who painted it? HINT: L_______",
        [](const GameLines &l) { return l.hintedQuestion(2, "Who painted it?", "L_______"); });
    row("revealed", "[c35 NOBODY GOT IT. THE ANSWER WAS: Paris",
        "NOBODY GOT IT. THE ANSWER WAS: Paris",
        [](const GameLines &l) { return l.revealed("Paris"); });
    // A name containing %3 must come out unchanged, with no placeholder substitution.
    row("top", "[f38 TOP PLAYERS: 1. ann 12 pts, 5 games, 2 wins; 2. %3 bob 9 pts, 4 games, 1 wins",
        "TOP PLAYERS: 1. ann 12 pts, 5 games, 2 wins; 2. %3 bob 9 pts, 4 games, 1 wins",
        [](const GameLines &l) {
            // topEntry takes rank, name, points, games and wins, and top joins the entries with ";
            // " after its heading.
            return l.top({l.topEntry(1, "ann", 12, 5, 2), l.topEntry(2, "%3 bob", 9, 4, 1)});
        });
    // With no entries, top posts a separate line instead of an empty list.
    row("empty top", "[f38 NO GAMES RECORDED IN THIS ROOM YET",
        "NO GAMES RECORDED IN THIS ROOM YET", [](const GameLines &l) { return l.top({}); });
    row("totals", "[c90 ann [a0a has 12 pts from 5 games and 2 wins",
        "ann has 12 pts from 5 games and 2 wins",
        [](const GameLines &l) { return l.totals("ann", 12, 5, 2); });
}

void LinesTest::lines()
{
    QFETCH(QString, styled);
    QFETCH(QString, plain);
    QFETCH(QString, wantStyled);
    QFETCH(QString, wantPlain);
    QCOMPARE(styled, wantStyled);
    QCOMPARE(plain, wantPlain);
}

QTEST_APPLESS_MAIN(LinesTest)
#include "tst_lines.moc"
