// What the About window's painting and the start-up ask of the graphics
// calls: the banner through a memory context, stretched above 96 dpi, what
// can be deleted and released; the screen's dpi and MulDiv; a text's width in
// a font; shared icons and
// cursors, the button face; the kernel's text comparison and module.
#include <cstring>
#include <vector>

#include "resources/resource.h"
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using GraphicsTest = DesktopTest;

constexpr int kBannerWidth = 200;
constexpr int kBannerHeight = 40;
constexpr int kBannerId = 1010;
constexpr COLORREF kBlack = 0x00000000;
// The button face of Wine's default colours, which the simulated desktop gives.
constexpr DWORD kButtonFace = 0x00F5F5F5;

HBITMAP LoadBanner() {
    return LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_BANNER));
}

// The About window draws its banner: a memory context of the window's, the
// bitmap selected into it and copied out, the old bitmap put back, then the
// context deleted and the window's given back.
TEST_F(GraphicsTest, TheBannerIsDrawnThroughAMemoryContextAndEverythingGoesBack) {
    const HWND w = MakeTop("banner");
    const HDC dc = GetDC(w);
    ASSERT_NE(dc, 0u);
    const HDC memory = CreateCompatibleDC(dc);
    ASSERT_NE(memory, 0u);
    const HBITMAP banner = LoadBanner();
    ASSERT_NE(banner, 0u) << "the program's bitmap resource";
    const HGDIOBJ old = SelectObject(memory, banner);
    EXPECT_NE(old, 0u) << "the context's own bitmap";
    EXPECT_TRUE(BitBlt(dc, 0, 0, kBannerWidth, kBannerHeight, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(memory, old), static_cast<HGDIOBJ>(banner));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(banner));
    EXPECT_EQ(ReleaseDC(w, dc), 1);
}

// A window is painted through the context BeginPaint gives (its record's
// too); a bitmap goes into a memory context only; a window's context is
// released by its handle, once, whichever window is named with it; DeleteDC
// deletes a paint context too (which the program never does), and a memory
// context with its bitmap in it, letting the bitmap go. Nothing is left alive.
TEST_F(GraphicsTest, APaintContextAndAWindowsContextGoBackByTheirHandles) {
    const HWND w = MakeTop("painted");
    const HWND banner = MakeChild(w, "STATIC", kBannerId, SS_NOTIFY);
    using driver::simulation::Object;
    auto live = [] {
        return std::vector<int>{driver::simulation::LiveObjects(Object::kWindowContext),
                                driver::simulation::LiveObjects(Object::kPaintContext),
                                driver::simulation::LiveObjects(Object::kMemoryContext),
                                driver::simulation::LiveObjects(Object::kBitmap)};
    };
    PAINTSTRUCT paint{};
    const HDC painting = BeginPaint(w, &paint);
    ASSERT_NE(painting, 0u);
    EXPECT_EQ(paint.hdc, painting);
    const HDC dc = GetDC(banner);
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = LoadBanner();
    if (SimulationOnly("the count of live graphics objects")) {
        EXPECT_EQ(live(), (std::vector<int>{1, 1, 1, 1}));
    }
    const HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_NE(old, 0u);
    EXPECT_EQ(SelectObject(dc, bitmap), 0u) << "a bitmap goes into a memory context only";
    EXPECT_TRUE(BitBlt(dc, 0, 0, kBannerWidth, kBannerHeight, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(ReleaseDC(w, dc), 1) << "named with another window";
    EXPECT_EQ(ReleaseDC(banner, dc), 0) << "already released";
    EXPECT_TRUE(DeleteDC(painting));
    EXPECT_TRUE(DeleteDC(memory)) << "with the bitmap in it, which it lets go";
    EXPECT_TRUE(DeleteObject(bitmap));
    EndPaint(w, &paint);
    if (SimulationOnly("the count of live graphics objects")) {
        EXPECT_EQ(live(), (std::vector<int>{0, 0, 0, 0}));
    }
    if (SimulationOnly("the record of drawing")) {
        const std::vector<driver::simulation::BlitRecord> blits = driver::simulation::Blits();
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].targetWindow, banner);
        EXPECT_EQ(blits[0].sourceBitmapResource, IDB_BANNER);
        EXPECT_EQ(blits[0].width, kBannerWidth);
        EXPECT_EQ(blits[0].rop, static_cast<DWORD>(SRCCOPY));
    }
}

// A bitmap lives in one memory context at a time; what is gone cannot go
// twice; a window's context deleted with DeleteDC (which the program never
// does) is gone, and ReleaseDC then answers 0.
TEST_F(GraphicsTest, WhatCannotBeSelectedDeletedOrReleased) {
    const HWND w = MakeTop("contexts");
    const HDC dc = GetDC(w);
    const HDC first = CreateCompatibleDC(dc);
    const HDC second = CreateCompatibleDC(dc);
    const HBITMAP banner = LoadBanner();
    const HGDIOBJ old = SelectObject(first, banner);
    ASSERT_NE(old, 0u);
    EXPECT_EQ(SelectObject(second, banner), 0u) << "already in the first context";
    SelectObject(first, old);
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_FALSE(DeleteDC(first)) << "a second time";
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(banner));
    EXPECT_FALSE(DeleteObject(banner)) << "a second time";
    const HFONT font =
        CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    const HBRUSH brush = CreateSolidBrush(kBlack);
    ASSERT_NE(font, 0u);
    ASSERT_NE(brush, 0u);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_EQ(ReleaseDC(w, dc), 0) << "a second time";
    const HDC deleted = GetDC(w);
    EXPECT_TRUE(DeleteDC(deleted));
    EXPECT_EQ(ReleaseDC(w, deleted), 0);
}

// Microsoft documents that DeleteObject fails on an object still selected into
// a context; Wine deletes it once it is deselected and answers TRUE.
TEST_F(GraphicsTest, ASelectedBitmapIsNotDeletedKnownWineDifference) {
    const HDC memory = CreateCompatibleDC(0);
    const HBITMAP banner = LoadBanner();
    const HGDIOBJ old = SelectObject(memory, banner);
    ASSERT_NE(old, 0u);
    const BOOL deleted = DeleteObject(banner);
    SelectObject(memory, old);
    DeleteDC(memory);
    if (driver::OnWine()) {
        EXPECT_TRUE(deleted);
        GTEST_SKIP() << "Wine deletes a selected bitmap once it is deselected";
    }
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(DeleteObject(banner)) << "deleted once deselected";
}

// Icons and cursors are shared: the same handle each time, the system's and
// the program's resources alike, one for each of the program's icons; without
// the program's instance only the system's icons load; an icon is no GDI
// object to delete. The button face's colour.
TEST_F(GraphicsTest, IconsAndCursorsAreSharedAndTheButtonFaceIsWinesDefault) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, 0u);
    EXPECT_EQ(GetModuleHandleA("other.dll"), 0u) << "a module this process has not loaded";
    for (const auto& [instance, id] : {std::pair<HINSTANCE, WORD>{0, IDI_APPLICATION},
                                       {0, IDI_WINLOGO},
                                       {program, IDI_TRAY},
                                       {program, IDI_MIKAZUKI}}) {
        SCOPED_TRACE(id);
        const HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(id));
        EXPECT_NE(icon, 0u);
        EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(id)), icon);
    }
    const HICON mikazuki = LoadIconA(program, MAKEINTRESOURCEA(IDI_MIKAZUKI));
    EXPECT_NE(LoadIconA(program, MAKEINTRESOURCEA(IDI_TRAY)), mikazuki);
    EXPECT_EQ(LoadIconA(0, MAKEINTRESOURCEA(IDI_MIKAZUKI)), 0u) << "no instance: system icons only";
    EXPECT_FALSE(DeleteObject(mikazuki));
    const HCURSOR arrow = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    EXPECT_NE(arrow, 0u);
    EXPECT_EQ(LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW)), arrow);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), kButtonFace);
    if (SimulationOnly("the count of live graphics objects")) {
        for (const driver::simulation::Object kind :
             {driver::simulation::Object::kFont, driver::simulation::Object::kBrush,
              driver::simulation::Object::kBitmap}) {
            EXPECT_EQ(driver::simulation::LiveObjects(kind), 0) << "icons are none of them";
        }
    }
}

// The program reads the screen's dpi once, from a context of the whole
// screen, before it sizes anything: the desktop's setting. A memory context
// and a window's say the same.
TEST_F(GraphicsTest, TheScreensContextGivesTheDesktopsDpi) {
    const HDC screen = GetDC(0);
    ASSERT_NE(screen, 0u);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), driver::DesktopDpi());
    const HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), driver::DesktopDpi());
    DeleteDC(memory);
    const HWND w = MakeTop("dpi");
    const HDC window = GetDC(w);
    EXPECT_EQ(GetDeviceCaps(window, LOGPIXELSY), driver::DesktopDpi());
    EXPECT_EQ(ReleaseDC(w, window), 1);
    EXPECT_EQ(ReleaseDC(0, screen), 1);
}

HFONT ProgramFont(int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STROKE_PRECIS,
                       CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS | DEFAULT_PITCH,
                       "ＭＳ Ｐゴシック");
}

SIZE Measure(HDC dc, const char* text) {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size))
        << text;
    return size;
}

// Away from 96 dpi the program widens a text control to its text as the
// screen's context measures it in the control's font: what it relies on is
// that nothing is 0 wide but the empty text, that more text and a larger
// font are not narrower, and that a text in a font of a cell height is that
// high.
TEST_F(GraphicsTest, TextsMeasureInTheSelectedFont) {
    const HDC screen = GetDC(0);
    ASSERT_NE(screen, 0u);
    const HFONT small = ProgramFont(12);
    const HFONT large = ProgramFont(18);
    ASSERT_NE(small, 0u);
    ASSERT_NE(large, 0u);
    const HGDIOBJ own = SelectObject(screen, small);
    ASSERT_NE(own, 0u);
    const SIZE empty = Measure(screen, "");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 0) << "Wine's answer: no height either";
    const SIZE word = Measure(screen, "Enter");
    const SIZE hint = Measure(screen, "Enterを押してください");
    EXPECT_GT(word.cx, 0);
    EXPECT_GT(hint.cx, word.cx);
    EXPECT_EQ(hint.cy, 12);
    SIZE prefix{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(screen, "Enterを押して", 5, &prefix)) << "the first bytes";
    EXPECT_EQ(prefix.cx, word.cx);
    SelectObject(screen, large);
    const SIZE larger = Measure(screen, "Enterを押してください");
    EXPECT_GE(larger.cx, hint.cx);
    EXPECT_EQ(larger.cy, 18);
    EXPECT_EQ(SelectObject(screen, own), static_cast<HGDIOBJ>(large));
    EXPECT_TRUE(DeleteObject(small));
    EXPECT_TRUE(DeleteObject(large));
    EXPECT_EQ(ReleaseDC(0, screen), 1);
}

// Every size of the program goes through MulDiv: the product in 64 bits,
// rounded half away from zero (negative offsets and font heights too); -1 for
// a zero divisor or a result no int holds.
TEST_F(GraphicsTest, MulDivRoundsHalfAwayFromZero) {
    struct Row {
        int number, numerator, denominator;
        int result;
    };
    const Row rows[] = {
        {425, 96, 96, 425},     {425, 120, 96, 531},
        {15, 120, 96, 19},      {-15, 120, 96, -19},
        {-12, 144, 96, -18},    {-150, 120, 96, -188},
        {1, 120, 96, 1},        {2, 144, 96, 3},
        {-2, 144, 96, -3},      {5, 1, -2, -3},
        {-5, 1, -2, 3},         {0, 144, 96, 0},
        {3, 1, 0, -1},          {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
        {0x7FFFFFFF, 2, 1, -1}, {-0x7FFFFFFF - 1, 1, -1, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MulDiv(row.number, row.numerator, row.denominator), row.result)
            << row.number << " * " << row.numerator << " / " << row.denominator;
    }
}

// Above 96 dpi the About window stretches its larger banner with halftone
// averaging: the mode answers the one before (a new context's is not
// halftone), the brush origin is set after it, and the stretch draws.
TEST_F(GraphicsTest, TheLargeBannerIsStretchedWithHalftone) {
    constexpr int kLargeWidth = 300;
    constexpr int kLargeHeight = 60;
    const HWND w = MakeTop("stretch");
    const HDC dc = GetDC(w);
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP large =
        LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_BANNER_LARGE));
    ASSERT_NE(large, 0u) << "the program's bitmap resource";
    const HGDIOBJ old = SelectObject(memory, large);
    const int before = SetStretchBltMode(dc, HALFTONE);
    EXPECT_NE(before, 0);
    EXPECT_NE(before, HALFTONE);
    EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), HALFTONE);
    EXPECT_EQ(SetStretchBltMode(0, HALFTONE), 0) << "no context";
    POINT origin{-1, -1};
    EXPECT_TRUE(SetBrushOrgEx(dc, 0, 0, &origin));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_TRUE(SetBrushOrgEx(dc, 0, 0, nullptr));
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 250, 50, memory, 0, 0, kLargeWidth, kLargeHeight, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 400, 80, memory, 0, 0, kLargeWidth, kLargeHeight, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dc, 0, 0, 400, 80, 0, 0, 0, kLargeWidth, kLargeHeight, SRCCOPY))
        << "no source";
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(large));
    EXPECT_EQ(ReleaseDC(w, dc), 1);
}

// The program tells its two secondary windows apart by lstrcmpA's 0; the
// order of other texts is a word sort in which case matters last.
TEST_F(GraphicsTest, LstrcmpAnswersZeroOnlyForEqualTexts) {
    struct Row {
        const char* first;
        const char* second;
        int sign;
    };
    const Row rows[] = {
        {"Version", "Version", 0},
        {"small", "small", 0},
        {"Version", "small", 1},
        {"small", "Version", -1},
        {"a", "b", -1},
        {"a", "A", -1},
        {"A", "a", 1},
        {"abc", "ABD", -1},
        {"", "a", -1},
    };
    for (const Row& row : rows) {
        const int answer = lstrcmpA(row.first, row.second);
        EXPECT_EQ((answer > 0) - (answer < 0), row.sign) << row.first << " / " << row.second;
    }
}

}  // namespace
}  // namespace conformance
