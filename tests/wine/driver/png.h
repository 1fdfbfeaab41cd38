// Screenshots as PNG files, encoded by the driver itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// The bytes of a PNG file of the pixels (rows top to bottom, 0x00RRGGBB); empty
// when the system could not encode them.
std::string EncodePng(int width, int height, const std::vector<DWORD>& pixels);

}  // namespace driver
