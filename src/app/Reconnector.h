#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class GameMaster;

/// Logs in again by itself after a lost link, after a delay that starts at a second and doubles
/// up to five minutes, with some jitter so that many programs do not all come back at once; then
/// enters the room again if the program was in it. A refused password ends the retries.
class Reconnector final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Reconnector)

public:
    static constexpr std::chrono::milliseconds FirstDelay{1000};
    static constexpr std::chrono::milliseconds LongestDelay{5 * 60 * 1000};
    /// How long a link must stay up before the delay starts again from the first.
    static constexpr std::chrono::milliseconds SteadyLink{60 * 1000};

    /// random: uniform in [0, 1), for the jitter; the system's random source when empty.
    explicit Reconnector(GameMaster &master, std::function<double()> random = {},
                         QObject *parent = nullptr);

signals:
    /// An attempt is scheduled in delay.
    void retrying(std::chrono::milliseconds delay);

private:
    void onLost();
    void onLoggedIn();
    void attempt();

    GameMaster &m_master;
    std::function<double()> m_random;
    QTimer m_retry;
    QTimer m_steady;
    std::chrono::milliseconds m_delay = FirstDelay;
    bool m_wasInRoom = false;
    bool m_retrying = false;
};
