// Test control of the simulated desktop.
//
// The functions of namespace win (platform/platform.h) run against an
// in-memory desktop on this host. This header lets a test set that desktop up,
// play the user, run the program's message loops on a virtual clock, read back
// what the program made, inject failures and compare the record of the
// program's platform calls with a table of expected calls.
//
// Conventions of the simulated desktop, for the tests that rely on them:
// - Every test starts with sim::Reset(): no windows, clock 0, empty record,
//   no icons, Enter up, cursor at (0, 0), screen 1024 x 768 at 96 dpi.
// - Handles are non-zero, never reused within one desktop, and taken from one
//   counter for windows, menus and graphics objects alike.
// - A top-level window created with CW_USEDEFAULT is placed at
//   (kDefaultX, kDefaultY), sized kDefaultWidth x kDefaultHeight when the size
//   is CW_USEDEFAULT too.
// - Client areas: a window with WS_CAPTION has a frame of kFrameWidth on every
//   side and a caption of the dpi row's height (kDpiMetrics, a tool window's
//   its own) and, with a menu bar, the row's menu bar more. Children are placed
//   in the parent's client area.
// - A list box without LBS_NOINTEGRALHEIGHT is shrunk, when it is made, to
//   whole entries of the system font (the dpi row's Western one; inside its
//   edge), as Wine does; a font given later does not change that.
// - A minimized top-level window is reported by GetWindowRect at
//   (kMinimizedX, kMinimizedY), kMinimizedWidth x kMinimizedHeight, as Win32 does.
// - User input (clicks, keys, menu picks, the close box) is queued like
//   hardware input and takes effect when a message loop retrieves and
//   dispatches it: the program's main loop, a nested loop, a message box's
//   loop or sim::RunFor. Messages sent from another thread are handled
//   first, then posted messages come, then the quit of PostQuitMessage, then
//   input, then WM_PAINT, then WM_TIMER.
// - Calls that a scheduled action (sim::At) makes through namespace win are
//   test calls and are not recorded; the window procedures they reach are
//   the program's and their calls are.
// - tests/conformance runs one set of tests on this desktop and on the real
//   system under Wine; docs/testing.md lists what they check and what this
//   desktop leaves out (the keyboard focus, a desktop and taskbar window, real
//   fonts).
// - Having no fonts, the desktop measures a text (GetTextExtentPoint32A) by
//   a width model of its own: every byte is half the font's height wide (a
//   double-byte character a square), the sum rounded down, and the text is
//   the font's height high (the empty text 0 x 0, as under Wine); the height
//   is CreateFontA's without its sign, kStockFontHeight for a context's own
//   font or a height of 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/dpi_metrics.h"
#include "platform/sim/win_names.h"

namespace sim {

using win::DWORD;
using win::HBITMAP;
using win::HDC;
using win::HFONT;
using win::HICON;
using win::HMENU;
using win::HWND;
using win::LONG;
using win::POINT;
using win::RECT;
using win::UINT;
using win::UINT_PTR;

// Where Wine puts a CW_USEDEFAULT window on the tests' 1024 x 768 desktop.
constexpr int kDefaultX = 0;
constexpr int kDefaultY = 0;
constexpr int kDefaultWidth = 768;
constexpr int kDefaultHeight = 561;
constexpr int kFrameWidth = 3;
constexpr int kMinimizedX = -32000;
constexpr int kMinimizedY = -32000;
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;
// The taskbar's strip along the screen's bottom edge, outside the work area
// unless one is set (Wine's shell desktop at 96 dpi); the same at every dpi.
constexpr int kTaskbarHeight = 20;
// The double-click time (GetDoubleClickTime) of the simulated user.
constexpr DWORD kDoubleClickTime = 500;
// Height of one list box or combo box entry, for clicks on an entry.
constexpr int kListItemHeight = 13;
// The screen's dpi after sim::Reset; the metrics that follow a system dpi are
// the rows of kDpiMetrics (platform/sim/dpi_metrics.h), the first of them
// this dpi's.
constexpr int kDefaultDpi = 96;
static_assert(kDpiMetrics[0].dpi == kDefaultDpi, "the first row is the desktop's own metrics");
// GetModuleHandleA(NULL).
constexpr win::HINSTANCE kModuleInstance = 0x00400000;
// GetSysColor(COLOR_BTNFACE), as Wine's default colours give it.
constexpr win::COLORREF kButtonFaceColor = 0x00F5F5F5;
// Class name of message boxes.
constexpr const char* kMessageBoxClass = "#32770";
// GetCurrentProcessId of the program, and the process of a foreign window
// unless its info names one; thread ids are the process's plus one.
constexpr DWORD kProgramProcessId = 0x0A10;
constexpr DWORD kForeignProcessId = 0x0F20;
// Virtual time after which a loop stops with sim::Error unless changed.
constexpr DWORD kDefaultTimeLimit = 10 * 60 * 1000;

// Raised when the simulated desktop meets a state a test must not get into: a
// loop that would wait forever, the virtual time limit, a runaway loop, a bad
// request of the test itself.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& what) : std::runtime_error("sim: " + what) {}
};

// Thrown by win::ExitProcess; sim::RunProgram turns it into the exit code.
// Deliberately not a std::exception, so that no catch-all of the program's
// own swallows the end of the process.
struct ProcessExit {
    UINT code;
};

// ---------------------------------------------------------------- desktop
constexpr int kStockFontHeight = 16;
void Reset();
void SetScreenSize(int width, int height);  // 0 makes the metric fail
// The work area (SPI_GETWORKAREA); until set, the screen less the taskbar's
// strip, following the screen's size.
void SetWorkArea(const win::RECT& area);
// The system dpi (GetDeviceCaps(LOGPIXELSY) of any DC) and the metrics that go
// with it (kDpiMetrics); a dpi without a row there throws sim::Error. Windows
// made before keep their size; their insets follow the new metrics.
void SetSystemDpi(int dpi);
const DpiMetrics& SystemDpiMetrics();
DWORD Now();                  // virtual milliseconds since Reset
void SetTimeLimit(DWORD ms);  // a loop past this time throws sim::Error
// Lets virtual time pass without handling anything, as while the program is
// busy inside a handler (timers fall due, actions wait for the next loop).
void Elapse(DWORD ms);

// ---------------------------------------------------------------- running
// Runs the program's entry (which ends with win::ExitProcess) and returns the
// exit code. sim::Error propagates.
int RunProgram(void (*entry)());
// Pumps the thread's queue as a plain GetMessage/Translate/Dispatch loop until
// the clock has advanced by ms (messages due at the end are handled). Returns
// true when it met the quit message; the quit then stays pending.
bool RunFor(DWORD ms);
// Pumps until the predicate holds (checked before each message) or ms pass.
bool RunUntil(const std::function<bool()>& done, DWORD ms);
// Another thread (or program) sends the message to a window of the program:
// it is handled inside the thread's next wait for messages, before anything
// posted, as Win32 delivers sent messages.
void SendFromAnotherThread(HWND window, UINT message, win::WPARAM wParam, win::LPARAM lParam);
// Runs fn when the virtual clock reaches ms (absolute), from inside whichever
// loop is waiting then. Actions of one moment run in the order scheduled.
void At(DWORD ms, std::function<void()> action);
void After(DWORD ms, std::function<void()> action);  // relative to Now()
bool QuitPending();
int QuitCode();
// The program's own message loops that run now (the main loop and each nested
// loop of its GetMessageA), as the innermost loop's last wait left them; a
// message box's loop is the system's and not counted.
int ProgramLoopsRunning();
std::optional<UINT> ExitCode();  // set once win::ExitProcess ran
// The program dies of an unhandled exception: the filter it installed with
// SetUnhandledExceptionFilter runs (its calls are recorded), then the process
// ends with the exception's code, as sim::ProcessExit. The filter's answer
// decides what comes then: EXCEPTION_CONTINUE_SEARCH (or no filter) hands the
// crash on to the system, whose error report and debugger come;
// EXCEPTION_EXECUTE_HANDLER swallows it, and the process ends without them;
// EXCEPTION_CONTINUE_EXECUTION would fault again and throws sim::Error.
[[noreturn]] void CrashProgram(UINT exceptionCode = win::EXCEPTION_ACCESS_VIOLATION);
enum class CrashEnd { kNone, kHandedToSystem, kSwallowed };
CrashEnd LastCrashEnd();  // kNone until a crash

// ---------------------------------------------------------------- windows
struct WindowState {
    HWND handle = 0;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;
    HWND owner = 0;
    int id = 0;
    RECT rect{};           // screen rectangle (the normal one while minimized)
    bool visible = false;  // its own WS_VISIBLE; see IsVisible for the effective state
    bool enabled = true;
    bool destroyed = false;
    bool minimized = false;
    bool topmost = false;
    bool foreign = false;
    DWORD process = 0;  // GetWindowThreadProcessId's process id
    HMENU menu = 0;
    HFONT font = 0;
    HICON smallIcon = 0;
    HICON bigIcon = 0;
    win::WNDPROC proc = nullptr;
};

// The state of a window, destroyed ones included; throws for a handle that
// never named a window.
WindowState Window(HWND window);
bool IsWindow(HWND window);   // exists and not destroyed
bool IsVisible(HWND window);  // it and every parent visible
// Alive top-level windows, front first (topmost ones first).
std::vector<HWND> ZOrder();
std::vector<HWND> Children(HWND parent);  // front first
HWND Child(HWND parent, int id);          // 0 when none
HWND ActiveWindow();
// Alive top-level windows of a class (case-insensitive), front first.
std::vector<HWND> TopLevelWindowsOfClass(const std::string& className);
POINT ClientOrigin(HWND window);  // screen point of the client area's corner
// Centre of a window on the screen, for pointing the cursor at it.
POINT CentreOf(HWND window);

// A window of another program. handle 0 takes the next free handle; a chosen
// handle must not be in use.
struct ForeignWindowInfo {
    std::string title;
    RECT rect{100, 100, 300, 200};
    bool visible = true;
    HWND handle = 0;
    std::string className = "ForeignWindow";
    HWND parent = 0;  // non-zero: a child control of that foreign window
    int id = 0;
    bool topmost = false;
    bool enabled = true;
    DWORD processId = 0;  // 0: the parent's, or kForeignProcessId for a top-level window
};
HWND AddForeignWindow(const ForeignWindowInfo& info);
void SetForeignVisible(HWND window, bool visible);
void DestroyForeign(HWND window);
// The next GetWindowTextLengthA of the window answers with the current title,
// then the title becomes newTitle (the window was re-titled in between).
void ChangeTitleAfterLengthQuery(HWND window, const std::string& newTitle);

struct Call;
// Window properties, by name (case-insensitive, as the system's atoms are).
// SetProperty puts one on a window as another program, or a process long
// gone, did; the reads give what the window carries now, destroyed windows
// none. The program's property calls record the name as text (for an atom
// of GlobalAddAtomA, that atom's name) and "atom" (0 for a name given as
// text). The global atom table starts empty with each sim::Reset and is apart
// from the one of classes and registered messages.
void SetProperty(HWND window, const std::string& name, win::Handle value);
std::optional<win::Handle> Property(HWND window, const std::string& name);
std::size_t PropertyCount(HWND window);
// Runs as test code at each recorded program call of ShowWindow and of the
// property, process and enumeration calls, before it does its work (the call
// as recorded so far: its name and arguments), e.g. to make a window vanish
// in the middle of a scan. An empty function removes it.
void SetCallHook(std::function<void(const Call&)> hook);

// ---------------------------------------------------------------- classes
struct ClassRecord {
    std::string name;
    UINT style = 0;
    win::WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    win::HINSTANCE instance = 0;
    HICON icon = 0;
    win::HCURSOR cursor = 0;
    win::HBRUSH background = 0;
    bool menuNameNull = true;
    int menuNameId = 0;  // when given as a number
    std::string menuName;
    HICON smallIcon = 0;
    win::ATOM atom = 0;
};
std::optional<ClassRecord> FindClass(const std::string& name);

// ---------------------------------------------------------------- controls
int CheckState(HWND button);                         // BST_* of a button
std::vector<std::string> Entries(HWND listOrCombo);  // list box or combo box
int Selection(HWND listOrCombo);                     // -1 when none
HFONT FontOf(HWND window);

// ---------------------------------------------------------------- the user
void MoveCursor(int x, int y);
void MoveCursorTo(HWND window);  // to its centre
// Enter as the user presses it: seen by GetAsyncKeyState and sent as key
// messages to the active window (a message box's Enter closes it).
void PressEnter();
void EnterDown();
void EnterUp();
void HoldEnter(DWORD ms);  // down now, up ms later
// Any other key as key messages to the active window (no key state).
void PressKey(int virtualKey);

// Each returns false, and queues nothing, when the window is not there for a
// user: destroyed, hidden, disabled, or in a disabled top-level window.
// A press on the spot of the user's last press within kDoubleClickTime ms is
// the second press of a double click (WM_LBUTTONDBLCLK where the window's
// class has CS_DBLCLKS): a Click soon after a Click is a double click.
bool Click(HWND control);
bool DoubleClick(HWND control);
bool ClickEntry(HWND list, int index);  // selection and caret, LBN_SELCHANGE
bool DoubleClickEntry(HWND list, int index);
// Focus moves, selection stays (at once). No user action on a real
// single-selection list does that (a click or a key moves both, and the list
// refuses LB_SETCARETINDEX); only LB_SETCURSEL(-1) parts the two, by clearing
// the selection.
bool SetCaret(HWND list, int index);
bool ChooseEntry(HWND combo, int index);   // CBN_DROPDOWN, selection, CBN_SELCHANGE
bool ClickMenuItem(HWND window, UINT id);  // WM_COMMAND(id, 0), lParam 0
bool ClickCloseBox(HWND window);           // WM_SYSCOMMAND SC_CLOSE
bool ClickMinimizeBox(HWND window);        // WM_SYSCOMMAND SC_MINIMIZE
// Makes the window need painting, as when another window was dragged across it.
void Invalidate(HWND window);

// ---------------------------------------------------------------- message boxes
struct MessageBoxInfo {
    HWND window = 0;
    HWND owner = 0;
    std::string text;
    std::string caption;
    UINT type = 0;
    bool open = false;
    DWORD openedAt = 0;
    DWORD closedAt = 0;
};
std::vector<MessageBoxInfo> MessageBoxes();      // every box so far, oldest first
std::vector<MessageBoxInfo> OpenMessageBoxes();  // innermost last
bool ClickMessageBoxOk(HWND box = 0);            // 0: the innermost open box

// ---------------------------------------------------------------- menus
struct MenuItem {
    std::string text;  // bytes as inserted
    UINT id = 0;
    UINT type = 0;
    UINT state = 0;
    bool separator = false;
    HMENU submenu = 0;
    std::vector<MenuItem> items;  // the submenu's items
};
bool IsMenu(HMENU menu);
std::vector<MenuItem> MenuItems(HMENU menu);
std::vector<MenuItem> MenuBar(HWND window);  // empty without a live menu

// ---------------------------------------------------------------- graphics
enum class Object { Font, Brush, Bitmap, WindowDC, PaintDC, MemoryDC, Menu };
int LiveObjects(Object kind);
struct FontRecord {
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    DWORD italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0,
          clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string faceName;
    bool alive = false;
};
std::optional<FontRecord> Font(HFONT font);
std::optional<win::COLORREF> BrushColor(win::HBRUSH brush);
// An icon of LoadImageA: its group's number and the size it was loaded at (0:
// the group's own); a shared one (LoadIconA) has neither. None for a handle
// that is no icon.
struct IconRecord {
    int resource = 0;
    int width = 0, height = 0;
    bool loadedAtSize = false;
    bool alive = false;
};
std::optional<IconRecord> Icon(HICON icon);
struct Blit {
    HDC target = 0;
    HWND targetWindow = 0;  // of a window or paint DC
    HBITMAP sourceBitmap = 0;
    int sourceBitmapResource = 0;
    int x = 0, y = 0, width = 0, height = 0, sourceX = 0, sourceY = 0;
    // The source's size: the target's own for BitBlt, StretchBlt's for a stretch.
    int sourceWidth = 0, sourceHeight = 0;
    bool stretched = false;
    // The target's SetStretchBltMode and brush origin when it was drawn.
    int stretchMode = 0;
    POINT brushOrigin{0, 0};
    DWORD rop = 0;
};
std::vector<Blit> Blits();

// ---------------------------------------------------------------- timers
struct TimerState {
    HWND window = 0;
    UINT_PTR id = 0;
    UINT period = 0;
    DWORD nextDue = 0;
};
std::vector<TimerState> Timers();
std::optional<TimerState> FindTimer(HWND window, UINT_PTR id);

// ---------------------------------------------------------------- shell
struct TrayIcon {
    HWND window = 0;
    UINT id = 0;
    UINT flags = 0;
    UINT callbackMessage = 0;
    HICON icon = 0;
    std::string tip;
};
std::vector<TrayIcon> TrayIcons();
enum class Button { Left, Right };
// The icon's callback messages (its id in wParam, the mouse message in lParam)
// are sent by the shell, another program: handled in the thread's next wait.
bool ClickTrayIcon(HWND window, UINT id, Button button = Button::Left);
bool DoubleClickTrayIcon(HWND window, UINT id, Button button = Button::Left);
bool HoverTrayIcon(HWND window, UINT id);
// The taskbar ends: icons vanish and NIM_ADD fails until it runs again.
void StopTaskbar();
// A new taskbar: no icons, then "TaskbarCreated" is sent to every top-level window.
void RestartTaskbar();
UINT RegisteredMessage(const std::string& name);  // 0 when never registered
struct ShellExecution {
    HWND owner = 0;
    std::optional<std::string> operation, file, parameters, directory;
    int showCommand = 0;
};
std::vector<ShellExecution> ShellExecutions();

// ---------------------------------------------------------------- call record
struct Arg {
    enum Kind { kInt, kText, kNull };
    std::string name;
    Kind kind = kInt;
    std::int64_t value = 0;
    std::string text;
};
struct Call {
    std::string name;
    std::vector<Arg> args;  // inputs, then outputs (named out.* / msg.*)
    std::int64_t result = 0;
    bool injectedFailure = false;
    const Arg* Find(const std::string& argName) const;
    std::int64_t Int(const std::string& argName) const;  // throws when missing
    std::string Text(const std::string& argName) const;  // throws when missing
    std::string ToString() const;
};
const std::vector<Call>& Calls();
std::vector<Call> CallsNamed(std::initializer_list<std::string> names);
void ClearCalls();

// Slices of the record, for every test the same.
std::vector<Call> CallsWhere(const std::function<bool(const Call&)>& keep);
// The record from index from up to, not including, index to.
std::vector<Call> CallsBetween(std::size_t from, std::size_t to = SIZE_MAX);
// Index of the first recorded call from `from` on that satisfies which; the
// record's size when there is none.
std::size_t FindCall(const std::function<bool(const Call&)>& which, std::size_t from = 0);
// The program's calls while each matching message was dispatched by a
// recorded loop: from its DispatchMessageA up to that loop's next GetMessageA.
// Calls made inside a message box's own loop stay in the slice that opened it.
std::vector<std::vector<Call>> HandlingOf(const std::function<bool(const Call&)>& which);
// A slice up to and including its first call of that name.
std::vector<Call> UpToFirst(const std::vector<Call>& calls, const std::string& name);
// A slice without the calls of the named functions.
std::vector<Call> Without(const std::vector<Call>& calls, std::initializer_list<std::string> names);
// One call a line, each after the indent, for a test's failure message.
std::string Listing(const std::vector<Call>& calls, const std::string& indent = "");
// Readable form of bytes: ASCII as is, others as \xNN, with the text decoded
// from code page 932 beside it.
std::string Printable(const std::string& bytes);

// One expected value: an integer, a text (bytes), or null.
struct Val {
    Arg::Kind kind = Arg::kInt;
    std::int64_t value = 0;
    std::string text;
    Val(int v) : value(v) {}
    Val(long v) : value(v) {}
    Val(long long v) : value(v) {}
    Val(unsigned v) : value(v) {}
    Val(unsigned long v) : value(static_cast<std::int64_t>(v)) {}
    Val(unsigned long long v) : value(static_cast<std::int64_t>(v)) {}
    Val(const char* t) : kind(t ? Arg::kText : Arg::kNull), text(t ? t : "") {}
    Val(const std::string& t) : kind(Arg::kText), text(t) {}
    Val(std::nullptr_t) : kind(Arg::kNull) {}
};
// An argument to compare; the name "result" compares the call's result.
struct ExpectedArg {
    std::string name;
    Val value;
};
constexpr unsigned kOptional = 1;  // the entry may be missing
struct ExpectedCall {
    ExpectedCall(std::string callName, std::vector<ExpectedArg> callArgs = {},
                 unsigned callFlags = 0)
        : name(std::move(callName)), args(std::move(callArgs)), flags(callFlags) {}
    std::string name;
    std::vector<ExpectedArg> args;  // only these are compared
    unsigned flags = 0;
};
// What a comparison of calls found: whether they match, and its report (each
// step on a difference), which a failed check prints.
class MatchResult {
  public:
    MatchResult(bool matched, std::string report) : matched_(matched), report_(std::move(report)) {}
    explicit operator bool() const { return matched_; }
    const std::string& Report() const { return report_; }
    // Becomes a test framework's assertion result (one made from a bool that
    // takes a message by <<, as GoogleTest's AssertionResult), so that
    // EXPECT_TRUE(sim::MatchCalls(...)) prints the report, while the
    // simulated desktop itself needs no test framework.
    template <typename Result,
              typename = std::enable_if_t<!std::is_same_v<Result, bool> &&
                                          std::is_constructible_v<Result, bool>>,
              typename = decltype(std::declval<Result&>() << std::declval<const std::string&>())>
    operator Result() const {
        Result result(matched_);
        result << report_;
        return result;
    }

  private:
    bool matched_;
    std::string report_;
};

// Compares the record, limited to calls of the given names (all when empty),
// with the table, step by step: each actual call must match the next
// expected entry; an optional entry that does not match is skipped. On a
// difference the message lists expected against actual for every step.
MatchResult MatchCalls(const std::vector<ExpectedCall>& expected,
                       const std::vector<std::string>& names = {});
// The same against a list the test chose.
MatchResult MatchCallList(const std::vector<Call>& actual,
                          const std::vector<ExpectedCall>& expected);
// Looser: the expected calls appear in this order, other calls in between allowed.
MatchResult ContainsCallsInOrder(const std::vector<ExpectedCall>& expected,
                                 const std::vector<std::string>& names = {});

// ---------------------------------------------------------------- failures
// Calls nth .. nth + count - 1 (counted from now, 1-based) of the named
// function made by the program return that function's failure value and do
// nothing; they are recorded with injectedFailure set. GetMessageA gives -1.
void FailCall(const std::string& name, int nth = 1, int count = 1);
// The nth failable call of the program from now, whatever its name.
void FailCallNumber(int nth);
void ClearFailures();
// Failable program calls made since Reset (for trying a failure at each in turn).
int FailableCallCount();
bool IsFailable(const std::string& name);

}  // namespace sim
