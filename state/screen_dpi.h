// The screen's dpi and the program's sizes at it. Every size and place of the
// program is written for 96 dpi and scaled once to the screen's dpi where a
// window, a control or a font is made: the program declares itself dpi aware
// and is not stretched.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "toolkit/window_helpers.h"

namespace mikazuki {

// The system's dpi, as a system-aware program sees it (that of the screen),
// into the program's state; left at 0 when the screen cannot be read.
void ReadScreenDpi();
// The dpi read, 96 until then or when the read failed.
int ScreenDpi();
int Scaled(int valueAt96Dpi);

// A window's controls at the screen's dpi (toolkit/window_helpers.h).
template <std::size_t N>
void CreateControls(win::HWND window, const ControlRow (&controls)[N], win::HFONT font) {
    CreateControls(window, controls, N, font, ScreenDpi());
}

}  // namespace mikazuki
