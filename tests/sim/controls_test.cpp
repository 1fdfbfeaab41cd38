// The simulated user on the built-in controls: what only its own calls do.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

class ControlsTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        window = MakeTop("controls", kTopStyle, 0, {0, 0, 500, 400});
        sim::RunFor(0);
        Log().clear();
    }
    LRESULT Send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(control, message, wParam, lParam);
    }
    LRESULT Add(HWND control, UINT message, const char* text) {
        return SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(text));
    }
    HWND window = 0;
};

// sim::SetCaret moves a list's caret and leaves its selection: no real user
// action does that on a single-selection list (docs/testing.md), so only the
// simulation's own call is checked here.
TEST_F(ControlsTest, SetCaretMovesTheCaretWithoutTheSelection) {
    HWND list = MakeChild(window, "LISTBOX", 1000, LBS_NOTIFY, {9, 82, 408, 191});
    for (const char* t : {"a", "b", "c"}) Add(list, LB_ADDSTRING, t);
    ASSERT_TRUE(sim::ClickEntry(list, 2));
    sim::RunFor(0);
    ASSERT_EQ(Send(list, LB_GETCURSEL), 2);
    ASSERT_TRUE(sim::SetCaret(list, 0));  // focus moves, selection stays
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(list, LB_SETCARETINDEX, 1), LB_ERR) << "a single-selection list refuses";
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(list, LB_SETCURSEL, 0), 0);  // the program's selection moves the caret too
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Commands(window).size(), 1u) << "SetCaret notifies nothing";
}

// The simulated user does nothing to what no user can reach: a control of a
// disabled window, a hidden or destroyed control, a disabled list's caret, a
// disabled window's menu and caption boxes, a command no menu has. Its calls
// answer false and nothing is sent; what a user's click on a disabled control
// does is the conformance suite's (ControlsTest.NoClickReachesAControl...).
TEST_F(ControlsTest, TheSimulatedUserRefusesWhatNoUserCanReach) {
    HWND owner = MakeTop("disabled owner", kTopStyle, 0, {0, 0, 300, 300});
    HWND inDisabledTop = MakeChild(owner, "BUTTON", 1, BS_AUTOCHECKBOX);
    HWND hiddenControl = MakeChild(window, "BUTTON", 3, BS_AUTOCHECKBOX);
    ShowWindow(hiddenControl, SW_HIDE);
    HWND list = MakeChild(window, "LISTBOX", 4, LBS_NOTIFY | WS_DISABLED);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    HWND destroyed = MakeChild(window, "BUTTON", 6, 0);
    DestroyWindow(destroyed);
    HMENU bar = CreateMenu();
    MENUITEMINFOA item{};
    item.cbSize = 44;
    item.fMask = MIIM_TYPE | MIIM_ID;
    item.dwTypeData = const_cast<char*>("cmd");
    item.wID = 1013;
    InsertMenuItemA(bar, 0, TRUE, &item);
    SetMenu(owner, bar);
    sim::RunFor(0);
    EnableWindow(owner, FALSE);
    Log().clear();

    EXPECT_FALSE(sim::Click(inDisabledTop));
    EXPECT_FALSE(sim::Click(hiddenControl));
    EXPECT_FALSE(sim::Click(destroyed));
    EXPECT_FALSE(sim::SetCaret(list, 0));
    EXPECT_FALSE(sim::ClickMenuItem(owner, 1013));
    EXPECT_FALSE(sim::ClickCloseBox(owner));
    EXPECT_FALSE(sim::ClickMinimizeBox(owner));
    sim::RunFor(0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(sim::CheckState(inDisabledTop), BST_UNCHECKED);
    EXPECT_EQ(sim::Selection(list), -1);
    EXPECT_TRUE(sim::IsWindow(owner));

    EnableWindow(owner, TRUE);
    EXPECT_TRUE(sim::ClickMenuItem(owner, 1013));
    EXPECT_FALSE(sim::ClickMenuItem(owner, 999)) << "no such command";
    sim::RunFor(0);
    std::vector<Command> expected = {{1013, 0, 0}};
    EXPECT_EQ(Commands(owner), expected);
    const HWND plain = MakeTop("no minimize box", WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    EXPECT_FALSE(sim::ClickMinimizeBox(plain));
}

}  // namespace
}  // namespace simtest
