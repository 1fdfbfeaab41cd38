// The table of captured window handles and the entry labels that name its slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/number_text.h"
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
// Shows every captured window again, slot count included (which holds no
// window), and takes both hide marks off.
void RestoreAllCapturedWindows();

// The property a window carries while the program hides it, its value the
// hiding process's id: a window still carrying it after that process ended
// was left hidden by a forced end (see behaviours/orphaned_windows.h).
extern const char kHiddenByProperty[];  // "Mikazuki.HiddenBy"
// The property the hidden window's top-level ancestor (GetAncestor GA_ROOT; a
// top-level window is its own) carries from the hide on, the same id: the
// start-up scan reads top-level windows only and looks below a root only when
// it carries this. A show leaves it (another window below may still be
// hidden); the restore of every captured window takes it off.
extern const char kHidesInsideProperty[];  // "Mikazuki.HidesInside"
// Whether any window may carry a root's mark, asked at start-up before
// AddHideMarkAtoms: the name is in the global atom table while a window
// carries it (a property holds its name's atom) and while a Mikazuki that
// added it has not ended cleanly (a process ended by force keeps its add).
// Normally it is not, and the start-up scan has nothing to look for.
bool RootMarksMayExist();
// Adds both names as global atoms, once at start-up before the scan, so that
// each property call is one request to the system; a name the atom table
// refuses is used as text.
void AddHideMarkAtoms();
// At a clean end, after the restore of every captured window: this process's
// adds of both names are deleted, so that once every Mikazuki has ended
// cleanly the names are gone and the next start looks for nothing.
void ReleaseHideMarkAtoms();
// The names as the property calls take them: MAKEINTATOM of the atom, or the text.
const char* HiddenByName();
const char* HidesInsideName();
// ShowWindow for the user's hide and show: both properties go on before a
// hide request, the window's own comes off after any other. Handle 0 gets the
// request alone.
void ShowCapturedWindow(win::HWND window, int command);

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
