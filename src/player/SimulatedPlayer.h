#pragma once

#include <QHash>
#include <QObject>

#include <random>

class ChatPlayer;

/// A scripted player for the demo: joins each announced game and answers the game master's
/// questions after a human-like delay, sometimes right, sometimes wrong, sometimes late.
class SimulatedPlayer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimulatedPlayer)

public:
    struct Traits {
        double knows = 0.6;        // chance of knowing the answer when a question first shows
        double guessesWrong = 0.3; // chance of first trying a wrong answer
        int quickestMs = 3000;     // reply delays, before pace
        int slowestMs = 20000;
    };

    /// answers maps each question line to its answer; pace scales every delay.
    SimulatedPlayer(ChatPlayer &client, const QHash<QString, QString> &answers,
                    const QString &masterNick, double pace, quint64 seed, const Traits &traits,
                    QObject *parent = nullptr);

signals:
    /// The game master posted the end of a game.
    void gameOver();

private:
    void onMessage(const QString &from, const QString &text);
    void onQuestion(int number, const QString &question);
    void sayLater(int delayMs, const QString &text);
    int delay(int lowMs, int highMs);
    bool chance(double p);

    ChatPlayer &m_client;
    QHash<QString, QString> m_answers;
    QStringList m_wrongAnswers;
    QString m_master;
    double m_pace;
    Traits m_traits;
    std::mt19937 m_random;
    int m_question = 0;
};
