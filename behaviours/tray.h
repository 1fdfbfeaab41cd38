// Tray mode and the keep-visible timer.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

constexpr win::UINT kTrayIconId = 1;
constexpr win::UINT kTrayCallbackMessage = win::WM_MOUSEMOVE;
// The keep-visible timer of the main window, which tray mode and the mini
// window stop while they keep the main window hidden.
constexpr win::UINT_PTR kKeepVisibleTimer = 1;
constexpr win::UINT kKeepVisiblePeriod = 100;

// First stage of the main window procedure; never keeps a message from the main handler.
void TrayFilter(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
void EnterTrayMode();
// Timer 1's work, every 100 ms.
void KeepVisibleTick();

}  // namespace mikazuki
