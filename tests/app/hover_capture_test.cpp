// Hover capture: Enter over a window with the capture box checked takes that
// window into the table, lists it and reports its handle number.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviours/secondary_host.h"
#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using win::DWORD;
using win::HWND;
using win::LPARAM;

// The report text is split around the handle number, so one pair of constants serves any handle.
// SuccessText(256's digits) gives the first part, "256", then the closing part. The whole string
// is compared, CR LF included, so a changed line break fails as surely as a changed word.
const char kSuccessBefore[] = "ウインドウの取得ができました！\r\nハンドル番号は、『";
const char kSuccessAfter[] = "』です。（わからなければ無視してください）";
const char kNotFoundText[] = "ウインドウが見つかりませんでした";
// Compared character for character with the caption of the box, so this spelling has to stay in
// step with the program's own.
const char kNotFoundCaption[] = "Could'n find.";

// Far right of the main window, so that nothing of the program covers them.
constexpr win::RECT kTargetPlace{600, 400, 800, 500};
// The three places must not overlap, or the cursor over one target could hit another: this one
// begins at y 550, below the first, which ends at 500, and the third begins at x 820, past the
// right edge of both at 800.
constexpr win::RECT kOtherPlace{600, 550, 800, 650};
constexpr win::RECT kThirdPlace{820, 400, 1000, 500};
// A point of the screen where no window stands.
constexpr int kEmptyX = 1010;
// The point (1010, 750) lies right of the third place, which ends at x 1000, and below the second,
// which ends at y 650. Moving a target over it would turn the failure test into a successful
// capture.
constexpr int kEmptyY = 750;

std::string SuccessText(const std::string& digits) {
    return kSuccessBefore + digits + kSuccessAfter;
}

// Every tick of the hover-capture timer that a recorded loop dispatched.
std::vector<std::vector<sim::Call>> HoverTicks() {
    // WM_TIMER carries the timer id in wParam, so the comparison with 0 keeps out ticks of other
    // timers. The result holds one inner list per dispatched tick, with the calls made while
    // handling it, so the size of an inner list tells how far that tick got: one call is the key
    // query alone, two add the box query.
    return sim::HandlingOf([](const sim::Call& c) {
        return c.Int("msg.message") == win::WM_TIMER && c.Int("msg.wParam") == 0;
    });
}

// Used with "WindowFromPoint" to find the tick that went past the checked box, since a tick
// stopped by the key or by the box never makes that call.
bool Has(const std::vector<sim::Call>& calls, const std::string& name) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const sim::Call& c) { return c.name == name; });
}

// A tick's question whether the capture box is checked, with its answer.
sim::ExpectedCall BoxQuery(HWND main, int checked) {
    // The expected result is part of the match, so the same entry states both that the box was
    // asked and what it answered: 1 checked, 0 unchecked. The window must be the main window's
    // handle noted during the run.
    return {"SendDlgItemMessageA",
            {{"window", main},
             {"id", IDC_CAPTURE_CHECK},
             {"message", win::BM_GETCHECK},
             {"wParam", 0},
             {"lParam", 0},
             {"result", checked}}};
}

// The calls to one control of the program, as SendDlgItemMessageA made them.
std::vector<sim::Call> ItemMessages(win::UINT message) {
    // Filters by message and not by control id. The two lists are still told apart, because a list
    // box is filled with LB_ADDSTRING and a combo box with CB_ADDSTRING. Recorded order is kept,
    // so index i in the result can be matched with the i-th capture.
    std::vector<sim::Call> out;
    for (const sim::Call& c : sim::CallsNamed({"SendDlgItemMessageA"})) {
        if (c.Int("message") == message) out.push_back(c);
    }
    return out;
}

// Shared ground of the capture tests. A test schedules the user's steps in virtual milliseconds,
// ends them with CloseAt, calls Run() and then checks the recorded calls, boxes and table. Steps
// during the run look the controls up afresh, while checks after it use the handles stored here.
class HoverCaptureTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Kept for the checks after the run, when the windows are gone.
        sim::At(1, [this] {
            // Read 1 ms into the run, because the windows do not exist yet when SetUp runs. The
            // tests' own steps start at 50 ms or later, so they can rely on these members.
            main_ = MainWindow();
            list_ = MainList();
            box_ = CaptureBox();
        });
    }

    static HWND CaptureBox() { return MainControl(IDC_CAPTURE_CHECK); }
    static HWND MainList() { return MainControl(IDC_MAIN_LIST); }

    // Tests that use this neither click the box nor confirm the report themselves. Those that need
    // to look at the state in between spell the steps out instead.
    static void ScheduleCapture(DWORD at, HWND target) { user::ScheduleCapture(at, target); }

    HWND main_ = 0;
    HWND list_ = 0;
    HWND box_ = 0;

    // Each test schedules this after its last other step and before Run(), so that the program's
    // loop ends and Run() can return.
    static void CloseAt(DWORD at) { user::ScheduleClose(at); }
};

// ---------------------------------------------------------------- the tick

class HoverCaptureQuietTickTest : public HoverCaptureTest,
                                  public ::testing::WithParamInterface<bool> {};

// Run with the box unchecked and checked, with the cursor resting on a capturable window, so that
// the missing Enter is the one thing that holds a capture back. It pins the order of the tick: the
// key is asked first, and the box not at all while the key is up.
TEST_P(HoverCaptureQuietTickTest, TickWhileEnterIsUpMakesExactlyOneCallTheKeyStateQuery) {
    const bool boxChecked = GetParam();
    const HWND target = sim::AddForeignWindow({"Target", kTargetPlace});
    // Starts at a value no box state has, so a step that never ran fails the check below and
    // cannot pass for an unchecked box.
    int state = -1;
    if (boxChecked) sim::At(100, [] { ASSERT_TRUE(sim::Click(CaptureBox())); });
    sim::At(150, [target] { sim::MoveCursorTo(target); });
    sim::At(1000, [&] { state = sim::CheckState(CaptureBox()); });
    CloseAt(1001);
    EXPECT_EQ(0, Run());
    EXPECT_EQ(boxChecked ? 1 : 0, state);

    // The close comes at 1001 ms, which makes about 100 ticks. The bound of 95 leaves room for a
    // few lost at either end, and also keeps the loop below from passing on an empty list.
    const auto ticks = HoverTicks();
    // One tick every 10 ms for a second.
    EXPECT_GE(ticks.size(), 95u);
    for (const std::vector<sim::Call>& tick : ticks) {
        EXPECT_TRUE(sim::MatchCallList(
            tick, {{"GetAsyncKeyState", {{"key", win::VK_RETURN}, {"result", 0}}}}));
    }
    EXPECT_EQ(0, CapturedCount());
}

INSTANTIATE_TEST_SUITE_P(Box, HoverCaptureQuietTickTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Checked" : "Unchecked";
                         });

TEST_F(HoverCaptureTest, EnterWithTheBoxUncheckedOnlyAsksTheBoxAndCapturesNothing) {
    const HWND target = sim::AddForeignWindow({"Target", kTargetPlace});
    HWND main = 0;
    sim::At(200, [&] {
        main = MainWindow();
        user::PointAndPressEnter(target);
    });
    CloseAt(500);
    EXPECT_EQ(0, Run());

    std::vector<std::vector<sim::Call>> seen;
    // Ticks with a single call are the quiet ones that found Enter up. What remains are the ticks
    // that went on to ask the box.
    for (const auto& tick : HoverTicks()) {
        if (tick.size() != 1) seen.push_back(tick);
    }
    // The press is seen on one tick only: the query starts its bit afresh.
    ASSERT_EQ(1u, seen.size());
    EXPECT_TRUE(sim::MatchCallList(
        seen[0], {{"GetAsyncKeyState", {{"key", win::VK_RETURN}}}, BoxQuery(main, 0)}));
    // GetAsyncKeyState reports a key that is down and a key pressed since the last query in
    // different bits, so the test asks for a nonzero answer and not for a particular one.
    EXPECT_NE(0, seen[0][0].result);
    EXPECT_EQ(0, CapturedCount());
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_TRUE(sim::Entries(list_).empty());
    EXPECT_EQ(0, sim::CheckState(box_));
}

// ---------------------------------------------------------------- a capture

TEST_F(HoverCaptureTest, CaptureUnchecksTheBoxListsTheWindowAndReportsItsHandle) {
    const HWND target = sim::AddForeignWindow({"Target window", kTargetPlace});
    const std::string label = Label("Target window", 0);
    HWND main = 0;
    int boxWhileOpen = -1;
    std::vector<std::string> listWhileOpen;
    int countWhileOpen = -1;
    std::size_t openBoxes = 0;
    sim::At(100, [&] {
        main = MainWindow();
        ASSERT_TRUE(sim::Click(CaptureBox()));
    });
    // The box was checked at 100 ms, well before this press. In the other order the tick would
    // find it unchecked and drop the press.
    sim::At(200, [target] { user::PointAndPressEnter(target); });
    // The report is open: everything is done already.
    sim::At(300, [&] {
        openBoxes = sim::OpenMessageBoxes().size();
        boxWhileOpen = sim::CheckState(CaptureBox());
        listWhileOpen = sim::Entries(list_);
        countWhileOpen = CapturedCount();
        // Enter closes the report, as the user does.
        sim::PressEnter();
    });
    CloseAt(600);
    EXPECT_EQ(0, Run());

    EXPECT_EQ(1u, openBoxes);
    EXPECT_EQ(0, boxWhileOpen);
    // The listing and the table are read while the report is still open, which proves that the
    // program finishes the capture before it shows the box, not after the user closes it.
    EXPECT_EQ(std::vector<std::string>{label}, listWhileOpen);
    EXPECT_EQ(1, countWhileOpen);
    EXPECT_EQ(target, CapturedHandleAt(0));
    // The slot after the last capture reads as 0, so exactly one handle was stored.
    EXPECT_EQ(0u, CapturedHandleAt(1));

    const std::vector<sim::MessageBoxInfo> boxes = sim::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(main, boxes[0].owner);
    EXPECT_EQ("Success", boxes[0].caption);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_ICONINFORMATION), boxes[0].type);
    EXPECT_EQ(SuccessText(std::to_string(target)), boxes[0].text) << sim::Printable(boxes[0].text);

    // The capturing tick, call by call.
    const auto ticks = HoverTicks();
    // The first tick that asked for the window under the cursor is the capturing one. The iterator
    // is kept, since the later ticks are checked from it on.
    const auto capturing = std::find_if(
        ticks.begin(), ticks.end(), [](const auto& tick) { return Has(tick, "WindowFromPoint"); });
    ASSERT_NE(ticks.end(), capturing);
    const win::POINT centre = sim::CentreOf(target);
    // The box is unchecked before the cursor is read, so ticks that run while the report is open
    // cannot capture again. The title "Target window" has 13 characters, and the read is given 14
    // to leave room for the terminator. The label goes to the mini list even though no mini window
    // was opened, hence window 0 there. For this target the centre is (700, 450).
    EXPECT_TRUE(sim::MatchCallList(
        sim::UpToFirst(*capturing, "MessageBoxA"),
        {{"GetAsyncKeyState", {{"key", win::VK_RETURN}}},
         BoxQuery(main, 1),
         {"SendDlgItemMessageA",
          {{"window", main},
           {"id", IDC_CAPTURE_CHECK},
           {"message", win::BM_SETCHECK},
           {"wParam", win::BST_UNCHECKED},
           {"lParam", 0}}},
         {"GetCursorPos", {{"out.x", centre.x}, {"out.y", centre.y}}},
         {"WindowFromPoint", {{"x", centre.x}, {"y", centre.y}, {"result", target}}},
         {"GetWindowTextLengthA", {{"window", target}, {"result", 13}}},
         {"GetWindowTextA", {{"window", target}, {"size", 14}, {"out.text", "Target window"}}},
         {"SendDlgItemMessageA",
          {{"window", main},
           {"id", IDC_MAIN_LIST},
           {"message", win::LB_ADDSTRING},
           {"wParam", 0},
           {"text", label}}},
         {"SendDlgItemMessageA",
          {{"window", 0}, {"id", IDC_MINI_LIST}, {"message", win::CB_ADDSTRING}, {"text", label}}},
         {"MessageBoxA",
          {{"owner", main},
           {"caption", "Success"},
           {"type", win::MB_ICONINFORMATION},
           {"text", SuccessText(std::to_string(target))}}}}));

    // The Enter that closed the report was seen by a later tick, which stopped
    // at the unchecked box.
    bool enterSeenAfter = false;
    for (auto tick = capturing + 1; tick != ticks.end(); ++tick) {
        EXPECT_FALSE(Has(*tick, "WindowFromPoint")) << sim::Listing(*tick, "  ");
        // Two calls mean the key query and the box query, so at(1) is the box's answer. It must be
        // 0, or the Enter meant for the report would have started a second capture.
        if (tick->size() == 2) {
            enterSeenAfter = true;
            EXPECT_EQ(0, tick->at(1).result) << sim::Listing(*tick, "  ");
        }
    }
    EXPECT_TRUE(enterSeenAfter);
    EXPECT_EQ(1, CapturedCount());
}

// One handle value with its expected digits. The digits are written out and not computed, so a
// conversion error cannot appear on both sides of the comparison.
struct HandleCase {
    const char* name;
    HWND handle;
    const char* digits;
};

class HoverCaptureHandleTest : public HoverCaptureTest,
                               public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HoverCaptureHandleTest, HandleIsShownAsAnUnsignedDecimalNumber) {
    const HandleCase& c = GetParam();
    sim::ForeignWindowInfo info;
    info.title = "Numbered";
    info.rect = kTargetPlace;
    info.handle = c.handle;
    const HWND target = sim::AddForeignWindow(info);
    // The digits belong to one exact handle, so the case is worthless unless the simulated window
    // really received the one it asked for.
    ASSERT_EQ(c.handle, target);
    ScheduleCapture(100, target);
    CloseAt(300);
    EXPECT_EQ(0, Run());
    const std::vector<sim::MessageBoxInfo> boxes = sim::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(SuccessText(c.digits), boxes[0].text) << sim::Printable(boxes[0].text);
    // The label carries the slot index, never the handle.
    EXPECT_EQ(std::vector<std::string>{Label("Numbered", 0)}, sim::Entries(list_));
    EXPECT_EQ(target, CapturedHandleAt(0));
}

// The values sit on both sides of the sign bit. 0x7FFFFFFE reads the same signed or unsigned, but
// 0x80000000 must show as 2147483648 and would show as -2147483648 if formatted as a signed
// number. Likewise 0xFFFFFFFE must not come out as -2.
INSTANTIATE_TEST_SUITE_P(Handles, HoverCaptureHandleTest,
                         ::testing::Values(HandleCase{"Small", 0x00000100u, "256"},
                                           HandleCase{"LargestSigned", 0x7FFFFFFEu, "2147483646"},
                                           HandleCase{"HighBit", 0x80000000u, "2147483648"},
                                           HandleCase{"HighBitAndOne", 0x80000001u, "2147483649"},
                                           HandleCase{"NearTheTop", 0xFFFFFFFEu, "4294967294"}),
                         [](const ::testing::TestParamInfo<HandleCase>& info) {
                             return info.param.name;
                         });

// One title and the label it must give. When retitled is set, the window's title changes between
// the length query and the read, so the two queries see different titles.
struct TitleCase {
    const char* name;
    const char* title;
    std::optional<std::string> retitled;  // the title once its length was asked
    const char* label;
};

class HoverCaptureLabelTest : public HoverCaptureTest,
                              public ::testing::WithParamInterface<TitleCase> {};

TEST_P(HoverCaptureLabelTest, LabelIsTheTitleReadAtCaptureTheSeparatorAndTheIndex) {
    const TitleCase& c = GetParam();
    const HWND target = sim::AddForeignWindow({c.title, kTargetPlace});
    if (c.retitled) sim::ChangeTitleAfterLengthQuery(target, *c.retitled);
    ScheduleCapture(100, target);
    CloseAt(300);
    EXPECT_EQ(0, Run());
    EXPECT_EQ(std::vector<std::string>{c.label}, sim::Entries(list_));
    // Both lists must receive the same bytes, which is why the recorded messages are compared as
    // well as the main list's entries. In these runs no mini window is open, so its list can be
    // checked through the calls alone.
    const std::vector<sim::Call> toMain = ItemMessages(win::LB_ADDSTRING);
    const std::vector<sim::Call> toMini = ItemMessages(win::CB_ADDSTRING);
    ASSERT_EQ(1u, toMain.size());
    ASSERT_EQ(1u, toMini.size());
    EXPECT_EQ(c.label, toMain[0].Text("text")) << sim::Printable(toMain[0].Text("text"));
    EXPECT_EQ(c.label, toMini[0].Text("text"));
    EXPECT_EQ(1, CapturedCount());
}

// For "GrewMeanwhile" the first query reports 5 characters for "Short", so the buffer holds 5 and
// a terminator. Of "Much longer" that leaves "Much ", trailing space included, and the label
// becomes "Much /\/0". When the title shrinks, the shorter text is used with no remains of the old
// one. A title that contains the separator is kept as it is, so the index is what follows the last
// separator, not the first.
INSTANTIATE_TEST_SUITE_P(
    Titles, HoverCaptureLabelTest,
    ::testing::Values(
        TitleCase{"Plain", "Sample", std::nullopt, "Sample/\\/0"},
        TitleCase{"Untitled", "", std::nullopt, "/\\/0"},
        TitleCase{"Japanese", "メモ帳 - 無題", std::nullopt, "メモ帳 - 無題/\\/0"},
        TitleCase{"HoldsTheSeparator", "x/\\/1 copy", std::nullopt, "x/\\/1 copy/\\/0"},
        // Re-titled between the two queries: the buffer sized by the first holds what fits.
        TitleCase{"GrewMeanwhile", "Short", std::string("Much longer"), "Much /\\/0"},
        TitleCase{"ShrankMeanwhile", "Longer title", std::string("Tiny"), "Tiny/\\/0"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- failures and repeats

TEST_F(HoverCaptureTest, NoWindowUnderTheCursorIsReportedAndUsesNoIndex) {
    const HWND target = sim::AddForeignWindow({"Later", kTargetPlace});
    HWND main = 0;
    int boxAfterFailure = -1;
    sim::At(100, [&] {
        main = MainWindow();
        ASSERT_TRUE(sim::Click(CaptureBox()));
    });
    sim::At(120, [] {
        sim::MoveCursor(kEmptyX, kEmptyY);
        sim::PressEnter();
    });
    sim::At(200, [&] {
        // Read before the report is confirmed: the failed attempt has used up the check already,
        // so the user must check the box again to retry.
        boxAfterFailure = sim::CheckState(CaptureBox());
        user::ConfirmReport();
    });
    ScheduleCapture(300, target);
    CloseAt(500);
    EXPECT_EQ(0, Run());

    EXPECT_EQ(0, boxAfterFailure);
    const std::vector<sim::MessageBoxInfo> boxes = sim::MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(main, boxes[0].owner);
    EXPECT_EQ(kNotFoundText, boxes[0].text) << sim::Printable(boxes[0].text);
    EXPECT_EQ(kNotFoundCaption, boxes[0].caption);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_ICONERROR), boxes[0].type);
    EXPECT_EQ("Success", boxes[1].caption);

    // The failed tick ends with its message box: nothing is read or listed.
    const auto ticks = HoverTicks();
    const auto failed = std::find_if(ticks.begin(), ticks.end(),
                                     [](const auto& tick) { return Has(tick, "WindowFromPoint"); });
    ASSERT_NE(ticks.end(), failed);
    // The list ends at the error box with no GetWindowText call and no list message before it, so
    // a failure touches neither the table nor the lists.
    EXPECT_TRUE(
        sim::MatchCallList(sim::UpToFirst(*failed, "MessageBoxA"),
                           {{"GetAsyncKeyState", {}},
                            {"SendDlgItemMessageA", {{"message", win::BM_GETCHECK}, {"result", 1}}},
                            {"SendDlgItemMessageA", {{"message", win::BM_SETCHECK}, {"wParam", 0}}},
                            {"GetCursorPos", {{"out.x", kEmptyX}, {"out.y", kEmptyY}}},
                            {"WindowFromPoint", {{"result", 0}}},
                            {"MessageBoxA",
                             {{"owner", main},
                              {"text", kNotFoundText},
                              {"caption", kNotFoundCaption},
                              {"type", win::MB_ICONERROR}}}}));
    // The next capture gets the index the failed one would have had.
    EXPECT_EQ(std::vector<std::string>{Label("Later", 0)}, sim::Entries(list_));
    EXPECT_EQ(1, CapturedCount());
    EXPECT_EQ(target, CapturedHandleAt(0));
    // One add for two attempts shows that the mini list was left alone by the failure too.
    EXPECT_EQ(1u, ItemMessages(win::CB_ADDSTRING).size());
}

// The hold lasts from 120 to 920 ms. The first tick that sees the key unchecks the box and
// captures, and that uncheck, not the key's state, is what stops the ticks after it.
TEST_F(HoverCaptureTest, EnterHeldDownGivesOneCapture) {
    const HWND target = sim::AddForeignWindow({"Held", kTargetPlace});
    sim::At(100, [] { ASSERT_TRUE(sim::Click(CaptureBox())); });
    sim::At(120, [target] {
        sim::MoveCursorTo(target);
        sim::HoldEnter(800);
    });
    // Confirmed after the key is released at 920 ms, so the ticks of the whole hold run with the
    // report open.
    sim::At(1000, [] { user::ConfirmReport(); });
    CloseAt(1100);
    EXPECT_EQ(0, Run());
    EXPECT_EQ(1, CapturedCount());
    EXPECT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ(std::vector<std::string>{Label("Held", 0)}, sim::Entries(list_));
    // The held key was seen on every tick of the hold, and each later ask found the box unchecked.
    int asked = 0;
    for (const sim::Call& c : ItemMessages(win::BM_GETCHECK)) {
        if (c.Int("id") == IDC_CAPTURE_CHECK && c.result == 0) ++asked;
    }
    // An 800 ms hold at one tick per 10 ms gives about 80 asks, of which the first finds the box
    // checked. The bound of 70 allows for some slack.
    EXPECT_GE(asked, 70);
}

// The table does not look for duplicates: the same handle fills slots 0 and 1, and the labels
// differ in the index alone. The reports are identical because they name the handle and not the
// slot.
TEST_F(HoverCaptureTest, SameWindowCapturedTwiceTakesTwoSlots) {
    const HWND target = sim::AddForeignWindow({"Twice", kTargetPlace});
    ScheduleCapture(100, target);
    ScheduleCapture(300, target);
    CloseAt(500);
    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::string>{Label("Twice", 0), Label("Twice", 1)}),
              sim::Entries(list_));
    EXPECT_EQ(2, CapturedCount());
    EXPECT_EQ(target, CapturedHandleAt(0));
    EXPECT_EQ(target, CapturedHandleAt(1));
    const std::vector<sim::MessageBoxInfo> boxes = sim::MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(boxes[0].text, boxes[1].text);
    EXPECT_EQ(SuccessText(std::to_string(target)), boxes[1].text);
}

TEST_F(HoverCaptureTest, ProgramsOwnWindowAndControlsAreCapturedLikeAnyOther) {
    HWND box = 0, main = 0;
    sim::At(100, [&] {
        main = MainWindow();
        box = CaptureBox();
        // The click leaves the cursor on the box itself.
        ASSERT_TRUE(sim::Click(box));
    });
    sim::At(120, [] { sim::PressEnter(); });
    sim::At(160, [] { user::ConfirmReport(); });
    // The first capture unchecked the box, so it must be checked again before the second.
    sim::At(200, [] { ASSERT_TRUE(sim::Click(CaptureBox())); });
    sim::At(220, [&] {
        // An empty spot of the main window's client area, below the list.
        const win::POINT origin = sim::ClientOrigin(main);
        // The spot has to be free of controls. WindowFromPoint would otherwise give the control
        // there, and slot 1 would hold that child and not the main window.
        sim::MoveCursor(origin.x + 5, origin.y + 250);
        sim::PressEnter();
    });
    sim::At(260, [] { user::ConfirmReport(); });
    CloseAt(400);
    EXPECT_EQ(0, Run());
    EXPECT_EQ(box, CapturedHandleAt(0));
    EXPECT_EQ(main, CapturedHandleAt(1));
    EXPECT_EQ((std::vector<std::string>{Label("ハンドルを取得する", 0),
                                        Label("Mikazuki Ver." MIKAZUKI_EXPECTED_VERSION, 1)}),
              sim::Entries(list_));
}

// ---------------------------------------------------------------- the mini window's list

TEST_F(HoverCaptureTest, LabelGoesToTheStoredMiniWindowHandleOpenOrNot) {
    const HWND first = sim::AddForeignWindow({"First", kTargetPlace});
    const HWND second = sim::AddForeignWindow({"Second", kOtherPlace});
    const HWND third = sim::AddForeignWindow({"Third", kThirdPlace});
    HWND main = 0, mini = 0;
    std::vector<std::string> miniEntries;
    HWND reportOwner = 0;
    // Captured before any mini window exists, so its label is sent to handle 0 and reaches the
    // mini list later through the copy made on opening.
    ScheduleCapture(100, first);
    sim::At(200, [&] {
        main = MainWindow();
        // The box is checked before the mini window opens, because the main window that holds it
        // is hidden from then on.
        ASSERT_TRUE(sim::Click(CaptureBox()));
    });
    sim::At(250, [] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW)); });
    sim::At(300, [&] {
        mini = program.miniWindow;
        ASSERT_TRUE(sim::IsWindow(mini));
        ASSERT_FALSE(sim::IsVisible(main));
        user::PointAndPressEnter(second);
    });
    sim::At(350, [&] {
        ASSERT_EQ(1u, sim::OpenMessageBoxes().size());
        reportOwner = sim::OpenMessageBoxes()[0].owner;
        user::ConfirmReport();
    });
    sim::At(400, [&] {
        // The entries are taken before the close box is clicked in the same step, while the combo
        // box still exists.
        miniEntries = sim::Entries(sim::Child(mini, IDC_MINI_LIST));
        ASSERT_TRUE(sim::ClickCloseBox(mini));
    });
    ScheduleCapture(500, third);
    CloseAt(700);
    EXPECT_EQ(0, Run());

    ASSERT_NE(0u, mini);
    EXPECT_TRUE(sim::Window(mini).destroyed);
    // The report belongs to the main window even though that window was hidden when the second
    // capture was made.
    EXPECT_EQ(main, reportOwner);
    const std::vector<std::string> labels = {Label("First", 0), Label("Second", 1),
                                             Label("Third", 2)};
    EXPECT_EQ(labels, sim::Entries(list_));
    // Copied when the mini window opened, then added by the capture.
    EXPECT_EQ((std::vector<std::string>{labels[0], labels[1]}), miniEntries);

    const std::vector<sim::Call> toMain = ItemMessages(win::LB_ADDSTRING);
    std::vector<sim::Call> toMini;
    for (const sim::Call& c : ItemMessages(win::CB_ADDSTRING)) {
        // The mini window's own copy of the main list is not the capture's.
        if (c.Text("text") == labels[0] && c.Int("window") == mini) continue;
        toMini.push_back(c);
    }
    ASSERT_EQ(3u, toMain.size());
    ASSERT_EQ(3u, toMini.size());
    // Before any mini window: handle 0; while open: the mini window; after: its old handle.
    const std::vector<HWND> expectedWindows = {0, mini, mini};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("capture " + std::to_string(i));
        EXPECT_EQ(main, toMain[i].Int("window"));
        EXPECT_EQ(expectedWindows[i], toMini[i].Int("window"));
        EXPECT_EQ(IDC_MINI_LIST, toMini[i].Int("id"));
        EXPECT_EQ(labels[i], toMain[i].Text("text"));
        EXPECT_EQ(labels[i], toMini[i].Text("text"));
    }
    EXPECT_EQ(3u, sim::MessageBoxes().size());
    for (const sim::MessageBoxInfo& b : sim::MessageBoxes()) EXPECT_EQ("Success", b.caption);
    // The third capture succeeds although its mini list message went to a destroyed window: a
    // stale handle does not stop the table, the main list or the report.
    EXPECT_EQ(third, CapturedHandleAt(2));
}

// ---------------------------------------------------------------- a full table

TEST_F(HoverCaptureTest, CaptureIntoAFullTableIsRefusedWithAnErrorAndChangesNothing) {
    const HWND filler = sim::AddForeignWindow({"Filler", kOtherPlace});
    const HWND last = sim::AddForeignWindow({"Last", kTargetPlace});
    const HWND refused = sim::AddForeignWindow({"Refused", kThirdPlace});
    HWND main = 0;
    std::size_t callsBeforeRefusal = 0;
    sim::At(50, [&] {
        main = MainWindow();
        // Every slot but the last, without the program's list.
        for (int i = 0; i < kCapturedSlotCount - 1; ++i) {
            // Each pair of calls fills one slot, the commit taking the handle just stored. Going
            // through the table directly avoids thousands of simulated captures and leaves the
            // main list empty, so the label of the last capture is its single entry.
            StoreCandidateHandle(filler);
            CommitCandidateHandle();
        }
    });
    ScheduleCapture(100, last);
    // Taken at 250 ms, between the two captures, this count splits the recording: calls from this
    // index on include everything the refused capture did.
    sim::At(250, [&] { callsBeforeRefusal = sim::Calls().size(); });
    ScheduleCapture(300, refused);
    CloseAt(500);
    EXPECT_EQ(0, Run());

    // The last slot was still free.
    EXPECT_EQ(kCapturedSlotCount, CapturedCount());
    EXPECT_EQ(last, CapturedHandleAt(kCapturedSlotCount - 1));
    EXPECT_EQ(filler, CapturedHandleAt(kCapturedSlotCount - 2));
    const std::vector<std::string> lastLabel = {Label("Last", kCapturedSlotCount - 1)};
    EXPECT_EQ(lastLabel, sim::Entries(list_));

    const std::vector<sim::MessageBoxInfo> boxes = sim::MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Success", boxes[0].caption);
    const sim::MessageBoxInfo& refusal = boxes[1];
    EXPECT_EQ(main, refusal.owner);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_ICONERROR), refusal.type);
    EXPECT_FALSE(refusal.caption.empty());
    // The error icon is shared with the report of a missing window, so the text is what must tell
    // the two failures apart.
    EXPECT_NE(kNotFoundText, refusal.text);
    // It tells the user why: no more windows, and how many fit.
    EXPECT_NE(std::string::npos, refusal.text.find("ウインドウ")) << sim::Printable(refusal.text);
    // The number is a literal here and not built from kCapturedSlotCount, so a change to the size
    // of the table has to be carried over to this check by hand.
    EXPECT_NE(std::string::npos, refusal.text.find("10002")) << sim::Printable(refusal.text);

    // Nothing was added anywhere by the refused capture.
    for (std::size_t i = callsBeforeRefusal; i < sim::Calls().size(); ++i) {
        const sim::Call& c = sim::Calls()[i];
        // Calls of other functions are passed over, because c.Int("message") is meant for the
        // control messages alone.
        if (c.name != "SendDlgItemMessageA") continue;
        EXPECT_NE(static_cast<std::int64_t>(win::LB_ADDSTRING), c.Int("message")) << c.ToString();
        EXPECT_NE(static_cast<std::int64_t>(win::CB_ADDSTRING), c.Int("message")) << c.ToString();
    }
    // A refusal uses up the check just as a success does, so the next Enter does not run into the
    // full table again by itself.
    EXPECT_EQ(0, sim::CheckState(box_));
}

}  // namespace
}  // namespace mikazuki
