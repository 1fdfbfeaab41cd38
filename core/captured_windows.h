// The table of captured window handles and the entry labels that name its slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/number_text.h"

namespace mikazuki {

// A window's handle as the platform gives it: an opaque 32-bit value, 0 for
// no window (the platform's HWND, which behaviours/hide_marks.cpp checks).
using WindowHandle = std::uint32_t;

// Slots 0 … 10001.
constexpr std::int32_t kCapturedSlotCount = 10002;

// Separator between a window's title and its slot index in an entry label.
extern const char kLabelSeparator[];  // "/\/", the bytes 2F 5C 2F

std::int32_t CapturedCount();
// The handle in a slot; 0 (no window) for an index outside the table.
WindowHandle CapturedHandleAt(std::int32_t index);
// True when every slot is used and no further capture fits.
bool CapturedTableIsFull();
// Writes the handle into slot count (nothing when the table is full).
void StoreCandidateHandle(WindowHandle handle);
// The count grows by one (not past the table's size).
void CommitCandidateHandle();

// Room a label needs beyond its title: the separator, the index and the NUL.
constexpr std::size_t kLabelExtraSize = 3 + kNumberTextSize;

// Writes title, separator and index into label, which has room for
// titleLength + kLabelExtraSize bytes; gives the label's length.
std::size_t FormatEntryLabel(const char* title, std::size_t titleLength, std::int32_t index,
                             char* label);
std::int32_t ParseEntryIndex(const char* label, std::size_t length);

// The same for texts held in strings (the program itself keeps its texts in
// plain buffers; these serve its tests and tools).
inline std::string FormatEntryLabel(const std::string& title, std::int32_t index) {
    std::string label(title.size() + kLabelExtraSize, '\0');
    label.resize(FormatEntryLabel(title.data(), title.size(), index, &label[0]));
    return label;
}
inline std::int32_t ParseEntryIndex(const std::string& label) {
    return ParseEntryIndex(label.data(), label.size());
}

// Empties the table, as at program start (for a fresh run inside one test process).
void ClearCapturedWindows();

}  // namespace mikazuki
