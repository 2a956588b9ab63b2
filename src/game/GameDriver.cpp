/*
 * Runs a quiz game in the room as one long call that waits between lines by dispatching events, so
 * chat commands and answers are handled during its pauses. startClicked checks that a game can
 * start. run then picks a question, announces the game and counts down the join minute, asks
 * question after question, and ends with the score listing. Each pause checks for abort and
 * compares the link's tenure with the copy taken at the start; on a change the game goes idle and
 * stops without its end listing.
 */
#include "GameDriver.h"

#include "AnswerHint.h"
#include "GameLines.h"
#include "GameRules.h"
#include "QuestionBank.h"
#include "QuestionPicker.h"
#include "ScoreBook.h"
#include "game/CooperativePause.h"
#include "link/RoomLink.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "text/CombSort.h"
#include "text/LeadingNumber.h"

using namespace std::chrono_literals;
using Field = Panel::Field;
using List = Panel::List;

namespace {
constexpr auto LineGap = 500ms;
constexpr auto ListingGap = 1s;
constexpr auto BeforeFirstQuestion = 2s;
constexpr auto QuestionRepeat = 30s;
constexpr auto JoinMinute = 60s;
constexpr auto CountdownTick = 1s;
constexpr int CountdownStart = 60;
constexpr int SentBeforeRejoin = 6;  // lines posted before a Start may leave and enter the room
constexpr int PickAttempts = 100000; // draws before a pass gives up on the bank
} // namespace

GameDriver::GameDriver(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    // The countdown ticks at the paused pace too: a pace of 0.1 makes each second 100ms.
    m_countdown.setInterval(m_parts.pause.scaled(CountdownTick));
    connect(&m_countdown, &QTimer::timeout, this, &GameDriver::tick);
}

double GameDriver::roundLimit() const
{
    return LeadingNumber(m_parts.panel.text(Field::Round));
}

bool GameDriver::roundsLeft() const
{
    return static_cast<double>(m_parts.state.roundTally) < roundLimit();
}

bool GameDriver::canPlay(QString *why) const
{
    // The test is written as a negation so that a NaN limit fails as well.
    if (!(roundLimit() > 0)) {
        *why = QStringLiteral("No game: \"Max Round:\" must be a number above 0.");
        return false;
    }
    if (!m_parts.bank.hasAnswerableQuestion()) {
        *why = QStringLiteral("No game: load a category with at least one answered question.");
        return false;
    }
    return true;
}

void GameDriver::startClicked()
{
    // Start is also disabled, but this flag stops a second run that could enter through a pause's
    // event dispatch.
    if (m_running)
        return; // one driver at a time: a nested one would post a second end of game
    if (!m_parts.link.isConnected()) {
        m_parts.panel.setText(Field::Notice, QStringLiteral("No game: not connected."));
        return;
    }
    QString why;
    if (!canPlay(&why)) {
        m_parts.panel.setText(Field::Notice, why);
        return;
    }
    m_running = true;
    m_parts.panel.setEnabled(Panel::Button::Start, false);
    run();
    m_running = false;
    m_parts.panel.setEnabled(Panel::Button::Start, true);
}

void GameDriver::run()
{
    StateVariables &state = m_parts.state;
    if (!roundsLeft()) {
        // the last game used up its rounds: no new one until "/restart" or a higher limit
        if (state.sentCount >= SentBeforeRejoin)
            m_parts.link.leaveAndEnter();
        return;
    }
    // stillOn compares this snapshot after every pause, so any later leave, refusal or lost link
    // ends the game.
    m_tenure = m_parts.link.tenure();
    if (!pickFirstQuestion() || !announce())
        return;
    while (ask() && roundsLeft()) {
        if (!pickNextQuestion())
            break; // the bank was emptied during the game
    }
    // If a pause already failed, goIdle has run and no end listing is posted; a room that empties
    // during ask still gets its scores.
    if (stillOn())
        endGame();
}

bool GameDriver::pickFirstQuestion()
{
    StateVariables &state = m_parts.state;
    state.answered = false;
    state.questionLocked = false;
    state.questionNumber = 0; // every game asks from Q1
    if (pickNextQuestion())
        return true;
    m_parts.panel.setText(Field::Notice, QStringLiteral("No game: no question could be picked."));
    return false;
}

bool GameDriver::pickNextQuestion()
{
    if (!m_parts.bank.hasAnswerableQuestion())
        return false;
    // newQ can refuse a draw, so it is retried up to 100000 times before the bank is treated as
    // unusable.
    for (int attempt = 0; attempt < PickAttempts; ++attempt) {
        if (m_parts.picker.newQ())
            return true;
    }
    return false;
}

bool GameDriver::announce()
{
    StateVariables &state = m_parts.state;
    Panel &panel = m_parts.panel;
    state.roundTally = 0;
    // The second argument is how much sentCount grows: the announcement counts 0, and the category
    // counts 2.
    post(m_parts.lines.announce(), 0);
    if (!pause(LineGap))
        return false;
    post(m_parts.lines.category(panel.text(Field::Category)), 2);
    state.secondsLeft = CountdownStart;
    m_countdown.start();
    if (!pause(JoinMinute))
        return false;
    // An empty first participant entry means nobody joined during the minute, and the game is not
    // started.
    if (panel.item(List::Participants, 0).isEmpty()) {
        post(m_parts.lines.nobody());
        return false;
    }
    post(m_parts.lines.start(), 0);
    if (!pause(LineGap))
        return false;
    post(m_parts.lines.rounds(panel.text(Field::Round)), 2);
    state.gameRunning = true;
    state.announcePending = false;
    state.questionLocked = true;
    return pause(BeforeFirstQuestion);
}

bool GameDriver::ask()
{
    StateVariables &state = m_parts.state;
    int postings = 0;
    // With revealAfter at 3, the question goes out at 0, 30 and 60 seconds; if it is still
    // unanswered after the third wait, it is revealed at about 90 seconds.
    while (!state.answered) {
        if (m_parts.panel.list(List::Participants).isEmpty())
            return false; // everybody left: the game ends with its scores
        post(questionLine(postings));
        if (!pause(QuestionRepeat))
            return false;
        ++postings;
        const int revealAfter = m_parts.rules.revealAfter;
        if (!state.answered && revealAfter > 0 && postings >= revealAfter)
            return reveal();
    }
    m_revealsInRow = 0;
    return true;
}

QString GameDriver::questionLine(int postings) const
{
    const QString question = m_parts.panel.text(Field::Question);
    const int number = m_parts.state.questionNumber;
    // A postings of 1 gives the answer's shape with no letter shown, 2 shows one letter, and so
    // on.
    if (!m_parts.rules.hints || postings == 0)
        return m_parts.lines.question(number, question);
    // each repeat shows more of the answer: its shape first, then a letter more each time
    const QString hint = AnswerHint::hint(m_parts.panel.text(Field::Answer), postings - 1);
    return hint.isEmpty() ? m_parts.lines.question(number, question)
                          : m_parts.lines.hintedQuestion(number, question, hint);
}

bool GameDriver::reveal()
{
    StateVariables &state = m_parts.state;
    post(m_parts.lines.revealed(m_parts.panel.text(Field::Answer)));
    // a told answer is a round used up, so the game still ends
    ++state.roundTally;
    state.questionLocked = false;
    ++m_revealsInRow;
    // a room that stopped answering ends the game rather than be talked to for hours
    const int quietStop = m_parts.rules.quietStop;
    // A quietStop of 2 stops the game after two reveals with no answer between them; an answered
    // question resets the run in ask.
    return !(quietStop > 0 && m_revealsInRow >= quietStop);
}

void GameDriver::endGame()
{
    StateVariables &state = m_parts.state;
    state.gameRunning = false;
    state.announcePending = true;
    state.questionLocked = false; // also when everybody left before an answer unlocked it
    // the listing's pauses let "/join" and "/leave" through: list the table as it stood
    const QStringList names = m_parts.panel.list(List::Participants);
    QStringList scores = m_parts.panel.list(List::Scores);
    QStringList ranked = scores;
    // The sorted copy leaves the listing order alone; its last entry is taken as the highest
    // score.
    CombSort(ranked, ScoreGreater);
    if (!ranked.isEmpty())
        state.highest = ranked.last();
    record(names, scores, state.highest);
    post(m_parts.lines.ended(), 0);
    if (!pause(ListingGap))
        return;
    ++state.sentCount;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // value(i) gives an empty score when the score list is shorter than the list of names.
        post(m_parts.lines.score(names.at(i), scores.value(i)), 0);
        if (!pause(LineGap))
            return;
        ++state.sentCount;
    }
    const QString highest = state.highest;
    // Every name whose score equals the highest is named a winner, so a tie posts several lines.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (scores.value(i) != highest)
            continue;
        post(m_parts.lines.winner(names.at(i), highest));
        if (!pause(ListingGap))
            return;
    }
    if (!pause(ListingGap))
        return;
    post(m_parts.lines.restartHint());
}

void GameDriver::record(const QStringList &names, const QStringList &scores, const QString &highest)
{
    if (!m_scoreBook || names.isEmpty())
        return;
    QList<ScoreBook::Result> results;
    for (qsizetype i = 0; i < names.size(); ++i)
        results.append({names.at(i), scores.value(i).toLongLong(), scores.value(i) == highest});
    QString why;
    if (!m_scoreBook->record(m_parts.panel.text(Field::Room), results, &why))
        m_parts.panel.setText(Field::Notice,
                              QStringLiteral("The leaderboard did not record the game: ") + why);
}

bool GameDriver::pause(std::chrono::milliseconds length)
{
    m_parts.pause.wait(length);
    if (stillOn())
        return true;
    // On a stop, the game flags are cleared and the countdown is halted before the caller unwinds.
    goIdle();
    return false;
}

bool GameDriver::stillOn() const
{
    return !m_parts.pause.aborted() && m_parts.link.tenure() == m_tenure;
}

void GameDriver::goIdle()
{
    StateVariables &state = m_parts.state;
    state.gameRunning = false;
    state.announcePending = true;
    state.questionLocked = false;
    m_countdown.stop();
}

void GameDriver::post(const QString &line, int count)
{
    m_parts.link.post(line);
    m_parts.state.sentCount += count;
}

void GameDriver::tick()
{
    StateVariables &state = m_parts.state;
    --state.secondsLeft;
    m_parts.panel.setText(Field::Time, QString::number(state.secondsLeft));
    // The countdown halts itself at zero; secondsLeft is set back to 60 only by announce.
    if (state.secondsLeft <= 0)
        m_countdown.stop();
}
