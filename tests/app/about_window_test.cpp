// The About window: caption, version and place, its six controls, the banner
// that opens the maker's address, the two ways to close it, and the banner's
// painting that keeps nothing alive.
#include "windows/about_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "behaviours/secondary_host.h"
#include "tests/app/program_fixture.h"
#include "windows/startup.h"

namespace mikazuki {
namespace {

constexpr std::int64_t kModule = sim::kModuleInstance;
constexpr int kAboutWidth = 350;
constexpr int kAboutHeight = 151;
constexpr int kBannerResource = 101;
constexpr int kBannerWidth = 200;
constexpr int kBannerHeight = 40;
// A click on the banner opens the build's address, if it has one.
constexpr int kOpensPerBannerClick = sizeof(MIKAZUKI_EXPECTED_HOMEPAGE) > 1 ? 1 : 0;

class AboutWindowTest : public ProgramTest {
  protected:
    // Opens the About window from the menu at the given time.
    static void ScheduleOpen(win::DWORD at) {
        sim::At(at, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_ABOUT)); });
    }
    static win::HWND Banner() { return sim::Child(program.aboutWindow, IDC_BANNER); }
    static int Executions() { return static_cast<int>(sim::ShellExecutions().size()); }
    static int BannerBlits() {
        int n = 0;
        const win::HWND banner = Banner();
        for (const sim::Blit& b : sim::Blits()) n += b.targetWindow == banner ? 1 : 0;
        return n;
    }
    static bool NothingOfAPaintAlive() {
        return sim::LiveObjects(sim::Object::WindowDC) == 0 &&
               sim::LiveObjects(sim::Object::PaintDC) == 0 &&
               sim::LiveObjects(sim::Object::MemoryDC) == 0 &&
               sim::LiveObjects(sim::Object::Bitmap) == 0;
    }
};

struct ScreenCase {
    int width, height;
    int left, top;  // where the About window stands
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class AboutPlaceTest : public AboutWindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AboutPlaceTest, ShowsCaptionAndVersionCentredAHundredPixelsAboveTheMiddle) {
    const ScreenCase& c = GetParam();
    sim::SetScreenSize(c.width, c.height);
    sim::WindowState about;
    std::string version;
    bool mainVisible = false, mainTakesInput = true, menuReachable = true;
    win::HWND active = 0;
    ScheduleOpen(100);
    sim::At(200, [&] {
        about = sim::Window(program.aboutWindow);
        version = sim::Window(sim::Child(program.aboutWindow, IDC_ABOUT_VERSION)).title;
        mainVisible = sim::IsVisible(MainWindow());
        mainTakesInput = sim::Click(MainControl(IDC_ACTION_BUTTON));
        menuReachable = sim::ClickMenuItem(MainWindow(), IDM_TRAY);
        active = sim::ActiveWindow();
        ASSERT_TRUE(sim::ClickCloseBox(program.aboutWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ("Version Information", about.title);
    EXPECT_EQ(MIKAZUKI_EXPECTED_VERSION, version);
    EXPECT_TRUE(about.visible);
    EXPECT_EQ(c.left, about.rect.left);
    EXPECT_EQ(c.top, about.rect.top);
    EXPECT_EQ(kAboutWidth, about.rect.right - about.rect.left);
    EXPECT_EQ(kAboutHeight, about.rect.bottom - about.rect.top);
    // Horizontally centred; the centre 100 pixels above the screen's, to the pixel.
    EXPECT_EQ(c.width, about.rect.left + about.rect.right);
    EXPECT_LE(std::abs(2 * (c.height / 2 - 100) - (about.rect.top + about.rect.bottom)), 1);
    EXPECT_EQ(about.handle, active);
    EXPECT_TRUE(mainVisible);
    EXPECT_FALSE(mainTakesInput);
    EXPECT_FALSE(menuReachable);
}

INSTANTIATE_TEST_SUITE_P(Screens, AboutPlaceTest,
                         ::testing::Values(ScreenCase{1024, 768, 337, 208},
                                           ScreenCase{800, 600, 225, 124},
                                           ScreenCase{1280, 1024, 465, 336}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

const ControlRow kAboutControls[] = {
    {IDC_BANNER, "STATIC", "", 0x50000107, 0, 15, 73, 200, 40},
    {IDC_ABOUT_CLOSE, "BUTTON", "らじゃ♪", 0x50000000, 0x00020000, 249, 73, 88, 40},
    {IDC_ABOUT_TITLE, "STATIC", "Mikazuki", 0x50000000, 0, 16, 10, 232, 12},
    {IDC_ABOUT_VERSION_LABEL, "STATIC", "Version", 0x50000000, 0, 32, 31, 50, 12},
    {IDC_ABOUT_VERSION, "STATIC", "n", 0x50000001, 0x00020000, 80, 30, 43, 15},
    {IDC_ABOUT_EDITION, "STATIC", "Edition", 0x50000000, 0, 130, 31, 50, 12},
};

TEST_F(AboutWindowTest, MakesItsSixControlsInOrderEachGivenTheAboutFontThenInitialises) {
    win::HWND about = 0;
    std::vector<win::HWND> controls, children;
    std::vector<win::HFONT> fonts;
    sim::At(100, [] {
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_ABOUT));
    });
    sim::At(200, [&] {
        about = program.aboutWindow;
        MadeControls making = ControlsMadeFrom(about, kAboutControls, program.aboutFont);
        std::vector<sim::ExpectedCall>& expected = making.expected;
        controls = making.controls;
        fonts = making.fonts;
        // Then the initialisation, before the window is first shown.
        expected.push_back(
            {"SetWindowTextA", {{"window", about}, {"text", "Version Information"}}});
        expected.push_back(
            {"SetDlgItemTextA",
             {{"window", about}, {"id", IDC_ABOUT_VERSION}, {"text", MIKAZUKI_EXPECTED_VERSION}}});
        expected.push_back({"GetWindowRect", {{"window", about}}});
        expected.push_back({"SetWindowPos", {{"window", about}, {"x", 337}, {"y", 208}}});
        expected.push_back({"ShowWindow", {{"window", about}, {"command", win::SW_SHOW}}});
        const std::vector<sim::Call> made = sim::CallsWhere([about](const sim::Call& c) {
            if (c.name == "CreateWindowExA") return c.Int("parent") == about;
            if (c.name == "SendMessageA") return c.Int("message") == win::WM_SETFONT;
            return c.name == "GetDlgItem" || c.name == "SetWindowTextA" ||
                   c.name == "SetDlgItemTextA" || c.name == "GetWindowRect" ||
                   c.name == "SetWindowPos" || (c.name == "ShowWindow" && c.Int("window") == about);
        });
        // Painting asks for the banner too; only the opening is compared.
        std::vector<sim::Call> opening;
        for (const sim::Call& c : made) {
            opening.push_back(c);
            if (c.name == "ShowWindow") break;
        }
        EXPECT_TRUE(sim::MatchCallList(opening, expected));
        children = sim::Children(about);
        ASSERT_TRUE(sim::ClickCloseBox(about));
    });
    EXPECT_EQ(0, RunWith([] {}));
    ASSERT_EQ(6u, controls.size());
    EXPECT_EQ(controls, children);
    for (const win::HFONT font : fonts) {
        EXPECT_EQ(program.aboutFont, font);
        EXPECT_NE(program.mainFont, font);
    }
}

TEST_F(AboutWindowTest, BannerClickOpensTheMakersAddressEveryTimeAndLeavesTheWindowOpen) {
    bool openAfterFirst = false, mainStillDisabled = false;
    ScheduleOpen(100);
    sim::At(200, [] {
        sim::ClearCalls();
        ASSERT_TRUE(sim::Click(Banner()));
    });
    // The second click comes after the double-click time: two clicks, not one
    // double click.
    sim::At(800, [&] {
        openAfterFirst = sim::IsVisible(program.aboutWindow);
        mainStillDisabled = !sim::Window(MainWindow()).enabled;
        ASSERT_TRUE(sim::Click(Banner()));
    });
    sim::At(900, [] { ASSERT_TRUE(sim::ClickCloseBox(program.aboutWindow)); });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(openAfterFirst);
    EXPECT_TRUE(mainStillDisabled);
    // The build's address (MIKAZUKI_HOMEPAGE): the host builds of the test
    // command are made with one and without.
    EXPECT_STREQ(MIKAZUKI_EXPECTED_HOMEPAGE, kMakerSiteAddress);
    const std::vector<sim::ShellExecution> runs = sim::ShellExecutions();
    if (kMakerSiteAddress[0] == '\0') {
        EXPECT_TRUE(runs.empty()) << "a build without an address opens nothing";
        EXPECT_TRUE(sim::MatchCalls({}, {"ShellExecuteA"}));
        return;
    }
    ASSERT_EQ(2u, runs.size());
    for (const sim::ShellExecution& run : runs) {
        EXPECT_EQ(0u, run.owner);
        EXPECT_EQ(std::optional<std::string>("open"), run.operation);
        EXPECT_EQ(std::optional<std::string>(kMakerSiteAddress), run.file);
        EXPECT_FALSE(run.parameters.has_value());
        EXPECT_FALSE(run.directory.has_value());
        EXPECT_EQ(win::SW_SHOWNORMAL, run.showCommand);
    }
    const std::string address(kMakerSiteAddress);
    EXPECT_TRUE(address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0) << address;
    const sim::ExpectedCall shell{"ShellExecuteA",
                                  {{"owner", 0},
                                   {"operation", "open"},
                                   {"file", kMakerSiteAddress},
                                   {"parameters", nullptr},
                                   {"directory", nullptr},
                                   {"showCommand", win::SW_SHOWNORMAL}}};
    EXPECT_TRUE(sim::MatchCalls({shell, shell}, {"ShellExecuteA"}));
}

TEST_F(AboutWindowTest, DoubleClickOnTheBannerOpensTheAddressOnce) {
    int runs = -1;
    ScheduleOpen(100);
    sim::At(200, [] { ASSERT_TRUE(sim::DoubleClick(Banner())); });
    sim::At(300, [&] {
        runs = Executions();
        ASSERT_TRUE(sim::ClickCloseBox(program.aboutWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(kOpensPerBannerClick, runs);
}

// A command the About window receives.
struct CommandCase {
    const char* name;
    int id;
    int code;
    int executions;
    bool closes;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class AboutCommandTest : public AboutWindowTest,
                         public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AboutCommandTest, OnlyTheClickCodeOfBannerAndButtonActsAndEveryCommandReturnsZero) {
    const CommandCase& c = GetParam();
    win::LRESULT result = -1;
    int runs = -1, defaults = -1;
    bool open = false, mainEnabled = false;
    ScheduleOpen(100);
    sim::At(200, [&] {
        const win::HWND about = program.aboutWindow;
        sim::ClearCalls();
        result = win::SendMessageA(
            about, win::WM_COMMAND,
            win::MAKEWPARAM(static_cast<win::WORD>(c.id), static_cast<win::WORD>(c.code)),
            static_cast<win::LPARAM>(sim::Child(about, c.id)));
        runs = Executions();
        defaults = static_cast<int>(sim::CallsWhere([about](const sim::Call& call) {
                                        return call.name == "DefWindowProcA" &&
                                               call.Int("window") == about &&
                                               call.Int("message") == win::WM_COMMAND;
                                    }).size());
        open = sim::IsWindow(about);
        mainEnabled = sim::Window(MainWindow()).enabled;
        if (open) {
            ASSERT_TRUE(sim::ClickCloseBox(about));
        }
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, defaults);
    EXPECT_EQ(c.executions, runs);
    EXPECT_EQ(!c.closes, open);
    EXPECT_EQ(c.closes, mainEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AboutCommandTest,
    ::testing::Values(
        CommandCase{"BannerClicked", IDC_BANNER, win::STN_CLICKED, kOpensPerBannerClick, false},
        CommandCase{"ButtonClicked", IDC_ABOUT_CLOSE, win::BN_CLICKED, 0, true},
        CommandCase{"BannerDoubleClicked", IDC_BANNER, win::STN_DBLCLK, 0, false},
        CommandCase{"BannerCode3", IDC_BANNER, 3, 0, false},
        CommandCase{"ButtonCode1", IDC_ABOUT_CLOSE, 1, 0, false},
        CommandCase{"ButtonDoubleClicked", IDC_ABOUT_CLOSE, win::BN_DOUBLECLICKED, 0, false},
        CommandCase{"Title", IDC_ABOUT_TITLE, 0, 0, false},
        CommandCase{"VersionLabel", IDC_ABOUT_VERSION_LABEL, 0, 0, false},
        CommandCase{"Version", IDC_ABOUT_VERSION, 0, 0, false},
        CommandCase{"Edition", IDC_ABOUT_EDITION, 0, 0, false},
        CommandCase{"Ok", win::IDOK, 0, 0, false},
        CommandCase{"MenuIdOfTheMainWindow", IDM_ABOUT, 0, 0, false}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// The two ways a user closes the About window.
struct CloseCase {
    const char* name;
    bool button;  // "らじゃ♪"; else the caption's close box
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutCloseTest : public AboutWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, ClosesTheWindowAndTheMainWindowTakesInputAgain) {
    const bool button = GetParam().button;
    win::HWND about = 0, main = 0;
    bool closed = false, mainEnabled = false, mainTakesInput = false;
    int defaults = -1;
    ScheduleOpen(100);
    sim::At(200, [&] {
        about = program.aboutWindow;
        main = MainWindow();
        sim::ClearCalls();
        if (button) {
            ASSERT_TRUE(sim::Click(sim::Child(about, IDC_ABOUT_CLOSE)));
        } else {
            ASSERT_TRUE(sim::ClickCloseBox(about));
        }
    });
    sim::At(250, [&] {
        std::vector<sim::ExpectedCall> expected;
        if (button) {
            expected.push_back({"SendMessageA",
                                {{"window", about},
                                 {"message", win::WM_CLOSE},
                                 {"wParam", 0},
                                 {"lParam", 0},
                                 {"result", 0}}});
        }
        expected.push_back({"GetWindow", {{"window", about}, {"command", win::GW_OWNER}}});
        expected.push_back({"EnableWindow", {{"window", main}, {"enable", 1}}});
        expected.push_back({"DestroyWindow", {{"window", about}}});
        expected.push_back(
            {"PostMessageA", {{"window", 0}, {"message", win::WM_QUIT}, {"wParam", 0}}});
        EXPECT_TRUE(sim::MatchCalls(expected, {"SendMessageA", "GetWindow", "EnableWindow",
                                               "DestroyWindow", "PostMessageA"}));
        // WM_CLOSE and WM_DESTROY are the About window's own.
        defaults = static_cast<int>(
            sim::CallsWhere([about](const sim::Call& c) {
                return c.name == "DefWindowProcA" && c.Int("window") == about &&
                       (c.Int("message") == win::WM_CLOSE || c.Int("message") == win::WM_DESTROY);
            }).size());
        closed = sim::Window(about).destroyed;
        mainEnabled = sim::Window(main).enabled;
        mainTakesInput = sim::Click(MainControl(IDC_VANISH_RADIO));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(mainEnabled);
    EXPECT_TRUE(mainTakesInput);
    EXPECT_EQ(0, defaults);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutCloseTest,
                         ::testing::Values(CloseCase{"RogerButton", true},
                                           CloseCase{"CloseBox", false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return info.param.name;
                         });

TEST_F(AboutWindowTest, EveryPaintDrawsTheWholeBannerAndLeavesNoContextOrBitmapAlive) {
    constexpr int kRepaints = 3;
    int firstBlits = -1;
    std::vector<int> blits;
    std::vector<bool> clean;
    bool cleanAfterOpening = false;
    ScheduleOpen(100);
    sim::At(150, [&] {
        firstBlits = BannerBlits();
        cleanAfterOpening = NothingOfAPaintAlive();
        sim::ClearCalls();
    });
    for (int i = 0; i < kRepaints; ++i) {
        // Another window dragged across the About window.
        sim::At(200 + 100 * i, [] { sim::Invalidate(program.aboutWindow); });
        sim::At(250 + 100 * i, [&] {
            blits.push_back(BannerBlits());
            clean.push_back(NothingOfAPaintAlive());
        });
    }
    win::HWND about = 0, banner = 0;
    std::vector<sim::Blit> all;
    std::vector<sim::Call> record;
    sim::At(600, [&] {
        about = program.aboutWindow;
        banner = Banner();
        all = sim::Blits();
        record = sim::Calls();
        ASSERT_TRUE(sim::ClickCloseBox(program.aboutWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(1, firstBlits);
    EXPECT_TRUE(cleanAfterOpening);
    ASSERT_EQ(static_cast<std::size_t>(kRepaints), blits.size());
    for (int i = 0; i < kRepaints; ++i) {
        EXPECT_EQ(firstBlits + i + 1, blits[i]);
        EXPECT_TRUE(clean[i]);
    }
    ASSERT_EQ(static_cast<std::size_t>(kRepaints + 1), all.size());
    for (const sim::Blit& b : all) {
        EXPECT_EQ(banner, b.targetWindow);
        EXPECT_EQ(kBannerResource, b.sourceBitmapResource);
        EXPECT_EQ(0, b.x);
        EXPECT_EQ(0, b.y);
        EXPECT_EQ(kBannerWidth, b.width);
        EXPECT_EQ(kBannerHeight, b.height);
        EXPECT_EQ(0, b.sourceX);
        EXPECT_EQ(0, b.sourceY);
        EXPECT_EQ(win::SRCCOPY, b.rop);
    }

    // Each paint, in its order: the bitmap deleted only after the memory context.
    const std::vector<std::string> names = {
        "BeginPaint", "GetDlgItem", "GetDC",    "CreateCompatibleDC", "LoadBitmapA", "SelectObject",
        "BitBlt",     "ReleaseDC",  "DeleteDC", "DeleteObject",       "EndPaint"};
    std::vector<sim::Call> paints;
    for (const sim::Call& c : record) {
        if (std::find(names.begin(), names.end(), c.name) != names.end()) paints.push_back(c);
    }
    ASSERT_EQ(names.size() * kRepaints, paints.size());
    for (int i = 0; i < kRepaints; ++i) {
        SCOPED_TRACE("paint " + std::to_string(i));
        const sim::Call* p = &paints[names.size() * i];
        const std::int64_t dc = p[2].result, memory = p[3].result, bitmap = p[4].result;
        const std::vector<sim::Call> one(p, p + names.size());
        EXPECT_TRUE(sim::MatchCallList(
            one, {{"BeginPaint", {{"window", about}}},
                  {"GetDlgItem", {{"window", about}, {"id", IDC_BANNER}, {"result", banner}}},
                  {"GetDC", {{"window", banner}}},
                  {"CreateCompatibleDC", {{"dc", dc}}},
                  {"LoadBitmapA", {{"instance", kModule}, {"name", kBannerResource}}},
                  {"SelectObject", {{"dc", memory}, {"object", bitmap}}},
                  {"BitBlt",
                   {{"target", dc},
                    {"x", 0},
                    {"y", 0},
                    {"width", kBannerWidth},
                    {"height", kBannerHeight},
                    {"source", memory},
                    {"sourceX", 0},
                    {"sourceY", 0},
                    {"rop", win::SRCCOPY}}},
                  {"ReleaseDC", {{"window", banner}, {"dc", dc}, {"result", 1}}},
                  {"DeleteDC", {{"dc", memory}, {"result", 1}}},
                  {"DeleteObject", {{"object", bitmap}, {"result", 1}}},
                  {"EndPaint", {{"window", about}}}}));
    }
}

}  // namespace
}  // namespace mikazuki
