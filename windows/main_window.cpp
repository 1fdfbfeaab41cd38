// The main window: the list of captured windows, the show and hide controls,
// the capture check box with its instructions, the menu bar and the two timers.
#include "windows/main_window.h"

#include <cstring>

#include "behaviours/hide_marks.h"
#include "behaviours/hover_capture.h"
#include "behaviours/show_hide.h"
#include "behaviours/tray.h"
#include "resources/resource.h"
#include "resources/version.h"
#include "state/program_state.h"
#include "state/screen_dpi.h"
#include "state/shared_resources.h"
#include "toolkit/window_helpers.h"
#include "windows/secondary_windows.h"

namespace mikazuki {

using namespace win;

namespace {

const char kProgramTitle[] = "Mikazuki";
const char kVersion[] = MIKAZUKI_VERSION;
const char kCaptionVersionPrefix[] = " Ver.";

constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
// Up and to the left of the screen's centre, at 96 dpi.
constexpr int kCentreOffset = -150;
constexpr DWORD kRadio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;

const ControlRow kMainControls[] = {
    {IDC_MAIN_LIST, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY,
     WS_EX_STATICEDGE, 9, 82, 399, 109},
    {IDC_SELECTED_TEXT, "STATIC", "選択したウインドウを", kText, 0, 41, 212, 109, 12},
    {IDC_SHOW_RADIO, "BUTTON", "表示", kRadio, 0, 154, 200, 46, 15},
    {IDC_VANISH_RADIO, "BUTTON", "消滅", kRadio, 0, 154, 222, 51, 15},
    {IDC_ACTION_BUTTON, "BUTTON", "させる", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE,
     208, 203, 167, 32},
    {IDC_CAPTURE_CHECK, "BUTTON", "ハンドルを取得する",
     WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_VCENTER | BS_CENTER | BS_AUTOCHECKBOX,
     WS_EX_STATICEDGE, 18, 10, 146, 62},
    {IDC_HINT_1, "STATIC", "←をチェックした状態で、", kText, 0, 168, 13, 126, 12},
    {IDC_HINT_2, "STATIC", "操作したいウインドウ（コントロール）の上に", kText, 0, 168, 28, 219,
     12},
    {IDC_HINT_3, "STATIC", "マウスカーソルを持っていって、", kText, 0, 168, 42, 162, 12},
    {IDC_HINT_4, "STATIC", "Enterを押してください", kText, 0, 168, 57, 112, 12},
};

void ApplyActionButton(HWND) {
    ApplyToListedWindow(ListSource::kMainList, ListCommand::kChosenByRadio);
}
void OpenAboutWindow(HWND main) { OpenSecondaryWindow(main, kAboutWindowRow.key); }
void OpenMiniWindow(HWND main) { OpenSecondaryWindow(main, kMiniWindowRow.key); }
void HideInTray(HWND) { EnterTrayMode(); }

const CommandRow kMainCommands[] = {
    {IDC_ACTION_BUTTON, true, ApplyActionButton},
    {IDM_ABOUT, false, OpenAboutWindow},
    {IDM_MINI_WINDOW, false, OpenMiniWindow},
    {IDM_TRAY, false, HideInTray},
};

void InitMainWindow() {
    std::memcpy(program.versionText, kVersion, sizeof kVersion);
    char caption[sizeof kProgramTitle + sizeof kCaptionVersionPrefix + sizeof kVersion];
    std::strcpy(caption, kProgramTitle);
    std::strcat(caption, kCaptionVersionPrefix);
    std::strcat(caption, program.versionText);
    SetWindowTextA(program.mainWindow, caption);
    SendDlgItemMessageA(program.mainWindow, IDC_SHOW_RADIO, BM_SETCHECK, BST_CHECKED, 0);
    CentreWindow(program.mainWindow, Scaled(kCentreOffset), Scaled(kCentreOffset));
    SetTimer(program.mainWindow, kHoverCaptureTimer, kHoverCapturePeriod, nullptr);
    SetTimer(program.mainWindow, kKeepVisibleTimer, kKeepVisiblePeriod, nullptr);
}

void OnCreate(HWND window) {
    program.mainWindow = window;
    SetMenu(window, program.menuBar);
    CreateControls(window, kMainControls, program.mainFont);
    InitMainWindow();
}

void OnDestroy(HWND window) {
    program.mainWindowDestroyed = true;
    RestoreAllCapturedWindows();
    ReleaseSharedResources();
    PostQuitMessage(0);
    SetMenu(window, 0);
}

void OnTimer(WPARAM timerId) {
    if (timerId == kHoverCaptureTimer) HoverCaptureTick();
    if (timerId == kKeepVisibleTimer) KeepVisibleTick();
}

LRESULT MainHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate(window);
            return 0;
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_COMMAND:
            RunCommand(window, wParam, kMainCommands);
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TrayFilter(window, message, wParam, lParam);
    return MainHandler(window, message, wParam, lParam);
}

}  // namespace mikazuki
