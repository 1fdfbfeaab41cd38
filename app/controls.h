// Child controls made from a table, each given its window's font right after it is made.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace mikazuki {

struct ControlSpec {
    int id;
    const char* className;
    const char* text;
    win::DWORD style;
    win::DWORD exStyle;
    int x;
    int y;
    int width;
    int height;
};

void CreateControls(win::HWND window, const ControlSpec* controls, std::size_t count,
                    win::HFONT font);

template <std::size_t N>
void CreateControls(win::HWND window, const ControlSpec (&controls)[N], win::HFONT font) {
    CreateControls(window, controls, N, font);
}

}  // namespace mikazuki
