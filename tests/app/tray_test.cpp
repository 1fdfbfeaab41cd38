// Tray mode: the tray filter, the icon's records, leaving the tray by the
// icon's left press, the taskbar's restart in every state and the
// keep-visible timer.
#include "behaviours/tray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "behaviours/secondary_host.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

constexpr int kTrayIconResource = 102;
// Size and move are switched off in both sets of flags, so the zero x, y, cx and cy of
// InPlaceSetWindowPos have no effect: 0x01 | 0x02 | 0x80 = 0x83 to hide, and 0x01 | 0x02 | 0x40 =
// 0x43 to show.
constexpr int kTrayHideFlags = 0x83;  // SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW
constexpr int kTrayShowFlags = 0x43;  // SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW
constexpr int kAddFlags = 7;          // NIF_MESSAGE | NIF_ICON | NIF_TIP
constexpr win::UINT kIconCallback = 512;

// The main window hidden or shown where it stands, as large as it is.
sim::ExpectedCall InPlaceSetWindowPos(win::HWND main, int flags) {
    // Neither set of flags contains SWP_NOZORDER, so HWND_TOP counts: showing the window this way
    // also raises it above the others.
    return {"SetWindowPos",
            {{"window", main},
             {"insertAfter", win::HWND_TOP},
             {"x", 0},
             {"y", 0},
             {"cx", 0},
             {"cy", 0},
             {"flags", flags}}};
}

// The user's tray and icon steps; the windows of the desktop seen as a user sees them.
class TrayTest : public ProgramTest {
  protected:
    // Being in the tray takes three things at once: the main window hidden, exactly one icon and
    // that one its own, and timer 1 stopped. The count is tested before icons[0] is read, so an
    // empty tray gives false.
    static bool InTray() {
        const auto icons = sim::TrayIcons();
        return !sim::IsVisible(MainWindow()) && icons.size() == 1 &&
               icons[0].window == MainWindow() && !sim::FindTimer(MainWindow(), 1);
    }
    // This is not the opposite of InTray. A visible window with an icon still in the tray
    // satisfies neither, which is why tests check both.
    static bool InNormal() {
        return sim::IsVisible(MainWindow()) && sim::TrayIcons().empty() &&
               sim::FindTimer(MainWindow(), 1).has_value();
    }
    // Counts requests in the call log since the last ClearCalls, whether or not they succeeded. A
    // delete with no icon to remove still counts as one.
    static int DeleteRequests() {
        return static_cast<int>(sim::CallsWhere([](const sim::Call& c) {
                                    return c.name == "Shell_NotifyIconA" &&
                                           c.Int("message") == win::NIM_DELETE;
                                }).size());
    }
    // Looks at the log and not at the tray, so an icon that was added and later removed is still
    // counted.
    static int AddRequests() {
        return static_cast<int>(sim::CallsWhere([](const sim::Call& c) {
                                    return c.name == "Shell_NotifyIconA" &&
                                           c.Int("message") == win::NIM_ADD;
                                }).size());
    }
};

// Walks the whole call log by index to prove the order: the main window is created, then the
// message is registered, and only then may menu, timers and other windows follow.
TEST_F(TrayTest, TaskbarCreatedIsRegisteredOnceOnCreateBeforeMenuControlsAndTimers) {
    // The registered number is what a restarted taskbar broadcasts.
    sim::At(500, [] { sim::ClickTrayIcon(MainWindow(), 1); });
    EXPECT_EQ(0, RunWith([] { sim::RestartTaskbar(); }));
    const std::vector<sim::Call>& calls = sim::Calls();
    // calls.size() stands for not found. If the main window's creation were missing, its index
    // would be past every real one and the ASSERT_LT below would fail.
    std::size_t mainCreation = calls.size(), registration = calls.size();
    int registrations = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "CreateWindowExA" && calls[i].Text("className") == "NORMAL0") {
            mainCreation = i;
        }
        if (calls[i].name == "RegisterWindowMessageA") {
            registration = i;
            ++registrations;
            EXPECT_EQ("TaskbarCreated", calls[i].Text("name"));
            EXPECT_EQ(sim::RegisteredMessage("TaskbarCreated"), calls[i].result);
            EXPECT_NE(0, calls[i].result);
        }
    }
    ASSERT_EQ(1, registrations);
    ASSERT_LT(mainCreation, registration);
    // Up to the registration, the one CreateWindowExA allowed is that of the main window itself.
    for (std::size_t i = 0; i < registration; ++i) {
        const std::string& name = calls[i].name;
        EXPECT_TRUE(name != "SetMenu" && name != "SetTimer" &&
                    !(name == "CreateWindowExA" && i != mainCreation))
            << "before the registration: " << calls[i].ToString();
    }
    // The broadcast at step 1 was recognised: the program went into the tray.
    EXPECT_EQ(1, AddRequests());
}

TEST_F(TrayTest, MenuCommandAddsTheIconHidesTheWindowInPlaceAndStopsTheKeepVisibleTimer) {
    win::RECT before{};
    bool inTray = false, hoverTimerRuns = false;
    std::vector<sim::TrayIcon> icons;
    sim::At(100, [&] {
        before = sim::Window(MainWindow()).rect;
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_TRAY));
    });
    // Long after: the keep-visible timer would have shown the window twenty times.
    sim::At(2000, [&] {
        inTray = InTray();
        icons = sim::TrayIcons();
        hoverTimerRuns = sim::FindTimer(MainWindow(), 0).has_value();
        const win::HWND main = MainWindow();
        // The tray's icon group as start-up loaded it, at the small-icon size.
        const win::HICON icon = program.trayIcon;
        const std::optional<sim::IconRecord> loaded = sim::Icon(icon);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(kTrayIconResource, loaded->resource);
        EXPECT_EQ(16, loaded->width);
        EXPECT_EQ(16, loaded->height);
        EXPECT_TRUE(sim::MatchCalls(
            {
                {"Shell_NotifyIconA",
                 {{"message", win::NIM_ADD},
                  {"data.cbSize", 88},
                  {"data.hWnd", main},
                  {"data.uID", 1},
                  {"data.uFlags", kAddFlags},
                  {"data.uCallbackMessage", kIconCallback},
                  {"data.hIcon", icon},
                  {"data.szTip", "Sandglass"},
                  {"data.szTipTailZero", 1},
                  {"result", 1}}},
                InPlaceSetWindowPos(main, kTrayHideFlags),
                {"KillTimer", {{"window", main}, {"id", 1}}},
            },
            {"LoadIconA", "Shell_NotifyIconA", "SetWindowPos", "KillTimer", "SetTimer",
             "ShowWindow"}));
        const win::RECT now = sim::Window(main).rect;
        EXPECT_EQ(before.left, now.left);
        EXPECT_EQ(before.top, now.top);
        EXPECT_EQ(before.right, now.right);
        EXPECT_EQ(before.bottom, now.bottom);
        sim::ClickTrayIcon(main, 1);  // so that the close box can be reached
    });
    EXPECT_EQ(0, RunWith([] {}, 2100));
    EXPECT_TRUE(inTray);
    ASSERT_EQ(1u, icons.size());
    EXPECT_EQ(1u, icons[0].id);
    EXPECT_EQ("Sandglass", icons[0].tip);
    EXPECT_EQ(static_cast<win::UINT>(kAddFlags), icons[0].flags);
    EXPECT_EQ(kIconCallback, icons[0].callbackMessage);
    EXPECT_TRUE(hoverTimerRuns);
}

// Follows one press at 250 through three moments: the calls and the window's state at 251, then
// just before and just after the first tick of the restarted timer.
TEST_F(TrayTest, LeftPressOnTheIconDeletesItAndBringsTheWindowBackOnTopActiveAndTicking) {
    win::RECT before{};
    win::HWND cover = 0;
    sim::At(100, [&] {
        before = sim::Window(MainWindow()).rect;
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_TRAY));
    });
    sim::At(150, [&] {
        // Another program's window opened over the place meanwhile.
        cover = sim::AddForeignWindow({"Cover", {100, 50, 700, 500}});
    });
    sim::At(250, [&] {
        // The calls made on entering the tray are dropped, so the match below sees only the way
        // back.
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickTrayIcon(MainWindow(), 1));
    });
    sim::At(251, [&] {
        const win::HWND main = MainWindow();
        EXPECT_TRUE(InNormal());
        // The delete record carries just the window and the icon's id, which identify the icon;
        // the other fields stay zero or empty. The timer is restarted before the window is shown.
        EXPECT_TRUE(sim::MatchCalls(
            {
                {"Shell_NotifyIconA",
                 {{"message", win::NIM_DELETE},
                  {"data.cbSize", 88},
                  {"data.hWnd", main},
                  {"data.uID", 1},
                  {"data.uFlags", 0},
                  {"data.uCallbackMessage", 0},
                  {"data.hIcon", 0},
                  {"data.szTip", ""},
                  {"data.szTipTailZero", 1}}},
                {"SetTimer", {{"window", main}, {"id", 1}, {"milliseconds", 100}, {"callback", 0}}},
                InPlaceSetWindowPos(main, kTrayShowFlags),
            },
            {"Shell_NotifyIconA", "SetTimer", "KillTimer", "SetWindowPos"}));
        const win::RECT now = sim::Window(main).rect;
        EXPECT_EQ(before.left, now.left);
        EXPECT_EQ(before.top, now.top);
        EXPECT_EQ(before.right, now.right);
        EXPECT_EQ(before.bottom, now.bottom);
        // The cover was opened later and lay above, so being first here shows that the window was
        // raised and not merely made visible.
        EXPECT_EQ(main, sim::ZOrder().front());
        EXPECT_NE(cover, sim::ZOrder().front());
        EXPECT_EQ(main, sim::ActiveWindow());
        const auto timer = sim::FindTimer(main, 1);
        ASSERT_TRUE(timer);
        EXPECT_EQ(100u, timer->period);
        // A full period is counted from the press: 250 + 100 = 350.
        EXPECT_EQ(350u, timer->nextDue);
        // From here on the log holds nothing but what happens after the restore, so each
        // ShowWindow counted below comes from a tick.
        sim::ClearCalls();
    });
    // A count of -1 would mean that the step never ran, which a start value of 0 would hide in the
    // check at 349.
    int ticksBy349 = -1, ticksBy351 = -1;
    // A tick is recognised by its trace in the log: ShowWindow on the main window with
    // SW_SHOWNORMAL.
    auto keepVisibleTicks = [] {
        return static_cast<int>(sim::CallsWhere([](const sim::Call& c) {
                                    return c.name == "ShowWindow" &&
                                           c.Int("window") == MainWindow() &&
                                           c.Int("command") == win::SW_SHOWNORMAL;
                                }).size());
    };
    // The tick is due at 350, so the count must be 0 at 349 and 1 at 351.
    sim::At(349, [&] { ticksBy349 = keepVisibleTicks(); });
    sim::At(351, [&] { ticksBy351 = keepVisibleTicks(); });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(0, ticksBy349);
    EXPECT_EQ(1, ticksBy351);
}

// What the user does with the mouse on the icon while the program is in the tray.
struct IconGesture {
    const char* name;
    // Carries out the gesture on the icon of the given window and tells whether it could be done;
    // the test stops its step on false.
    std::function<bool(win::HWND)> act;
    // Whether the gesture must end the tray state. All expected values of the test are derived
    // from it.
    bool restores;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the bytes of the
// struct.
void PrintTo(const IconGesture& g, std::ostream* os) { *os << g.name; }

class TrayIconGestureTest : public TrayTest, public ::testing::WithParamInterface<IconGesture> {};

// A left double click must also give one delete and one timer start, since its first press already
// brings the window back. The state is read right after the gesture and again at 800, to catch a
// late change.
TEST_P(TrayIconGestureTest, OnlyTheLeftButtonsPressRestoresAndOnlyOnce) {
    const IconGesture& gesture = GetParam();
    bool inTrayBefore = false, inTrayAfter = false, normalAfter = false, stillSame = false;
    int deletes = -1, restarts = -1;
    sim::At(100, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_TRAY)); });
    sim::At(200, [&] {
        inTrayBefore = InTray();
        sim::ClearCalls();
        ASSERT_TRUE(gesture.act(MainWindow()));
    });
    sim::At(201, [&] {
        inTrayAfter = InTray();
        normalAfter = InNormal();
        deletes = DeleteRequests();
        // Each restore starts timer 1 once, so a second start would betray a second restore even
        // if the window looked the same.
        restarts = static_cast<int>(sim::CallsWhere([](const sim::Call& c) {
                                        return c.name == "SetTimer" && c.Int("id") == 1;
                                    }).size());
    });
    sim::At(800, [&] {
        stillSame = gesture.restores ? InNormal() : InTray();
        // Gestures that must not restore leave the window hidden, so it is brought back here
        // before the run ends.
        if (!gesture.restores) sim::ClickTrayIcon(MainWindow(), 1);
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(inTrayBefore);
    // Both states are checked, as a half-finished change would be neither normal nor in the tray.
    EXPECT_EQ(gesture.restores, normalAfter);
    EXPECT_EQ(!gesture.restores, inTrayAfter);
    EXPECT_EQ(gesture.restores ? 1 : 0, deletes);
    EXPECT_EQ(gesture.restores ? 1 : 0, restarts);
    EXPECT_TRUE(stillSame);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gestures, TrayIconGestureTest,
    ::testing::Values(
        IconGesture{"LeftClick", [](win::HWND w) { return sim::ClickTrayIcon(w, 1); }, true},
        IconGesture{"LeftDoubleClick", [](win::HWND w) { return sim::DoubleClickTrayIcon(w, 1); },
                    true},
        IconGesture{"RightClick",
                    [](win::HWND w) { return sim::ClickTrayIcon(w, 1, sim::Button::Right); },
                    false},
        IconGesture{"RightDoubleClick",
                    [](win::HWND w) { return sim::DoubleClickTrayIcon(w, 1, sim::Button::Right); },
                    false},
        IconGesture{"MouseMove", [](win::HWND w) { return sim::HoverTrayIcon(w, 1); }, false}),
    [](const ::testing::TestParamInfo<IconGesture>& info) { return info.param.name; });

// Any message with wParam 1 and lParam 513 restores, whatever its number.
struct RestoreMessage {
    const char* name;
    // The number varies between the cases to show that it plays no part in the decision.
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
    bool restores;
};

void PrintTo(const RestoreMessage& m, std::ostream* os) { *os << m.name; }

class TrayFilterMessageTest : public TrayTest,
                              public ::testing::WithParamInterface<RestoreMessage> {};

// The message is put straight into the queue without touching the icon, so pairs that a mouse
// could not produce can be tried as well.
TEST_P(TrayFilterMessageTest, RestoresOnWParamOneWithLParam513Only) {
    const RestoreMessage& m = GetParam();
    bool normal = false, inTray = false;
    int deletes = -1;
    sim::At(100, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_TRAY)); });
    sim::At(200, [&] {
        sim::ClearCalls();
        // Posted and not sent, so that it passes through the program's message loop on its way to
        // the window.
        win::PostMessageA(MainWindow(), m.message, m.wParam, m.lParam);
    });
    sim::At(201, [&] {
        normal = InNormal();
        inTray = InTray();
        deletes = DeleteRequests();
        if (!m.restores) sim::ClickTrayIcon(MainWindow(), 1);
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(m.restores, normal);
    EXPECT_EQ(!m.restores, inTray);
    EXPECT_EQ(m.restores ? 1 : 0, deletes);
}

// OtherIconId and IconIdZero change only wParam, and the other icon rows that must not restore
// change only lParam. The last three rows keep the pair 1 and 513 under other message numbers and
// must restore.
INSTANTIATE_TEST_SUITE_P(
    Messages, TrayFilterMessageTest,
    ::testing::Values(
        RestoreMessage{"IconLeftDown", kIconCallback, 1, win::WM_LBUTTONDOWN, true},
        RestoreMessage{"IconMove", kIconCallback, 1, win::WM_MOUSEMOVE, false},
        RestoreMessage{"IconLeftUp", kIconCallback, 1, win::WM_LBUTTONUP, false},
        RestoreMessage{"IconLeftDoubleClick", kIconCallback, 1, win::WM_LBUTTONDBLCLK, false},
        RestoreMessage{"IconRightDown", kIconCallback, 1, win::WM_RBUTTONDOWN, false},
        RestoreMessage{"IconRightUp", kIconCallback, 1, win::WM_RBUTTONUP, false},
        RestoreMessage{"IconRightDoubleClick", kIconCallback, 1, win::WM_RBUTTONDBLCLK, false},
        RestoreMessage{"OtherIconId", kIconCallback, 2, win::WM_LBUTTONDOWN, false},
        RestoreMessage{"IconIdZero", kIconCallback, 0, win::WM_LBUTTONDOWN, false},
        RestoreMessage{"UserMessage", win::WM_USER + 5, 1, win::WM_LBUTTONDOWN, true},
        RestoreMessage{"NullMessage", win::WM_NULL, 1, win::WM_LBUTTONDOWN, true},
        RestoreMessage{"CommandOfNoControl", win::WM_COMMAND, 1, win::WM_LBUTTONDOWN, true}),
    [](const ::testing::TestParamInfo<RestoreMessage>& info) { return info.param.name; });

// The restore does not look at the current state first: in normal mode it still asks for the
// delete, restarts the timer and shows the window.
TEST_F(TrayTest, StrayRestorePressInNormalDeletesNoIconAndStartsAFreshPeriod) {
    bool normal = false;
    int deletes = -1;
    // Stays -1 if no delete was asked for, which keeps that apart from a delete that returned 0.
    std::int64_t deleteResult = -1;
    std::optional<sim::TimerState> timer;
    sim::At(150, [] {
        sim::ClearCalls();
        win::PostMessageA(MainWindow(), kIconCallback, 1, win::WM_LBUTTONDOWN);
    });
    sim::At(151, [&] {
        normal = InNormal();
        deletes = DeleteRequests();
        if (deletes > 0) deleteResult = sim::CallsNamed({"Shell_NotifyIconA"}).at(0).result;
        // SetTimer with the same window and id replaces the running timer, so there is one timer
        // with a new due time and not two.
        timer = sim::FindTimer(MainWindow(), 1);
        EXPECT_TRUE(sim::ContainsCallsInOrder(
            {{"SetTimer", {{"window", MainWindow()}, {"id", 1}, {"milliseconds", 100}}},
             {"SetWindowPos", {{"window", MainWindow()}, {"flags", kTrayShowFlags}}}}));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(normal);
    EXPECT_EQ(1, deletes);
    EXPECT_EQ(0, deleteResult);  // there was no icon to delete
    ASSERT_TRUE(timer);
    // Started at 0 the timer was due at 200; restarted at 150 it is due at 250.
    EXPECT_EQ(250u, timer->nextDue);
}

// The state the program is in when the taskbar restarts.
enum class Before { kNormal, kInTray, kMiniWindowOpen };

struct RestartCase {
    const char* name;
    Before state;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class TaskbarRestartTest : public TrayTest, public ::testing::WithParamInterface<RestartCase> {};

// A restarted taskbar has lost its icons, so the program must add its icon again even when it is
// already in the tray. One add is therefore expected in all three states.
TEST_P(TaskbarRestartTest, EntersTheTrayInEveryStateAndTheIconThenBringsTheWindowBack) {
    const Before state = GetParam().state;
    bool inTray = false, miniStillOpen = false, shownAfterMini = false, iconAfterMini = false,
         normalAtEnd = false;
    int adds = -1;
    sim::At(100, [&] {
        if (state == Before::kInTray) {
            ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_TRAY));
        }
        if (state == Before::kMiniWindowOpen) {
            ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW));
        }
    });
    sim::At(200, [] {
        // Drops the add made at 100 in the kInTray case, so that only the answer to the restart is
        // counted.
        sim::ClearCalls();
        sim::RestartTaskbar();
    });
    sim::At(300, [&] {
        inTray = InTray();
        adds = AddRequests();
        if (state == Before::kMiniWindowOpen) {
            // The restart must neither close the mini window nor enable the main window, which
            // stays disabled while the mini window is open.
            miniStillOpen =
                sim::IsVisible(program.miniWindow) && !sim::Window(MainWindow()).enabled;
            ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
        }
    });
    sim::At(400, [&] {
        if (state == Before::kMiniWindowOpen) {
            // The mini window brings the main window back; the icon stays until pressed.
            const auto timer = sim::FindTimer(MainWindow(), 1);
            // InNormal cannot be used here: the window is visible and its timer runs with period
            // 100, but the icon is still there.
            shownAfterMini = sim::IsVisible(MainWindow()) && timer && timer->period == 100;
            iconAfterMini = sim::TrayIcons().size() == 1;
        }
        // With the mini window case the main window is already visible, and the press then serves
        // to remove the icon left behind.
        ASSERT_TRUE(sim::ClickTrayIcon(MainWindow(), 1));
    });
    sim::At(401, [&] { normalAtEnd = InNormal(); });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(inTray);
    EXPECT_EQ(1, adds);
    EXPECT_TRUE(normalAtEnd);
    // The three values are set only in this case and stay false in the others.
    if (state == Before::kMiniWindowOpen) {
        EXPECT_TRUE(miniStillOpen);
        EXPECT_TRUE(shownAfterMini);
        EXPECT_TRUE(iconAfterMini);
    }
}

INSTANTIATE_TEST_SUITE_P(States, TaskbarRestartTest,
                         ::testing::Values(RestartCase{"Normal", Before::kNormal},
                                           RestartCase{"InTray", Before::kInTray},
                                           RestartCase{"MiniWindowOpen", Before::kMiniWindowOpen}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) {
                             return info.param.name;
                         });

TEST_F(TrayTest, WithoutARegisteredNumberMessageZeroDoesNotEnterTheTray) {
    // A failed registration returns 0, which is also the number of WM_NULL. Comparing messages
    // with the stored number alone would then take each WM_NULL for a taskbar restart.
    sim::FailCall("RegisterWindowMessageA");
    bool normal = false;
    int adds = -1;
    sim::At(100, [] {
        // The posted message goes through the message loop, while the sent one reaches the window
        // procedure directly; neither way may enter the tray.
        win::PostMessageA(MainWindow(), win::WM_NULL, 0, 0);
        win::SendMessageA(MainWindow(), win::WM_NULL, 0, 0);
    });
    sim::At(300, [&] {
        normal = InNormal();
        adds = AddRequests();
    });
    EXPECT_EQ(0, RunWith([] {}));
    const auto registrations = sim::CallsNamed({"RegisterWindowMessageA"});
    ASSERT_EQ(1u, registrations.size());
    // Proves that the failure really took place, without which the checks below would say nothing
    // about it.
    EXPECT_TRUE(registrations[0].injectedFailure);
    EXPECT_TRUE(normal);
    EXPECT_EQ(0, adds);
}

TEST_F(TrayTest, EnterCapturesWhileInTheTrayWithTheBoxLeftChecked) {
    const win::HWND target = sim::AddForeignWindow({"Target", {700, 500, 900, 650}});
    std::vector<std::string> entries;
    int boxesOpen = -1;
    bool inTray = false;
    // The box is checked before the tray is entered, because the window that holds it is hidden
    // from 100 on.
    sim::At(50, [] { user::CheckCaptureBox(); });
    sim::At(100, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_TRAY)); });
    sim::At(200, [&] { user::PointAndPressEnter(target); });
    // The list and the open report are read before the report is confirmed, since the count of
    // boxes must be taken while it is still open.
    sim::At(250, [&] {
        entries = sim::Entries(MainControl(IDC_MAIN_LIST));
        boxesOpen = static_cast<int>(sim::OpenMessageBoxes().size());
        user::ConfirmReport();
    });
    sim::At(300, [&] {
        // Still true after the capture and its report, so neither of them brought the main window
        // back.
        inTray = InTray();
        sim::ClickTrayIcon(MainWindow(), 1);
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(std::vector<std::string>{"Target/\\/0"}, entries);
    EXPECT_EQ(1, boxesOpen);
    EXPECT_TRUE(inTray);
}

}  // namespace
}  // namespace mikazuki
