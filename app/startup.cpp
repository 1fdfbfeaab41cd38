// Start-up, the resources that live as long as the program, the main message
// loop and the end of the process.
#include "app/startup.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/main_window.h"
#include "app/tray.h"
#include "core/captured_windows.h"
#include "resources/resource.h"

namespace mikazuki {

using namespace win;

HFONT mainFont;
HFONT aboutFont;
HFONT miniFont;
HBRUSH buttonFaceBrush;
HMENU menuBar;
HMENU aboutPopup;
HMENU windowPopup;
const char* versionText = "";

namespace {

const char kFontFace[] = "ＭＳ Ｐゴシック";
const char kDialogClassName[] = "NORMALDLG";
const char kMainClassName[] = "NORMAL0";
const char kCreationCaption[] = "PaneSweeper";
constexpr DWORD kMainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr int kMainWindowWidth = 425;
constexpr int kMainWindowHeight = 300;
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
constexpr UINT kMenuItemInfoSize = 44;
constexpr UINT kClassRecordSize = 48;

WNDCLASSEXA dialogClassRecord;
WNDCLASSEXA mainClassRecord;
MSG loopMessage;
BOOL lastGetMessageResult;

HFONT CreateSharedFont() {
    return CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STROKE_PRECIS,
                       CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS | DEFAULT_PITCH, kFontFace);
}

// Each insertion goes in front of the items already there, so every menu
// is built from its last item to its first.
void BuildMenus() {
    menuBar = CreateMenu();
    aboutPopup = CreatePopupMenu();
    InsertMenuEntry(aboutPopup, 0, MF_BYPOSITION, "Version情報", IDM_ABOUT, 0, 0);
    InsertMenuEntry(menuBar, 0, MF_BYPOSITION, "ソフトについて", 0, aboutPopup, 0);
    windowPopup = CreatePopupMenu();
    InsertMenuEntry(windowPopup, 0, MF_BYPOSITION, "タスクトレイに格納", IDM_TRAY, 0, 0);
    InsertMenuEntry(windowPopup, 0, MF_BYPOSITION, "縮小", IDM_MINI_WINDOW, 0, 0);
    InsertMenuEntry(menuBar, 0, MF_BYPOSITION, "ウインドウ", 0, windowPopup, 0);
}

void RegisterDialogClass() {
    dialogClassRecord = WNDCLASSEXA{};
    dialogClassRecord.cbSize = kClassRecordSize;
    dialogClassRecord.style = kClassStyle;
    dialogClassRecord.lpfnWndProc = SecondaryClassProc;
    dialogClassRecord.hInstance = GetModuleHandleA(nullptr);
    dialogClassRecord.hIcon = LoadIconA(0, MAKEINTRESOURCEA(IDI_APPLICATION));
    dialogClassRecord.hCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    dialogClassRecord.hbrBackground = buttonFaceBrush;
    dialogClassRecord.lpszClassName = kDialogClassName;
    dialogClassRecord.hIconSm = LoadIconA(0, MAKEINTRESOURCEA(IDI_WINLOGO));
    RegisterClassExA(&dialogClassRecord);
}

void RegisterMainClass() {
    mainClassRecord = WNDCLASSEXA{};
    mainClassRecord.cbSize = kClassRecordSize;
    mainClassRecord.style = kClassStyle;
    mainClassRecord.lpfnWndProc = MainWindowProc;
    mainClassRecord.hInstance = GetModuleHandleA(nullptr);
    mainClassRecord.hIcon = LoadIconA(mainClassRecord.hInstance, MAKEINTRESOURCEA(IDI_MIKAZUKI));
    mainClassRecord.hCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    mainClassRecord.hbrBackground = buttonFaceBrush;
    mainClassRecord.lpszClassName = kMainClassName;
    mainClassRecord.hIconSm = LoadIconA(mainClassRecord.hInstance, MAKEINTRESOURCEA(IDI_MIKAZUKI));
    RegisterClassExA(&mainClassRecord);
}

HWND CreateMainWindow() {
    return CreateWindowExA(0, kMainClassName, kCreationCaption, kMainWindowStyle, CW_USEDEFAULT,
                           CW_USEDEFAULT, kMainWindowWidth, kMainWindowHeight, 0, 0,
                           GetModuleHandleA(nullptr), nullptr);
}

void RunMainMessageLoop() {
    for (;;) {
        lastGetMessageResult = GetMessageA(&loopMessage, 0, 0, 0);
        if (lastGetMessageResult == 0 || lastGetMessageResult == -1) break;
        TranslateMessage(&loopMessage);
        DispatchMessageA(&loopMessage);
    }
}

// Float to int, truncated toward zero; a value no int can hold is pinned to the range.
int TruncateToInt(float value) {
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::numeric_limits<int>::min();
    }
    if (!(value < static_cast<float>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Centred position along one axis, every step rounded to single precision.
int CentredPosition(int screenSize, LONG low, LONG high) {
    const float a = static_cast<float>(screenSize) / 2.0f;
    const std::int32_t sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(low) +
                                                       static_cast<std::uint32_t>(high));
    const float b = static_cast<float>(sum) / 2.0f;
    const float c = b - static_cast<float>(low);
    const float d = a - c;
    return TruncateToInt(d);
}

int AddOffset(int position, int offset) {
    const std::int64_t moved = static_cast<std::int64_t>(position) + offset;
    if (moved < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (moved > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(moved);
}

}  // namespace

void InsertMenuEntry(HMENU menu, UINT position, UINT byPosition, const char* text, UINT id,
                     HMENU submenu, UINT state) {
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize;
    info.fMask = MIIM_TYPE;
    if (text != nullptr) {
        info.fType = MFT_STRING;
        info.fMask |= MIIM_STATE | MIIM_ID;
        // The menu copies the text; it is never written through this pointer.
        info.dwTypeData = const_cast<char*>(text);
        info.wID = id;
        if (submenu != 0) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu;
        }
        info.fState = state;
    } else {
        info.fType = MFT_SEPARATOR;
    }
    InsertMenuItemA(menu, position, byPosition, &info);
}

void ReleaseSharedResources() {
    DestroyMenu(menuBar);  // takes both popups with it
    DeleteObject(mainFont);
    DeleteObject(aboutFont);
    DeleteObject(miniFont);
    DeleteObject(buttonFaceBrush);
}

int CentreWindow(HWND window, int dx, int dy) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth == 0 || screenHeight == 0) return 0;
    const int x = CentredPosition(screenWidth, rect.left, rect.right);
    const int y = CentredPosition(screenHeight, rect.top, rect.bottom);
    const BOOL moved =
        SetWindowPos(window, HWND_TOP, AddOffset(x, dx), AddOffset(y, dy), 0, 0, SWP_NOSIZE);
    return moved != 0 ? 1 : 0;
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TrayFilter(window, message, wParam, lParam);
    return MainHandler(window, message, wParam, lParam);
}

// Runs when the program dies of an unhandled exception: no captured window may
// stay hidden behind it. The system's own handling follows.
LONG RestoreWindowsOnCrash(void*) {
    RestoreAllCapturedWindows();
    return EXCEPTION_CONTINUE_SEARCH;
}

LRESULT SecondaryClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void ProgramEntry() {
    SetUnhandledExceptionFilter(RestoreWindowsOnCrash);
    mainFont = CreateSharedFont();
    aboutFont = CreateSharedFont();
    miniFont = CreateSharedFont();
    buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    BuildMenus();
    RegisterDialogClass();
    versionText = "";
    RegisterMainClass();
    if (CreateMainWindow() == 0) {
        // No window would ever end the loop: leave at once.
        ReleaseSharedResources();
        ExitProcess(0);
    }
    RunMainMessageLoop();
    // A loop ended without the main window's destroy work (a failed
    // GetMessageA, a stray quit): no captured window may stay hidden.
    if (!mainWindowDestroyed) RestoreAllCapturedWindows();
    ExitProcess(0);
}

}  // namespace mikazuki
