// The windows that carry Mikazuki's hide marks (the property Mikazuki.HiddenBy
// on a hidden window, Mikazuki.HidesInside on its top-level window, each the
// hiding process's id), read from outside as the driver and the debugger
// stand-in read them.
#pragma once

#include <windows.h>

#include <vector>

namespace marked {

constexpr const wchar_t kHiddenByProperty[] = L"Mikazuki.HiddenBy";
constexpr const wchar_t kHidesInsideProperty[] = L"Mikazuki.HidesInside";
// Where the prefix's debugger stand-in (tests/wine/debugger) logs each crash.
constexpr const wchar_t kDebuggerLog[] = L"C:\\mikazuki_debugger.log";

// The process id a window's mark names; 0 when it carries none.
inline DWORD MarkOf(HWND window) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, kHiddenByProperty)));
}

// The process id its top-level window's mark names; 0 for none.
inline DWORD RootMarkOf(HWND window) {
    return static_cast<DWORD>(
        reinterpret_cast<UINT_PTR>(GetPropW(GetAncestor(window, GA_ROOT), kHidesInsideProperty)));
}

inline BOOL CALLBACK AddIfMarked(HWND window, LPARAM lParam) {
    const bool marked = MarkOf(window) != 0 || GetPropW(window, kHidesInsideProperty) != nullptr;
    if (marked) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

inline BOOL CALLBACK AddMarkedIn(HWND window, LPARAM lParam) {
    AddIfMarked(window, lParam);
    EnumChildWindows(window, AddIfMarked, lParam);
    return TRUE;
}

// Every window on the desktop, top-level or descendant, hidden or not, that
// carries either mark.
inline std::vector<HWND> MarkedWindows() {
    std::vector<HWND> found;
    EnumWindows(AddMarkedIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace marked
