#include "state/shared_resources.h"

#include <cstddef>
#include <iterator>

#include "resources/resource.h"
#include "state/program_state.h"
#include "state/screen_dpi.h"
#include "toolkit/window_helpers.h"

namespace mikazuki {

using namespace win;

namespace {

// The arguments of CreateFontA, in its order.
struct FontRow {
    int height;  // at 96 dpi; negative: the character height
    int width;
    int escapement;
    int orientation;
    int weight;
    DWORD italic;
    DWORD underline;
    DWORD strikeOut;
    DWORD charSet;
    DWORD outPrecision;
    DWORD clipPrecision;
    DWORD quality;
    DWORD pitchAndFamily;
    const char* faceName;
};

const FontRow kSharedFont = {-12,
                             0,
                             0,
                             0,
                             FW_NORMAL,
                             0,
                             0,
                             0,
                             SHIFTJIS_CHARSET,
                             OUT_STROKE_PRECIS,
                             CLIP_STROKE_PRECIS,
                             DRAFT_QUALITY,
                             FF_SWISS | DEFAULT_PITCH,
                             "ＭＳ Ｐゴシック"};

// One font of that row for each window, made and freed in this order.
HFONT* const kWindowFonts[] = {&program.mainFont, &program.aboutFont, &program.miniFont};

// One item of a popup menu.
struct MenuItemRow {
    const char* text;
    UINT id;
};

// One popup of the menu bar, with its items, in the order the user sees them.
struct PopupRow {
    const char* text;
    HMENU* popup;  // where the program keeps its handle
    const MenuItemRow* items;
    std::size_t itemCount;
};

const MenuItemRow kWindowItems[] = {{"縮小", IDM_MINI_WINDOW}, {"タスクトレイに格納", IDM_TRAY}};
const MenuItemRow kAboutItems[] = {{"Version情報", IDM_ABOUT}};
const PopupRow kMenuBar[] = {
    {"ウインドウ", &program.windowPopup, kWindowItems, std::size(kWindowItems)},
    {"ソフトについて", &program.aboutPopup, kAboutItems, std::size(kAboutItems)},
};

// Both icon groups at the small-icon size the system gives for its dpi, so
// that the captions and the notification area show an image drawn for it
// rather than one shrunk from the large icon.
void LoadSmallIcons() {
    const int width = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    const HINSTANCE module = GetModuleHandleA(nullptr);
    program.smallIcon =
        LoadImageA(module, MAKEINTRESOURCEA(IDI_MIKAZUKI), IMAGE_ICON, width, height, 0);
    program.trayIcon = LoadImageA(module, MAKEINTRESOURCEA(IDI_TRAY), IMAGE_ICON, width, height, 0);
}

HFONT CreateFontFrom(const FontRow& f) {
    return CreateFontA(Scaled(f.height), f.width, f.escapement, f.orientation, f.weight, f.italic,
                       f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision,
                       f.quality, f.pitchAndFamily, f.faceName);
}

// Each insertion goes in front of the items already there, so the bar and
// every popup are built from their last row to their first.
void BuildMenus() {
    program.menuBar = CreateMenu();
    for (std::size_t p = std::size(kMenuBar); p-- > 0;) {
        const PopupRow& row = kMenuBar[p];
        const HMENU popup = *row.popup = CreatePopupMenu();
        for (std::size_t i = row.itemCount; i-- > 0;) {
            InsertMenuEntry(popup, 0, MF_BYPOSITION, row.items[i].text, row.items[i].id, 0, 0);
        }
        InsertMenuEntry(program.menuBar, 0, MF_BYPOSITION, row.text, 0, popup, 0);
    }
}

}  // namespace

void CreateSharedResources() {
    ReadScreenDpi();
    LoadSmallIcons();
    for (HFONT* font : kWindowFonts) *font = CreateFontFrom(kSharedFont);
    program.buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    BuildMenus();
}

void ReleaseSharedResources() {
    DestroyMenu(program.menuBar);  // takes both popups with it
    for (HFONT* font : kWindowFonts) DeleteObject(*font);
    DeleteObject(program.buttonFaceBrush);
    DestroyIcon(program.smallIcon);
    DestroyIcon(program.trayIcon);
}

}  // namespace mikazuki
