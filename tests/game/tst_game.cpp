/*
 * Drives whole trivia games end to end through GameFixture. Each test sets a category and a round
 * limit, adds player clients, and registers an onMasterLine callback, so players join, answer or
 * leave exactly when a given posted line appears. The test then waits, with a timeout, for a
 * closing line. It compares the posted lines, the master's state variables and the panel fields
 * with what the game must have done. Cases cover a tie, an empty game, players leaving, a nested
 * restart, cut links, refused starts, used-up rounds and a game begun by AutoPilot.
 */
#include "GameFixture.h"
#include "app/AutoPilot.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using Field = Panel::Field;
using namespace std::chrono_literals;

using namespace GameLinesSeen;

class GameTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeGameWithTie();
    void nobodyJoins();
    void everybodyLeaves();
    void winnerIsAmongThoseLeft();
    void restartPlaysNestedGame();
    void cutOffGameStops_data();
    void cutOffGameStops();
    void dropLeavesNoGhosts();
    void exitUnwindsGame();
    void startRefused_data();
    void startRefused();
    void usedUpRoundsNeedRestart();
    void autoPilotPlaysAGame();
};

// Two rounds: ann answers Q1 in capitals and bob answers Q2 as written, so each ends with one
// point and both are named winners. The other player's wrong guess and the repeated right answer
// must add nothing.
void GameTest::wholeGameWithTie()
{
    GameFixture game;
    QVERIFY(game.setUp("Arts", "2"));
    PlayerClient &ann = game.addPlayer("ann");
    PlayerClient &bob = game.addPlayer("bob");
    QStringList questions;
    // Each join waits for the line that reports the previous step rather than for a fixed delay,
    // so the order of joins is fixed.
    game.onMasterLine([&](const QString &line) {
        if (line == "[f38 CATEGORY IS Arts")
            ann.say("/join");
        else if (line == "[c90 ann [a0a has joined the game!")
            bob.say("/join");
        else if (isQuestion(line)) {
            questions.append(line);
            // The answer is read from the panel's Answer field at the moment the question line
            // arrives.
            const QString answer = game.panel().text(Field::Answer);
            // For the first question ann answers and bob guesses wrong; for the second the roles
            // swap.
            PlayerClient &who = questions.size() == 1 ? ann : bob;
            (questions.size() == 1 ? bob : ann).say("certainly wrong");
            // Upper-casing the first answer shows that case does not matter for a match.
            who.say(questions.size() == 1 ? answer.toUpper() : answer);
            who.say(answer); // a second correct line for the same question scores nothing
        }
    });
    game.startSoon();
    // Hint is the last line a finished game posts, so seeing it means the game has run to its end.
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    QCOMPARE(questions.size(), 2);
    // Only the start of each question line is fixed; the whole captured lines are reused in the
    // expected list below.
    QVERIFY(questions.at(0).startsWith("Q1: [0a0 "));
    QVERIFY(questions.at(1).startsWith("Q2: [0a0 "));
    // A tie lists both scores and posts one winner line for each tied player, ann before bob.
    const QStringList expected{
        Announce,
        "[f38 CATEGORY IS Arts",
        "[c90 ann [a0a has joined the game!",
        "[c90 bob [a0a has joined the game!",
        "[c35 THE GAME WILL NOW START",
        "[c35 2 rounds of trivia questions",
        questions.at(0),
        "[c90 ann [00a got the correct answer! 1pt!",
        questions.at(1),
        "[c90 bob [00a got the correct answer! 1pt!",
        "[a00 THE GAME HAS ENDED. DISPLAYING SCORES:",
        "[0a0 ann = 1",
        "[0a0 bob = 1",
        "[a00 THE WINNER IS ann WITH 1 POINTS!",
        "[a00 THE WINNER IS bob WITH 1 POINTS!",
        Hint,
    };
    QCOMPARE(game.lines(), expected);
    QVERIFY(!game.master().isGameRunning());
    QVERIFY(game.panel().isEnabled(Panel::Button::Start));
    // sentCount must equal the number of lines posted in this game, sixteen here.
    QCOMPARE(game.master().state().sentCount, expected.size());
}

// With no one joining, the game stops after the category line and the nobody line, with no scores
// and no hint.
void GameTest::nobodyJoins()
{
    GameFixture game;
    QVERIFY(game.setUp("Food", "1"));
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted("[c35 NOBODY JOINED"), GameTimeoutMs);
    QCOMPARE(game.lines(), (QStringList{Announce, "[f38 CATEGORY IS Food",
                                        "[c35 NOBODY JOINED THE GAME. THE GAME WILL END!"}));
    // The master is back to waiting for an announcement and no longer runs a game.
    QVERIFY(game.master().state().announcePending);
    QVERIFY(!game.master().state().gameRunning);

    // the next game still asks from Q1
    game.addEagerPlayer("ann");
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    QVERIFY(game.posted("Q1: [0a0 "));
    // With a one-round limit only Q1 appears, so the empty game left the question count where it
    // was.
    QVERIFY(!game.posted("Q2: "));
    QVERIFY(game.posted("[a00 THE WINNER IS ann WITH 1 POINTS!"));
}

// Both players join, then leave one after the other once Q1 is out. The game must end after that
// single question, with the ended line but no score or winner lines.
void GameTest::everybodyLeaves()
{
    GameFixture game;
    QVERIFY(game.setUp("Internet", "3"));
    PlayerClient &ann = game.addPlayer("ann");
    // a name beyond ASCII, with a character that must be escaped, travels as typed
    PlayerClient &zoe = game.addPlayer("Zoë & Co");
    game.onMasterLine([&](const QString &line) {
        if (line == Announce) {
            ann.say("/join");
        } else if (line.startsWith("[c90 ann [a0a has joined")) {
            zoe.say("/join");
        } else if (line.startsWith("Q1: ")) {
            ann.say("/leave");
        } else if (line.startsWith("[c90 ann [a0a has left")) {
            zoe.say("/leave");
        }
    });
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    // The last four lines are both leave lines, then the ended line followed straight by the hint,
    // since no one is left to list.
    const QStringList tail = game.lines().mid(game.lines().size() - 4);
    QCOMPARE(tail, (QStringList{"[c90 ann [a0a has left the game!",
                                "[c90 Zoë & Co [a0a has left the game!",
                                "[a00 THE GAME HAS ENDED. DISPLAYING SCORES:", Hint}));
    // Only one question line was posted although three rounds were allowed.
    QCOMPARE(game.lines().filter(QRegularExpression("^Q\\d")).size(), 1);
    // however the game ends, the picker is free again
    QVERIFY(!game.master().state().questionLocked);
    // Clicking New Q after the game moves questionNumber on by exactly one, from n to n + 1.
    const int number = game.master().state().questionNumber;
    game.master().newQClicked();
    QCOMPARE(game.master().state().questionNumber, number + 1);
}

// ann scores on Q1 and Q2 and bob on Q3, then ann leaves before the list. The scores and the
// winner line must name only bob with his 1 point, although ann had 2.
void GameTest::winnerIsAmongThoseLeft()
{
    GameFixture game;
    QVERIFY(game.setUp("Food", "3"));
    PlayerClient &ann = game.addPlayer("ann");
    PlayerClient &bob = game.addPlayer("bob");
    game.onMasterLine([&](const QString &line) {
        if (line == "[f38 CATEGORY IS Food") {
            ann.say("/join");
        } else if (line.startsWith("[c90 ann [a0a has joined")) {
            bob.say("/join");
        } else if (isQuestion(line)) {
            // ann takes the first two questions, bob the last
            (line.startsWith("Q3: ") ? bob : ann).say(game.panel().text(Field::Answer));
        } else if (line.startsWith("[c90 bob [00a got the correct answer")) {
            ann.say("/leave"); // before the scores are listed
        }
    });
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    const QStringList tail = game.lines().mid(game.lines().size() - 4);
    QCOMPARE(tail, (QStringList{"[a00 THE GAME HAS ENDED. DISPLAYING SCORES:", "[0a0 bob = 1",
                                "[a00 THE WINNER IS bob WITH 1 POINTS!", Hint}));
}

// A /restart typed after the first game's hint must play a second whole one-round game, and its
// answers must still be scored.
void GameTest::restartPlaysNestedGame()
{
    GameFixture game;
    QVERIFY(game.setUp("Arts", "1"));
    PlayerClient &ann = game.addPlayer("ann");
    PlayerClient &bob = game.addPlayer("bob");
    int games = 0;
    game.onMasterLine([&](const QString &line) {
        if (line == Announce) {
            ++games;
            ann.say("/join");
            bob.say("/restart"); // during the announcement: ignored, no second driver
        } else if (isQuestion(line)) {
            ann.say(game.panel().text(Field::Answer));
        } else if (line == Hint && games == 1) {
            bob.say("/restart");
        }
    });
    game.startSoon();
    // the second game runs inside the handling of "/restart"; its answers still get scored
    QTRY_VERIFY_WITH_TIMEOUT(game.lines().count(Hint) == 2, GameTimeoutMs);
    // Each count of two shows two complete games: two announcements, two Q1 lines, no Q2 since
    // each game has one round, and ann winning both.
    QCOMPARE(games, 2);
    QCOMPARE(game.lines().count(Announce), 2);
    QCOMPARE(game.lines().filter(QRegularExpression("^Q1: ")).size(), 2);
    QCOMPARE(game.lines().filter(QRegularExpression("^Q2: ")).size(), 0);
    QCOMPARE(game.lines().count("[a00 THE WINNER IS ann WITH 1 POINTS!"), 2);
    QCOMPARE(game.lines().count("[a00 THE GAME HAS ENDED. DISPLAYING SCORES:"), 2);
}

// The ways the operator's link to the room is cut while Q1 is open: the server drops every
// connection, the account is kicked from the trivia room, or Join or Login is clicked again.
void GameTest::cutOffGameStops_data()
{
    QTest::addColumn<QString>("cut");
    QTest::newRow("connection dropped") << "drop";
    QTest::newRow("ID Kicked") << "kick";
    QTest::newRow("operator leaves") << "leave";
    QTest::newRow("operator logs out") << "logout";
}

void GameTest::cutOffGameStops()
{
    QFETCH(QString, cut);
    GameFixture game;
    QVERIFY(game.setUp("Arts", "3"));
    PlayerClient &ann = game.addPlayer("ann");
    game.onMasterLine([&](const QString &line) {
        if (line == Announce)
            ann.say("/join");
        else if (!line.startsWith("Q1: "))
            return;
        else if (cut == "drop")
            game.server().dropAll();
        else if (cut == "kick")
            game.server().kick("trivia", "Vexa");
        else if (cut == "leave")
            QTimer::singleShot(0, &game.master(), &GameMaster::joinClicked);
        else
            QTimer::singleShot(0, &game.master(), &GameMaster::loginClicked);
    });
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted("Q1: "), GameTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!game.master().isGameRunning(), GameTimeoutMs);
    // back to idle at the driver's next step, without a word more
    const StateVariables &state = game.master().state();
    QVERIFY(!state.gameRunning);
    QVERIFY(state.announcePending);
    QVERIFY(!state.questionLocked);
    QVERIFY(game.panel().isEnabled(Panel::Button::Start));
    QVERIFY(!game.posted("[a00 THE GAME HAS ENDED"));
    QCOMPARE(game.lines().filter(QRegularExpression("^Q1: ")).size(), 1);
    // Room status after each cut: a drop or a leave shows Not Joined, a kick shows ID Kicked, and
    // logging out still shows Joined.
    const QHash<QString, QString> roomStatus{{"drop", "Not Joined"},
                                             {"kick", "ID Kicked"},
                                             {"leave", "Not Joined"},
                                             {"logout", "Joined"}};
    QCOMPARE(game.panel().text(Field::RoomStatus), roomStatus.value(cut));
    // Only kick and leave keep the server connection; drop and logout end it.
    const bool connected = cut == "kick" || cut == "leave";
    QCOMPARE(game.panel().text(Field::Status), connected ? "Connected" : "Not Connected");
}

// After ann scores on Q1 the server drops every connection. Participants, scores, sortedScores and
// sentCount must all be cleared. A later Login, Join and Start must then announce a game that
// nobody joins.
void GameTest::dropLeavesNoGhosts()
{
    GameFixture game;
    QVERIFY(game.setUp("Arts", "3"));
    PlayerClient &ann = game.addPlayer("ann");
    bool dropped = false;
    game.onMasterLine([&](const QString &line) {
        // dropped also stops ann joining the second game, so its announcement finds nobody.
        if (line == Announce && !dropped) {
            ann.say("/join");
        } else if (line.startsWith("Q1: ") && !dropped) {
            dropped = true;
            ann.say(game.panel().text(Field::Answer));
        } else if (line.startsWith("[c90 ann [00a got the correct") && dropped) {
            game.server().dropAll();
        }
    });
    game.startSoon();
    QTRY_COMPARE_WITH_TIMEOUT(game.panel().text(Field::Status), "Not Connected", GameTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!game.master().isGameRunning(), GameTimeoutMs);
    // the room went with the link, and its players with it
    QVERIFY(game.panel().list(Panel::List::Participants).isEmpty());
    QVERIFY(game.panel().list(Panel::List::Scores).isEmpty());
    QVERIFY(game.master().state().sortedScores.isEmpty());
    QCOMPARE(game.master().state().sentCount, 0);

    // the operator's Login, Join, Start: nobody types "/join", so nobody plays
    const qsizetype before = game.lines().size();
    game.master().loginClicked();
    QTRY_COMPARE(game.panel().text(Field::Status), "Connected");
    game.master().joinClicked();
    QTRY_COMPARE(game.panel().text(Field::RoomStatus), "Joined");
    game.startSoon();
    // before + 3 waits for the announcement, category and nobody lines that the second game must
    // post.
    QTRY_VERIFY_WITH_TIMEOUT(game.lines().size() >= before + 3, GameTimeoutMs);
    QCOMPARE(game.lines().mid(before),
             (QStringList{Announce, "[f38 CATEGORY IS Arts",
                          "[c35 NOBODY JOINED THE GAME. THE GAME WILL END!"}));
}

// shutdown is called from inside the handler of the announcement line. The game must unwind out of
// its wait and stop within a second, posting nothing after the announcement.
void GameTest::exitUnwindsGame()
{
    GameFixture game;
    QVERIFY(game.setUp("Arts", "3"));
    QElapsedTimer clock;
    game.onMasterLine([&](const QString &line) {
        if (line == Announce) {
            clock.start();
            game.master().shutdown(); // what Exit and closing the window do
        }
    });
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(clock.isValid(), GameTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!game.master().isGameRunning(), GameTimeoutMs);
    QVERIFY(clock.elapsed() < 1000); // well before the announcement minute is over
    QCOMPARE(game.lines(), QStringList{Announce});
}

// Each row is a setting that must stop Start: a round limit of 0, an empty limit, or an empty
// category.
void GameTest::startRefused_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("rounds");
    QTest::newRow("limit 0") << "Arts"
                             << "0";
    QTest::newRow("empty limit") << "Arts"
                                 << "";
    QTest::newRow("no questions") << ""
                                  << "3";
}

void GameTest::startRefused()
{
    QFETCH(QString, category);
    QFETCH(QString, rounds);
    GameFixture game;
    QVERIFY(game.setUp(category, rounds));
    // sentCount is set to 7 first, so the check below can tell that Start left it untouched.
    game.master().state().sentCount = 7;
    game.master().startClicked();
    QTest::qWait(100);
    QVERIFY(game.lines().isEmpty());
    QCOMPARE(game.master().state().sentCount, 7); // no leave-and-enter either
    QVERIFY(game.panel().text(Field::Notice).startsWith("No game:"));
    // The room's member list is unchanged, still the single account it held after setUp.
    QCOMPARE(game.server().members("trivia"), QStringList{"Vexa"});
}

// Once a game has used the round limit, Start with the same limit only resets; a new game needs a
// higher limit.
void GameTest::usedUpRoundsNeedRestart()
{
    GameFixture game;
    QVERIFY(game.setUp("Food", "1"));
    game.addEagerPlayer("ann");
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    const qsizetype posted = game.lines().size();
    // rounds used up and more than six lines sent: Start leaves and enters, and plays nothing
    game.master().startClicked();
    // sentCount is already 0 when startClicked returns, before any waiting, so the reset happens
    // within the call.
    QCOMPARE(game.master().state().sentCount, 0);
    QTest::qWait(200);
    QCOMPARE(game.lines().size(), posted);
    // a higher limit gives a whole new game
    game.panel().setText(Field::Round, "2");
    game.startSoon();
    QTRY_VERIFY_WITH_TIMEOUT(game.lines().count(Hint) == 2, GameTimeoutMs);
    // Counting only lines posted after the first game: the new game asks two questions.
    QCOMPARE(game.lines().mid(posted).filter(QRegularExpression("^Q\\d")).size(), 2);
}

// setUp gets no category and no limit here; AutoPilot supplies Internet and one round and begins
// the game itself.
void GameTest::autoPilotPlaysAGame()
{
    GameFixture game;
    QVERIFY(game.setUp("", "", false));
    game.addEagerPlayer("ann");
    AutoPilot pilot(game.master(), "Internet", "1");
    pilot.begin();
    QTRY_VERIFY_WITH_TIMEOUT(game.posted(Hint), GameTimeoutMs);
    // The category line comes right after the announcement, at index 1.
    QCOMPARE(game.lines().at(1), "[f38 CATEGORY IS Internet");
    QVERIFY(game.posted("[c35 1 rounds of trivia questions"));
    QVERIFY(game.posted("[a00 THE WINNER IS ann WITH 1 POINTS!"));
}

QTEST_GUILESS_MAIN(GameTest)
#include "tst_game.moc"
