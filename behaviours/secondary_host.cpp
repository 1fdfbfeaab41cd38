// Opens a secondary window, runs it in a nested loop with its owner disabled,
// and closes it again.
#include "behaviours/secondary_host.h"

#include "state/program_state.h"
#include "state/screen_dpi.h"

namespace mikazuki {

using namespace win;

namespace {

// Every secondary window has a caption with a close box, and no other frame.
constexpr DWORD kSecondaryStyle = WS_CAPTION | WS_SYSMENU;

// A secondary window's loop runs (its window open, or closed with the quit
// that ends the loop not yet taken), or a message box of the program is open:
// then no secondary window opens.
bool ModalLoopRunning() { return program.secondaryLoopRunning || program.openMessageBoxes > 0; }

// Creates the window into its handle variable, gives it its handler and lets
// it build itself, then shows it; 0 when it could not be made.
HWND OpenWindow(HWND owner, const SecondaryWindowRow& row) {
    const HWND window = *row.window = CreateWindowExA(
        row.exStyle, kDialogClassName, row.caption, kSecondaryStyle, CW_USEDEFAULT, CW_USEDEFAULT,
        Scaled(row.width), Scaled(row.height), owner, 0, GetModuleHandleA(nullptr), nullptr);
    if (window == 0) return 0;
    // Without its handler the window's close would never end the nested loop.
    if (SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(row.handler)) == 0) {
        DestroyWindow(window);
        return 0;
    }
    SendMessageA(window, WM_INITDIALOG, 0, 0);
    // The program's small icon, loaded at the screen's small-icon size.
    if (row.setsSmallIcon) SendMessageA(window, WM_SETICON, ICON_SMALL, program.smallIcon);
    ShowWindow(window, SW_SHOW);
    return window;
}

}  // namespace

std::int32_t RunSecondaryWindow(HWND owner, const SecondaryWindowRow& row) {
    // One modal loop at a time. A window opened inside another's loop, or
    // under a message box, would end on the quit meant for the one below it
    // (and theirs on its own), leaving a window without its loop.
    if (ModalLoopRunning()) return 0;
    program.secondaryLoopRunning = true;
    program.secondaryQuitPosted = false;
    const HWND secondary = OpenWindow(owner, row);
    // With no window there is nothing that could ever end the loop.
    if (secondary == 0) {
        program.secondaryLoopRunning = false;
        return 0;
    }
    // A window closed while it was being made has enabled its owner already.
    if (!program.secondaryQuitPosted) EnableWindow(owner, FALSE);

    MSG message{};
    BOOL result;
    for (;;) {
        result = GetMessageA(&message, 0, 0, 0);
        if (result == 0 || result == -1) break;
        if (IsDialogMessageA(secondary, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    const bool closed = program.secondaryQuitPosted;
    program.secondaryLoopRunning = false;
    program.secondaryQuitPosted = false;
    // A loop ended without the window's close (failed, or a quit from
    // elsewhere) leaves no window open over a disabled owner; its close
    // would otherwise post a quit that ends the whole program.
    if (result == -1 || (!closed && !program.mainWindowDestroyed)) {
        EnableWindow(owner, TRUE);
        DestroyWindow(secondary);
    }
    // The quit message this loop took may have been the one that ends the
    // program (the main window destroyed meanwhile): pass it on.
    if (program.mainWindowDestroyed) PostQuitMessage(0);
    return static_cast<std::int32_t>(message.wParam);
}

void CloseSecondaryWindow(HWND window, std::int32_t code) {
    // The owner is enabled while the window still exists, so that it is the
    // one activated next. It must not stay disabled: then nothing could end
    // the program (a secondary window's owner is the main window).
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == 0) owner = program.mainWindow;
    EnableWindow(owner, TRUE);
    // A window still there keeps its loop: it can be closed again.
    if (!DestroyWindow(window)) return;
    // Until its loop takes this quit, nothing may start a loop of its own:
    // that loop would take it instead (see ModalLoopRunning).
    program.secondaryQuitPosted = true;
    PostMessageA(0, WM_QUIT, static_cast<WPARAM>(code), 0);
}

LRESULT SecondaryClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace mikazuki
