// The mini window: a small topmost stand-in for the main window.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

win::LRESULT MiniWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);
void InitMiniWindow();
void RestoreMainWindow();

}  // namespace mikazuki
