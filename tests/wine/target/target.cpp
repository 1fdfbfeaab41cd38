// A program for Mikazuki to capture: plain-coloured top-level windows with the
// titles and places given on its command line.
//
//   mikazuki_target.exe [--report FILE] [--lifetime MS] [--hang-log FILE]
//                       --window X Y W H TITLE ... --window-file X Y W H FILE ...
//                       --high-window X Y W H TITLE ... [--button TEXT]
//
// --report FILE    written once every window is up: "codepage N", then one line
//                  "window HANDLE X Y W H TITLE" per window (UTF-8; the handle in
//                  decimal, as wide as this program's pointers), then "ready".
// --lifetime MS    the program ends by itself after that time (default 120000), so
//                  that a test that dies leaves nothing behind.
// --window-file    a window whose title is the UTF-8 text of FILE: for titles
//                  longer than a command line can hold.
// --high-window    a window whose handle has its top bit set (as a 32-bit value;
//                  a 64-bit build holds it sign-extended). Takes a few seconds.
// --button TEXT    the window given just before gets a push button with that
//                  text, filling its client area's left half: a control to capture.
// --hang-log FILE  the registered message "MikazukiTargetHang" posted to any of
//                  the windows makes the program's only thread stop reading
//                  messages for wParam milliseconds. FILE gets "hang TICK" when
//                  that starts and "recovered TICK" when it ends (GetTickCount).
// The program ends when all its windows are closed, or when the time is up.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr UINT kDefaultLifetimeMs = 120000;
const wchar_t kClassName[] = L"MikazukiTarget";
const wchar_t kHangMessage[] = L"MikazukiTargetHang";

// Easy to tell apart on a screenshot.
const COLORREF kColours[] = {RGB(220, 60, 60), RGB(60, 160, 70), RGB(60, 90, 210),
                             RGB(230, 170, 30), RGB(150, 70, 190)};

struct WindowRow {
    int x, y, width, height;
    std::wstring title;
    bool highHandle = false;
    std::wstring button;  // a child push button's text; none when empty
    HWND window = nullptr;
};

int openWindows = 0;
// A window made and destroyed again before it was counted.
HWND discardedWindow = nullptr;
UINT hangMessage = 0;
std::wstring hangLog;

void AppendHangLog(const char* event) {
    FILE* file = _wfopen(hangLog.c_str(), L"ab");
    if (!file) return;
    fprintf(file, "%s %lu\n", event, GetTickCount());
    fclose(file);
}

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == hangMessage && hangMessage != 0) {
        // A hung program: its thread is busy and reads none of its messages.
        AppendHangLog("hang");
        Sleep(static_cast<DWORD>(wParam));
        AppendHangLog("recovered");
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            if (window != discardedWindow && --openWindows == 0) PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

std::wstring ReadUtf8File(const std::wstring& path, bool* ok) {
    *ok = false;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return L"";
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    fclose(file);
    int size =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        size);
    *ok = true;
    return text;
}

std::string Utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

void WriteReport(const std::wstring& path, const std::vector<WindowRow>& windows) {
    std::wstring partial = path + L".part";
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (!file) return;
    fprintf(file, "codepage %u\n", GetACP());
    for (const WindowRow& w : windows) {
        // The whole handle: a 64-bit build shows how it holds a 32-bit handle.
        fprintf(file, "window %llu %d %d %d %d %s\n",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w.window)), w.x, w.y,
                w.width, w.height, Utf8(w.title).c_str());
    }
    fprintf(file, "ready\n");
    fclose(file);
    // Whole or not at all, for a reader that polls for the file.
    MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool HasTopBit(const void* handle) {
    return (static_cast<UINT32>(reinterpret_cast<UINT_PTR>(handle)) & 0x80000000u) != 0;
}

// Wine numbers a user handle by its slot in one table and a 16-bit count of
// the slot's uses (the top bits), and the object made next takes the slot
// freed last (seen here: a menu's slot went to the window made after it, one
// use on). Menus made and destroyed in turn climb one slot's count.
constexpr int kMenusPerClimb = 0x10000;
constexpr int kHighHandleAttempts = 3;

// Frees a slot whose last handle had the top bit set; false if none came.
bool ClimbToTopBit() {
    for (int i = 0; i < kMenusPerClimb; ++i) {
        HMENU menu = CreateMenu();
        if (!menu) return false;
        const bool high = HasTopBit(menu);
        DestroyMenu(menu);
        if (high) return true;
    }
    return false;
}

HWND CreateTargetWindow(HINSTANCE instance, const std::wstring& className, const WindowRow& row) {
    // The title is set after creation: Wine's CreateWindowExW runs out of
    // stack on a title of about a million characters (it then returns an
    // exception code as the handle), SetWindowTextW takes it.
    return CreateWindowExW(0, className.c_str(), L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, row.x,
                           row.y, row.width, row.height, nullptr, nullptr, instance, nullptr);
}

// A window whose handle has the top bit set, or 0.
HWND CreateHighHandleWindow(HINSTANCE instance, const std::wstring& className,
                            const WindowRow& row) {
    for (int attempt = 0; attempt < kHighHandleAttempts; ++attempt) {
        if (!ClimbToTopBit()) return nullptr;
        HWND window = CreateTargetWindow(instance, className, row);
        if (!window || HasTopBit(window)) return window;
        // Another object took the slot first, or the count wrapped round.
        discardedWindow = window;
        DestroyWindow(window);
    }
    return nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring report;
    UINT lifetimeMs = kDefaultLifetimeMs;
    std::vector<WindowRow> rows;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"--report" && i + 1 < argc) {
            report = argv[++i];
        } else if (arg == L"--lifetime" && i + 1 < argc) {
            lifetimeMs = static_cast<UINT>(_wtoi(argv[++i]));
        } else if (arg == L"--hang-log" && i + 1 < argc) {
            hangLog = argv[++i];
        } else if (arg == L"--button" && i + 1 < argc && !rows.empty()) {
            rows.back().button = argv[++i];
        } else if ((arg == L"--window" || arg == L"--window-file" || arg == L"--high-window") &&
                   i + 5 < argc) {
            WindowRow row;
            row.highHandle = arg == L"--high-window";
            row.x = _wtoi(argv[i + 1]);
            row.y = _wtoi(argv[i + 2]);
            row.width = _wtoi(argv[i + 3]);
            row.height = _wtoi(argv[i + 4]);
            row.title = argv[i + 5];
            if (arg == L"--window-file") {
                bool ok = false;
                row.title = ReadUtf8File(argv[i + 5], &ok);
                if (!ok) {
                    fwprintf(stderr, L"mikazuki_target: cannot read %ls\n", argv[i + 5]);
                    return 2;
                }
            }
            rows.push_back(row);
            i += 5;
        } else {
            fwprintf(stderr, L"mikazuki_target: unknown argument %ls\n", argv[i]);
            return 2;
        }
    }
    LocalFree(argv);
    if (rows.empty()) {
        fwprintf(stderr, L"mikazuki_target: no --window given\n");
        return 2;
    }

    if (!hangLog.empty()) hangMessage = RegisterWindowMessageW(kHangMessage);

    for (size_t i = 0; i < rows.size(); ++i) {
        // One class per colour, so that each window paints itself with no code.
        std::wstring className = kClassName;
        if (i > 0) className += std::to_wstring(i);
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = TargetProc;
        cls.hInstance = instance;
        cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        cls.hbrBackground = CreateSolidBrush(kColours[i % (sizeof kColours / sizeof *kColours)]);
        cls.lpszClassName = className.c_str();
        RegisterClassExW(&cls);
        WindowRow& row = rows[i];
        row.window = row.highHandle ? CreateHighHandleWindow(instance, className, row)
                                    : CreateTargetWindow(instance, className, row);
        if (!row.window || !IsWindow(row.window) ||
            !SetWindowTextW(row.window, row.title.c_str())) {
            fwprintf(stderr, L"mikazuki_target: cannot create window %u\n",
                     static_cast<unsigned>(i));
            return 1;
        }
        if (!row.button.empty()) {
            RECT client{};
            GetClientRect(row.window, &client);
            if (!CreateWindowExW(0, L"BUTTON", row.button.c_str(),
                                 WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, client.right / 2,
                                 client.bottom, row.window, nullptr, instance, nullptr)) {
                fwprintf(stderr, L"mikazuki_target: cannot create the button of window %u\n",
                         static_cast<unsigned>(i));
                return 1;
            }
        }
        ++openWindows;
    }
    // A thread timer: it outlives any one window.
    UINT_PTR lifetime = SetTimer(nullptr, 0, lifetimeMs, nullptr);
    if (!report.empty()) WriteReport(report, rows);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == lifetime) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
