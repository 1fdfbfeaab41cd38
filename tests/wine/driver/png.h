// Screenshots as PNG files, written by the driver itself.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace driver {

// The bytes of a PNG file of the pixels (rows top to bottom, 0x00RRGGBB).
std::string EncodePng(int width, int height, const std::vector<DWORD>& pixels);

}  // namespace driver
