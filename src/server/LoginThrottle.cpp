/*
 * Keeps each address's refused-login times in ascending order and prunes the ones older than the
 * window before every decision.
 */
#include "LoginThrottle.h"

LoginThrottle::LoginThrottle(int limit, std::chrono::seconds window)
    : m_limit(limit)
    , m_window(window)
{}

void LoginThrottle::forgetOld(QList<Clock::time_point> &times, Clock::time_point now) const
{
    while (!times.isEmpty() && now - times.first() >= m_window)
        times.removeFirst();
}

bool LoginThrottle::isBlocked(const QHostAddress &address, Clock::time_point now)
{
    const auto found = m_refusals.find(address);
    if (found == m_refusals.end())
        return false;
    forgetOld(*found, now);
    if (found->isEmpty()) {
        m_refusals.erase(found);
        return false;
    }
    // With limit 5 and a 60-second window, refusals at 0, 10, 20, 30 and 40 seconds block the
    // address until second 60, when the first one ages out.
    return found->size() >= m_limit;
}

void LoginThrottle::refused(const QHostAddress &address, Clock::time_point now)
{
    QList<Clock::time_point> &times = m_refusals[address];
    forgetOld(times, now);
    times.append(now);
}
