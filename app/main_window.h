// The main window: its controls, its handler and the dispatch of commands and ticks.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

extern win::HWND mainWindow;
// Set when the main window's destruction has begun ending the program.
extern bool mainWindowDestroyed;

win::LRESULT MainHandler(win::HWND window, win::UINT message, win::WPARAM wParam,
                         win::LPARAM lParam);
void InitMainWindow();

}  // namespace mikazuki
