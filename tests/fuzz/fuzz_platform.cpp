// The one platform call the core makes, for the fuzz targets (they never restore windows).
#include "platform/platform.h"

namespace win {
BOOL ShowWindow(HWND, int) { return FALSE; }
}  // namespace win
