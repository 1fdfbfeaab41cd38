#include "app/controls.h"

namespace mikazuki {

using namespace win;

void CreateControls(HWND window, const ControlSpec* controls, std::size_t count, HFONT font) {
    for (std::size_t i = 0; i < count; ++i) {
        const ControlSpec& c = controls[i];
        CreateWindowExA(c.exStyle, c.className, c.text, c.style, c.x, c.y, c.width, c.height,
                        window, static_cast<HMENU>(c.id), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(GetDlgItem(window, c.id), WM_SETFONT, font, 0);
    }
}

}  // namespace mikazuki
