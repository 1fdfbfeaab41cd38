// The property a hidden window carries, and the start-up scan that shows
// what a forced end left hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using win::DWORD;
using win::HWND;

const char kProperty[] = "Mikazuki.HiddenBy";
// A process that ended long ago, and one that runs now.
constexpr DWORD kGoneProcess = 0x0777;
constexpr DWORD kOtherProcess = 0x0555;

class HiddenByPropertyTest : public ProgramTest {
  protected:
    // Captures the target into slot 0 and closes the main window at closeAt
    // unless the test's road ends the program otherwise.
    void Arrange(DWORD closeAt = 1000) {
        target_ = sim::AddForeignWindow({"Target", {600, 100, 800, 200}});
        user::ScheduleCapture(100, target_);
        if (closeAt != 0) sim::At(closeAt, [] { sim::ClickCloseBox(program.mainWindow); });
    }
    // The property as the target carries it at ms.
    void ReadAt(DWORD ms, std::vector<std::optional<win::Handle>>* seen) const {
        const HWND target = target_;
        sim::At(ms, [target, seen] { seen->push_back(sim::Property(target, kProperty)); });
    }
    static void Hide(DWORD at) {
        sim::At(at, [] { user::ChooseRadio(user::Radio::kVanish); });
        sim::At(at + 10, user::PressAction);
    }
    static void Show(DWORD at) {
        sim::At(at, [] { user::ChooseRadio(user::Radio::kShow); });
        sim::At(at + 10, user::PressAction);
    }
    static void MiniPress(DWORD at, bool hide) {
        sim::At(at, [] { user::ChooseMiniEntry(0); });
        sim::At(at + 10, [hide] { user::PressMiniButton(hide); });
    }

    // The target, then slot count's handle 0.
    std::vector<sim::ExpectedCall> RestoreOfTarget() const {
        std::vector<sim::ExpectedCall> expected = ShowRequest(target_, win::SW_SHOWNORMAL);
        AppendShowRequest(0, win::SW_SHOWNORMAL, &expected);
        return expected;
    }

    HWND target_ = 0;
};

const std::optional<win::Handle> kMarked = sim::kProgramProcessId;
const std::optional<win::Handle> kUnmarked = std::nullopt;

TEST_F(HiddenByPropertyTest, TheActionButtonMarksWhatItHidesAndUnmarksWhatItShows) {
    Arrange();
    std::vector<std::optional<win::Handle>> seen;
    Hide(200);
    ReadAt(250, &seen);
    Show(300);
    ReadAt(350, &seen);
    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::optional<win::Handle>>{kMarked, kUnmarked}), seen);
}

TEST_F(HiddenByPropertyTest, TheMiniWindowsButtonsMarkAndUnmarkAsTheActionButtonDoes) {
    Arrange();
    std::vector<std::optional<win::Handle>> seen;
    sim::At(200, [] { user::ChooseMenuItem(IDM_MINI_WINDOW); });
    MiniPress(300, true);
    ReadAt(350, &seen);
    MiniPress(400, false);
    ReadAt(450, &seen);
    MiniPress(500, true);
    ReadAt(550, &seen);
    sim::At(600, [] { user::Close(program.miniWindow); });
    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::optional<win::Handle>>{kMarked, kUnmarked, kMarked}), seen);
    // Closing the main window showed it again and took the mark off.
    EXPECT_TRUE(sim::IsVisible(target_));
    EXPECT_EQ(kUnmarked, sim::Property(target_, kProperty));
}

// The restore on exit and the crash filter: every captured window comes back
// and loses the mark, each after its show request; slot count's handle 0 gets
// the request alone.
TEST_F(HiddenByPropertyTest, TheRestoreOnExitUnmarksEachWindowAfterShowingIt) {
    Arrange(0);
    Hide(200);
    sim::At(300, [] {
        sim::ClearCalls();
        sim::ClickCloseBox(program.mainWindow);
    });
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(sim::IsVisible(target_));
    EXPECT_EQ(0u, sim::PropertyCount(target_));
    EXPECT_TRUE(sim::MatchCalls(RestoreOfTarget(), ShowRequestNames()));
}

TEST_F(HiddenByPropertyTest, TheCrashFilterUnmarksEachWindowThenHandsTheCrashOn) {
    Arrange(0);
    Hide(200);
    sim::At(300, [] {
        sim::ClearCalls();
        sim::CrashProgram();
    });
    EXPECT_EQ(0xC0000005, Run());
    EXPECT_TRUE(sim::IsVisible(target_));
    EXPECT_EQ(0u, sim::PropertyCount(target_));
    EXPECT_TRUE(sim::MatchCalls(RestoreOfTarget(), ShowRequestNames()));
    // The system's error report and debugger still come.
    EXPECT_EQ(sim::CrashEnd::kHandedToSystem, sim::LastCrashEnd());
}

// ---------------------------------------------------------------- the start-up scan

class StartupScanTest : public ProgramTest {
  protected:
    // Runs the program until it has started, then closes it.
    static int RunAndClose() {
        sim::At(100, [] { sim::ClickCloseBox(program.mainWindow); });
        return Run();
    }
    // The scan's calls: everything before the first font is made.
    // Up to the screen's dpi read, which comes next.
    static std::vector<sim::Call> ScanCalls() {
        return sim::CallsBetween(
            0, sim::FindCall([](const sim::Call& c) { return c.name == "GetDC"; }));
    }
    static int ShowRequestsFor(const std::vector<sim::Call>& calls, HWND window) {
        int count = 0;
        for (const sim::Call& c : calls) {
            if (c.name == "ShowWindow" && c.Int("window") == window) ++count;
        }
        return count;
    }
};

// Who owns the process the property names.
enum class Owner {
    kNone,             // no window of that process: it has ended
    kRunningMikazuki,  // a Mikazuki's main window, hidden as in tray mode
    kOtherProgram,     // the id came back to a program that is no Mikazuki
};

struct Row {
    const char* name;
    DWORD value;
    const char* propertyName;
    Owner owner;
    bool visible;
    bool child;  // a control of a visible window of the gone process
    bool shown;  // ShowWindow(SW_SHOWNORMAL) expected
    bool kept;   // the property stays
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class StartupScanCaseTest : public StartupScanTest, public ::testing::WithParamInterface<Row> {};

TEST_P(StartupScanCaseTest, ShowsAndUnmarksOnlyWhatNoRunningMikazukiHid) {
    const Row& row = GetParam();
    if (row.owner == Owner::kRunningMikazuki) {
        sim::AddForeignWindow({"Mikazuki Ver.0.1",
                               {0, 0, 425, 300},
                               false,
                               0,
                               "NORMAL0",
                               0,
                               0,
                               false,
                               true,
                               row.value});
    } else if (row.owner == Owner::kOtherProgram) {
        sim::AddForeignWindow(
            {"Notepad", {0, 0, 425, 300}, true, 0, "Notepad", 0, 0, false, true, row.value});
    }
    HWND window;
    if (row.child) {
        const HWND parent = sim::AddForeignWindow(
            {"Parent", {100, 100, 500, 400}, true, 0, "ForeignWindow", 0, 0, false, true, 0x0888});
        window = sim::AddForeignWindow(
            {"Button", {10, 10, 80, 30}, row.visible, 0, "ForeignButton", parent, 7});
    } else {
        window = sim::AddForeignWindow({"Target", {600, 100, 800, 200}, row.visible});
    }
    sim::SetProperty(window, row.propertyName, row.value);

    EXPECT_EQ(0, RunAndClose());
    const std::vector<sim::Call> scan = ScanCalls();
    EXPECT_EQ(row.shown || row.visible, sim::Window(window).visible);
    EXPECT_EQ(row.kept, sim::Property(window, row.propertyName).has_value());
    if (row.shown) {
        EXPECT_TRUE(sim::ContainsCallsInOrder(
            {{"ShowWindow", {{"window", window}, {"command", win::SW_SHOWNORMAL}}},
             {"RemovePropA", {{"window", window}, {"name", kProperty}}},
             {"CreateFontA", {}}}));
    }
    EXPECT_EQ(row.shown ? 1 : 0, ShowRequestsFor(scan, window)) << sim::Listing(scan);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupScanCaseTest,
    ::testing::Values(
        Row{"OrphanedAndHidden", kGoneProcess, kProperty, Owner::kNone, false, false, true, false},
        // Shown as it is (a show request would restore a minimized window).
        Row{"OrphanedAndVisible", kGoneProcess, kProperty, Owner::kNone, true, false, false, false},
        Row{"HiddenByARunningMikazuki", kOtherProcess, kProperty, Owner::kRunningMikazuki, false,
            false, false, true},
        Row{"IdReusedByAnotherProgram", kOtherProcess, kProperty, Owner::kOtherProgram, false,
            false, true, false},
        // A dead instance's id that came back to this very process.
        Row{"IdReusedByThisProcess", sim::kProgramProcessId, kProperty, Owner::kNone, false, false,
            true, false},
        Row{"PropertyOfAnotherName", kGoneProcess, "Mikazuki.HiddenAt", Owner::kNone, false, false,
            false, true},
        Row{"HiddenChildControl", kGoneProcess, kProperty, Owner::kNone, false, true, true, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST_F(StartupScanTest, NormallyOnePropertyQueryPerWindowAndNothingElse) {
    const HWND parent = sim::AddForeignWindow({"Parent", {100, 100, 500, 400}});
    const HWND child =
        sim::AddForeignWindow({"Child", {10, 10, 80, 30}, true, 0, "ForeignButton", parent});
    const HWND hidden = sim::AddForeignWindow({"Hidden", {600, 100, 800, 200}, false});
    EXPECT_EQ(0, RunAndClose());
    std::vector<sim::Call> scan = ScanCalls();
    // Everything before the scan stays as it was.
    ASSERT_FALSE(scan.empty());
    EXPECT_EQ("SetUnhandledExceptionFilter", scan.front().name);
    scan.erase(scan.begin());
    // The z-order's front first.
    auto query = [](HWND window) {
        return sim::ExpectedCall{"GetPropA",
                                 {{"window", window}, {"name", kProperty}, {"result", 0}}};
    };
    EXPECT_TRUE(sim::MatchCallList(scan, {{"EnumWindows", {{"result", 1}}},
                                          query(hidden),
                                          {"EnumChildWindows", {{"parent", hidden}}},
                                          query(parent),
                                          {"EnumChildWindows", {{"parent", parent}}},
                                          query(child)}))
        << sim::Listing(scan);
}

TEST_F(StartupScanTest, ThousandsOfWindowsCostOneQueryEachAndOnlyTheMarkedAreShown) {
    constexpr int kWindows = 3000;
    std::vector<HWND> windows;
    for (int i = 0; i < kWindows; ++i) {
        windows.push_back(sim::AddForeignWindow({"W" + std::to_string(i),
                                                 {i % 1000, i % 700, i % 1000 + 50, i % 700 + 40},
                                                 i % 3 != 0,
                                                 0,
                                                 "ForeignWindow",
                                                 0,
                                                 0,
                                                 false,
                                                 true,
                                                 static_cast<DWORD>(0x1000 + i % 50)}));
    }
    const std::vector<int> marked = {5, 999, 2998};
    for (int i : marked) {
        sim::SetForeignVisible(windows[i], false);
        sim::SetProperty(windows[i], kProperty, kGoneProcess);
    }
    EXPECT_EQ(0, RunAndClose());
    const std::vector<sim::Call> scan = ScanCalls();
    int queries = 0, showRequests = 0;
    for (const sim::Call& c : scan) {
        if (c.name == "GetPropA") ++queries;
        if (c.name == "ShowWindow") ++showRequests;
    }
    EXPECT_EQ(kWindows, queries);
    EXPECT_EQ(static_cast<int>(marked.size()), showRequests);
    for (int i = 0; i < kWindows; ++i) {
        const bool isMarked = std::find(marked.begin(), marked.end(), i) != marked.end();
        ASSERT_EQ(isMarked || i % 3 != 0, sim::Window(windows[i]).visible) << i;
        ASSERT_EQ(0u, sim::PropertyCount(windows[i])) << i;
    }
    // The scan's enumeration, and one for the owner of all three.
    EXPECT_EQ(2u,
              sim::CallsWhere([](const sim::Call& c) { return c.name == "EnumWindows"; }).size());
}

// A window destroyed while the scan reads it, or between its reads: nothing
// breaks, and the next window is still found.
struct VanishRow {
    const char* name;
    const char* call;  // the first window vanishes at this call of the scan
    int nth;
};

void PrintTo(const VanishRow& row, std::ostream* out) { *out << row.name; }

class StartupScanVanishTest : public StartupScanTest,
                              public ::testing::WithParamInterface<VanishRow> {};

TEST_P(StartupScanVanishTest, AWindowGoneMidScanBreaksNothing) {
    const VanishRow& row = GetParam();
    const HWND second = sim::AddForeignWindow({"Second", {600, 300, 800, 400}, false});
    const HWND first = sim::AddForeignWindow({"First", {600, 100, 800, 200}, false});
    for (HWND window : {first, second}) sim::SetProperty(window, kProperty, kGoneProcess);
    // The front window is read first.
    ASSERT_EQ(first, sim::ZOrder().front());
    const std::string call = row.call;
    int seen = 0;
    sim::SetCallHook([first, call, &seen, &row](const sim::Call& c) {
        if (c.name == call && ++seen == row.nth) sim::DestroyForeign(first);
    });
    EXPECT_EQ(0, RunAndClose());
    sim::SetCallHook(nullptr);
    EXPECT_FALSE(sim::IsWindow(first));
    EXPECT_TRUE(sim::Window(second).visible);
    EXPECT_EQ(0u, sim::PropertyCount(second));
    EXPECT_GE(seen, row.nth) << "the window never vanished";
    // Start-up went on: the main window was made, and closed at the end.
    EXPECT_TRUE(sim::Window(program.mainWindow).destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupScanVanishTest,
    ::testing::Values(VanishRow{"BeforeItsPropertyIsRead", "GetPropA", 1},
                      // The scan's enumeration, then the owner's query.
                      VanishRow{"WhileItsOwnerIsAsked", "EnumWindows", 2},
                      VanishRow{"WhileItsOwnersWindowsAreRead", "GetWindowThreadProcessId", 1},
                      VanishRow{"BeforeItsVisibilityIsRead", "IsWindowVisible", 1},
                      VanishRow{"BeforeItsShowRequest", "ShowWindow", 1},
                      VanishRow{"BeforeItsPropertyIsRemoved", "RemovePropA", 1},
                      VanishRow{"BeforeItsChildrenAreListed", "EnumChildWindows", 1}),
    [](const ::testing::TestParamInfo<VanishRow>& info) { return info.param.name; });

TEST_F(StartupScanTest, AFailedEnumerationShowsNothingAndStartUpGoesOn) {
    const HWND hidden = sim::AddForeignWindow({"Hidden", {600, 100, 800, 200}, false});
    sim::SetProperty(hidden, kProperty, kGoneProcess);
    sim::FailCall("EnumWindows");
    EXPECT_EQ(0, RunAndClose());
    EXPECT_FALSE(sim::Window(hidden).visible);
    EXPECT_TRUE(sim::Window(program.mainWindow).destroyed);
}

}  // namespace
}  // namespace mikazuki
