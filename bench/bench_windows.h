// What the benchmarks' Windows programs share: the clock, and other
// programs' windows on the desktop.
#pragma once

#include <windows.h>

namespace bench {

inline double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// As many windows as asked, hidden, half of them top-level with one child
// each, as the start-up scan for windows a forced end left hidden looks
// through them. The bench driver makes them in a process of its own that
// takes their messages; the scan bench, which starts no program, in its own.
inline bool MakeCrowd(int windows) {
    const wchar_t className[] = L"MikazukiBenchCrowd";
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    for (int i = 0; i + 1 < windows; i += 2) {
        const HWND top = CreateWindowExW(0, className, L"crowd", WS_OVERLAPPED, 0, 0, 100, 100,
                                         nullptr, nullptr, wc.hInstance, nullptr);
        if (!top || !CreateWindowExW(0, className, L"child", WS_CHILD, 0, 0, 10, 10, top, nullptr,
                                     wc.hInstance, nullptr)) {
            return false;
        }
    }
    return true;
}

}  // namespace bench
