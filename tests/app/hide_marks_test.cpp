// The hide marks: what one show or hide request of a captured window, and the
// restore of every captured window, ask of the desktop and leave on it.
#include "behaviours/hide_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using win::HWND;

const std::optional<win::Handle> kMarked = sim::kProgramProcessId;
const std::optional<win::Handle> kUnmarked = std::nullopt;

struct ShownWindow {
    HWND window;
    std::int64_t command;
    bool operator==(const ShownWindow& other) const {
        return window == other.window && command == other.command;
    }
};

void PrintTo(const ShownWindow& shown, std::ostream* out) {
    *out << "ShowWindow(" << shown.window << ", " << shown.command << ")";
}

class HideMarksTest : public ProgramTest {
  protected:
    static void Capture(HWND window) {
        StoreCandidateHandle(window);
        CommitCandidateHandle();
    }
    static std::vector<ShownWindow> ShowWindowCalls() {
        std::vector<ShownWindow> shown;
        for (const sim::Call& call : sim::CallsNamed({"ShowWindow"})) {
            shown.push_back({static_cast<HWND>(call.Int("window")), call.Int("command")});
        }
        return shown;
    }
};

TEST_F(HideMarksTest, RestoreOfAnEmptyTableShowsOnlyHandleZero) {
    sim::ClearCalls();
    RestoreAllCapturedWindows();
    EXPECT_TRUE(
        sim::MatchCalls({{"ShowWindow", {{"window", 0}, {"command", win::SW_SHOWNORMAL}}}}));
}

// Every slot in order, a window captured twice twice, then slot count's
// handle 0; every mark comes off, the roots' included.
TEST_F(HideMarksTest, RestoreShowsTheSlotsInOrderThenZeroAndTakesEveryMarkOff) {
    const HWND a = sim::AddForeignWindow({"A", {600, 100, 800, 200}});
    const HWND b = sim::AddForeignWindow({"B", {600, 250, 800, 350}});
    const HWND root = sim::AddForeignWindow({"Root", {100, 100, 500, 400}});
    const HWND control =
        sim::AddForeignWindow({"Button", {10, 10, 80, 30}, true, 0, "ForeignButton", root, 7});
    for (HWND window : {a, b, a, control}) {
        Capture(window);
        ShowCapturedWindow(window, win::SW_HIDE);
    }
    ASSERT_EQ(kMarked, sim::Property(root, kHidesInsideProperty));

    sim::ClearCalls();
    RestoreAllCapturedWindows();
    std::vector<sim::ExpectedCall> expected;
    for (HWND window : {a, b, a}) AppendRestoreOf(window, &expected);
    AppendRestoreOf(control, &expected, root);
    AppendRestoreOf(0, &expected);
    EXPECT_TRUE(sim::MatchCalls(expected));
    EXPECT_EQ((std::vector<ShownWindow>{{a, 1}, {b, 1}, {a, 1}, {control, 1}, {0, 1}}),
              ShowWindowCalls());
    for (HWND window : {a, b, root, control}) {
        EXPECT_TRUE(sim::IsVisible(window)) << window;
        EXPECT_EQ(kUnmarked, sim::Property(window, kHiddenByProperty)) << window;
        EXPECT_EQ(kUnmarked, sim::Property(window, kHidesInsideProperty)) << window;
    }
}

TEST_F(HideMarksTest, RestoreOfAFullTableEndsWithZero) {
    for (std::int32_t i = 0; i < kCapturedSlotCount; ++i) Capture(static_cast<HWND>(i + 1));
    ASSERT_TRUE(CapturedTableIsFull());
    sim::ClearCalls();
    RestoreAllCapturedWindows();
    const std::vector<ShownWindow> shown = ShowWindowCalls();
    ASSERT_EQ(static_cast<std::size_t>(kCapturedSlotCount) + 1, shown.size());
    EXPECT_EQ((ShownWindow{1, 1}), shown.front());
    EXPECT_EQ((ShownWindow{kCapturedSlotCount, 1}), shown[kCapturedSlotCount - 1]);
    EXPECT_EQ((ShownWindow{0, 1}), shown.back());
}

// One request on its own: what is asked of the desktop, and the marks left.
struct RequestRow {
    const char* name;
    enum Target { kTopLevel, kControl, kNoWindow } target;
    int command;
    // The marks before the request and after it: the window's, its root's.
    bool windowMarkedBefore, rootMarkedBefore;
    bool windowMarkedAfter, rootMarkedAfter;
};

void PrintTo(const RequestRow& row, std::ostream* out) { *out << row.name; }

class HideMarksRequestTest : public HideMarksTest,
                             public ::testing::WithParamInterface<RequestRow> {};

TEST_P(HideMarksRequestTest, MarksBeforeAHideAndUnmarksTheWindowAloneAfterAShow) {
    const RequestRow& row = GetParam();
    const HWND root = sim::AddForeignWindow({"Root", {100, 100, 500, 400}});
    const HWND control =
        sim::AddForeignWindow({"Button", {10, 10, 80, 30}, true, 0, "ForeignButton", root, 7});
    const HWND window = row.target == RequestRow::kTopLevel  ? root
                        : row.target == RequestRow::kControl ? control
                                                             : 0;
    if (row.windowMarkedBefore) sim::SetProperty(window, kHiddenByProperty, sim::kProgramProcessId);
    if (row.rootMarkedBefore) sim::SetProperty(root, kHidesInsideProperty, sim::kProgramProcessId);
    if (window != 0 && row.command != win::SW_HIDE) sim::SetForeignVisible(window, false);

    sim::ClearCalls();
    ShowCapturedWindow(window, row.command);
    std::vector<sim::ExpectedCall> expected;
    AppendShowRequest(window, row.command, &expected, root);
    EXPECT_TRUE(sim::MatchCalls(expected));
    if (window != 0) {
        EXPECT_EQ(row.command != win::SW_HIDE, sim::IsVisible(window));
        EXPECT_EQ(row.windowMarkedAfter ? kMarked : kUnmarked,
                  sim::Property(window, kHiddenByProperty));
    }
    EXPECT_EQ(row.rootMarkedAfter ? kMarked : kUnmarked, sim::Property(root, kHidesInsideProperty));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HideMarksRequestTest,
    ::testing::Values(
        RequestRow{"HideTopLevel", RequestRow::kTopLevel, win::SW_HIDE, false, false, true, true},
        RequestRow{"HideControl", RequestRow::kControl, win::SW_HIDE, false, false, true, true},
        // The root keeps its mark: another window below it may still be hidden.
        RequestRow{"ShowTopLevel", RequestRow::kTopLevel, win::SW_SHOWNORMAL, true, true, false,
                   true},
        RequestRow{"ShowControl", RequestRow::kControl, win::SW_SHOWNORMAL, true, true, false,
                   true},
        RequestRow{"HideNoWindow", RequestRow::kNoWindow, win::SW_HIDE, false, false, false, false},
        RequestRow{"ShowNoWindow", RequestRow::kNoWindow, win::SW_SHOWNORMAL, false, true, false,
                   true}),
    [](const ::testing::TestParamInfo<RequestRow>& info) { return std::string(info.param.name); });

// The atoms are program-wide state: a fresh run does not take the last run's.
TEST_F(HideMarksTest, AFreshRunNamesTheMarksByTextUntilItAddsTheAtoms) {
    EXPECT_EQ(kHiddenByProperty, HiddenByName());
    AddHideMarkAtoms();
    EXPECT_NE(kHiddenByProperty, HiddenByName());
    EXPECT_NE(kHidesInsideProperty, HidesInsideName());
    ResetProgramState();
    EXPECT_EQ(kHiddenByProperty, HiddenByName());
    EXPECT_EQ(kHidesInsideProperty, HidesInsideName());
}

}  // namespace
}  // namespace mikazuki
