// What the About window's painting and the start-up ask of the graphics
// calls: the banner through a memory context, what can be deleted and
// released; shared icons and cursors, the button face; the kernel's text
// comparison and module.
#include "resources/resource.h"
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using GraphicsTest = DesktopTest;

constexpr int kBannerWidth = 200;
constexpr int kBannerHeight = 40;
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
    if (driver::OnRealSystem()) {
        EXPECT_TRUE(deleted);
        GTEST_SKIP() << "Wine deletes a selected bitmap once it is deselected";
    }
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(DeleteObject(banner)) << "deleted once deselected";
}

// Icons and cursors are shared: the same handle each time, the system's and
// the program's resources alike; the button face's colour.
TEST_F(GraphicsTest, IconsAndCursorsAreSharedAndTheButtonFaceIsWinesDefault) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, 0u);
    for (const auto& [instance, id] : {std::pair<HINSTANCE, WORD>{0, IDI_APPLICATION},
                                       {0, IDI_WINLOGO},
                                       {program, IDI_TRAY},
                                       {program, IDI_MIKAZUKI}}) {
        SCOPED_TRACE(id);
        const HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(id));
        EXPECT_NE(icon, 0u);
        EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(id)), icon);
    }
    const HCURSOR arrow = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    EXPECT_NE(arrow, 0u);
    EXPECT_EQ(LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW)), arrow);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), kButtonFace);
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
