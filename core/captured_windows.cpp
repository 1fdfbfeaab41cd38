// The captured-window table: handles in the order of capture, never removed.
#include "core/captured_windows.h"

#include <cmath>
#include <cstring>

namespace mikazuki {

const char kLabelSeparator[] = "/\\/";

namespace {

constexpr std::size_t kSeparatorLength = sizeof(kLabelSeparator) - 1;

WindowHandle capturedSlots[kCapturedSlotCount];
std::int32_t capturedCount;

}  // namespace

std::int32_t CapturedCount() { return capturedCount; }

WindowHandle CapturedHandleAt(std::int32_t index) {
    if (index < 0 || index >= kCapturedSlotCount) return 0;
    return capturedSlots[index];
}

bool CapturedTableIsFull() { return capturedCount >= kCapturedSlotCount; }

void StoreCandidateHandle(WindowHandle handle) {
    if (CapturedTableIsFull()) return;
    capturedSlots[capturedCount] = handle;
}

void CommitCandidateHandle() {
    if (CapturedTableIsFull()) return;
    ++capturedCount;
}

void ClearCapturedWindows() {
    std::memset(capturedSlots, 0, sizeof capturedSlots);
    capturedCount = 0;
}

std::size_t FormatEntryLabel(const char* title, std::size_t titleLength, std::int32_t index,
                             char* label) {
    if (titleLength != 0) std::memcpy(label, title, titleLength);
    std::memcpy(label + titleLength, kLabelSeparator, kSeparatorLength);
    return titleLength + kSeparatorLength +
           NumberToText(index, label + titleLength + kSeparatorLength);
}

namespace {

// The last occurrence of the separator in the label, or null.
const char* LastSeparator(const char* label, std::size_t length) {
    for (std::size_t start = length; start >= kSeparatorLength; --start) {
        const char* candidate = label + start - kSeparatorLength;
        if (std::memcmp(candidate, kLabelSeparator, kSeparatorLength) == 0) return candidate;
    }
    return nullptr;
}

}  // namespace

// The index stands behind the LAST separator: the title before it may itself
// contain the separator or end in its first two bytes, and the digits
// FormatEntryLabel appends never contain one.
std::int32_t ParseEntryIndex(const char* label, std::size_t length) {
    std::size_t restStart = 2;  // with no separator, the text from its third byte
    if (const char* separator = LastSeparator(label, length)) {
        restStart = static_cast<std::size_t>(separator - label) + kSeparatorLength;
    }
    const std::size_t restLength = restStart < length ? length - restStart : 0;

    const double value = std::trunc(TextToNumber(label + (length - restLength), restLength));
    // A number outside the signed 32-bit range names no slot.
    if (!(value >= INT32_MIN && value <= INT32_MAX)) return -1;
    return static_cast<std::int32_t>(value);
}

}  // namespace mikazuki
