// The mini window: a drop-down list of the captured windows with a show and a
// hide button, topmost at the main window's corner while the main window hides.
#include "secondary/mini_window.h"

#include <cstdint>
#include <cstdlib>

#include "app/controls.h"
#include "app/main_window.h"
#include "app/show_hide.h"
#include "app/startup.h"
#include "app/tray.h"
#include "core/captured_windows.h"
#include "resources/resource.h"
#include "secondary/secondary_host.h"

namespace mikazuki {

using namespace win;

namespace {

const char kMiniCaption[] = "縮小";

const ControlSpec kMiniControls[] = {
    {IDC_MINI_LIST, "COMBOBOX", "",
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST, 0, 68, 1, 131, 56},
    {IDC_MINI_SHOW, "BUTTON", "表示", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE, 2, 3,
     61, 25},
    {IDC_MINI_HIDE, "BUTTON", "非表示", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE, 2,
     31, 61, 25},
};

// Entry i of the main list is the label of slot i.
void CopyMainListEntries() {
    const std::int32_t count = CapturedCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const LRESULT length = SendDlgItemMessageA(mainWindow, IDC_MAIN_LIST, LB_GETTEXTLEN,
                                                   static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;  // the list lacks it (labels are never empty)
        char* text = static_cast<char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
        if (text == nullptr) continue;
        SendDlgItemMessageA(mainWindow, IDC_MAIN_LIST, LB_GETTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageA(miniWindow, IDC_MINI_LIST, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text));
        std::free(text);
    }
}

void OnCommand(WPARAM wParam) {
    if (HIWORD(wParam) != BN_CLICKED) return;
    switch (LOWORD(wParam)) {
        case IDC_MINI_SHOW:
            ApplyToListedWindow(ListSource::kDropDownList, ListCommand::kShow);
            break;
        case IDC_MINI_HIDE:
            ApplyToListedWindow(ListSource::kDropDownList, ListCommand::kHide);
            break;
    }
}

}  // namespace

LRESULT MiniWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            miniWindow = window;
            CreateControls(window, kMiniControls, miniFont);
            InitMiniWindow();
            return 0;
        case WM_COMMAND:
            OnCommand(wParam);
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

void InitMiniWindow() {
    SetWindowTextA(miniWindow, kMiniCaption);
    KillTimer(mainWindow, kKeepVisibleTimer);
    ShowWindow(mainWindow, SW_HIDE);
    RECT mainRect{};
    GetWindowRect(mainWindow, &mainRect);
    CopyMainListEntries();
    SetWindowPos(miniWindow, HWND_TOPMOST, mainRect.left, mainRect.top, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
}

void RestoreMainWindow() {
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    SetTimer(mainWindow, kKeepVisibleTimer, kKeepVisiblePeriod, nullptr);
}

}  // namespace mikazuki
