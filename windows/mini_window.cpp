// The mini window, all of it: its row for the host, a drop-down list of the
// captured windows with a show and a hide button, topmost at the main window's
// corner while the main window hides.
#include <cstdint>

#include "behaviours/secondary_host.h"
#include "behaviours/show_hide.h"
#include "behaviours/tray.h"
#include "core/captured_windows.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "state/screen_dpi.h"
#include "toolkit/byte_buffer.h"
#include "toolkit/window_helpers.h"
#include "windows/secondary_windows.h"

namespace mikazuki {

using namespace win;

namespace {

// Its name in the list of secondary windows, and its caption while it is made.
const char kMiniWindowKey[] = "small";
// The caption it shows once made.
const char kMiniCaption[] = "縮小";

const ControlRow kMiniControls[] = {
    {IDC_MINI_LIST, "COMBOBOX", "",
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST, 0, 68, 1, 131, 56},
    {IDC_MINI_SHOW, "BUTTON", "表示", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE, 2, 3,
     61, 25},
    {IDC_MINI_HIDE, "BUTTON", "非表示", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE, 2,
     31, 61, 25},
};

// Entry i of the main list is the label of slot i.
void CopyMainListEntries(HWND mini) {
    const std::int32_t count = CapturedCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const LRESULT length = SendDlgItemMessageA(program.mainWindow, IDC_MAIN_LIST, LB_GETTEXTLEN,
                                                   static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;  // the list lacks it (labels are never empty)
        const ByteBuffer text = ZeroedBytes(static_cast<std::size_t>(length) + 1);
        if (!text) continue;
        SendDlgItemMessageA(program.mainWindow, IDC_MAIN_LIST, LB_GETTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text.get()));
        SendDlgItemMessageA(mini, IDC_MINI_LIST, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.get()));
    }
}

void ShowChosenWindow(HWND) { ApplyToListedWindow(ListSource::kDropDownList, ListCommand::kShow); }
void HideChosenWindow(HWND) { ApplyToListedWindow(ListSource::kDropDownList, ListCommand::kHide); }

const CommandRow kMiniCommands[] = {
    {IDC_MINI_SHOW, true, ShowChosenWindow},
    {IDC_MINI_HIDE, true, HideChosenWindow},
};

void InitMiniWindow(HWND window) {
    SetWindowTextA(window, kMiniCaption);
    KillTimer(program.mainWindow, kKeepVisibleTimer);
    ShowWindow(program.mainWindow, SW_HIDE);
    RECT mainRect{};
    GetWindowRect(program.mainWindow, &mainRect);
    CopyMainListEntries(window);
    // At the main window's corner, unless that would put a part of it off the
    // work area (the main window moved partly off the screen, say).
    RECT miniRect{};
    GetWindowRect(window, &miniRect);
    const POINT corner = KeptInsideWorkArea(
        mainRect.left, mainRect.top, static_cast<std::int64_t>(miniRect.right) - miniRect.left,
        static_cast<std::int64_t>(miniRect.bottom) - miniRect.top);
    SetWindowPos(window, HWND_TOPMOST, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void RestoreMainWindow() {
    ShowWindow(program.mainWindow, SW_SHOWNORMAL);
    SetTimer(program.mainWindow, kKeepVisibleTimer, kKeepVisiblePeriod, nullptr);
}

LRESULT MiniWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            CreateControls(window, kMiniControls, program.miniFont);
            InitMiniWindow(window);
            return 0;
        case WM_COMMAND:
            RunCommand(window, wParam, kMiniCommands);
            return 0;
        case WM_CLOSE:
            CloseSecondaryWindow(window, 0);
            return 0;
        case WM_DESTROY:
            RestoreMainWindow();
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// The host makes it from this row: a tool window, with no icon of its own.
const SecondaryWindowRow kMiniWindowRow = {
    kMiniWindowKey, kMiniWindowKey,      208,  81, WS_EX_TOOLWINDOW,
    MiniWindowProc, &program.miniWindow, false};

}  // namespace mikazuki
