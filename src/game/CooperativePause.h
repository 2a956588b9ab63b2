#pragma once

#include <chrono>
#include <functional>

/// Waits while the event loop goes on: every window and socket event that comes during the wait
/// is handled inside it, on the same thread, each handler to its end. The wait blocks in the event
/// dispatch until the next event or the deadline, so a waiting game costs no processor time.
class CooperativePause
{
public:
    using Clock = std::chrono::steady_clock;

    /// pace multiplies every wait (0.1 waits a tenth as long); now reads a monotonic clock.
    explicit CooperativePause(double pace = 1.0,
                              std::function<Clock::time_point()> now = Clock::now);

    /// Returns after length × pace, or at once once aborted; events are dispatched at least once.
    void wait(std::chrono::milliseconds length);
    /// Ends every wait under way and every later one at once: the program is closing.
    void abort() { m_aborted = true; }
    bool aborted() const { return m_aborted; }
    double pace() const { return m_pace; }
    /// length × pace.
    std::chrono::milliseconds scaled(std::chrono::milliseconds length) const;

private:
    double m_pace;
    std::function<Clock::time_point()> m_now;
    bool m_aborted = false;
};
