// The built-in control classes: BUTTON, STATIC, LISTBOX, COMBOBOX, the
// message box's dialog class, and the procedure of foreign windows.
#include <algorithm>
#include <cstring>

#include "platform/sim/desktop.h"

namespace sim::detail {

namespace {

DWORD ButtonType(const WindowRec* w) { return w->style & BS_TYPEMASK; }

bool Checkable(const WindowRec* w) {
    DWORD t = ButtonType(w);
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON ||
           t == BS_AUTORADIOBUTTON;
}

bool IsRadio(const WindowRec* w) {
    if (w->className != "BUTTON") return false;
    DWORD t = ButtonType(w);
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

bool StartsGroup(HWND sibling) {
    const WindowRec* s = Win(sibling);
    return s && (s->style & WS_GROUP);
}

// Radio buttons of one group: from the nearest sibling with WS_GROUP at or
// before the button (searching round from the last sibling, as Wine does, when
// none comes before it) up to the next sibling with WS_GROUP; a group of
// siblings none of which has WS_GROUP is all of them.
void UncheckGroup(WindowRec* button) {
    WindowRec* parent = Win(button->parent);
    if (!parent) return;
    const std::vector<HWND>& sib = parent->children;
    auto self = std::find(sib.begin(), sib.end(), button->handle);
    if (self == sib.end()) return;
    const std::size_t n = sib.size();
    const std::size_t pos = static_cast<std::size_t>(self - sib.begin());
    std::size_t start = pos;
    for (std::size_t back = 0; back < n && !StartsGroup(sib[start]); ++back) {
        start = (start + n - 1) % n;
    }
    if (!StartsGroup(sib[start])) start = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (start + k) % n;
        if (k > 0 && StartsGroup(sib[i])) break;
        WindowRec* s = Win(sib[i]);
        if (s && s != button && IsRadio(s)) s->check = BST_UNCHECKED;
    }
}

void ClickButton(WindowRec* w) {
    HWND h = w->handle;
    switch (ButtonType(w)) {
        case BS_AUTOCHECKBOX:
            w->check = w->check ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTORADIOBUTTON:
            w->check = BST_CHECKED;
            UncheckGroup(w);
            break;
        default:
            break;
    }
    if (Win(h)) NotifyParent(w, BN_CLICKED);
}

int ItemAt(LPARAM lParam) {
    int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    return y < 0 ? -1 : y / sim::kListItemHeight;
}

// Appends an entry; a list that sorts its entries is not modelled (the
// program's lists keep the order of capture).
int AddItem(WindowRec* w, const char* text, bool sorted) {
    if (sorted) throw Error("sorted lists (LBS_SORT, CBS_SORT) are not modelled");
    w->items.push_back(text ? text : "");
    return static_cast<int>(w->items.size()) - 1;
}

bool ValidIndex(const WindowRec* w, WPARAM index) {
    return static_cast<std::intptr_t>(index) >= 0 &&
           static_cast<std::size_t>(index) < w->items.size();
}

LRESULT CopyItem(const WindowRec* w, WPARAM index, LPARAM buffer, LRESULT err) {
    if (!ValidIndex(w, index) || !buffer) return err;
    const std::string& s = w->items[index];
    std::memcpy(reinterpret_cast<char*>(buffer), s.c_str(), s.size() + 1);
    return static_cast<LRESULT>(s.size());
}

// What every control does with the messages it has no case for: it keeps the
// font it is given, and leaves the rest to the default procedure.
LRESULT ControlDefProc(WindowRec* w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            w->font = static_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return static_cast<LRESULT>(w->font);
        default:
            return DefProc(w->handle, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    switch (message) {
        case BM_GETCHECK:
            return Checkable(w) ? w->check : BST_UNCHECKED;
        case BM_SETCHECK:
            if (Checkable(w)) w->check = static_cast<int>(wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            w->pressed = true;
            return 0;
        case WM_LBUTTONUP:
            if (!w->pressed) return 0;
            w->pressed = false;
            ClickButton(w);
            return 0;
        default:
            return ControlDefProc(w, message, wParam, lParam);
    }
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    switch (message) {
        case WM_LBUTTONDOWN:
            if (w->style & SS_NOTIFY) NotifyParent(w, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (w->style & SS_NOTIFY) NotifyParent(w, STN_DBLCLK);
            return 0;
        default:
            return ControlDefProc(w, message, wParam, lParam);
    }
}

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    int count = static_cast<int>(w->items.size());
    switch (message) {
        case LB_ADDSTRING:
            if (!lParam) return LB_ERR;
            return AddItem(w, reinterpret_cast<const char*>(lParam), (w->style & LBS_SORT) != 0);
        case LB_GETCOUNT:
            return count;
        case LB_GETTEXT:
            return CopyItem(w, wParam, lParam, LB_ERR);
        case LB_GETTEXTLEN:
            return ValidIndex(w, wParam) ? static_cast<LRESULT>(w->items[wParam].size()) : LB_ERR;
        case LB_GETCURSEL:
            return w->selection >= 0 ? w->selection : LB_ERR;
        case LB_SETCURSEL:
            // A single-selection list moves its focus with the selection.
            if (static_cast<std::intptr_t>(wParam) == -1) {
                w->selection = -1;
                return LB_ERR;
            }
            if (!ValidIndex(w, wParam)) return LB_ERR;
            w->selection = static_cast<int>(wParam);
            w->caret = w->selection;
            return w->selection;
        case LB_GETCARETINDEX:
            // 0 for an empty list too, as on Win32.
            return w->caret;
        case LB_SETCARETINDEX:
            // Only a multiple-selection list has a caret of its own, and none
            // is modelled: a single-selection list refuses, as Wine's does.
            return LB_ERR;
        case WM_LBUTTONDOWN: {
            // A press selects, and tells it even when the entry was selected.
            int index = ItemAt(lParam);
            if (index < 0 || index >= count) return 0;
            w->selection = index;
            w->caret = index;
            if (w->style & LBS_NOTIFY) NotifyParent(w, LBN_SELCHANGE);
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            // The second press of a double click only tells the double click.
            if ((w->style & LBS_NOTIFY) && ItemAt(lParam) >= 0 && ItemAt(lParam) < count) {
                NotifyParent(w, LBN_DBLCLK);
            }
            return 0;
        default:
            return ControlDefProc(w, message, wParam, lParam);
    }
}

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    switch (message) {
        case CB_ADDSTRING:
            if (!lParam) return CB_ERR;
            return AddItem(w, reinterpret_cast<const char*>(lParam), (w->style & CBS_SORT) != 0);
        case CB_GETCOUNT:
            return static_cast<LRESULT>(w->items.size());
        case CB_GETCURSEL:
            return w->selection >= 0 ? w->selection : CB_ERR;
        case CB_SETCURSEL:
            // Out of range or -1: the selection is cleared and CB_ERR returned.
            if (!ValidIndex(w, wParam)) {
                w->selection = -1;
                return CB_ERR;
            }
            w->selection = static_cast<int>(wParam);
            return w->selection;
        case CB_GETLBTEXT:
            return CopyItem(w, wParam, lParam, CB_ERR);
        case CB_GETLBTEXTLEN:
            return ValidIndex(w, wParam) ? static_cast<LRESULT>(w->items[wParam].size()) : CB_ERR;
        case WM_GETTEXTLENGTH:
            return w->selection >= 0 ? static_cast<LRESULT>(w->items[w->selection].size()) : 0;
        case WM_GETTEXT: {
            char* buf = reinterpret_cast<char*>(lParam);
            int size = static_cast<int>(wParam);
            if (!buf || size <= 0) return 0;
            return CopyWholeCharacters(w->selection >= 0 ? w->items[w->selection] : "", buf, size);
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The list drops down; the entry is chosen on the button's release.
            w->pressed = true;
            NotifyParent(w, CBN_DROPDOWN);
            return 0;
        case WM_LBUTTONUP: {
            if (!w->pressed) return 0;
            w->pressed = false;
            int index = ItemAt(lParam) - 1;  // the first row is the closed box itself
            if (index < 0 || index >= static_cast<int>(w->items.size())) return 0;
            w->selection = index;
            const HWND h = window;
            for (WORD code : {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}) {
                if (Win(h)) NotifyParent(w, code);
            }
            return 0;
        }
        default:
            return ControlDefProc(w, message, wParam, lParam);
    }
}

LRESULT MessageBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w) return 0;
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) w->boxDone = true;
            return 0;
        case WM_CLOSE:
            w->boxDone = true;  // the box's own loop ends and destroys it
            return 0;
        case WM_KEYDOWN:
            if (wParam == static_cast<WPARAM>(VK_RETURN) ||
                wParam == static_cast<WPARAM>(VK_ESCAPE))
                w->boxDone = true;
            return 0;
        default:
            return DefProc(window, message, wParam, lParam);
    }
}

LRESULT ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefProc(window, message, wParam, lParam);
}

}  // namespace sim::detail
