// The fonts, the brush, the menus and the small icons that live as long as the
// program.
#pragma once

namespace mikazuki {

// The screen's dpi, both icon groups at the small-icon size, the three
// windows' fonts, the button-face brush, then the menu bar with its two
// popups, into the program's state.
void CreateSharedResources();
// Frees the menus, fonts, brush and small icons made at start-up.
void ReleaseSharedResources();

}  // namespace mikazuki
