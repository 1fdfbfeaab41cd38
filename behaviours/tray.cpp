// Tray mode: the main window hidden, an icon in the notification area standing
// in for it; and the keep-visible timer that shows the main window otherwise.
#include "behaviours/tray.h"

#include <cstring>

#include "resources/resource.h"
#include "state/program_state.h"

namespace mikazuki {

using namespace win;

namespace {

const char kTaskbarCreatedName[] = "TaskbarCreated";
const char kTrayTip[] = "Sandglass";
constexpr UINT kTrayFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

NOTIFYICONDATAA EmptyIconRecord() {
    NOTIFYICONDATAA record;
    std::memset(&record, 0, sizeof record);
    record.cbSize = sizeof record;  // the record's first, 88-byte layout (platform.h)
    record.hWnd = program.mainWindow;
    record.uID = kTrayIconId;
    return record;
}

// The icon goes, the main window comes back with its keep-visible timer.
void LeaveTrayMode() {
    NOTIFYICONDATAA record = EmptyIconRecord();
    Shell_NotifyIconA(NIM_DELETE, &record);
    SetTimer(program.mainWindow, kKeepVisibleTimer, kKeepVisiblePeriod, nullptr);
    SetWindowPos(program.mainWindow, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

}  // namespace

void TrayFilter(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        program.taskbarCreatedMessage = RegisterWindowMessageA(kTaskbarCreatedName);
    } else if (program.taskbarCreatedMessage != 0 && message == program.taskbarCreatedMessage) {
        EnterTrayMode();
    }
    // The icon's left-button press arrives as wParam = icon id, lParam = the mouse message.
    if (wParam == kTrayIconId && lParam == static_cast<LPARAM>(WM_LBUTTONDOWN)) LeaveTrayMode();
}

void EnterTrayMode() {
    NOTIFYICONDATAA record = EmptyIconRecord();
    record.uFlags = kTrayFlags;
    record.uCallbackMessage = kTrayCallbackMessage;
    record.hIcon = program.trayIcon;  // loaded at the small-icon size with the shared resources
    std::memcpy(record.szTip, kTrayTip, sizeof kTrayTip);
    Shell_NotifyIconA(NIM_ADD, &record);
    SetWindowPos(program.mainWindow, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW);
    KillTimer(program.mainWindow, kKeepVisibleTimer);
}

void KeepVisibleTick() { ShowWindow(program.mainWindow, SW_SHOWNORMAL); }

}  // namespace mikazuki
