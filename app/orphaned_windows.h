// Windows left hidden by a Mikazuki that was ended by force (Task Manager's
// End task, a kill, a crash its filter never saw): found at start-up by the
// property they still carry (core/captured_windows.h kHiddenByProperty).
#pragma once

namespace mikazuki {

// Shows every window on the desktop, top-level or descendant, that carries
// the property of a process that is no running Mikazuki, and takes the
// property off; a window already visible only loses it. Windows hidden by a
// Mikazuki that still runs are left alone. Call before the main window exists.
void ShowOrphanedWindows();

}  // namespace mikazuki
