// Fuzz target: ParseEntryIndex on arbitrary bytes (built with the address and
// undefined-behaviour sanitizers). Besides never crashing, the index must come
// from the text behind the last separator only, and a plain decimal there must
// give its integer part, or -1 when that lies outside the signed 32-bit range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/captured_windows.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mikazuki::kLabelSeparator;
using mikazuki::ParseEntryIndex;

// Without a separator the index is read from the label's third byte on.
constexpr std::size_t kUnseparatedStart = 2;
// Integer parts this short are exact and their range is easy to decide.
constexpr std::size_t kPlainDigits = 15;
constexpr std::int64_t kNoSlot = -1;

std::string Describe(const std::string& label, std::int32_t got) {
    return fuzz::Quote(label.size() > 200 ? label.substr(0, 200) + "..." : label) + " -> " +
           std::to_string(got);
}

// The index a plain decimal text names: blanks, no "&", a sign, up to 15 digits and a
// fraction whose first digit is below 9 (so rounding cannot carry into the
// integer part), then anything else. False when the text is not of that kind.
bool PlainDecimalIndex(const std::string& text, std::int64_t* index) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos < text.size() && text[pos] == '&') return false;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t value = 0;
    std::size_t significant = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        if (significant > 0 || text[pos] != '0') ++significant;
        if (significant > kPlainDigits) return false;
        value = value * 10 + (text[pos] - '0');
    }
    if (pos + 1 < text.size() && text[pos] == '.' && text[pos + 1] == '9') return false;
    if (negative) value = -value;
    *index = (value < INT32_MIN || value > INT32_MAX) ? kNoSlot : value;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label(reinterpret_cast<const char*>(data), size);
    const std::int32_t got = ParseEntryIndex(label);

    const std::size_t last = label.rfind(kLabelSeparator);
    const bool separated = last != std::string::npos;
    std::string rest;
    if (separated) {
        rest = label.substr(last + std::string(kLabelSeparator).size());
    } else if (label.size() > kUnseparatedStart) {
        rest = label.substr(kUnseparatedStart);
    }

    std::int64_t expected = 0;
    if (PlainDecimalIndex(rest, &expected)) {
        FUZZ_CHECK(got == expected,
                   Describe(label, got) + ", expected " + std::to_string(expected));
    }

    if (separated) {
        // Whatever stands before the last separator is part of the title.
        FUZZ_CHECK(ParseEntryIndex("/\\" + label) == got, Describe(label, got));
        FUZZ_CHECK(ParseEntryIndex(label + label) == got, Describe(label, got));
        // The text behind it reads as it would in a label without a separator.
        FUZZ_CHECK(ParseEntryIndex("xx" + rest) == got, Describe(label, got));
    }
    return 0;
}
