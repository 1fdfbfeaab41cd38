#include "tests/core/core_test_platform.h"

std::vector<ShowWindowCall> recordedShowWindowCalls;

namespace win {
BOOL ShowWindow(HWND window, int command) {
    recordedShowWindowCalls.push_back({window, command});
    return FALSE;
}
}  // namespace win
