#include "state/screen_dpi.h"

#include "state/program_state.h"

namespace mikazuki {

using namespace win;

void ReadScreenDpi() {
    const HDC screen = GetDC(0);
    if (screen == 0) return;
    program.screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
}

int ScreenDpi() { return program.screenDpi != 0 ? program.screenDpi : kBaseDpi; }

int Scaled(int valueAt96Dpi) { return ScaledToDpi(valueAt96Dpi, ScreenDpi()); }

}  // namespace mikazuki
