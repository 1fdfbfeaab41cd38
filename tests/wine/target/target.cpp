// A program for Mikazuki to capture: plain-coloured top-level windows with the
// titles and places given on its command line.
//
//   mikazuki_target.exe [--report FILE] [--lifetime MS] --window X Y W H TITLE ...
//
// --report FILE  written once every window is up: "codepage N", then one line
//                "window HANDLE X Y W H TITLE" per window (UTF-8), then "ready".
// --lifetime MS  the program ends by itself after that time (default 120000), so
//                that a test that dies leaves nothing behind.
// The program ends when all its windows are closed, or when the time is up.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr UINT kDefaultLifetimeMs = 120000;
const wchar_t kClassName[] = L"MikazukiTarget";

// Easy to tell apart on a screenshot.
const COLORREF kColours[] = {RGB(220, 60, 60), RGB(60, 160, 70), RGB(60, 90, 210),
                             RGB(230, 170, 30), RGB(150, 70, 190)};

struct WindowSpec {
    int x, y, width, height;
    std::wstring title;
    HWND window = nullptr;
};

int openWindows = 0;

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            if (--openWindows == 0) PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

std::string Utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

void WriteReport(const std::wstring& path, const std::vector<WindowSpec>& windows) {
    std::wstring partial = path + L".part";
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (!file) return;
    fprintf(file, "codepage %u\n", GetACP());
    for (const WindowSpec& w : windows) {
        fprintf(file, "window %lu %d %d %d %d %s\n",
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(w.window)), w.x, w.y, w.width,
                w.height, Utf8(w.title).c_str());
    }
    fprintf(file, "ready\n");
    fclose(file);
    // Whole or not at all, for a reader that polls for the file.
    MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring report;
    UINT lifetimeMs = kDefaultLifetimeMs;
    std::vector<WindowSpec> specs;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"--report" && i + 1 < argc) {
            report = argv[++i];
        } else if (arg == L"--lifetime" && i + 1 < argc) {
            lifetimeMs = static_cast<UINT>(_wtoi(argv[++i]));
        } else if (arg == L"--window" && i + 5 < argc) {
            WindowSpec spec;
            spec.x = _wtoi(argv[i + 1]);
            spec.y = _wtoi(argv[i + 2]);
            spec.width = _wtoi(argv[i + 3]);
            spec.height = _wtoi(argv[i + 4]);
            spec.title = argv[i + 5];
            specs.push_back(spec);
            i += 5;
        } else {
            fwprintf(stderr, L"mikazuki_target: unknown argument %ls\n", argv[i]);
            return 2;
        }
    }
    LocalFree(argv);
    if (specs.empty()) {
        fwprintf(stderr, L"mikazuki_target: no --window given\n");
        return 2;
    }

    for (size_t i = 0; i < specs.size(); ++i) {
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
        WindowSpec& spec = specs[i];
        spec.window = CreateWindowExW(0, className.c_str(), spec.title.c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, spec.x, spec.y, spec.width,
                                      spec.height, nullptr, nullptr, instance, nullptr);
        if (!spec.window) {
            fwprintf(stderr, L"mikazuki_target: cannot create window %ls\n", spec.title.c_str());
            return 1;
        }
        ++openWindows;
    }
    // A thread timer: it outlives any one window.
    UINT_PTR lifetime = SetTimer(nullptr, 0, lifetimeMs, nullptr);
    if (!report.empty()) WriteReport(report, specs);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == lifetime) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
