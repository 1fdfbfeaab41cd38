// Fuzz target: the entry label round trip. For any title bytes and any slot
// index 0 … 10001, the label FormatEntryLabel builds reads back as that index;
// and NumberToText agrees with std::to_string for every 32-bit value (signed and
// unsigned) and 64-bit value found in the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "core/captured_windows.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mikazuki::FormatEntryLabel;
using mikazuki::kCapturedSlotCount;
using mikazuki::kLabelSeparator;
using mikazuki::NumberToText;
using mikazuki::ParseEntryIndex;

// The first two input bytes choose the index, the rest is the title.
constexpr std::size_t kIndexBytes = 2;
// Indices where the number of digits changes, and the ends of the table.
constexpr std::int32_t kDigitBoundaries[] = {0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001};
// Titles that hold or end in parts of the separator.
const char* const kAwkwardTitles[] = {"",    "/",       "\\",      "/\\",    "/\\/",
                                      "\\/", "/\\/\\/", "x/\\/7b", "a/\\/\\"};

std::string Describe(const std::string& title, std::int32_t index, std::int32_t got) {
    return "title " + fuzz::Quote(title.size() > 200 ? title.substr(0, 200) + "..." : title) +
           " index " + std::to_string(index) + " -> " + std::to_string(got);
}

void CheckRoundTrip(const std::string& title, std::int32_t index) {
    const std::string label = FormatEntryLabel(title, index);
    FUZZ_CHECK(label == title + kLabelSeparator + std::to_string(index),
               Describe(title, index, -1) + " label " + fuzz::Quote(label));
    const std::int32_t got = ParseEntryIndex(label);
    FUZZ_CHECK(got == index, Describe(title, index, got));
}

template <typename T>
T Load(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void CheckNumberText(std::int64_t value, const std::string& reference) {
    const std::string text = NumberToText(value);
    FUZZ_CHECK(text == reference, std::to_string(value) + " gave " + fuzz::Quote(text));
}

void CheckNumberTexts(std::uint32_t bits) {
    const auto asSigned = static_cast<std::int32_t>(bits);
    CheckNumberText(asSigned, std::to_string(asSigned));
    CheckNumberText(bits, std::to_string(bits));
}

}  // namespace

// Once per run: every index of the table, under the awkward titles, and the
// ends of the number ranges.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const char* title : kAwkwardTitles) {
        for (std::int32_t index = 0; index < kCapturedSlotCount; ++index) {
            CheckRoundTrip(title, index);
        }
    }
    for (std::uint32_t bits : {0u, 1u, 9u, 10u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu,
                               999999999u, 1000000000u}) {
        CheckNumberTexts(bits);
    }
    for (std::int64_t value :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min() + 1, std::int64_t{-1}}) {
        CheckNumberText(value, std::to_string(value));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= kIndexBytes) {
        const std::int32_t index = (data[0] << 8 | data[1]) % kCapturedSlotCount;
        const std::string title(reinterpret_cast<const char*>(data) + kIndexBytes,
                                size - kIndexBytes);
        CheckRoundTrip(title, index);
        for (std::int32_t boundary : kDigitBoundaries) CheckRoundTrip(title, boundary);
        // A title that is itself a label.
        CheckRoundTrip(FormatEntryLabel(title, index), index == 0 ? 1 : index - 1);
    }

    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= size; ++at) {
        CheckNumberTexts(Load<std::uint32_t>(data + at));
    }
    for (std::size_t at = 0; at + sizeof(std::int64_t) <= size; at += sizeof(std::int64_t)) {
        const auto value = Load<std::int64_t>(data + at);
        CheckNumberText(value, std::to_string(value));
    }
    return 0;
}
