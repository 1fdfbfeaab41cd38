// The secondary windows by name: "Version" (the About window) and "small" (the
// mini window).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace mikazuki {

// The keys of the two windows, which are also their captions at creation.
inline constexpr char kAboutWindowKey[] = "Version";
inline constexpr char kMiniWindowKey[] = "small";

// Opens the window that key names and returns when it has closed; 0 at once
// for any other key.
std::int32_t OpenSecondaryWindow(win::HWND owner, const char* key);

}  // namespace mikazuki
