// The program's state: every program-wide variable, in one place. The table of
// captured windows keeps its own (core/captured_windows.h).
#pragma once

#include "platform/platform.h"
#include "resources/version.h"

namespace mikazuki {

// The main window's class: a process that has a top-level window of it is a
// running Mikazuki.
inline constexpr char kMainClassName[] = "NORMAL0";
// The class of the secondary windows (About and mini).
inline constexpr char kDialogClassName[] = "NORMALDLG";

// All zero at the start (so the program keeps it in no space of its file).
struct ProgramState {
    win::HWND mainWindow = 0;
    win::HWND aboutWindow = 0;
    win::HWND miniWindow = 0;
    // The screen's dpi, read once at start-up before anything is sized by it;
    // 0 (not read, or the read failed) counts as 96.
    int screenDpi = 0;
    // Made at start-up, freed when the main window is destroyed.
    win::HFONT mainFont = 0;
    win::HFONT aboutFont = 0;
    win::HFONT miniFont = 0;
    win::HBRUSH buttonFaceBrush = 0;
    win::HMENU menuBar = 0;
    win::HMENU aboutPopup = 0;
    win::HMENU windowPopup = 0;
    // The icon groups at the small-icon size of the screen's dpi: the windows'
    // (the main class's small icon) and the tray's.
    win::HICON smallIcon = 0;
    win::HICON trayIcon = 0;
    // Empty until the main window is initialised.
    char versionText[sizeof MIKAZUKI_VERSION];
    // Set when the main window's destruction has begun ending the program.
    bool mainWindowDestroyed = false;
    // The modal loops of the program: a secondary window's nested loop from
    // its opening until the loop has ended, the quit that ends it posted once
    // the window is closed; and the program's message boxes now open.
    bool secondaryLoopRunning = false;
    bool secondaryQuitPosted = false;
    int openMessageBoxes = 0;
    // "TaskbarCreated", registered when the main window is created.
    win::UINT taskbarCreatedMessage = 0;
    // The hide marks' names as global atoms (behaviours/hide_marks.h): 0
    // until added, or when the atom table refused the name.
    win::ATOM hiddenByAtom = 0;
    win::ATOM hidesInsideAtom = 0;
    // The window classes' records and the main loop's message, which the
    // system reads while the program runs.
    win::WNDCLASSEXA dialogClassRecord{};
    win::WNDCLASSEXA mainClassRecord{};
    win::MSG loopMessage{};
    win::BOOL lastGetMessageResult = 0;
};

extern ProgramState program;

// Everything back at its start value, the captured windows' table included,
// for a fresh run of the program inside one test process. The program itself
// never calls this.
void ResetProgramState();

}  // namespace mikazuki
