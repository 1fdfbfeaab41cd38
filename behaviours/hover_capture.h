// Hover capture: Enter over a window, with the capture box checked, takes that window.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

// The hover-capture timer of the main window.
constexpr win::UINT_PTR kHoverCaptureTimer = 0;
constexpr win::UINT kHoverCapturePeriod = 10;

// Timer 0's work, every 10 ms.
void HoverCaptureTick();

}  // namespace mikazuki
