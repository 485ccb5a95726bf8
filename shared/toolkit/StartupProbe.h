#pragma once

namespace tk {

// A developer's probe of the start-up block, switched on by the environment
// variable GAMES_STARTUP_PROBE; without it this does nothing. Once the first
// window has painted, the probe prints to standard output
//
//   painted <steady clock nanoseconds> <resident kB or -1> <processor time in nanoseconds>
//   window <class> <object name> visible|hidden     (one line per window)
//
// and then, by the variable's value:
//   report  ends the program at once (start-up time and memory);
//   close   shows every hidden window, then closes the first visible one, the
//           main window, answering any close question with its first button
//           (Yes); the program must then end by itself.
void InstallStartupProbe();

}  // namespace tk
