// namespace win on the simulated desktop: every entry point records the
// program's call (name, arguments, result) and then does the work.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/sim/desktop.h"

using namespace sim::detail;

namespace win {

namespace {

std::int64_t H(Handle h) { return static_cast<std::int64_t>(h); }
std::int64_t P(const void* p) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Messages whose lParam carries a text, recorded as its bytes too.
bool TextInLParam(UINT message) {
    return message == WM_SETTEXT || message == LB_ADDSTRING || message == CB_ADDSTRING;
}

// Messages that write a text into the caller's buffer in lParam.
bool TextOutLParam(UINT message) {
    return message == LB_GETTEXT || message == CB_GETLBTEXT || message == WM_GETTEXT;
}

void RecordMessage(ApiCall& call, UINT message, WPARAM wParam, LPARAM lParam) {
    call.Int("message", message)
        .Int("wParam", static_cast<std::int64_t>(wParam))
        .Int("lParam", lParam);
    if (TextInLParam(message)) call.Text("text", reinterpret_cast<const char*>(lParam));
}

void RecordOutText(ApiCall& call, UINT message, LPARAM lParam, LRESULT result) {
    if (TextOutLParam(message) && lParam && result >= 0) {
        call.OutText("out.text", reinterpret_cast<const char*>(lParam));
    }
}

void RecordMsg(ApiCall& call, const MSG* m) {
    if (!m) {
        call.Int("msg", 0);
        return;
    }
    call.Int("msg.hwnd", H(m->hwnd))
        .Int("msg.message", m->message)
        .Int("msg.wParam", static_cast<std::int64_t>(m->wParam))
        .Int("msg.lParam", m->lParam);
}

}  // namespace

const Failure<BOOL> kGetCursorPosFailure{"GetCursorPos", FALSE};
BOOL GetCursorPos(POINT* point) {
    ApiCall call(kGetCursorPosFailure);
    if (call.Fail() || !point) return call.Return(kGetCursorPosFailure.value);
    *point = D().cursor;
    call.Out("out.x", point->x);
    call.Out("out.y", point->y);
    return call.Return(TRUE);
}

HWND WindowFromPoint(POINT point) {
    ApiCall call("WindowFromPoint");
    call.Int("x", point.x).Int("y", point.y);
    auto contains = [&](const RECT& r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    };
    for (HWND h : D().zorder) {
        WindowRec* w = Win(h);
        if (!w || !w->visible || w->minimized || !contains(ScreenRect(w))) continue;
        return call.Return(HitWindow(w, point)->handle);
    }
    return call.Return<HWND>(0);
}

const Failure<int> kGetWindowTextLengthAFailure{"GetWindowTextLengthA", 0};
int GetWindowTextLengthA(HWND window) {
    ApiCall call(kGetWindowTextLengthAFailure);
    call.Int("window", H(window));
    if (call.Fail()) return call.Return(kGetWindowTextLengthAFailure.value);
    WindowRec* w = Win(window);
    if (!w) return call.Return(0);
    if (w->foreign) return call.Return(GetTextLength(w));
    int n = static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0));
    if (WindowRec* again = Win(window); again && again->titleAfterLength) {
        again->title = *again->titleAfterLength;
        again->titleAfterLength.reset();
    }
    return call.Return(n);
}

const Failure<int> kGetWindowTextAFailure{"GetWindowTextA", 0};
int GetWindowTextA(HWND window, char* buffer, int size) {
    ApiCall call(kGetWindowTextAFailure);
    call.Int("window", H(window)).Int("size", size);
    if (buffer && size > 0) buffer[0] = '\0';
    if (call.Fail()) return call.Return(kGetWindowTextAFailure.value);
    WindowRec* w = Win(window);
    if (!w || !buffer || size <= 0) return call.Return(0);
    int n = w->foreign ? GetText(w, buffer, size)
                       : static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                               reinterpret_cast<LPARAM>(buffer)));
    call.OutText("out.text", buffer);
    return call.Return(n);
}

SHORT GetAsyncKeyState(int key) {
    ApiCall call("GetAsyncKeyState");
    call.Int("key", key);
    if (key != VK_RETURN) return call.Return<SHORT>(0);
    Desktop& d = D();
    int state = (d.enterDown ? 0x8000 : 0) | (d.enterPressed ? 1 : 0);
    d.enterPressed = false;  // the query starts the pressed-since bit afresh
    return call.Return(static_cast<SHORT>(state));
}

const Failure<LRESULT> kSendDlgItemMessageAFailure{"SendDlgItemMessageA", 0};
LRESULT SendDlgItemMessageA(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    ApiCall call(kSendDlgItemMessageAFailure);
    call.Int("window", H(window)).Int("id", id);
    RecordMessage(call, message, wParam, lParam);
    if (call.Fail()) return call.Return(kSendDlgItemMessageAFailure.value);
    HWND control = GetDlgItemImpl(window, id);
    if (!control) return call.Return<LRESULT>(0);
    LRESULT r = Send(control, message, wParam, lParam);
    RecordOutText(call, message, lParam, r);
    return call.Return(r);
}

const Failure<int> kGetSystemMetricsFailure{"GetSystemMetrics", 0};
int GetSystemMetrics(int index) {
    ApiCall call(kGetSystemMetricsFailure);
    call.Int("index", index);
    if (call.Fail()) return call.Return(kGetSystemMetricsFailure.value);
    if (index == SM_CXSCREEN) return call.Return(D().screenWidth);
    if (index == SM_CYSCREEN) return call.Return(D().screenHeight);
    if (index == SM_CXSMICON || index == SM_CYSMICON) return call.Return(D().dpi->smallIconSide);
    return call.Return(0);
}

const Failure<BOOL> kSystemParametersInfoAFailure{"SystemParametersInfoA", FALSE};
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT winIni) {
    ApiCall call(kSystemParametersInfoAFailure);
    call.Int("action", action).Int("param", param).Int("winIni", winIni);
    if (call.Fail()) return call.Return(kSystemParametersInfoAFailure.value);
    if (action != SPI_GETWORKAREA) {
        throw sim::Error("SystemParametersInfoA is modelled for SPI_GETWORKAREA only");
    }
    if (!data) return call.Return(FALSE);
    const Desktop& d = D();
    const RECT area = d.workArea.value_or(
        RECT{0, 0, d.screenWidth, std::max(0, d.screenHeight - sim::kTaskbarHeight)});
    *static_cast<RECT*>(data) = area;
    call.Out("out.left", area.left);
    call.Out("out.top", area.top);
    call.Out("out.right", area.right);
    call.Out("out.bottom", area.bottom);
    return call.Return(TRUE);
}

const Failure<BOOL> kGetWindowRectFailure{"GetWindowRect", FALSE};
BOOL GetWindowRect(HWND window, RECT* rect) {
    ApiCall call(kGetWindowRectFailure);
    call.Int("window", H(window));
    if (call.Fail()) return call.Return(kGetWindowRectFailure.value);
    WindowRec* w = Win(window);
    if (!w || !rect) return call.Return(FALSE);
    if (w->minimized && !(w->style & WS_CHILD)) {
        *rect = RECT{sim::kMinimizedX, sim::kMinimizedY, sim::kMinimizedX + sim::kMinimizedWidth,
                     sim::kMinimizedY + sim::kMinimizedHeight};
    } else {
        *rect = ScreenRect(w);
    }
    call.Out("out.left", rect->left);
    call.Out("out.top", rect->top);
    call.Out("out.right", rect->right);
    call.Out("out.bottom", rect->bottom);
    return call.Return(TRUE);
}

const Failure<BOOL> kSetWindowPosFailure{"SetWindowPos", FALSE};
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    ApiCall call(kSetWindowPosFailure);
    call.Int("window", H(window)).Int("insertAfter", H(insertAfter)).Int("x", x).Int("y", y);
    call.Int("cx", cx).Int("cy", cy).Int("flags", flags);
    if (call.Fail()) return call.Return(kSetWindowPosFailure.value);
    return call.Return(SetWindowPosImpl(window, insertAfter, x, y, cx, cy, flags));
}

const Failure<BOOL> kGetMessageAFailure{"GetMessageA", -1};
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    ApiCall call(kGetMessageAFailure);
    call.Int("window", H(window)).Int("filterMin", filterMin).Int("filterMax", filterMax);
    if (call.Fail()) return call.Return(kGetMessageAFailure.value);
    BOOL r = GetMessageImpl(message, window, filterMin, filterMax);
    RecordMsg(call, message);
    return call.Return(r);
}

BOOL IsDialogMessageA(HWND dialog, MSG* message) {
    ApiCall call("IsDialogMessageA");
    call.Int("dialog", H(dialog));
    RecordMsg(call, message);
    return call.Return(IsDialogMessageImpl(dialog, message));
}

const Failure<UINT> kRegisterWindowMessageAFailure{"RegisterWindowMessageA", 0};
UINT RegisterWindowMessageA(const char* name) {
    ApiCall call(kRegisterWindowMessageAFailure);
    call.Text("name", name);
    if (call.Fail() || !name || !*name) return call.Return(kRegisterWindowMessageAFailure.value);
    return call.Return<UINT>(AddAtom(name));
}

BOOL ShowWindow(HWND window, int command) {
    ApiCall call("ShowWindow");
    call.Int("window", H(window)).Int("command", command);
    call.Hook();
    return call.Return(ShowWindowImpl(window, command));
}

const Failure<ATOM> kRegisterClassExAFailure{"RegisterClassExA", 0};
ATOM RegisterClassExA(const WNDCLASSEXA* record) {
    ApiCall call(kRegisterClassExAFailure);
    if (!record) {
        call.Int("wc", 0);
        return call.Return<ATOM>(0);
    }
    call.Int("wc.cbSize", record->cbSize)
        .Int("wc.style", record->style)
        .Int("wc.lpfnWndProc", P(reinterpret_cast<const void*>(record->lpfnWndProc)))
        .Int("wc.cbClsExtra", record->cbClsExtra)
        .Int("wc.cbWndExtra", record->cbWndExtra)
        .Int("wc.hInstance", H(record->hInstance))
        .Int("wc.hIcon", H(record->hIcon))
        .Int("wc.hCursor", H(record->hCursor))
        .Int("wc.hbrBackground", H(record->hbrBackground))
        .Name("wc.lpszMenuName", record->lpszMenuName)
        .Name("wc.lpszClassName", record->lpszClassName)
        .Int("wc.hIconSm", H(record->hIconSm));
    if (call.Fail()) return call.Return(kRegisterClassExAFailure.value);
    // Win32's size of the record, or this host's.
    if (record->cbSize != 48 && record->cbSize != sizeof(WNDCLASSEXA)) return call.Return<ATOM>(0);
    if (!record->lpszClassName || IS_INTRESOURCE(record->lpszClassName) || !record->lpfnWndProc)
        return call.Return<ATOM>(0);
    std::string key = Lower(record->lpszClassName);
    for (const ClassRec& c : D().classes) {
        if (!c.system && c.key == key) return call.Return<ATOM>(0);  // already registered
    }
    ClassRec c;
    c.key = key;
    sim::ClassRecord& r = c.record;
    r.name = record->lpszClassName;
    r.style = record->style;
    r.proc = record->lpfnWndProc;
    r.classExtra = record->cbClsExtra;
    r.windowExtra = record->cbWndExtra;
    r.instance = record->hInstance;
    r.icon = record->hIcon;
    r.cursor = record->hCursor;
    r.background = record->hbrBackground;
    r.menuNameNull = record->lpszMenuName == nullptr;
    if (record->lpszMenuName && IS_INTRESOURCE(record->lpszMenuName)) {
        r.menuNameId = static_cast<int>(reinterpret_cast<std::uintptr_t>(record->lpszMenuName));
    } else if (record->lpszMenuName) {
        r.menuName = record->lpszMenuName;
    }
    r.smallIcon = record->hIconSm;
    r.atom = AddAtom(r.name);
    D().classes.push_back(c);
    return call.Return(r.atom);
}

const Failure<HWND> kCreateWindowExAFailure{"CreateWindowExA", 0};
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
    ApiCall call(kCreateWindowExAFailure);
    call.Int("exStyle", exStyle).Name("className", className).Text("windowName", windowName);
    call.Int("style", style).Int("x", x).Int("y", y).Int("width", width).Int("height", height);
    call.Int("parent", H(parent)).Int("menu", H(menu)).Int("instance", H(instance));
    call.Int("param", P(param));
    if (call.Fail()) return call.Return(kCreateWindowExAFailure.value);
    return call.Return(CreateWindowImpl(exStyle, className, windowName, style, x, y, width, height,
                                        parent, menu, instance, param, false, 0));
}

const Failure<BOOL> kDestroyWindowFailure{"DestroyWindow", FALSE};
BOOL DestroyWindow(HWND window) {
    ApiCall call(kDestroyWindowFailure);
    call.Int("window", H(window));
    if (call.Fail()) return call.Return(kDestroyWindowFailure.value);
    return call.Return(DestroyWindowImpl(window));
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ApiCall call("DefWindowProcA");
    call.Int("window", H(window));
    RecordMessage(call, message, wParam, lParam);
    return call.Return(DefProc(window, message, wParam, lParam));
}

const Failure<LONG_PTR> kSetWindowLongAFailure{"SetWindowLongA", 0};
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) {
    ApiCall call(kSetWindowLongAFailure);
    call.Int("window", H(window)).Int("index", index).Int("value", value);
    if (call.Fail()) return call.Return(kSetWindowLongAFailure.value);
    WindowRec* w = Win(window);
    if (!w) return call.Return<LONG_PTR>(0);
    LONG_PTR old = 0;
    switch (index) {
        case GWL_WNDPROC: {
            // Only windows of the program's own classes run its procedures (as
            // the real layer keeps it): a control's or another thread's window
            // is left alone.
            const ClassRec* c = FindClassRec(w->className);
            if (w->foreign || !c || c->system) return call.Return<LONG_PTR>(0);
            old = reinterpret_cast<LONG_PTR>(w->proc);
            if (!value) return call.Return<LONG_PTR>(0);
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        }
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(w->style);
            w->style = static_cast<DWORD>(value);
            break;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            break;
        case GWL_ID:
            old = w->id;
            w->id = static_cast<int>(value);
            break;
        case GWL_USERDATA:
            old = w->userData;
            w->userData = value;
            break;
        default:
            return call.Return<LONG_PTR>(0);
    }
    return call.Return(old);
}

const Failure<BOOL> kSetWindowTextAFailure{"SetWindowTextA", FALSE};
BOOL SetWindowTextA(HWND window, const char* text) {
    ApiCall call(kSetWindowTextAFailure);
    call.Int("window", H(window)).Text("text", text);
    if (call.Fail()) return call.Return(kSetWindowTextAFailure.value);
    WindowRec* w = Win(window);
    if (!w) return call.Return(FALSE);
    if (w->foreign) {
        SetText(w, text);
        return call.Return(TRUE);
    }
    Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return call.Return(TRUE);
}

const Failure<BOOL> kSetDlgItemTextAFailure{"SetDlgItemTextA", FALSE};
BOOL SetDlgItemTextA(HWND window, int id, const char* text) {
    ApiCall call(kSetDlgItemTextAFailure);
    call.Int("window", H(window)).Int("id", id).Text("text", text);
    if (call.Fail()) return call.Return(kSetDlgItemTextAFailure.value);
    HWND control = GetDlgItemImpl(window, id);
    if (!control) return call.Return(FALSE);
    Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return call.Return(TRUE);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    ApiCall call("EnableWindow");
    call.Int("window", H(window)).Int("enable", enable);
    return call.Return(EnableWindowImpl(window, enable));
}

const Failure<HWND> kGetWindowFailure{"GetWindow", 0};
HWND GetWindow(HWND window, UINT command) {
    ApiCall call(kGetWindowFailure);
    call.Int("window", H(window)).Int("command", command);
    if (call.Fail()) return call.Return(kGetWindowFailure.value);
    WindowRec* w = Win(window);
    if (!w || command != GW_OWNER) return call.Return<HWND>(0);
    return call.Return(Win(w->owner) ? w->owner : 0);
}

const Failure<HWND> kGetDlgItemFailure{"GetDlgItem", 0};
HWND GetDlgItem(HWND window, int id) {
    ApiCall call(kGetDlgItemFailure);
    call.Int("window", H(window)).Int("id", id);
    if (call.Fail()) return call.Return(kGetDlgItemFailure.value);
    return call.Return(GetDlgItemImpl(window, id));
}

const Failure<LRESULT> kSendMessageAFailure{"SendMessageA", 0};
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ApiCall call(kSendMessageAFailure);
    call.Int("window", H(window));
    RecordMessage(call, message, wParam, lParam);
    if (call.Fail()) return call.Return(kSendMessageAFailure.value);
    LRESULT r = Send(window, message, wParam, lParam);
    RecordOutText(call, message, lParam, r);
    return call.Return(r);
}

const Failure<int> kMessageBoxAFailure{"MessageBoxA", 0};
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    ApiCall call(kMessageBoxAFailure);
    call.Int("owner", H(owner)).Text("text", text).Text("caption", caption).Int("type", type);
    if (call.Fail()) return call.Return(kMessageBoxAFailure.value);
    return call.Return(MessageBoxImpl(owner, text, caption, type));
}

BOOL TranslateMessage(const MSG* message) {
    ApiCall call("TranslateMessage");
    RecordMsg(call, message);
    return call.Return(TranslateImpl(message));
}

LRESULT DispatchMessageA(const MSG* message) {
    ApiCall call("DispatchMessageA");
    RecordMsg(call, message);
    return call.Return(DispatchImpl(message));
}

const Failure<BOOL> kPostMessageAFailure{"PostMessageA", FALSE};
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ApiCall call(kPostMessageAFailure);
    call.Int("window", H(window));
    RecordMessage(call, message, wParam, lParam);
    if (call.Fail()) return call.Return(kPostMessageAFailure.value);
    return call.Return(PostImpl(window, message, wParam, lParam));
}

void PostQuitMessage(int exitCode) {
    ApiCall call("PostQuitMessage");
    call.Int("exitCode", exitCode);
    PostQuitImpl(exitCode);
}

const Failure<UINT_PTR> kSetTimerFailure{"SetTimer", 0};
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, std::nullptr_t noCallback) {
    ApiCall call(kSetTimerFailure);
    call.Int("window", H(window)).Int("id", static_cast<std::int64_t>(id));
    call.Int("milliseconds", milliseconds).Int("callback", P(noCallback));
    if (call.Fail()) return call.Return(kSetTimerFailure.value);
    return call.Return(SetTimerImpl(window, id, milliseconds));
}

const Failure<BOOL> kKillTimerFailure{"KillTimer", FALSE};
BOOL KillTimer(HWND window, UINT_PTR id) {
    ApiCall call(kKillTimerFailure);
    call.Int("window", H(window)).Int("id", static_cast<std::int64_t>(id));
    if (call.Fail()) return call.Return(kKillTimerFailure.value);
    return call.Return(KillTimerImpl(window, id));
}

const Failure<HMENU> kCreateMenuFailure{"CreateMenu", 0};
HMENU CreateMenu() {
    ApiCall call(kCreateMenuFailure);
    if (call.Fail()) return call.Return(kCreateMenuFailure.value);
    return call.Return(CreateMenuImpl(false));
}

const Failure<HMENU> kCreatePopupMenuFailure{"CreatePopupMenu", 0};
HMENU CreatePopupMenu() {
    ApiCall call(kCreatePopupMenuFailure);
    if (call.Fail()) return call.Return(kCreatePopupMenuFailure.value);
    return call.Return(CreateMenuImpl(true));
}

const Failure<BOOL> kInsertMenuItemAFailure{"InsertMenuItemA", FALSE};
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    ApiCall call(kInsertMenuItemAFailure);
    call.Int("menu", H(menu)).Int("item", item).Int("byPosition", byPosition);
    if (info) {
        call.Int("info.cbSize", info->cbSize)
            .Int("info.fMask", info->fMask)
            .Int("info.fType", info->fType)
            .Int("info.fState", info->fState)
            .Int("info.wID", info->wID)
            .Int("info.hSubMenu", H(info->hSubMenu))
            .Int("info.hbmpChecked", H(info->hbmpChecked))
            .Int("info.hbmpUnchecked", H(info->hbmpUnchecked))
            .Int("info.dwItemData", static_cast<std::int64_t>(info->dwItemData))
            .Text("info.dwTypeData", info->dwTypeData)
            .Int("info.cch", info->cch);
    } else {
        call.Int("info", 0);
    }
    if (call.Fail()) return call.Return(kInsertMenuItemAFailure.value);
    return call.Return(InsertMenuItemImpl(menu, item, byPosition, info));
}

const Failure<BOOL> kSetMenuFailure{"SetMenu", FALSE};
BOOL SetMenu(HWND window, HMENU menu) {
    ApiCall call(kSetMenuFailure);
    call.Int("window", H(window)).Int("menu", H(menu));
    if (call.Fail()) return call.Return(kSetMenuFailure.value);
    return call.Return(SetMenuImpl(window, menu));
}

const Failure<BOOL> kDestroyMenuFailure{"DestroyMenu", FALSE};
BOOL DestroyMenu(HMENU menu) {
    ApiCall call(kDestroyMenuFailure);
    call.Int("menu", H(menu));
    if (call.Fail()) return call.Return(kDestroyMenuFailure.value);
    return call.Return(DestroyMenuImpl(menu));
}

const Failure<HICON> kLoadIconAFailure{"LoadIconA", 0};
HICON LoadIconA(HINSTANCE instance, const char* name) {
    ApiCall call(kLoadIconAFailure);
    call.Int("instance", H(instance)).Name("name", name);
    if (call.Fail()) return call.Return(kLoadIconAFailure.value);
    return call.Return(LoadSharedImpl(instance, name, GdiKind::Icon));
}

const Failure<HICON> kLoadImageAFailure{"LoadImageA", 0};
HICON LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height,
                 UINT flags) {
    ApiCall call(kLoadImageAFailure);
    call.Int("instance", H(instance))
        .Name("name", name)
        .Int("type", type)
        .Int("width", width)
        .Int("height", height)
        .Int("flags", flags);
    if (call.Fail()) return call.Return(kLoadImageAFailure.value);
    return call.Return(LoadImageImpl(instance, name, type, width, height, flags));
}

const Failure<BOOL> kDestroyIconFailure{"DestroyIcon", FALSE};
BOOL DestroyIcon(HICON icon) {
    ApiCall call(kDestroyIconFailure);
    call.Int("icon", H(icon));
    if (call.Fail()) return call.Return(kDestroyIconFailure.value);
    return call.Return(DestroyIconImpl(icon));
}

const Failure<HCURSOR> kLoadCursorAFailure{"LoadCursorA", 0};
HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    ApiCall call(kLoadCursorAFailure);
    call.Int("instance", H(instance)).Name("name", name);
    if (call.Fail()) return call.Return(kLoadCursorAFailure.value);
    return call.Return(LoadSharedImpl(instance, name, GdiKind::Cursor));
}

const Failure<HBITMAP> kLoadBitmapAFailure{"LoadBitmapA", 0};
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) {
    ApiCall call(kLoadBitmapAFailure);
    call.Int("instance", H(instance)).Name("name", name);
    if (call.Fail()) return call.Return(kLoadBitmapAFailure.value);
    return call.Return(LoadBitmapImpl(instance, name));
}

DWORD GetSysColor(int index) {
    ApiCall call("GetSysColor");
    call.Int("index", index);
    return call.Return<DWORD>(index == COLOR_BTNFACE ? sim::kButtonFaceColor : 0);
}

const Failure<HDC> kBeginPaintFailure{"BeginPaint", 0};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    ApiCall call(kBeginPaintFailure);
    call.Int("window", H(window));
    if (call.Fail()) return call.Return(kBeginPaintFailure.value);
    return call.Return(BeginPaintImpl(window, paint));
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    ApiCall call("EndPaint");
    call.Int("window", H(window)).Int("paint.hdc", paint ? H(paint->hdc) : 0);
    return call.Return(EndPaintImpl(window, paint));
}

const Failure<HDC> kGetDCFailure{"GetDC", 0};
HDC GetDC(HWND window) {
    ApiCall call(kGetDCFailure);
    call.Int("window", H(window));
    if (call.Fail()) return call.Return(kGetDCFailure.value);
    return call.Return(GetDCImpl(window));
}

const Failure<int> kReleaseDCFailure{"ReleaseDC", 0};
int ReleaseDC(HWND window, HDC dc) {
    ApiCall call(kReleaseDCFailure);
    call.Int("window", H(window)).Int("dc", H(dc));
    if (call.Fail()) return call.Return(kReleaseDCFailure.value);
    return call.Return(ReleaseDCImpl(window, dc));
}

int lstrcmpA(const char* first, const char* second) {
    ApiCall call("lstrcmpA");
    call.Text("first", first).Text("second", second);
    if (!first || !second) return call.Return(first == second ? 0 : (first ? 1 : -1));
    if (std::strcmp(first, second) == 0) return call.Return(0);
    // A word sort as the user's locale gives it: case matters last.
    int folded = 0;
    for (std::size_t i = 0;; ++i) {
        int a = std::tolower(static_cast<unsigned char>(first[i]));
        int b = std::tolower(static_cast<unsigned char>(second[i]));
        if (a != b) {
            folded = a < b ? -1 : 1;
            break;
        }
        if (a == 0) break;
    }
    if (folded) return call.Return(folded);
    return call.Return(std::strcmp(first, second) > 0 ? -1 : 1);  // lower case first
}

// Arithmetic only, as KERNEL32's: not one of the calls the record keeps.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = std::abs(static_cast<std::int64_t>(denominator)) / 2;
    // Half the divisor the product's way, then a division that truncates:
    // rounded half away from zero.
    const std::int64_t result = (product + (product < 0 ? -half : half)) / denominator;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

const Failure<HINSTANCE> kGetModuleHandleAFailure{"GetModuleHandleA", 0};
HINSTANCE GetModuleHandleA(const char* moduleName) {
    ApiCall call(kGetModuleHandleAFailure);
    call.Text("moduleName", moduleName);
    if (call.Fail()) return call.Return(kGetModuleHandleAFailure.value);
    return call.Return<HINSTANCE>(moduleName ? 0 : sim::kModuleInstance);
}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    ApiCall call("SetUnhandledExceptionFilter");
    call.Int("filter", P(reinterpret_cast<const void*>(filter)));
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = D().exceptionFilter;
    D().exceptionFilter = filter;
    return previous;
}

void ExitProcess(UINT exitCode) {
    {
        ApiCall call("ExitProcess");
        call.Int("exitCode", exitCode);
    }
    D().exitCode = exitCode;
    throw sim::ProcessExit{exitCode};
}

const Failure<HFONT> kCreateFontAFailure{"CreateFontA", 0};
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    ApiCall call(kCreateFontAFailure);
    call.Int("height", height).Int("width", width).Int("escapement", escapement);
    call.Int("orientation", orientation).Int("weight", weight).Int("italic", italic);
    call.Int("underline", underline).Int("strikeOut", strikeOut).Int("charSet", charSet);
    call.Int("outPrecision", outPrecision).Int("clipPrecision", clipPrecision);
    call.Int("quality", quality).Int("pitchAndFamily", pitchAndFamily).Text("faceName", faceName);
    if (call.Fail()) return call.Return(kCreateFontAFailure.value);
    sim::FontRecord f;
    f.height = height;
    f.width = width;
    f.escapement = escapement;
    f.orientation = orientation;
    f.weight = weight;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strikeOut;
    f.charSet = charSet;
    f.outPrecision = outPrecision;
    f.clipPrecision = clipPrecision;
    f.quality = quality;
    f.pitchAndFamily = pitchAndFamily;
    f.faceName = faceName ? faceName : "";
    return call.Return(CreateFontImpl(f));
}

const Failure<HBRUSH> kCreateSolidBrushFailure{"CreateSolidBrush", 0};
HBRUSH CreateSolidBrush(COLORREF color) {
    ApiCall call(kCreateSolidBrushFailure);
    call.Int("color", color);
    if (call.Fail()) return call.Return(kCreateSolidBrushFailure.value);
    return call.Return(CreateSolidBrushImpl(color));
}

const Failure<BOOL> kDeleteObjectFailure{"DeleteObject", FALSE};
BOOL DeleteObject(HGDIOBJ object) {
    ApiCall call(kDeleteObjectFailure);
    call.Int("object", H(object));
    if (call.Fail()) return call.Return(kDeleteObjectFailure.value);
    return call.Return(DeleteObjectImpl(object));
}

const Failure<HDC> kCreateCompatibleDCFailure{"CreateCompatibleDC", 0};
HDC CreateCompatibleDC(HDC dc) {
    ApiCall call(kCreateCompatibleDCFailure);
    call.Int("dc", H(dc));
    if (call.Fail()) return call.Return(kCreateCompatibleDCFailure.value);
    return call.Return(CreateCompatibleDCImpl(dc));
}

const Failure<HGDIOBJ> kSelectObjectFailure{"SelectObject", 0};
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    ApiCall call(kSelectObjectFailure);
    call.Int("dc", H(dc)).Int("object", H(object));
    if (call.Fail()) return call.Return(kSelectObjectFailure.value);
    return call.Return(SelectObjectImpl(dc, object));
}

const Failure<BOOL> kBitBltFailure{"BitBlt", FALSE};
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    ApiCall call(kBitBltFailure);
    call.Int("target", H(target)).Int("x", x).Int("y", y).Int("width", width);
    call.Int("height", height).Int("source", H(source)).Int("sourceX", sourceX);
    call.Int("sourceY", sourceY).Int("rop", rop);
    if (call.Fail()) return call.Return(kBitBltFailure.value);
    return call.Return(BitBltImpl(target, x, y, width, height, source, sourceX, sourceY, rop));
}

const Failure<BOOL> kStretchBltFailure{"StretchBlt", FALSE};
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    ApiCall call(kStretchBltFailure);
    call.Int("target", H(target)).Int("x", x).Int("y", y).Int("width", width);
    call.Int("height", height).Int("source", H(source)).Int("sourceX", sourceX);
    call.Int("sourceY", sourceY).Int("sourceWidth", sourceWidth);
    call.Int("sourceHeight", sourceHeight).Int("rop", rop);
    if (call.Fail()) return call.Return(kStretchBltFailure.value);
    return call.Return(StretchBltImpl(target, x, y, width, height, source, sourceX, sourceY,
                                      sourceWidth, sourceHeight, rop));
}

const Failure<int> kSetStretchBltModeFailure{"SetStretchBltMode", 0};
int SetStretchBltMode(HDC dc, int mode) {
    ApiCall call(kSetStretchBltModeFailure);
    call.Int("dc", H(dc)).Int("mode", mode);
    if (call.Fail()) return call.Return(kSetStretchBltModeFailure.value);
    return call.Return(SetStretchBltModeImpl(dc, mode));
}

const Failure<BOOL> kSetBrushOrgExFailure{"SetBrushOrgEx", FALSE};
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    ApiCall call(kSetBrushOrgExFailure);
    call.Int("dc", H(dc)).Int("x", x).Int("y", y).Int("previous", previous ? 1 : 0);
    if (call.Fail()) return call.Return(kSetBrushOrgExFailure.value);
    return call.Return(SetBrushOrgExImpl(dc, x, y, previous));
}

const Failure<int> kGetDeviceCapsFailure{"GetDeviceCaps", 0};
int GetDeviceCaps(HDC dc, int index) {
    ApiCall call(kGetDeviceCapsFailure);
    call.Int("dc", H(dc)).Int("index", index);
    if (call.Fail()) return call.Return(kGetDeviceCapsFailure.value);
    return call.Return(GetDeviceCapsImpl(dc, index));
}

const Failure<BOOL> kGetTextExtentPoint32AFailure{"GetTextExtentPoint32A", FALSE};
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
    ApiCall call(kGetTextExtentPoint32AFailure);
    call.Int("dc", H(dc)).Bytes("text", text && count > 0 ? std::string(text, count) : "");
    call.Int("count", count);
    if (call.Fail()) return call.Return(kGetTextExtentPoint32AFailure.value);
    const BOOL measured = GetTextExtentImpl(dc, text, count, size);
    if (measured) call.Int("out.cx", size->cx).Int("out.cy", size->cy);
    return call.Return(measured);
}

const Failure<BOOL> kDeleteDCFailure{"DeleteDC", FALSE};
BOOL DeleteDC(HDC dc) {
    ApiCall call(kDeleteDCFailure);
    call.Int("dc", H(dc));
    if (call.Fail()) return call.Return(kDeleteDCFailure.value);
    return call.Return(DeleteDCImpl(dc));
}

const Failure<BOOL> kShellNotifyIconAFailure{"Shell_NotifyIconA", FALSE};
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
    ApiCall call(kShellNotifyIconAFailure);
    call.Int("message", message);
    if (data) {
        std::size_t tipLength = strnlen(data->szTip, sizeof data->szTip);
        bool tailZero = true;
        for (std::size_t i = tipLength; i < sizeof data->szTip; ++i) {
            if (data->szTip[i] != 0) tailZero = false;
        }
        call.Int("data.cbSize", data->cbSize)
            .Int("data.hWnd", H(data->hWnd))
            .Int("data.uID", data->uID)
            .Int("data.uFlags", data->uFlags)
            .Int("data.uCallbackMessage", data->uCallbackMessage)
            .Int("data.hIcon", H(data->hIcon))
            .Bytes("data.szTip", std::string(data->szTip, tipLength))
            .Int("data.szTipTailZero", tailZero ? 1 : 0);
    } else {
        call.Int("data", 0);
    }
    if (call.Fail()) return call.Return(kShellNotifyIconAFailure.value);
    return call.Return(ShellNotifyImpl(message, data));
}

// The shell's "file not found".
const Failure<HINSTANCE> kShellExecuteAFailure{"ShellExecuteA", 2};
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    ApiCall call(kShellExecuteAFailure);
    call.Int("owner", H(owner)).Text("operation", operation).Text("file", file);
    call.Text("parameters", parameters)
        .Text("directory", directory)
        .Int("showCommand", showCommand);
    constexpr HINSTANCE kStarted = 42;
    if (call.Fail()) return call.Return(kShellExecuteAFailure.value);
    sim::ShellExecution e;
    e.owner = owner;
    if (operation) e.operation = operation;
    if (file) e.file = file;
    if (parameters) e.parameters = parameters;
    if (directory) e.directory = directory;
    e.showCommand = showCommand;
    D().shellExecutions.push_back(e);
    return call.Return(kStarted);
}

}  // namespace win
