// The marks a window carries while the program hides it, and the show and
// hide requests that put them on and take them off.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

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
// Shows every captured window again (core/captured_windows.h), slot count
// included (which holds no window), and takes both hide marks off.
void RestoreAllCapturedWindows();

}  // namespace mikazuki
