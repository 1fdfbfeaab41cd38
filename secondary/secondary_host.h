// The secondary windows (About and mini), each run in a nested modal loop.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace mikazuki {

extern win::HWND aboutWindow;
extern win::HWND miniWindow;

// Opens the window that key names ("Version" or "small") and returns when it
// has closed; 0 at once for any other key.
std::int32_t OpenSecondaryWindow(win::HWND owner, const char* key);
void CloseSecondaryWindow(win::HWND window, std::int32_t code);

}  // namespace mikazuki
