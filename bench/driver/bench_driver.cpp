// The bench driver: plays the user of mikazuki.exe (or drives the floor
// program) on the Wine desktop and prints what it measured as "key=value"
// lines for bench/run.sh.
//
//   mikazuki_bench_driver.exe start EXE [OTHER_WINDOWS [left]]
//       Starts EXE and measures the start-up: launch until its main window
//       (class NORMAL0, caption "Mikazuki Ver." and the version) is visible,
//       and until the program answers a message. Leaves the program running.
//       With OTHER_WINDOWS, that many more windows stand on the desktop
//       meanwhile, hidden, half of them top-level and each with one child, as
//       the windows of other programs (a crowd process of the driver's own,
//       taking their messages). With "left" after it, the hide marks'
//       names are in the global atom table meanwhile, as a Mikazuki ended by
//       force leaves them: only then does Mikazuki's start-up look through
//       every window for what it left hidden.
//   mikazuki_bench_driver.exe crowd WINDOWS
//       Makes the other windows for start, signals that they stand, and takes
//       their messages until it is ended.
//   mikazuki_bench_driver.exe work KIND WINDOWS_PID LINUX_PID WINESERVER_PID
//                                 [CAPTURES EXTRA OPENS]
//       KIND is "mikazuki" or "floor". For mikazuki: CAPTURES captures through
//       the program's own user interface, then resident memory, then OPENS
//       openings of the mini window, then EXTRA more captures; each capture and
//       each opening timed, the CPU of batches read from /proc. For the floor:
//       the same labels appended to its main list, resident memory, and OPENS
//       openings of its drop-down window. Then the program is closed.
//   mikazuki_bench_driver.exe side-by-side PROGRAM_WINDOWS_PID PROGRAM_LINUX_PID
//                                 FLOOR_WINDOWS_PID FLOOR_LINUX_PID WINESERVER_PID
//                                 CAPTURES OPENS
//       Both programs running: CAPTURES captures into mikazuki, as many labels
//       into the floor, then OPENS turns of: the mini window, the floor's
//       drop-down window bare, read from its list, and as the mini window.
//       Then both are closed.
//   mikazuki_bench_driver.exe close WINDOWS_PID
//       Closes the program's main window and waits for the process to end.
//
// CPU and memory come from /proc of the Linux processes (through drive Z:),
// whose ids run.sh finds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_protocol.h"
#include "bench/bench_windows.h"
#include "resources/resource.h"
#include "resources/version.h"

namespace {

const wchar_t kMainClass[] = L"NORMAL0";
const wchar_t kMainCaption[] = L"Mikazuki Ver." MIKAZUKI_VERSION;
const wchar_t kDialogClass[] = L"NORMALDLG";
const wchar_t kMessageBoxClass[] = L"#32770";
const wchar_t kSuccessCaption[] = L"Success";
const wchar_t kTargetClass[] = L"MikazukiBenchTarget";

constexpr DWORD kDeadlineMs = 20000;
constexpr DWORD kAnswerMs = 20000;
// Where the target window stands: clear of the main window, its message boxes
// and the mini window, above the taskbar.
constexpr RECT kTargetRect = {700, 480, 1000, 700};
// Captures per CPU batch at the start and at the end of a run of captures.
constexpr int kCpuBatch = 100;
// Pause before a reading of resident memory, so that freed pages settle.
constexpr DWORD kSettleMs = 1000;

// ---------------------------------------------------------------- output

void Say(const char* key, double value) {
    std::printf("%s=%.3f\n", key, value);
    std::fflush(stdout);
}

void Say(const char* key, long long value) {
    std::printf("%s=%lld\n", key, value);
    std::fflush(stdout);
}

[[noreturn]] void Die(const char* what) {
    std::printf("error=%s (last error %lu)\n", what, GetLastError());
    std::fflush(stdout);
    std::exit(1);
}

// ---------------------------------------------------------------- clock

using bench::NowMs;

// Polls every millisecond until the condition holds; false after the deadline.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD deadlineMs = kDeadlineMs) {
    const double end = NowMs() + deadlineMs;
    for (;;) {
        if (condition()) return true;
        if (NowMs() > end) return false;
        Sleep(1);
    }
}

// ---------------------------------------------------------------- /proc

std::string ReadWholeFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

std::wstring ProcPath(long pid, const wchar_t* rest) {
    return L"Z:\\proc\\" + std::to_wstring(pid) + L"\\" + rest;
}

struct Cpu {
    long long ticks = 0;    // utime + stime of /proc/PID/stat, in clock ticks (10 ms)
    long long schedNs = 0;  // run time of the live threads (schedstat), in ns
};

Cpu ReadCpu(long pid) {
    Cpu cpu;
    const std::string stat = ReadWholeFile(ProcPath(pid, L"stat"));
    // The name in parentheses may hold blanks: fields are counted after it.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) Die("cannot read /proc/PID/stat");
    std::vector<long long> fields;
    const char* p = stat.c_str() + close + 1;
    while (*p) {
        char* end = nullptr;
        while (*p == ' ') ++p;
        if (!*p) break;
        if ((*p >= '0' && *p <= '9') || *p == '-') {
            fields.push_back(std::strtoll(p, &end, 10));
            p = end;
        } else {
            fields.push_back(0);  // the state letter
            while (*p && *p != ' ') ++p;
        }
    }
    // After the name: state (3), ..., utime (14), stime (15).
    constexpr std::size_t kUtime = 14 - 3;
    if (fields.size() <= kUtime + 1) Die("short /proc/PID/stat");
    cpu.ticks = fields[kUtime] + fields[kUtime + 1];

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ProcPath(pid, L"task\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
            const std::string sched =
                ReadWholeFile(ProcPath(pid, L"task\\") + found.cFileName + L"\\schedstat");
            cpu.schedNs += std::strtoll(sched.c_str(), nullptr, 10);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return cpu;
}

long long ReadRssKiB(long pid) {
    const std::string status = ReadWholeFile(ProcPath(pid, L"status"));
    const std::size_t at = status.find("VmRSS:");
    if (at == std::string::npos) Die("no VmRSS in /proc/PID/status");
    return std::strtoll(status.c_str() + at + 6, nullptr, 10);
}

// CPU of the program and of wineserver between two readings.
struct CpuMeter {
    long programPid;
    long serverPid;
    Cpu program, server;
    void Start() {
        program = ReadCpu(programPid);
        server = ReadCpu(serverPid);
    }
    // Reports ms of CPU per item, from the tick counts and from schedstat.
    void Report(const std::string& prefix, int items) {
        const Cpu p = ReadCpu(programPid);
        const Cpu s = ReadCpu(serverPid);
        const double n = items;
        Say((prefix + "_cpu_ms_process").c_str(), (p.ticks - program.ticks) * 10.0 / n);
        Say((prefix + "_cpu_ms_wineserver").c_str(), (s.ticks - server.ticks) * 10.0 / n);
        Say((prefix + "_sched_ms_process").c_str(), (p.schedNs - program.schedNs) / 1e6 / n);
        Say((prefix + "_sched_ms_wineserver").c_str(), (s.schedNs - server.schedNs) / 1e6 / n);
    }
};

// ---------------------------------------------------------------- windows

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The first visible top-level window of the process with that class.
HWND FindVisible(DWORD processId, const wchar_t* className) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, className, nullptr)) != nullptr) {
        if (ProcessOf(window) == processId && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

std::wstring CaptionOf(HWND window) {
    wchar_t text[256] = L"";
    InternalGetWindowText(window, text, 256);
    return text;
}

// A sent message that returns once the program's thread takes messages again.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kAnswerMs, &result)) {
        Die("the program did not answer a message");
    }
    return static_cast<LRESULT>(result);
}

// ---------------------------------------------------------------- input

LONG Normalised(LONG value, int extent) {
    return static_cast<LONG>((static_cast<long long>(value) * 65536 + extent - 1) / extent);
}

void MoveMouse(POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    if (!WaitUntil([&] {
            POINT now{};
            GetCursorPos(&now);
            return now.x == screen.x && now.y == screen.y;
        })) {
        Die("the cursor did not arrive");
    }
}

void Key(WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    if (SendInput(1, &input, sizeof input) != 1) Die("SendInput refused a key");
}

// ---------------------------------------------------------------- the target

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HANDLE targetReady;
HWND targetWindow;

// The window every capture takes, on a thread of its own that answers its
// messages while the main thread drives.
DWORD WINAPI TargetThread(void*) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kTargetClass;
    RegisterClassW(&wc);
    const RECT& r = kTargetRect;
    targetWindow =
        CreateWindowExW(WS_EX_TOPMOST, kTargetClass, MIKAZUKI_BENCH_TARGET_TITLE_W,
                        WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    SetEvent(targetReady);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

void StartTarget() {
    targetReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CreateThread(nullptr, 0, TargetThread, nullptr, 0, nullptr);
    WaitForSingleObject(targetReady, kDeadlineMs);
    if (!targetWindow || !WaitUntil([] { return IsWindowVisible(targetWindow) != FALSE; })) {
        Die("the target window did not appear");
    }
    const POINT aim{(kTargetRect.left + kTargetRect.right) / 2,
                    (kTargetRect.top + kTargetRect.bottom) / 2 + 10};
    MoveMouse(aim);
    if (WindowFromPoint(aim) != targetWindow) Die("the target is not under the cursor");
}

// ---------------------------------------------------------------- statistics

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void SayTimes(const std::string& prefix, const std::vector<double>& ms) {
    if (ms.empty()) return;
    Say((prefix + "_ms").c_str(), Median(ms));
    Say((prefix + "_min_ms").c_str(), *std::min_element(ms.begin(), ms.end()));
    Say((prefix + "_max_ms").c_str(), *std::max_element(ms.begin(), ms.end()));
    Say((prefix + "_count").c_str(), static_cast<long long>(ms.size()));
}

// ---------------------------------------------------------------- the program

struct Program {
    DWORD processId = 0;
    HANDLE process = nullptr;
    HWND main = nullptr;
};

Program FindProgram(DWORD processId) {
    Program p;
    p.processId = processId;
    p.process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!p.process) Die("cannot open the program's process");
    p.main = FindVisible(processId, kMainClass);
    if (!p.main) Die("no main window");
    return p;
}

void CloseProgram(const Program& p) {
    PostMessageW(p.main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(p.process, kDeadlineMs) != WAIT_OBJECT_0)
        Die("the program did not end");
    DWORD code = 0;
    GetExitCodeProcess(p.process, &code);
    Say("exit_code", static_cast<long long>(code));
}

// The names Mikazuki's hide marks go by.
const wchar_t* const kMarkNames[] = {L"Mikazuki.HiddenBy", L"Mikazuki.HidesInside"};

// The other windows belong to a program of their own whose thread takes its
// messages, as other programs' windows do: the driver's own thread, waiting
// with Sleep, would hold up whatever a starting program sends them.
const wchar_t kCrowdReady[] = L"MikazukiBenchCrowdReady";

int RunCrowd(int windows) {
    if (!bench::MakeCrowd(windows)) return 1;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, kCrowdReady);
    if (!ready || !SetEvent(ready)) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

PROCESS_INFORMATION StartCrowd(int windows) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, kCrowdReady);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" crowd " + std::to_wstring(windows);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION crowd{};
    if (!ready ||
        !CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &crowd) ||
        WaitForSingleObject(ready, kDeadlineMs) != WAIT_OBJECT_0) {
        Die("cannot make the other windows");
    }
    CloseHandle(ready);
    return crowd;
}

void EndCrowd(const PROCESS_INFORMATION& crowd) {
    TerminateProcess(crowd.hProcess, 0);
    WaitForSingleObject(crowd.hProcess, kDeadlineMs);
    CloseHandle(crowd.hThread);
    CloseHandle(crowd.hProcess);
}

int Start(const std::wstring& exe, int otherWindows, bool namesLeft) {
    PROCESS_INFORMATION crowd{};
    if (otherWindows > 0) crowd = StartCrowd(otherWindows);
    std::vector<ATOM> leftNames;
    if (namesLeft) {
        for (const wchar_t* name : kMarkNames) leftNames.push_back(GlobalAddAtomW(name));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + exe + L"\"";
    const double t0 = NowMs();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        Die("cannot start the program");
    }
    HWND main = nullptr;
    if (!WaitUntil([&] {
            main = FindVisible(info.dwProcessId, kMainClass);
            return main && CaptionOf(main) == kMainCaption;
        })) {
        Die("no visible main window with the final caption");
    }
    const double visible = NowMs();
    SendTo(main, WM_NULL);
    const double ready = NowMs();
    // Added atoms outlive the process: deleted, or the next starts would look.
    for (ATOM atom : leftNames) GlobalDeleteAtom(atom);
    if (crowd.hProcess) EndCrowd(crowd);
    Say("startup_visible_ms", visible - t0);
    Say("startup_ready_ms", ready - t0);
    Say("windows_pid", static_cast<long long>(info.dwProcessId));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
}

// ---- mikazuki.exe

HWND WaitForSuccessBox(const Program& p) {
    HWND box = nullptr;
    if (!WaitUntil([&] {
            box = FindVisible(p.processId, kMessageBoxClass);
            return box != nullptr;
        })) {
        Die("no message box after Enter");
    }
    if (CaptionOf(box) != kSuccessCaption) Die("the message box is not the success message");
    return box;
}

// One capture as the user makes it: the box checked, Enter pressed with the
// cursor over the target, the success message closed. Returns the time from
// Enter until the success message is on the screen.
double CaptureOnce(const Program& p, int index) {
    SendDlgItemMessageW(p.main, IDC_CAPTURE_CHECK, BM_SETCHECK, BST_CHECKED, 0);
    const double t0 = NowMs();
    Key(VK_RETURN, 0);
    HWND box = WaitForSuccessBox(p);
    const double shown = NowMs();
    Key(VK_RETURN, KEYEVENTF_KEYUP);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return !IsWindow(box); })) Die("the success message did not close");
    if (SendDlgItemMessageW(p.main, IDC_MAIN_LIST, LB_GETCOUNT, 0, 0) != index + 1) {
        Die("the capture did not add its entry");
    }
    return shown - t0;
}

// `count` captures; the CPU of the first and of the last kCpuBatch is reported.
void Captures(const Program& p, CpuMeter& meter, int first, int count, const std::string& prefix) {
    std::vector<double> early, late;
    const int batch = std::min(kCpuBatch, count);
    for (int i = 0; i < count; ++i) {
        if (i == 0) meter.Start();
        if (i == count - batch) meter.Start();
        const double ms = CaptureOnce(p, first + i);
        (i < batch ? early : late).push_back(ms);
        if (i == batch - 1) meter.Report(prefix + "_first" + std::to_string(batch), batch);
    }
    if (count > batch) meter.Report(prefix + "_last" + std::to_string(batch), batch);
    SayTimes(prefix + "_first" + std::to_string(batch), early);
    if (!late.empty()) {
        std::vector<double> tail(late.end() - std::min<std::size_t>(late.size(), batch),
                                 late.end());
        SayTimes(prefix + "_last" + std::to_string(batch), tail);
    }
}

// Opens the small window with a posted command and waits until it is on the
// screen and the program's thread is idle again; then closes it.
template <typename Open, typename Close>
double TimeOpening(const Program& p, const wchar_t* className, int entries, Open open,
                   Close close) {
    const double t0 = NowMs();
    open();
    HWND window = nullptr;
    if (!WaitUntil([&] {
            window = FindVisible(p.processId, className);
            return window != nullptr;
        })) {
        Die("the small window did not appear");
    }
    SendTo(window, WM_NULL);
    const double ms = NowMs() - t0;
    const LRESULT listed = SendDlgItemMessageW(window, IDC_MINI_LIST, CB_GETCOUNT, 0, 0);
    if (listed != entries) Die("the drop-down list does not hold every entry");
    // The first and the last entry, byte for byte as the captures made them.
    for (int index : {0, entries - 1}) {
        if (entries == 0) break;
        wchar_t text[256] = L"";
        HWND combo = GetDlgItem(window, IDC_MINI_LIST);
        if (SendTo(combo, CB_GETLBTEXTLEN, index) >= 256) Die("a drop-down entry is too long");
        SendTo(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        const std::wstring expected =
            std::wstring(MIKAZUKI_BENCH_TARGET_TITLE_W) + L"/\\/" + std::to_wstring(index);
        if (text != expected) {
            char seen[512] = "";
            WideCharToMultiByte(CP_UTF8, 0, text, -1, seen, sizeof seen, nullptr, nullptr);
            std::printf("seen_entry_%d=%s\n", index, seen);
            Die("a drop-down entry is not the label of its capture");
        }
    }
    close(window);
    if (!WaitUntil([&] { return !IsWindow(window); })) Die("the small window did not close");
    // Back to the state before: the main window visible and the thread idle.
    if (!WaitUntil([&] { return IsWindowVisible(p.main) != FALSE; })) {
        Die("the main window did not come back");
    }
    SendTo(p.main, WM_NULL);
    return ms;
}

// Also reports the CPU of one opening and closing, which the machine's other
// load does not stretch as it stretches the time.
void OpenMiniWindows(const Program& p, CpuMeter& meter, int opens, int entries,
                     const std::string& prefix) {
    std::vector<double> ms;
    meter.Start();
    for (int i = 0; i < opens; ++i) {
        ms.push_back(TimeOpening(
            p, kDialogClass, entries, [&] { PostMessageW(p.main, WM_COMMAND, IDM_MINI_WINDOW, 0); },
            [](HWND mini) { PostMessageW(mini, WM_CLOSE, 0, 0); }));
    }
    if (opens > 0) meter.Report(prefix + "_cycle", opens);
    SayTimes(prefix, ms);
}

void OpenFloorDropDowns(const Program& p, CpuMeter& meter, int opens, int entries,
                        const std::string& prefix, UINT command = bench::kFloorOpenDropDown) {
    std::vector<double> ms;
    meter.Start();
    for (int i = 0; i < opens; ++i) {
        ms.push_back(TimeOpening(
            p, kDialogClass, entries, [&] { PostMessageW(p.main, command, entries, 0); },
            [&](HWND) { PostMessageW(p.main, bench::kFloorCloseDropDown, 0, 0); }));
    }
    if (opens > 0) meter.Report(prefix + "_cycle", opens);
    SayTimes(prefix, ms);
}

// Appends `count` labels to the floor's main list; with a prefix, reports the
// CPU per label.
void FillFloorList(const Program& p, CpuMeter& meter, int count, const std::string& prefix) {
    if (count <= 0) return;
    meter.Start();
    // Sent, not posted: it returns when the labels are in (a sent WM_NULL after
    // a post could be answered before the posted command is taken).
    SendTo(p.main, bench::kFloorFillMainList, count);
    if (!prefix.empty()) meter.Report(prefix, count);
}

void SayRss(const Program& p, long linuxPid, const char* key) {
    SendTo(p.main, WM_NULL);
    Sleep(kSettleMs);
    Say(key, ReadRssKiB(linuxPid));
}

int Work(const std::wstring& kind, DWORD windowsPid, long linuxPid, long serverPid, int captures,
         int extra, int opens) {
    Program p = FindProgram(windowsPid);
    CpuMeter meter{linuxPid, serverPid, {}, {}};
    if (kind == L"mikazuki") {
        OpenMiniWindows(p, meter, opens, 0, "open_empty");
        StartTarget();
        Captures(p, meter, 0, captures, "capture");
        SayRss(p, linuxPid, "rss_after_captures_kib");
        OpenMiniWindows(p, meter, opens, captures, "open_full");
        Captures(p, meter, captures, extra, "capture_full");
    } else if (kind == L"floor") {
        OpenFloorDropDowns(p, meter, opens, 0, "open_empty");
        // The labels in three steps, for the cost of an append to a short and
        // to a long list.
        const int batch = std::min(kCpuBatch, captures);
        FillFloorList(p, meter, batch, "fill_first" + std::to_string(batch));
        FillFloorList(p, meter, captures - batch, "");
        SayRss(p, linuxPid, "rss_after_captures_kib");
        OpenFloorDropDowns(p, meter, opens, captures, "open_full");
        OpenFloorDropDowns(p, meter, opens, captures, "open_full_from_list",
                           bench::kFloorOpenDropDownFromList);
        OpenFloorDropDowns(p, meter, opens, captures, "open_full_as_mini",
                           bench::kFloorOpenMiniWindow);
        FillFloorList(p, meter, batch, "fill_full_first" + std::to_string(batch));
        if (SendDlgItemMessageW(p.main, IDC_MAIN_LIST, LB_GETCOUNT, 0, 0) != captures + batch) {
            Die("the floor's main list does not hold every label");
        }
    } else if (kind == L"floor-boxes") {
        // What the success messages alone leave in memory: the labels listed,
        // then as many message boxes shown and closed as there were captures.
        FillFloorList(p, meter, captures, "");
        SayRss(p, linuxPid, "rss_after_labels_kib");
        for (int i = 0; i < captures; ++i) {
            PostMessageW(p.main, bench::kFloorSuccessBox, 0, 0);
            HWND box = WaitForSuccessBox(p);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            if (!WaitUntil([&] { return !IsWindow(box); })) Die("the message box did not close");
        }
        SayRss(p, linuxPid, "rss_after_labels_and_boxes_kib");
    } else {
        Die("unknown kind");
    }
    CloseProgram(p);
    return 0;
}

// Both programs on the desktop at once, the program with CAPTURES captures and
// the floor with as many labels, and their small windows opened in turns:
// the program's mini window, the floor's drop-down window bare, read from its
// list, and as the mini window. Taking turns in one run, each figure meets
// the same load of the machine; apart, the load moves between them.
int SideBySide(DWORD programPid, long programLinuxPid, DWORD floorPid, long floorLinuxPid,
               long serverPid, int captures, int opens) {
    Program program = FindProgram(programPid);
    Program floor = FindProgram(floorPid);
    CpuMeter programMeter{programLinuxPid, serverPid, {}, {}};
    CpuMeter floorMeter{floorLinuxPid, serverPid, {}, {}};
    StartTarget();
    Captures(program, programMeter, 0, captures, "side_capture");
    FillFloorList(floor, floorMeter, captures, "");
    const struct {
        const char* name;
        UINT command;  // 0: the program's mini window
    } turns[] = {
        {"side_mini_window", 0},
        {"side_floor_bare", bench::kFloorOpenDropDown},
        {"side_floor_from_list", bench::kFloorOpenDropDownFromList},
        {"side_floor_as_mini", bench::kFloorOpenMiniWindow},
    };
    std::vector<double> ms[std::size(turns)];
    for (int i = 0; i < opens; ++i) {
        for (std::size_t t = 0; t < std::size(turns); ++t) {
            const UINT command = turns[t].command;
            if (command == 0) {
                ms[t].push_back(TimeOpening(
                    program, kDialogClass, captures,
                    [&] { PostMessageW(program.main, WM_COMMAND, IDM_MINI_WINDOW, 0); },
                    [](HWND mini) { PostMessageW(mini, WM_CLOSE, 0, 0); }));
            } else {
                ms[t].push_back(TimeOpening(
                    floor, kDialogClass, captures,
                    [&] { PostMessageW(floor.main, command, captures, 0); },
                    [&](HWND) { PostMessageW(floor.main, bench::kFloorCloseDropDown, 0, 0); }));
            }
        }
    }
    for (std::size_t t = 0; t < std::size(turns); ++t) SayTimes(turns[t].name, ms[t]);
    CloseProgram(program);
    CloseProgram(floor);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 1024);
    if (argc >= 3 && std::wstring(argv[1]) == L"start") {
        return Start(argv[2], argc > 3 ? _wtoi(argv[3]) : 0,
                     argc > 4 && std::wstring(argv[4]) == L"left");
    }
    if (argc >= 3 && std::wstring(argv[1]) == L"crowd") return RunCrowd(_wtoi(argv[2]));
    if (argc >= 3 && std::wstring(argv[1]) == L"close") {
        CloseProgram(FindProgram(static_cast<DWORD>(_wtoi(argv[2]))));
        return 0;
    }
    if (argc >= 6 && std::wstring(argv[1]) == L"work") {
        const int captures = argc > 6 ? _wtoi(argv[6]) : 1000;
        const int extra = argc > 7 ? _wtoi(argv[7]) : 100;
        const int opens = argc > 8 ? _wtoi(argv[8]) : 5;
        return Work(argv[2], static_cast<DWORD>(_wtoi(argv[3])), _wtol(argv[4]), _wtol(argv[5]),
                    captures, extra, opens);
    }
    if (argc >= 9 && std::wstring(argv[1]) == L"side-by-side") {
        return SideBySide(static_cast<DWORD>(_wtoi(argv[2])), _wtol(argv[3]),
                          static_cast<DWORD>(_wtoi(argv[4])), _wtol(argv[5]), _wtol(argv[6]),
                          _wtoi(argv[7]), _wtoi(argv[8]));
    }
    std::printf(
        "usage: mikazuki_bench_driver.exe start EXE [OTHER_WINDOWS [left]]\n"
        "       mikazuki_bench_driver.exe work KIND WINDOWS_PID LINUX_PID WINESERVER_PID "
        "[CAPTURES EXTRA OPENS]\n"
        "       mikazuki_bench_driver.exe side-by-side PROGRAM_WINDOWS_PID PROGRAM_LINUX_PID "
        "FLOOR_WINDOWS_PID FLOOR_LINUX_PID WINESERVER_PID CAPTURES OPENS\n"
        "       mikazuki_bench_driver.exe close WINDOWS_PID\n");
    return 2;
}
