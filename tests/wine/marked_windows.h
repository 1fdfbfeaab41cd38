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

// Whether either mark's name is in the global atom table: a Mikazuki's clean
// end deletes its adds, one ended by force keeps them, a window carrying a
// mark holds its name too.
inline bool NamesInAtomTable() {
    return GlobalFindAtomW(kHiddenByProperty) != 0 || GlobalFindAtomW(kHidesInsideProperty) != 0;
}

// Deletes what earlier forced ends left of the names (adds never deleted);
// false when they stay (a window still carries a mark, or a Mikazuki runs).
inline bool DeleteLeftNames() {
    constexpr int kMostAdds = 1000;
    for (const wchar_t* name : {kHiddenByProperty, kHidesInsideProperty}) {
        for (int i = 0; i < kMostAdds; ++i) {
            const ATOM atom = GlobalFindAtomW(name);
            if (atom == 0) break;
            GlobalDeleteAtom(atom);
        }
    }
    return !NamesInAtomTable();
}

// Every window on the desktop, top-level or descendant, hidden or not, that
// carries either mark.
inline std::vector<HWND> MarkedWindows() {
    std::vector<HWND> found;
    EnumWindows(AddMarkedIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace marked
