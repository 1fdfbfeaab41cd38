// Opens a secondary window, runs it in a nested loop with its owner disabled,
// and closes it again.
#include "secondary/secondary_host.h"

#include "app/main_window.h"
#include "resources/resource.h"
#include "secondary/about_window.h"
#include "secondary/mini_window.h"

namespace mikazuki {

using namespace win;

HWND aboutWindow;
HWND miniWindow;

namespace {

const char kAboutKey[] = "Version";
const char kMiniKey[] = "small";
const char kDialogClassName[] = "NORMALDLG";
constexpr DWORD kSecondaryStyle = WS_CAPTION | WS_SYSMENU;
constexpr int kAboutWidth = 350;
constexpr int kAboutHeight = 151;
constexpr int kMiniWidth = 208;
constexpr int kMiniHeight = 81;

// Creates the window into its handle variable, gives it its handler and lets
// it build itself; 0 when it could not be made.
HWND CreateSecondaryWindow(HWND* variable, DWORD exStyle, const char* caption, int width,
                           int height, HWND owner, WNDPROC handler) {
    *variable =
        CreateWindowExA(exStyle, kDialogClassName, caption, kSecondaryStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, width, height, owner, 0, GetModuleHandleA(nullptr), nullptr);
    const HWND window = *variable;
    if (window == 0) return 0;
    // Without its handler the window's close would never end the nested loop.
    if (SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(handler)) == 0) {
        DestroyWindow(window);
        return 0;
    }
    SendMessageA(window, WM_INITDIALOG, 0, 0);
    return window;
}

HWND OpenAbout(HWND owner) {
    if (CreateSecondaryWindow(&aboutWindow, 0, kAboutKey, kAboutWidth, kAboutHeight, owner,
                              AboutWindowProc) == 0) {
        return 0;
    }
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MIKAZUKI));
    SendMessageA(aboutWindow, WM_SETICON, ICON_SMALL, icon);
    ShowWindow(aboutWindow, SW_SHOW);
    return aboutWindow;
}

HWND OpenMini(HWND owner) {
    if (CreateSecondaryWindow(&miniWindow, WS_EX_TOOLWINDOW, kMiniKey, kMiniWidth, kMiniHeight,
                              owner, MiniWindowProc) == 0) {
        return 0;
    }
    ShowWindow(miniWindow, SW_SHOW);
    return miniWindow;
}

}  // namespace

std::int32_t OpenSecondaryWindow(HWND owner, const char* key) {
    HWND secondary = 0;
    if (lstrcmpA(key, kAboutKey) == 0) {
        secondary = OpenAbout(owner);
    } else if (lstrcmpA(key, kMiniKey) == 0) {
        secondary = OpenMini(owner);
    } else {
        return 0;
    }
    // With no window there is nothing that could ever end the loop.
    if (secondary == 0) return 0;
    EnableWindow(owner, FALSE);

    MSG message{};
    BOOL result;
    for (;;) {
        result = GetMessageA(&message, 0, 0, 0);
        if (result == 0 || result == -1) break;
        if (IsDialogMessageA(secondary, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A failed loop leaves no window open over a disabled owner; its close
    // would otherwise post a quit that ends the whole program.
    if (result == -1) {
        EnableWindow(owner, TRUE);
        DestroyWindow(secondary);
    }
    // The quit message this loop took may have been the one that ends the
    // program (the main window destroyed meanwhile): pass it on.
    if (mainWindowDestroyed) PostQuitMessage(0);
    return static_cast<std::int32_t>(message.wParam);
}

void CloseSecondaryWindow(HWND window, std::int32_t code) {
    // The owner is enabled while the window still exists, so that it is the
    // one activated next. It must not stay disabled: then nothing could end
    // the program (a secondary window's owner is the main window).
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == 0) owner = mainWindow;
    // EnableWindow gives non-zero for an owner that was disabled, as it is
    // here; 0 may be a failure, so it is asked once more.
    if (EnableWindow(owner, TRUE) == 0) EnableWindow(owner, TRUE);
    // A window still there keeps its loop: it can be closed again.
    if (!DestroyWindow(window)) return;
    PostMessageA(0, WM_QUIT, static_cast<WPARAM>(code), 0);
}

}  // namespace mikazuki
