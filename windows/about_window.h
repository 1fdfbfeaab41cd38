// The About window: title, version, banner and the maker's address. Its row is
// declared with the other windows' in windows/secondary_windows.h.
#pragma once

namespace mikazuki {

// The maker's web address, opened when the banner is clicked.
extern const char kMakerSiteAddress[];

}  // namespace mikazuki
