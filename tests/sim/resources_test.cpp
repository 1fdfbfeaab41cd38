// Menus, graphics objects counted while alive, device contexts and icons.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using ResourcesTest = DesktopTest;

BOOL Insert(HMENU menu, UINT pos, UINT byPosition, UINT mask, const char* text, UINT id,
            HMENU sub = 0, UINT type = MFT_STRING, UINT state = 0) {
    MENUITEMINFOA info{};
    info.cbSize = 44;
    info.fMask = mask;
    info.fType = type;
    info.fState = state;
    info.wID = id;
    info.hSubMenu = sub;
    info.dwTypeData = const_cast<char*>(text);
    return InsertMenuItemA(menu, pos, byPosition, &info);
}

constexpr UINT kFull = MIIM_TYPE | MIIM_ID | MIIM_STATE;

std::vector<std::string> Texts(const std::vector<sim::MenuItem>& items) {
    std::vector<std::string> out;
    for (const sim::MenuItem& i : items) out.push_back(i.separator ? "-" : i.text);
    return out;
}

TEST_F(ResourcesTest, InsertByPositionPutsInFrontOrAppendsPastTheEnd) {
    HMENU m = CreatePopupMenu();
    EXPECT_TRUE(Insert(m, 0, MF_BYPOSITION, kFull, "b", 2));
    EXPECT_TRUE(Insert(m, 0, MF_BYPOSITION, kFull, "a", 1));   // in front
    EXPECT_TRUE(Insert(m, 99, MF_BYPOSITION, kFull, "d", 4));  // past the end: appended
    EXPECT_TRUE(Insert(m, 2, TRUE, kFull, "c", 3));            // any non-zero flag counts
    EXPECT_TRUE(Insert(m, 4, MF_BYPOSITION, MIIM_TYPE, nullptr, 0, 0, MFT_SEPARATOR));
    EXPECT_EQ(Texts(sim::MenuItems(m)), (std::vector<std::string>{"a", "b", "c", "d", "-"}));
    EXPECT_TRUE(Insert(m, 3, 0, kFull, "before d", 9));  // by command: in front of id 3
    EXPECT_EQ(Texts(sim::MenuItems(m))[2], "before d");
    EXPECT_TRUE(Insert(m, 77, 0, kFull, "x", 1)) << "no item with command 77: appended";
    EXPECT_EQ(Texts(sim::MenuItems(m)).back(), "x");
}

TEST_F(ResourcesTest, TheMaskDecidesWhichFieldsAreRead) {
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    Insert(m, 0, MF_BYPOSITION, MIIM_TYPE, "type only", 55, sub, MFT_STRING, 3);
    Insert(m, 1, MF_BYPOSITION, kFull | MIIM_SUBMENU, "all", 55, sub, MFT_STRING, 3);
    Insert(m, 2, MF_BYPOSITION, MIIM_TYPE, "ignored text", 55, sub, MFT_SEPARATOR, 3);
    std::vector<sim::MenuItem> items = sim::MenuItems(m);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "type only");
    EXPECT_EQ(items[0].id, 0u);
    EXPECT_EQ(items[0].state, 0u);
    EXPECT_EQ(items[0].submenu, 0u);
    EXPECT_EQ(items[1].id, 55u);
    EXPECT_EQ(items[1].state, 3u);
    EXPECT_EQ(items[1].submenu, sub);
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[2].text, "");
    MENUITEMINFOA bad{};
    bad.cbSize = 40;
    bad.fMask = MIIM_TYPE;
    EXPECT_FALSE(InsertMenuItemA(m, 0, TRUE, &bad)) << "an unknown record size";
}

TEST_F(ResourcesTest, TheMenuBarReadsBackAsATreeAndTheTextIsCopied) {
    char text[] = "Window";
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    Insert(popup, 0, MF_BYPOSITION, kFull, "Shrink", 1013);
    Insert(bar, 0, MF_BYPOSITION, kFull | MIIM_SUBMENU, text, 0, popup);
    text[0] = 'X';  // the caller's text stays the caller's
    HWND w = MakeTop();
    EXPECT_TRUE(SetMenu(w, bar));
    std::vector<sim::MenuItem> shown = sim::MenuBar(w);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Window");
    ASSERT_EQ(shown[0].items.size(), 1u);
    EXPECT_EQ(shown[0].items[0].text, "Shrink");
    EXPECT_EQ(shown[0].items[0].id, 1013u);
}

TEST_F(ResourcesTest, DestroyMenuTakesItsPopupsAndAWindowTakesItsMenu) {
    HMENU bar = CreateMenu();
    HMENU a = CreatePopupMenu();
    HMENU b = CreatePopupMenu();
    HMENU loose = CreatePopupMenu();
    Insert(bar, 0, MF_BYPOSITION, kFull | MIIM_SUBMENU, "a", 0, a);
    Insert(a, 0, MF_BYPOSITION, kFull | MIIM_SUBMENU, "b", 0, b);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Menu), 4);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(sim::IsMenu(bar));
    EXPECT_FALSE(sim::IsMenu(a));
    EXPECT_FALSE(sim::IsMenu(b));
    EXPECT_TRUE(sim::IsMenu(loose));
    EXPECT_EQ(sim::LiveObjects(sim::Object::Menu), 1);
    EXPECT_FALSE(DestroyMenu(a)) << "already gone";
    EXPECT_FALSE(Insert(bar, 0, MF_BYPOSITION, kFull, "late", 1));

    HWND w = MakeTop();
    SetMenu(w, loose);
    DestroyWindow(w);
    EXPECT_FALSE(sim::IsMenu(loose)) << "a window destroys its menu bar";
    EXPECT_EQ(sim::LiveObjects(sim::Object::Menu), 0);
}

TEST_F(ResourcesTest, FontsBrushesBitmapsAndContextsAreCountedWhileAlive) {
    HFONT f = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STROKE_PRECIS,
                          CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS | DEFAULT_PITCH, "face");
    HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(sim::BrushColor(br), std::optional<COLORREF>(sim::kButtonFaceColor));
    std::optional<sim::FontRecord> rec = sim::Font(f);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->height, -12);
    EXPECT_EQ(rec->charSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(rec->outPrecision, OUT_STROKE_PRECIS);
    EXPECT_EQ(rec->clipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(rec->quality, DRAFT_QUALITY);
    EXPECT_EQ(rec->pitchAndFamily, FF_SWISS);
    EXPECT_EQ(rec->faceName, "face");
    EXPECT_EQ(sim::LiveObjects(sim::Object::Font), 1);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Brush), 1);
    EXPECT_TRUE(DeleteObject(f));
    EXPECT_FALSE(DeleteObject(f));
    EXPECT_TRUE(DeleteObject(br));
    EXPECT_FALSE(sim::Font(f)->alive);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Font), 0);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Brush), 0);
}

struct Counts {
    int window, paint, memory, bitmap;
    bool operator==(const Counts& o) const {
        return window == o.window && paint == o.paint && memory == o.memory && bitmap == o.bitmap;
    }
};

Counts Live() {
    return {sim::LiveObjects(sim::Object::WindowDC), sim::LiveObjects(sim::Object::PaintDC),
            sim::LiveObjects(sim::Object::MemoryDC), sim::LiveObjects(sim::Object::Bitmap)};
}

void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{window DCs " << c.window << ", paint DCs " << c.paint << ", memory DCs " << c.memory
        << ", bitmaps " << c.bitmap << "}";
}

TEST_F(ResourcesTest, PaintingInTheRightOrderLeavesNothingAliveAndTheWrongOrderLeaks) {
    HWND w = MakeTop();
    HWND banner = MakeChild(w, "STATIC", 1010, SS_NOTIFY);
    for (bool rightOrder : {true, false}) {
        SCOPED_TRACE(rightOrder ? "bitmap deleted after its context" : "bitmap deleted first");
        PAINTSTRUCT ps{};
        HDC paint = BeginPaint(w, &ps);
        EXPECT_EQ(ps.hdc, paint);
        HDC c = GetDC(banner);
        HDC m = CreateCompatibleDC(c);
        HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
        EXPECT_EQ(Live(), (Counts{1, 1, 1, 1}));
        EXPECT_NE(SelectObject(m, b), 0u);
        EXPECT_EQ(SelectObject(c, b), 0u) << "a bitmap goes into a memory context only";
        EXPECT_TRUE(BitBlt(c, 0, 0, 200, 40, m, 0, 0, SRCCOPY));
        EXPECT_EQ(ReleaseDC(w, c), 0) << "not the window it came from";
        EXPECT_EQ(ReleaseDC(banner, c), 1);
        EXPECT_FALSE(DeleteDC(paint)) << "a paint context is ended, not deleted";
        if (rightOrder) {
            EXPECT_TRUE(DeleteDC(m));
            EXPECT_TRUE(DeleteObject(b));
        } else {
            EXPECT_FALSE(DeleteObject(b)) << "still selected into the memory context";
            EXPECT_TRUE(DeleteDC(m));
        }
        EndPaint(w, &ps);
        EXPECT_EQ(Live(), (Counts{0, 0, 0, rightOrder ? 0 : 1}));
    }
    std::vector<sim::Blit> blits = sim::Blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].targetWindow, banner);
    EXPECT_EQ(blits[0].sourceBitmapResource, 101);
    EXPECT_EQ(blits[0].width, 200);
    EXPECT_EQ(blits[0].rop, SRCCOPY);
}

TEST_F(ResourcesTest, IconsAndCursorsAreSharedAndNeedTheRightInstance) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    EXPECT_EQ(inst, sim::kModuleInstance);
    EXPECT_EQ(GetModuleHandleA("other.dll"), 0u);
    HICON a = LoadIconA(inst, MAKEINTRESOURCEA(103));
    EXPECT_NE(a, 0u);
    EXPECT_EQ(LoadIconA(inst, MAKEINTRESOURCEA(103)), a) << "shared";
    EXPECT_NE(LoadIconA(inst, MAKEINTRESOURCEA(102)), a);
    EXPECT_NE(LoadIconA(0, MAKEINTRESOURCEA(IDI_APPLICATION)), 0u);
    EXPECT_EQ(LoadIconA(0, MAKEINTRESOURCEA(103)), 0u) << "no instance: system icons only";
    EXPECT_NE(LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW)), 0u);
    EXPECT_FALSE(DeleteObject(a));
    for (sim::Object k : {sim::Object::Font, sim::Object::Brush, sim::Object::Bitmap}) {
        EXPECT_EQ(sim::LiveObjects(k), 0);
    }
}

}  // namespace
}  // namespace simtest
