// Small helpers of every window, knowing nothing of the program: controls
// made from rows, menu entries, centring on the screen, and commands
// dispatched through a table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace mikazuki {

// Sizes and places written for 96 dpi, the screen of 100 %, and the value
// of one at another dpi.
constexpr int kBaseDpi = 96;
int ScaledToDpi(int valueAt96Dpi, int dpi);

// One child control of a window's table, its place and size at 96 dpi.
struct ControlRow {
    int id;
    const char* className;
    const char* text;
    win::DWORD style;
    win::DWORD exStyle;
    int x;
    int y;
    int width;
    int height;
};

// Makes the controls in order, scaled to the dpi, each given the window's
// font right after it is made. Away from 96 dpi a static text is never
// narrower than its text in that font (the scaled width when the text cannot
// be measured).
void CreateControls(win::HWND window, const ControlRow* controls, std::size_t count,
                    win::HFONT font, int dpi);

// One command of a window's table. A button counts only with the click code;
// a menu command counts whatever the code. It is given the window whose
// handler took the command.
struct CommandRow {
    win::WORD id;
    bool buttonClickOnly;
    void (*run)(win::HWND window);
};

// Runs the command that WM_COMMAND's wParam names, if the table has it.
void RunCommand(win::HWND window, win::WPARAM wParam, const CommandRow* commands,
                std::size_t count);

template <std::size_t N>
void RunCommand(win::HWND window, win::WPARAM wParam, const CommandRow (&commands)[N]) {
    RunCommand(window, wParam, commands, N);
}

// Inserts one menu item (or a separator when text is null).
void InsertMenuEntry(win::HMENU menu, win::UINT position, win::UINT byPosition, const char* text,
                     win::UINT id, win::HMENU submenu, win::UINT state);

// Where a window of that size whose top-left corner would stand at (x, y)
// goes instead so that it lies wholly inside the screen's work area, moved as
// little as needed; one larger than the area keeps its top and left edges in
// it, where its caption can be reached. The whole screen stands for the work
// area when the system cannot tell it.
win::POINT KeptInsideWorkArea(int x, int y, std::int64_t width, std::int64_t height);

// Centres a window on the screen, then shifts it by (dx, dy), kept inside the
// work area; 1 when moved.
int CentreWindow(win::HWND window, int dx, int dy);

}  // namespace mikazuki
