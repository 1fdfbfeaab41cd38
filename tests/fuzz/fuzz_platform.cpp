// The platform calls the core makes, for the fuzz targets (they never show or hide windows).
#include "platform/platform.h"

namespace win {
BOOL ShowWindow(HWND, int) { return FALSE; }
BOOL SetPropA(HWND, const char*, Handle) { return FALSE; }
Handle RemovePropA(HWND, const char*) { return 0; }
DWORD GetCurrentProcessId() { return 0; }
HWND GetAncestor(HWND, UINT) { return 0; }
ATOM GlobalAddAtomA(const char*) { return 0; }
ATOM GlobalFindAtomA(const char*) { return 0; }
ATOM GlobalDeleteAtom(ATOM) { return 0; }
}  // namespace win
