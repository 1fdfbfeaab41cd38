// The host of the secondary windows (About and mini): each is made from its
// row and run in a nested modal loop with its owner disabled.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace mikazuki {

// How the host makes one secondary window; each window's file has its own.
struct SecondaryWindowRow {
    const char* key;  // the name OpenSecondaryWindow is asked for
    const char* caption;
    int width;  // at 96 dpi
    int height;
    win::DWORD exStyle;
    win::WNDPROC handler;
    win::HWND* window;  // where the program keeps its handle
    bool setsSmallIcon;
};

// Makes the row's window, runs it until it has closed and gives the code it
// closed with; 0 at once when it could not be made.
std::int32_t RunSecondaryWindow(win::HWND owner, const SecondaryWindowRow& row);
void CloseSecondaryWindow(win::HWND window, std::int32_t code);

// Class procedure of the secondary windows until they get their own handler.
win::LRESULT SecondaryClassProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam);

}  // namespace mikazuki
