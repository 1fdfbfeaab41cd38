// The windows that carry Mikazuki's hide mark (the property Mikazuki.HiddenBy,
// its value the hiding process's id), read from outside as the driver and the
// debugger stand-in read them.
#pragma once

#include <windows.h>

#include <vector>

namespace marked {

constexpr const wchar_t kHiddenByProperty[] = L"Mikazuki.HiddenBy";
// Where the prefix's debugger stand-in (tests/wine/debugger) logs each crash.
constexpr const wchar_t kDebuggerLog[] = L"C:\\mikazuki_debugger.log";

// The process id a window's mark names; 0 when it carries none.
inline DWORD MarkOf(HWND window) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, kHiddenByProperty)));
}

inline BOOL CALLBACK AddIfMarked(HWND window, LPARAM lParam) {
    if (MarkOf(window) != 0) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

inline BOOL CALLBACK AddMarkedIn(HWND window, LPARAM lParam) {
    AddIfMarked(window, lParam);
    EnumChildWindows(window, AddIfMarked, lParam);
    return TRUE;
}

// Every window on the desktop, top-level or descendant, hidden or not, that
// carries the mark.
inline std::vector<HWND> MarkedWindows() {
    std::vector<HWND> found;
    EnumWindows(AddMarkedIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace marked
