// The main window: its controls, its handler and the dispatch of commands and ticks.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

// Class procedure of the main window: tray filter, then the main handler.
win::LRESULT MainWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);

}  // namespace mikazuki
