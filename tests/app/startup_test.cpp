// Start-up, the shared resources, centring and the end of the process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using sim::MenuItem;

// The literal is turned into bytes by the compiler, so this fails as soon as the source is built
// with another execution character set. Font name, menu texts and window labels all go to the A
// functions as raw bytes, which makes that set part of the program's behaviour.
TEST(TextBytesTest, FaceNameAndSeparatorAreTheirCodePage932Bytes) {
    const char face[] = "ＭＳ Ｐゴシック";
    // Seven double-byte characters and one plain space make 7 * 2 + 1 = 15 bytes; the same text in
    // UTF-8 would have 22.
    EXPECT_EQ(15u, std::strlen(face));
    EXPECT_EQ(std::string("\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"), face);
    EXPECT_EQ(std::string("\x2F\x5C\x2F"), kLabelSeparator);
}

class StartupTest : public ProgramTest {};

TEST_F(StartupTest, MainWindowAppearsWithItsClassSizeAndMenuAndCloseEndsWithZero) {
    sim::WindowState seen;
    // The window's state is copied while the program runs, since the close that follows destroys
    // the window. The handle in the copy stays good for asking the simulation afterwards whether
    // the destruction took place.
    const int code = RunWith([&] { seen = sim::Window(MainWindow()); });
    EXPECT_EQ(0, code);
    EXPECT_EQ("NORMAL0", seen.className);
    EXPECT_EQ(0x10CA0000u, seen.style);
    EXPECT_EQ(425, seen.rect.right - seen.rect.left);
    EXPECT_EQ(300, seen.rect.bottom - seen.rect.top);
    EXPECT_TRUE(seen.visible);
    EXPECT_NE(0u, seen.menu);
    EXPECT_TRUE(sim::Window(seen.handle).destroyed);
}

TEST_F(StartupTest, ReadsTheDpiThenBuildsFontsBrushMenusAndClassesInOrder) {
    RunWith([] {});
    const sim::Val face("ＭＳ Ｐゴシック");
    const std::vector<sim::ExpectedArg> font = {
        {"height", -12},          {"width", 0},        {"escapement", 0},    {"orientation", 0},
        {"weight", 400},          {"italic", 0},       {"underline", 0},     {"strikeOut", 0},
        {"charSet", 128},         {"outPrecision", 3}, {"clipPrecision", 2}, {"quality", 1},
        {"pitchAndFamily", 0x20}, {"faceName", face}};
    auto insert = [](const char* text, int id, unsigned mask) {
        return sim::ExpectedCall{"InsertMenuItemA",
                                 {{"item", 0},
                                  {"byPosition", 0x400},
                                  {"info.cbSize", 44},
                                  {"info.fMask", mask},
                                  {"info.fType", 0},
                                  {"info.fState", 0},
                                  {"info.wID", id},
                                  {"info.dwTypeData", text}}};
    };
    auto small = [](int group) {
        return sim::ExpectedCall{"LoadImageA",
                                 {{"instance", sim::kModuleInstance},
                                  {"name", group},
                                  {"type", win::IMAGE_ICON},
                                  {"width", 16},
                                  {"height", 16},
                                  {"flags", 0}}};
    };
    auto wndclass = [](const char* name) {
        return sim::ExpectedCall{"RegisterClassExA",
                                 {{"wc.cbSize", 48},
                                  {"wc.style", 0x000B},
                                  {"wc.cbClsExtra", 0},
                                  {"wc.cbWndExtra", 0},
                                  {"wc.hInstance", sim::kModuleInstance},
                                  {"wc.lpszMenuName", nullptr},
                                  {"wc.lpszClassName", name}}};
    };
    EXPECT_TRUE(sim::MatchCalls(
        {
            {"GetDC", {{"window", 0}}},
            {"GetDeviceCaps", {{"index", win::LOGPIXELSY}, {"result", sim::kDefaultDpi}}},
            {"ReleaseDC", {{"window", 0}}},
            small(IDI_MIKAZUKI),
            small(IDI_TRAY),
            {"CreateFontA", font},
            {"CreateFontA", font},
            {"CreateFontA", font},
            {"GetSysColor", {{"index", 15}}},
            {"CreateSolidBrush", {{"color", sim::kButtonFaceColor}}},
            {"CreateMenu", {}},
            {"CreatePopupMenu", {}},
            insert("Version情報", 1015, 0x13),
            insert("ソフトについて", 0, 0x17),
            {"CreatePopupMenu", {}},
            insert("タスクトレイに格納", 1014, 0x13),
            insert("縮小", 1013, 0x13),
            insert("ウインドウ", 0, 0x17),
            wndclass("NORMALDLG"),
            wndclass("NORMAL0"),
        },
        {"GetDC", "GetDeviceCaps", "ReleaseDC", "LoadImageA", "CreateFontA", "GetSysColor",
         "CreateSolidBrush", "CreateMenu", "CreatePopupMenu", "InsertMenuItemA",
         "RegisterClassExA"}));

    // Each popup goes into the menu bar made first; each item into its own popup.
    const std::vector<sim::Call> made = sim::CallsNamed({"CreateMenu", "CreatePopupMenu"});
    const std::vector<sim::Call> inserts = sim::CallsNamed({"InsertMenuItemA"});
    ASSERT_EQ(3u, made.size());
    ASSERT_EQ(5u, inserts.size());
    const std::int64_t bar = made[0].result, about = made[1].result, window = made[2].result;
    EXPECT_EQ(about, inserts[0].Int("menu"));
    EXPECT_EQ(bar, inserts[1].Int("menu"));
    EXPECT_EQ(about, inserts[1].Int("info.hSubMenu"));
    EXPECT_EQ(window, inserts[2].Int("menu"));
    EXPECT_EQ(window, inserts[3].Int("menu"));
    EXPECT_EQ(bar, inserts[4].Int("menu"));
    EXPECT_EQ(window, inserts[4].Int("info.hSubMenu"));

    // The icons of the two classes and the brush behind both.
    const auto dialogClass = sim::FindClass("NORMALDLG");
    const auto mainClass = sim::FindClass("NORMAL0");
    ASSERT_TRUE(dialogClass && mainClass);
    const std::int64_t brush = sim::CallsNamed({"CreateSolidBrush"}).at(0).result;
    EXPECT_EQ(brush, dialogClass->background);
    EXPECT_EQ(brush, mainClass->background);
    EXPECT_EQ(SecondaryClassProc, dialogClass->proc);
    EXPECT_EQ(MainWindowProc, mainClass->proc);
    EXPECT_TRUE(sim::ContainsCallsInOrder(
        {
            {"LoadIconA", {{"instance", 0}, {"name", 32512}}},
            {"LoadCursorA", {{"instance", 0}, {"name", 32512}}},
            {"LoadIconA", {{"instance", 0}, {"name", 32517}}},
            {"RegisterClassExA", {{"wc.lpszClassName", "NORMALDLG"}}},
            {"LoadIconA", {{"instance", sim::kModuleInstance}, {"name", 103}}},
            {"LoadCursorA", {{"instance", 0}, {"name", 32512}}},
            {"RegisterClassExA", {{"wc.lpszClassName", "NORMAL0"}}},
        },
        {"LoadIconA", "LoadCursorA", "RegisterClassExA"}));
    // NORMAL0's small icon is the one loaded at the small-icon size, its large
    // one the shared icon of the same group.
    const std::int64_t smallIcon = sim::CallsNamed({"LoadImageA"}).at(0).result;
    EXPECT_EQ(smallIcon, mainClass->smallIcon);
    EXPECT_NE(mainClass->icon, mainClass->smallIcon);

    // The main window: made after both classes, visible, at the default place.
    EXPECT_TRUE(sim::ContainsCallsInOrder({{"RegisterClassExA", {{"wc.lpszClassName", "NORMAL0"}}},
                                           {"CreateWindowExA",
                                            {{"exStyle", 0},
                                             {"className", "NORMAL0"},
                                             {"windowName", "PaneSweeper"},
                                             {"style", 0x10CA0000},
                                             {"x", win::CW_USEDEFAULT},
                                             {"y", win::CW_USEDEFAULT},
                                             {"width", 425},
                                             {"height", 300},
                                             {"parent", 0},
                                             {"menu", 0},
                                             {"instance", sim::kModuleInstance},
                                             {"param", 0}}}},
                                          {"RegisterClassExA", "CreateWindowExA"}));
}

// The order here is the reverse of the order in which start-up inserts: the window menu goes in
// last and stands first, and within it the shrink entry comes before the tray entry.
TEST_F(StartupTest, MenuBarReadsAsAUserSeesIt) {
    std::vector<MenuItem> bar;
    RunWith([&] { bar = sim::MenuBar(MainWindow()); });
    ASSERT_EQ(2u, bar.size());
    EXPECT_EQ("ウインドウ", bar[0].text);
    EXPECT_EQ("ソフトについて", bar[1].text);
    ASSERT_EQ(2u, bar[0].items.size());
    EXPECT_EQ("縮小", bar[0].items[0].text);
    EXPECT_EQ(static_cast<win::UINT>(IDM_MINI_WINDOW), bar[0].items[0].id);
    EXPECT_EQ("タスクトレイに格納", bar[0].items[1].text);
    EXPECT_EQ(static_cast<win::UINT>(IDM_TRAY), bar[0].items[1].id);
    ASSERT_EQ(1u, bar[1].items.size());
    EXPECT_EQ("Version情報", bar[1].items[0].text);
    EXPECT_EQ(static_cast<win::UINT>(IDM_ABOUT), bar[1].items[0].id);
    // State 0 means enabled and unchecked. Titles carry id 0, so they cannot be mistaken for a
    // command, and the items have no submenu, which keeps the menu at one level.
    for (const MenuItem& top : bar) {
        EXPECT_EQ(0u, top.id);
        EXPECT_EQ(0u, top.state);
        for (const MenuItem& item : top.items) {
            EXPECT_FALSE(item.separator);
            EXPECT_EQ(0u, item.state);
            EXPECT_EQ(0u, item.submenu);
        }
    }
}

// Calls the helper directly, without running the program. All three entries go in at position 0,
// so B, separator, A in the calls becomes A, separator, B in the menu.
TEST_F(StartupTest, InsertMenuEntryWithoutTextMakesASeparatorAndIgnoresTheRest) {
    const win::HMENU menu = win::CreateMenu();
    const win::HMENU popup = win::CreatePopupMenu();
    InsertMenuEntry(menu, 0, win::MF_BYPOSITION, "B", 2, 0, 0);
    // The null text alone makes this a separator. The id 77, the popup and the state 0x8 are
    // passed to prove that none of them reaches the menu.
    InsertMenuEntry(menu, 0, win::MF_BYPOSITION, nullptr, 77, popup, 0x8);
    InsertMenuEntry(menu, 0, win::MF_BYPOSITION, "A", 1, 0, 0);
    const std::vector<MenuItem> items = sim::MenuItems(menu);
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ("A", items[0].text);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(0u, items[1].id);
    EXPECT_EQ(0u, items[1].submenu);
    EXPECT_EQ(0u, items[1].state);
    EXPECT_EQ("B", items[2].text);
    // This list is in call order while the items above are in menu order. The separator has index
    // 1 in both, being the second of three.
    const std::vector<sim::Call> inserts = sim::CallsNamed({"InsertMenuItemA"});
    ASSERT_EQ(3u, inserts.size());
    // With MIIM_TYPE as the whole mask, Windows reads no id, state or submenu from the structure,
    // whatever those fields hold.
    EXPECT_EQ(static_cast<std::int64_t>(win::MIIM_TYPE), inserts[1].Int("info.fMask"));
    EXPECT_EQ(static_cast<std::int64_t>(win::MFT_SEPARATOR), inserts[1].Int("info.fType"));
}

TEST_F(StartupTest, NothingMadeAtStartUpOutlivesTheMainWindow) {
    // Starting from -1 makes the checks fail if the callback never runs, where 0 could pass for a
    // real count.
    int fonts = -1, brushes = -1, menus = -1;
    RunWith([&] {
        fonts = sim::LiveObjects(sim::Object::Font);
        brushes = sim::LiveObjects(sim::Object::Brush);
        menus = sim::LiveObjects(sim::Object::Menu);
    });
    // The counts agree with the creation calls of the ordered test: three fonts, one brush, and
    // three menus, namely the bar and its two popups. A resource added to start-up has to be added
    // here too, and released by the end of the run.
    EXPECT_EQ(3, fonts);
    EXPECT_EQ(1, brushes);
    EXPECT_EQ(3, menus);
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Font));
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Brush));
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Menu));
}

// GetMessage returns -1 on an error, which a loop that tests only for nonzero would take for a
// message and go on for ever. The run has to end instead, and still bring back the hidden window.
TEST_F(StartupTest, GetMessageErrorEndsWithZeroAndShowsCapturedWindowsAgain) {
    const win::HWND hidden = sim::AddForeignWindow({"Hidden", {500, 500, 600, 600}, false});
    sim::At(5, [&] {
        // Storing only sets the candidate; committing, which takes no argument, puts it among the
        // captured windows. The window was added invisible, so being visible at the end can come
        // only from the clean-up.
        StoreCandidateHandle(hidden);
        CommitCandidateHandle();
        sim::FailCall("GetMessageA");
    });
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(sim::IsVisible(hidden));
    // The main window never ran its destroy work.
    EXPECT_FALSE(sim::Window(MainWindow()).destroyed);
}

TEST_F(StartupTest, UnhandledExceptionShowsEveryCapturedWindowBeforeTheProcessDies) {
    const win::HWND first = sim::AddForeignWindow({"First", {500, 500, 600, 600}, false});
    const win::HWND second = sim::AddForeignWindow({"Second", {600, 500, 700, 600}, false});
    sim::At(5, [&] {
        for (const win::HWND window : {first, second}) {
            // Store and commit go in pairs for each window, because a second store before the
            // commit would replace the first candidate.
            StoreCandidateHandle(window);
            CommitCandidateHandle();
        }
        // The calls made so far are dropped just before the crash, so that the exact match below
        // sees no ShowWindow from start-up.
        sim::ClearCalls();
        sim::CrashProgram();
    });
    // Unlike the other endings, a crash hands its exception code on as the exit code, so showing
    // the windows does not hide the failure.
    EXPECT_EQ(win::EXCEPTION_ACCESS_VIOLATION, Run());
    EXPECT_TRUE(sim::IsVisible(first));
    EXPECT_TRUE(sim::IsVisible(second));
    // The windows are shown in the order of their capture. One more request with handle 0 follows
    // the last captured window and is part of the expected sequence; a change to how the table is
    // walked would show up here.
    EXPECT_TRUE(sim::MatchCalls({{"ShowWindow", {{"window", first}, {"command", 1}}},
                                 {"ShowWindow", {{"window", second}, {"command", 1}}},
                                 {"ShowWindow", {{"window", 0}, {"command", 1}}}},
                                {"ShowWindow"}));
}

TEST_F(StartupTest, QuitMessageEndsTheProgramWithZeroWhateverItCarries) {
    // The 7 would arrive as the quit message's wParam, the usual exit code; the program returns 0
    // regardless.
    sim::At(5, [] { win::PostQuitMessage(7); });
    EXPECT_EQ(0, Run());
}

TEST_F(StartupTest, NoMainWindowEndsTheProgramAtOnceAndFreesWhatStartUpMade) {
    // Set before the run, so the failure meets the creation of the main window, when fonts and
    // menus have already been made. No window exists then whose destruction could release them.
    sim::FailCall("CreateWindowExA");
    EXPECT_EQ(0, Run());
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Font));
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Menu));
}

struct CentreCase {
    int screenWidth, screenHeight;
    win::RECT rect;
    int dx, dy;
    int result;
    int x, y;  // where the window's top-left corner ends
    // The work area; all zero: the desktop's own, the screen less the taskbar's strip.
    win::RECT workArea{};
};

// Built on the plain parameterised fixture, since CentreWindow needs a window and a screen size
// but no running program. The simulation therefore has to be reset here, or settings would carry
// over from case to case.
class CentreWindowTest : public ::testing::TestWithParam<CentreCase> {
  protected:
    void SetUp() override { sim::Reset(); }
};

TEST_P(CentreWindowTest, MovesByTheSinglePrecisionStepsKeptInsideTheWorkAreaOrNotAtAll) {
    const CentreCase& c = GetParam();
    sim::SetScreenSize(c.screenWidth, c.screenHeight);
    if (c.workArea.right != 0) sim::SetWorkArea(c.workArea);
    const win::HWND window = sim::AddForeignWindow({"w", c.rect});
    EXPECT_EQ(c.result, CentreWindow(window, c.dx, c.dy));
    const win::RECT now = sim::Window(window).rect;
    EXPECT_EQ(c.x, now.left);
    EXPECT_EQ(c.y, now.top);
    EXPECT_EQ(c.rect.right - c.rect.left, now.right - now.left);
    EXPECT_EQ(c.rect.bottom - c.rect.top, now.bottom - now.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentreWindowTest,
    ::testing::Values(
        // The main window, wherever it stands, goes to (149, 84).
        CentreCase{1024, 768, {0, 0, 425, 300}, -150, -150, 1, 149, 84},
        CentreCase{1024, 768, {700, 500, 1125, 800}, -150, -150, 1, 149, 84},
        CentreCase{1024, 768, {-300, -40, 125, 260}, -150, -150, 1, 149, 84},
        // Truncated toward zero: -1.5 gives -1, which a screen as wide as the
        // window's work area takes back to 0.
        CentreCase{1024, 768, {0, 0, 1027, 100}, 0, 0, 1, -1, 334, {-8, 0, 1100, 748}},
        CentreCase{1024, 768, {0, 0, 1027, 100}, 0, 0, 1, 0, 334},
        // The About window: centred, 100 pixels up.
        CentreCase{1024, 768, {26, 26, 376, 177}, 0, -100, 1, 337, 208},
        // The main window at 144 and at 192 dpi on a small screen: moved right
        // and down to the work area's corner, no further.
        CentreCase{1024, 768, {0, 0, 637, 450}, -225, -225, 1, 0, 0},
        CentreCase{1024, 768, {0, 0, 850, 600}, -300, -300, 1, 0, 0},
        // A taskbar on the left or at the top: the area's edge, not the screen's.
        CentreCase{1024, 768, {0, 0, 637, 450}, -225, -225, 1, 62, 0, {62, 0, 1024, 768}},
        CentreCase{1024, 768, {0, 0, 637, 450}, -225, -225, 1, 0, 40, {0, 40, 1024, 768}},
        // Pushed past the right and bottom edges: moved back inside.
        CentreCase{1024, 768, {0, 0, 425, 300}, 500, 400, 1, 599, 448},
        // Larger than the area: its left and top edges stay in it.
        CentreCase{800, 600, {0, 0, 1000, 700}, 0, 0, 1, 0, 0},
        // A failing metric moves nothing.
        CentreCase{0, 768, {10, 20, 435, 320}, -150, -150, 0, 10, 20},
        CentreCase{1024, 0, {10, 20, 435, 320}, -150, -150, 0, 10, 20}));

TEST_F(StartupTest, CentreWindowKeepsToTheScreenWhenTheWorkAreaIsNotGiven) {
    // The main window at 192 dpi pushed down and right: the screen's edges hold it.
    const win::HWND window = sim::AddForeignWindow({"w", {0, 0, 850, 600}});
    sim::FailCall("SystemParametersInfoA");
    EXPECT_EQ(1, CentreWindow(window, 300, 300));
    const win::RECT now = sim::Window(window).rect;
    EXPECT_EQ(1024 - 850, now.left);
    EXPECT_EQ(768 - 600, now.top);
}

TEST_F(StartupTest, CentreWindowGivesZeroWhenTheMoveFails) {
    const win::HWND window = sim::AddForeignWindow({"w", {0, 0, 100, 100}});
    // Only the move is made to fail, so the zero comes from SetWindowPos and not from a missing
    // screen metric, the other way to a zero result.
    sim::FailCall("SetWindowPos");
    EXPECT_EQ(0, CentreWindow(window, 0, 0));
}

}  // namespace
}  // namespace mikazuki
