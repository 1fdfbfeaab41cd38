// The hide marks: two window properties under names added as global atoms.
#include "behaviours/hide_marks.h"

#include <cstdint>
#include <type_traits>

#include "core/captured_windows.h"
#include "state/program_state.h"

namespace mikazuki {

// The table keeps the platform's handles as they are.
static_assert(std::is_same_v<WindowHandle, win::HWND>);

const char kHiddenByProperty[] = "Mikazuki.HiddenBy";
const char kHidesInsideProperty[] = "Mikazuki.HidesInside";

namespace {

const char* NameOrAtom(const char* name, win::ATOM atom) {
    return atom != 0 ? win::MAKEINTATOM(atom) : name;
}

}  // namespace

bool RootMarksMayExist() { return win::GlobalFindAtomA(kHidesInsideProperty) != 0; }

void AddHideMarkAtoms() {
    program.hiddenByAtom = win::GlobalAddAtomA(kHiddenByProperty);
    program.hidesInsideAtom = win::GlobalAddAtomA(kHidesInsideProperty);
}

void ReleaseHideMarkAtoms() {
    for (win::ATOM* atom : {&program.hiddenByAtom, &program.hidesInsideAtom}) {
        if (*atom != 0) win::GlobalDeleteAtom(*atom);
        *atom = 0;
    }
}

const char* HiddenByName() { return NameOrAtom(kHiddenByProperty, program.hiddenByAtom); }
const char* HidesInsideName() { return NameOrAtom(kHidesInsideProperty, program.hidesInsideAtom); }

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

// Also names slot count, which holds no window; with a full table that is
// the first index past the end, read as 0 all the same. Every window comes
// back, so no root needs its mark any more.
void RestoreAllCapturedWindows() {
    for (std::int32_t i = 0; i <= CapturedCount(); ++i) {
        const win::HWND window = CapturedHandleAt(i);
        ShowCapturedWindow(window, win::SW_SHOWNORMAL);
        if (window == 0) continue;
        const win::HWND root = win::GetAncestor(window, win::GA_ROOT);
        if (root != 0) win::RemovePropA(root, HidesInsideName());
    }
}

}  // namespace mikazuki
