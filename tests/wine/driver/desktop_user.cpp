// The driver's hands and eyes: real input through SendInput, and what a user
// sees read back from other processes' windows.
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "tests/wine/driver/driver.h"
#include "tests/wine/driver/png.h"

namespace driver {
namespace {

// A program that does not answer a sent message within this time counts as hung.
constexpr UINT kAnswerMs = 5000;
// Texts longer than this are logged by their two ends.
constexpr size_t kQuotedMaxChars = 300;
// How long an ended process may take to go.
constexpr DWORD kEndMs = 5000;
// Time a button or key is held down, as a quick user does.
constexpr DWORD kHoldMs = 40;
// Pause after an input event, so the receiving thread gets to it in order.
constexpr DWORD kSettleMs = 20;
// The cursor must stay where it was sent for this long to count as there.
constexpr DWORD kCursorSteadyMs = 80;
constexpr int kCursorAttempts = 5;

// True when the condition holds at every look during the period.
bool StaysTrue(const std::function<bool()>& condition, DWORD periodMs) {
    DWORD start = GetTickCount();
    do {
        if (!condition()) return false;
        Sleep(5);
    } while (GetTickCount() - start < periodMs);
    return condition();
}

std::vector<Process*>& Started() {
    static std::vector<Process*> started;
    return started;
}

void WriteUtf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    bytes += '\n';
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

}  // namespace

LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerMs,
                             &result)) {
        wchar_t text[120];
        swprintf(text, 120, L"window %ls did not answer message 0x%04X within %u ms",
                 HandleNumber(window).c_str(), message, kAnswerMs);
        Fail(text);
    }
    return static_cast<LRESULT>(result);
}

namespace {

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendTo(window, message, wParam, lParam);
}

HWND Control(HWND parent, int id) {
    HWND control = GetDlgItem(parent, id);
    if (!control) {
        Fail(L"control " + std::to_wstring(id) + L" not found in window " + HandleNumber(parent));
    }
    return control;
}

// Absolute SendInput coordinates: 0..65535 over the primary screen.
LONG Normalised(LONG value, int extent) {
    return static_cast<LONG>((static_cast<long long>(value) * 65536 + extent - 1) / extent);
}

void SendMouse(POINT screen, DWORD buttonFlags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    // Every event carries its position: a bare button event lands wherever Wine
    // last saw the cursor, which can be the previous place.
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    if (SendInput(1, &input, sizeof input) != 1) {
        Fail(L"SendInput refused a mouse event");
    }
}

void SendKey(WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    if (SendInput(1, &input, sizeof input) != 1) {
        Fail(L"SendInput refused a key event");
    }
}

void ButtonClick(POINT screen, DWORD down, DWORD up) {
    MoveMouse(screen);
    SendMouse(screen, down);
    Sleep(kHoldMs);
    SendMouse(screen, up);
    Sleep(kSettleMs);
}

bool IsClass(HWND window, const wchar_t* className) {
    return _wcsicmp(ClassOf(window).c_str(), className) == 0;
}

// Finds the span of points along a line for which the window's own hit test
// gives `code`, and returns its middle.
bool FindHitSpan(HWND window, POINT from, int dx, int dy, int steps, LRESULT code, POINT* middle) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < steps; ++i) {
        POINT p{from.x + dx * i, from.y + dy * i};
        if (Send(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == code) {
            if (first < 0) first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0) return false;
    int mid = (first + last) / 2;
    *middle = POINT{from.x + dx * mid, from.y + dy * mid};
    return true;
}

POINT CaptionButtonPoint(HWND window, LRESULT code, const wchar_t* name) {
    RECT r = WindowRect(window);
    POINT caption{};
    // Down the middle of the window to find the caption bar's rows.
    if (!FindHitSpan(window, POINT{(r.left + r.right) / 2, r.top}, 0, 1, 60, HTCAPTION, &caption)) {
        Fail(L"no caption found on window " + HandleNumber(window));
    }
    POINT button{};
    // Then from the right edge leftwards along the caption for the button.
    if (!FindHitSpan(window, POINT{r.right - 1, caption.y}, -1, 0, 120, code, &button)) {
        Fail(std::wstring(L"no ") + name + L" found on window " + HandleNumber(window));
    }
    return button;
}

}  // namespace

// ---- Reporting -------------------------------------------------------------

void Log(const std::wstring& text) { WriteUtf8(text); }

void Step(const std::wstring& text) {
    static int number = 0;
    WriteUtf8(L"step " + std::to_wstring(++number) + L": " + text);
}

void Fail(const std::wstring& what) { throw ScenarioFailed{what}; }

void NotRun(const std::wstring& why) { throw ScenarioNotRun{why}; }

void NotChecked(const std::wstring& what) { WriteUtf8(L"NOT CHECKED: " + what); }

void ExpectEqual(const std::wstring& what, const std::wstring& expected, const std::wstring& seen) {
    if (expected == seen) {
        Log(L"  ok   " + what + L": " + Quote(seen));
        return;
    }
    std::wstring where;
    if (expected.size() > kQuotedMaxChars || seen.size() > kQuotedMaxChars) {
        // Long texts are shown cut short: say where they part.
        size_t at = 0;
        while (at < expected.size() && at < seen.size() && expected[at] == seen[at]) ++at;
        where = L"\n         " + std::to_wstring(expected.size()) + L" against " +
                std::to_wstring(seen.size()) + L" characters, first difference at " +
                std::to_wstring(at) + L": expected " + Quote(expected.substr(at, 40)) + L", seen " +
                Quote(seen.substr(at, 40));
    }
    Log(L"  FAIL " + what + L"\n         expected " + Quote(expected) + L"\n         seen     " +
        Quote(seen) + where);
    Fail(what);
}

void ExpectEqual(const std::wstring& what, long long expected, long long seen) {
    if (expected == seen) {
        Log(L"  ok   " + what + L": " + std::to_wstring(seen));
        return;
    }
    Log(L"  FAIL " + what + L": expected " + std::to_wstring(expected) + L", seen " +
        std::to_wstring(seen));
    Fail(what);
}

void ExpectTrue(const std::wstring& what, bool seen) {
    Log((seen ? L"  ok   " : L"  FAIL ") + what);
    if (!seen) Fail(what);
}

std::wstring Quote(const std::wstring& text) {
    if (text.size() > kQuotedMaxChars) {
        // A title of a million characters would drown the log.
        constexpr size_t kHead = 100;
        constexpr size_t kTail = 40;
        return Quote(text.substr(0, kHead)) + L" ... (" + std::to_wstring(text.size()) +
               L" characters) ... " + Quote(text.substr(text.size() - kTail));
    }
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'\r') {
            quoted += L"\\r";
        } else if (c == L'\n') {
            quoted += L"\\n";
        } else if (c < 0x20) {
            wchar_t code[8];
            swprintf(code, 8, L"\\x%02X", c);
            quoted += code;
        } else {
            quoted += c;
        }
    }
    return quoted + L"\"";
}

std::wstring RectText(const RECT& r) {
    return L"(" + std::to_wstring(r.left) + L", " + std::to_wstring(r.top) + L") " +
           std::to_wstring(r.right - r.left) + L" x " + std::to_wstring(r.bottom - r.top);
}

std::wstring HandleNumber(HWND window) {
    return std::to_wstring(
        static_cast<unsigned long>(static_cast<UINT32>(reinterpret_cast<UINT_PTR>(window))));
}

unsigned long long HandleAs64Bit(HWND window) {
    const auto value = static_cast<INT32>(reinterpret_cast<UINT_PTR>(window));
    return static_cast<unsigned long long>(static_cast<long long>(value));
}

std::wstring Describe(HWND window) {
    if (!IsWindow(window)) return L"window " + HandleNumber(window) + L" (gone)";
    RECT r{};
    GetWindowRect(window, &r);
    return L"window " + HandleNumber(window) + L" class " + Quote(ClassOf(window)) + L" caption " +
           Quote(CaptionOf(window)) + L" process " + std::to_wstring(ProcessOf(window)) + L" at " +
           RectText(r) + (IsWindowVisible(window) ? L" visible" : L" hidden");
}

// ---- Waiting ---------------------------------------------------------------

bool WaitUntil(const std::function<bool()>& condition, DWORD deadlineMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= deadlineMs) return false;
        Sleep(kPollMs);
    }
}

void WaitFor(const std::wstring& what, const std::function<bool()>& condition, DWORD deadlineMs) {
    DWORD start = GetTickCount();
    if (WaitUntil(condition, deadlineMs)) {
        Log(L"  ok   " + what + L" (after " + std::to_wstring(GetTickCount() - start) + L" ms)");
        return;
    }
    Log(L"  FAIL " + what + L": not seen within " + std::to_wstring(deadlineMs) + L" ms");
    Fail(what);
}

void ExpectStays(const std::wstring& what, const std::function<bool()>& condition, DWORD periodMs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < periodMs) {
        if (!condition()) {
            Log(L"  FAIL " + what + L": changed after " + std::to_wstring(GetTickCount() - start) +
                L" ms");
            Fail(what);
        }
        Sleep(kPollMs);
    }
    Log(L"  ok   " + what + L" (for " + std::to_wstring(periodMs) + L" ms)");
}

// ---- Processes -------------------------------------------------------------

namespace {

// Quotes one argument so that CommandLineToArgvW gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

Process* StartProcess(const std::wstring& name, const std::wstring& exe,
                      const std::vector<std::wstring>& args) {
    std::wstring commandLine = QuoteArgument(exe);
    for (const std::wstring& arg : args) commandLine += L" " + QuoteArgument(arg);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    auto* process = new Process{};
    process->name = name;
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process->info)) {
        DWORD error = GetLastError();
        delete process;
        Fail(L"could not start " + name + L" (" + exe + L"), error " + std::to_wstring(error));
    }
    Started().push_back(process);
    Log(L"  started " + name + L", process " + std::to_wstring(process->info.dwProcessId));
    return process;
}

bool HasExited(const Process& process) {
    return WaitForSingleObject(process.info.hProcess, 0) == WAIT_OBJECT_0;
}

DWORD WaitForExit(const Process& process, DWORD deadlineMs) {
    if (WaitForSingleObject(process.info.hProcess, deadlineMs) != WAIT_OBJECT_0) {
        Log(L"  FAIL " + process.name + L" still running after " + std::to_wstring(deadlineMs) +
            L" ms");
        Fail(process.name + L" did not end");
    }
    DWORD code = 0;
    GetExitCodeProcess(process.info.hProcess, &code);
    return code;
}

int WindowsBits() {
    BOOL underWow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &underWow64)) {
        Fail(L"IsWow64Process failed, error " + std::to_wstring(GetLastError()));
    }
    return underWow64 ? 64 : 32;
}

int ProgramBits(const Process& process) {
    if (WindowsBits() == 32) return 32;
    // On 64-bit Windows only 32-bit programs run under WoW64.
    BOOL underWow64 = FALSE;
    if (!IsWow64Process(process.info.hProcess, &underWow64)) {
        Fail(L"IsWow64Process failed for " + process.name + L", error " +
             std::to_wstring(GetLastError()));
    }
    return underWow64 ? 32 : 64;
}

namespace {

BOOL CALLBACK CollectAllTopLevel(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

void LogStartedWindows() {
    std::vector<HWND> all;
    EnumWindows(CollectAllTopLevel, reinterpret_cast<LPARAM>(&all));
    POINT cursor{};
    GetCursorPos(&cursor);
    Log(L"the cursor is at (" + std::to_wstring(cursor.x) + L", " + std::to_wstring(cursor.y) +
        L"); the foreground window is " + Describe(GetForegroundWindow()));
    for (Process* process : Started()) {
        if (HasExited(*process)) continue;
        Log(L"windows of " + process->name + L":");
        for (HWND window : all) {
            if (ProcessOf(window) == process->info.dwProcessId) Log(L"  " + Describe(window));
        }
    }
}

namespace {

std::vector<std::function<void()>>& Cleanups() {
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

}  // namespace

void AtCleanup(const std::function<void()>& work) { Cleanups().push_back(work); }

bool TerminateAll() {
    for (const auto& work : Cleanups()) work();
    Cleanups().clear();
    bool allEnded = true;
    for (Process* process : Started()) {
        if (!HasExited(*process)) {
            TerminateProcess(process->info.hProcess, 1);
            if (WaitForSingleObject(process->info.hProcess, kEndMs) != WAIT_OBJECT_0) {
                Log(L"  " + process->name + L" (process " +
                    std::to_wstring(process->info.dwProcessId) + L") did not end within " +
                    std::to_wstring(kEndMs) + L" ms of TerminateProcess");
                allEnded = false;
            }
        }
        CloseHandle(process->info.hProcess);
        CloseHandle(process->info.hThread);
        delete process;
    }
    Started().clear();
    return allEnded;
}

// ---- The user's hands ------------------------------------------------------

void MoveMouse(POINT screen) {
    auto there = [&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y;
    };
    for (int attempt = 1;; ++attempt) {
        SendMouse(screen, 0);
        // Arrived, and still there a moment later: the X display reports moves
        // back to Wine late, and a late report of an earlier place can take the
        // cursor back there.
        if (WaitUntil(there, 2000) && StaysTrue(there, kCursorSteadyMs)) break;
        POINT now{};
        GetCursorPos(&now);
        std::wstring where = L"(" + std::to_wstring(now.x) + L", " + std::to_wstring(now.y) + L")";
        if (attempt == kCursorAttempts) {
            Fail(L"the cursor stays at " + where + L" instead of (" + std::to_wstring(screen.x) +
                 L", " + std::to_wstring(screen.y) + L")");
        }
        Log(L"  (the cursor went back to " + where + L"; moving it again)");
    }
}

void Click(POINT screen) { ButtonClick(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

void LeftDown(POINT screen) { SendMouse(screen, MOUSEEVENTF_LEFTDOWN); }

void LeftUp(POINT screen) { SendMouse(screen, MOUSEEVENTF_LEFTUP); }

void RightClick(POINT screen) { ButtonClick(screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

void PressKey(WORD virtualKey) {
    // A key goes to the foreground window: never one of the user's programs.
    HWND foreground = GetForegroundWindow();
    const DWORD owner = ProcessOf(foreground);
    bool ours = owner != 0 && owner == GetCurrentProcessId();
    for (const Process* process : Started()) {
        if (process->info.dwProcessId == owner && !HasExited(*process)) ours = true;
    }
    if (!ours) {
        Fail(
            L"no key pressed: the foreground window belongs to neither the driver nor a program "
            L"it started (" +
            Describe(foreground) + L")");
    }
    SendKey(virtualKey, 0);
    Sleep(kHoldMs);
    SendKey(virtualKey, KEYEVENTF_KEYUP);
    Sleep(kSettleMs);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

namespace {

// At the work area's bottom left, clear of Mikazuki's windows, the targets
// and the taskbar.
RECT DriverWindowRect() {
    const RECT work = WorkArea();
    return RECT{work.left + 10, work.bottom - 108, work.left + 130, work.bottom - 48};
}

struct DriverWindowStart {
    HANDLE ready;
    HWND window;
};

DWORD WINAPI DriverWindowThread(LPVOID param) {
    auto* start = static_cast<DriverWindowStart*>(param);
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.hbrBackground = CreateSolidBrush(RGB(128, 128, 128));
    cls.lpszClassName = L"MikazukiDriverKeys";
    RegisterClassW(&cls);
    const RECT r = DriverWindowRect();
    start->window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls.lpszClassName, L"driver",
                        WS_POPUP | WS_BORDER | WS_VISIBLE, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, cls.hInstance, nullptr);
    SetEvent(start->ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

HWND DriverWindow() {
    static HWND window = nullptr;
    if (window) return window;
    DriverWindowStart start{CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr};
    HANDLE thread = CreateThread(nullptr, 0, DriverWindowThread, &start, 0, nullptr);
    if (!thread || WaitForSingleObject(start.ready, 5000) != WAIT_OBJECT_0 || !start.window) {
        Fail(L"the driver's own window could not be made");
    }
    CloseHandle(thread);
    CloseHandle(start.ready);
    window = start.window;
    return window;
}

}  // namespace

void TakeKeyboard() {
    HWND window = DriverWindow();
    WaitFor(
        L"the driver's window is on the screen", [&] { return IsWindowVisible(window) != FALSE; },
        3000);
    Click(Centre(WindowRect(window)));
    WaitFor(
        L"the driver's window is the active window (keys go there)",
        [&] { return GetForegroundWindow() == window; }, 3000);
}

// ---- The user's eyes -------------------------------------------------------

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring CaptionOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring TextOf(HWND window) {
    LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring ControlText(HWND parent, int id) { return TextOf(Control(parent, id)); }

RECT WindowRect(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r)) Fail(L"no rectangle for window " + HandleNumber(window));
    return r;
}

RECT ControlRect(HWND parent, int id) { return WindowRect(Control(parent, id)); }

int ButtonCheck(HWND parent, int id) {
    return static_cast<int>(Send(Control(parent, id), BM_GETCHECK, 0, 0));
}

int ListCount(HWND parent, int id) {
    return static_cast<int>(Send(Control(parent, id), LB_GETCOUNT, 0, 0));
}

std::wstring ListText(HWND parent, int id, int index) {
    HWND list = Control(parent, id);
    LRESULT length = Send(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
        Fail(L"list " + std::to_wstring(id) + L" has no entry " + std::to_wstring(index));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = Send(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
    return text;
}

std::vector<std::wstring> ListTexts(HWND parent, int id) {
    std::vector<std::wstring> texts;
    int count = ListCount(parent, id);
    for (int i = 0; i < count; ++i) texts.push_back(ListText(parent, id, i));
    return texts;
}

int ComboCount(HWND parent, int id) {
    return static_cast<int>(Send(Control(parent, id), CB_GETCOUNT, 0, 0));
}

std::wstring ComboText(HWND parent, int id, int index) {
    HWND combo = Control(parent, id);
    LRESULT length = Send(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        Fail(L"drop-down list " + std::to_wstring(id) + L" has no entry " + std::to_wstring(index));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = Send(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
    return text;
}

std::vector<std::wstring> ComboTexts(HWND parent, int id) {
    std::vector<std::wstring> texts;
    int count = ComboCount(parent, id);
    for (int i = 0; i < count; ++i) texts.push_back(ComboText(parent, id, i));
    return texts;
}

namespace {

struct TopLevelSearch {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<TopLevelSearch*>(param);
    if (ProcessOf(window) == s->processId && IsWindowVisible(window) &&
        (!s->className || IsClass(window, s->className))) {
        s->found.push_back(window);
    }
    return TRUE;
}

// The text a user reads in a message box: every static control that has text
// (the icon is a static without text).
BOOL CALLBACK CollectStatics(HWND child, LPARAM param) {
    if (IsClass(child, L"Static") && IsWindowVisible(child)) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className) {
    TopLevelSearch search{processId, className, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevel(DWORD processId, const wchar_t* className) {
    std::vector<HWND> found = TopLevelWindows(processId, className);
    return found.empty() ? nullptr : found.front();
}

MessageBoxSeen FindMessageBox(DWORD processId) {
    MessageBoxSeen box;
    box.window = FindTopLevel(processId, L"#32770");
    if (!box.window) return box;
    box.caption = CaptionOf(box.window);
    std::vector<HWND> statics;
    EnumChildWindows(box.window, CollectStatics, reinterpret_cast<LPARAM>(&statics));
    for (HWND child : statics) box.text += TextOf(child);
    return box;
}

MessageBoxSeen WaitForMessageBox(DWORD processId, DWORD deadlineMs) {
    MessageBoxSeen box;
    WaitFor(
        L"a message box appears",
        [&] {
            box = FindMessageBox(processId);
            return box.window != nullptr && !box.text.empty();
        },
        deadlineMs);
    return box;
}

void CloseMessageBoxWithEnter(const MessageBoxSeen& box, DWORD deadlineMs) {
    // Enter goes to the active window: the box must have come to the front.
    WaitFor(
        L"the message box is the active window",
        [&] { return GetForegroundWindow() == box.window; }, 3000);
    PressKey(VK_RETURN);
    WaitFor(
        L"the message box has closed", [&] { return !IsWindow(box.window); }, deadlineMs);
}

POINT CloseBoxPoint(HWND window) { return CaptionButtonPoint(window, HTCLOSE, L"close box"); }

POINT MinimizeBoxPoint(HWND window) {
    return CaptionButtonPoint(window, HTMINBUTTON, L"minimize box");
}

Pixels GrabScreen(const RECT& r) {
    Pixels pixels;
    pixels.rect = r;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    pixels.data.assign(first, first + static_cast<size_t>(width) * height);
    for (DWORD& p : pixels.data) p &= 0x00FFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

RECT ChangedBox(const Pixels& before, const Pixels& after) {
    RECT box{0, 0, 0, 0};
    int width = before.rect.right - before.rect.left;
    int height = before.rect.bottom - before.rect.top;
    if (after.data.size() != before.data.size()) return before.rect;
    bool any = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * width + x;
            if (before.data[i] == after.data[i]) continue;
            int sx = before.rect.left + x;
            int sy = before.rect.top + y;
            if (!any) {
                box = RECT{sx, sy, sx + 1, sy + 1};
                any = true;
            } else {
                box.left = std::min<LONG>(box.left, sx);
                box.top = std::min<LONG>(box.top, sy);
                box.right = std::max<LONG>(box.right, sx + 1);
                box.bottom = std::max<LONG>(box.bottom, sy + 1);
            }
        }
    }
    return box;
}

// ---- Screenshots -----------------------------------------------------------

void TakeScreenshot(const std::wstring& name, const RECT& r) {
    if (Opts().shotDir.empty()) {
        Log(L"  (no screenshot folder given: " + name + L".png not taken)");
        return;
    }
    const int result = SHCreateDirectoryExW(nullptr, Opts().shotDir.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS) {
        Fail(L"cannot make the screenshot folder " + Opts().shotDir + L", error " +
             std::to_wstring(result));
    }
    const Pixels pixels = GrabScreen(r);
    const std::string png = EncodePng(r.right - r.left, r.bottom - r.top, pixels.data);
    const std::wstring path = Opts().shotDir + L"\\" + name + L".png";
    // Written whole under another name first: a reader never sees half a picture.
    const std::wstring partial = path + L".part";
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (!file) Fail(L"cannot write " + partial);
    const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    if (fclose(file) != 0 || !written) Fail(L"cannot write " + partial);
    if (!MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Fail(L"cannot rename " + partial + L" to " + path);
    }
    Log(L"  screenshot " + path + L" of " + RectText(r) + L", " + std::to_wstring(png.size()) +
        L" bytes");
}

}  // namespace driver
