#pragma once

/// Exit codes of the vexa program, for a service manager to tell them apart.
namespace ExitCode {
inline constexpr int Stopped = 0;       // asked to stop, by a signal
inline constexpr int LinkLost = 1;      // the link was lost and is not logged in again
inline constexpr int BadSettings = 2;   // the options or settings cannot be used
inline constexpr int LoginRefused = 78; // the server refused the password: retrying won't help
} // namespace ExitCode
