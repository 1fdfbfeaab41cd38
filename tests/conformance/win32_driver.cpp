// The conformance driver on the real system (under Wine on the tests' shell
// desktop): real time, real input through SendInput, and a second thread of
// this process for the other thread's windows. The only file of the suite that
// sees the system's own types.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/win32/native.h"
#include "platform/win32/text_codec.h"
#include "tests/conformance/driver.h"

namespace driver {

namespace {

using win::native::FromNative;
using win::native::Window;

// How long the driver waits for the system to act on a request of its own
// (input reaching the queue, a list dropping down, the other thread's answer)
// before it goes on: far above what it takes here, so it only bounds a wait
// that would otherwise never end.
constexpr ::DWORD kSystemAnswerMs = 3000;
// Input that cannot reach this thread (a disabled window's click) is given
// this long before the test goes on without it.
constexpr ::DWORD kInputArrivalMs = 400;
constexpr ::DWORD kPollMs = 2;
// The pointer must stay where it was sent for this long to count as there.
constexpr ::DWORD kCursorSteadyMs = 150;
constexpr int kCursorAttempts = 5;
// Between the two clicks of a double click: well inside the double-click time.
constexpr ::DWORD kDoubleClickGapMs = 30;
// The caption's buttons: searched with the window's own hit test.
constexpr int kCaptionSearchHeight = 48;
constexpr int kCaptionButtonsSearchWidth = 80;
constexpr int kIntoTheButton = 3;  // pixels below the button's first row
// Time for an open menu to take the cursor's place before the command's click.
constexpr ::DWORD kMenuSettleMs = 50;
const wchar_t kMenuClass[] = L"#32768";
// Room for the text of a menu item read back.
constexpr int kMenuTextSize = 256;
// The notification area's only icon sits this far from the taskbar's right end.
constexpr int kTrayIconFromRight = 11;
const wchar_t kOtherThreadClass[] = L"ConformanceOtherThread";
const wchar_t kTaskbarClass[] = L"Shell_TrayWnd";
constexpr ::UINT kRunRequest = WM_APP + 1;
constexpr ::UINT kSendRequest = WM_APP + 2;

// ---------------------------------------------------------------- waiting
bool WaitFor(const std::function<bool()>& condition, ::DWORD ms) {
    const ::DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start >= ms) return false;
        ::Sleep(kPollMs);
    }
    return true;
}

// Waits for the event while answering what other threads send to this one,
// and nothing else.
void WaitServingSentMessages(::HANDLE event) {
    for (;;) {
        const ::DWORD r = ::MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return;
        ::MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// True when the condition holds at every look during the period.
bool StaysTrue(const std::function<bool()>& condition, ::DWORD ms) {
    const ::DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
        if (!condition()) return false;
        ::Sleep(kPollMs);
    }
    return condition();
}

bool QueueHolds(::UINT kinds) { return (HIWORD(::GetQueueStatus(kinds)) & kinds) != 0; }

// ---------------------------------------------------------------- input
LONG Normalised(LONG value, int extent) {
    return static_cast<LONG>((static_cast<long long>(value) * 65536 + extent - 1) / extent);
}

// Every mouse event carries its position: a bare button event lands wherever
// Wine last saw the cursor.
void SendMouse(::POINT screen, ::DWORD buttonFlags) {
    ::INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    ::SendInput(1, &input, sizeof input);
}

void SendKey(::WORD key, ::DWORD flags) {
    ::INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<::WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    ::SendInput(1, &input, sizeof input);
}

// Clicks (once or twice) and returns once the buttons wait in this thread's
// queue, or after a short while when they go elsewhere.
void ClickAt(::POINT screen, int clicks) {
    SendMouse(screen, 0);
    for (int i = 0; i < clicks; ++i) {
        if (i > 0) ::Sleep(kDoubleClickGapMs);
        SendMouse(screen, MOUSEEVENTF_LEFTDOWN);
        SendMouse(screen, MOUSEEVENTF_LEFTUP);
    }
    WaitFor([] { return QueueHolds(QS_MOUSEBUTTON); }, kInputArrivalMs);
}

::POINT Centre(const ::RECT& r) { return ::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

::POINT CentreOf(::HWND window) {
    ::RECT r{};
    ::GetWindowRect(window, &r);
    return Centre(r);
}

// Centre of entry `index` of a list box, on the screen; past the entries,
// where that entry would lie below the first one.
::POINT EntryPoint(::HWND list, int index) {
    ::RECT item{};
    if (::SendMessageW(list, LB_GETITEMRECT, static_cast<::WPARAM>(index),
                       reinterpret_cast<::LPARAM>(&item)) == LB_ERR) {
        ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<::LPARAM>(&item));
        const int height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        ::OffsetRect(&item, 0, index * height);
    }
    ::MapWindowPoints(list, nullptr, reinterpret_cast<::POINT*>(&item), 2);
    return Centre(item);
}

// Clicks the middle of the span of the caption's points that the window's
// own hit test gives this code.
void ClickCaptionButton(::HWND target, ::LRESULT code) {
    ::RECT r{};
    ::GetWindowRect(target, &r);
    for (int y = r.top; y < r.top + kCaptionSearchHeight; ++y) {
        int first = -1;
        int last = -1;
        for (int x = r.right - kCaptionButtonsSearchWidth; x < r.right; ++x) {
            if (::SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == code) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) {
            ClickAt(::POINT{(first + last) / 2, y + kIntoTheButton}, 1);
            return;
        }
    }
}

// A user's two clicks on a menu: the menu bar's item, then, once the menu is
// open, the command in it. Made from another thread: the menu's own loop runs
// on the window's thread in between.
struct MenuClick {
    ::POINT barItem;
    ::HMENU popup;
    int item;
    ::HANDLE done;
};

::DWORD WINAPI ClickMenuFromAnotherThread(void* parameter) {
    const MenuClick& click = *static_cast<MenuClick*>(parameter);
    SendMouse(click.barItem, 0);
    SendMouse(click.barItem, MOUSEEVENTF_LEFTDOWN);
    SendMouse(click.barItem, MOUSEEVENTF_LEFTUP);
    ::RECT command{};
    WaitFor(
        [&] {
            const ::HWND menu = ::FindWindowW(kMenuClass, nullptr);
            return menu && ::IsWindowVisible(menu) &&
                   ::GetMenuItemRect(nullptr, click.popup, static_cast<::UINT>(click.item),
                                     &command);
        },
        kSystemAnswerMs);
    ::Sleep(kMenuSettleMs);
    const ::POINT at = Centre(command);
    SendMouse(at, 0);
    SendMouse(at, MOUSEEVENTF_LEFTDOWN);
    SendMouse(at, MOUSEEVENTF_LEFTUP);
    ::SetEvent(click.done);
    return 0;
}

// ---------------------------------------------------------------- scheduled actions
struct Scheduled {
    ::UINT_PTR timer;
    std::function<void()> action;
};
std::vector<Scheduled> scheduled;

void CALLBACK RunScheduled(::HWND, ::UINT, ::UINT_PTR timer, ::DWORD) {
    ::KillTimer(nullptr, timer);
    for (auto it = scheduled.begin(); it != scheduled.end(); ++it) {
        if (it->timer == timer) {
            std::function<void()> action = std::move(it->action);
            scheduled.erase(it);
            action();
            return;
        }
    }
}

// ---------------------------------------------------------------- the other thread
struct Request {
    std::function<void()> work;
    ::HANDLE done;
};
struct SendRecord {
    ::HWND window;
    ::UINT message;
    ::WPARAM wParam;
    ::LPARAM lParam;
};
struct OtherThread {
    ::HANDLE thread = nullptr;
    ::DWORD id = 0;
    ::HANDLE ready = nullptr;
} other;

::DWORD WINAPI OtherThreadMain(void*) {
    ::MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
    ::SetEvent(other.ready);
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == kRunRequest) {
            auto* request = reinterpret_cast<Request*>(message.lParam);
            request->work();
            ::SetEvent(request->done);
        } else if (!message.hwnd && message.message == kSendRequest) {
            auto* send = reinterpret_cast<SendRecord*>(message.lParam);
            ::SendMessageW(send->window, send->message, send->wParam, send->lParam);
            delete send;
        } else {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return 0;
}

void StartOtherThread() {
    if (other.thread) return;
    other.ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    other.thread = ::CreateThread(nullptr, 0, &OtherThreadMain, nullptr, 0, &other.id);
    ::WaitForSingleObject(other.ready, INFINITE);
}

void OnOtherThread(std::function<void()> work) {
    StartOtherThread();
    Request request{std::move(work), ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    ::PostThreadMessageW(other.id, kRunRequest, 0, reinterpret_cast<::LPARAM>(&request));
    WaitServingSentMessages(request.done);
    ::CloseHandle(request.done);
}

void StopOtherThread() {
    if (!other.thread) return;
    // The thread's windows end with it.
    ::PostThreadMessageW(other.id, WM_QUIT, 0, 0);
    WaitServingSentMessages(other.thread);
    ::CloseHandle(other.thread);
    ::CloseHandle(other.ready);
    other = OtherThread();
}

// The queue as a test may have left it: messages, a pending quit, a held key.
void EmptyQueue() {
    ::MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT) ::DispatchMessageW(&message);
    }
}

}  // namespace

// ---------------------------------------------------------------- the desktop
void StartTest() {
    // The key's "pressed since the last query" bit starts afresh.
    ::GetAsyncKeyState(VK_RETURN);
}

void EndTest() {
    for (const Scheduled& s : scheduled) ::KillTimer(nullptr, s.timer);
    scheduled.clear();
    if (::GetAsyncKeyState(VK_RETURN) & 0x8000) SendKey(VK_RETURN, KEYEVENTF_KEYUP);
    StopOtherThread();
    EmptyQueue();
}

bool ClassesOutliveTests() { return true; }

bool OnRealSystem() { return true; }

bool OnWine() {
    const ::HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool OnTheTestsDesktop() {
    wchar_t mark[8] = L"";
    return ::GetEnvironmentVariableW(L"MIKAZUKI_TESTS_DESKTOP", mark, 8) > 0;
}

RECT WorkArea() {
    ::RECT work{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return RECT{};
    return RECT{work.left, work.top, work.right, work.bottom};
}

// ---------------------------------------------------------------- time
bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
    const ::DWORD start = ::GetTickCount();
    for (;;) {
        if (done && done()) return true;
        ::MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Left pending for the next loop, as the simulated desktop does.
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return done ? done() : true;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
            if (done && done()) return true;
        }
        // PeekMessage handled what other threads sent, which it does not return.
        if (done && done()) return true;
        const ::DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= ms) return done ? done() : false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

bool Pump(DWORD ms) { return PumpUntil(nullptr, ms); }

void Busy(DWORD ms) { ::Sleep(ms); }

void After(DWORD ms, std::function<void()> action) {
    const ::UINT_PTR timer = ::SetTimer(nullptr, 0, ms, &RunScheduled);
    scheduled.push_back({timer, std::move(action)});
}

// ---------------------------------------------------------------- the user
void MoveCursor(POINT screen) {
    const ::POINT to{screen.x, screen.y};
    auto there = [to] {
        ::POINT at{};
        return ::GetCursorPos(&at) && at.x == to.x && at.y == to.y;
    };
    // Wine can report the last click's place for a moment after a move: the
    // pointer counts as there once GetCursorPos has said so for a while.
    for (int attempt = 0; attempt < kCursorAttempts; ++attempt) {
        SendMouse(to, 0);
        if (WaitFor(there, kSystemAnswerMs) && StaysTrue(there, kCursorSteadyMs)) return;
    }
}

void EnterDown() {
    SendKey(VK_RETURN, 0);
    WaitFor([] { return QueueHolds(QS_KEY); }, kInputArrivalMs);
}

void EnterUp() {
    SendKey(VK_RETURN, KEYEVENTF_KEYUP);
    WaitFor([] { return QueueHolds(QS_KEY); }, kInputArrivalMs);
}

void PressEnter() {
    SendKey(VK_RETURN, 0);
    SendKey(VK_RETURN, KEYEVENTF_KEYUP);
    WaitFor([] { return QueueHolds(QS_KEY); }, kInputArrivalMs);
}

void Click(HWND window) { ClickAt(CentreOf(Window(window)), 1); }

void DoubleClick(HWND window) { ClickAt(CentreOf(Window(window)), 2); }

void ClickEntry(HWND list, int index) { ClickAt(EntryPoint(Window(list), index), 1); }

void ChooseEntry(HWND combo, int index) {
    const ::HWND box = Window(combo);
    auto dropped = [box] { return ::SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    ClickAt(CentreOf(box), 1);
    if (!PumpUntil(dropped, kSystemAnswerMs)) return;
    ::COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!::GetComboBoxInfo(box, &info)) return;
    ClickAt(EntryPoint(info.hwndList, index), 1);
    PumpUntil([&] { return !dropped(); }, kSystemAnswerMs);
}

void ClickCloseBox(HWND window) { ClickCaptionButton(Window(window), HTCLOSE); }

void ClickMinimizeBox(HWND window) { ClickCaptionButton(Window(window), HTMINBUTTON); }

void ClickMenuItem(HWND window, UINT id) {
    const ::HWND target = Window(window);
    const ::HMENU bar = ::GetMenu(target);
    for (int top = 0; top < ::GetMenuItemCount(bar); ++top) {
        const ::HMENU popup = ::GetSubMenu(bar, top);
        for (int item = 0; popup && item < ::GetMenuItemCount(popup); ++item) {
            if (::GetMenuItemID(popup, item) != id) continue;
            ::RECT barItem{};
            ::GetMenuItemRect(target, bar, static_cast<::UINT>(top), &barItem);
            MenuClick click{Centre(barItem), popup, item,
                            ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
            const ::HANDLE user =
                ::CreateThread(nullptr, 0, &ClickMenuFromAnotherThread, &click, 0, nullptr);
            // The menu's loop runs inside this pump until the click ends it.
            PumpUntil([&] { return ::WaitForSingleObject(click.done, 0) == WAIT_OBJECT_0; },
                      kSystemAnswerMs);
            ::WaitForSingleObject(user, kSystemAnswerMs);
            ::CloseHandle(user);
            ::CloseHandle(click.done);
            return;
        }
    }
}

void ClickTrayIcon(HWND, UINT) {
    const ::HWND taskbar = ::FindWindowW(kTaskbarClass, nullptr);
    if (!taskbar) return;
    ::RECT r{};
    ::GetWindowRect(taskbar, &r);
    const ::POINT icon{r.right - kTrayIconFromRight, (r.top + r.bottom) / 2};
    SendMouse(icon, 0);
    SendMouse(icon, MOUSEEVENTF_LEFTDOWN);
    SendMouse(icon, MOUSEEVENTF_LEFTUP);
}

void Invalidate(HWND window) { ::InvalidateRect(Window(window), nullptr, TRUE); }

// ---------------------------------------------------------------- another thread
HWND MakeWindowOnOtherThread(const OtherThreadWindow& window) {
    ::HWND made = nullptr;
    OnOtherThread([&] {
        static bool registered = false;
        if (!registered) {
            ::WNDCLASSEXW record{};
            record.cbSize = sizeof record;
            record.lpfnWndProc = ::DefWindowProcW;
            record.hInstance = ::GetModuleHandleW(nullptr);
            record.lpszClassName = kOtherThreadClass;
            registered = ::RegisterClassExW(&record) != 0;
        }
        const win::native::WideText className = win::native::NameText(window.className);
        const win::native::WideText title = win::native::WideFromCp932(window.title.c_str());
        const bool child = (window.style & WS_CHILD) != 0;
        // A top-level window is shown without taking the activation from the
        // test's own windows, as another program's window appears.
        const ::DWORD style = child ? window.style : window.style & ~WS_VISIBLE;
        made = ::CreateWindowExW(
            window.exStyle, window.className ? className.c_str() : kOtherThreadClass, title.c_str(),
            style, window.rect.left, window.rect.top, window.rect.right - window.rect.left,
            window.rect.bottom - window.rect.top, Window(window.parent),
            child ? reinterpret_cast<::HMENU>(static_cast<::UINT_PTR>(window.id)) : nullptr,
            ::GetModuleHandleW(nullptr), nullptr);
        if (made && !child && (window.style & WS_VISIBLE)) {
            ::SetWindowPos(made, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    });
    return FromNative(made);
}

void DestroyOnOtherThread(HWND window) {
    OnOtherThread([window] { ::DestroyWindow(Window(window)); });
}

void SendFromOtherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    StartOtherThread();
    ::PostThreadMessageW(
        other.id, kSendRequest, 0,
        reinterpret_cast<::LPARAM>(new SendRecord{Window(window), message, wParam, lParam}));
    WaitFor([] { return QueueHolds(QS_SENDMESSAGE); }, kSystemAnswerMs);
}

// ---------------------------------------------------------------- what the desktop holds
bool IsWindow(HWND window) { return ::IsWindow(Window(window)) != FALSE; }

bool IsVisible(HWND window) { return ::IsWindowVisible(Window(window)) != FALSE; }

bool IsEnabled(HWND window) {
    return ::IsWindow(Window(window)) && ::IsWindowEnabled(Window(window)) != FALSE;
}

bool IsMinimized(HWND window) { return ::IsIconic(Window(window)) != FALSE; }

bool IsTopmost(HWND window) {
    return (::GetWindowLongW(Window(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

HWND ActiveWindow() { return FromNative(::GetActiveWindow()); }

POINT ClientOrigin(HWND window) {
    ::POINT origin{0, 0};
    ::ClientToScreen(Window(window), &origin);
    return POINT{origin.x, origin.y};
}

namespace {

// A REG_DWORD of the registry, or 0 when it is not there.
int RegistryNumber(::HKEY root, const wchar_t* key, const wchar_t* name) {
    ::HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return 0;
    ::DWORD value = 0;
    ::DWORD type = 0;
    ::DWORD size = sizeof value;
    const bool read = ::RegQueryValueExW(opened, name, nullptr, &type,
                                         reinterpret_cast<::BYTE*>(&value), &size) == ERROR_SUCCESS;
    ::RegCloseKey(opened);
    return read && type == REG_DWORD ? static_cast<int>(value) : 0;
}

}  // namespace

int DesktopDpi() {
    constexpr int kDefaultDpi = 96;
    if (const int user = RegistryNumber(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels"))
        return user;
    if (const int machine = RegistryNumber(HKEY_CURRENT_CONFIG, L"Software\\Fonts", L"LogPixels"))
        return machine;
    return kDefaultDpi;
}

bool IsMenu(HMENU menu) { return ::IsMenu(win::native::ToNative<::HMENU>(menu)) != FALSE; }

std::vector<MenuEntry> MenuEntries(HMENU menu) {
    const ::HMENU native = win::native::ToNative<::HMENU>(menu);
    std::vector<MenuEntry> entries;
    if (!::IsMenu(native)) return entries;
    for (int item = 0; item < ::GetMenuItemCount(native); ++item) {
        wchar_t text[kMenuTextSize] = {};
        ::MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = kMenuTextSize;
        if (!::GetMenuItemInfoW(native, static_cast<::UINT>(item), TRUE, &info)) break;
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        const win::native::Cp932Text bytes =
            win::native::Cp932FromWide(text, separator ? 0 : info.cch);
        entries.push_back(
            {bytes.c_str(), info.wID, info.fState, separator, FromNative(info.hSubMenu)});
    }
    return entries;
}

HMENU MenuBarOf(HWND window) { return FromNative(::GetMenu(Window(window))); }

int SystemFontEntryHeight() {
    constexpr int kSide = 100;
    const ::HWND list = ::CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP, 0, 0, kSide, kSide, nullptr,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    const int height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    ::DestroyWindow(list);
    return height;
}

// ---------------------------------------------------------------- the simulation's own records
// The real system keeps none of them: a test that asks here asked outside
// SimulationOnly, which is its fault.
namespace simulation {

namespace {

void AskedOnTheRealSystem(const char* record) {
    ADD_FAILURE() << "the simulated desktop's " << record
                  << " was read on the real system, outside SimulationOnly";
}

}  // namespace

int CheckState(HWND) {
    AskedOnTheRealSystem("check state");
    return 0;
}

std::size_t EntryCount(HWND) {
    AskedOnTheRealSystem("entries");
    return 0;
}

std::size_t TimerCount() {
    AskedOnTheRealSystem("timers");
    return 0;
}

std::vector<BoxRecord> MessageBoxes() {
    AskedOnTheRealSystem("message boxes");
    return {};
}

std::size_t OpenMessageBoxCount() {
    AskedOnTheRealSystem("open message boxes");
    return 0;
}

HWND FrontWindow() {
    AskedOnTheRealSystem("z-order");
    return 0;
}

DWORD Now() {
    AskedOnTheRealSystem("virtual clock");
    return 0;
}

HFONT FontOf(HWND) {
    AskedOnTheRealSystem("fonts of controls");
    return 0;
}

int LiveObjects(Object) {
    AskedOnTheRealSystem("count of live objects");
    return 0;
}

std::vector<TrayIconRecord> TrayIcons() {
    AskedOnTheRealSystem("tray icons");
    return {};
}

std::vector<BlitRecord> Blits() {
    AskedOnTheRealSystem("record of drawing");
    return {};
}

}  // namespace simulation

}  // namespace driver
