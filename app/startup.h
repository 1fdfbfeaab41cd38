// Start-up, the resources that live as long as the program, and shutdown.
#pragma once

#include "platform/platform.h"

namespace mikazuki {

extern win::HFONT mainFont;
extern win::HFONT aboutFont;
extern win::HFONT miniFont;
extern win::HBRUSH buttonFaceBrush;
extern win::HMENU menuBar;
extern win::HMENU aboutPopup;
extern win::HMENU windowPopup;
extern const char* versionText;

// The program's entry: builds everything, runs the main message loop, ends the
// process with exit code 0. Never returns.
[[noreturn]] void ProgramEntry();

// Inserts one menu item (or a separator when text is null).
void InsertMenuEntry(win::HMENU menu, win::UINT position, win::UINT byPosition, const char* text,
                     win::UINT id, win::HMENU submenu, win::UINT state);

// Frees the menus, fonts and brush made at start-up.
void ReleaseSharedResources();

// Centres a window on the screen, then shifts it by (dx, dy); 1 when moved.
int CentreWindow(win::HWND window, int dx, int dy);

// Class procedure of the main window: tray filter, then the main handler.
win::LRESULT MainWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);

// Shows every captured window again when the program dies of an unhandled exception.
win::LONG RestoreWindowsOnCrash(void* exceptionPointers);

// Class procedure of the secondary windows until they get their own handler.
win::LRESULT SecondaryClassProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam);

}  // namespace mikazuki
