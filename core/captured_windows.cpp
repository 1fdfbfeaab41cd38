// The captured-window table: handles in the order of capture, never removed.
#include "core/captured_windows.h"

#include <cmath>
#include <cstring>

namespace mikazuki {

const char kLabelSeparator[] = "/\\/";
const char kHiddenByProperty[] = "Mikazuki.HiddenBy";
const char kHidesInsideProperty[] = "Mikazuki.HidesInside";

namespace {

constexpr std::size_t kSeparatorLength = sizeof(kLabelSeparator) - 1;

win::HWND capturedSlots[kCapturedSlotCount];
std::int32_t capturedCount;
// 0 until added, or when the atom table refused the name.
win::ATOM hiddenByAtom;
win::ATOM hidesInsideAtom;

const char* NameOrAtom(const char* name, win::ATOM atom) {
    return atom != 0 ? win::MAKEINTATOM(atom) : name;
}

}  // namespace

std::int32_t CapturedCount() { return capturedCount; }

win::HWND CapturedHandleAt(std::int32_t index) {
    if (index < 0 || index >= kCapturedSlotCount) return 0;
    return capturedSlots[index];
}

bool CapturedTableIsFull() { return capturedCount >= kCapturedSlotCount; }

void StoreCandidateHandle(win::HWND handle) {
    if (CapturedTableIsFull()) return;
    capturedSlots[capturedCount] = handle;
}

void CommitCandidateHandle() {
    if (CapturedTableIsFull()) return;
    ++capturedCount;
}

// Also names slot count, which holds no window; with a full table that is
// the first index past the end, read as 0 all the same. Every window comes
// back, so no root needs its mark any more.
void RestoreAllCapturedWindows() {
    for (std::int32_t i = 0; i <= capturedCount; ++i) {
        const win::HWND window = CapturedHandleAt(i);
        ShowCapturedWindow(window, win::SW_SHOWNORMAL);
        if (window == 0) continue;
        const win::HWND root = win::GetAncestor(window, win::GA_ROOT);
        if (root != 0) win::RemovePropA(root, HidesInsideName());
    }
}

bool RootMarksMayExist() { return win::GlobalFindAtomA(kHidesInsideProperty) != 0; }

void AddHideMarkAtoms() {
    hiddenByAtom = win::GlobalAddAtomA(kHiddenByProperty);
    hidesInsideAtom = win::GlobalAddAtomA(kHidesInsideProperty);
}

void ReleaseHideMarkAtoms() {
    for (win::ATOM* atom : {&hiddenByAtom, &hidesInsideAtom}) {
        if (*atom != 0) win::GlobalDeleteAtom(*atom);
        *atom = 0;
    }
}

const char* HiddenByName() { return NameOrAtom(kHiddenByProperty, hiddenByAtom); }
const char* HidesInsideName() { return NameOrAtom(kHidesInsideProperty, hidesInsideAtom); }

// Marked before it hides, so that no moment finds it hidden and unmarked;
// unmarked after the show, for the same reason. The root is marked too, so
// that the start-up scan need read no window below an unmarked root.
void ShowCapturedWindow(win::HWND window, int command) {
    if (window != 0 && command == win::SW_HIDE) {
        const win::DWORD self = win::GetCurrentProcessId();
        win::SetPropA(window, HiddenByName(), self);
        const win::HWND root = win::GetAncestor(window, win::GA_ROOT);
        if (root != 0) win::SetPropA(root, HidesInsideName(), self);
    }
    win::ShowWindow(window, command);
    if (window != 0 && command != win::SW_HIDE) win::RemovePropA(window, HiddenByName());
}

void ClearCapturedWindows() {
    std::memset(capturedSlots, 0, sizeof capturedSlots);
    capturedCount = 0;
    hiddenByAtom = 0;
    hidesInsideAtom = 0;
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
