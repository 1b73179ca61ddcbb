// The exit statuses of the program.
#pragma once

namespace kovi {

// The decision file was written (and --help and --version printed).
inline constexpr int kStatusWritten = 0;
inline constexpr int kStatusNotWritten = 1;  // the decision could not be written
inline constexpr int kStatusBadInput = 2;    // no readable case file, or a bad argument
inline constexpr int kStatusInputEnded = 3;  // batch input ended
// Stopped from outside (a hang-up, SIGTERM or SIGINT) after saving what it
// held: 128 + SIGHUP, whichever of the three came.
inline constexpr int kStatusStopped = 129;

}  // namespace kovi
