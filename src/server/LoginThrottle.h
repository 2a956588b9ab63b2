#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>

#include <chrono>

/// Counts the refused logins of each address over a sliding window, so that one address cannot
/// keep the server busy checking guesses.
class LoginThrottle
{
public:
    using Clock = std::chrono::steady_clock;

    LoginThrottle(int limit, std::chrono::seconds window);

    /// True when address has used up its refusals for now; its next login is refused unchecked.
    bool isBlocked(const QHostAddress &address, Clock::time_point now = Clock::now());
    /// One more refused login of address.
    void refused(const QHostAddress &address, Clock::time_point now = Clock::now());

private:
    void forgetOld(QList<Clock::time_point> &times, Clock::time_point now) const;

    int m_limit;
    std::chrono::seconds m_window;
    QHash<QHostAddress, QList<Clock::time_point>> m_refusals;
};
