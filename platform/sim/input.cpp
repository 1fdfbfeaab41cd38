// The user's input: the cursor, Enter and other keys, clicks on controls,
// list entries, menu items, the caption's boxes and message boxes. Queued like
// hardware input, it takes effect when a message loop retrieves it.
#include <initializer_list>

#include "platform/sim/desktop.h"

namespace sim {

using namespace detail;

namespace {

void PostKey(UINT message, int key) {
    WindowRec* target = Win(D().active);
    if (!target || target->foreign || !target->enabled) return;
    PostInput(target->handle, message, static_cast<WPARAM>(key),
              message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001u) : 1);
}

bool UserCanReach(WindowRec* w) { return w && !w->foreign && TakesInput(w); }

// A window the user can point at: on the screen, in an enabled top-level
// window. What takes the press there is the hit test's choice (see Press).
bool UserCanPoint(WindowRec* w) {
    return w && !w->foreign && EffectivelyVisible(w) && TopLevelOf(w)->enabled;
}

LPARAM ClientPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

bool TakesDoubleClicks(const WindowRec* w) {
    const ClassRec* c = FindClassRec(w->className);
    return c && (c->record.style & CS_DBLCLKS);
}

// The user points at the window and presses the button there (each
// WM_LBUTTONDOWN a press). A press on the spot of the last one, soon after it,
// is the second of a double click: WM_LBUTTONDBLCLK for a class with
// CS_DBLCLKS, as Win32 makes it; the press after that is a first one again.
// The press goes to the window the hit test finds at the point: a disabled
// control or a plain static lets it through to its parent, as on Win32.
void Press(WindowRec* pointedAt, std::initializer_list<UINT> messages, int x, int y, int upY) {
    Desktop& d = D();
    const RECT pointed = ScreenRect(pointedAt);
    const POINT at{pointed.left + x, pointed.top + y};
    d.cursor = at;
    WindowRec* top = TopLevelOf(pointedAt);
    Activate(top->handle);
    WindowRec* w = HitWindow(top, at);
    const RECT r = ScreenRect(w);
    x = at.x - r.left;
    y = at.y - r.top;
    upY += pointed.top - r.top;
    HWND h = w->handle;
    for (UINT m : messages) {
        int yy = (m == WM_LBUTTONUP) ? upY : y;
        if (m == WM_LBUTTONDOWN) {
            const bool second = d.lastPress && d.lastPress->window == h &&
                                std::abs(d.lastPress->at.x - at.x) <= kDoubleClickReach &&
                                std::abs(d.lastPress->at.y - at.y) <= kDoubleClickReach &&
                                d.now - d.lastPress->time <= kDoubleClickTime;
            if (second) {
                d.lastPress.reset();
                if (TakesDoubleClicks(w)) m = WM_LBUTTONDBLCLK;
            } else {
                d.lastPress = Desktop::Press{h, at, d.now};
            }
        }
        PostInput(h, m, m == WM_LBUTTONUP ? 0 : 1, ClientPoint(x, yy));
    }
}

int MidX(const WindowRec* w) { return (w->rect.right - w->rect.left) / 2; }
int MidY(const WindowRec* w) { return (w->rect.bottom - w->rect.top) / 2; }

}  // namespace

void MoveCursor(int x, int y) { D().cursor = POINT{x, y}; }

void MoveCursorTo(HWND window) {
    POINT p = CentreOf(window);
    MoveCursor(p.x, p.y);
}

void EnterDown() {
    D().enterDown = true;
    D().enterPressed = true;
    PostKey(WM_KEYDOWN, VK_RETURN);
}

void EnterUp() {
    D().enterDown = false;
    PostKey(WM_KEYUP, VK_RETURN);
}

void PressEnter() {
    EnterDown();
    EnterUp();
}

void HoldEnter(DWORD ms) {
    EnterDown();
    After(ms, [] { EnterUp(); });
}

void PressKey(int virtualKey) {
    if (virtualKey == VK_RETURN) {
        PressEnter();
        return;
    }
    PostKey(WM_KEYDOWN, virtualKey);
    PostKey(WM_KEYUP, virtualKey);
}

bool Click(HWND control) {
    WindowRec* w = Win(control);
    if (!UserCanPoint(w)) return false;
    Press(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}, MidX(w), MidY(w), MidY(w));
    return true;
}

bool DoubleClick(HWND control) {
    WindowRec* w = Win(control);
    if (!UserCanPoint(w)) return false;
    Press(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}, MidX(w), MidY(w),
          MidY(w));
    return true;
}

bool ClickEntry(HWND list, int index) {
    WindowRec* w = Win(list);
    if (!UserCanPoint(w) || Lower(w->className) != "listbox" || index < 0) return false;
    int y = index * kListItemHeight + kListItemHeight / 2;
    Press(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}, MidX(w), y, y);
    return true;
}

bool DoubleClickEntry(HWND list, int index) {
    WindowRec* w = Win(list);
    if (!UserCanPoint(w) || Lower(w->className) != "listbox" || index < 0) return false;
    int y = index * kListItemHeight + kListItemHeight / 2;
    Press(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}, MidX(w), y, y);
    return true;
}

bool SetCaret(HWND list, int index) {
    WindowRec* w = Win(list);
    if (!UserCanReach(w) || Lower(w->className) != "listbox") return false;
    if (index < 0 || index >= static_cast<int>(w->items.size())) return false;
    w->caret = index;
    return true;
}

bool ChooseEntry(HWND combo, int index) {
    WindowRec* w = Win(combo);
    if (!UserCanPoint(w) || Lower(w->className) != "combobox" || index < 0) return false;
    int down = kListItemHeight / 2;
    int up = (index + 1) * kListItemHeight + kListItemHeight / 2;
    Press(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}, MidX(w), down, up);
    return true;
}

bool ClickMenuItem(HWND window, UINT id) {
    WindowRec* w = Win(window);
    if (!UserCanReach(w) || (w->style & WS_CHILD)) return false;
    const MenuItemRec* item = FindCommand(w->menu, id, 0);
    if (!item || (item->state & MFS_DISABLED)) return false;
    Activate(window);
    return PostImpl(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0) != FALSE;
}

bool ClickCloseBox(HWND window) {
    WindowRec* w = Win(window);
    if (!UserCanReach(w) || (w->style & WS_CHILD) || !(w->style & WS_SYSMENU)) return false;
    Activate(window);
    PostInput(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

bool ClickMinimizeBox(HWND window) {
    WindowRec* w = Win(window);
    if (!UserCanReach(w) || (w->style & WS_CHILD) || !(w->style & WS_SYSMENU) ||
        !(w->style & WS_MINIMIZEBOX))
        return false;
    PostInput(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return true;
}

bool ClickMessageBoxOk(HWND box) {
    if (box == 0) {
        std::vector<MessageBoxInfo> open = OpenMessageBoxes();
        if (open.empty()) return false;
        box = open.back().window;
    }
    HWND ok = GetDlgItemImpl(box, IDOK);
    return ok && Click(ok);
}

void Invalidate(HWND window) {
    WindowRec* w = Win(window);
    if (w) w->needsPaint = true;
}

}  // namespace sim
