/*
 * Schedules automatic logins after a lost link. onLost draws a jittered wait from the current
 * delay, doubles the delay for next time and starts the single-shot retry timer, whose timeout
 * calls attempt. onLoggedIn starts the steady timer, which resets the delay after SteadyLink of
 * uptime, and rejoins the room if the program was in it before the first loss.
 */
#include "Reconnector.h"

#include "GameMaster.h"

#include <QRandomGenerator>

using namespace std::chrono;

namespace {
constexpr double Jitter = 0.2; // each delay is drawn within ±20 % of its nominal length
}

Reconnector::Reconnector(GameMaster &master, std::function<double()> random, QObject *parent)
    : QObject(parent)
    , m_master(master)
    , m_random(random ? std::move(random)
                      : [] { return QRandomGenerator::global()->generateDouble(); })
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &Reconnector::attempt);
    m_steady.setSingleShot(true);
    m_steady.setInterval(SteadyLink);
    connect(&m_steady, &QTimer::timeout, this, [this] { m_delay = FirstDelay; });
    RoomLink &link = master.link();
    connect(&link, &RoomLink::connectionLost, this, &Reconnector::onLost);
    connect(&link, &RoomLink::loggedIn, this, &Reconnector::onLoggedIn);
    connect(&link, &RoomLink::loginRefused, this, [this] {
        m_retry.stop(); // a refused password ends the retries
        m_retrying = false;
    });
}

void Reconnector::onLost()
{
    // the link tells of its loss while its room state still shows where the program was
    if (!m_retrying)
        m_wasInRoom = m_master.state().roomState == 1;
    m_retrying = true;
    m_steady.stop();
    // factor spans 0.8 to 1.2. With m_delay at 1000 ms and a draw of 0.75, factor is 1.1 and the
    // wait is 1100 ms.
    const double factor = 1.0 + Jitter * (2.0 * m_random() - 1.0);
    const auto wait =
        milliseconds(static_cast<milliseconds::rep>(double(m_delay.count()) * factor));
    // Doubles the delay for the next loss, 1, 2, 4 s and so on, capped at 300 s.
    m_delay = std::min(m_delay * 2, LongestDelay);
    m_retry.start(wait);
    emit retrying(wait);
}

void Reconnector::attempt()
{
    // A login that is already under way or done is left alone.
    if (m_master.state().loginState == 0)
        m_master.loginClicked();
}

void Reconnector::onLoggedIn()
{
    m_steady.start();
    if (!m_retrying)
        return;
    m_retrying = false;
    if (m_wasInRoom && m_master.state().roomState == 0)
        m_master.joinClicked();
}
