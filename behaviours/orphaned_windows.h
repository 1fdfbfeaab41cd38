// Windows left hidden by a Mikazuki that was ended by force (Task Manager's
// End task, a kill, a crash its filter never saw): found at start-up by the
// properties they still carry (behaviours/hide_marks.h kHiddenByProperty,
// kHidesInsideProperty).
#pragma once

namespace mikazuki {

// Shows every window on the desktop, top-level or descendant, that carries
// the property of a process that is no running Mikazuki, and takes the
// property off; a window already visible only loses it. Only top-level
// windows are read, and the windows below one only when it carries the
// root's mark (kHidesInsideProperty) of such a process, which it then loses
// too. Windows hidden by a Mikazuki that still runs are left alone. Call
// before the main window exists, after AddHideMarkAtoms; with nothing to find
// unless RootMarksMayExist answered true before those adds.
void ShowOrphanedWindows();

}  // namespace mikazuki
