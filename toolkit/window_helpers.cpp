#include "toolkit/window_helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mikazuki {

using namespace win;

namespace {

constexpr UINT kMenuItemInfoSize = 44;
const char kStaticClassName[] = "STATIC";

// Float to int, truncated toward zero; a value no int can hold is pinned to the range.
int TruncateToInt(float value) {
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::numeric_limits<int>::min();
    }
    if (!(value < static_cast<float>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Centred position along one axis, every step rounded to single precision.
int CentredPosition(int screenSize, LONG low, LONG high) {
    const float a = static_cast<float>(screenSize) / 2.0f;
    const std::int32_t sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(low) +
                                                       static_cast<std::uint32_t>(high));
    const float b = static_cast<float>(sum) / 2.0f;
    const float c = b - static_cast<float>(low);
    const float d = a - c;
    return TruncateToInt(d);
}

int AddOffset(int position, int offset) {
    const std::int64_t moved = static_cast<std::int64_t>(position) + offset;
    if (moved < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (moved > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(moved);
}

// A window's place along one axis, moved the least so that [low, high) holds
// it; the far edge gives way first, so that one too large keeps its near edge.
int KeptInside(int position, std::int64_t size, LONG low, LONG high) {
    std::int64_t kept = position;
    if (kept + size > high) kept = high - size;
    if (kept < low) kept = low;
    return static_cast<int>(kept);
}

win::RECT WorkArea() {
    RECT area{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) != 0) return area;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool IsText(const ControlRow& c) {
    return std::strcmp(c.className, kStaticClassName) == 0 && c.text[0] != '\0';
}

// The text's width in the context's font; `fallback` when it cannot be measured.
int TextWidth(HDC dc, const char* text, int fallback) {
    SIZE size{};
    const int length = static_cast<int>(std::strlen(text));
    return GetTextExtentPoint32A(dc, text, length, &size) != 0 ? size.cx : fallback;
}

}  // namespace

int ScaledToDpi(int valueAt96Dpi, int dpi) { return MulDiv(valueAt96Dpi, dpi, kBaseDpi); }

void CreateControls(HWND window, const ControlRow* controls, std::size_t count, HFONT font,
                    int dpi) {
    // Text widths do not grow in step with the font: above or below 96 dpi a
    // text control is widened to its text, measured in the window's font.
    const bool measure = ScaledToDpi(kBaseDpi, dpi) != kBaseDpi;
    const HDC screen = measure ? GetDC(0) : 0;
    const HGDIOBJ previous = screen != 0 ? SelectObject(screen, font) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ControlRow& c = controls[i];
        int width = ScaledToDpi(c.width, dpi);
        if (previous != 0 && IsText(c)) width = std::max(width, TextWidth(screen, c.text, width));
        CreateWindowExA(c.exStyle, c.className, c.text, c.style, ScaledToDpi(c.x, dpi),
                        ScaledToDpi(c.y, dpi), width, ScaledToDpi(c.height, dpi), window,
                        static_cast<HMENU>(c.id), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(GetDlgItem(window, c.id), WM_SETFONT, font, 0);
    }
    if (previous != 0) SelectObject(screen, previous);
    if (screen != 0) ReleaseDC(0, screen);
}

void RunCommand(HWND window, WPARAM wParam, const CommandRow* commands, std::size_t count) {
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    for (std::size_t i = 0; i < count; ++i) {
        if (commands[i].id != id) continue;
        if (!commands[i].buttonClickOnly || code == BN_CLICKED) commands[i].run(window);
        return;
    }
}

void InsertMenuEntry(HMENU menu, UINT position, UINT byPosition, const char* text, UINT id,
                     HMENU submenu, UINT state) {
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize;
    info.fMask = MIIM_TYPE;
    if (text != nullptr) {
        info.fType = MFT_STRING;
        info.fMask |= MIIM_STATE | MIIM_ID;
        // The menu copies the text; it is never written through this pointer.
        info.dwTypeData = const_cast<char*>(text);
        info.wID = id;
        if (submenu != 0) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu;
        }
        info.fState = state;
    } else {
        info.fType = MFT_SEPARATOR;
    }
    InsertMenuItemA(menu, position, byPosition, &info);
}

int CentreWindow(HWND window, int dx, int dy) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth == 0 || screenHeight == 0) return 0;
    const int x = CentredPosition(screenWidth, rect.left, rect.right);
    const int y = CentredPosition(screenHeight, rect.top, rect.bottom);
    const POINT place = KeptInsideWorkArea(AddOffset(x, dx), AddOffset(y, dy),
                                           static_cast<std::int64_t>(rect.right) - rect.left,
                                           static_cast<std::int64_t>(rect.bottom) - rect.top);
    const BOOL moved = SetWindowPos(window, HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE);
    return moved != 0 ? 1 : 0;
}

POINT KeptInsideWorkArea(int x, int y, std::int64_t width, std::int64_t height) {
    const RECT area = WorkArea();
    return POINT{KeptInside(x, width, area.left, area.right),
                 KeptInside(y, height, area.top, area.bottom)};
}

}  // namespace mikazuki
