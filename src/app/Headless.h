#pragma once

#include <QString>

class ScoreBook;
struct Options;

/// Exit codes of the headless program, for a service manager to tell them apart.
namespace ExitCode {
inline constexpr int Stopped = 0;       // asked to stop, by a signal
inline constexpr int LinkLost = 1;      // the link was lost and is not logged in again
inline constexpr int BadSettings = 2;   // the options or settings cannot be used
inline constexpr int LoginRefused = 78; // the server refused the password: retrying won't help
} // namespace ExitCode

/// Runs the whole game master with no window: it logs in, enters the room, loads the category
/// and starts a game from the options alone, logs to standard error, logs in again after a
/// lost link, and stops cleanly on SIGTERM or SIGINT. Needs a QCoreApplication; returns the exit
/// code. scores: where finished games are kept, or null; problem: why the one asked for is not.
int RunHeadless(const Options &options, ScoreBook *scores = nullptr, const QString &problem = {});
