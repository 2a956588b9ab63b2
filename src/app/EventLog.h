#pragma once

#include <QObject>

#include <cstdio>

class GameMaster;

/// The headless program's log on standard error: one line per status change and notice, with a
/// timestamp and a level, and with the room's conversation when asked. Passwords never reach it.
class EventLog final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventLog)

public:
    enum class Level { Info, Warning, Error };

    EventLog(GameMaster &master, bool conversation, std::FILE *out = stderr,
             QObject *parent = nullptr);

    /// Writes one line; characters that could start a line of their own are escaped.
    void write(Level level, const QString &text);

    /// text with line breaks and other control characters escaped, as one log line.
    static QString oneLine(const QString &text);

private:
    std::FILE *m_out;
};
