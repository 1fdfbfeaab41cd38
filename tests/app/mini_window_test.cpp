// The mini window: its controls, the copy of the main list, its place at the
// main window's corner, its two buttons, and the main window brought back
// when it closes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "behaviours/secondary_host.h"
#include "tests/app/program_fixture.h"
#include "windows/startup.h"

namespace mikazuki {
namespace {

constexpr int kMiniWidth = 208;
constexpr int kMiniHeight = 81;
constexpr int kTopmostShowFlags = 0x41;  // SWP_NOSIZE | SWP_SHOWWINDOW

// Titles of other programs' windows; the last holds the label separator itself.
const char* const kTitles[] = {"メモ帳", "", "a/\\/b", "Ｘ"};
const char* const kLabels[] = {"メモ帳/\\/0", "/\\/1", "a/\\/b/\\/2", "Ｘ/\\/3"};

class MiniWindowTest : public ProgramTest {
  protected:
    // Windows of other programs, away from where the program's windows stand.
    void AddTargets(int count) {
        for (int i = 0; i < count; ++i) {
            targets.push_back(
                sim::AddForeignWindow({kTitles[i], {700, 400 + 80 * i, 900, 470 + 80 * i}}));
        }
    }
    // Captures here come quickly, the box possibly left checked from before.
    static void ScheduleCapture(win::DWORD at, win::HWND target, bool checkTheBox = true) {
        user::ScheduleCapture(at, target, {/*point=*/5, /*confirm=*/40, checkTheBox});
    }
    void CaptureAll(win::DWORD from) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            ScheduleCapture(from + 50 * static_cast<win::DWORD>(i), targets[i]);
        }
    }
    static win::HWND MiniList() { return sim::Child(program.miniWindow, IDC_MINI_LIST); }
    static int ShowWindowCallsFor(win::HWND window) {
        return static_cast<int>(sim::CallsWhere([window](const sim::Call& c) {
                                    return c.name == "ShowWindow" && c.Int("window") == window;
                                }).size());
    }

    std::vector<win::HWND> targets;
};

class MiniWindowListTest : public MiniWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MiniWindowListTest, OpensTopmostAtTheMainCornerWithEveryLabelAndNoneSelected) {
    const int count = GetParam();
    AddTargets(count);
    CaptureAll(50);
    win::HWND main = 0;
    win::RECT mainRect{};
    std::vector<std::string> mainEntries;
    sim::At(400, [&] {
        main = MainWindow();
        mainRect = sim::Window(main).rect;
        mainEntries = sim::Entries(MainControl(IDC_MAIN_LIST));
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickMenuItem(main, IDM_MINI_WINDOW));
    });
    sim::WindowState mini, mainSeen;
    bool mainVisible = true, keepVisibleRuns = true, hoverRuns = false;
    std::vector<std::string> miniEntries;
    int selection = 0;
    win::HWND front = 0, active = 0;
    sim::At(450, [&] {
        mini = sim::Window(program.miniWindow);
        mainSeen = sim::Window(main);
        mainVisible = sim::IsVisible(main);
        keepVisibleRuns = sim::FindTimer(main, 1).has_value();
        hoverRuns = sim::FindTimer(main, 0).has_value();
        miniEntries = sim::Entries(MiniList());
        selection = sim::Selection(MiniList());
        front = sim::ZOrder().front();
        active = sim::ActiveWindow();

        std::vector<sim::ExpectedCall> expected = {
            {"SetWindowTextA", {{"window", program.miniWindow}, {"text", "縮小"}}},
            {"KillTimer", {{"window", main}, {"id", 1}}},
            {"ShowWindow", {{"window", main}, {"command", win::SW_HIDE}}},
            {"GetWindowRect", {{"window", main}}},
        };
        for (int i = 0; i < count; ++i) {
            expected.push_back({"SendDlgItemMessageA",
                                {{"window", main},
                                 {"id", IDC_MAIN_LIST},
                                 {"message", win::LB_GETTEXTLEN},
                                 {"wParam", i},
                                 {"lParam", 0}}});
            expected.push_back({"SendDlgItemMessageA",
                                {{"window", main},
                                 {"id", IDC_MAIN_LIST},
                                 {"message", win::LB_GETTEXT},
                                 {"wParam", i}}});
            expected.push_back({"SendDlgItemMessageA",
                                {{"window", program.miniWindow},
                                 {"id", IDC_MINI_LIST},
                                 {"message", win::CB_ADDSTRING},
                                 {"wParam", 0},
                                 {"text", kLabels[i]}}});
        }
        // Its size, to keep it inside the work area; the main corner fits.
        expected.push_back({"GetWindowRect", {{"window", program.miniWindow}}});
        expected.push_back({"SystemParametersInfoA", {{"action", win::SPI_GETWORKAREA}}});
        expected.push_back({"SetWindowPos",
                            {{"window", program.miniWindow},
                             {"insertAfter", win::HWND_TOPMOST},
                             {"x", mainRect.left},
                             {"y", mainRect.top},
                             {"cx", 0},
                             {"cy", 0},
                             {"flags", kTopmostShowFlags}}});
        expected.push_back(
            {"ShowWindow", {{"window", program.miniWindow}, {"command", win::SW_SHOW}}});
        expected.push_back({"EnableWindow", {{"window", main}, {"enable", 0}}});
        EXPECT_TRUE(sim::MatchCalls(
            expected,
            {"SetWindowTextA", "KillTimer", "ShowWindow", "GetWindowRect", "SystemParametersInfoA",
             "SendDlgItemMessageA", "SetWindowPos", "EnableWindow"}));
        ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));

    ASSERT_EQ(static_cast<std::size_t>(count), mainEntries.size());
    for (int i = 0; i < count; ++i) EXPECT_EQ(kLabels[i], mainEntries[i]);
    EXPECT_EQ(mainEntries, miniEntries);
    EXPECT_EQ(-1, selection);
    EXPECT_EQ("縮小", mini.title);
    EXPECT_TRUE(mini.visible);
    EXPECT_TRUE(mini.topmost);
    EXPECT_EQ(win::WS_EX_TOOLWINDOW, mini.exStyle & win::WS_EX_TOOLWINDOW);
    EXPECT_EQ(mainRect.left, mini.rect.left);
    EXPECT_EQ(mainRect.top, mini.rect.top);
    EXPECT_EQ(kMiniWidth, mini.rect.right - mini.rect.left);
    EXPECT_EQ(kMiniHeight, mini.rect.bottom - mini.rect.top);
    EXPECT_EQ(mini.handle, front);
    EXPECT_EQ(mini.handle, active);
    EXPECT_FALSE(mainVisible);
    EXPECT_FALSE(mainSeen.enabled);
    EXPECT_FALSE(keepVisibleRuns);
    EXPECT_TRUE(hoverRuns);
}

INSTANTIATE_TEST_SUITE_P(Entries, MiniWindowListTest, ::testing::Values(0, 1, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Captured" + std::to_string(info.param);
                         });

// The main window moved partly off the screen by the user: the mini window
// opens at its corner moved back into the work area, and no further.
struct MiniPlaceRow {
    const char* name;
    win::POINT mainCorner;
    win::POINT miniCorner;
};

class MiniWindowPlaceTest : public MiniWindowTest,
                            public ::testing::WithParamInterface<MiniPlaceRow> {};

TEST_P(MiniWindowPlaceTest, OpensAtTheMainCornerKeptInsideTheWorkArea) {
    const MiniPlaceRow& row = GetParam();
    win::RECT mini{};
    sim::At(100, [&] {
        win::SetWindowPos(MainWindow(), 0, row.mainCorner.x, row.mainCorner.y, 0, 0,
                          win::SWP_NOSIZE);
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW));
    });
    sim::At(200, [&] {
        mini = sim::Window(program.miniWindow).rect;
        ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(row.miniCorner.x, mini.left);
    EXPECT_EQ(row.miniCorner.y, mini.top);
    EXPECT_EQ(kMiniWidth, mini.right - mini.left);
    EXPECT_EQ(kMiniHeight, mini.bottom - mini.top);
}

constexpr int kWorkAreaBottom = sim::kDefaultScreenHeight - sim::kTaskbarHeight;

INSTANTIATE_TEST_SUITE_P(Places, MiniWindowPlaceTest,
                         ::testing::Values(MiniPlaceRow{"Inside", {149, 84}, {149, 84}},
                                           MiniPlaceRow{"LeftAndAbove", {-213, -30}, {0, 0}},
                                           MiniPlaceRow{"RightAndBelow",
                                                        {1000, 740},
                                                        {sim::kDefaultScreenWidth - kMiniWidth,
                                                         kWorkAreaBottom - kMiniHeight}},
                                           MiniPlaceRow{"LeftOnly", {-40, 300}, {0, 300}}),
                         [](const ::testing::TestParamInfo<MiniPlaceRow>& info) {
                             return info.param.name;
                         });

const ControlRow kMiniControls[] = {
    {IDC_MINI_LIST, "COMBOBOX", "", 0x50200043, 0, 68, 1, 131, 56},
    {IDC_MINI_SHOW, "BUTTON", "表示", 0x50000000, 0x00020000, 2, 3, 61, 25},
    {IDC_MINI_HIDE, "BUTTON", "非表示", 0x50000000, 0x00020000, 2, 31, 61, 25},
};

TEST_F(MiniWindowTest, MakesItsThreeControlsInOrderEachGivenTheMiniFontAtOnce) {
    win::HWND mini = 0;
    std::vector<win::HWND> controls;
    std::vector<win::HFONT> fonts;
    sim::At(100, [] {
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW));
    });
    sim::At(200, [&] {
        mini = program.miniWindow;
        MadeControls making = ControlsMadeFrom(mini, kMiniControls, program.miniFont);
        std::vector<sim::ExpectedCall>& expected = making.expected;
        controls = making.controls;
        fonts = making.fonts;
        const std::vector<sim::Call> made = sim::CallsWhere([mini](const sim::Call& c) {
            if (c.name == "CreateWindowExA") return c.Int("parent") == mini;
            if (c.name == "GetDlgItem") return c.Int("window") == mini;
            if (c.name == "SendMessageA") return c.Int("message") == win::WM_SETFONT;
            return false;
        });
        EXPECT_TRUE(sim::MatchCallList(made, expected));
        EXPECT_EQ(controls, sim::Children(mini));
        ASSERT_TRUE(sim::ClickCloseBox(mini));
    });
    EXPECT_EQ(0, RunWith([] {}));
    ASSERT_EQ(3u, controls.size());
    for (const win::HFONT font : fonts) {
        EXPECT_EQ(program.miniFont, font);
        EXPECT_NE(program.mainFont, font);
    }
}

TEST_F(MiniWindowTest, ClosingShowsTheMainWindowWhereItWasAndRestartsTheKeepVisibleTimer) {
    win::HWND main = 0, mini = 0;
    win::RECT before{};
    sim::WindowState after;
    bool visible = false;
    std::optional<sim::TimerState> timer;
    int ticksBy450 = -1;
    sim::At(100, [&] {
        main = MainWindow();
        before = sim::Window(main).rect;
        ASSERT_TRUE(sim::ClickMenuItem(main, IDM_MINI_WINDOW));
    });
    sim::At(350, [&] {
        mini = program.miniWindow;
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickCloseBox(mini));
    });
    sim::At(351, [&] {
        after = sim::Window(main);
        visible = sim::IsVisible(main);
        timer = sim::FindTimer(main, 1);
        EXPECT_TRUE(sim::MatchCalls(
            {
                {"EnableWindow", {{"window", main}, {"enable", 1}}},
                {"DestroyWindow", {{"window", mini}}},
                {"ShowWindow", {{"window", main}, {"command", win::SW_SHOWNORMAL}}},
                {"SetTimer", {{"window", main}, {"id", 1}, {"milliseconds", 100}, {"callback", 0}}},
                {"PostMessageA", {{"window", 0}, {"message", win::WM_QUIT}, {"wParam", 0}}},
            },
            {"EnableWindow", "DestroyWindow", "ShowWindow", "SetTimer", "PostMessageA"}));
        sim::ClearCalls();
    });
    sim::At(451, [&] { ticksBy450 = ShowWindowCallsFor(main); });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(sim::Window(mini).destroyed);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(after.enabled);
    EXPECT_FALSE(after.minimized);
    EXPECT_EQ(before.left, after.rect.left);
    EXPECT_EQ(before.top, after.rect.top);
    EXPECT_EQ(before.right, after.rect.right);
    EXPECT_EQ(before.bottom, after.rect.bottom);
    ASSERT_TRUE(timer);
    EXPECT_EQ(100u, timer->period);
    EXPECT_EQ(450u, timer->nextDue);
    EXPECT_EQ(1, ticksBy450);
}

// A press on one of the buttons, with or without a chosen entry.
struct ButtonCase {
    const char* name;
    int chosen;  // -1: nothing chosen since the window opened
    int button;
    int target;  // the window that is shown or hidden, -1 for none
    int command;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class MiniWindowButtonTest : public MiniWindowTest,
                             public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MiniWindowButtonTest, ActsOnTheChosenEntrysWindowOnlyAndWithoutAChoiceDoesNothing) {
    const ButtonCase& c = GetParam();
    AddTargets(3);
    CaptureAll(50);
    // Target 2 starts hidden, so that showing it can be seen.
    sim::At(300, [&] {
        sim::SetForeignVisible(targets[2], false);
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW));
    });
    sim::At(350, [&] {
        if (c.chosen >= 0) {
            ASSERT_TRUE(sim::ChooseEntry(MiniList(), c.chosen));
        }
    });
    std::vector<sim::Call> shows;
    std::vector<bool> visible;
    int boxes = -1;
    sim::At(400, [&] {
        sim::ClearCalls();
        ASSERT_TRUE(sim::Click(sim::Child(program.miniWindow, c.button)));
    });
    sim::At(450, [&] {
        shows = sim::CallsNamed({"ShowWindow"});
        for (const win::HWND t : targets) visible.push_back(sim::IsVisible(t));
        boxes = static_cast<int>(sim::MessageBoxes().size());
        ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    std::vector<bool> expectedVisible = {true, true, false};
    if (c.target >= 0) {
        ASSERT_EQ(1u, shows.size());
        EXPECT_EQ(targets[c.target], shows[0].Int("window"));
        EXPECT_EQ(c.command, shows[0].Int("command"));
        expectedVisible[c.target] = c.command != win::SW_HIDE;
    } else {
        EXPECT_TRUE(shows.empty()) << shows[0].ToString();
    }
    EXPECT_EQ(expectedVisible, visible);
    EXPECT_EQ(3, boxes);  // only the three captures' reports
}

INSTANTIATE_TEST_SUITE_P(
    Presses, MiniWindowButtonTest,
    ::testing::Values(ButtonCase{"ShowWithoutChoice", -1, IDC_MINI_SHOW, -1, 0},
                      ButtonCase{"HideWithoutChoice", -1, IDC_MINI_HIDE, -1, 0},
                      ButtonCase{"HideFirst", 0, IDC_MINI_HIDE, 0, win::SW_HIDE},
                      ButtonCase{"HideMiddle", 1, IDC_MINI_HIDE, 1, win::SW_HIDE},
                      ButtonCase{"ShowHiddenLast", 2, IDC_MINI_SHOW, 2, win::SW_SHOWNORMAL},
                      ButtonCase{"ShowVisible", 1, IDC_MINI_SHOW, 1, win::SW_SHOWNORMAL}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(MiniWindowTest, ButtonsOfAnEmptyListDoNothing) {
    int shows = -1;
    sim::At(100, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW)); });
    sim::At(200, [] {
        sim::ClearCalls();
        ASSERT_TRUE(sim::Click(sim::Child(program.miniWindow, IDC_MINI_SHOW)));
        ASSERT_TRUE(sim::Click(sim::Child(program.miniWindow, IDC_MINI_HIDE)));
    });
    sim::At(300, [&] {
        shows = static_cast<int>(sim::CallsNamed({"ShowWindow"}).size());
        ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(0, shows);
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

// A command the mini window receives, other than a button's click.
struct NotificationCase {
    const char* name;
    int id;
    int code;
    bool hides;  // the one that acts, for contrast
};

void PrintTo(const NotificationCase& c, std::ostream* os) { *os << c.name; }

class MiniWindowNotificationTest : public MiniWindowTest,
                                   public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(MiniWindowNotificationTest, OnlyAButtonsClickCodeActsAndEveryCommandReturnsZero) {
    const NotificationCase& c = GetParam();
    AddTargets(1);
    CaptureAll(50);
    sim::At(200, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW)); });
    sim::At(250, [] { ASSERT_TRUE(sim::ChooseEntry(MiniList(), 0)); });
    win::LRESULT result = -1;
    int shows = -1, defaults = -1;
    bool open = false, targetVisible = false;
    sim::At(300, [&] {
        sim::ClearCalls();
        const win::HWND control = sim::Child(program.miniWindow, c.id);
        result = win::SendMessageA(
            program.miniWindow, win::WM_COMMAND,
            win::MAKEWPARAM(static_cast<win::WORD>(c.id), static_cast<win::WORD>(c.code)),
            static_cast<win::LPARAM>(control));
        shows = static_cast<int>(sim::CallsNamed({"ShowWindow"}).size());
        defaults = static_cast<int>(sim::CallsWhere([](const sim::Call& call) {
                                        return call.name == "DefWindowProcA" &&
                                               call.Int("message") == win::WM_COMMAND;
                                    }).size());
        open = sim::IsVisible(program.miniWindow);
        targetVisible = sim::IsVisible(targets[0]);
        ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, defaults);
    EXPECT_TRUE(open);
    EXPECT_EQ(c.hides ? 1 : 0, shows);
    EXPECT_EQ(!c.hides, targetVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MiniWindowNotificationTest,
    ::testing::Values(
        NotificationCase{"HideClicked", IDC_MINI_HIDE, win::BN_CLICKED, true},
        NotificationCase{"HideCode1", IDC_MINI_HIDE, 1, false},
        NotificationCase{"HideDoubleClicked", IDC_MINI_HIDE, win::BN_DOUBLECLICKED, false},
        NotificationCase{"ShowCode1", IDC_MINI_SHOW, 1, false},
        NotificationCase{"ListSelectionChange", IDC_MINI_LIST, win::CBN_SELCHANGE, false},
        NotificationCase{"ListDropDown", IDC_MINI_LIST, win::CBN_DROPDOWN, false},
        NotificationCase{"ListCode0", IDC_MINI_LIST, 0, false},
        NotificationCase{"MenuIdOfTheMainWindow", IDM_MINI_WINDOW, 0, false},
        NotificationCase{"Ok", win::IDOK, 0, false}),
    [](const ::testing::TestParamInfo<NotificationCase>& info) { return info.param.name; });

TEST_F(MiniWindowTest, CaptureWhileOpenReachesBothListsAndAfterCloseOnlyTheMainList) {
    AddTargets(3);
    ScheduleCapture(50, targets[0]);
    // The box is left checked, then the mini window opened.
    sim::At(150, [] { user::CheckCaptureBox(); });
    sim::At(200, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW)); });
    ScheduleCapture(300, targets[1], false);
    win::HWND firstMini = 0, firstMiniList = 0, secondMini = 0;
    std::vector<std::string> miniWhileOpen, mainWhileOpen, mainAfter, secondMiniEntries;
    bool mainStillHiddenAndDisabled = false;
    sim::At(400, [&] {
        firstMini = program.miniWindow;
        firstMiniList = MiniList();
        miniWhileOpen = sim::Entries(MiniList());
        mainWhileOpen = sim::Entries(MainControl(IDC_MAIN_LIST));
        mainStillHiddenAndDisabled =
            !sim::IsVisible(MainWindow()) && !sim::Window(MainWindow()).enabled;
        ASSERT_TRUE(sim::ClickCloseBox(firstMini));
    });
    ScheduleCapture(500, targets[2]);
    sim::At(600, [&] {
        mainAfter = sim::Entries(MainControl(IDC_MAIN_LIST));
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW));
    });
    sim::At(700, [&] {
        secondMini = program.miniWindow;
        secondMiniEntries = sim::Entries(MiniList());
        ASSERT_TRUE(sim::ClickCloseBox(secondMini));
    });
    EXPECT_EQ(0, RunWith([] {}));
    const std::vector<std::string> two = {kLabels[0], "/\\/1"};
    const std::vector<std::string> three = {kLabels[0], "/\\/1", "a/\\/b/\\/2"};
    EXPECT_EQ(two, miniWhileOpen);
    EXPECT_EQ(two, mainWhileOpen);
    EXPECT_TRUE(mainStillHiddenAndDisabled);
    EXPECT_EQ(three, mainAfter);
    // The capture after the close was sent to the old window's list and changed nothing.
    EXPECT_TRUE(sim::Window(firstMini).destroyed);
    EXPECT_EQ(two, sim::Entries(firstMiniList));
    EXPECT_NE(firstMini, secondMini);
    EXPECT_EQ(three, secondMiniEntries);
    EXPECT_EQ(3u, sim::MessageBoxes().size());  // one report per capture
}

}  // namespace
}  // namespace mikazuki
