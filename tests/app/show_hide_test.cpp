// The action button "させる": the main list's caret entry names a slot of the
// table, and the window in that slot is shown or hidden as the radio buttons say.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using win::DWORD;
using win::HWND;

constexpr win::RECT kFirstPlace{600, 100, 800, 200};
constexpr win::RECT kSecondPlace{600, 250, 800, 350};

class ShowHideTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Kept for the checks after the run, when the windows are gone.
        sim::At(1, [this] {
            main_ = MainWindow();
            list_ = MainControl(IDC_MAIN_LIST);
            action_ = MainControl(IDC_ACTION_BUTTON);
        });
    }

    static void ScheduleCapture(DWORD at, HWND target) { user::ScheduleCapture(at, target); }

    // The user picks "表示" or "消滅" and presses "させる".
    static void SchedulePress(DWORD at, bool vanish) {
        sim::At(at, [vanish] {
            user::ChooseRadio(vanish ? user::Radio::kVanish : user::Radio::kShow);
        });
        sim::At(at + 20, user::PressAction);
    }

    static void CloseAt(DWORD at) { user::ScheduleClose(at); }

    // What each press of the action button made the program do, leaving out
    // the default handling of its window's deactivation when a shown window
    // takes the focus.
    std::vector<std::vector<sim::Call>> Presses() const {
        const HWND action = action_;
        std::vector<std::vector<sim::Call>> presses = sim::HandlingOf([action](const sim::Call& c) {
            return c.Int("msg.hwnd") == action && c.Int("msg.message") == win::WM_LBUTTONUP;
        });
        for (std::vector<sim::Call>& press : presses) {
            press.erase(std::remove_if(press.begin(), press.end(),
                                       [](const sim::Call& c) {
                                           return c.name == "DefWindowProcA" &&
                                                  c.Int("message") == win::WM_ACTIVATE;
                                       }),
                        press.end());
        }
        return presses;
    }

    // The whole of one press that found an entry: the entry at the caret, its
    // text, then the radio button, then the one show request.
    std::vector<sim::ExpectedCall> PressCalls(int caret, const std::string& label, bool showChecked,
                                              HWND window,
                                              std::optional<HWND> root = std::nullopt) const {
        const std::int64_t length = static_cast<std::int64_t>(label.size());
        std::vector<sim::ExpectedCall> expected = {{"SendDlgItemMessageA",
                                                    {{"window", main_},
                                                     {"id", IDC_MAIN_LIST},
                                                     {"message", win::LB_GETCARETINDEX},
                                                     {"wParam", 0},
                                                     {"lParam", 0},
                                                     {"result", caret}}},
                                                   {"SendDlgItemMessageA",
                                                    {{"window", main_},
                                                     {"id", IDC_MAIN_LIST},
                                                     {"message", win::LB_GETTEXTLEN},
                                                     {"wParam", caret},
                                                     {"lParam", 0},
                                                     {"result", length}}},
                                                   {"SendDlgItemMessageA",
                                                    {{"window", main_},
                                                     {"id", IDC_MAIN_LIST},
                                                     {"message", win::LB_GETTEXT},
                                                     {"wParam", caret},
                                                     {"out.text", label},
                                                     {"result", length}}},
                                                   {"SendDlgItemMessageA",
                                                    {{"window", main_},
                                                     {"id", IDC_SHOW_RADIO},
                                                     {"message", win::BM_GETCHECK},
                                                     {"wParam", 0},
                                                     {"lParam", 0},
                                                     {"result", showChecked ? 1 : 0}}}};
        AppendShowRequest(window, showChecked ? win::SW_SHOWNORMAL : win::SW_HIDE, &expected, root);
        return expected;
    }

    HWND main_ = 0;
    HWND list_ = 0;
    HWND action_ = 0;
};

// ---------------------------------------------------------------- the caret entry and the radio
// choice

struct PressCase {
    const char* name;
    int select;       // entry clicked, or -1 for none
    int caret;        // caret moved there afterwards, or -1 to leave it
    bool vanish;      // "消滅" checked, else "表示"
    int hiddenFirst;  // window hidden by its program before, or -1
    int acted;        // the window the press acts on, 0 or 1
    int caretRead;    // the index the program reads
};

class ShowHideCaretTest : public ShowHideTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ShowHideCaretTest, PressActsOnTheCaretEntrysWindowAsTheRadioButtonsSay) {
    const PressCase& c = GetParam();
    const HWND windows[] = {sim::AddForeignWindow({"First", kFirstPlace}),
                            sim::AddForeignWindow({"Second", kSecondPlace})};
    const std::string labels[] = {Label("First", 0), Label("Second", 1)};
    bool visible[2] = {false, false};
    ScheduleCapture(100, windows[0]);
    ScheduleCapture(200, windows[1]);
    sim::At(300, [&] {
        if (c.hiddenFirst >= 0) sim::SetForeignVisible(windows[c.hiddenFirst], false);
        if (c.select >= 0) {
            ASSERT_TRUE(sim::ClickEntry(list_, c.select));
        }
    });
    sim::At(320, [&] {
        if (c.caret >= 0) {
            ASSERT_TRUE(sim::SetCaret(list_, c.caret));
        }
    });
    SchedulePress(340, c.vanish);
    sim::At(500, [&] {
        visible[0] = sim::IsVisible(windows[0]);
        visible[1] = sim::IsVisible(windows[1]);
    });
    CloseAt(600);
    EXPECT_EQ(0, Run());

    const auto presses = Presses();
    ASSERT_EQ(1u, presses.size());
    EXPECT_TRUE(sim::MatchCallList(
        presses[0], PressCalls(c.caretRead, labels[c.acted], !c.vanish, windows[c.acted])));
    // What the user sees: the chosen window as the radio buttons said, the other untouched.
    const int other = 1 - c.acted;
    EXPECT_EQ(!c.vanish, visible[c.acted]);
    EXPECT_EQ(c.hiddenFirst != other, visible[other]);
    EXPECT_EQ(2u, sim::MessageBoxes().size());  // the two captures' reports only
}

INSTANTIATE_TEST_SUITE_P(Presses, ShowHideCaretTest,
                         ::testing::Values(
                             // The caret, not the selection, names the entry.
                             PressCase{"CaretAfterSelection", 0, 1, true, -1, 1, 1},
                             PressCase{"CaretBeforeSelection", 1, 0, true, -1, 0, 0},
                             PressCase{"ClickMovesBoth", 1, -1, true, -1, 1, 1},
                             PressCase{"NothingClicked", -1, -1, true, -1, 0, 0},
                             PressCase{"ShowsAHiddenWindow", 0, 1, false, 1, 1, 1},
                             // Each press asks all the same, whatever the window's state.
                             PressCase{"ShowsAVisibleWindowAnyway", 0, -1, false, -1, 0, 0},
                             PressCase{"HidesAHiddenWindowAnyway", 1, 0, true, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------- labels that hold the separator

struct TitleCase {
    const char* name;
    const char* title;
};

class ShowHideTitleTest : public ShowHideTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ShowHideTitleTest, TitleHoldingTheSeparatorActsOnItsOwnWindow) {
    const TitleCase& c = GetParam();
    // Read from its first separator, each of these labels would name slot 0.
    const HWND plain = sim::AddForeignWindow({"Plain", kFirstPlace});
    const HWND tricky = sim::AddForeignWindow({c.title, kSecondPlace});
    bool hiddenAfterVanish = false, plainAfterVanish = false, shownAfterShow = false;
    ScheduleCapture(100, plain);
    ScheduleCapture(200, tricky);
    sim::At(300, [&] { ASSERT_TRUE(sim::ClickEntry(list_, 1)); });
    SchedulePress(320, true);
    sim::At(400, [&] {
        hiddenAfterVanish = !sim::IsVisible(tricky);
        plainAfterVanish = sim::IsVisible(plain);
    });
    SchedulePress(420, false);
    sim::At(500, [&] { shownAfterShow = sim::IsVisible(tricky); });
    CloseAt(600);
    EXPECT_EQ(0, Run());

    EXPECT_EQ(Label(c.title, 1), sim::Entries(list_).at(1));
    EXPECT_TRUE(hiddenAfterVanish);
    EXPECT_TRUE(plainAfterVanish);
    EXPECT_TRUE(shownAfterShow);
    const auto presses = Presses();
    ASSERT_EQ(2u, presses.size());
    EXPECT_TRUE(sim::MatchCallList(presses[0], PressCalls(1, Label(c.title, 1), false, tricky)));
    EXPECT_TRUE(sim::MatchCallList(presses[1], PressCalls(1, Label(c.title, 1), true, tricky)));
}

INSTANTIATE_TEST_SUITE_P(Titles, ShowHideTitleTest,
                         ::testing::Values(TitleCase{"SeparatorThenIndexOfAnother", "x/\\/0 copy"},
                                           TitleCase{"EndsInSlashBackslash", "ends/\\"},
                                           TitleCase{"SeparatorThenLetters", "a/\\/b"},
                                           TitleCase{"TwoSeparators", "/\\/0/\\/0"}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------- nothing to act on, or twice the
// same

class ShowHideEmptyTest : public ShowHideTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShowHideEmptyTest, PressOnTheEmptyListDoesNothingAtAll) {
    const bool vanish = GetParam();
    SchedulePress(100, vanish);
    CloseAt(300);
    EXPECT_EQ(0, Run());
    const auto presses = Presses();
    ASSERT_EQ(1u, presses.size());
    // Only what tells there is no entry: no text is read, no window shown or hidden.
    EXPECT_TRUE(sim::MatchCallList(
        presses[0],
        {{"SendDlgItemMessageA",
          {{"window", main_}, {"id", IDC_MAIN_LIST}, {"message", win::LB_GETCARETINDEX}}},
         {"SendDlgItemMessageA",
          {{"window", main_},
           {"id", IDC_MAIN_LIST},
           {"message", win::LB_GETTEXTLEN},
           {"result", win::LB_ERR}}}}));
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Radio, ShowHideEmptyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Vanish" : "Show";
                         });

TEST_F(ShowHideTest, WindowCapturedTwiceIsReachedThroughEitherEntry) {
    const HWND target = sim::AddForeignWindow({"Twice", kFirstPlace});
    bool hiddenByEntryOne = false, shownByEntryZero = false;
    ScheduleCapture(100, target);
    ScheduleCapture(200, target);
    sim::At(300, [&] { ASSERT_TRUE(sim::ClickEntry(list_, 1)); });
    SchedulePress(320, true);
    sim::At(400, [&] {
        hiddenByEntryOne = !sim::IsVisible(target);
        ASSERT_TRUE(sim::ClickEntry(list_, 0));
    });
    SchedulePress(420, false);
    sim::At(500, [&] { shownByEntryZero = sim::IsVisible(target); });
    CloseAt(600);
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(hiddenByEntryOne);
    EXPECT_TRUE(shownByEntryZero);
    const auto presses = Presses();
    ASSERT_EQ(2u, presses.size());
    EXPECT_TRUE(sim::MatchCallList(presses[0], PressCalls(1, Label("Twice", 1), false, target)));
    EXPECT_TRUE(sim::MatchCallList(presses[1], PressCalls(0, Label("Twice", 0), true, target)));
}

TEST_F(ShowHideTest, DestroyedWindowIsAskedAllTheSameAndNothingIsReported) {
    const HWND gone = sim::AddForeignWindow({"Gone", kFirstPlace});
    ScheduleCapture(100, gone);
    sim::At(200, [gone] { sim::DestroyForeign(gone); });
    SchedulePress(220, true);
    CloseAt(400);
    EXPECT_EQ(0, Run());
    const auto presses = Presses();
    ASSERT_EQ(1u, presses.size());
    // A gone window has no root to mark.
    EXPECT_TRUE(
        sim::MatchCallList(presses[0], PressCalls(0, Label("Gone", 0), false, gone, HWND{0})));
    EXPECT_EQ(0, presses[0].back().result);  // the request failed, and that is all
    EXPECT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ(std::vector<std::string>{Label("Gone", 0)}, sim::Entries(list_));
}

TEST_F(ShowHideTest, HidingTheMainWindowItselfIsUndoneByTheNextKeepVisibleTick) {
    bool hidden = false, back = false;
    sim::At(100, [] { user::CheckCaptureBox(); });
    sim::At(120, [this] {
        // An empty spot of the client area, below the list.
        const win::POINT origin = sim::ClientOrigin(main_);
        sim::MoveCursor(origin.x + 5, origin.y + 250);
        sim::PressEnter();
    });
    sim::At(160, [] { user::ConfirmReport(); });
    // Pressed just after a keep-visible tick, checked before the next one.
    SchedulePress(410, true);
    sim::At(450, [&] { hidden = !sim::IsVisible(main_); });
    sim::At(501, [&] { back = sim::IsVisible(main_); });
    CloseAt(600);
    EXPECT_EQ(0, Run());
    EXPECT_EQ(main_, CapturedHandleAt(0));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(back);
}

}  // namespace
}  // namespace mikazuki
