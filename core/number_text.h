// The number-to-text and text-to-number conversions of the entry labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mikazuki {

// Room for the decimal text of any value NumberToText takes, with its NUL.
constexpr std::size_t kNumberTextSize = 21;

// Decimal text of a 32-bit value taken as signed or as unsigned, NUL-terminated
// in text (kNumberTextSize bytes); gives its length.
std::size_t NumberToText(std::int64_t value, char* text);
double TextToNumber(const char* text, std::size_t length);

// The same for texts held in strings (for the tests and tools).
inline std::string NumberToText(std::int64_t value) {
    char text[kNumberTextSize];
    return std::string(text, NumberToText(value, text));
}
inline double TextToNumber(const std::string& text) {
    return TextToNumber(text.data(), text.size());
}

}  // namespace mikazuki
