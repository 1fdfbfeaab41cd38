// The test driver: plays the user of Mikazuki on a real (Wine) desktop with real
// input, and reads back what the user would see. One scenario per run.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace driver {

// ---- Reporting -------------------------------------------------------------

// A failed expectation ends the scenario; main() reports it and exits non-zero.
struct ScenarioFailed {
    std::wstring what;
};
// A scenario that this machine cannot play as it is (a code page it does not
// have, a setting the run may not change): reported as not run, with why.
struct ScenarioNotRun {
    std::wstring why;
};

void Log(const std::wstring& text);
void Step(const std::wstring& text);
[[noreturn]] void Fail(const std::wstring& what);
[[noreturn]] void NotRun(const std::wstring& why);
// A part of a passing scenario that this run had to leave out, and why.
void NotChecked(const std::wstring& what);

// Logs "expected ... seen ..." and fails when they differ.
void ExpectEqual(const std::wstring& what, const std::wstring& expected, const std::wstring& seen);
void ExpectEqual(const std::wstring& what, long long expected, long long seen);
void ExpectTrue(const std::wstring& what, bool seen);

std::wstring Quote(const std::wstring& text);  // "text" with control characters escaped
std::wstring RectText(const RECT& r);          // (left, top) w x h
std::wstring HandleNumber(HWND window);        // unsigned decimal, as Mikazuki shows it
// The handle as a 64-bit program holds it: the 32-bit value sign-extended.
unsigned long long HandleAs64Bit(HWND window);
std::wstring Describe(HWND window);  // number, class, caption, process, place

// ---- Waiting ---------------------------------------------------------------

constexpr DWORD kPollMs = 10;
constexpr DWORD kDefaultDeadlineMs = 10000;

// Polls every kPollMs until the condition holds; false after the deadline.
bool WaitUntil(const std::function<bool()>& condition, DWORD deadlineMs = kDefaultDeadlineMs);
// The same, failing the scenario with `what` when the deadline passes.
void WaitFor(const std::wstring& what, const std::function<bool()>& condition,
             DWORD deadlineMs = kDefaultDeadlineMs);
// Checks that the condition keeps holding for the whole period (fails at once if not).
void ExpectStays(const std::wstring& what, const std::function<bool()>& condition, DWORD periodMs);

// ---- The machine -----------------------------------------------------------

// Wine's version from ntdll's wine_get_version; empty on Windows, which has none.
std::wstring WineVersion();
bool UnderWine();
// "major.minor build N" from RtlGetVersion, which no compatibility shim alters.
std::wstring WindowsVersion();
// The screen's dpi (the driver is dpi-aware, as Mikazuki is: no scaled coordinates).
int SystemDpi();
// The screen less the taskbar and other docked bars: SPI_GETWORKAREA.
RECT WorkArea();
// The machine's facts, one "key: value" a line, as --facts prints them.
void LogMachineFacts();

// ---- Processes -------------------------------------------------------------

struct Process {
    PROCESS_INFORMATION info{};
    std::wstring name;
};

// Starts `exe` with the arguments (each quoted); the process ends with the driver.
Process* StartProcess(const std::wstring& name, const std::wstring& exe,
                      const std::vector<std::wstring>& args);
bool HasExited(const Process& process);
// Waits for the end of the process and returns its exit code; fails after the deadline.
DWORD WaitForExit(const Process& process, DWORD deadlineMs = kDefaultDeadlineMs);
// Runs the cleanups, then ends every process still running; false when one
// of them did not end.
bool TerminateAll();
// 64 when this 32-bit driver runs under WoW64 (64-bit Windows), else 32.
int WindowsBits();
// 32 or 64: what the process is, seen from outside.
int ProgramBits(const Process& process);
// Work for TerminateAll to do first, such as taking a program's tray icon away,
// so that a failed scenario leaves nothing on the desktop for the next one.
void AtCleanup(const std::function<void()>& work);
// Logs the top-level windows of every started process that still runs: what
// the screen held when a scenario failed.
void LogStartedWindows();

// ---- The user's hands ------------------------------------------------------

void MoveMouse(POINT screen);
void Click(POINT screen);     // left button
void LeftDown(POINT screen);  // the two halves of a click, for timing-sensitive checks
void LeftUp(POINT screen);
void RightClick(POINT screen);
// Down, a short hold, up; only while the foreground window is the driver's or
// belongs to a program it started (else the scenario fails and no key goes).
void PressKey(WORD virtualKey);
POINT Centre(const RECT& r);

// A small window of the driver's own, with its own thread reading its
// messages. Clicked, it becomes the active window: keys pressed then go to no
// program under test (a hung program, for one, would not take them).
void TakeKeyboard();

// ---- The user's eyes -------------------------------------------------------

// Sends a message to another process's window; a program that does not answer
// within a few seconds fails the scenario (a hang shows as such, not as a timeout).
LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
DWORD ProcessOf(HWND window);
std::wstring ClassOf(HWND window);
std::wstring CaptionOf(HWND window);            // GetWindowTextW
std::wstring TextOf(HWND window);               // WM_GETTEXT
std::wstring ControlText(HWND parent, int id);  // WM_GETTEXT
RECT WindowRect(HWND window);
RECT ControlRect(HWND parent, int id);                  // screen rectangle of a control
int ButtonCheck(HWND parent, int id);                   // BM_GETCHECK
int ListCount(HWND parent, int id);                     // LB_GETCOUNT
std::wstring ListText(HWND parent, int id, int index);  // LB_GETTEXT
std::vector<std::wstring> ListTexts(HWND parent, int id);
int ComboCount(HWND parent, int id);                     // CB_GETCOUNT
std::wstring ComboText(HWND parent, int id, int index);  // CB_GETLBTEXT
std::vector<std::wstring> ComboTexts(HWND parent, int id);

// Visible top-level windows of one process, optionally only of one class.
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className = nullptr);
// The first visible top-level window of the process with that class (0 if none).
HWND FindTopLevel(DWORD processId, const wchar_t* className);

// A message box on the screen: its window, caption and text as shown.
struct MessageBoxSeen {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
};
// The message box that the process shows (0 window if none).
MessageBoxSeen FindMessageBox(DWORD processId);
// Waits for a message box of the process and returns what it shows.
MessageBoxSeen WaitForMessageBox(DWORD processId, DWORD deadlineMs = kDefaultDeadlineMs);
// Closes a message box with Enter, as a user does, and waits until it is gone.
void CloseMessageBoxWithEnter(const MessageBoxSeen& box, DWORD deadlineMs = kDefaultDeadlineMs);

// Screen points of a window's caption buttons, checked with WM_NCHITTEST.
POINT CloseBoxPoint(HWND window);
POINT MinimizeBoxPoint(HWND window);

// The screen's pixels in a rectangle, as drawn now.
struct Pixels {
    RECT rect{};
    std::vector<DWORD> data;  // rows top to bottom, 0x00RRGGBB
};
Pixels GrabScreen(const RECT& screenRect);
// The smallest rectangle holding every pixel that differs (empty when none).
RECT ChangedBox(const Pixels& before, const Pixels& after);

// ---- Screenshots -----------------------------------------------------------

// Writes a PNG of a screen rectangle, as drawn now, to the screenshot folder
// (made if need be). Does nothing (and says so) when the run has none.
void TakeScreenshot(const std::wstring& name, const RECT& screenRect);

// ---- Scenarios -------------------------------------------------------------

struct Options {
    std::wstring mikazukiExe;  // Windows path
    std::wstring targetExe;    // Windows path
    std::wstring shotDir;      // folder for screenshot requests, empty for none
    std::wstring urlLog;       // file the browser stand-in writes, empty for none
    std::wstring probeDll;     // mikazuki_probe.dll, for reading the menu bar
    int expectedCodePage = 0;  // 0: any
    int windowsBits = 0;       // 32 or 64: the Windows this run must be in; 0: any
    int targetBits = 0;        // 32 or 64: what the target program must be; 0: any
    int dpi = 0;               // the screen's dpi the prefix is set to; 0: not given
    bool allowCrash = false;   // the crash scenario may crash Mikazuki on real Windows
};

const Options& Opts();

// The target programs a scenario is played against, as a set of bits.
enum TargetBits : unsigned {
    kTarget32 = 1,
    kTarget64 = 2,
    kTarget32And64 = kTarget32 | kTarget64,
};

struct Scenario {
    const wchar_t* name;
    TargetBits targets;
    const wchar_t* summary;
    void (*run)();
};

// "32", "64" or "32,64": the row's targets as --list prints them.
std::wstring TargetBitsText(TargetBits targets);

const std::vector<Scenario>& Scenarios();

}  // namespace driver
