// The table of secondary windows, one row each, looked up by key.
#include "windows/secondary_windows.h"

#include "behaviours/secondary_host.h"
#include "windows/about_window.h"
#include "windows/mini_window.h"

namespace mikazuki {

using namespace win;

namespace {

const SecondaryWindowRow kSecondaryWindows[] = {
    {kAboutWindowKey, kAboutWindowKey, 350, 151, 0, AboutWindowProc, &ProgramState::aboutWindow,
     true},
    {kMiniWindowKey, kMiniWindowKey, 208, 81, WS_EX_TOOLWINDOW, MiniWindowProc,
     &ProgramState::miniWindow, false},
};

}  // namespace

std::int32_t OpenSecondaryWindow(HWND owner, const char* key) {
    for (const SecondaryWindowRow& row : kSecondaryWindows) {
        if (lstrcmpA(key, row.key) == 0) return RunSecondaryWindow(owner, row);
    }
    return 0;
}

}  // namespace mikazuki
