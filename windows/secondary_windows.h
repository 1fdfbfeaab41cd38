// The secondary windows by name: "Version" (the About window) and "small" (the
// mini window). Each window's row stands in its own file, beside its controls
// and commands; here they are only listed.
#pragma once

#include <cstdint>

#include "behaviours/secondary_host.h"
#include "platform/platform.h"

namespace mikazuki {

extern const SecondaryWindowRow kAboutWindowRow;  // windows/about_window.cpp
extern const SecondaryWindowRow kMiniWindowRow;   // windows/mini_window.cpp

// Opens the window whose row has that key and returns when it has closed; 0 at
// once for any other key.
std::int32_t OpenSecondaryWindow(win::HWND owner, const char* key);

}  // namespace mikazuki
