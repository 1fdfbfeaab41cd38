// The fonts, the brush and the menus that live as long as the program.
#pragma once

namespace mikazuki {

// The screen's dpi, the three windows' fonts, the button-face brush, then the
// menu bar with its two popups, into the program's state.
void CreateSharedResources();
// Frees the menus, fonts and brush made at start-up.
void ReleaseSharedResources();

}  // namespace mikazuki
