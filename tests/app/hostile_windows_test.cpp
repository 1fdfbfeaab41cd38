// Other programs' windows that make a capture or a command hard: titles that
// are empty, huge, hold the label separator or change while they are read;
// targets destroyed behind the program's back; and a table filled to its
// last slot through the user's own road.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "behaviours/secondary_host.h"
#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using win::DWORD;
using win::HWND;

// Right of where the main window and the mini window stand.
constexpr win::RECT kFirstPlace{600, 100, 800, 180};
constexpr win::RECT kSecondPlace{600, 200, 800, 280};
constexpr win::RECT kThirdPlace{600, 300, 800, 380};
constexpr std::size_t kOneMiB = 1024 * 1024;

class HostileWindowTest : public ProgramTest {
  protected:
    // Captures here come quickly: the report is closed 30 ms after the box is pressed.
    static void ScheduleCapture(DWORD at, HWND target) {
        user::ScheduleCapture(at, target, {/*point=*/10, /*confirm=*/30});
    }

    // "表示" or "消滅" on entry index of the main list, then "させる".
    static void SchedulePress(DWORD at, int index, bool vanish) {
        sim::At(at, [index, vanish] {
            user::PickEntry(index);
            user::ChooseRadio(vanish ? user::Radio::kVanish : user::Radio::kShow);
        });
        sim::At(at + 10, user::PressAction);
    }

    static HWND MiniControl(int id) { return sim::Child(program.miniWindow, id); }

    // Entry index of the mini window's list, then "表示" or "非表示".
    static void ScheduleMiniPress(DWORD at, int index, bool hide) {
        sim::At(at, [index] { user::ChooseMiniEntry(index); });
        sim::At(at + 10, [hide] { user::PressMiniButton(hide); });
    }

    static void CloseAt(DWORD at) { user::ScheduleClose(at); }

    // The ShowWindow calls the main window's destruction made.
    static std::vector<sim::Call> RestoreCalls() {
        std::vector<sim::Call> out;
        bool destroying = false;
        for (const sim::Call& c : sim::Calls()) {
            if (c.name == "DestroyWindow" && c.Int("window") == program.mainWindow)
                destroying = true;
            if (destroying && c.name == "ShowWindow") out.push_back(c);
        }
        return out;
    }
};

// ---------------------------------------------------------------- titles

struct TitleCase {
    const char* name;
    std::string title;                    // as the window has it when captured
    std::optional<std::string> retitled;  // the title once its length was asked
    std::string labelTitle;               // the title as the label holds it
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class HostileTitleTest : public HostileWindowTest,
                         public ::testing::WithParamInterface<TitleCase> {};

// The hostile window sits in slot 1 between two plain ones: a label read
// back to the wrong index would act on a neighbour.
TEST_P(HostileTitleTest, LabelIsRightAndEveryCommandActsOnThatWindowAlone) {
    const TitleCase& c = GetParam();
    const HWND before = sim::AddForeignWindow({"Before", kFirstPlace});
    const HWND hostile = sim::AddForeignWindow({c.title, kSecondPlace});
    const HWND after = sim::AddForeignWindow({"After", kThirdPlace});
    if (c.retitled) sim::ChangeTitleAfterLengthQuery(hostile, *c.retitled);
    const std::vector<std::string> labels = {Label("Before", 0), Label(c.labelTitle, 1),
                                             Label("After", 2)};

    // What the user sees after each command: before, hostile, after.
    struct Seen {
        bool before, hostile, after;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        seen.push_back({sim::IsVisible(before), sim::IsVisible(hostile), sim::IsVisible(after)});
    };
    std::vector<std::string> mainEntries, miniEntries;

    ScheduleCapture(100, before);
    ScheduleCapture(150, hostile);
    ScheduleCapture(200, after);
    sim::At(250, [&] { mainEntries = sim::Entries(MainControl(IDC_MAIN_LIST)); });
    SchedulePress(260, 1, true);
    sim::At(290, look);
    SchedulePress(300, 1, false);
    sim::At(330, look);
    sim::At(340, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW)); });
    sim::At(360, [&] { miniEntries = sim::Entries(MiniControl(IDC_MINI_LIST)); });
    ScheduleMiniPress(370, 1, true);
    sim::At(400, look);
    ScheduleMiniPress(410, 1, false);
    sim::At(440, look);
    sim::At(450, [] { ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow)); });
    CloseAt(500);
    EXPECT_EQ(0, Run());

    EXPECT_TRUE(mainEntries == labels) << sim::Printable(mainEntries.at(1).substr(0, 80));
    EXPECT_TRUE(miniEntries == labels);
    ASSERT_EQ(4u, seen.size());
    const bool hostileShown[] = {false, true, false, true};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_TRUE(seen[i].before);
        EXPECT_EQ(hostileShown[i], seen[i].hostile);
        EXPECT_TRUE(seen[i].after);
    }
    // The four commands went to the hostile window alone; its neighbours and
    // handle 0 were asked only by the restore at the end.
    auto asked = [](HWND window) {
        return sim::CallsWhere([window](const sim::Call& call) {
                   return call.name == "ShowWindow" && call.Int("window") == window;
               })
            .size();
    };
    EXPECT_EQ(5u, asked(hostile));
    EXPECT_EQ(1u, asked(before));
    EXPECT_EQ(1u, asked(after));
    EXPECT_EQ(1u, asked(0));
    // Reported as an ordinary capture: three reports and nothing else.
    EXPECT_EQ(3u, sim::MessageBoxes().size());
}

std::string Repeated(const std::string& piece, std::size_t size) {
    std::string s;
    while (s.size() < size) s += piece;
    s.resize(size);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Titles, HostileTitleTest,
    ::testing::Values(TitleCase{"Empty", "", std::nullopt, ""},
                      TitleCase{"OneMiB", Repeated("Long title ", kOneMiB), std::nullopt,
                                Repeated("Long title ", kOneMiB)},
                      // Read from its first separator, each of these would name another slot.
                      TitleCase{"HoldsTheSeparatorAndAnIndex", "x/\\/0 copy", std::nullopt,
                                "x/\\/0 copy"},
                      TitleCase{"EndsInSlashBackslash", "ends/\\", std::nullopt, "ends/\\"},
                      TitleCase{"OneMiBOfSeparators", Repeated("/\\/2", kOneMiB), std::nullopt,
                                Repeated("/\\/2", kOneMiB)},
                      // Re-titled between the length and the text query: the buffer sized
                      // by the first holds what fits of the second.
                      TitleCase{"GrowsWhileRead", "Short", std::string("Much longer"), "Much "},
                      TitleCase{"ShrinksWhileRead", "Longer title", std::string("Tiny"), "Tiny"},
                      TitleCase{"GrowsIntoASeparatorWhileRead", "abcdefgh",
                                std::string("ab/\\/0 and more"), "ab/\\/0 a"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- destroyed targets

// The middle window's program closes it after its capture: commands on its
// entries report nothing and change nothing else, later commands still work,
// and at the end every other captured window is shown again.
TEST_F(HostileWindowTest, TargetDestroyedAfterItsCaptureBreaksNeitherCommandsNorTheRestore) {
    const HWND first = sim::AddForeignWindow({"First", kFirstPlace});
    const HWND gone = sim::AddForeignWindow({"Gone", kSecondPlace});
    const HWND third = sim::AddForeignWindow({"Third", kThirdPlace});
    bool thirdHiddenByMini = false;
    std::vector<std::string> miniEntries;
    ScheduleCapture(100, first);
    ScheduleCapture(150, gone);
    ScheduleCapture(200, third);
    SchedulePress(250, 0, true);  // the first one hidden, to be restored at the end
    sim::At(280, [gone] { sim::DestroyForeign(gone); });
    SchedulePress(300, 1, true);
    SchedulePress(330, 1, false);
    sim::At(360, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW)); });
    sim::At(380, [&] { miniEntries = sim::Entries(MiniControl(IDC_MINI_LIST)); });
    ScheduleMiniPress(390, 1, true);
    ScheduleMiniPress(420, 1, false);
    ScheduleMiniPress(450, 2, true);
    sim::At(480, [&] {
        thirdHiddenByMini = !sim::IsVisible(third);
        ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
    });
    CloseAt(600);
    EXPECT_EQ(0, Run());

    // The entry of the destroyed window stays, in both lists.
    const std::vector<std::string> labels = {Label("First", 0), Label("Gone", 1),
                                             Label("Third", 2)};
    EXPECT_EQ(labels, miniEntries);
    EXPECT_TRUE(thirdHiddenByMini);
    // Four requests for the destroyed window, each failing quietly: no report.
    const std::vector<sim::Call> toGone = sim::CallsWhere(
        [gone](const sim::Call& c) { return c.name == "ShowWindow" && c.Int("window") == gone; });
    ASSERT_EQ(5u, toGone.size());  // the four commands and the restore
    for (const sim::Call& c : toGone) EXPECT_EQ(0, c.result) << c.ToString();
    EXPECT_EQ(3u, sim::MessageBoxes().size());
    for (const sim::MessageBoxInfo& b : sim::MessageBoxes()) EXPECT_EQ("Success", b.caption);
    // The restore shows every slot in order, the destroyed one and slot 3 included.
    EXPECT_TRUE(
        sim::MatchCallList(RestoreCalls(), {{"ShowWindow", {{"window", first}, {"command", 1}}},
                                            {"ShowWindow", {{"window", gone}, {"command", 1}}},
                                            {"ShowWindow", {{"window", third}, {"command", 1}}},
                                            {"ShowWindow", {{"window", 0}, {"command", 1}}}}));
    EXPECT_TRUE(sim::IsVisible(first));
    EXPECT_TRUE(sim::IsVisible(third));
    EXPECT_FALSE(sim::IsWindow(gone));
}

// ---------------------------------------------------------------- the full table

// Ten windows captured in turn until every slot is used, each through the
// check box, Enter and the report's OK button.
TEST_F(HostileWindowTest, FullTableThroughTheUsersRoadRefusesTheNextAndRestoresEverySlot) {
    constexpr int kWindows = 10;
    constexpr DWORD kCaptureEvery = 20;
    constexpr DWORD kStart = 100;
    std::vector<HWND> targets;
    for (int i = 0; i < kWindows; ++i) {
        const int x = 600 + 40 * (i % 5);
        const int y = 100 + 60 * (i / 5);
        targets.push_back(
            sim::AddForeignWindow({"Target " + std::to_string(i), {x, y, x + 30, y + 50}}));
    }
    sim::SetTimeLimit(kStart + (kCapturedSlotCount + 10) * kCaptureEvery);

    // One capture: the box and Enter in one go, the report closed 10 ms later.
    // The record is cleared as it goes; only the end is looked at in detail.
    std::function<void(int)> capture = [&](int i) {
        sim::ClearCalls();
        user::CheckCaptureBox();
        user::PointAndPressEnter(targets[static_cast<std::size_t>(i % kWindows)]);
        // The open box found among the live windows: the list of every box
        // so far grows with each capture.
        sim::After(kCaptureEvery / 2, [] {
            const std::vector<HWND> open = sim::TopLevelWindowsOfClass(sim::kMessageBoxClass);
            ASSERT_EQ(1u, open.size());
            ASSERT_TRUE(sim::ClickMessageBoxOk(open.front()));
        });
        if (i + 1 < kCapturedSlotCount + 1) {
            sim::After(kCaptureEvery, [&capture, i] { capture(i + 1); });
        }
    };
    sim::At(kStart, [&] { capture(0); });
    const DWORD refusedAt = kStart + kCapturedSlotCount * kCaptureEvery;

    std::vector<std::string> entries;
    int countBeforeRefusal = -1;
    sim::At(refusedAt - 1, [&] {
        countBeforeRefusal = CapturedCount();
        entries = sim::Entries(MainControl(IDC_MAIN_LIST));
    });
    // Slot 10001, at the far end, still answers a command; the user scrolls
    // down to its entry.
    const int last = kCapturedSlotCount - 1;
    const HWND lastWindow = targets[last % kWindows];
    bool lastHidden = false;
    sim::At(refusedAt + 100, [last] {
        ASSERT_TRUE(sim::SetCaret(MainControl(IDC_MAIN_LIST), last));
        ASSERT_TRUE(sim::Click(MainControl(IDC_VANISH_RADIO)));
    });
    sim::At(refusedAt + 110, [] { user::PressAction(); });
    sim::At(refusedAt + 150, [&] {
        lastHidden = !sim::IsVisible(lastWindow);
        sim::ClearCalls();
    });
    CloseAt(refusedAt + 200);
    EXPECT_EQ(0, Run());

    EXPECT_EQ(kCapturedSlotCount, countBeforeRefusal);
    EXPECT_EQ(kCapturedSlotCount, CapturedCount());
    ASSERT_EQ(static_cast<std::size_t>(kCapturedSlotCount), entries.size());
    EXPECT_EQ(Label("Target 0", 0), entries.front());
    EXPECT_EQ(Label("Target " + std::to_string(last % kWindows), last), entries.back());
    for (int i = 0; i < kCapturedSlotCount; ++i) {
        ASSERT_EQ(targets[static_cast<std::size_t>(i % kWindows)], CapturedHandleAt(i)) << i;
    }

    // Every capture reported success; the one after them was refused, saying why.
    const std::vector<sim::MessageBoxInfo> boxes = sim::MessageBoxes();
    ASSERT_EQ(static_cast<std::size_t>(kCapturedSlotCount) + 1, boxes.size());
    for (int i = 0; i < kCapturedSlotCount; ++i) {
        ASSERT_EQ("Success", boxes[static_cast<std::size_t>(i)].caption) << i;
    }
    const sim::MessageBoxInfo& refusal = boxes.back();
    EXPECT_EQ(static_cast<win::UINT>(win::MB_ICONERROR), refusal.type);
    EXPECT_EQ(program.mainWindow, refusal.owner);
    EXPECT_NE(std::string::npos, refusal.text.find("10002")) << sim::Printable(refusal.text);
    EXPECT_FALSE(refusal.open);

    EXPECT_TRUE(lastHidden);
    // The restore names all 10002 slots in order, then the empty slot past them.
    const std::vector<sim::Call> restore = RestoreCalls();
    ASSERT_EQ(static_cast<std::size_t>(kCapturedSlotCount) + 1, restore.size());
    for (int i = 0; i < kCapturedSlotCount; ++i) {
        const sim::Call& c = restore[static_cast<std::size_t>(i)];
        ASSERT_EQ(static_cast<std::int64_t>(targets[static_cast<std::size_t>(i % kWindows)]),
                  c.Int("window"))
            << i;
        ASSERT_EQ(win::SW_SHOWNORMAL, c.Int("command")) << i;
    }
    EXPECT_EQ(0, restore.back().Int("window"));
    EXPECT_EQ(win::SW_SHOWNORMAL, restore.back().Int("command"));
    for (const HWND target : targets) EXPECT_TRUE(sim::IsVisible(target));
}

}  // namespace
}  // namespace mikazuki
