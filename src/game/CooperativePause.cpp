/*
 * Waits a pace-scaled length by repeatedly dispatching events until a deadline read from the
 * injected clock passes, or until abort is called.
 */
#include "CooperativePause.h"

#include <QCoreApplication>
#include <QTimer>

using namespace std::chrono;

CooperativePause::CooperativePause(double pace, std::function<Clock::time_point()> now)
    : m_pace(pace > 0 ? pace : 1.0)
    , m_now(std::move(now))
{}

milliseconds CooperativePause::scaled(milliseconds length) const
{
    // The product is truncated, so 1ms at pace 0.5 becomes 0ms.
    return milliseconds(
        static_cast<milliseconds::rep>(static_cast<double>(length.count()) * m_pace));
}

void CooperativePause::wait(milliseconds length)
{
    const auto deadline = m_now() + scaled(length);
    // the timer only wakes the dispatch below; nested waits each have their own
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!m_aborted) {
        // The remainder is rounded up, so anything under a millisecond becomes 1ms rather than 0,
        // which would end the wait early.
        const auto left = ceil<milliseconds>(deadline - m_now());
        if (left <= milliseconds::zero())
            break;
        if (!wake.isActive())
            wake.start(left);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
