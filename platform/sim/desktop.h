// The in-memory desktop behind namespace win and namespace sim.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim.h"
#include "platform/sim/win_names.h"

namespace sim::detail {

using namespace win;

// The simulation's own figures: facts of the model, not Win32 names (those
// are in platform/platform.h and platform/sim/win_names.h).
// Two presses of the button within sim::kDoubleClickTime this near each other
// make a double click.
constexpr int kDoubleClickReach = 2;  // half the double-click rectangle
constexpr int kMessageBoxWidth = 300;
constexpr int kMessageBoxHeight = 130;
// The id of a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;
// Messages a loop may retrieve in a row without the clock moving.
constexpr int kRunawayLimit = 200000;

// Window procedures of the built-in classes.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MessageBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ForeignProc(HWND, UINT, WPARAM, LPARAM);
bool IsBuiltinProc(WNDPROC proc);

// The creation record handed with WM_NCCREATE and WM_CREATE, laid out like
// Win32's so that lpCreateParams comes first.
struct CreateRecord {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

// Handed with WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
struct WindowPosRecord {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};

struct WindowRec {
    HWND handle = 0;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;
    HWND owner = 0;
    int id = 0;
    HMENU menu = 0;
    RECT rect{};  // screen for top-level windows, parent's client area for children
    bool visible = false;
    bool enabled = true;
    bool destroyed = false;
    bool destroying = false;
    bool minimized = false;
    bool foreign = false;
    DWORD process = sim::kProgramProcessId;
    std::map<std::string, Handle> properties;  // by lower-case name
    bool needsPaint = false;
    WNDPROC proc = nullptr;
    std::vector<HWND> children;  // front first
    HFONT font = 0;
    HICON smallIcon = 0;
    HICON bigIcon = 0;
    // Controls.
    int check = 0;
    bool pressed = false;
    std::vector<std::string> items;
    int selection = -1;
    int caret = 0;
    // Message boxes.
    bool boxDone = false;
    std::optional<std::string> titleAfterLength;
};

struct ClassRec {
    sim::ClassRecord record;
    std::string key;  // lower case
    bool system = false;
};

struct MenuItemRec {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu = 0;
    std::string text;
};

struct MenuRec {
    bool popup = false;
    bool alive = true;
    std::vector<MenuItemRec> items;
};

enum class GdiKind { Font, Brush, Bitmap, WindowDC, PaintDC, MemoryDC, Icon, Cursor };

struct GdiRec {
    GdiKind kind = GdiKind::Font;
    bool alive = true;
    sim::FontRecord font;
    COLORREF color = 0;
    int resourceId = 0;
    // An icon of LoadImageA: its size and that it is the program's own to free.
    int iconWidth = 0, iconHeight = 0;
    bool ownIcon = false;
    HWND window = 0;       // of a window or paint DC
    HDC selectedInto = 0;  // a bitmap held by a memory DC
    HGDIOBJ bitmap = 0;    // selected into this DC
    HGDIOBJ fontSel = 0;
    HGDIOBJ brushSel = 0;
    int stretchMode = BLACKONWHITE;  // a DC's SetStretchBltMode, a new one's
    POINT brushOrigin{0, 0};
};

struct TimerRec {
    HWND window = 0;
    UINT_PTR id = 0;
    UINT period = 0;
    std::uint64_t due = 0;
    std::uint64_t order = 0;
};

struct FailureRule {
    std::string name;  // empty: any failable call
    int first = 1;     // counted from when the rule was made
    int count = 1;
    int seen = 0;
};

struct Desktop {
    std::map<Handle, std::unique_ptr<WindowRec>> windows;
    std::vector<HWND> zorder;  // alive top-level windows, front first
    std::vector<ClassRec> classes;
    std::map<Handle, MenuRec> menus;
    std::map<Handle, GdiRec> objects;
    std::map<std::string, HICON> sharedIcons;
    std::map<std::string, ATOM> atoms;
    ATOM nextAtom = 0xC000;
    Handle nextHandle = 0x00010000;
    std::set<Handle> usedHandles;

    std::deque<MSG> posted;
    std::deque<MSG> input;
    struct Incoming {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::deque<Incoming> incoming;
    bool quit = false;
    int quitCode = 0;
    std::vector<TimerRec> timers;
    std::uint64_t timerOrder = 0;
    std::multimap<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> actions;
    std::uint64_t actionOrder = 0;
    std::uint64_t now = 0;
    std::uint64_t timeLimit = sim::kDefaultTimeLimit;
    int retrievedSinceTick = 0;

    int screenWidth = sim::kDefaultScreenWidth;
    int screenHeight = sim::kDefaultScreenHeight;
    std::optional<RECT> workArea;
    const sim::DpiMetrics* dpi = &sim::kDpiMetrics[0];
    POINT cursor{0, 0};
    bool enterDown = false;
    bool enterPressed = false;
    HWND active = 0;
    // The user's last press of the button, for telling a double click.
    struct Press {
        HWND window = 0;
        POINT at{0, 0};
        std::uint64_t time = 0;
    };
    std::optional<Press> lastPress;

    bool taskbarRunning = true;
    std::vector<sim::TrayIcon> tray;
    std::vector<sim::ShellExecution> shellExecutions;
    std::vector<sim::Blit> blits;
    std::vector<sim::MessageBoxInfo> boxes;

    std::vector<sim::Call> calls;
    // Times the record was cleared: a call still running then (the GetMessageA
    // in which a test's action clears it) is no longer written.
    std::uint64_t callClears = 0;
    int depth = 0;
    // Window procedures now running, one inside another.
    int procDepth = 0;
    // The message loops now running, outermost first, each with the procedure
    // depth it waits at: a wait at a shallower depth ends the loops deeper than
    // it, and another kind of loop at the same depth replaces the one there.
    struct Loop {
        int procDepth;
        bool messageBox;
    };
    std::vector<Loop> loops;
    std::vector<FailureRule> failures;
    int failableCalls = 0;
    std::optional<UINT> exitCode;
    win::LPTOP_LEVEL_EXCEPTION_FILTER exceptionFilter = nullptr;
    sim::CrashEnd crashEnd = sim::CrashEnd::kNone;
    std::function<void(const sim::Call&)> callHook;
    // The global atom table (GlobalAddAtomA), apart from the one of classes
    // and messages above: atoms by lower-case name, names as first spelled,
    // and each atom's references (its adds not yet deleted, and each window
    // property of its name); an atom with none is gone.
    std::map<std::string, win::ATOM> globalAtoms;
    std::map<win::ATOM, std::string> globalAtomNames;
    std::map<win::ATOM, int> globalAtomReferences;
};

// Declared here is only what more than one file of the desktop needs; the
// work behind one area's entry points stays in that area's file.
Desktop& D();
void InitDesktop();  // system classes, after a reset

// Handles.
Handle NewHandle();
std::string Lower(const std::string& s);
ATOM AddAtom(const std::string& name);

// Windows.
WindowRec* Win(HWND window);     // alive windows only
WindowRec* AnyWin(HWND window);  // destroyed ones too
WindowRec* TopLevelOf(WindowRec* w);
RECT ScreenRect(const WindowRec* w);
POINT ClientOrigin(const WindowRec* w);
bool EffectivelyVisible(const WindowRec* w);
bool TakesInput(const WindowRec* w);  // visible, enabled, top-level enabled
// The window that takes the mouse at a screen point of a top-level window:
// the deepest visible child there, children front to back; a disabled child
// or a static without SS_NOTIFY lets the point through to what lies beneath.
WindowRec* HitWindow(WindowRec* top, POINT point);
LRESULT CallProc(WindowRec* w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND CreateWindowImpl(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                      int x, int y, int width, int height, HWND parent, HMENU menu,
                      HINSTANCE instance, void* param, bool foreign, HWND chosenHandle);
BOOL DestroyWindowImpl(HWND window);
BOOL ShowWindowImpl(HWND window, int command);
BOOL EnableWindowImpl(HWND window, BOOL enable);
// Activates a top-level window and brings it to the front of its band.
void Activate(HWND window);
// Who takes over when the active window goes, as Wine chooses: the owner
// first when preferOwner and the owner can take it, else the next window
// below in the z-order that can, else the front one; else no window.
void ActivateAnother(HWND leaving, bool preferOwner);
void BringToTop(HWND window);
HWND GetDlgItemImpl(HWND window, int id);
int GetTextLength(WindowRec* w);
// Copies at most size - 1 bytes of the text, never half of a double-byte
// character of code page 932, then a NUL; returns the bytes copied.
int CopyWholeCharacters(const std::string& text, char* buffer, int size);
int GetText(WindowRec* w, char* buffer, int size);
void SetText(WindowRec* w, const char* text);
const ClassRec* FindClassRec(const std::string& name);
void NotifyParent(WindowRec* control, WORD code);

// Queue and loops.
BOOL PostImpl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitImpl(int code);
BOOL GetMessageImpl(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// A loop waits for its next message at the current procedure depth.
void NoteLoopWaits(bool messageBox);
BOOL TranslateImpl(const MSG* message);
LRESULT DispatchImpl(const MSG* message);
BOOL IsDialogMessageImpl(HWND dialog, MSG* message);
UINT_PTR SetTimerImpl(HWND window, UINT_PTR id, UINT ms);
BOOL KillTimerImpl(HWND window, UINT_PTR id);
void KillTimersOf(HWND window);
// A destroyed window's properties go, and their hold on their atoms.
void DropProperties(WindowRec* w);
int MessageBoxImpl(HWND owner, const char* text, const char* caption, UINT type);

// Menus.
// The command item id of a menu or of its popups (depth: how far down already).
const MenuItemRec* FindCommand(HMENU menu, UINT id, int depth);
BOOL DestroyMenuImpl(HMENU menu);
bool MenuAlive(HMENU menu);

// Makes name one of the calls a test may make fail (see Failure).
void RegisterFailable(const char* name);

// A call that a test can make fail, and what it then gives, as its Win32
// counterpart does when it fails: the call's row, declared once beside its
// entry point. A call without one never fails (its 0 is a result, or it has
// no failure).
template <typename T>
struct Failure {
    Failure(const char* callName, T failureValue) : name(callName), value(failureValue) {
        RegisterFailable(callName);
    }
    const char* name;
    T value;
};

// Recorded arguments: a handle or a pointer as the number it is.
inline std::int64_t H(Handle h) { return static_cast<std::int64_t>(h); }
inline std::int64_t P(const void* p) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Whose code runs, and so whether its win:: calls are recorded: the
// program's are, a test's (a scheduled action, a call hook) and the sim's own
// work are not.
enum class Caller { kProgram, kTest };

// Runs the code inside it as the caller given, then as before.
class CallerScope {
  public:
    explicit CallerScope(Caller caller) : saved_(D().depth) {
        D().depth = caller == Caller::kProgram ? 0 : 1;
    }
    ~CallerScope() { D().depth = saved_; }
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;

  private:
    int saved_;
};

// The record of the program's calls.
class ApiCall {
  public:
    explicit ApiCall(const char* name) : ApiCall(name, false) {}
    ~ApiCall();
    ApiCall(const ApiCall&) = delete;
    ApiCall& operator=(const ApiCall&) = delete;
    ApiCall& Int(const char* name, std::int64_t value);
    ApiCall& Text(const char* name, const char* text);
    ApiCall& Bytes(const char* name, const std::string& bytes);
    ApiCall& Name(const char* name, const char* resourceName);  // number or text
    // Runs the test's call hook (sim::SetCallHook) with the call as recorded so far.
    void Hook();
    template <typename T>
    T Return(T value) {
        if (recorded_) SetResult(static_cast<std::int64_t>(value));
        return value;
    }
    void Out(const char* name, std::int64_t value) { Int(name, value); }
    void OutText(const char* name, const char* text) { Text(name, text); }
    // Whose call it is: the program's (recorded) or a test's.
    Caller MadeBy() const { return recorded_ ? Caller::kProgram : Caller::kTest; }

  protected:
    ApiCall(const char* name, bool failable);
    // True when a test made this call of the program fail (recorded as failed).
    bool FailsNow() const;

  private:
    void SetResult(std::int64_t value);
    sim::Call* Record();  // null when not recorded or cleared meanwhile
    bool recorded_;
    bool failable_;
    bool fail_ = false;
    std::size_t index_ = 0;
    std::uint64_t clears_ = 0;
};

// A call of a failable function, made from its row:
//     FailableCall call(kSetPropAFailure);
//     if (call.Failed()) return call.Failure();
template <typename T>
class FailableCall : public ApiCall {
  public:
    explicit FailableCall(const Failure<T>& row) : ApiCall(row.name, true), failure_(row.value) {}
    // True when a test made this call of the program fail.
    bool Failed() const { return FailsNow(); }
    // The row's failure value, recorded as the call's result.
    T Failure() { return Return(failure_); }

  private:
    T failure_;
};

}  // namespace sim::detail
