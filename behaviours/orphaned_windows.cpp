// The start-up scan for windows a forced end left hidden.
#include "behaviours/orphaned_windows.h"

#include <cstring>

#include "behaviours/hide_marks.h"
#include "platform/platform.h"
#include "state/program_state.h"

namespace mikazuki {

using namespace win;

namespace {

// Room for the main window's class name and one byte more, so that a longer
// name does not read as it.
constexpr int kClassNameRoom = sizeof kMainClassName + 1;

struct OwnerQuery {
    DWORD process;
    bool running;
};

// One answer kept: the windows a dead instance left are usually its all.
struct Scan {
    DWORD lastOwner;
    bool lastOwnerRuns;
    bool asked;
    // A running Mikazuki's window left hidden below the root being read.
    DWORD runningOwnerBelow;
};

BOOL FindMainWindowOf(HWND window, LPARAM lParam) {
    OwnerQuery& query = *reinterpret_cast<OwnerQuery*>(lParam);
    DWORD process = 0;
    if (GetWindowThreadProcessId(window, &process) == 0 || process != query.process) return TRUE;
    char name[kClassNameRoom];
    if (GetClassNameA(window, name, kClassNameRoom) <= 0) return TRUE;
    if (std::strcmp(name, kMainClassName) != 0) return TRUE;
    query.running = true;
    return FALSE;
}

// A running Mikazuki has its main window, of its class, from start to end
// (hidden in tray mode); a process gone, or an id now used by another program,
// has none. Our own main window does not exist yet, so a dead instance's id
// that came back to us counts as gone too.
bool IsRunningMikazuki(DWORD process) {
    OwnerQuery query = {process, false};
    EnumWindows(FindMainWindowOf, reinterpret_cast<LPARAM>(&query));
    return query.running;
}

// Whether the process runs as a Mikazuki, asked once per owner in a row.
bool OwnerRuns(Scan& scan, DWORD owner) {
    if (!scan.asked || owner != scan.lastOwner) {
        scan.lastOwner = owner;
        scan.lastOwnerRuns = IsRunningMikazuki(owner);
        scan.asked = true;
    }
    return scan.lastOwnerRuns;
}

BOOL ShowIfOrphaned(HWND window, LPARAM lParam) {
    Scan& scan = *reinterpret_cast<Scan*>(lParam);
    const DWORD owner = GetPropA(window, HiddenByName());
    if (owner == 0) return TRUE;
    if (OwnerRuns(scan, owner)) {
        scan.runningOwnerBelow = owner;
        return TRUE;
    }
    // A window that vanished meanwhile just refuses both calls.
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNORMAL);
    RemovePropA(window, HiddenByName());
    return TRUE;
}

// Normally one property query per top-level window: only a root that a
// Mikazuki marked, and one no more running, is read further.
BOOL ScanTopLevelWindow(HWND window, LPARAM lParam) {
    Scan& scan = *reinterpret_cast<Scan*>(lParam);
    const DWORD owner = GetPropA(window, HidesInsideName());
    if (owner == 0 || OwnerRuns(scan, owner)) return TRUE;
    scan.runningOwnerBelow = 0;
    ShowIfOrphaned(window, lParam);
    EnumChildWindows(window, ShowIfOrphaned, lParam);
    // The root's mark names the last hider only: one that still runs and hid
    // a window here must keep it, for a forced end of its own.
    if (scan.runningOwnerBelow != 0) {
        SetPropA(window, HidesInsideName(), scan.runningOwnerBelow);
    } else {
        RemovePropA(window, HidesInsideName());
    }
    return TRUE;
}

}  // namespace

void ShowOrphanedWindows() {
    Scan scan = {0, false, false, 0};
    EnumWindows(ScanTopLevelWindow, reinterpret_cast<LPARAM>(&scan));
}

}  // namespace mikazuki
