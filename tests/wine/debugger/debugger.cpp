// Stands in for the system's debugger of the tests' Wine prefix (AeDebug,
// started with Auto 1 when a program dies of an unhandled exception and its
// filter hands the crash on). Started as "mikazuki_debugger.exe PID EVENT", it
// appends one line to a log file (UTF-8): "process PID marked N", N being how
// many windows on the desktop still carry a hide mark of that process, then
// signals the event so that the dying process goes on ending. The file is
// kDebuggerLog on the prefix's drive C:, one per prefix, made afresh with it
// (a variable of the dying process's environment was not seen here).
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "tests/wine/marked_windows.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) return 2;
    const DWORD process = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
    const HANDLE event =
        reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::wcstoul(argv[2], nullptr, 10)));
    LocalFree(argv);

    int marks = 0;
    for (HWND window : marked::MarkedWindows()) {
        if (marked::MarkOf(window) == process) ++marks;
        if (GetPropW(window, marked::kHidesInsideProperty) ==
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(process))) {
            ++marks;
        }
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, "process %lu marked %d\n", process, marks);
    if (FILE* file = _wfopen(marked::kDebuggerLog, L"ab")) {
        fwrite(line, 1, static_cast<size_t>(length), file);
        fclose(file);
    }
    SetEvent(event);
    return 0;
}
