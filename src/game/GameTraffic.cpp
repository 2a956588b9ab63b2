#include "GameTraffic.h"

#include "GameDriver.h"
#include "GameLines.h"
#include "dialect/GroupPoster.h"
#include "dialect/RoomMembership.h"
#include "dialect/WireMessages.h"
#include "model/Panel.h"
#include "model/StateVariables.h"
#include "text/CombSort.h"
#include "text/Substring.h"
#include "text/XmlText.h"

using Field = Panel::Field;
using List = Panel::List;

GameTraffic::GameTraffic(const Parts &parts)
    : m_parts(parts)
{}

QString GameTraffic::sender(const QString &chunk)
{
    return DecodeCharacterData(Between(Wire::SenderStart, Wire::RoomAttribute, chunk));
}

QString GameTraffic::room(const QString &chunk)
{
    return DecodeCharacterData(Between(Wire::RoomAttribute, Wire::RoomEnd, chunk));
}

QString GameTraffic::body(const QString &chunk, const QString &room)
{
    return DecodeCharacterData(Between(Wire::BodyStart(room), Wire::BodyEnd, chunk));
}

void GameTraffic::handle(const QString &chunk)
{
    StateVariables &state = m_parts.state;
    if (!state.gameRunning) {
        if (Contains(Wire::RestartCommand, chunk))
            restart();
        if (Contains(Wire::JoinCommand, chunk) && !joinPlayer(chunk))
            return;
        if (Contains(Wire::J0inCommand, chunk) && !joinPlayer(chunk))
            return;
        if (Contains(Wire::LeaveCommand, chunk))
            removePlayer(chunk);
    }
    if (!state.gameRunning)
        return;
    // during a game "/join" is neither a command nor an answer
    if (Contains(Wire::JoinCommand, chunk) || Contains(Wire::J0inCommand, chunk))
        return;
    if (Contains(Wire::LeaveCommand, chunk))
        removePlayer(chunk);
    checkAnswer(chunk);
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
    m_parts.room.leaveAndEnter();
    driver.startClicked();
}

bool GameTraffic::joinPlayer(const QString &chunk)
{
    const QString joiner = sender(chunk);
    if (joiner == m_parts.panel.text(Field::Nick))
        return false; // the program never joins its own game
    if (joiner.isEmpty() || m_parts.panel.list(List::Participants).contains(joiner)) {
        post(GameLines::Already(joiner));
        return false;
    }
    m_parts.panel.append(List::Participants, joiner);
    m_parts.panel.append(List::Scores, QStringLiteral("0"));
    post(GameLines::Joined(joiner));
    return true;
}

void GameTraffic::removePlayer(const QString &chunk)
{
    const qsizetype index = m_parts.panel.list(List::Participants).indexOf(sender(chunk));
    if (index < 0)
        return;
    post(GameLines::Left(m_parts.panel.item(List::Participants, index)));
    m_parts.panel.removeAt(List::Participants, index);
    m_parts.panel.removeAt(List::Scores, index);
}

void GameTraffic::checkAnswer(const QString &chunk)
{
    StateVariables &state = m_parts.state;
    Panel &panel = m_parts.panel;
    state.text1 = sender(chunk);
    state.text2 = room(chunk);
    state.text3 = body(chunk, panel.text(Field::Room));
    // one point per question: the first correct line of a player, never an empty one
    if (state.answered || state.text3.isEmpty())
        return;
    if (state.text3.compare(panel.text(Field::Answer), Qt::CaseInsensitive) != 0)
        return;
    const qsizetype index = panel.list(List::Participants).indexOf(state.text1);
    if (index < 0)
        return;
    state.questionLocked = false;
    state.answered = true;
    const qlonglong score = panel.item(List::Scores, index).toLongLong() + 1;
    panel.setItem(List::Scores, index, QString::number(score));
    post(GameLines::Correct(state.text1));
    ++state.roundTally;
    rankScores();
}

void GameTraffic::rankScores()
{
    StateVariables &state = m_parts.state;
    state.sortBuffer = m_parts.panel.list(List::Scores);
    CombSort(state.sortBuffer, ScoreGreater);
    state.sortedScores = state.sortBuffer;
    if (!state.sortBuffer.isEmpty())
        state.highest = state.sortBuffer.last();
}

void GameTraffic::post(const QString &line)
{
    m_parts.poster.post(line);
    ++m_parts.state.sentCount;
}
