#include "tests/core/core_test_platform.h"

std::vector<ShowWindowCall> recordedShowWindowCalls;
std::vector<PropertyCall> recordedPropertyCalls;

namespace win {
BOOL ShowWindow(HWND window, int command) {
    recordedShowWindowCalls.push_back({window, command});
    return FALSE;
}
BOOL SetPropA(HWND window, const char*, Handle data) {
    recordedPropertyCalls.push_back({window, true, data, recordedShowWindowCalls.size()});
    return TRUE;
}
Handle RemovePropA(HWND window, const char*) {
    recordedPropertyCalls.push_back({window, false, 0, recordedShowWindowCalls.size()});
    return 0;
}
DWORD GetCurrentProcessId() { return kCoreTestProcessId; }
HWND GetAncestor(HWND window, UINT) { return window; }
ATOM GlobalAddAtomA(const char*) { return 0; }
ATOM GlobalFindAtomA(const char*) { return 0; }
ATOM GlobalDeleteAtom(ATOM) { return 0; }
}  // namespace win
