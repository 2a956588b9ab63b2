#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class CooperativePause;
class GameLines;
class ScoreBook;
struct GameRules;
class Panel;
class QuestionBank;
class QuestionPicker;
class RoomLink;
struct StateVariables;

/// Runs a whole game from the Start click: the announcement and the minute for "/join", each
/// question repeated until answered, and the end with scores and winner. It waits only through the
/// cooperative pause, inside which the players' commands and answers are handled.
class GameDriver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameDriver)

public:
    struct Parts {
        RoomLink &link;
        Panel &panel;
        StateVariables &state;
        QuestionBank &bank;
        QuestionPicker &picker;
        CooperativePause &pause;
        const GameLines &lines;
        const GameRules &rules;
    };

    explicit GameDriver(const Parts &parts, QObject *parent = nullptr);

    /// The Start click: plays a game before it returns. Ignored while a game is already running.
    void startClicked();
    /// True while a driver is on the stack, its announcement minute included.
    bool isRunning() const { return m_running; }
    /// Whether a game could start: a round limit above 0 and a question with an answer. Sets why.
    bool canPlay(QString *why) const;
    /// The round limit: the number the Round box begins with.
    double roundLimit() const;
    /// Where finished games are recorded; none by default.
    void setScoreBook(ScoreBook *book) { m_scoreBook = book; }

private:
    void run();
    bool roundsLeft() const;
    bool pickFirstQuestion();
    bool pickNextQuestion();
    bool announce();
    bool ask();
    QString questionLine(int postings) const;
    bool reveal();
    void endGame();
    void record(const QStringList &names, const QStringList &scores, const QString &highest);
    bool pause(std::chrono::milliseconds length);
    bool stillOn() const;
    void goIdle();
    void post(const QString &line, int count = 1);
    void tick();

    Parts m_parts;
    QTimer m_countdown;
    bool m_running = false;
    int m_tenure = 0;       // the room tenure the game began in
    int m_revealsInRow = 0; // questions nobody answered, one after another
    ScoreBook *m_scoreBook = nullptr;
};
