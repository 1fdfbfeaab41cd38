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
const char kRootMark[] = "Mikazuki.HidesInside";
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
        std::vector<sim::ExpectedCall> expected;
        AppendRestoreOf(target_, &expected);
        AppendRestoreOf(0, &expected);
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

// A hidden control marks its top-level window too; the control's show leaves
// that mark (another control may still be hidden), the exit takes it off.
TEST_F(HiddenByPropertyTest, AHiddenControlMarksItsRootWhichOnlyTheRestoreUnmarks) {
    const HWND root = sim::AddForeignWindow({"Root", {100, 100, 500, 400}});
    const HWND control =
        sim::AddForeignWindow({"Button", {10, 10, 80, 30}, true, 0, "ForeignButton", root, 7});
    user::ScheduleCapture(100, control);
    std::vector<std::optional<win::Handle>> seen;
    auto read = [&seen](DWORD ms, HWND window, const char* name) {
        sim::At(ms, [&seen, window, name] { seen.push_back(sim::Property(window, name)); });
    };
    Hide(200);
    read(250, control, kProperty);
    read(250, root, kRootMark);
    Show(300);
    read(350, control, kProperty);
    read(350, root, kRootMark);
    sim::At(400, [] {
        sim::ClearCalls();
        sim::ClickCloseBox(program.mainWindow);
    });
    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::optional<win::Handle>>{kMarked, kMarked, kUnmarked, kMarked}),
              seen);
    EXPECT_EQ(0u, sim::PropertyCount(root));
    EXPECT_EQ(0u, sim::PropertyCount(control));
    std::vector<sim::ExpectedCall> restore;
    AppendRestoreOf(control, &restore, root);
    AppendRestoreOf(0, &restore);
    EXPECT_TRUE(sim::MatchCalls(restore, ShowRequestNames()));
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
    // The clean end deleted its adds: the next start has nothing to look for.
    EXPECT_TRUE(sim::ContainsCallsInOrder(
        {{"RemovePropA", {{"window", target_}}}, {"GlobalDeleteAtom"}, {"GlobalDeleteAtom"}}));
    EXPECT_EQ(0, win::GlobalFindAtomA(kProperty));
    EXPECT_EQ(0, win::GlobalFindAtomA(kRootMark));
}

TEST_F(HiddenByPropertyTest, TheCrashFilterUnmarksEachWindowThenHandsTheCrashOn) {
    Arrange(0);
    Hide(200);
    sim::At(300, [] {
        sim::ClearCalls();
        sim::CrashProgram();
    });
    EXPECT_EQ(win::EXCEPTION_ACCESS_VIOLATION, Run());
    EXPECT_TRUE(sim::IsVisible(target_));
    EXPECT_EQ(0u, sim::PropertyCount(target_));
    EXPECT_TRUE(sim::MatchCalls(RestoreOfTarget(), ShowRequestNames()));
    // The system's error report and debugger still come.
    EXPECT_EQ(sim::CrashEnd::kHandedToSystem, sim::LastCrashEnd());
    // A process that dies keeps its adds: the next start looks.
    EXPECT_EQ(0u, sim::CallsWhere([](const sim::Call& c) {
                      return c.name == "GlobalDeleteAtom";
                  }).size());
    EXPECT_NE(0, win::GlobalFindAtomA(kRootMark));
}

// ---------------------------------------------------------------- the start-up scan

class StartupScanTest : public ProgramTest {
  protected:
    // Runs the program until it has started, then closes it.
    static int RunAndClose() {
        sim::At(100, [] { sim::ClickCloseBox(program.mainWindow); });
        return Run();
    }
    // What a Mikazuki ended by force leaves in the global atom table besides
    // its marks: its adds of both names, never deleted.
    static void LeaveAddsOfAnEndedMikazuki() {
        win::GlobalAddAtomA(kProperty);
        win::GlobalAddAtomA(kRootMark);
        sim::ClearCalls();  // the test's own, before the program starts
    }
    // The scan's calls: everything before the first font is made.
    // Up to the screen's dpi read, which comes next.
    static std::vector<sim::Call> ScanCalls() {
        return sim::CallsBetween(
            0, sim::FindCall([](const sim::Call& c) { return c.name == "GetDC"; }));
    }
    // Another Mikazuki's main window, hidden as in tray mode.
    static void AddRunningMikazuki(DWORD process) {
        sim::AddForeignWindow({"Mikazuki Ver.0.1",
                               {0, 0, 425, 300},
                               false,
                               0,
                               "NORMAL0",
                               0,
                               0,
                               false,
                               true,
                               process});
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
    const char* propertyName;  // on the window; null for none
    Owner owner;
    bool visible;
    bool child;       // a control of a visible window of the gone process
    bool rootMarked;  // its top-level window carries the root's mark, of value
    bool shown;       // ShowWindow(SW_SHOWNORMAL) expected
    bool kept;        // the property stays
    bool walked;      // the root's own property and its controls are read
    bool rootKept;    // the root's mark stays
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class StartupScanCaseTest : public StartupScanTest, public ::testing::WithParamInterface<Row> {};

TEST_P(StartupScanCaseTest, ShowsAndUnmarksOnlyWhatNoRunningMikazukiHid) {
    const Row& row = GetParam();
    LeaveAddsOfAnEndedMikazuki();
    if (row.owner == Owner::kRunningMikazuki) {
        AddRunningMikazuki(row.value);
    } else if (row.owner == Owner::kOtherProgram) {
        sim::AddForeignWindow(
            {"Notepad", {0, 0, 425, 300}, true, 0, "Notepad", 0, 0, false, true, row.value});
    }
    HWND window;
    HWND root;
    if (row.child) {
        root = sim::AddForeignWindow(
            {"Parent", {100, 100, 500, 400}, true, 0, "ForeignWindow", 0, 0, false, true, 0x0888});
        window = sim::AddForeignWindow(
            {"Button", {10, 10, 80, 30}, row.visible, 0, "ForeignButton", root, 7});
    } else {
        window = root = sim::AddForeignWindow({"Target", {600, 100, 800, 200}, row.visible});
    }
    if (row.propertyName) sim::SetProperty(window, row.propertyName, row.value);
    if (row.rootMarked) sim::SetProperty(root, kRootMark, row.value);

    EXPECT_EQ(0, RunAndClose());
    const std::vector<sim::Call> scan = ScanCalls();
    EXPECT_EQ(row.shown || row.visible, sim::Window(window).visible);
    if (row.propertyName) {
        EXPECT_EQ(row.kept, sim::Property(window, row.propertyName).has_value());
    }
    EXPECT_EQ(row.rootKept, sim::Property(root, kRootMark).has_value());
    if (row.shown) {
        EXPECT_TRUE(sim::ContainsCallsInOrder(
            {{"ShowWindow", {{"window", window}, {"command", win::SW_SHOWNORMAL}}},
             {"RemovePropA", {{"window", window}, {"name", kProperty}}},
             {"CreateFontA", {}}}));
    }
    EXPECT_EQ(row.shown ? 1 : 0, ShowRequestsFor(scan, window)) << sim::Listing(scan);
    // Below an unmarked root, or one a running Mikazuki marked, nothing is
    // read: the root's mark is the one query.
    int rootReads = 0, otherReads = 0, listings = 0;
    for (const sim::Call& c : scan) {
        if (c.name == "EnumChildWindows") ++listings;
        if (c.name != "GetPropA" || (c.Int("window") != root && c.Int("window") != window))
            continue;
        ++(c.Text("name") == kRootMark ? rootReads : otherReads);
    }
    EXPECT_EQ(1, rootReads) << sim::Listing(scan);
    EXPECT_EQ(row.walked ? (row.child ? 2 : 1) : 0, otherReads) << sim::Listing(scan);
    EXPECT_EQ(row.walked ? 1 : 0, listings) << sim::Listing(scan);
}

// Columns: value, property, owner, visible, child, root marked; then shown,
// kept, walked, root's mark kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupScanCaseTest,
    ::testing::Values(Row{"OrphanedAndHidden", kGoneProcess, kProperty, Owner::kNone, false, false,
                          true, true, false, true, false},
                      // Shown as it is (a show request would restore a minimized window).
                      Row{"OrphanedAndVisible", kGoneProcess, kProperty, Owner::kNone, true, false,
                          true, false, false, true, false},
                      Row{"HiddenByARunningMikazuki", kOtherProcess, kProperty,
                          Owner::kRunningMikazuki, false, false, true, false, true, false, true},
                      Row{"IdReusedByAnotherProgram", kOtherProcess, kProperty,
                          Owner::kOtherProgram, false, false, true, true, false, true, false},
                      // A dead instance's id that came back to this very process.
                      Row{"IdReusedByThisProcess", sim::kProgramProcessId, kProperty, Owner::kNone,
                          false, false, true, true, false, true, false},
                      Row{"PropertyOfAnotherName", kGoneProcess, "Mikazuki.HiddenAt", Owner::kNone,
                          false, false, true, false, true, true, false},
                      Row{"HiddenChildControl", kGoneProcess, kProperty, Owner::kNone, false, true,
                          true, true, false, true, false},
                      // A control a running Mikazuki hid: its root's mark is left too.
                      Row{"ChildHiddenByARunningMikazuki", kOtherProcess, kProperty,
                          Owner::kRunningMikazuki, false, true, true, false, true, false, true},
                      // Marks without the root's (none of ours makes that): not even read.
                      Row{"HiddenChildUnderAnUnmarkedRoot", kGoneProcess, kProperty, Owner::kNone,
                          false, true, false, false, true, false, false},
                      Row{"HiddenUnderNoMark", kGoneProcess, kProperty, Owner::kNone, false, false,
                          false, false, true, false, false},
                      // The program showed everything below, the root's mark stayed: read
                      // once, then taken off.
                      Row{"StaleRootMark", kGoneProcess, nullptr, Owner::kNone, true, false, true,
                          false, false, true, false},
                      Row{"StaleRootMarkAboveAVisibleControl", kGoneProcess, nullptr, Owner::kNone,
                          true, true, true, false, false, true, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// No window carries a mark while its name is not in the atom table: the
// common start reads no window at all.
TEST_F(StartupScanTest, NothingIsReadWhileNoMarksNameIsInTheAtomTable) {
    const HWND parent = sim::AddForeignWindow({"Parent", {100, 100, 500, 400}});
    sim::AddForeignWindow({"Child", {10, 10, 80, 30}, true, 0, "ForeignButton", parent});
    sim::AddForeignWindow({"Hidden", {600, 100, 800, 200}, false});
    EXPECT_EQ(0, RunAndClose());
    const std::vector<sim::Call> scan = ScanCalls();
    EXPECT_TRUE(sim::MatchCallList(scan, {{"SetUnhandledExceptionFilter"},
                                          {"GlobalFindAtomA", {{"name", kRootMark}, {"result", 0}}},
                                          {"GlobalAddAtomA", {{"name", kProperty}}},
                                          {"GlobalAddAtomA", {{"name", kRootMark}}}}))
        << sim::Listing(scan);
}

// With the names in the table (a Mikazuki runs, or one was ended by force),
// one query per top-level window.
TEST_F(StartupScanTest, NormallyOneQueryPerTopLevelWindowByAtomAndNothingElse) {
    const HWND parent = sim::AddForeignWindow({"Parent", {100, 100, 500, 400}});
    sim::AddForeignWindow({"Child", {10, 10, 80, 30}, true, 0, "ForeignButton", parent});
    const HWND hidden = sim::AddForeignWindow({"Hidden", {600, 100, 800, 200}, false});
    LeaveAddsOfAnEndedMikazuki();
    EXPECT_EQ(0, RunAndClose());
    std::vector<sim::Call> scan = ScanCalls();
    // Everything before the scan stays as it was.
    ASSERT_FALSE(scan.empty());
    EXPECT_EQ("SetUnhandledExceptionFilter", scan.front().name);
    scan.erase(scan.begin());
    ASSERT_GE(scan.size(), 3u);
    const std::int64_t rootAtom = scan[2].result;
    EXPECT_NE(0, rootAtom);
    // The z-order's front first; the child is never read.
    auto query = [rootAtom](HWND window) {
        return sim::ExpectedCall{
            "GetPropA",
            {{"window", window}, {"name", kRootMark}, {"atom", rootAtom}, {"result", 0}}};
    };
    EXPECT_TRUE(sim::MatchCallList(scan, {{"GlobalFindAtomA", {{"result", rootAtom}}},
                                          {"GlobalAddAtomA", {{"name", kProperty}}},
                                          {"GlobalAddAtomA", {{"name", kRootMark}}},
                                          {"EnumWindows", {{"result", 1}}},
                                          query(hidden),
                                          query(parent)}))
        << sim::Listing(scan);
}

// The names go to the property calls as atoms; a name the atom table
// refuses goes as text, and the marks work all the same.
struct AtomRow {
    const char* name;
    bool atomsRefused;
};

void PrintTo(const AtomRow& row, std::ostream* out) { *out << row.name; }

class HideMarkAtomTest : public HiddenByPropertyTest,
                         public ::testing::WithParamInterface<AtomRow> {};

TEST_P(HideMarkAtomTest, EveryPropertyCallNamesTheAtomOrElseTheText) {
    const AtomRow& row = GetParam();
    if (row.atomsRefused) sim::FailCall("GlobalAddAtomA", 1, 2);
    const HWND orphan = sim::AddForeignWindow({"Orphan", {100, 300, 300, 400}, false});
    sim::SetProperty(orphan, kProperty, kGoneProcess);
    sim::SetProperty(orphan, kRootMark, kGoneProcess);
    Arrange();
    std::vector<std::optional<win::Handle>> seen;
    Hide(200);
    ReadAt(250, &seen);
    EXPECT_EQ(0, Run());
    EXPECT_EQ(std::vector<std::optional<win::Handle>>{kMarked}, seen);
    EXPECT_TRUE(sim::Window(orphan).visible);
    EXPECT_EQ(0u, sim::PropertyCount(orphan));
    EXPECT_EQ(0u, sim::PropertyCount(target_));

    const std::vector<sim::Call> adds = sim::CallsNamed({"GlobalAddAtomA"});
    ASSERT_EQ(2u, adds.size());
    int checked = 0;
    for (const sim::Call& c : sim::CallsNamed({"SetPropA", "GetPropA", "RemovePropA"})) {
        const std::int64_t atom = c.Text("name") == kProperty ? adds[0].result : adds[1].result;
        EXPECT_EQ(row.atomsRefused ? 0 : atom, c.Int("atom")) << c.ToString();
        if (!row.atomsRefused) {
            EXPECT_NE(0, atom);
        }
        ++checked;
    }
    // The scan's reads and removals, the hide's marks, the restore's unmarks.
    EXPECT_LE(8, checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, HideMarkAtomTest,
                         ::testing::Values(AtomRow{"Atoms", false},
                                           AtomRow{"AtomTableRefuses", true}),
                         [](const ::testing::TestParamInfo<AtomRow>& info) {
                             return info.param.name;
                         });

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
        sim::SetProperty(windows[i], kRootMark, kGoneProcess);
    }
    EXPECT_EQ(0, RunAndClose());
    const std::vector<sim::Call> scan = ScanCalls();
    int queries = 0, ownQueries = 0, showRequests = 0;
    for (const sim::Call& c : scan) {
        if (c.name == "GetPropA") ++(c.Text("name") == kRootMark ? queries : ownQueries);
        if (c.name == "ShowWindow") ++showRequests;
    }
    // The root's mark of each, and the own mark only of the marked.
    EXPECT_EQ(kWindows, queries);
    EXPECT_EQ(static_cast<int>(marked.size()), ownQueries);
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

// Two Mikazukis hid controls of one window, the one that set the root's mark
// last has gone: its control comes back, the running one's stays hidden, and
// the root's mark now names the running one, whose own forced end would
// leave it.
TEST_F(StartupScanTest, ARootMarkOfAGoneOwnerPassesToARunningOneStillHidingBelow) {
    AddRunningMikazuki(kOtherProcess);
    const HWND root = sim::AddForeignWindow(
        {"Parent", {100, 100, 500, 400}, true, 0, "ForeignWindow", 0, 0, false, true, 0x0888});
    const HWND gonesControl =
        sim::AddForeignWindow({"One", {10, 10, 80, 30}, false, 0, "ForeignButton", root, 7});
    const HWND runningsControl =
        sim::AddForeignWindow({"Two", {10, 40, 80, 60}, false, 0, "ForeignButton", root, 8});
    sim::SetProperty(gonesControl, kProperty, kGoneProcess);
    sim::SetProperty(runningsControl, kProperty, kOtherProcess);
    sim::SetProperty(root, kRootMark, kGoneProcess);
    EXPECT_EQ(0, RunAndClose());
    EXPECT_TRUE(sim::Window(gonesControl).visible);
    EXPECT_EQ(0u, sim::PropertyCount(gonesControl));
    EXPECT_FALSE(sim::Window(runningsControl).visible);
    EXPECT_EQ(std::optional<win::Handle>(kOtherProcess), sim::Property(runningsControl, kProperty));
    EXPECT_EQ(std::optional<win::Handle>(kOtherProcess), sim::Property(root, kRootMark));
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
    for (HWND window : {first, second}) {
        sim::SetProperty(window, kProperty, kGoneProcess);
        sim::SetProperty(window, kRootMark, kGoneProcess);
    }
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
    ::testing::Values(VanishRow{"BeforeItsRootMarkIsRead", "GetPropA", 1},
                      // The scan's enumeration, then the owner's query.
                      VanishRow{"WhileItsOwnerIsAsked", "EnumWindows", 2},
                      VanishRow{"WhileItsOwnersWindowsAreRead", "GetWindowThreadProcessId", 1},
                      VanishRow{"BeforeItsPropertyIsRead", "GetPropA", 2},
                      VanishRow{"BeforeItsVisibilityIsRead", "IsWindowVisible", 1},
                      VanishRow{"BeforeItsShowRequest", "ShowWindow", 1},
                      VanishRow{"BeforeItsPropertyIsRemoved", "RemovePropA", 1},
                      VanishRow{"BeforeItsChildrenAreListed", "EnumChildWindows", 1},
                      VanishRow{"BeforeItsRootMarkIsRemoved", "RemovePropA", 2}),
    [](const ::testing::TestParamInfo<VanishRow>& info) { return info.param.name; });

TEST_F(StartupScanTest, AFailedEnumerationShowsNothingAndStartUpGoesOn) {
    const HWND hidden = sim::AddForeignWindow({"Hidden", {600, 100, 800, 200}, false});
    sim::SetProperty(hidden, kProperty, kGoneProcess);
    sim::SetProperty(hidden, kRootMark, kGoneProcess);
    sim::FailCall("EnumWindows");
    EXPECT_EQ(0, RunAndClose());
    EXPECT_FALSE(sim::Window(hidden).visible);
    EXPECT_TRUE(sim::Window(program.mainWindow).destroyed);
}

}  // namespace
}  // namespace mikazuki
