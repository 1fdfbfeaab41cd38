// Windows of the simulated desktop: creation, destruction, placement,
// visibility, activation, texts and the default window procedure; then the
// entry points of platform/win32/win32_windows.cpp's area (windows, classes,
// messages, timers), whose queue and controls are queue.cpp's and
// controls.cpp's.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/sim/desktop.h"

namespace sim::detail {

// The state lives in one function-local object, built on first use. Reset assigns a new value into
// it, so a Desktop reference outlives a reset, but pointers to window or class records do not.
Desktop& D() {
    static Desktop desktop;
    return desktop;
}

// Steps by two and skips zero and anything already in usedHandles, which also holds handles chosen
// by AddForeignWindow. With nextHandle at 100 and 100 taken, this returns 102 and leaves 104 as
// the next candidate. Destroying a window leaves its handle in the set, so a stale handle does not
// come to mean a newer window.
Handle NewHandle() {
    Desktop& d = D();
    while (d.usedHandles.count(d.nextHandle) || d.nextHandle == 0) d.nextHandle += 2;
    Handle h = d.nextHandle;
    d.nextHandle += 2;
    d.usedHandles.insert(h);
    return h;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char matters for bytes above 0x7F: where char is signed they would be
    // negative, and std::tolower is undefined for those.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Names differing only in ASCII case share an atom, and asking again returns the first number.
// Class names and RegisterWindowMessageA names go through the same table, so one name used for
// both gets one number.
ATOM AddAtom(const std::string& name) {
    Desktop& d = D();
    std::string key = Lower(name);
    auto it = d.atoms.find(key);
    if (it != d.atoms.end()) return it->second;
    ATOM atom = d.nextAtom++;
    d.atoms[key] = atom;
    return atom;
}

// Finds the record of a destroyed window too. Destruction sets a flag and keeps the record in the
// map, which is why code here can hold a WindowRec pointer across a Send that may destroy the
// window.
WindowRec* AnyWin(HWND window) {
    if (window == 0) return nullptr;
    auto it = D().windows.find(window);
    return it == D().windows.end() ? nullptr : it->second.get();
}

// A window being torn down still counts as live until its destroyed flag is set, after
// WM_NCDESTROY. Its procedure can therefore still receive messages and use its own handle during
// WM_DESTROY.
WindowRec* Win(HWND window) {
    WindowRec* w = AnyWin(window);
    return (w && !w->destroyed) ? w : nullptr;
}

// Climbs parent links until it meets a window without WS_CHILD. Null in gives null out, which
// CreateWindowImpl relies on when no parent was given.
WindowRec* TopLevelOf(WindowRec* w) {
    while (w && (w->style & WS_CHILD) && w->parent) w = AnyWin(w->parent);
    return w;
}

namespace {

bool IsChild(const WindowRec* w) { return (w->style & WS_CHILD) != 0; }

int FrameWidth(const WindowRec* w) {
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // window with a mere border has one of them and gets no frame here.
    return ((w->style & WS_CAPTION) == WS_CAPTION) ? sim::kFrameWidth : 0;
}

// The distance from the window's top edge to its client area: frame, then caption, then menu bar.
// If these were 4, 20 and 19, the client area would begin 43 below the edge. The metrics are read
// on each call, so a change of dpi moves the client area of windows that already exist.
int TopInset(const WindowRec* w) {
    int inset = FrameWidth(w);
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        inset +=
            (w->exStyle & WS_EX_TOOLWINDOW) ? D().dpi->toolCaptionHeight : D().dpi->captionHeight;
    }
    if (!IsChild(w) && MenuAlive(w->menu)) {
        inset += D().dpi->menuBarHeight;
    }
    return inset;
}

// Both kinds of list run front to back: a child's is its parent's children, a top-level window's
// is the desktop z-order. The result is null when a child's parent has no record.
std::vector<HWND>* SiblingList(WindowRec* w) {
    if (IsChild(w)) {
        WindowRec* p = AnyWin(w->parent);
        return p ? &p->children : nullptr;
    }
    return &D().zorder;
}

// Does nothing when the handle is absent, so placing a window that was not yet in the list works
// the same way as moving one.
void Remove(std::vector<HWND>& list, HWND h) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

bool Topmost(HWND h) {
    WindowRec* w = AnyWin(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

// Puts a top-level window at the front of its band (topmost or not).
void PlaceAtFrontOfBand(WindowRec* w) {
    std::vector<HWND>& z = D().zorder;
    // The old entry goes first so that the handle stays in the list once, and the iterator is
    // taken afterwards because erasing invalidates it. With topmost T1 and T2 ahead of plain A and
    // B, bringing B forward gives T1, T2, B, A; a topmost window would go before T1.
    Remove(z, w->handle);
    auto pos = z.begin();
    if (!(w->exStyle & WS_EX_TOPMOST)) {
        while (pos != z.end() && Topmost(*pos)) ++pos;
    }
    z.insert(pos, w->handle);
}

// The window's place as WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry it.
WindowPosRecord PosRecordOf(const WindowRec* w, HWND after, UINT flags) {
    return WindowPosRecord{w->handle,
                           after,
                           w->rect.left,
                           w->rect.top,
                           w->rect.right - w->rect.left,
                           w->rect.bottom - w->rect.top,
                           flags};
}

// Sends the pair after the state has already changed, both messages pointing at the same record.
// What a handler writes into that record is seen by the second message but is not copied to the
// window's rect.
void SendPosChange(WindowRec* w, HWND after, UINT flags) {
    WindowPosRecord pos = PosRecordOf(w, after, flags);
    Send(w->handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!Win(w->handle)) return;
    Send(w->handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// The height a list box takes when it is made: whole entries of the system
// font inside its edge, unless LBS_NOINTEGRALHEIGHT keeps the asked one.
int WholeEntriesHeight(DWORD style, DWORD exStyle, int height) {
    if (style & LBS_NOINTEGRALHEIGHT) return height;
    const int edges = (exStyle & WS_EX_STATICEDGE) ? 2 : 0;
    // For a height of 100, an edge total of 2 and entries 13 high, 98 remain inside, 7 whole
    // entries fit, and the result is 2 + 91 = 93.
    const int inside = height - edges;
    const int entry = D().dpi->systemFontListItemHeight;
    // A box too low for a single entry keeps the height asked for; rounding down would leave it
    // with nothing but its edges.
    if (inside < entry) return height;
    return edges + inside / entry * entry;
}

// Recursion stops at a hidden child, so what lies beneath it is left unmarked until that child is
// itself shown.
void MarkShown(WindowRec* w) {
    w->needsPaint = true;
    for (HWND c : w->children) {
        WindowRec* cw = Win(c);
        if (cw && cw->visible) MarkShown(cw);
    }
}

}  // namespace

// A child's rect is relative to its parent's client area, a top-level window's is in screen
// coordinates. This function and ClientOrigin call each other up the parent chain to convert. With
// a parent at (100, 50) and insets of 4 and 24, a child at (10, 10) lands at (114, 84).
RECT ScreenRect(const WindowRec* w) {
    if (!IsChild(w)) return w->rect;
    WindowRec* p = AnyWin(w->parent);
    if (!p) return w->rect;
    POINT o = ClientOrigin(p);
    return RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
}

POINT ClientOrigin(const WindowRec* w) {
    RECT r = ScreenRect(w);
    return POINT{r.left + FrameWidth(w), r.top + TopInset(w)};
}

// Every window from this one up to its top-level window must be visible and not destroyed. A child
// whose parent has no record falls out of the loop and counts as invisible.
bool EffectivelyVisible(const WindowRec* w) {
    while (w) {
        if (w->destroyed || !w->visible) return false;
        if (!IsChild(w)) return true;  // a minimized window is still visible
        w = AnyWin(w->parent);
    }
    return false;
}

// Disabling a window blocks the controls inside it without touching their own enabled flags, so
// the whole chain up to the top-level window is checked. Null is accepted and answers false.
bool TakesInput(const WindowRec* w) {
    if (!w || w->destroyed || !EffectivelyVisible(w)) return false;
    const WindowRec* x = w;
    while (x) {
        if (!x->enabled) return false;
        if (!IsChild(x)) break;
        x = AnyWin(x->parent);
    }
    return true;
}

// Walks down one level at a time, taking the frontmost child that qualifies, and returns the last
// window reached, or top itself when no child does. The caller must have checked that the point
// lies in top. Disabled and hidden children are passed over, so the point may reach a sibling
// behind them or the parent.
WindowRec* HitWindow(WindowRec* top, POINT point) {
    auto contains = [&](const RECT& r) {
        // Right and bottom edges are exclusive: a window from 10 to 20 holds 10 through 19, so two
        // adjoining windows do not both claim the shared edge.
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    };
    WindowRec* w = top;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (HWND c : w->children) {
            WindowRec* cw = Win(c);
            if (!cw || !cw->visible || !cw->enabled || !contains(ScreenRect(cw))) continue;
            // Only this thread's windows are asked how they take the point (a
            // plain static lets it through); another thread's are found as they are.
            if (!cw->foreign && Lower(cw->className) == "static" && !(cw->style & SS_NOTIFY)) {
                continue;
            }
            w = cw;
            deeper = true;
            break;
        }
    }
    return w;
}

// CallProc uses this list to tell the simulator's procedures from the program's. A built-in
// procedure left out of it would have its inner calls attributed to the program.
bool IsBuiltinProc(WNDPROC proc) {
    return proc == ButtonProc || proc == StaticProc || proc == ListBoxProc ||
           proc == ComboBoxProc || proc == MessageBoxProc || proc == ForeignProc;
}

LRESULT CallProc(WindowRec* w, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = w->proc;
    if (!proc) return 0;
    // The depth is counted in a destructor so that it comes back down even when a procedure
    // throws, as the simulator does for calls it does not model.
    struct Nested {
        Nested() { ++D().procDepth; }
        ~Nested() { --D().procDepth; }
    } nested;
    if (IsBuiltinProc(proc)) return proc(w->handle, message, wParam, lParam);
    // The program's own procedure: whatever it calls is the program's call.
    CallerScope scope(Caller::kProgram);
    return proc(w->handle, message, wParam, lParam);
}

// Runs the procedure directly, before returning, with no queue in between. A missing or destroyed
// window gives 0, which a procedure may also return. The procedure can destroy any window, so
// callers look the handle up again with Win before going on.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    return CallProc(w, message, wParam, lParam);
}

// Two passes make a class registered by the program win over a built-in one of the same name,
// whatever their order in the list. The result points into D().classes and must not be kept across
// a Reset.
const ClassRec* FindClassRec(const std::string& name) {
    std::string key = Lower(name);
    for (const ClassRec& c : D().classes) {
        if (!c.system && c.key == key) return &c;
    }
    for (const ClassRec& c : D().classes) {
        if (c.system && c.key == key) return &c;
    }
    return nullptr;
}

// Appends the built-in classes without looking for existing entries, so it expects an empty class
// list, as Reset gives it. The system mark hides them from FindClass and lets the program register
// a class under the same name.
void InitDesktop() {
    Desktop& d = D();
    struct Builtin {
        const char* name;
        WNDPROC proc;
        UINT style;
    };
    const Builtin builtins[] = {
        {"BUTTON", ButtonProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW},
        {"STATIC", StaticProc, CS_DBLCLKS},
        {"LISTBOX", ListBoxProc, CS_DBLCLKS},
        {"COMBOBOX", ComboBoxProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW},
        {sim::kMessageBoxClass, MessageBoxProc, 0},
        {"ForeignWindow", ForeignProc, 0},
    };
    for (const Builtin& b : builtins) {
        ClassRec c;
        c.record.name = b.name;
        c.record.proc = b.proc;
        c.record.style = b.style;
        c.record.atom = AddAtom(b.name);
        c.key = Lower(b.name);
        c.system = true;
        d.classes.push_back(c);
    }
}

// Answers with the length before the pending title is swapped in, to imitate a title that changes
// between the length query and the read. With "ab" set and "abcdef" pending, it returns 2, and the
// next read finds six characters. The change is used up once.
int GetTextLength(WindowRec* w) {
    int length = static_cast<int>(w->title.size());
    if (w->titleAfterLength) {
        w->title = *w->titleAfterLength;
        w->titleAfterLength.reset();
    }
    return length;
}

namespace {

bool IsCp932LeadByte(unsigned char byte) {
    // In code page 932 these two ranges open a two-byte character. The bytes between them, 0xA0 to
    // 0xDF, stand alone, half-width katakana among them.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

// Cuts the text to the buffer without splitting a two-byte character, terminates it, and returns
// the bytes copied without the terminator. Two such characters into a buffer of 4 leave room for 3
// bytes: the first fits, the second would reach 4, so 2 is returned. A null buffer or a size below
// 1 gives 0 and writes nothing.
int CopyWholeCharacters(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t n = 0;
    while (n < text.size()) {
        const std::size_t step =
            IsCp932LeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
        if (n + step > room) break;
        n += step;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int GetText(WindowRec* w, char* buffer, int size) {
    return CopyWholeCharacters(w->title, buffer, size);
}

// Null clears the title, since building a std::string from a null pointer is not allowed.
void SetText(WindowRec* w, const char* text) { w->title = text ? text : ""; }

// Raises the window within its band even when it is already active, but sends messages only on a
// change. Child windows are ignored.
void Activate(HWND window) {
    Desktop& d = D();
    WindowRec* w = Win(window);
    if (!w || IsChild(w)) return;
    PlaceAtFrontOfBand(w);
    if (d.active == window) return;
    HWND old = d.active;
    // The new state is in place before anyone is told, so a procedure that asks sees the new
    // active window. The losing window hears first; if its handler destroys the new window or
    // activates another one, the second message is dropped.
    d.active = window;
    if (Win(old)) Send(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(window));
    if (Win(window) && d.active == window) {
        Send(window, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
    }
}

// Does nothing unless the leaving window is the active one. With a z-order of A, B, C and B
// leaving, C is tried first and then A. Candidates must be live, visible, enabled and not
// minimized; if there are none, the desktop is left with no active window and the old one is told.
void ActivateAnother(HWND leaving, bool preferOwner) {
    Desktop& d = D();
    if (d.active != leaving) return;
    auto canTakeIt = [leaving](HWND h) {
        const WindowRec* c = Win(h);
        return h != leaving && c && c->visible && !c->minimized && c->enabled;
    };
    WindowRec* w = AnyWin(leaving);
    if (w && preferOwner && canTakeIt(w->owner)) {
        Activate(w->owner);
        return;
    }
    // The windows below the leaving one, then the whole z-order from the front.
    const std::vector<HWND> zorder = d.zorder;
    auto below = std::find(zorder.begin(), zorder.end(), leaving);
    // A window that is not in the z-order leaves the iterator at the end, which must not be
    // advanced; the second loop then does the whole search.
    if (below != zorder.end()) ++below;
    for (auto it = below; it != zorder.end(); ++it) {
        if (canTakeIt(*it)) {
            Activate(*it);
            return;
        }
    }
    for (HWND h : zorder) {
        if (canTakeIt(h)) {
            Activate(h);
            return;
        }
    }
    HWND old = d.active;
    d.active = 0;
    if (Win(old)) Send(old, WM_ACTIVATE, WA_INACTIVE, 0);
}

// Changes the order without activating. For a child this also makes it the first one HitWindow and
// GetDlgItemImpl look at.
void BringToTop(HWND window) {
    WindowRec* w = Win(window);
    if (!w) return;
    if (IsChild(w)) {
        std::vector<HWND>* list = SiblingList(w);
        if (!list) return;
        Remove(*list, window);
        list->insert(list->begin(), window);
        return;
    }
    PlaceAtFrontOfBand(w);
}

namespace {
void DiscardRefusedWindow(HWND window);
}  // namespace

// Checks everything that can refuse the window, then files its record, links it into its list,
// sends WM_NCCREATE and WM_CREATE, and shows it last. Refusals return 0, while requests the
// simulator does not model throw. A foreign window gets none of the creation messages, and a
// chosenHandle of 0 means that one is allotted.
HWND CreateWindowImpl(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                      int x, int y, int width, int height, HWND parent, HMENU menu,
                      HINSTANCE instance, void* param, bool foreign, HWND chosenHandle) {
    Desktop& d = D();
    std::string cls;
    if (!className) return 0;
    if (IS_INTRESOURCE(className)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className));
        // The match supplies just a name. A built-in class and a program class of the same name
        // share an atom, and FindClassRec then decides between them.
        for (const ClassRec& c : d.classes) {
            if (c.record.atom == atom) cls = c.record.name;
        }
        if (cls.empty()) return 0;
    } else {
        cls = className;
    }
    const ClassRec* crec = FindClassRec(cls);
    if (!crec) return 0;
    WindowRec* parentRec = Win(parent);
    if (parent && !parentRec) return 0;
    if ((style & WS_CHILD) && !parentRec) return 0;  // a child needs a parent
    // For a child the menu argument is its control id, so it is checked as a menu for top-level
    // windows alone.
    if (!(style & WS_CHILD) && menu && !foreign && !MenuAlive(menu)) return 0;
    // Tested before a handle is taken or a record filed, so the throw leaves the desktop as it
    // was.
    if (crec->record.proc == ButtonProc &&
        ((style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE)) {
        throw Error("three-state buttons (BS_3STATE, BS_AUTO3STATE) are not modelled");
    }

    Handle h;
    if (chosenHandle) {
        // A chosen handle joins usedHandles as well, which makes NewHandle step over it later.
        if (d.usedHandles.count(chosenHandle)) throw Error("handle already in use");
        d.usedHandles.insert(chosenHandle);
        h = chosenHandle;
    } else {
        h = NewHandle();
    }
    auto rec = std::make_unique<WindowRec>();
    WindowRec* w = rec.get();
    // The record must be in the map before the first message, or Send would not find the window.
    // The map owns it through a unique_ptr, so w stays valid when windows made by a handler are
    // added.
    d.windows[h] = std::move(rec);
    w->handle = h;
    w->className = crec->record.name;
    // WS_VISIBLE is held back while the creation messages run. ShowWindowImpl adds it at the end;
    // were it already set along with the visible flag, SW_SHOW would find nothing to change and
    // skip the messages and the activation.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->enabled = !(style & WS_DISABLED);
    w->foreign = foreign;
    w->proc = crec->record.proc;
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = static_cast<int>(menu);
    } else {
        // The owner of a top-level window is the top-level window of the one given.
        WindowRec* ownerRec = TopLevelOf(parentRec);
        w->owner = ownerRec ? ownerRec->handle : 0;
        w->menu = menu;
    }
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    // CW_USEDEFAULT in x decides for y as well, whatever y holds, and width does the same for
    // height. Defaults apply to overlapped windows; a child or pop-up gets 0 in their place.
    if (x == CW_USEDEFAULT) {
        x = overlapped ? sim::kDefaultX : 0;
        y = overlapped ? sim::kDefaultY : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? sim::kDefaultWidth : 0;
        height = overlapped ? sim::kDefaultHeight : 0;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Rounded before both the rect and the CreateRecord are filled, so WM_CREATE reports the
    // height the list box really has.
    if (w->proc == ListBoxProc) height = WholeEntriesHeight(style, exStyle, height);
    w->rect = RECT{x, y, x + width, y + height};
    if (style & WS_CHILD) {
        parentRec->children.push_back(h);  // new children go to the back
    } else {
        PlaceAtFrontOfBand(w);
    }

    // The initializer is positional: height comes before width and y before x, as in the Win32
    // CREATESTRUCT. Swapping them would compile unnoticed. The style passed here still has the
    // caller's WS_VISIBLE, unlike the one in the record.
    CreateRecord cs{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // No WM_NCCREATE reaches a foreign window, so its title is set here; for other windows DefProc
    // sets it while handling that message.
    if (foreign) {
        w->title = windowName ? windowName : "";
    } else if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DiscardRefusedWindow(h);
        return 0;
    }
    // A handler may accept creation and yet destroy its window. The caller then gets 0, not a dead
    // handle.
    if (!Win(h)) return 0;
    // WM_CREATE refuses with -1 exactly; 0 and other values let creation go on, whereas
    // WM_NCCREATE refuses with 0.
    if (!foreign && Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DiscardRefusedWindow(h);
        return 0;
    }
    if (!Win(h)) return 0;
    if (style & WS_VISIBLE) {
        // The flags are set directly, so placing a visible foreign window neither activates it nor
        // marks it for painting.
        if (foreign) {
            w->visible = true;
            w->style |= WS_VISIBLE;
        } else {
            ShowWindowImpl(h, SW_SHOW);
        }
    }
    return h;
}

namespace {

// WM_DESTROY goes to the parent before its children; FinishTree then sends WM_NCDESTROY in the
// opposite order. The child list is copied because a handler may alter it, and it is read after
// the parent's handler so that children made there are included.
void SendDestroyTree(HWND window) {
    WindowRec* w = AnyWin(window);
    if (!w) return;
    Send(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        WindowRec* cw = AnyWin(c);
        if (cw && !cw->destroyed) SendDestroyTree(c);
    }
}

void FinishTree(HWND window) {
    WindowRec* w = AnyWin(window);
    if (!w || w->destroyed) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) FinishTree(c);
    // Sent before the destroyed flag is set, because Send drops messages to destroyed windows.
    // Timers and properties go afterwards, so the handler can still reach them.
    Send(window, WM_NCDESTROY, 0, 0);
    KillTimersOf(window);
    DropProperties(w);
    if (D().active == window) D().active = 0;
    w->destroyed = true;
    w->visible = false;
}

// A window whose WM_NCCREATE or WM_CREATE refused gets WM_NCDESTROY alone, no
// WM_DESTROY, as under Wine; children it made meanwhile are destroyed first.
void DiscardRefusedWindow(HWND window) {
    WindowRec* w = Win(window);
    if (!w) return;
    // Set before any message, so a DestroyWindow call from a WM_NCDESTROY handler returns FALSE
    // and does not start a second teardown.
    w->destroying = true;
    const std::vector<HWND> children = w->children;
    for (HWND c : children) DestroyWindowImpl(c);
    w->visible = false;
    w->style &= ~WS_VISIBLE;
    Send(window, WM_NCDESTROY, 0, 0);
    KillTimersOf(window);
    DropProperties(w);
    if (D().active == window) D().active = 0;
    w->destroyed = true;
    // A refused child stays in its parent's list; readers of that list skip it because Win no
    // longer finds it.
    if (!IsChild(w)) Remove(D().zorder, window);
}

}  // namespace

// Takes down owned windows, hands on the activation, sends WM_DESTROY down the tree and
// WM_NCDESTROY back up, and then drops the window from the z-order. A repeated call during this,
// for instance from a WM_DESTROY handler, returns FALSE.
BOOL DestroyWindowImpl(HWND window) {
    Desktop& d = D();
    WindowRec* w = Win(window);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // Owned windows go first.
    if (!IsChild(w)) {
        // Owned windows are live top-level ones; taken front first, as Wine does.
        std::vector<HWND> owned;
        // Collected first and destroyed afterwards, because each destruction changes the z-order
        // being walked. Owned windows of those windows go by the same recursion.
        for (HWND h : d.zorder) {
            const WindowRec* rec = Win(h);
            if (rec && !rec->destroying && rec->owner == window && !(rec->style & WS_CHILD))
                owned.push_back(h);
        }
        for (HWND o : owned) DestroyWindowImpl(o);
    }
    bool wasVisible = w->visible;
    // Hidden before the activation moves on, and the move comes before WM_DESTROY, so handlers
    // already see the next window as active.
    w->visible = false;
    w->style &= ~WS_VISIBLE;
    // The owner takes over from a destroyed window when it can.
    if (wasVisible && !IsChild(w)) ActivateAnother(window, true);
    // Every window of the tree is marked first, so that none is destroyed twice.
    std::function<void(HWND)> mark = [&](HWND h) {
        WindowRec* x = AnyWin(h);
        if (!x) return;
        x->destroying = true;
        for (HWND c : x->children) mark(c);
    };
    mark(window);
    SendDestroyTree(window);
    FinishTree(window);
    // The record outlives FinishTree, so w can still be read for its style and menu here.
    if (!IsChild(w)) {
        Remove(d.zorder, window);
        // A window takes its menu bar with it.
        if (MenuAlive(w->menu)) DestroyMenuImpl(w->menu);
    }
    if (d.active == window) ActivateAnother(window, true);
    return TRUE;
}

namespace {

BOOL ShowNow(HWND window, int command);

}  // namespace

// Another program's window gets the request without a wait for its thread (as
// the real layer passes it on): the answer is that it was passed on.
BOOL ShowWindowImpl(HWND window, int command) {
    // The pointer stays good after ShowNow even if a handler destroyed the window, since the
    // record is kept.
    const WindowRec* w = Win(window);
    if (!w) return FALSE;
    const BOOL was = ShowNow(window, command);
    return w->foreign ? TRUE : was;
}

namespace {

// Returns whether the window was visible before, not whether the command worked. Foreign windows
// change state without WM_SHOWWINDOW or position messages. After each message the window is looked
// up again, and the work stops if it is gone.
BOOL ShowNow(HWND window, int command) {
    WindowRec* w = Win(window);
    if (!w) return FALSE;
    BOOL was = w->visible ? TRUE : FALSE;
    bool top = !IsChild(w);
    switch (command) {
        case SW_HIDE:
            // Hiding a hidden window ends here, with no messages and no change of activation.
            if (!w->visible) return was;
            if (!w->foreign) Send(window, WM_SHOWWINDOW, FALSE, 0);
            if (!Win(window)) return was;
            w->visible = false;
            w->style &= ~WS_VISIBLE;
            if (!w->foreign) SendPosChange(w, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            // A pop-up window hands the activation to its owner, any other to
            // the next window, as Wine does.
            if (top) ActivateAnother(window, (w->style & WS_POPUP) != 0);
            return was;
        case SW_MINIMIZE: {
            // Minimizing a hidden window also makes it visible, with WM_SHOWWINDOW first. A child
            // is shown but does not become minimized.
            bool change = !w->visible;
            if (change && !w->foreign) Send(window, WM_SHOWWINDOW, TRUE, 0);
            if (!Win(window)) return was;
            w->visible = true;
            w->style |= WS_VISIBLE;
            bool wasMin = w->minimized;
            if (top) w->minimized = true;
            if (!w->foreign && (change || !wasMin)) SendPosChange(w, 0, SWP_NOZORDER);
            // SW_MINIMIZE activates the next top-level window in the z-order, as
            // Microsoft documents it (Wine leaves the minimized window active).
            if (top) ActivateAnother(window, false);
            return was;
        }
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOW: {
            // SW_SHOW does not undo minimizing, while SW_SHOWNORMAL and SW_RESTORE do.
            bool restore = (command == SW_SHOWNORMAL || command == SW_RESTORE) && w->minimized;
            bool change = !w->visible;
            if (change && !w->foreign) Send(window, WM_SHOWWINDOW, TRUE, 0);
            if (!Win(window)) return was;
            w->visible = true;
            w->style |= WS_VISIBLE;
            if (restore) w->minimized = false;
            // A window that was already visible and needs no restoring is left where it is: it is
            // neither raised nor activated.
            if (!(change || restore)) return was;
            MarkShown(w);
            // The window comes to the front and is activated between its two
            // position messages.
            WindowPosRecord pos = PosRecordOf(w, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            if (!w->foreign) Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
            if (!Win(window)) return was;
            // A hidden window that was minimized and is shown with SW_SHOW stays minimized, so it
            // does not take the activation.
            if (top && !w->minimized) Activate(window);
            if (!w->foreign && Win(window)) {
                Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
            }
            return was;
        }
        default:
            throw Error(
                "ShowWindow is modelled for SW_HIDE, SW_SHOWNORMAL, SW_SHOW, SW_MINIMIZE "
                "and SW_RESTORE only");
    }
}

}  // namespace

// Applies position, size, z-order, visibility and activation in that order, each governed by its
// flag. A handler that destroys the window during WM_WINDOWPOSCHANGING makes the call return
// FALSE.
BOOL SetWindowPosImpl(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRec* w = Win(window);
    if (!w) return FALSE;
    if (!w->foreign) {
        // This record carries the values as requested, and what the handler writes into it is not
        // read back. The one sent at the end is built from the window's actual rect.
        WindowPosRecord pos{window, insertAfter, x, y, cx, cy, flags};
        Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!Win(window)) return FALSE;
    }
    if (!(flags & SWP_NOMOVE)) {
        // Moving keeps the size, and sizing then works from the new corner. A rect of (10, 10,
        // 110, 60) moved to (20, 30) and sized 50 by 40 becomes (20, 30, 70, 70).
        int wdt = w->rect.right - w->rect.left, hgt = w->rect.bottom - w->rect.top;
        w->rect = RECT{x, y, x + wdt, y + hgt};
    }
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + std::max(cx, 0);
        w->rect.bottom = w->rect.top + std::max(cy, 0);
    }
    bool top = !IsChild(w);
    if (!(flags & SWP_NOZORDER)) {
        // The special insertAfter values are tested before the handle lookup, since they name a
        // band or position and not a window.
        if (top && insertAfter == HWND_TOPMOST) {
            w->exStyle |= WS_EX_TOPMOST;
            PlaceAtFrontOfBand(w);
        } else if (top && insertAfter == HWND_NOTOPMOST) {
            w->exStyle &= ~WS_EX_TOPMOST;
            PlaceAtFrontOfBand(w);
        } else if (insertAfter == HWND_TOP) {
            BringToTop(window);
        } else if (WindowRec* after = Win(insertAfter)) {
            std::vector<HWND>* list = SiblingList(w);
            // A window placed after itself must be excluded: once it is removed, the search for it
            // would return end(), and it + 1 would lie past the end.
            if (list && after != w &&
                std::find(list->begin(), list->end(), insertAfter) != list->end()) {
                if (top) {
                    // The moved window takes over the band of the one it follows. Otherwise a
                    // plain window could end up among the topmost ones and break the order
                    // PlaceAtFrontOfBand depends on.
                    if (after->exStyle & WS_EX_TOPMOST)
                        w->exStyle |= WS_EX_TOPMOST;
                    else
                        w->exStyle &= ~WS_EX_TOPMOST;
                }
                Remove(*list, window);
                // Searched again because the removal shifted the list. Moving A after C in A, B, C
                // first leaves B, C and then gives B, C, A.
                auto it = std::find(list->begin(), list->end(), insertAfter);
                list->insert(it + 1, window);
            }
        }
    }
    bool wasVisible = w->visible;
    if (flags & SWP_SHOWWINDOW) {
        w->visible = true;
        w->style |= WS_VISIBLE;
        if (!wasVisible) MarkShown(w);
    }
    if (flags & SWP_HIDEWINDOW) {
        w->visible = false;
        w->style &= ~WS_VISIBLE;
    }
    // A window shown or placed is activated, and so brought to the front,
    // before it hears that it was placed, unless SWP_NOACTIVATE; one hidden
    // this way stays active, as under Wine.
    if (top && w->visible && !(flags & SWP_NOACTIVATE) && !w->minimized) Activate(window);
    // Activate may have run handlers that destroyed the window, hence the new lookup.
    if (!w->foreign && Win(window)) {
        WindowPosRecord pos = PosRecordOf(w, insertAfter, flags);
        Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    return TRUE;
}

// Returns whether the window was disabled before: disabling an enabled window gives FALSE,
// enabling it again gives TRUE. The flag and WS_DISABLED change together, and WM_ENABLE is sent
// just when the state really changes.
BOOL EnableWindowImpl(HWND window, BOOL enable) {
    WindowRec* w = Win(window);
    if (!w) return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    bool now = enable != FALSE;
    if (w->enabled != now) {
        w->enabled = now;
        if (now)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        if (!w->foreign) Send(window, WM_ENABLE, now ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

// Looks at direct children alone, front to back, so with duplicate ids the frontmost live one is
// found.
HWND GetDlgItemImpl(HWND window, int id) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    for (HWND c : w->children) {
        WindowRec* cw = Win(c);
        if (cw && cw->id == id) return c;
    }
    return 0;
}

// Packs the control id in the low word and the code in the high word: id 100 with code 1 gives
// 0x10064. The parent's handler runs before this returns and may destroy the control, so callers
// must look it up again before using it as a live window.
void NotifyParent(WindowRec* control, WORD code) {
    HWND parent = control->parent;
    if (!Win(parent)) return;
    Send(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
         static_cast<LPARAM>(control->handle));
}

LRESULT DefProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CreateRecord*>(lParam);
            if (cs) SetText(w, cs->lpszName);
            // TRUE lets creation continue. A program procedure that does not pass WM_NCCREATE on
            // must return nonzero itself.
            return TRUE;
        }
        case WM_CLOSE:
            DestroyWindowImpl(window);
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of this wParam itself, so they are masked off:
            // 0xF063 is still SC_CLOSE, 0xF060.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Goes through the window's own procedure, which gives the program the chance
                    // to handle WM_CLOSE without destroying the window.
                    Send(window, WM_CLOSE, 0, 0);
                    return 0;
                case SC_MINIMIZE:
                    ShowWindowImpl(window, SW_MINIMIZE);
                    return 0;
                case SC_RESTORE:
                    ShowWindowImpl(window, SW_RESTORE);
                    return 0;
                default:
                    return 0;
            }
        case WM_SETTEXT:
            SetText(w, reinterpret_cast<const char*>(lParam));
            return TRUE;
        case WM_GETTEXT:
            return GetText(w, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            // Counts bytes without the terminator, so a two-byte character adds 2 and a reader
            // needs a buffer one byte larger.
            return static_cast<LRESULT>(w->title.size());
        // Any wParam other than ICON_BIG addresses the small icon. The previous handle is returned
        // and nothing is released here.
        case WM_SETICON: {
            HICON old;
            if (wParam == ICON_BIG) {
                old = w->bigIcon;
                w->bigIcon = static_cast<HICON>(lParam);
            } else {
                old = w->smallIcon;
                w->smallIcon = static_cast<HICON>(lParam);
            }
            return static_cast<LRESULT>(old);
        }
        case WM_PAINT:
            w->needsPaint = false;  // validated, as BeginPaint and EndPaint would
            return 0;
        default:
            return 0;
    }
}

}  // namespace sim::detail

// ---------------------------------------------------------------- sim:: views
namespace sim {

using namespace detail;

namespace {

// The inspection functions built on this throw for an unknown handle but accept a destroyed
// window, so its last state can still be examined.
WindowRec* Known(HWND window) {
    WindowRec* w = AnyWin(window);
    if (!w) throw Error("no window was ever made with handle " + std::to_string(window));
    return w;
}

WindowRec* KnownForeign(HWND window) {
    WindowRec* w = Known(window);
    if (!w->foreign) throw Error("window " + std::to_string(window) + " is not a foreign window");
    return w;
}

}  // namespace

// All window records die with the old value, so handles and pointers from before mean nothing
// afterwards. The built-in classes must be added again, or no control could be created.
void Reset() {
    Desktop& d = D();
    d = Desktop();
    InitDesktop();
}

void SetScreenSize(int width, int height) {
    D().screenWidth = width;
    D().screenHeight = height;
}

void SetWorkArea(const RECT& area) { D().workArea = area; }

// Keeps a pointer to the matching table row; an unknown dpi throws and leaves the previous row in
// force. List boxes already made keep the height computed under the old metrics.
void SetSystemDpi(int dpi) {
    for (const DpiMetrics& row : kDpiMetrics) {
        if (row.dpi == dpi) {
            D().dpi = &row;
            return;
        }
    }
    throw Error("no metrics of Wine's are known at " + std::to_string(dpi) + " dpi");
}

const DpiMetrics& SystemDpiMetrics() { return *D().dpi; }

WindowState Window(HWND window) {
    WindowRec* w = Known(window);
    WindowState s;
    s.handle = w->handle;
    s.className = w->className;
    s.title = w->title;
    s.style = w->style;
    s.exStyle = w->exStyle;
    s.parent = w->parent;
    s.owner = w->owner;
    s.id = w->id;
    // The snapshot gives the place in screen coordinates, while the record of a child holds it
    // relative to the parent. The visible flag copied next is the window's own and ignores hidden
    // parents, unlike IsVisible.
    s.rect = ScreenRect(w);
    s.visible = w->visible;
    s.enabled = w->enabled;
    s.destroyed = w->destroyed;
    s.minimized = w->minimized;
    s.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    s.foreign = w->foreign;
    s.process = w->process;
    s.menu = w->menu;
    s.font = w->font;
    s.smallIcon = w->smallIcon;
    s.bigIcon = w->bigIcon;
    s.proc = w->proc;
    return s;
}

bool IsWindow(HWND window) { return Win(window) != nullptr; }

bool IsVisible(HWND window) {
    WindowRec* w = Win(window);
    return w && EffectivelyVisible(w);
}

std::vector<HWND> ZOrder() { return D().zorder; }

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> out;
    WindowRec* w = Win(parent);
    if (!w) return out;
    for (HWND c : w->children) {
        if (Win(c)) out.push_back(c);
    }
    return out;
}

HWND Child(HWND parent, int id) { return GetDlgItemImpl(parent, id); }

HWND ActiveWindow() { return D().active; }

std::vector<HWND> TopLevelWindowsOfClass(const std::string& className) {
    std::vector<HWND> out;
    for (HWND h : D().zorder) {
        WindowRec* w = Win(h);
        if (w && Lower(w->className) == Lower(className)) out.push_back(h);
    }
    return out;
}

POINT ClientOrigin(HWND window) { return detail::ClientOrigin(Known(window)); }

POINT CentreOf(HWND window) {
    RECT r = ScreenRect(Known(window));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND AddForeignWindow(const ForeignWindowInfo& info) {
    DWORD style = info.visible ? WS_VISIBLE : 0;
    if (info.parent) style |= WS_CHILD;
    if (!info.enabled) style |= WS_DISABLED;
    DWORD ex = info.topmost ? WS_EX_TOPMOST : 0;
    if (info.parent && !Win(info.parent)) throw Error("foreign parent does not exist");
    // An unknown class is filed as a system class, so FindClass does not report it, the program
    // may still register the name, and SetWindowLongA refuses windows that resolve to it.
    if (!FindClassRec(info.className)) {
        ClassRec c;
        c.record.name = info.className;
        c.record.proc = ForeignProc;
        c.record.atom = AddAtom(info.className);
        c.key = Lower(info.className);
        c.system = true;
        D().classes.push_back(c);
    }
    HWND h;
    {
        CallerScope scope(Caller::kTest);
        h = CreateWindowImpl(ex, info.className.c_str(), info.title.c_str(), style, info.rect.left,
                             info.rect.top, info.rect.right - info.rect.left,
                             info.rect.bottom - info.rect.top, info.parent,
                             static_cast<HMENU>(info.id), 0, nullptr, true, info.handle);
    }
    if (!h) throw Error("could not place the foreign window");
    WindowRec* w = Win(h);
    // An explicit process id wins, then a child takes its parent's, and any other window gets the
    // default.
    w->process = info.processId != 0 ? info.processId
                 : info.parent       ? Win(info.parent)->process
                                     : kForeignProcessId;
    return h;
}

void SetForeignVisible(HWND window, bool visible) {
    KnownForeign(window);
    CallerScope scope(Caller::kTest);
    ShowWindowImpl(window, visible ? SW_SHOW : SW_HIDE);
}

void DestroyForeign(HWND window) {
    KnownForeign(window);
    CallerScope scope(Caller::kTest);
    DestroyWindowImpl(window);
}

// The new title waits until the next GetWindowTextLengthA on this window; reading the text before
// that still gives the old one.
void ChangeTitleAfterLengthQuery(HWND window, const std::string& newTitle) {
    Known(window)->titleAfterLength = newTitle;
}

std::optional<ClassRecord> FindClass(const std::string& name) {
    const ClassRec* c = FindClassRec(name);
    // A built-in class is reported as not found, since this view is about the classes the program
    // registered.
    if (!c || c->system) return std::nullopt;
    return c->record;
}

int CheckState(HWND button) { return Known(button)->check; }

std::vector<std::string> Entries(HWND listOrCombo) { return Known(listOrCombo)->items; }

int Selection(HWND listOrCombo) { return Known(listOrCombo)->selection; }

HFONT FontOf(HWND window) { return Known(window)->font; }

}  // namespace sim

// ---------------------------------------------------------------- namespace win
// The entry points of this area, as platform/win32/win32_windows.cpp has them:
// each records the program's call, then does the work.
using namespace sim::detail;

namespace win {

namespace {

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
    // A negative result such as LB_ERR means no text was delivered, so the caller's buffer is not
    // read then.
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
    // The entry points that can be made to fail share this form: the answer for failure sits
    // beside the function, the arguments are recorded, and Failed is checked before the desktop is
    // changed.
    FailableCall call(kGetCursorPosFailure);
    if (call.Failed() || !point) return call.Failure();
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
        // A minimized window keeps its restored rect in the record, so it must be passed over or
        // it would catch points at its old place. The first match in front-to-back order wins, and
        // HitWindow then looks inside it.
        if (!w || !w->visible || w->minimized || !contains(ScreenRect(w))) continue;
        return call.Return(HitWindow(w, point)->handle);
    }
    return call.Return<HWND>(0);
}

const Failure<int> kGetWindowTextLengthAFailure{"GetWindowTextLengthA", 0};
int GetWindowTextLengthA(HWND window) {
    FailableCall call(kGetWindowTextLengthAFailure);
    call.Int("window", H(window));
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w) return call.Return(0);
    if (w->foreign) return call.Return(GetTextLength(w));
    int n = static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0));
    // The length was measured before this swap, as in GetTextLength. The window is looked up again
    // because its procedure ran in between.
    if (WindowRec* again = Win(window); again && again->titleAfterLength) {
        again->title = *again->titleAfterLength;
        again->titleAfterLength.reset();
    }
    return call.Return(n);
}

const Failure<int> kGetWindowTextAFailure{"GetWindowTextA", 0};
int GetWindowTextA(HWND window, char* buffer, int size) {
    FailableCall call(kGetWindowTextAFailure);
    call.Int("window", H(window)).Int("size", size);
    // Emptied before the failure check, so a failed call leaves a terminated string. It also keeps
    // the later recording in bounds when a window's procedure writes nothing.
    if (buffer && size > 0) buffer[0] = '\0';
    if (call.Failed()) return call.Failure();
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
    // The high bit means down now, the low bit pressed since the last query. As a SHORT, 0x8000
    // becomes -32768, so callers can test for a negative value. Keys other than Enter read as up.
    int state = (d.enterDown ? 0x8000 : 0) | (d.enterPressed ? 1 : 0);
    d.enterPressed = false;  // the query starts the pressed-since bit afresh
    return call.Return(static_cast<SHORT>(state));
}

const Failure<LRESULT> kSendDlgItemMessageAFailure{"SendDlgItemMessageA", 0};
LRESULT SendDlgItemMessageA(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    FailableCall call(kSendDlgItemMessageAFailure);
    call.Int("window", H(window)).Int("id", id);
    RecordMessage(call, message, wParam, lParam);
    if (call.Failed()) return call.Failure();
    HWND control = GetDlgItemImpl(window, id);
    if (!control) return call.Return<LRESULT>(0);
    LRESULT r = Send(control, message, wParam, lParam);
    RecordOutText(call, message, lParam, r);
    return call.Return(r);
}

const Failure<int> kGetSystemMetricsFailure{"GetSystemMetrics", 0};
int GetSystemMetrics(int index) {
    FailableCall call(kGetSystemMetricsFailure);
    call.Int("index", index);
    if (call.Failed()) return call.Failure();
    if (index == SM_CXSCREEN) return call.Return(D().screenWidth);
    if (index == SM_CYSCREEN) return call.Return(D().screenHeight);
    if (index == SM_CXSMICON || index == SM_CYSMICON) return call.Return(D().dpi->smallIconSide);
    return call.Return(0);
}

const Failure<BOOL> kSystemParametersInfoAFailure{"SystemParametersInfoA", FALSE};
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT winIni) {
    FailableCall call(kSystemParametersInfoAFailure);
    call.Int("action", action).Int("param", param).Int("winIni", winIni);
    if (call.Failed()) return call.Failure();
    if (action != SPI_GETWORKAREA) {
        throw sim::Error("SystemParametersInfoA is modelled for SPI_GETWORKAREA only");
    }
    if (!data) return call.Return(FALSE);
    const Desktop& d = D();
    // Without an area from SetWorkArea, the screen less a taskbar along the bottom is used, with
    // the height held at 0 or more for very small screens.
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
    FailableCall call(kGetWindowRectFailure);
    call.Int("window", H(window));
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w || !rect) return call.Return(FALSE);
    // The record keeps the restored rect, so the fixed place of a minimized window is substituted
    // here; child windows are reported as they stand.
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
    FailableCall call(kSetWindowPosFailure);
    call.Int("window", H(window)).Int("insertAfter", H(insertAfter)).Int("x", x).Int("y", y);
    call.Int("cx", cx).Int("cy", cy).Int("flags", flags);
    if (call.Failed()) return call.Failure();
    return call.Return(SetWindowPosImpl(window, insertAfter, x, y, cx, cy, flags));
}

// Failure is -1, which counts as true in a plain loop condition; a message loop has to test for it
// separately from the 0 of WM_QUIT.
const Failure<BOOL> kGetMessageAFailure{"GetMessageA", -1};
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    FailableCall call(kGetMessageAFailure);
    call.Int("window", H(window)).Int("filterMin", filterMin).Int("filterMax", filterMax);
    if (call.Failed()) return call.Failure();
    BOOL r = GetMessageImpl(message, window, filterMin, filterMax);
    // Recorded after the call, because the message is its output.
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
    FailableCall call(kRegisterWindowMessageAFailure);
    call.Text("name", name);
    if (call.Failed() || !name || !*name) return call.Failure();
    // Registering the same name again gives the same number, which is how separate callers agree
    // on a message.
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
    FailableCall call(kRegisterClassExAFailure);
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
    if (call.Failed()) return call.Failure();
    // Win32's size of the record, or this host's.
    if (record->cbSize != 48 && record->cbSize != sizeof(WNDCLASSEXA)) return call.Return<ATOM>(0);
    if (!record->lpszClassName || IS_INTRESOURCE(record->lpszClassName) || !record->lpfnWndProc)
        return call.Return<ATOM>(0);
    std::string key = Lower(record->lpszClassName);
    for (const ClassRec& c : D().classes) {
        // Built-in classes do not count as duplicates, so the program may register its own
        // "BUTTON", which FindClassRec then prefers.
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
    // A menu name may be absent, a numeric resource id or a text; the three are stored apart,
    // since an id must not be read as a string pointer.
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
    FailableCall call(kCreateWindowExAFailure);
    call.Int("exStyle", exStyle).Name("className", className).Text("windowName", windowName);
    call.Int("style", style).Int("x", x).Int("y", y).Int("width", width).Int("height", height);
    call.Int("parent", H(parent)).Int("menu", H(menu)).Int("instance", H(instance));
    call.Int("param", P(param));
    if (call.Failed()) return call.Failure();
    return call.Return(CreateWindowImpl(exStyle, className, windowName, style, x, y, width, height,
                                        parent, menu, instance, param, false, 0));
}

const Failure<BOOL> kDestroyWindowFailure{"DestroyWindow", FALSE};
BOOL DestroyWindow(HWND window) {
    FailableCall call(kDestroyWindowFailure);
    call.Int("window", H(window));
    if (call.Failed()) return call.Failure();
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
    FailableCall call(kSetWindowLongAFailure);
    call.Int("window", H(window)).Int("index", index).Int("value", value);
    if (index != GWL_WNDPROC) throw sim::Error("SetWindowLongA is modelled for GWL_WNDPROC only");
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w) return call.Return<LONG_PTR>(0);
    // Only windows of the program's own classes run its procedures (as the
    // real layer keeps it): a control's or another thread's window is left
    // alone.
    const ClassRec* c = FindClassRec(w->className);
    if (w->foreign || !c || c->system) return call.Return<LONG_PTR>(0);
    const LONG_PTR old = reinterpret_cast<LONG_PTR>(w->proc);
    // A null procedure is refused and the current one stays. Every refusal here returns 0, while
    // success returns the procedure replaced, which the program needs in order to pass messages
    // on.
    if (!value) return call.Return<LONG_PTR>(0);
    w->proc = reinterpret_cast<WNDPROC>(value);
    return call.Return(old);
}

const Failure<BOOL> kSetWindowTextAFailure{"SetWindowTextA", FALSE};
BOOL SetWindowTextA(HWND window, const char* text) {
    FailableCall call(kSetWindowTextAFailure);
    call.Int("window", H(window)).Text("text", text);
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w) return call.Return(FALSE);
    // A foreign window's title is changed directly. The program's own window gets WM_SETTEXT, so
    // its procedure may handle the text differently, and TRUE is returned whatever it answers.
    if (w->foreign) {
        SetText(w, text);
        return call.Return(TRUE);
    }
    Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return call.Return(TRUE);
}

const Failure<BOOL> kSetDlgItemTextAFailure{"SetDlgItemTextA", FALSE};
BOOL SetDlgItemTextA(HWND window, int id, const char* text) {
    FailableCall call(kSetDlgItemTextAFailure);
    call.Int("window", H(window)).Int("id", id).Text("text", text);
    if (call.Failed()) return call.Failure();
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
    FailableCall call(kGetWindowFailure);
    call.Int("window", H(window)).Int("command", command);
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w || command != GW_OWNER) return call.Return<HWND>(0);
    // An owner that has since been destroyed is reported as 0. Commands other than GW_OWNER get
    // the same answer.
    return call.Return(Win(w->owner) ? w->owner : 0);
}

const Failure<HWND> kGetDlgItemFailure{"GetDlgItem", 0};
HWND GetDlgItem(HWND window, int id) {
    FailableCall call(kGetDlgItemFailure);
    call.Int("window", H(window)).Int("id", id);
    if (call.Failed()) return call.Failure();
    return call.Return(GetDlgItemImpl(window, id));
}

const Failure<LRESULT> kSendMessageAFailure{"SendMessageA", 0};
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FailableCall call(kSendMessageAFailure);
    call.Int("window", H(window));
    RecordMessage(call, message, wParam, lParam);
    if (call.Failed()) return call.Failure();
    LRESULT r = Send(window, message, wParam, lParam);
    RecordOutText(call, message, lParam, r);
    return call.Return(r);
}

const Failure<int> kMessageBoxAFailure{"MessageBoxA", 0};
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    FailableCall call(kMessageBoxAFailure);
    call.Int("owner", H(owner)).Text("text", text).Text("caption", caption).Int("type", type);
    if (call.Failed()) return call.Failure();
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
    FailableCall call(kPostMessageAFailure);
    call.Int("window", H(window));
    RecordMessage(call, message, wParam, lParam);
    if (call.Failed()) return call.Failure();
    return call.Return(PostImpl(window, message, wParam, lParam));
}

void PostQuitMessage(int exitCode) {
    ApiCall call("PostQuitMessage");
    call.Int("exitCode", exitCode);
    PostQuitImpl(exitCode);
}

const Failure<UINT_PTR> kSetTimerFailure{"SetTimer", 0};
// The last parameter's type accepts nothing but a null pointer, so passing a timer callback fails
// to compile.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, std::nullptr_t noCallback) {
    FailableCall call(kSetTimerFailure);
    call.Int("window", H(window)).Int("id", static_cast<std::int64_t>(id));
    call.Int("milliseconds", milliseconds).Int("callback", P(noCallback));
    if (call.Failed()) return call.Failure();
    return call.Return(SetTimerImpl(window, id, milliseconds));
}

const Failure<BOOL> kKillTimerFailure{"KillTimer", FALSE};
BOOL KillTimer(HWND window, UINT_PTR id) {
    FailableCall call(kKillTimerFailure);
    call.Int("window", H(window)).Int("id", static_cast<std::int64_t>(id));
    if (call.Failed()) return call.Failure();
    return call.Return(KillTimerImpl(window, id));
}

}  // namespace win
