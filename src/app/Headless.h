#pragma once

#include "ExitCode.h"

#include <QString>

class ScoreBook;
struct Options;

/// Runs the whole game master with no window: it logs in, enters the room, loads the category
/// and starts a game from the options alone, logs to standard error, logs in again after a
/// lost link, and stops cleanly on SIGTERM or SIGINT. Needs a QCoreApplication; returns the exit
/// code. scores: where finished games are kept, or null; problem: why the one asked for is not.
int RunHeadless(const Options &options, ScoreBook *scores = nullptr, const QString &problem = {});
