// The About window: title, version, banner and the maker's address.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

// The maker's web address, opened when the banner is clicked.
extern const char kMakerSiteAddress[];

win::LRESULT AboutWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam);
void InitAboutWindow();
void PaintBanner();
void CloseAboutWindow();
void OpenMakerSite();
void ShellOpen(const char* target, const char* parameters);

}  // namespace mikazuki
