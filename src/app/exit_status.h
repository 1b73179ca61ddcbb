// The exit statuses of the program.
#pragma once

namespace kovi {

// The decision file was written (and --help and --version printed).
inline constexpr int kStatusWritten = 0;
// The decision could not be written (also: memory ran out, after saving what
// the run held).
inline constexpr int kStatusNotWritten = 1;
inline constexpr int kStatusBadInput = 2;    // no readable case file, or a bad argument
inline constexpr int kStatusInputEnded = 3;  // batch input ended
// The case is open in another kovi (the lock of its folder is held): nothing
// was read or written.
inline constexpr int kStatusCaseOpen = 4;
// Stopped from outside (a hang-up, SIGTERM or SIGINT) after saving what it
// held: 128 + SIGHUP, whichever of the three came.
inline constexpr int kStatusStopped = 129;
// Stopped by the judge (Ctrl-C, then Y) after saving what it held as on a
// hang-up: 128 + SIGINT.
inline constexpr int kStatusStopKey = 130;

}  // namespace kovi
