/*
 * Plays whole games through GameFixture with option switches set on game.options() before setUp.
 * One test turns on hints with answer reveals and a quiet stop. The other reads categories from
 * question files in a chosen directory. Each test watches the posted lines and checks the sequence
 * or the lines those options must produce.
 */
#include "GameFixture.h"
#include "game/AnswerHint.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Field = Panel::Field;
using namespace GameLinesSeen;

/// Whole games with the options beyond the classic game turned on.
class GameOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void hintsRevealAndQuietStop();
    void ownCategoryPlays();
};

// With these rules and five rounds, each question is followed by a hinted copy. ann answers Q1
// only after its hint. Q2 and Q3 go unanswered and their answers are told. After those two the
// game ends early, with ann's single point.
void GameOptionsTest::hintsRevealAndQuietStop()
{
    GameFixture game;
    game.options().rules.hints = true;
    game.options().rules.revealAfter = 2;
    game.options().rules.quietStop = 2;
    QVERIFY(game.setUp("Arts", "5"));
    PlayerClient &ann = game.addPlayer("ann");
    QStringList answers; // each question's answer, as it was asked
    game.onMasterLine([&](const QString &line) {
        if (line.startsWith("[f38 CATEGORY IS")) {
            ann.say("/join");
        } else if (isQuestion(line) && !line.contains("HINT:")) {
            answers.append(game.panel().text(Field::Answer));
        } else if (line.startsWith("Q1: ") && line.contains("HINT:")) {
            ann.say(answers.first()); // the first question is answered once hinted
        }
    });
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    // Three answers were recorded: the game stopped after Q3 although five rounds were set.
    QCOMPARE(answers.size(), 3);
    const auto asked = [&](int number) {
        return game.lines().filter(QRegularExpression(QString("^Q%1: ").arg(number)));
    };
    const QString q2 = asked(2).first();
    const QString q3 = asked(3).first();
    const QStringList expected{
        Announce,
        "[f38 CATEGORY IS Arts",
        "[c90 ann [a0a has joined the game!",
        "[c35 THE GAME WILL NOW START",
        "[c35 5 rounds of trivia questions",
        asked(1).at(0),
        asked(1).at(0) + " [a0a HINT: " + AnswerHint::hint(answers.at(0), 0),
        "[c90 ann [00a got the correct answer! 1pt!",
        q2,
        q2 + " [a0a HINT: " + AnswerHint::hint(answers.at(1), 0),
        "[c35 NOBODY GOT IT. THE ANSWER WAS: " + answers.at(1),
        q3,
        q3 + " [a0a HINT: " + AnswerHint::hint(answers.at(2), 0),
        "[c35 NOBODY GOT IT. THE ANSWER WAS: " + answers.at(2),
        // two told answers in a row: the room has gone quiet, and the game ends as games end
        "[a00 THE GAME HAS ENDED. DISPLAYING SCORES:",
        "[0a0 ann = 1",
        "[a00 THE WINNER IS ann WITH 1 POINTS!",
        Hint,
    };
    QCOMPARE(game.lines(), expected);
    QVERIFY(!game.master().state().questionLocked);
}

// Copies the Arts, Food and Internet files into a temporary directory. It adds a Space Travel file
// with one question and an empty file with an unusual name, then plays a one-round Space Travel
// game.
void GameOptionsTest::ownCategoryPlays()
{
    QTemporaryDir questions;
    // The macro is a string literal joined to the file pattern, giving each source file's path.
    for (const char *name : {"Arts", "Food", "Internet"})
        QVERIFY(QFile::copy(QString(VEXA_QUESTIONS "/%1.txt").arg(name),
                            questions.filePath(QString(name) + ".txt")));
    QFile space(questions.filePath("Space Travel.txt"));
    QVERIFY(space.open(QIODevice::WriteOnly));
    // A question line followed by its answer line, which starts with A:.
    space.write("Which planet is called the red planet?\nA: Mars.\n");
    space.close();
    // A name that begins like a posted line's bracketed prefix and holds a Unicode control
    // character must not become a category; the notice names it instead.
    QFile hidden(questions.filePath(QString("[f38 Pwned\u202E.txt")));
    QVERIFY(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    GameFixture game;
    game.options().ownCategories = true;
    game.options().questionsDirectories = {questions.path()};
    QVERIFY(game.setUp("Space Travel", "1"));
    // The categories are the file names without .txt, in alphabetical order, and the odd file is
    // not among them.
    QCOMPARE(game.master().categories(), (QStringList{"Arts", "Food", "Internet", "Space Travel"}));
    QVERIFY(game.panel().text(Field::Notice).contains("Pwned"));
    game.addEagerPlayer("ann");
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    QVERIFY(game.posted("[f38 CATEGORY IS Space Travel"));
    QVERIFY(game.posted("Q1: [0a0 Which planet is called the red planet?"));
    QVERIFY(game.posted("[a00 THE WINNER IS ann WITH 1 POINTS!"));
}

QTEST_GUILESS_MAIN(GameOptionsTest)
#include "tst_game_options.moc"
