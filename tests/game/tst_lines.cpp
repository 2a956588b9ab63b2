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
    const GameLines dialect(true);
    const GameLines standard(false);
    const auto row = [&](const char *name, auto make) {
        QTest::newRow(name) << make(dialect) << make(standard);
    };
    row("announce", [](const GameLines &l) { return l.announce(); });
    row("category", [](const GameLines &l) { return l.category("Arts"); });
    row("nobody", [](const GameLines &l) { return l.nobody(); });
    row("start", [](const GameLines &l) { return l.start(); });
    row("rounds", [](const GameLines &l) { return l.rounds("05"); });
    row("question", [](const GameLines &l) { return l.question(3, "Who painted it?"); });
    row("ended", [](const GameLines &l) { return l.ended(); });
    row("score", [](const GameLines &l) { return l.score("alice", "3"); });
    row("winner", [](const GameLines &l) { return l.winner("alice", "3"); });
    row("restart hint", [](const GameLines &l) { return l.restartHint(); });
    row("joined", [](const GameLines &l) { return l.joined("ann"); });
    row("already", [](const GameLines &l) { return l.already("ann"); });
    row("left", [](const GameLines &l) { return l.left("ann"); });
    row("correct", [](const GameLines &l) { return l.correct("ann"); });
    // a name that looks like a code is a name: it stays as typed
    row("player named like a code", [](const GameLines &l) { return l.joined("[abc x"); });
    row("question like a code", [](const GameLines &l) { return l.question(1, "[f38 what?"); });
    row("hinted question",
        [](const GameLines &l) { return l.hintedQuestion(2, "Who painted it?", "L_______"); });
    row("revealed", [](const GameLines &l) { return l.revealed("Paris"); });
    row("top", [](const GameLines &l) {
        return l.top({l.topEntry(1, "ann", 12, 5, 2), l.topEntry(2, "%3 bob", 9, 4, 1)});
    });
    row("empty top", [](const GameLines &l) { return l.top({}); });
    row("totals", [](const GameLines &l) { return l.totals("ann", 12, 5, 2); });
}

void LinesTest::lines()
{
    QFETCH(QString, styled);
    QFETCH(QString, plain);
    static const QHash<QString, QPair<QString, QString>> expected{
        {"announce",
         {"[f38 TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME.",
          "TRIVIA GAME WILL START IN 1 minute. TYPE /join IF YOU WANT TO JOIN THE GAME."}},
        {"category", {"[f38 CATEGORY IS Arts", "CATEGORY IS Arts"}},
        {"nobody",
         {"[c35 NOBODY JOINED THE GAME. THE GAME WILL END!",
          "NOBODY JOINED THE GAME. THE GAME WILL END!"}},
        {"start", {"[c35 THE GAME WILL NOW START", "THE GAME WILL NOW START"}},
        {"rounds", {"[c35 05 rounds of trivia questions", "05 rounds of trivia questions"}},
        {"question", {"Q3: [0a0 Who painted it?", "Q3: Who painted it?"}},
        {"ended",
         {"[a00 THE GAME HAS ENDED. DISPLAYING SCORES:", "THE GAME HAS ENDED. DISPLAYING SCORES:"}},
        {"score", {"[0a0 alice = 3", "alice = 3"}},
        {"winner",
         {"[a00 THE WINNER IS alice WITH 3 POINTS!", "THE WINNER IS alice WITH 3 POINTS!"}},
        {"restart hint",
         {"[c35 TYPE /restart TO PLAY A NEW GAME", "TYPE /restart TO PLAY A NEW GAME"}},
        {"joined", {"[c90 ann [a0a has joined the game!", "ann has joined the game!"}},
        {"already",
         {"[c90 ann [a0a you have already joined the game!",
          "ann you have already joined the game!"}},
        {"left", {"[c90 ann [a0a has left the game!", "ann has left the game!"}},
        {"correct",
         {"[c90 ann [00a got the correct answer! 1pt!", "ann got the correct answer! 1pt!"}},
        {"player named like a code",
         {"[c90 [abc x [a0a has joined the game!", "[abc x has joined the game!"}},
        {"question like a code", {"Q1: [0a0 [f38 what?", "Q1: [f38 what?"}},
        {"hinted question",
         {"Q2: [0a0 Who painted it? [a0a HINT: L_______", "Q2: Who painted it? HINT: L_______"}},
        {"revealed",
         {"[c35 NOBODY GOT IT. THE ANSWER WAS: Paris", "NOBODY GOT IT. THE ANSWER WAS: Paris"}},
        {"top",
         {"[f38 TOP PLAYERS: 1. ann 12 pts, 5 games, 2 wins; 2. %3 bob 9 pts, 4 games, 1 wins",
          "TOP PLAYERS: 1. ann 12 pts, 5 games, 2 wins; 2. %3 bob 9 pts, 4 games, 1 wins"}},
        {"empty top",
         {"[f38 NO GAMES RECORDED IN THIS ROOM YET", "NO GAMES RECORDED IN THIS ROOM YET"}},
        {"totals",
         {"[c90 ann [a0a has 12 pts from 5 games and 2 wins",
          "ann has 12 pts from 5 games and 2 wins"}},
    };
    const auto want = expected.value(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(styled, want.first);
    QCOMPARE(plain, want.second);
}

QTEST_APPLESS_MAIN(LinesTest)
#include "tst_lines.moc"
