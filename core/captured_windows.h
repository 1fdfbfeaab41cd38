// The table of captured window handles and the entry labels that name its slots.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace mikazuki {

// Slots 0 … 10001.
constexpr std::int32_t kCapturedSlotCount = 10002;

// Separator between a window's title and its slot index in an entry label.
extern const char kLabelSeparator[];  // "/\/", the bytes 2F 5C 2F

std::int32_t CapturedCount();
// The handle in a slot; 0 (no window) for an index outside the table.
win::HWND CapturedHandleAt(std::int32_t index);
// True when every slot is used and no further capture fits.
bool CapturedTableIsFull();
// Writes the handle into slot count (nothing when the table is full).
void StoreCandidateHandle(win::HWND handle);
// The count grows by one (not past the table's size).
void CommitCandidateHandle();
// Shows every captured window again, slot count included (which holds no window).
void RestoreAllCapturedWindows();

std::string FormatEntryLabel(const std::string& title, std::int32_t index);
std::int32_t ParseEntryIndex(const std::string& label);

// Decimal text of a 32-bit value taken as signed or as unsigned.
std::string NumberToText(std::int64_t value);
double TextToNumber(const std::string& text);

// Empties the table, as at program start (for a fresh run inside one test process).
void ClearCapturedWindows();

}  // namespace mikazuki
