/*
 * Checks the Leaderboard store on its own and through the headless program. The first tests record
 * games straight into a database file in a temporary folder and read rankings and totals back; the
 * others run a real game between the program and a LocalRoom whose scripted players answer from
 * the Food questions, then look for the winner and ranking lines in the room. init gives each test
 * a fresh room and the question-to-answer map the players use.
 */
#include "HeadlessProcess.h"
#include "LocalRoom.h"
#include "game/QuestionBank.h"
#include "leaderboard/Leaderboard.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

using namespace GameLinesSeen;

// a player's name is data, whatever it looks like
const QString Sly = QStringLiteral("Bob'); DROP TABLE totals;--\"");

} // namespace

class LeaderboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsAndRanks();
    void namesAreData();
    void unopenableFile();
    void twoRunsOfTheProgram();
    void unwritableFileLetsTheGameGoOn();

private:
    PlayerClient &player(const QString &nick, bool knows);
    bool play(const QStringList &extra);

    QTemporaryDir m_dir;
    std::unique_ptr<LocalRoom> m_room;
    QHash<QString, QString> m_answers;
};

void LeaderboardTest::init()
{
    m_room = std::make_unique<LocalRoom>();
    QuestionBank food;
    // Pairs each question with the answer from the answer line at the same index, so a knowing
    // player can look it up by question text.
    QVERIFY(food.load(VEXA_QUESTIONS, "Food").ok);
    for (qsizetype i = 0; i < food.answerLines().size(); ++i)
        m_answers.insert(food.questions().at(i), QuestionBank::answerOf(food.answerLines().at(i)));
}

void LeaderboardTest::cleanup()
{
    m_room.reset();
}

void LeaderboardTest::recordsAndRanks()
{
    Leaderboard board(m_dir.filePath("ranks.sqlite"));
    QVERIFY2(board.isOpen(), qPrintable(board.error()));
    QString why;
    // Totals add up per room: ann 3+0 points over 2 games with 1 win, bob 1+1 over 2 with none, cy
    // 2 over 1 with 1; dan is in another room and never ranks here.
    QVERIFY(board.record("trivia", {{"ann", 3, true}, {"bob", 1, false}}, &why));
    QVERIFY(board.record("trivia", {{"ann", 0, false}, {"bob", 1, false}, {"cy", 2, true}}, &why));
    QVERIFY(board.record("elsewhere", {{"dan", 9, true}}, &why));
    const auto top = board.top("trivia", 5, &why);
    QVERIFY(top);
    QCOMPARE(top->size(), 3);
    // points first, then wins (cy before bob), then fewer games
    QCOMPARE(top->at(0).player, "ann");
    QCOMPARE(top->at(0).points, 3);
    QCOMPARE(top->at(0).games, 2);
    QCOMPARE(top->at(0).wins, 1);
    QCOMPARE(top->at(1).player, "cy");
    QCOMPARE(top->at(2).player, "bob");
    QCOMPARE(top->at(2).points, 2);
    // The limit caps the rows: asking for one gives only the leader.
    QCOMPARE(board.top("trivia", 1, &why)->size(), 1);
    const auto cy = board.totals("trivia", "cy", &why);
    QVERIFY(cy);
    QCOMPARE(cy->points, 2);
    QCOMPARE(cy->games, 1);
    QCOMPARE(cy->wins, 1);
    QCOMPARE(board.totals("trivia", "dan", &why)->games, 0); // another room's player
}

void LeaderboardTest::namesAreData()
{
    Leaderboard board(m_dir.filePath("names.sqlite"));
    QString why;
    // The room and the names carry quotes, a comment marker and a %1 placeholder; all must come
    // back exactly as written.
    const QString room = "R'oom\"; --";
    QVERIFY(board.record(room, {{Sly, 1, true}, {"%1 ann", 0, false}}, &why));
    const auto top = board.top(room, 5, &why);
    QVERIFY(top);
    QCOMPARE(top->size(), 2);
    QCOMPARE(top->at(0).player, Sly);
    QCOMPARE(top->at(1).player, "%1 ann");
    QCOMPARE(board.totals(room, Sly, &why)->wins, 1);
}

void LeaderboardTest::unopenableFile()
{
    Leaderboard board(m_dir.path()); // a folder is no database
    QVERIFY(!board.isOpen());
    QVERIFY(!board.error().isEmpty());
    QString why;
    // Once opening has failed, every call fails too and leaves a reason in why; top and totals
    // come back empty.
    QVERIFY(!board.record("trivia", {{"ann", 1, true}}, &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(!board.top("trivia", 5, &why));
    QVERIFY(!board.totals("trivia", "ann", &why));
}

PlayerClient &LeaderboardTest::player(const QString &nick, bool knows)
{
    return m_room->addJoiningPlayer(nick, [this, knows](const QString &question) {
        // The question text follows the marker that isQuestion also looks for; a player who does
        // not know returns nothing, and LocalRoom then says nothing.
        return knows ? m_answers.value(question.section(QStringLiteral(": [0a0 "), 1)) : QString();
    });
}

// One game of the headless program with two players, ann knowing every answer; then it stops.
bool LeaderboardTest::play(const QStringList &extra)
{
    if (!m_room->listen())
        return false;
    player("ann", true);
    PlayerClient &sly = player(Sly, false);
    if (!QTest::qWaitFor([&] { return m_room->server().members("trivia").size() == 2; })) {
        qWarning() << "in the room:" << m_room->server().members("trivia");
        return false;
    }
    HeadlessProcess vexa;
    if (!vexa.start(m_room->port(), extra))
        return false;
    // Lines from earlier runs stay in the room, so the wait is for one more hint than was already
    // heard; the hint comes after the winner is named.
    const int before = int(m_room->lines().count(Hint));
    if (!QTest::qWaitFor([&] { return m_room->lines().count(Hint) > before; }, GameTimeoutMs))
        return false;
    // /top and /score are asked only after the game, so their replies show the totals just
    // recorded; the wait ends once a score reply is the last line.
    sly.say("/top");
    sly.say("/score");
    const bool answered =
        QTest::qWaitFor([&] { return m_room->lines().last().contains(" [a0a has "); });
    // SIGTERM must lead to an orderly stop that the program logs; play fails unless that line
    // appears.
    vexa.signal(SIGTERM);
    const bool stopped =
        QTest::qWaitFor([&] { return vexa.process().state() == QProcess::NotRunning; });
    m_room->stop();
    return answered && stopped && vexa.log().contains("stopping on signal");
}

void LeaderboardTest::twoRunsOfTheProgram()
{
    const QString file = m_dir.filePath("runs.sqlite");
    QVERIFY2(play({"--leaderboard", file}), qPrintable(m_room->lines().join(u'\n')));
    QVERIFY(m_room->lines().contains("[a00 THE WINNER IS ann WITH 1 POINTS!"));
    QVERIFY(m_room->lines().contains("[f38 TOP PLAYERS: 1. ann 1 pts, 1 games, 1 wins; 2. " + Sly +
                                     " 0 pts, 1 games, 0 wins"));
    // Forgetting the first run's lines makes the checks below see only the second run's.
    m_room->forgetLines();
    QVERIFY(play({"--leaderboard", file}));
    // the second run adds to what the first one kept
    QVERIFY(m_room->lines().contains("[f38 TOP PLAYERS: 1. ann 2 pts, 2 games, 2 wins; 2. " + Sly +
                                     " 0 pts, 2 games, 0 wins"));
    QVERIFY(m_room->lines().contains("[c90 " + Sly + " [a0a has 0 pts from 2 games and 0 wins"));
}

void LeaderboardTest::unwritableFileLetsTheGameGoOn()
{
    QVERIFY(m_room->listen());
    player("ann", true);
    HeadlessProcess vexa;
    // The temporary folder itself is given as the database file, so opening it fails.
    QVERIFY(vexa.start(m_room->port(), {"--leaderboard", m_dir.path()}));
    QTRY_VERIFY_WITH_TIMEOUT(m_room->lines().contains(Hint), GameTimeoutMs);
    QVERIFY(m_room->lines().contains("[a00 THE WINNER IS ann WITH 1 POINTS!"));
    // The log arrives over stderr while the program runs, hence the retrying check.
    QTRY_VERIFY(vexa.log().contains("cannot be opened"));
    QVERIFY(vexa.log().contains("did not record the game"));
}

QTEST_GUILESS_MAIN(LeaderboardTest)
#include "tst_leaderboard.moc"
