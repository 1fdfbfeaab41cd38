#include "app/shared_resources.h"

#include "app/program_state.h"
#include "app/window_helpers.h"
#include "resources/resource.h"

namespace mikazuki {

using namespace win;

namespace {

const char kFontFace[] = "ＭＳ Ｐゴシック";
constexpr int kFontHeight = -12;  // 12 pixels at 96 dpi, character height

// The system's dpi, as a system-aware program sees it: that of the screen.
void ReadScreenDpi() {
    const HDC screen = GetDC(0);
    if (screen == 0) return;
    program.screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
}

HFONT CreateSharedFont() {
    return CreateFontA(Scaled(kFontHeight), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                       OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                       FF_SWISS | DEFAULT_PITCH, kFontFace);
}

// Each insertion goes in front of the items already there, so every menu
// is built from its last item to its first.
void BuildMenus() {
    program.menuBar = CreateMenu();
    program.aboutPopup = CreatePopupMenu();
    InsertMenuEntry(program.aboutPopup, 0, MF_BYPOSITION, "Version情報", IDM_ABOUT, 0, 0);
    InsertMenuEntry(program.menuBar, 0, MF_BYPOSITION, "ソフトについて", 0, program.aboutPopup, 0);
    program.windowPopup = CreatePopupMenu();
    InsertMenuEntry(program.windowPopup, 0, MF_BYPOSITION, "タスクトレイに格納", IDM_TRAY, 0, 0);
    InsertMenuEntry(program.windowPopup, 0, MF_BYPOSITION, "縮小", IDM_MINI_WINDOW, 0, 0);
    InsertMenuEntry(program.menuBar, 0, MF_BYPOSITION, "ウインドウ", 0, program.windowPopup, 0);
}

}  // namespace

void CreateSharedResources() {
    ReadScreenDpi();
    program.mainFont = CreateSharedFont();
    program.aboutFont = CreateSharedFont();
    program.miniFont = CreateSharedFont();
    program.buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    BuildMenus();
}

void ReleaseSharedResources() {
    DestroyMenu(program.menuBar);  // takes both popups with it
    DeleteObject(program.mainFont);
    DeleteObject(program.aboutFont);
    DeleteObject(program.miniFont);
    DeleteObject(program.buttonFaceBrush);
}

}  // namespace mikazuki
