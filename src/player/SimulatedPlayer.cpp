/*
 * Scripts one demo player on top of a ChatPlayer. It listens only to the game master, answers a
 * join call with /join, reports the end of a game and answers questions through timers. Every
 * delay, whim and wrong pick comes from one seeded generator, so the same seed and pace replay the
 * same choices for the same messages.
 */
#include "SimulatedPlayer.h"

#include "ChatPlayer.h"

#include <QTimer>

SimulatedPlayer::SimulatedPlayer(ChatPlayer &client, const QHash<QString, QString> &answers,
                                 const QString &masterNick, double pace, quint64 seed,
                                 const Traits &traits, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_answers(answers)
    , m_wrongAnswers(answers.values())
    , m_master(masterNick)
    , m_pace(pace)
    , m_traits(traits)
    , m_random(static_cast<std::mt19937::result_type>(seed))
{
    connect(&m_client, &ChatPlayer::message, this, &SimulatedPlayer::onMessage);
}

int SimulatedPlayer::delay(int lowMs, int highMs)
{
    std::uniform_int_distribution<int> ms(lowMs, highMs);
    // Delays are drawn in milliseconds, then scaled and truncated: 1500 to 8000 at pace 0.5 gives
    // 750 to 4000.
    return static_cast<int>(ms(m_random) * m_pace);
}

bool SimulatedPlayer::chance(double p)
{
    return std::uniform_real_distribution<double>(0, 1)(m_random) < p;
}

void SimulatedPlayer::sayLater(int delayMs, const QString &text)
{
    // With this as the timer's context, pending replies are dropped if the player is destroyed.
    QTimer::singleShot(delayMs, this, [this, text] { m_client.say(text); });
}

void SimulatedPlayer::onMessage(const QString &from, const QString &text)
{
    if (from != m_master)
        return;
    if (text.contains(u"TYPE /join IF YOU WANT TO JOIN")) {
        // Resetting keeps the new game's first question from passing for a repeat of the last one
        // heard.
        m_question = 0;
        sayLater(delay(1500, 8000), QStringLiteral("/join"));
    } else if (text.contains(u"TYPE /restart TO PLAY A NEW GAME")) {
        emit gameOver();
    } else if (text.startsWith(u'Q') && text.contains(u": ")) {
        // "Q3: [0a0 question" in the dialect, "Q3: question" where there are no style codes
        const qsizetype colon = text.indexOf(u": ");
        QString question = text.mid(colon + 2);
        if (question.startsWith(u"[0a0 "))
            question = question.mid(5);
        // For "Q3: text" the colon is at 2, so mid(1, 1) reads 3.
        onQuestion(text.mid(1, colon - 1).toInt(), question);
    }
}

void SimulatedPlayer::onQuestion(int number, const QString &question)
{
    const bool repeated = number == m_question;
    m_question = number;
    const QString answer = m_answers.value(question);
    // a repeated question gives a second chance to remember
    const double knows = repeated ? 0.5 : m_traits.knows;
    // The wrong guess is drawn from every answer in the bank, the current one included. It comes
    // at half the usual delay: 1500 to 10000 ms with the default traits.
    if (!repeated && chance(m_traits.guessesWrong) && !m_wrongAnswers.isEmpty()) {
        std::uniform_int_distribution<qsizetype> pick(0, m_wrongAnswers.size() - 1);
        sayLater(delay(m_traits.quickestMs / 2, m_traits.slowestMs / 2),
                 m_wrongAnswers.at(pick(m_random)).toLower());
    }
    if (!answer.isEmpty() && chance(knows))
        sayLater(delay(m_traits.quickestMs, m_traits.slowestMs),
                 chance(0.3) ? answer.toLower() : answer);
}
