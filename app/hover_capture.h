// Hover capture: Enter over a window, with the capture box checked, takes that window.
#pragma once

namespace mikazuki {

// Timer 0's work, every 10 ms.
void HoverCaptureTick();
void CaptureWindowUnderCursor();

}  // namespace mikazuki
