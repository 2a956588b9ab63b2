/*
 * Takes each room line for the game. "/top" and "/score" go to the score book when one is set;
 * joins, leaves and restarts are handled between games; during a game every other line is tested
 * as an answer. Players live in two parallel panel lists, Participants and Scores, which
 * joinPlayer() and removePlayer() keep index for index. A correct answer updates the shared
 * StateVariables (answered, questionLocked, roundTally) and then re-ranks the scores.
 */
#include "GameTraffic.h"

#include "AnswerFolding.h"
#include "GameDriver.h"
#include "GameLines.h"
#include "GameRules.h"
#include "ScoreBook.h"
#include "link/RoomLink.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "text/CombSort.h"

using Field = Panel::Field;
using List = Panel::List;

GameTraffic::GameTraffic(const Parts &parts)
    : m_parts(parts)
{}

void GameTraffic::handle(const RoomLine &line)
{
    using Command = RoomLine::Command;
    StateVariables &state = m_parts.state;
    // Checked before the game-state tests, so these replies come with or without a running game,
    // and never without a score book.
    if (m_scoreBook && line.has(Command::Top))
        postTop(); // answered at any time
    if (m_scoreBook && line.has(Command::Score))
        postTotals(line.sender);
    if (!state.gameRunning) {
        if (line.has(Command::Restart))
            restart();
        // A refused join returns at once, so a "/leave" on the same line is not acted on.
        if (line.has(Command::Join) && !joinPlayer(line.sender))
            return;
        if (line.has(Command::J0in) && !joinPlayer(line.sender))
            return;
        if (line.has(Command::Leave))
            removePlayer(line.sender);
    }
    if (!state.gameRunning)
        return;
    // during a game "/join" is neither a command nor an answer
    if (line.has(Command::Join) || line.has(Command::J0in))
        return;
    // The leaving line still reaches checkAnswer, but its sender is no longer a participant, so it
    // cannot score.
    if (line.has(Command::Leave))
        removePlayer(line.sender);
    checkAnswer(line);
}

void GameTraffic::restart()
{
    GameDriver &driver = m_parts.driver;
    if (driver.isRunning())
        return; // a game is already under way, its announcement minute included
    QString why;
    if (!driver.canPlay(&why)) {
        m_parts.panel.setText(Field::Notice, why);
        return;
    }
    // a fresh tally lets the new game past the used-up-rounds test; leaving and entering empties
    // the player table, and the driver resets the flags, the countdown and the numbering itself
    m_parts.state.roundTally = 0;
    m_parts.link.leaveAndEnter();
    driver.startClicked();
}

bool GameTraffic::joinPlayer(const QString &joiner)
{
    if (joiner == m_parts.panel.text(Field::Nick))
        return false; // the program never joins its own game
    if (joiner.isEmpty() || m_parts.panel.list(List::Participants).contains(joiner)) {
        post(m_parts.lines.already(joiner));
        return false;
    }
    // Both lists grow together, so a player's score sits at the same index as their name and
    // starts at "0".
    m_parts.panel.append(List::Participants, joiner);
    m_parts.panel.append(List::Scores, QStringLiteral("0"));
    post(m_parts.lines.joined(joiner));
    return true;
}

void GameTraffic::removePlayer(const QString &leaver)
{
    const qsizetype index = m_parts.panel.list(List::Participants).indexOf(leaver);
    if (index < 0)
        return;
    // The name posted is the one stored in the list, and it is read before the removals shift the
    // indices.
    post(m_parts.lines.left(m_parts.panel.item(List::Participants, index)));
    m_parts.panel.removeAt(List::Participants, index);
    m_parts.panel.removeAt(List::Scores, index);
}

void GameTraffic::checkAnswer(const RoomLine &line)
{
    StateVariables &state = m_parts.state;
    Panel &panel = m_parts.panel;
    // text1, text2 and text3 take the sender, room and body of every line that gets here, before
    // any test.
    state.text1 = line.sender;
    state.text2 = line.room;
    state.text3 = line.body;
    // one point per question: the first correct line of a player, never an empty one
    if (state.answered || state.text3.isEmpty())
        return;
    if (!isCorrect(state.text3))
        return;
    const qsizetype index = panel.list(List::Participants).indexOf(state.text1);
    // A correct answer from someone who has not joined is ignored without setting answered, so a
    // joined player can still take the point.
    if (index < 0)
        return;
    state.questionLocked = false;
    state.answered = true;
    // Scores are kept as text. "4" becomes "5", and an entry that is not a number reads as 0 and
    // becomes "1".
    const qlonglong score = panel.item(List::Scores, index).toLongLong() + 1;
    panel.setItem(List::Scores, index, QString::number(score));
    post(m_parts.lines.correct(state.text1));
    ++state.roundTally;
    rankScores();
}

bool GameTraffic::isCorrect(const QString &typed) const
{
    const QString answer = m_parts.panel.text(Field::Answer);
    if (m_parts.rules.lenientAnswers)
        return AnswerFolding::matches(typed, answer);
    // The strict comparison covers the whole line and ignores only case: "paris" matches "Paris",
    // but " Paris" and "paris!" do not.
    return typed.compare(answer, Qt::CaseInsensitive) == 0;
}

void GameTraffic::postTop()
{
    constexpr int Places = 5;
    QString why;
    const auto best = m_scoreBook->top(m_parts.panel.text(Field::Room), Places, &why);
    if (!best) {
        leaderboardUnreadable(why);
        return;
    }
    QStringList entries;
    for (const ScoreBook::Totals &t : *best)
        entries.append(
            m_parts.lines.topEntry(int(entries.size()) + 1, t.player, t.points, t.games, t.wins));
    post(m_parts.lines.top(entries));
}

void GameTraffic::postTotals(const QString &player)
{
    if (player.isEmpty() || player == m_parts.panel.text(Field::Nick))
        return;
    QString why;
    const auto totals = m_scoreBook->totals(m_parts.panel.text(Field::Room), player, &why);
    if (!totals) {
        leaderboardUnreadable(why);
        return;
    }
    post(m_parts.lines.totals(player, totals->points, totals->games, totals->wins));
}

void GameTraffic::leaderboardUnreadable(const QString &why)
{
    // the operator is told; the players' command goes unanswered rather than answered wrongly
    m_parts.panel.setText(Field::Notice, QStringLiteral("The leaderboard cannot be read: ") + why);
}

void GameTraffic::rankScores()
{
    StateVariables &state = m_parts.state;
    // A copy of Scores is ranked; the panel's own order, which matches Participants, is left as it
    // is.
    state.sortBuffer = m_parts.panel.list(List::Scores);
    CombSort(state.sortBuffer, ScoreGreater);
    state.sortedScores = state.sortBuffer;
    // highest takes the last item of the sorted copy; with no players it keeps its previous value.
    if (!state.sortBuffer.isEmpty())
        state.highest = state.sortBuffer.last();
}

void GameTraffic::post(const QString &line)
{
    m_parts.link.post(line);
    ++m_parts.state.sentCount;
}
