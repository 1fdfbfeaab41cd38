// Start-up: the window classes and the main window, the main message loop and
// the end of the process.
#include "windows/startup.h"

#include "behaviours/hide_marks.h"
#include "behaviours/orphaned_windows.h"
#include "behaviours/secondary_host.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "state/screen_dpi.h"
#include "state/shared_resources.h"
#include "windows/main_window.h"

namespace mikazuki {

using namespace win;

namespace {

const char kCreationCaption[] = "PaneSweeper";
constexpr DWORD kMainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr int kMainWindowWidth = 425;
constexpr int kMainWindowHeight = 300;
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
constexpr UINT kClassRecordSize = 48;

// Fills the class record in the order the system is asked for its parts, and
// registers it. The icons are the system's or, with ownIcons, the program's.
// The small icon is then program.smallIcon, which the shared resources loaded
// at the small-icon size of the screen's dpi; smallIcon names the system's
// small icon otherwise.
void RegisterWindowClass(WNDCLASSEXA& record, const char* name, WNDPROC procedure, bool ownIcons,
                         WORD icon, WORD smallIcon) {
    record = WNDCLASSEXA{};
    record.cbSize = kClassRecordSize;
    record.style = kClassStyle;
    record.lpfnWndProc = procedure;
    record.hInstance = GetModuleHandleA(nullptr);
    const HINSTANCE iconModule = ownIcons ? record.hInstance : 0;
    record.hIcon = LoadIconA(iconModule, MAKEINTRESOURCEA(icon));
    record.hCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    record.hbrBackground = program.buttonFaceBrush;
    record.lpszClassName = name;
    record.hIconSm = ownIcons ? program.smallIcon : LoadIconA(0, MAKEINTRESOURCEA(smallIcon));
    RegisterClassExA(&record);
}

void RegisterDialogClass() {
    RegisterWindowClass(program.dialogClassRecord, kDialogClassName, SecondaryClassProc, false,
                        IDI_APPLICATION, IDI_WINLOGO);
}

void RegisterMainClass() {
    RegisterWindowClass(program.mainClassRecord, kMainClassName, MainWindowProc, true, IDI_MIKAZUKI,
                        IDI_MIKAZUKI);
}

HWND CreateMainWindow() {
    return CreateWindowExA(0, kMainClassName, kCreationCaption, kMainWindowStyle, CW_USEDEFAULT,
                           CW_USEDEFAULT, Scaled(kMainWindowWidth), Scaled(kMainWindowHeight), 0, 0,
                           GetModuleHandleA(nullptr), nullptr);
}

void RunMainMessageLoop() {
    for (;;) {
        program.lastGetMessageResult = GetMessageA(&program.loopMessage, 0, 0, 0);
        if (program.lastGetMessageResult == 0 || program.lastGetMessageResult == -1) break;
        TranslateMessage(&program.loopMessage);
        DispatchMessageA(&program.loopMessage);
    }
}

// Runs when the program dies of an unhandled exception: no captured window may
// stay hidden behind it. The system's own handling follows.
LONG RestoreWindowsOnCrash(void*) {
    RestoreAllCapturedWindows();
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void ProgramEntry() {
    SetUnhandledExceptionFilter(RestoreWindowsOnCrash);
    // Asked before our own adds; normally nothing is left to look for.
    const bool rootMarksMayExist = RootMarksMayExist();
    AddHideMarkAtoms();
    if (rootMarksMayExist) ShowOrphanedWindows();
    CreateSharedResources();
    RegisterDialogClass();
    program.versionText[0] = '\0';
    RegisterMainClass();
    if (CreateMainWindow() == 0) {
        // No window would ever end the loop: leave at once.
        ReleaseSharedResources();
        ReleaseHideMarkAtoms();
        ExitProcess(0);
    }
    RunMainMessageLoop();
    // A loop ended without the main window's destroy work (a failed
    // GetMessageA, a stray quit): no captured window may stay hidden.
    if (!program.mainWindowDestroyed) RestoreAllCapturedWindows();
    // Every window this process marked is shown and unmarked by now.
    ReleaseHideMarkAtoms();
    ExitProcess(0);
}

}  // namespace mikazuki
