// The list of secondary windows, looked up by key.
#include "windows/secondary_windows.h"

namespace mikazuki {

using namespace win;

namespace {

const SecondaryWindowRow* const kSecondaryWindows[] = {&kAboutWindowRow, &kMiniWindowRow};

}  // namespace

std::int32_t OpenSecondaryWindow(HWND owner, const char* key) {
    for (const SecondaryWindowRow* row : kSecondaryWindows) {
        if (lstrcmpA(key, row->key) == 0) return RunSecondaryWindow(owner, *row);
    }
    return 0;
}

}  // namespace mikazuki
