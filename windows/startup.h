// Start-up and the end of the process: the window classes, the main window,
// the main message loop.
#pragma once

namespace mikazuki {

// The program's entry: builds everything, runs the main message loop, ends the
// process with exit code 0. Never returns.
[[noreturn]] void ProgramEntry();

}  // namespace mikazuki
