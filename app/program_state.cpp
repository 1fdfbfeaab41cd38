#include "app/program_state.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "app/tray.h"
#include "core/captured_windows.h"
#include "secondary/secondary_host.h"

namespace mikazuki {

void ResetProgramState() {
    mainFont = aboutFont = miniFont = 0;
    buttonFaceBrush = 0;
    menuBar = aboutPopup = windowPopup = 0;
    versionText = "";
    mainWindow = aboutWindow = miniWindow = 0;
    mainWindowDestroyed = false;
    taskbarCreatedMessage = 0;
    ClearCapturedWindows();
}

}  // namespace mikazuki
