// Menus, graphics objects, device contexts, icons and the notification area,
// then the entry points of platform/win32/win32_resources.cpp's area. (The
// user's input is in input.cpp.)
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/sim/desktop.h"

namespace sim::detail {

namespace {

// What a device context holds before anything is selected into it.
constexpr HGDIOBJ kStockBitmap = 0x8001;
// A context's record keeps 0 in its slot for these, not the handle itself. SelectObjectImpl turns
// the 0 into the handle when it reports what was selected, and back into 0 when the handle is
// selected again.
constexpr HGDIOBJ kStockFont = 0x8003;
constexpr HGDIOBJ kStockBrush = 0x8005;
// Both ends of the two ranges belong to them; LoadSharedImpl tests a number against them when no
// instance is given. Icons and cursors start at the same number, so a number alone does not tell
// which kind is meant.
constexpr WORD kFirstPredefinedIcon = 32512;
constexpr WORD kLastPredefinedIcon = 32518;
constexpr WORD kFirstPredefinedCursor = 32512;
constexpr WORD kLastPredefinedCursor = 32651;
// The size of NOTIFYICONDATAA, the first layout: the real layer takes no other.
constexpr DWORD kNotifyIconSize = sizeof(NOTIFYICONDATAA);
// Size of the tip field with its terminating zero, so at most 63 characters of a tip are kept.
constexpr std::size_t kTipBytes = 64;

// Unknown and deleted handles look the same to callers: both give null. Deletion just clears alive
// and leaves the record in the table, which is why Font, BrushColor and Icon below can still
// describe an object that is gone.
GdiRec* Obj(Handle h) {
    auto it = D().objects.find(h);
    return (it == D().objects.end() || !it->second.alive) ? nullptr : &it->second;
}

// Takes null, so that the result of Obj can be passed straight in and a bad handle is refused by
// the same test as an object of the wrong kind.
bool IsDC(const GdiRec* r) {
    return r && (r->kind == GdiKind::WindowDC || r->kind == GdiKind::PaintDC ||
                 r->kind == GdiKind::MemoryDC);
}

// Handles come from the same source as those of menus, but the records live in a table of their
// own, so a menu handle is not found by Obj.
Handle NewObject(GdiRec rec) {
    Handle h = NewHandle();
    D().objects[h] = std::move(rec);
    return h;
}

// Walks the whole table, looking at live contexts alone. A context that was released or deleted
// therefore holds nothing back: a font left selected in it can be deleted afterwards.
bool SelectedSomewhere(Handle object) {
    for (auto& [h, r] : D().objects) {
        if (r.alive && IsDC(&r) &&
            (r.bitmap == object || r.fontSel == object || r.brushSel == object))
            return true;
    }
    return false;
}

// An icon is known by window and id together; two windows may use the same id. The pointer leads
// into the tray's own storage and must not be used after an icon is added or removed.
sim::TrayIcon* FindIcon(HWND window, UINT id) {
    for (sim::TrayIcon& icon : D().tray) {
        if (icon.window == window && icon.id == id) return &icon;
    }
    return nullptr;
}

// Copies just the fields whose flag is set, since the others may hold anything. The flags are kept
// with the icon because TrayMouse later needs NIF_MESSAGE to know whether callbackMessage was
// given.
void ApplyIconFields(sim::TrayIcon& icon, const NOTIFYICONDATAA* data) {
    icon.flags |= data->uFlags;
    if (data->uFlags & NIF_MESSAGE) icon.callbackMessage = data->uCallbackMessage;
    if (data->uFlags & NIF_ICON) icon.icon = data->hIcon;
    if (data->uFlags & NIF_TIP) {
        // The search for the end stays inside the field, as a tip may fill it without a
        // terminator. With 64 nonzero bytes n is 64 and is cut to 63; "Ready" gives 5 and is kept
        // whole.
        std::size_t n = strnlen(data->szTip, kTipBytes);
        if (n == kTipBytes) n = kTipBytes - 1;
        icon.tip.assign(data->szTip, n);
    }
}

// Appends a copy of the menu's items to out, each popup's items nested in the item that opens it.
// A destroyed or unknown menu adds nothing. The depth limit ends the walk for a menu that is
// reachable from itself: levels 0 to 16 are read, deeper ones come out empty.
void CollectItems(HMENU menu, std::vector<sim::MenuItem>& out, int depth) {
    auto it = D().menus.find(menu);
    if (it == D().menus.end() || !it->second.alive || depth > 16) return;
    for (const MenuItemRec& r : it->second.items) {
        sim::MenuItem item;
        item.text = r.text;
        item.id = r.id;
        item.type = r.type;
        item.state = r.state;
        item.separator = (r.type & MFT_SEPARATOR) != 0;
        item.submenu = r.submenu;
        // Fills the nested list before the item is moved into out; after the move the local item
        // no longer holds its contents.
        CollectItems(r.submenu, item.items, depth + 1);
        out.push_back(std::move(item));
    }
}

}  // namespace

// ---------------------------------------------------------------- menus
const MenuItemRec* FindCommand(HMENU menu, UINT id, int depth) {
    // Searches depth first in menu order and returns the first command with this id. An item that
    // opens a popup is not a command: its own id is passed over and its popup is searched instead.
    // The pointer leads into the menu's item list, so an insertion into that menu can make it
    // stale.
    auto it = D().menus.find(menu);
    if (it == D().menus.end() || !it->second.alive || depth > 16) return nullptr;
    for (const MenuItemRec& r : it->second.items) {
        if (r.submenu) {
            if (const MenuItemRec* found = FindCommand(r.submenu, id, depth + 1)) return found;
        } else if (!(r.type & MFT_SEPARATOR) && r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

bool MenuAlive(HMENU menu) {
    auto it = D().menus.find(menu);
    return menu != 0 && it != D().menus.end() && it->second.alive;
}

// The new menu has no items and belongs to no window; whether it is a popup is just noted in its
// record.
HMENU CreateMenuImpl(bool popup) {
    Handle h = NewHandle();
    MenuRec m;
    m.popup = popup;
    D().menus[h] = m;
    return h;
}

// Builds the item completely before touching the menu, so a refused call leaves the menu as it
// was. Fields whose mask bit is missing keep the defaults of MenuItemRec, whatever the caller's
// structure holds there.
BOOL InsertMenuItemImpl(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    if (!MenuAlive(menu) || !info) return FALSE;
    // The record's size as Win32 knows it (with or without hbmpItem), or this host's.
    if (info->cbSize != 44 && info->cbSize != 48 && info->cbSize != sizeof(MENUITEMINFOA))
        return FALSE;
    MenuItemRec r;
    if (info->fMask & MIIM_TYPE) {
        r.type = info->fType;
        // A separator carries no text, even when dwTypeData is set.
        if (!(info->fType & MFT_SEPARATOR) && info->dwTypeData) r.text = info->dwTypeData;
    }
    if (info->fMask & MIIM_ID) r.id = info->wID;
    if (info->fMask & MIIM_STATE) r.state = info->fState;
    if (info->fMask & MIIM_SUBMENU) {
        // A submenu of 0 is accepted and means none; a handle that is not a live menu refuses the
        // whole insertion.
        if (info->hSubMenu && !MenuAlive(info->hSubMenu)) return FALSE;
        r.submenu = info->hSubMenu;
    }
    std::vector<MenuItemRec>& items = D().menus[menu].items;
    std::size_t pos;
    if (byPosition) {
        // With three items, position 1 puts the new one before the second, while position 7
        // becomes min(7, 3) = 3 and appends. An item of -1 arrives as the largest UINT and so
        // appends too.
        pos = std::min<std::size_t>(item, items.size());  // past the end appends
    } else {
        // The new item goes before the one named: among the ids 10, 20, 30 an item of 20 gives pos
        // 1. Items that open a popup are not matched by id, and popups are not searched.
        pos = items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].submenu && items[i].id == item) pos = i;
        }
        // No item with that command id: appended, as Wine does.
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(pos), r);
    return TRUE;
}

// Child windows are refused because they have no menu bar. A menu of 0 takes the bar away. The
// menu that was attached before is merely detached: it stays alive until someone destroys it.
BOOL SetMenuImpl(HWND window, HMENU menu) {
    WindowRec* w = Win(window);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    if (menu && !MenuAlive(menu)) return FALSE;
    w->menu = menu;
    return TRUE;
}

// Marks the menu dead and then does the same to the popups below it. Windows that still name the
// menu are not changed; their handle simply no longer leads to a live menu, and MenuItems gives an
// empty list for it.
BOOL DestroyMenuImpl(HMENU menu) {
    if (!MenuAlive(menu)) return FALSE;
    MenuRec& m = D().menus[menu];
    // Cleared before the popups are visited: should a popup lead back to this menu, MenuAlive
    // already answers false and the recursion ends.
    m.alive = false;
    // Attached popups go with their menu.
    std::vector<MenuItemRec> items = m.items;
    // A popup that the program destroyed earlier by itself, or that hangs on two items, is skipped
    // the second time.
    for (const MenuItemRec& r : items) {
        if (MenuAlive(r.submenu)) DestroyMenuImpl(r.submenu);
    }
    return TRUE;
}

// ---------------------------------------------------------------- graphics
HFONT CreateFontImpl(const sim::FontRecord& font) {
    GdiRec r;
    r.kind = GdiKind::Font;
    r.font = font;
    return NewObject(r);
}

HBRUSH CreateSolidBrushImpl(COLORREF color) {
    GdiRec r;
    r.kind = GdiKind::Brush;
    r.color = color;
    return NewObject(r);
}

// Covers the three kinds that DeleteObject may free here. Contexts end through ReleaseDC, EndPaint
// or DeleteDC, and icons through DestroyIcon. A second deletion of the same handle fails, as Obj
// no longer finds it.
BOOL DeleteObjectImpl(HGDIOBJ object) {
    GdiRec* r = Obj(object);
    if (!r) return FALSE;
    if (r->kind != GdiKind::Font && r->kind != GdiKind::Brush && r->kind != GdiKind::Bitmap)
        return FALSE;
    // An object still selected into a device context is not deleted.
    if (SelectedSomewhere(object)) return FALSE;
    r->alive = false;
    return TRUE;
}

// A window of 0 is allowed and stands for the whole screen. Each call makes a fresh context, even
// for the same window, so each one has to be released; LiveObjects shows those that were not.
HDC GetDCImpl(HWND window) {
    if (window && !Win(window)) return 0;
    GdiRec r;
    r.kind = GdiKind::WindowDC;
    r.window = window;
    return NewObject(r);
}

// The context is released by its handle, whichever window is named with it,
// as Wine does.
int ReleaseDCImpl(HWND, HDC dc) {
    // Paint and memory contexts are refused here, and so is a context already released: the second
    // call answers 0.
    GdiRec* r = Obj(dc);
    if (!r || r->kind != GdiKind::WindowDC) return 0;
    r->alive = false;
    return 1;
}

// Starts a paint cycle: makes the context, marks the window as painted and fills the caller's
// structure. EndPaintImpl later finds the context through paint->hdc, so the program has to keep
// the structure between the two calls.
HDC BeginPaintImpl(HWND window, PAINTSTRUCT* paint) {
    WindowRec* w = Win(window);
    if (!w || !paint) return 0;
    GdiRec r;
    r.kind = GdiKind::PaintDC;
    r.window = window;
    HDC dc = NewObject(r);
    w->needsPaint = false;
    // Clears the structure first, so that the fields not set below hold zero and not leftovers
    // from the caller's stack.
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = dc;
    paint->fErase = TRUE;
    // The whole window is reported as needing paint, moved to the origin: a rect of (100,
    // 50)-(420, 290) gives (0, 0)-(320, 240).
    paint->rcPaint = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return dc;
}

BOOL EndPaintImpl(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return TRUE;
    GdiRec* r = Obj(paint->hdc);
    // The context ends only if it is a live paint context of this very window; with anything else
    // the call changes nothing and still answers TRUE.
    if (r && r->kind == GdiKind::PaintDC && r->window == window) r->alive = false;
    return TRUE;
}

// A dc of 0 is allowed and means compatible with the screen. The given context is merely checked:
// the new one copies none of its settings or selections.
HDC CreateCompatibleDCImpl(HDC dc) {
    if (dc && !IsDC(Obj(dc))) return 0;
    GdiRec r;
    r.kind = GdiKind::MemoryDC;
    return NewObject(r);
}

// Returns what was selected before, so that the program can select it back, or 0 when nothing was
// changed. An empty slot is reported as its stock handle; a program that restores the old object
// thus passes a stock handle, which the first branch accepts.
HGDIOBJ SelectObjectImpl(HDC dc, HGDIOBJ object) {
    GdiRec* d = Obj(dc);
    if (!IsDC(d)) return 0;
    if (object == kStockBitmap || object == kStockFont || object == kStockBrush) {
        HGDIOBJ* slot = object == kStockBitmap ? &d->bitmap
                        : object == kStockFont ? &d->fontSel
                                               : &d->brushSel;
        // Selecting a stock object into a slot that already holds it returns that same stock
        // handle.
        HGDIOBJ old = *slot ? *slot : object;
        // The bitmap must forget this context while the slot still names it; once the slot is 0
        // there is no way to find it from here.
        if (object == kStockBitmap && Obj(*slot)) Obj(*slot)->selectedInto = 0;
        *slot = 0;
        return old;
    }
    // Fonts, brushes and bitmaps made by the program are looked up in the table; a deleted one
    // cannot be selected.
    GdiRec* o = Obj(object);
    if (!o) return 0;
    switch (o->kind) {
        case GdiKind::Bitmap: {
            // A bitmap goes only into a memory context, and into one at a time.
            if (d->kind != GdiKind::MemoryDC) return 0;
            // Selecting a bitmap again into the context that holds it is allowed. So is taking one
            // whose context has since died, because Obj finds no live record for it.
            if (o->selectedInto && o->selectedInto != dc && Obj(o->selectedInto)) return 0;
            HGDIOBJ old = d->bitmap ? d->bitmap : kStockBitmap;
            // Releases the old bitmap before the new one is marked. If both are the same bitmap,
            // the other order would leave it selected with selectedInto at 0, and a second context
            // could then take it.
            if (GdiRec* prev = Obj(d->bitmap)) prev->selectedInto = 0;
            d->bitmap = object;
            o->selectedInto = dc;
            return old;
        }
        // Fonts and brushes, unlike bitmaps, may be in several contexts at once and go into every
        // kind of context. They keep no back reference; SelectedSomewhere finds their use by
        // searching.
        case GdiKind::Font: {
            HGDIOBJ old = d->fontSel ? d->fontSel : kStockFont;
            d->fontSel = object;
            return old;
        }
        case GdiKind::Brush: {
            HGDIOBJ old = d->brushSel ? d->brushSel : kStockBrush;
            d->brushSel = object;
            return old;
        }
        // Icons, cursors and contexts cannot be selected.
        default:
            return 0;
    }
}

// Draws no pixels: it notes the copy in the desktop's list, which Blits hands out. Everything is
// taken from the contexts at this moment, because the program may select other objects or delete
// the contexts right afterwards.
BOOL StretchBltImpl(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    GdiRec* t = Obj(target);
    GdiRec* s = Obj(source);
    if (!IsDC(t) || !IsDC(s)) return FALSE;
    sim::Blit b;
    b.target = target;
    b.targetWindow = t->window;
    b.sourceBitmap = s->bitmap;
    // With no bitmap of the program's in the source context the resource number keeps its default,
    // and the copy is still recorded.
    if (GdiRec* bm = Obj(s->bitmap)) b.sourceBitmapResource = bm->resourceId;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.sourceX = sourceX;
    b.sourceY = sourceY;
    b.sourceWidth = sourceWidth;
    b.sourceHeight = sourceHeight;
    b.stretched = true;
    // Stretch mode and brush origin are settings of the target context; the source's own are not
    // looked at.
    b.stretchMode = t->stretchMode;
    b.brushOrigin = t->brushOrigin;
    b.rop = rop;
    D().blits.push_back(b);
    return TRUE;
}

// A plain copy is a stretch whose source and target sizes are equal, so the checks and the
// recording are shared.
BOOL BitBltImpl(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, DWORD rop) {
    if (!StretchBltImpl(target, x, y, width, height, source, sourceX, sourceY, width, height, rop))
        return FALSE;
    // Corrects the entry that the call above has just appended; back() is valid because that call
    // succeeded.
    D().blits.back().stretched = false;
    return TRUE;
}

int SetStretchBltModeImpl(HDC dc, int mode) {
    GdiRec* d = Obj(dc);
    // A result of 0 can only mean refusal as long as no context holds mode 0, and the range check
    // lets none be set: the modes run from BLACKONWHITE, 1, to HALFTONE, 4.
    if (!IsDC(d) || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int previous = d->stretchMode;
    d->stretchMode = mode;
    return previous;
}

BOOL SetBrushOrgExImpl(HDC dc, int x, int y, POINT* previous) {
    GdiRec* d = Obj(dc);
    if (!IsDC(d)) return FALSE;
    // The old origin is handed out before it is overwritten; a null previous means that the caller
    // does not want it.
    if (previous) *previous = d->brushOrigin;
    d->brushOrigin = POINT{x, y};
    return TRUE;
}

// Every DC of this desktop is of the screen: its dpi is the system's.
int GetDeviceCapsImpl(HDC dc, int index) {
    // LOGPIXELSY is the one capability modelled. Any other index answers 0, as an invalid context
    // does.
    if (!IsDC(Obj(dc)) || index != LOGPIXELSY) return 0;
    return D().dpi->dpi;
}

// The width model of sim.h: half the font's height per byte.
BOOL GetTextExtentImpl(HDC dc, const char* text, int count, SIZE* size) {
    GdiRec* d = Obj(dc);
    if (!IsDC(d) || !size || count < 0 || (count > 0 && !text)) return FALSE;
    const GdiRec* font = Obj(d->fontSel);
    // Win32 takes a negative height as character height and a positive one as cell height; the
    // model uses the size in both cases. A height of 0 asks for the default, so it falls back to
    // the stock height just as a context without a font does.
    const int asked = font ? std::abs(font->font.height) : 0;
    const int height = asked != 0 ? asked : sim::kStockFontHeight;
    // Multiplied in 64 bits, as count times height may exceed an int. The half is dropped: 5 bytes
    // at a height of -13 give 5 * 13 / 2 = 32, with cy 13.
    size->cx = static_cast<LONG>(static_cast<std::int64_t>(count) * height / 2);
    // Empty text has no extent at all, neither width nor height.
    size->cy = count > 0 ? height : 0;
    return TRUE;
}

BOOL DeleteDCImpl(HDC dc) {
    GdiRec* d = Obj(dc);
    // A context from GetDC or BeginPaint is deleted all the same, as Wine does
    // (ReleaseDC then answers 0, EndPaint has nothing left to end).
    if (!d || (d->kind != GdiKind::MemoryDC && d->kind != GdiKind::WindowDC &&
               d->kind != GdiKind::PaintDC))
        return FALSE;
    // Frees the bitmap for another context. Fonts and brushes need no such step, since
    // SelectedSomewhere skips dead contexts.
    if (GdiRec* bm = Obj(d->bitmap)) bm->selectedInto = 0;
    d->alive = false;
    return TRUE;
}

// Makes a new bitmap at each call, which the program has to delete, unlike the shared icons and
// cursors below. Whether the module really has such a resource is not checked; a bitmap asked for
// by string is made without a resource number.
HBITMAP LoadBitmapImpl(HINSTANCE instance, const char* name) {
    if (instance != sim::kModuleInstance || !name) return 0;
    GdiRec r;
    r.kind = GdiKind::Bitmap;
    if (IS_INTRESOURCE(name))
        r.resourceId = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    return NewObject(r);
}

// Gives the same handle for the same request, as icons and cursors loaded this way are shared.
// They are not the program's to free: ownIcon is not set here, so DestroyIconImpl refuses them,
// and DeleteObjectImpl does not take their kinds. A handle in the cache therefore stays alive.
HICON LoadSharedImpl(HINSTANCE instance, const char* name, GdiKind kind) {
    if (!name) return 0;
    std::string key =
        (kind == GdiKind::Icon ? "icon:" : "cursor:") + std::to_string(instance) + ":";
    // A resource name is either a string or a 16-bit number carried in the pointer. The number
    // must be told apart first, as such a pointer cannot be read as text.
    if (IS_INTRESOURCE(name)) {
        WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        if (instance == 0) {
            // Without an instance only the system's predefined images exist.
            WORD first = kind == GdiKind::Icon ? kFirstPredefinedIcon : kFirstPredefinedCursor;
            WORD last = kind == GdiKind::Icon ? kLastPredefinedIcon : kLastPredefinedCursor;
            if (id < first || id > last) return 0;
        }
        // Icon 32512 without an instance gets the key "icon:0:#32512" and the cursor of the same
        // number "cursor:0:#32512", so the two do not share a record.
        key += "#" + std::to_string(id);
    } else {
        if (instance == 0) return 0;
        key += name;
    }
    // Resources come from the program's own module or, with instance 0, from the system; any other
    // instance is refused.
    if (instance != 0 && instance != sim::kModuleInstance) return 0;
    auto it = D().sharedIcons.find(key);
    if (it != D().sharedIcons.end()) return it->second;
    GdiRec r;
    r.kind = kind;
    HICON h = NewObject(r);
    D().sharedIcons[key] = h;
    return h;
}

// An icon of one of the module's groups, at the size asked (0: the group's
// own, as Win32 takes it without LR_DEFAULTSIZE): a new one each call. Only
// what the program asks is modelled: an icon by number, no flags.
HICON LoadImageImpl(HINSTANCE instance, const char* name, UINT type, int width, int height,
                    UINT flags) {
    // A foreign instance or a name given as a string is answered with 0, like a resource that
    // cannot be found.
    if (instance != sim::kModuleInstance || !name || !IS_INTRESOURCE(name)) return 0;
    // Requests that the model does not cover stop the run with an error; a return of 0 would look
    // to the program like an ordinary Win32 failure.
    if (type != IMAGE_ICON || flags != 0 || width < 0 || height < 0) {
        throw Error("LoadImageA of type " + std::to_string(type) + ", " + std::to_string(width) +
                    " x " + std::to_string(height) + ", flags " + std::to_string(flags) +
                    ": the desktop models an icon of a given size without flags");
    }
    GdiRec r;
    r.kind = GdiKind::Icon;
    r.resourceId = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    r.iconWidth = width;
    r.iconHeight = height;
    // Marks the icon as the program's own, which is what lets DestroyIconImpl free it.
    r.ownIcon = true;
    return NewObject(r);
}

// Only an icon of LoadImageA is the program's to free, once.
BOOL DestroyIconImpl(HICON icon) {
    GdiRec* r = Obj(icon);
    if (!r || r->kind != GdiKind::Icon || !r->ownIcon) return FALSE;
    r->alive = false;
    return TRUE;
}

// ---------------------------------------------------------------- shell
BOOL ShellNotifyImpl(DWORD message, const NOTIFYICONDATAA* data) {
    Desktop& d = D();
    if (!data) return FALSE;
    if (data->cbSize != kNotifyIconSize) return FALSE;
    sim::TrayIcon* existing = FindIcon(data->hWnd, data->uID);
    switch (message) {
        case NIM_ADD: {
            // Fails while no taskbar runs, and for a window and id that already have an icon:
            // adding again does not update the first one.
            if (!d.taskbarRunning || existing) return FALSE;
            sim::TrayIcon icon;
            icon.window = data->hWnd;
            icon.id = data->uID;
            ApplyIconFields(icon, data);
            d.tray.push_back(icon);
            return TRUE;
        }
        case NIM_DELETE:
            if (!existing) return FALSE;
            // Unlike graphics objects, a removed icon leaves no record behind. The pointer from
            // FindIcon is turned into an index, because erase needs an iterator.
            d.tray.erase(d.tray.begin() + (existing - d.tray.data()));
            return TRUE;
        default:
            // The program only adds and deletes its icon.
            throw Error("Shell_NotifyIconA message " + std::to_string(message) +
                        " is not modelled");
    }
}

}  // namespace sim::detail

namespace sim {

using namespace detail;

bool IsMenu(HMENU menu) { return MenuAlive(menu); }

// The result is a copy of the menu as it is now; later changes by the program do not reach it.
std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> out;
    CollectItems(menu, out, 0);
    return out;
}

std::vector<MenuItem> MenuBar(HWND window) {
    WindowRec* w = AnyWin(window);
    // An unknown window is an error of the caller and throws, while a window without a live menu
    // gives an empty list.
    if (!w) throw Error("no window was ever made with handle " + std::to_string(window));
    return MenuItems(w->menu);
}

int LiveObjects(Object kind) {
    Desktop& d = D();
    // Menus have their own table, so they are counted apart from the graphics objects.
    if (kind == Object::Menu) {
        int n = 0;
        for (auto& [h, m] : d.menus) n += m.alive ? 1 : 0;
        return n;
    }
    GdiKind k = GdiKind::Font;
    switch (kind) {
        case Object::Font:
            k = GdiKind::Font;
            break;
        case Object::Brush:
            k = GdiKind::Brush;
            break;
        case Object::Bitmap:
            k = GdiKind::Bitmap;
            break;
        case Object::WindowDC:
            k = GdiKind::WindowDC;
            break;
        case Object::PaintDC:
            k = GdiKind::PaintDC;
            break;
        case Object::MemoryDC:
            k = GdiKind::MemoryDC;
            break;
        // Answered above already; the case is here so that the switch names each kind.
        case Object::Menu:
            break;
    }
    int n = 0;
    for (auto& [h, r] : d.objects) n += (r.alive && r.kind == k) ? 1 : 0;
    return n;
}

// Searches the table directly and not through Obj, so that a font the program has deleted can
// still be examined.
std::optional<FontRecord> Font(HFONT font) {
    auto it = D().objects.find(font);
    if (it == D().objects.end() || it->second.kind != GdiKind::Font) return std::nullopt;
    FontRecord f = it->second.font;
    // Deletion clears the flag of the object's record, not the one inside the font, so the copy is
    // given the current state here.
    f.alive = it->second.alive;
    return f;
}

// Answers for deleted brushes too; the colour alone does not tell whether the brush is still
// alive.
std::optional<win::COLORREF> BrushColor(win::HBRUSH brush) {
    auto it = D().objects.find(brush);
    if (it == D().objects.end() || it->second.kind != GdiKind::Brush) return std::nullopt;
    return it->second.color;
}

// Describes shared icons as well as those of LoadImageA, alive or not; the record's last two
// fields tell which. A cursor's handle gives nothing.
std::optional<IconRecord> Icon(HICON icon) {
    auto it = D().objects.find(icon);
    if (it == D().objects.end() || it->second.kind != GdiKind::Icon) return std::nullopt;
    const GdiRec& r = it->second;
    return IconRecord{r.resourceId, r.iconWidth, r.iconHeight, r.ownIcon, r.alive};
}

// These three return copies, so a caller can hold on to one and compare it with a later state.
std::vector<Blit> Blits() { return D().blits; }

std::vector<TrayIcon> TrayIcons() { return D().tray; }

std::vector<ShellExecution> ShellExecutions() { return D().shellExecutions; }

// The name is looked up in lower case, so its case does not matter. Asking does not register it:
// an unknown name gives 0.
UINT RegisteredMessage(const std::string& name) {
    auto it = D().atoms.find(Lower(name));
    return it == D().atoms.end() ? 0 : it->second;
}

namespace {

// The shell, another program, sends the icon's window its callback message
// for each mouse message: handled in the thread's next wait, as under Wine.
bool TrayMouse(HWND window, UINT id, std::initializer_list<UINT> mouse) {
    TrayIcon* icon = FindIcon(window, id);
    // Nothing is sent if the icon is missing, was added without a callback message, or belongs to
    // a window that no longer exists; the caller learns this from the false.
    if (!icon || !(icon->flags & NIF_MESSAGE) || !Win(window)) return false;
    UINT callback = icon->callbackMessage;
    // Each message carries the icon's id as wParam and the mouse message as lParam. A left click
    // on icon 1 thus queues three callbacks, all with wParam 1, and lParam WM_MOUSEMOVE,
    // WM_LBUTTONDOWN and WM_LBUTTONUP in turn.
    for (UINT m : mouse) D().incoming.push_back({window, callback, id, static_cast<LPARAM>(m)});
    return true;
}

}  // namespace

// The pointer reaches the icon before it can press it, hence the move first. Any button but the
// left is sent as the right one.
bool ClickTrayIcon(HWND window, UINT id, Button button) {
    if (button == Button::Left) {
        return TrayMouse(window, id, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    }
    return TrayMouse(window, id, {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP});
}

// The second press comes as a DBLCLK message and not as a second DOWN. The program has seen a
// complete single click by then, and one more UP follows.
bool DoubleClickTrayIcon(HWND window, UINT id, Button button) {
    if (button == Button::Left) {
        return TrayMouse(
            window, id,
            {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
    }
    return TrayMouse(window, id,
                     {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP});
}

bool HoverTrayIcon(HWND window, UINT id) { return TrayMouse(window, id, {WM_MOUSEMOVE}); }

// The icons vanish without any message to their windows. Until RestartTaskbar runs, each NIM_ADD
// fails.
void StopTaskbar() {
    D().tray.clear();
    D().taskbarRunning = false;
}

// The new taskbar starts empty. The icons of before are not restored: a program that wants its
// icon back has to add it again when it handles the broadcast.
void RestartTaskbar() {
    Desktop& d = D();
    d.tray.clear();
    d.taskbarRunning = true;
    // The new shell's broadcast comes from another program: it reaches each
    // top-level window as a sent message, handled inside the thread's wait.
    UINT message = AddAtom("TaskbarCreated");
    // The message is queued in the order of the window list and is handled later, not during this
    // call. The taskbar already runs by then, so an icon added in answer is accepted.
    for (HWND h : d.zorder) {
        WindowRec* w = Win(h);
        if (w && !w->foreign) d.incoming.push_back({h, message, 0, 0});
    }
}

}  // namespace sim

// ---------------------------------------------------------------- namespace win
// The entry points of this area, as platform/win32/win32_resources.cpp has them:
// each records the program's call, then does the work.
using namespace sim::detail;

namespace win {

// Pairs the name of the entry point with the value it returns when the call is made to fail. The
// other failable calls below have such a constant too.
const Failure<HMENU> kCreateMenuFailure{"CreateMenu", 0};
HMENU CreateMenu() {
    // The pattern of the failable entry points: note the arguments, ask Failed, and only then do
    // the work. A call that is made to fail thus leaves the desktop unchanged, and its arguments
    // have been noted by then.
    FailableCall call(kCreateMenuFailure);
    if (call.Failed()) return call.Failure();
    return call.Return(CreateMenuImpl(false));
}

const Failure<HMENU> kCreatePopupMenuFailure{"CreatePopupMenu", 0};
HMENU CreatePopupMenu() {
    FailableCall call(kCreatePopupMenuFailure);
    if (call.Failed()) return call.Failure();
    return call.Return(CreateMenuImpl(true));
}

const Failure<BOOL> kInsertMenuItemAFailure{"InsertMenuItemA", FALSE};
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    FailableCall call(kInsertMenuItemAFailure);
    call.Int("menu", H(menu)).Int("item", item).Int("byPosition", byPosition);
    // The fields can be read only when the structure is given; a null one is noted as 0 and then
    // refused by InsertMenuItemImpl.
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
    if (call.Failed()) return call.Failure();
    return call.Return(InsertMenuItemImpl(menu, item, byPosition, info));
}

const Failure<BOOL> kSetMenuFailure{"SetMenu", FALSE};
BOOL SetMenu(HWND window, HMENU menu) {
    FailableCall call(kSetMenuFailure);
    call.Int("window", H(window)).Int("menu", H(menu));
    if (call.Failed()) return call.Failure();
    return call.Return(SetMenuImpl(window, menu));
}

const Failure<BOOL> kDestroyMenuFailure{"DestroyMenu", FALSE};
BOOL DestroyMenu(HMENU menu) {
    FailableCall call(kDestroyMenuFailure);
    call.Int("menu", H(menu));
    if (call.Failed()) return call.Failure();
    return call.Return(DestroyMenuImpl(menu));
}

const Failure<HICON> kLoadIconAFailure{"LoadIconA", 0};
HICON LoadIconA(HINSTANCE instance, const char* name) {
    FailableCall call(kLoadIconAFailure);
    // The name may be a number carried in the pointer, so it goes through Name and not through
    // Text as ordinary strings do.
    call.Int("instance", H(instance)).Name("name", name);
    if (call.Failed()) return call.Failure();
    return call.Return(LoadSharedImpl(instance, name, GdiKind::Icon));
}

const Failure<HICON> kLoadImageAFailure{"LoadImageA", 0};
HICON LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height,
                 UINT flags) {
    FailableCall call(kLoadImageAFailure);
    call.Int("instance", H(instance))
        .Name("name", name)
        .Int("type", type)
        .Int("width", width)
        .Int("height", height)
        .Int("flags", flags);
    if (call.Failed()) return call.Failure();
    return call.Return(LoadImageImpl(instance, name, type, width, height, flags));
}

const Failure<BOOL> kDestroyIconFailure{"DestroyIcon", FALSE};
BOOL DestroyIcon(HICON icon) {
    FailableCall call(kDestroyIconFailure);
    call.Int("icon", H(icon));
    if (call.Failed()) return call.Failure();
    return call.Return(DestroyIconImpl(icon));
}

const Failure<HCURSOR> kLoadCursorAFailure{"LoadCursorA", 0};
HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    FailableCall call(kLoadCursorAFailure);
    call.Int("instance", H(instance)).Name("name", name);
    if (call.Failed()) return call.Failure();
    return call.Return(LoadSharedImpl(instance, name, GdiKind::Cursor));
}

const Failure<HBITMAP> kLoadBitmapAFailure{"LoadBitmapA", 0};
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) {
    FailableCall call(kLoadBitmapAFailure);
    call.Int("instance", H(instance)).Name("name", name);
    if (call.Failed()) return call.Failure();
    return call.Return(LoadBitmapImpl(instance, name));
}

DWORD GetSysColor(int index) {
    ApiCall call("GetSysColor");
    call.Int("index", index);
    // The button face is the one colour modelled; any other index gives 0, which is also black.
    return call.Return<DWORD>(index == COLOR_BTNFACE ? sim::kButtonFaceColor : 0);
}

const Failure<HDC> kBeginPaintFailure{"BeginPaint", 0};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    FailableCall call(kBeginPaintFailure);
    call.Int("window", H(window));
    if (call.Failed()) return call.Failure();
    return call.Return(BeginPaintImpl(window, paint));
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    ApiCall call("EndPaint");
    // The handle is read before the work is done, and only if the structure is there; EndPaintImpl
    // accepts a null one.
    call.Int("window", H(window)).Int("paint.hdc", paint ? H(paint->hdc) : 0);
    return call.Return(EndPaintImpl(window, paint));
}

const Failure<HDC> kGetDCFailure{"GetDC", 0};
HDC GetDC(HWND window) {
    FailableCall call(kGetDCFailure);
    call.Int("window", H(window));
    if (call.Failed()) return call.Failure();
    return call.Return(GetDCImpl(window));
}

const Failure<int> kReleaseDCFailure{"ReleaseDC", 0};
int ReleaseDC(HWND window, HDC dc) {
    FailableCall call(kReleaseDCFailure);
    call.Int("window", H(window)).Int("dc", H(dc));
    if (call.Failed()) return call.Failure();
    return call.Return(ReleaseDCImpl(window, dc));
}

int lstrcmpA(const char* first, const char* second) {
    ApiCall call("lstrcmpA");
    call.Text("first", first).Text("second", second);
    // A null string sorts before any other: two nulls give 0, null against "a" gives -1, and "a"
    // against null gives 1.
    if (!first || !second) return call.Return(first == second ? 0 : (first ? 1 : -1));
    if (std::strcmp(first, second) == 0) return call.Return(0);
    // A word sort as the user's locale gives it: case matters last.
    int folded = 0;
    for (std::size_t i = 0;; ++i) {
        // The cast matters for bytes above 127: where char is signed they would be negative, which
        // tolower does not accept.
        int a = std::tolower(static_cast<unsigned char>(first[i]));
        int b = std::tolower(static_cast<unsigned char>(second[i]));
        // The first difference without regard to case decides: "apple" comes before "Banana",
        // although 'B' is the smaller byte. The terminating zero takes part, so "ab" comes before
        // "abc".
        if (a != b) {
            folded = a < b ? -1 : 1;
            break;
        }
        if (a == 0) break;
    }
    if (folded) return call.Return(folded);
    // Reached only by strings that differ in case alone. Capitals have the smaller bytes in ASCII,
    // so the sign of strcmp is turned round: for "a" against "A" strcmp is positive and the answer
    // is -1.
    return call.Return(std::strcmp(first, second) > 0 ? -1 : 1);  // lower case first
}

// Arithmetic only, as KERNEL32's: not one of the calls the record keeps.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product of two ints fits in 64 bits. The divisor is widened before abs as well, since
    // the smallest int has no positive counterpart in 32 bits.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = std::abs(static_cast<std::int64_t>(denominator)) / 2;
    // Half the divisor the product's way, then a division that truncates:
    // rounded half away from zero.
    const std::int64_t result = (product + (product < 0 ? -half : half)) / denominator;
    // A result that does not fit gives -1, like a divisor of 0. Callers cannot tell either from a
    // true result of -1.
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

const Failure<HINSTANCE> kGetModuleHandleAFailure{"GetModuleHandleA", 0};
HINSTANCE GetModuleHandleA(const char* moduleName) {
    FailableCall call(kGetModuleHandleAFailure);
    call.Text("moduleName", moduleName);
    if (call.Failed()) return call.Failure();
    // A null name asks for the program's own module, the only one that is known here; any named
    // module is reported as not found.
    return call.Return<HINSTANCE>(moduleName ? 0 : sim::kModuleInstance);
}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    ApiCall call("SetUnhandledExceptionFilter");
    call.Int("filter", P(reinterpret_cast<const void*>(filter)));
    // The old filter is read before it is replaced, so that the caller can put it back later.
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = D().exceptionFilter;
    D().exceptionFilter = filter;
    return previous;
}

void ExitProcess(UINT exitCode) {
    {
        ApiCall call("ExitProcess");
        call.Int("exitCode", exitCode);
    }
    // Stored before the throw, as nothing after it runs.
    D().exitCode = exitCode;
    // Does not return to the program: the exception unwinds its frames up to whoever runs it and
    // carries the exit code along.
    throw sim::ProcessExit{exitCode};
}

const Failure<HFONT> kCreateFontAFailure{"CreateFontA", 0};
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    FailableCall call(kCreateFontAFailure);
    call.Int("height", height).Int("width", width).Int("escapement", escapement);
    call.Int("orientation", orientation).Int("weight", weight).Int("italic", italic);
    call.Int("underline", underline).Int("strikeOut", strikeOut).Int("charSet", charSet);
    call.Int("outPrecision", outPrecision).Int("clipPrecision", clipPrecision);
    call.Int("quality", quality).Int("pitchAndFamily", pitchAndFamily).Text("faceName", faceName);
    if (call.Failed()) return call.Failure();
    // The request is kept as it was asked, with no choice of a matching font. The sign of the
    // height is kept as well; GetTextExtentImpl drops it when it measures.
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
    // A std::string cannot be made from a null pointer, so a missing face name becomes an empty
    // one.
    f.faceName = faceName ? faceName : "";
    return call.Return(CreateFontImpl(f));
}

const Failure<HBRUSH> kCreateSolidBrushFailure{"CreateSolidBrush", 0};
HBRUSH CreateSolidBrush(COLORREF color) {
    FailableCall call(kCreateSolidBrushFailure);
    call.Int("color", color);
    if (call.Failed()) return call.Failure();
    return call.Return(CreateSolidBrushImpl(color));
}

const Failure<BOOL> kDeleteObjectFailure{"DeleteObject", FALSE};
BOOL DeleteObject(HGDIOBJ object) {
    FailableCall call(kDeleteObjectFailure);
    call.Int("object", H(object));
    if (call.Failed()) return call.Failure();
    return call.Return(DeleteObjectImpl(object));
}

const Failure<HDC> kCreateCompatibleDCFailure{"CreateCompatibleDC", 0};
HDC CreateCompatibleDC(HDC dc) {
    FailableCall call(kCreateCompatibleDCFailure);
    call.Int("dc", H(dc));
    if (call.Failed()) return call.Failure();
    return call.Return(CreateCompatibleDCImpl(dc));
}

const Failure<HGDIOBJ> kSelectObjectFailure{"SelectObject", 0};
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    FailableCall call(kSelectObjectFailure);
    call.Int("dc", H(dc)).Int("object", H(object));
    if (call.Failed()) return call.Failure();
    return call.Return(SelectObjectImpl(dc, object));
}

const Failure<BOOL> kBitBltFailure{"BitBlt", FALSE};
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    FailableCall call(kBitBltFailure);
    call.Int("target", H(target)).Int("x", x).Int("y", y).Int("width", width);
    call.Int("height", height).Int("source", H(source)).Int("sourceX", sourceX);
    call.Int("sourceY", sourceY).Int("rop", rop);
    if (call.Failed()) return call.Failure();
    return call.Return(BitBltImpl(target, x, y, width, height, source, sourceX, sourceY, rop));
}

const Failure<BOOL> kStretchBltFailure{"StretchBlt", FALSE};
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    FailableCall call(kStretchBltFailure);
    call.Int("target", H(target)).Int("x", x).Int("y", y).Int("width", width);
    call.Int("height", height).Int("source", H(source)).Int("sourceX", sourceX);
    call.Int("sourceY", sourceY).Int("sourceWidth", sourceWidth);
    call.Int("sourceHeight", sourceHeight).Int("rop", rop);
    if (call.Failed()) return call.Failure();
    return call.Return(StretchBltImpl(target, x, y, width, height, source, sourceX, sourceY,
                                      sourceWidth, sourceHeight, rop));
}

const Failure<int> kSetStretchBltModeFailure{"SetStretchBltMode", 0};
int SetStretchBltMode(HDC dc, int mode) {
    FailableCall call(kSetStretchBltModeFailure);
    call.Int("dc", H(dc)).Int("mode", mode);
    if (call.Failed()) return call.Failure();
    return call.Return(SetStretchBltModeImpl(dc, mode));
}

const Failure<BOOL> kSetBrushOrgExFailure{"SetBrushOrgEx", FALSE};
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    FailableCall call(kSetBrushOrgExFailure);
    // Of the pointer just its presence is noted, as 1 or 0, not the address.
    call.Int("dc", H(dc)).Int("x", x).Int("y", y).Int("previous", previous ? 1 : 0);
    if (call.Failed()) return call.Failure();
    return call.Return(SetBrushOrgExImpl(dc, x, y, previous));
}

const Failure<int> kGetDeviceCapsFailure{"GetDeviceCaps", 0};
int GetDeviceCaps(HDC dc, int index) {
    FailableCall call(kGetDeviceCapsFailure);
    call.Int("dc", H(dc)).Int("index", index);
    if (call.Failed()) return call.Failure();
    return call.Return(GetDeviceCapsImpl(dc, index));
}

const Failure<BOOL> kGetTextExtentPoint32AFailure{"GetTextExtentPoint32A", FALSE};
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
    FailableCall call(kGetTextExtentPoint32AFailure);
    // The text need not end in a zero, so exactly count bytes are taken. The test for count > 0
    // comes first, because a negative count would turn into a huge length.
    call.Int("dc", H(dc)).Bytes("text", text && count > 0 ? std::string(text, count) : "");
    call.Int("count", count);
    if (call.Failed()) return call.Failure();
    const BOOL measured = GetTextExtentImpl(dc, text, count, size);
    // The size is noted only after a successful measurement; otherwise the pointer may be null or
    // its fields unset.
    if (measured) call.Int("out.cx", size->cx).Int("out.cy", size->cy);
    return call.Return(measured);
}

const Failure<BOOL> kDeleteDCFailure{"DeleteDC", FALSE};
BOOL DeleteDC(HDC dc) {
    FailableCall call(kDeleteDCFailure);
    call.Int("dc", H(dc));
    if (call.Failed()) return call.Failure();
    return call.Return(DeleteDCImpl(dc));
}

const Failure<BOOL> kShellNotifyIconAFailure{"Shell_NotifyIconA", FALSE};
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
    FailableCall call(kShellNotifyIconAFailure);
    call.Int("message", message);
    if (data) {
        // Bounded by the field, as the tip may have no terminator.
        std::size_t tipLength = strnlen(data->szTip, sizeof data->szTip);
        // Tells whether the rest of the field, from the terminator on, is zero. For "Hi" the bytes
        // 2 to 63 are checked; a tip that fills all 64 leaves nothing to check and counts as true.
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
    if (call.Failed()) return call.Failure();
    // A message other than add or delete throws from here, after its arguments have been noted.
    return call.Return(ShellNotifyImpl(message, data));
}

// The shell's "file not found".
const Failure<HINSTANCE> kShellExecuteAFailure{"ShellExecuteA", 2};
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    FailableCall call(kShellExecuteAFailure);
    call.Int("owner", H(owner)).Text("operation", operation).Text("file", file);
    call.Text("parameters", parameters)
        .Text("directory", directory)
        .Int("showCommand", showCommand);
    // Win32 reports success with a value above 32 and an error with a lower one, so 42 reads as
    // started and the 2 above as failed.
    constexpr HINSTANCE kStarted = 42;
    if (call.Failed()) return call.Failure();
    // Nothing is launched: the request is kept in a list that ShellExecutions hands out. Only
    // calls that were not made to fail get there.
    sim::ShellExecution e;
    e.owner = owner;
    // A null argument is left out, so its field keeps the value it was made with.
    if (operation) e.operation = operation;
    if (file) e.file = file;
    if (parameters) e.parameters = parameters;
    if (directory) e.directory = directory;
    e.showCommand = showCommand;
    D().shellExecutions.push_back(e);
    return call.Return(kStarted);
}

}  // namespace win
