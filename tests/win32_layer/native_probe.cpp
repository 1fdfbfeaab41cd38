/*
 * Reads and changes windows, menus, fonts and message boxes with the system's wide calls, so that
 * tests can compare the layer's view with the system's own. Most functions turn a layer handle
 * into a native one, make one call and hand back the result. Two helpers keep state between calls.
 * The hung window lives in one shared record, used by the test's thread and the window's thread,
 * whose events order the two; it must be started before it is released or stopped. The message box
 * reader is a thread timer that must be armed before the box opens and stores what it read for a
 * later query.
 */
#include "tests/win32_layer/native_probe.h"

#include <vector>

#include "platform/win32/native.h"

namespace probe {

using win::native::FromNative;
using win::native::ToNative;
using win::native::Window;

namespace {

// Longest hang of the hung window: far beyond any wait the layer may make, so
// that a layer that waits for it is caught.
constexpr ::DWORD kHangLimitMilliseconds = 20000;
constexpr ::UINT kMessageBoxPollMilliseconds = 50;
constexpr ::WORD kArrowCursorId = 32512;
constexpr ::WORD kApplicationIconId = 32512;
const wchar_t kHungClass[] = L"MikazukiProbeHung";
const wchar_t kDialogClass[] = L"#32770";

// The test's thread fills in the title and the events before the thread starts; the hung thread
// writes the window before it sets ready. That order is what lets both use the plain fields
// without a lock.
struct Hung {
    ::HANDLE thread = nullptr;
    ::DWORD threadId = 0;
    ::HANDLE ready = nullptr;
    ::HANDLE release = nullptr;
    // Written by the hung thread while the test's thread may read it, so both sides use
    // interlocked calls.
    volatile ::LONG resumed = 0;
    ::HWND window = nullptr;
    std::wstring title;
} hung;

::DWORD WINAPI HungThread(void*) {
    ::WNDCLASSEXW record = {};
    record.cbSize = sizeof(record);
    record.lpfnWndProc = ::DefWindowProcW;
    record.hInstance = ::GetModuleHandleW(nullptr);
    record.lpszClassName = kHungClass;
    ::RegisterClassExW(&record);
    hung.window =
        ::CreateWindowExW(0, kHungClass, hung.title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                          20, 200, 100, nullptr, nullptr, record.hInstance, nullptr);
    ::MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
    ::SetEvent(hung.ready);
    ::WaitForSingleObject(hung.release, kHangLimitMilliseconds);  // reads nothing meanwhile
    ::InterlockedExchange(&hung.resumed, 1);
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::DestroyWindow(hung.window);
    return 0;
}

SeenMessageBox lastBox;

// The buffer has one place more than the length for the terminator. The final size is the count
// really copied, so a title that became shorter after the length query leaves no trailing zeros.
std::wstring WideTitle(::HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

::BOOL CALLBACK CollectStaticText(::HWND child, ::LPARAM found) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    // Class names ignore case, hence the comparison that does too. A static without text, such as
    // one that holds an icon, does not overwrite the text found; of several with text the last one
    // stays.
    if (::lstrcmpiW(className, L"Static") == 0) {
        const std::wstring text = WideTitle(child);
        if (!text.empty()) *reinterpret_cast<std::wstring*>(found) = text;
    }
    return TRUE;
}

::BOOL CALLBACK FindMessageBox(::HWND window, ::LPARAM found) {
    wchar_t className[32] = {};
    ::GetClassNameW(window, className, 32);
    if (::lstrcmpW(className, kDialogClass) == 0 && ::IsWindowVisible(window)) {
        *reinterpret_cast<::HWND*>(found) = window;
        // FALSE ends the enumeration at the first visible dialog; with none found the caller's
        // handle stays null.
        return FALSE;
    }
    return TRUE;
}

// Runs on the thread that opened the box, called from the box's own message loop while MessageBox
// has not yet returned.
void CALLBACK ReadMessageBox(::HWND, ::UINT, ::UINT_PTR timer, ::DWORD) {
    ::HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<::LPARAM>(&box));
    // No box yet: the timer keeps running and the next tick looks again.
    if (!box) return;
    ::KillTimer(nullptr, timer);
    // Caption and text are read before OK is posted, while the box still exists.
    lastBox.seen = true;
    lastBox.caption = WideTitle(box);
    ::EnumChildWindows(box, &CollectStaticText, reinterpret_cast<::LPARAM>(&lastBox.text));
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

unsigned AnsiCodePage() { return ::GetACP(); }

std::wstring Title(win::HWND window) { return WideTitle(Window(window)); }

void SetTitle(win::HWND window, const std::wstring& title) {
    ::SetWindowTextW(Window(window), title.c_str());
}

std::wstring ClassName(win::HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(Window(window), name, 256);
    return name;
}

bool IsUnicodeWindow(win::HWND window) { return ::IsWindowUnicode(Window(window)) != FALSE; }
bool IsVisible(win::HWND window) { return ::IsWindowVisible(Window(window)) != FALSE; }
bool IsWindow(win::HWND window) { return ::IsWindow(Window(window)) != FALSE; }
int ControlId(win::HWND control) { return ::GetDlgCtrlID(Window(control)); }

void DestroyNatively(win::HWND window) { ::DestroyWindow(Window(window)); }

std::wstring Entry(win::HWND control, bool combo, int index) {
    const ::HWND target = Window(control);
    const ::LRESULT length =
        ::SendMessageW(target, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
    // The error answer is -1; without this check it would become a text of length 0 and look like
    // an empty entry.
    if (length < 0) return L"<no entry>";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(target, combo ? CB_GETLBTEXT : LB_GETTEXT, index,
                   reinterpret_cast<::LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring MenuText(win::HMENU menu, unsigned position) {
    wchar_t text[256] = {};
    ::GetMenuStringW(ToNative<::HMENU>(menu), position, text, 256, MF_BYPOSITION);
    return text;
}

// The record starts zeroed, so a position without an item gives false.
bool IsSeparator(win::HMENU menu, unsigned position) {
    ::MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(ToNative<::HMENU>(menu), position, TRUE, &info);
    return (info.fType & MFT_SEPARATOR) != 0;
}

// An item that opens a submenu has no id here: the system answers -1, which becomes the largest
// unsigned value.
unsigned MenuItemId(win::HMENU menu, unsigned position) {
    return ::GetMenuItemID(ToNative<::HMENU>(menu), static_cast<int>(position));
}

win::HMENU Submenu(win::HMENU menu, unsigned position) {
    return FromNative(::GetSubMenu(ToNative<::HMENU>(menu), static_cast<int>(position)));
}

std::wstring FontFace(win::HFONT font) {
    ::LOGFONTW description = {};
    ::GetObjectW(ToNative<::HFONT>(font), sizeof(description), &description);
    return description.lfFaceName;
}

win::HCURSOR ArrowCursor() {
    return FromNative(::LoadCursorW(nullptr, MAKEINTRESOURCEW(kArrowCursorId)));
}
win::HICON ApplicationIcon() {
    return FromNative(::LoadIconW(nullptr, MAKEINTRESOURCEW(kApplicationIconId)));
}

unsigned RegisterMessage(const std::wstring& name) {
    return ::RegisterWindowMessageW(name.c_str());
}

win::HWND StartHungWindow(const std::wstring& title) {
    // Set before CreateThread, because the thread reads the title as it creates its window.
    hung.title = title;
    hung.resumed = 0;
    // Both events are manual-reset and start unset: once release is set it stays set, so
    // ReleaseHungWindow followed by StopHungWindow does no harm.
    hung.ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    hung.release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    hung.thread = ::CreateThread(nullptr, 0, &HungThread, nullptr, 0, &hung.threadId);
    ::WaitForSingleObject(hung.ready, INFINITE);
    return FromNative(hung.window);
}

// Exchanging 0 for 0 changes nothing; the call is used to read the flag atomically.
bool HungWindowResumed() { return ::InterlockedCompareExchange(&hung.resumed, 0, 0) != 0; }

void ReleaseHungWindow() { ::SetEvent(hung.release); }

void StopHungWindow() {
    ::SetEvent(hung.release);
    // A message sent now is answered only after everything before it.
    ::SendMessageW(hung.window, WM_NULL, 0, 0);
    ::PostThreadMessageW(hung.threadId, WM_QUIT, 0, 0);
    ::WaitForSingleObject(hung.thread, INFINITE);
    ::CloseHandle(hung.thread);
    ::CloseHandle(hung.ready);
    ::CloseHandle(hung.release);
    // Cleared after the thread has ended and its handles are closed, so a new hung window can be
    // started.
    hung = Hung();
}

void CloseNextMessageBox() {
    // Forgets the box of an earlier call, so that seen stays false if no box turns up.
    lastBox = SeenMessageBox();
    ::SetTimer(nullptr, 0, kMessageBoxPollMilliseconds, &ReadMessageBox);
}

SeenMessageBox LastMessageBox() { return lastBox; }

void PumpMessages(unsigned milliseconds) {
    const ::DWORD start = ::GetTickCount();
    ::MSG message;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds.
    while (::GetTickCount() - start < milliseconds) {
        // Empties the queue before sleeping. A WM_QUIT is taken out like other messages and does
        // not end the wait.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(1);
    }
}

unsigned LastError() { return ::GetLastError(); }
unsigned NotEnoughMemoryError() { return ERROR_NOT_ENOUGH_MEMORY; }

bool IsClassRegistered(const std::wstring& name) {
    ::WNDCLASSEXW record = {};
    record.cbSize = sizeof(record);
    return ::GetClassInfoExW(::GetModuleHandleW(nullptr), name.c_str(), &record) != FALSE;
}

// Takes void* so that the header needs no system types; the pointer must be the one an exception
// filter was given.
unsigned ExceptionCode(void* exceptionPointers) {
    return static_cast<::EXCEPTION_POINTERS*>(exceptionPointers)->ExceptionRecord->ExceptionCode;
}
unsigned OutOfMemoryCode() { return STATUS_NO_MEMORY; }

}  // namespace probe
