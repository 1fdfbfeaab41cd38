// Windows, classes, window procedures, messages and timers on the real system.
//
// The program's windows are Unicode windows: texts cross this layer as code
// page 932 bytes on the program's side and UTF-16 on the system's side.
#include <climits>
#include <cstddef>
#include <cstring>

#include "platform/win32/native.h"
#include "platform/win32/procedure_tables.h"
#include "platform/win32/text_codec.h"

namespace win {

using native::Cp932FromWide;
using native::Cp932Text;
using native::FromNative;
using native::OptionalText;
using native::ToNative;
using native::WideFromCp932;
using native::WideText;
using native::Window;

static_assert(sizeof(POINT) == sizeof(::POINT) && offsetof(POINT, y) == offsetof(::POINT, y),
              "POINT has the native layout");
static_assert(sizeof(RECT) == sizeof(::RECT) && offsetof(RECT, left) == offsetof(::RECT, left) &&
                  offsetof(RECT, top) == offsetof(::RECT, top) &&
                  offsetof(RECT, right) == offsetof(::RECT, right) &&
                  offsetof(RECT, bottom) == offsetof(::RECT, bottom),
              "RECT has the native layout");
static_assert(sizeof(MSG) == sizeof(::MSG) && offsetof(MSG, hwnd) == offsetof(::MSG, hwnd) &&
                  offsetof(MSG, message) == offsetof(::MSG, message) &&
                  offsetof(MSG, wParam) == offsetof(::MSG, wParam) &&
                  offsetof(MSG, lParam) == offsetof(::MSG, lParam) &&
                  offsetof(MSG, time) == offsetof(::MSG, time) &&
                  offsetof(MSG, pt) == offsetof(::MSG, pt),
              "MSG has the native layout");
static_assert(sizeof(PAINTSTRUCT) == sizeof(::PAINTSTRUCT) &&
                  offsetof(PAINTSTRUCT, hdc) == offsetof(::PAINTSTRUCT, hdc) &&
                  offsetof(PAINTSTRUCT, fErase) == offsetof(::PAINTSTRUCT, fErase) &&
                  offsetof(PAINTSTRUCT, rcPaint) == offsetof(::PAINTSTRUCT, rcPaint) &&
                  offsetof(PAINTSTRUCT, fRestore) == offsetof(::PAINTSTRUCT, fRestore) &&
                  offsetof(PAINTSTRUCT, fIncUpdate) == offsetof(::PAINTSTRUCT, fIncUpdate) &&
                  offsetof(PAINTSTRUCT, rgbReserved) == offsetof(::PAINTSTRUCT, rgbReserved),
              "PAINTSTRUCT has the native layout");
static_assert(sizeof(WPARAM) == sizeof(::WPARAM) && sizeof(LPARAM) == sizeof(::LPARAM) &&
                  sizeof(LRESULT) == sizeof(::LRESULT),
              "message parameters are pointer-sized on both sides");

namespace {

// First buffer for another thread's title; most titles fit.
constexpr std::size_t kFirstTitleCapacity = 256;
// InternalGetWindowText takes its capacity as an int.
constexpr std::size_t kLargestTitleCapacity = static_cast<std::size_t>(INT_MAX) / 2 + 1;

// A small table of fixed capacity (see procedure_tables.h); the order of its
// entries does not matter.
template <typename Entry, std::size_t Capacity>
struct Table {
    Entry entries[Capacity];
    std::size_t count;

    template <typename Match>
    Entry* Find(Match match) {
        for (std::size_t i = 0; i < count; ++i) {
            if (match(entries[i])) return &entries[i];
        }
        return nullptr;
    }
    bool IsFull() const { return count == Capacity; }
    // False, with nothing added, when the table is full.
    bool Add(const Entry& entry) {
        if (IsFull()) return false;
        entries[count++] = entry;
        return true;
    }
    template <typename Match>
    void ForgetAll(Match match) {
        for (std::size_t i = 0; i < count;) {
            if (match(entries[i])) {
                entries[i] = entries[--count];
            } else {
                ++i;
            }
        }
    }
};

// The program's procedures. All windows live on the one thread that runs the
// program, so these tables need no lock.
struct ClassProcedure {
    ::ATOM atom;
    WNDPROC procedure;
};
struct WindowProcedure {
    ::HWND window;
    WNDPROC procedure;
};
Table<ClassProcedure, native::kMaxProgramClasses> classProcedures;
Table<WindowProcedure, native::kMaxWindowProcedures> windowProcedures;  // SetWindowLongA

// The control of a window with that id. Under Wine ::GetDlgItem asks the
// server for the window's children on every call (some 30 us); the program
// addresses the same few controls again and again, so the answers are kept.
// A control keeps its parent and id unless it is destroyed or changed through
// this layer, which forgets every answer then; IsWindow, which the process
// answers by itself, catches a window gone in any other way.
constexpr std::size_t kKnownControls = 32;
struct KnownControl {
    ::HWND parent;
    int id;
    ::HWND control;
};
KnownControl knownControls[kKnownControls];
std::size_t nextKnownControl;

void ForgetKnownControls() {
    for (KnownControl& known : knownControls) known = KnownControl{};
}

auto OfWindow(::HWND window) {
    return [window](const auto& entry) { return entry.window == window; };
}

WNDPROC ProgramProcedureOf(::HWND window) {
    if (const WindowProcedure* own = windowProcedures.Find(OfWindow(window))) {
        return own->procedure;
    }
    const auto atom = static_cast<::ATOM>(::GetClassWord(window, GCW_ATOM));
    const ClassProcedure* ofClass =
        classProcedures.Find([atom](const ClassProcedure& entry) { return entry.atom == atom; });
    return ofClass ? ofClass->procedure : nullptr;
}

// The native procedure of every class the program registers: hands each message
// to the program's procedure of the window, or of its class until the window
// gets one of its own. Messages sent during CreateWindowExW arrive here too.
::LRESULT CALLBACK NativeWindowProc(::HWND window, ::UINT message, ::WPARAM wParam,
                                    ::LPARAM lParam) {
    const WNDPROC procedure = ProgramProcedureOf(window);
    const ::LRESULT result = procedure ? procedure(FromNative(window), message, wParam, lParam)
                                       : ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Its handle may come back for another window.
        windowProcedures.ForgetAll(OfWindow(window));
        ForgetKnownControls();
    }
    return result;
}

bool IsProgramWindow(::HWND window) {
    ::DWORD process = 0;
    if (!::GetWindowThreadProcessId(window, &process) || process != ::GetCurrentProcessId()) {
        return false;
    }
    return ::GetWindowLongPtrW(window, GWLP_WNDPROC) ==
           reinterpret_cast<::LONG_PTR>(&NativeWindowProc);
}

// The units a call reports as copied into a buffer of `length` units plus the
// NUL: another program's window may answer with any count.
std::size_t CopiedUnits(::LRESULT copied, std::size_t length) {
    if (copied <= 0) return 0;
    return static_cast<std::size_t>(copied) < length ? static_cast<std::size_t>(copied) : length;
}

// A window's title in code page 932; false when there is no such window.
// A window of another thread is read without a message, so that a hung program
// cannot stop ours; our own windows answer WM_GETTEXT as usual.
bool ReadTitle(::HWND window, Cp932Text* title) {
    const ::DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    if (thread == 0) return false;
    WideText text;
    ::LRESULT copied = 0;
    if (thread == ::GetCurrentThreadId()) {
        const int length = ::GetWindowTextLengthW(window);
        text = WideText(static_cast<std::size_t>(length > 0 ? length : 0));
        copied = ::GetWindowTextW(window, text.data(), static_cast<int>(text.length() + 1));
    } else {
        // InternalGetWindowText has no length query: grow until the title fits.
        for (std::size_t capacity = kFirstTitleCapacity;; capacity *= 2) {
            text = WideText(capacity - 1);
            copied = ::InternalGetWindowText(window, text.data(), static_cast<int>(capacity));
            if (copied < 0 || static_cast<std::size_t>(copied) + 1 < capacity) break;
            if (capacity >= kLargestTitleCapacity) break;
        }
    }
    *title = Cp932FromWide(text.c_str(), CopiedUnits(copied, text.length()));
    return true;
}

// The text a window gives through WM_GETTEXTLENGTH and WM_GETTEXT.
Cp932Text TextByMessages(::HWND window) {
    const ::LRESULT length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return Cp932Text();
    WideText text(static_cast<std::size_t>(length));
    const ::LRESULT copied = ::SendMessageW(window, WM_GETTEXT, text.length() + 1,
                                            reinterpret_cast<::LPARAM>(text.data()));
    return Cp932FromWide(text.c_str(), CopiedUnits(copied, text.length()));
}

// Entry `index` of a list box or combo box; false when it has no such entry.
bool ReadEntry(::HWND control, ::UINT lengthQuery, ::UINT textQuery, ::WPARAM index,
               Cp932Text* entry) {
    const ::LRESULT length = ::SendMessageW(control, lengthQuery, index, 0);
    if (length < 0) return false;
    WideText text(static_cast<std::size_t>(length));
    const ::LRESULT copied =
        ::SendMessageW(control, textQuery, index, reinterpret_cast<::LPARAM>(text.data()));
    if (copied < 0) return false;
    *entry = Cp932FromWide(text.c_str(), CopiedUnits(copied, text.length()));
    return true;
}

// The entry that a length query has just read, kept for the text query that
// follows it (the program asks for the length, sizes its buffer and asks for
// the text): the entry is read and converted once. Any other message sent
// through here forgets it.
struct ReadAhead {
    ::HWND control = nullptr;
    ::UINT textQuery = 0;
    ::WPARAM index = 0;
    Cp932Text entry;
};
ReadAhead readAhead;

bool IsTextQuery(::UINT message) {
    switch (message) {
        case WM_GETTEXTLENGTH:
        case WM_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_GETTEXT:
        case CB_GETLBTEXTLEN:
        case CB_GETLBTEXT:
            return true;
        default:
            return false;
    }
}

// A message as the ANSI call would carry it: the texts of the messages the
// program sends are converted both ways, with lengths in code page 932 bytes;
// every other message goes through unchanged. The window must exist.
::LRESULT SendConverted(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    ReadAhead ahead;
    if (readAhead.control) {
        ahead = static_cast<ReadAhead&&>(readAhead);
        readAhead = ReadAhead();
    }
    switch (message) {
        case WM_SETTEXT:
        case LB_ADDSTRING:
        case CB_ADDSTRING: {
            if (!lParam) break;
            const WideText text = WideFromCp932(reinterpret_cast<const char*>(lParam));
            return ::SendMessageW(window, message, wParam,
                                  reinterpret_cast<::LPARAM>(text.c_str()));
        }
        case WM_GETTEXTLENGTH:
            return static_cast<::LRESULT>(TextByMessages(window).length());
        case WM_GETTEXT:
            return native::CopyWholeCharacters(
                TextByMessages(window), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case LB_GETTEXTLEN:
        case CB_GETLBTEXTLEN: {
            const bool list = message == LB_GETTEXTLEN;
            Cp932Text entry;
            const ::UINT textQuery = list ? LB_GETTEXT : CB_GETLBTEXT;
            if (!ReadEntry(window, message, textQuery, wParam, &entry)) {
                return list ? LB_ERR : CB_ERR;
            }
            const ::LRESULT length = static_cast<::LRESULT>(entry.length());
            readAhead.control = window;
            readAhead.textQuery = textQuery;
            readAhead.index = wParam;
            readAhead.entry = static_cast<Cp932Text&&>(entry);
            return length;
        }
        case LB_GETTEXT:
        case CB_GETLBTEXT: {
            const bool list = message == LB_GETTEXT;
            Cp932Text entry;
            char* const buffer = reinterpret_cast<char*>(lParam);
            if (!buffer) return list ? LB_ERR : CB_ERR;
            if (ahead.control == window && ahead.textQuery == message && ahead.index == wParam) {
                entry = static_cast<Cp932Text&&>(ahead.entry);
            } else if (!ReadEntry(window, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, message, wParam,
                                  &entry)) {
                return list ? LB_ERR : CB_ERR;
            }
            // The ANSI call has no buffer size: the caller sized it from the
            // length query, as the program does.
            std::memcpy(buffer, entry.c_str(), entry.length() + 1);
            return static_cast<::LRESULT>(entry.length());
        }
        default:
            break;
    }
    return ::SendMessageW(window, message, wParam, lParam);
}

::HWND FindControl(::HWND parent, int id) {
    for (const KnownControl& known : knownControls) {
        if (known.control && known.parent == parent && known.id == id &&
            ::IsWindow(known.control)) {
            return known.control;
        }
    }
    const ::HWND control = ::GetDlgItem(parent, id);
    if (control) {
        knownControls[nextKnownControl] = {parent, id, control};
        nextKnownControl = (nextKnownControl + 1) % kKnownControls;
    }
    return control;
}

}  // namespace

BOOL GetCursorPos(POINT* point) { return ::GetCursorPos(reinterpret_cast<::POINT*>(point)); }

HWND WindowFromPoint(POINT point) {
    ::POINT where;
    where.x = point.x;
    where.y = point.y;
    return FromNative(::WindowFromPoint(where));
}

int GetWindowTextLengthA(HWND window) {
    Cp932Text title;
    if (!ReadTitle(Window(window), &title)) return 0;
    return static_cast<int>(title.length());
}

int GetWindowTextA(HWND window, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    buffer[0] = '\0';
    Cp932Text title;
    if (!ReadTitle(Window(window), &title)) return 0;
    return native::CopyWholeCharacters(title, buffer, size);
}

SHORT GetAsyncKeyState(int key) { return ::GetAsyncKeyState(key); }

LRESULT SendDlgItemMessageA(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handle 0 and destroyed windows have no controls: nothing is sent.
    const ::HWND control = FindControl(Window(window), id);
    if (!control) return 0;
    return SendConverted(control, message, wParam, lParam);
}

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

// The program asks only for SPI_GETWORKAREA, a RECT, which both forms give alike.
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT winIni) {
    return ::SystemParametersInfoW(action, param, data, winIni);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    return ::GetWindowRect(Window(window), reinterpret_cast<::RECT*>(rect));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(Window(window), Window(insertAfter), x, y, cx, cy, flags);
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    return ::GetMessageW(reinterpret_cast<::MSG*>(message), Window(window), filterMin, filterMax);
}

BOOL IsDialogMessageA(HWND dialog, MSG* message) {
    return ::IsDialogMessageW(Window(dialog), reinterpret_cast<::MSG*>(message));
}

UINT RegisterWindowMessageA(const char* name) {
    if (!name) return 0;
    return ::RegisterWindowMessageW(WideFromCp932(name).c_str());
}

BOOL ShowWindow(HWND window, int command) {
    const ::HWND target = Window(window);
    const ::DWORD thread = ::GetWindowThreadProcessId(target, nullptr);
    if (thread == 0) return FALSE;  // handle 0 or a window that no longer exists
    // ShowWindow waits for the window's own thread; a hung program would stop
    // ours, so another thread's window gets the request without waiting.
    if (thread != ::GetCurrentThreadId()) return ::ShowWindowAsync(target, command);
    return ::ShowWindow(target, command);
}

ATOM RegisterClassExA(const WNDCLASSEXA* record) {
    if (!record || record->cbSize != sizeof(WNDCLASSEXA)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (classProcedures.IsFull()) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const WideText menuName = native::NameText(record->lpszMenuName);
    const WideText className = native::NameText(record->lpszClassName);

    ::WNDCLASSEXW wide = {};
    wide.cbSize = sizeof(wide);
    wide.style = record->style;
    wide.lpfnWndProc = &NativeWindowProc;
    wide.cbClsExtra = record->cbClsExtra;
    wide.cbWndExtra = record->cbWndExtra;
    wide.hInstance = ToNative<::HINSTANCE>(record->hInstance);
    wide.hIcon = ToNative<::HICON>(record->hIcon);
    wide.hCursor = ToNative<::HCURSOR>(record->hCursor);
    wide.hbrBackground = ToNative<::HBRUSH>(record->hbrBackground);
    wide.lpszMenuName = native::NamePointer(record->lpszMenuName, menuName);
    wide.lpszClassName = native::NamePointer(record->lpszClassName, className);
    wide.hIconSm = ToNative<::HICON>(record->hIconSm);

    const ::ATOM atom = ::RegisterClassExW(&wide);
    if (atom) classProcedures.Add({atom, record->lpfnWndProc});
    return atom;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
    const WideText wideClass = native::NameText(className);
    const WideText wideName = WideFromCp932(windowName);
    // For a child window the menu argument is its control id.
    const ::HWND created = ::CreateWindowExW(exStyle, native::NamePointer(className, wideClass),
                                             OptionalText(windowName, wideName), style, x, y, width,
                                             height, Window(parent), ToNative<::HMENU>(menu),
                                             ToNative<::HINSTANCE>(instance), param);
    return FromNative(created);
}

BOOL DestroyWindow(HWND window) {
    const ::BOOL destroyed = ::DestroyWindow(Window(window));
    // The window's controls went with it; some may have been looked up while
    // it was being destroyed.
    ForgetKnownControls();
    return destroyed;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(Window(window), message, wParam, lParam);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) {
    const ::HWND target = Window(window);
    if (index != GWLP_WNDPROC) {
        // A new id or parent makes the kept controls' answers wrong.
        ForgetKnownControls();
        return ::SetWindowLongPtrW(target, index, value);
    }
    // Only windows of the program's own classes run program procedures.
    if (!IsProgramWindow(target)) return 0;
    const WNDPROC previous = ProgramProcedureOf(target);
    const auto replacement = reinterpret_cast<WNDPROC>(value);
    if (WindowProcedure* own = windowProcedures.Find(OfWindow(target))) {
        own->procedure = replacement;
    } else if (!windowProcedures.Add({target, replacement})) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return reinterpret_cast<LONG_PTR>(previous);
}

BOOL SetWindowTextA(HWND window, const char* text) {
    const WideText wide = WideFromCp932(text);
    return ::SetWindowTextW(Window(window), OptionalText(text, wide));
}

BOOL SetDlgItemTextA(HWND window, int id, const char* text) {
    const WideText wide = WideFromCp932(text);
    return ::SetDlgItemTextW(Window(window), id, OptionalText(text, wide));
}

BOOL EnableWindow(HWND window, BOOL enable) { return ::EnableWindow(Window(window), enable); }

HWND GetWindow(HWND window, UINT command) {
    return FromNative(::GetWindow(Window(window), command));
}

HWND GetDlgItem(HWND window, int id) { return FromNative(FindControl(Window(window), id)); }

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const ::HWND target = Window(window);
    // A window that is gone has no text: its queries give 0 and write
    // nothing, where the wide ones would write an empty text.
    if (IsTextQuery(message) && !::IsWindow(target)) return 0;
    return SendConverted(target, message, wParam, lParam);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    const WideText wideText = WideFromCp932(text);
    const WideText wideCaption = WideFromCp932(caption);
    return ::MessageBoxW(Window(owner), OptionalText(text, wideText),
                         OptionalText(caption, wideCaption), type);
}

BOOL TranslateMessage(const MSG* message) {
    return ::TranslateMessage(reinterpret_cast<const ::MSG*>(message));
}

LRESULT DispatchMessageA(const MSG* message) {
    return ::DispatchMessageW(reinterpret_cast<const ::MSG*>(message));
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handle 0 posts to this thread's queue, as the program's quit messages need.
    return ::PostMessageW(Window(window), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, std::nullptr_t noCallback) {
    return ::SetTimer(Window(window), id, milliseconds, noCallback);
}

BOOL KillTimer(HWND window, UINT_PTR id) { return ::KillTimer(Window(window), id); }

}  // namespace win
