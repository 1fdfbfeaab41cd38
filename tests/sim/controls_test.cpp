// The built-in controls, their messages and the user's input on them.
#include <cstring>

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

TEST_F(ControlsTest, ListBoxAppendsAndReadsBackEntries) {
    HWND list = MakeChild(window, "LISTBOX", 1000, LBS_NOTIFY, {9, 82, 408, 191});
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0) << "an empty list reports caret 0";
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Add(list, LB_ADDSTRING, "zeta/\\/0"), 0);
    EXPECT_EQ(Add(list, LB_ADDSTRING, "alpha/\\/1"), 1) << "unsorted: appended";
    EXPECT_EQ(Send(list, LB_GETCOUNT), 2);
    char buf[32];
    EXPECT_EQ(Send(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf)), 9);
    EXPECT_STREQ(buf, "alpha/\\/1");
    for (WPARAM bad : {WPARAM{2}, static_cast<WPARAM>(-1), WPARAM{100}}) {
        SCOPED_TRACE(bad);
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(Send(list, LB_GETTEXTLEN, bad), LB_ERR);
        EXPECT_EQ(Send(list, LB_GETTEXT, bad, reinterpret_cast<LPARAM>(buf)), LB_ERR);
        EXPECT_EQ(buf[0], 'x') << "nothing written";
        EXPECT_EQ(Send(list, LB_SETCARETINDEX, bad), LB_ERR);
    }
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0) << "nothing clicked: caret on the first entry";
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
}

// A list box is made whole entries of the system font high (inside its edge),
// as the real platform makes it, unless LBS_NOINTEGRALHEIGHT is given.
TEST_F(ControlsTest, ListBoxIsMadeWholeEntriesHigh) {
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int asked;
        int shown;
    } cases[] = {
        {"the main list: static edge, 109 asked", 0, WS_EX_STATICEDGE, 109, 98},
        {"no edge", 0, 0, 109, 96},
        {"already whole", 0, WS_EX_STATICEDGE, 98, 98},
        {"LBS_NOINTEGRALHEIGHT keeps the asked height", LBS_NOINTEGRALHEIGHT, WS_EX_STATICEDGE, 109,
         109},
        {"less than one entry stays as asked", 0, WS_EX_STATICEDGE, 10, 10},
    };
    int id = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND list = CreateWindowExA(c.exStyle, "LISTBOX", "", WS_CHILD | WS_VISIBLE | c.style,
                                          0, 0, 200, c.asked, window, static_cast<HMENU>(id++),
                                          GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(list, 0u);
        RECT r{};
        GetWindowRect(list, &r);
        EXPECT_EQ(r.bottom - r.top, c.shown);
        EXPECT_EQ(r.right - r.left, 200);
    }
}

TEST_F(ControlsTest, ListBoxCaretAndSelectionMoveApartOrTogether) {
    HWND list = MakeChild(window, "LISTBOX", 1000, LBS_NOTIFY, {9, 82, 408, 191});
    for (const char* t : {"a", "b", "c"}) Add(list, LB_ADDSTRING, t);
    ASSERT_TRUE(sim::ClickEntry(list, 2));
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR) << "the click waits for a loop";
    sim::RunFor(0);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 2);
    std::vector<Command> expected = {{1000, LBN_SELCHANGE, static_cast<LPARAM>(list)}};
    EXPECT_EQ(Commands(window), expected);

    ASSERT_TRUE(sim::SetCaret(list, 0));  // focus moves, selection stays
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(list, LB_SETCARETINDEX, 1), LB_ERR) << "a single-selection list refuses";
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(list, LB_SETCURSEL, 0), 0);  // the program's selection moves the caret too
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(list, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Commands(window).size(), 1u) << "the program's own changes notify nothing";
}

TEST_F(ControlsTest, AListWithoutLbsNotifyReportsNoSelectionChange) {
    HWND list = MakeChild(window, "LISTBOX", 1000, 0, {9, 82, 408, 191});
    Add(list, LB_ADDSTRING, "a");
    sim::ClickEntry(list, 0);
    sim::ClickEntry(list, 5);  // below the entries: nothing changes
    sim::RunFor(0);
    EXPECT_EQ(sim::Selection(list), 0);
    EXPECT_TRUE(Commands(window).empty());
}

TEST_F(ControlsTest, ComboBoxDropDownList) {
    HWND combo = MakeChild(window, "COMBOBOX", 1011, CBS_DROPDOWNLIST, {68, 1, 199, 57});
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Add(combo, CB_ADDSTRING, "first"), 0);
    EXPECT_EQ(Add(combo, CB_ADDSTRING, "second"), 1);
    EXPECT_EQ(Send(combo, CB_GETCOUNT), 2);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR) << "adding selects nothing";
    char buf[16];
    EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, 1), 6);
    EXPECT_EQ(Send(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 6);
    EXPECT_STREQ(buf, "second");
    EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, 2), CB_ERR);
    EXPECT_EQ(Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf)),
              CB_ERR);
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 0), 0);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 9), CB_ERR);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR) << "a bad index clears the selection";

    ASSERT_TRUE(sim::ChooseEntry(combo, 1));
    sim::RunFor(0);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    const LPARAM c = static_cast<LPARAM>(combo);
    std::vector<Command> expected = {{1011, CBN_DROPDOWN, c},
                                     {1011, CBN_SELENDOK, c},
                                     {1011, CBN_CLOSEUP, c},
                                     {1011, CBN_SELCHANGE, c}};
    EXPECT_EQ(Commands(window), expected);
}

TEST_F(ControlsTest, StaticsNotifyClicksOnlyWithSsNotify) {
    HWND banner = MakeChild(window, "STATIC", 1010, SS_NOTIFY | SS_BLACKFRAME, {15, 73, 215, 113});
    HWND label = MakeChild(window, "STATIC", 1006, 0, {16, 10, 248, 22});
    sim::Click(banner);
    sim::Elapse(sim::kDoubleClickTime + 1);
    sim::DoubleClick(banner);
    sim::Click(label);
    sim::DoubleClick(label);
    sim::RunFor(0);
    LPARAM b = static_cast<LPARAM>(banner);
    std::vector<Command> expected = {
        {1010, STN_CLICKED, b}, {1010, STN_CLICKED, b}, {1010, STN_DBLCLK, b}};
    EXPECT_EQ(Commands(window), expected);
}

// A press on the spot of the last one within the double-click time is the
// second of a double click; the one after it starts afresh. A window whose
// class lacks CS_DBLCLKS gets plain presses.
TEST_F(ControlsTest, QuickPressesOnOneSpotAreDoubleClicks) {
    HWND banner = MakeChild(window, "STATIC", 1010, SS_NOTIFY | SS_BLACKFRAME, {15, 73, 215, 113});
    HWND plain = MakeChild(window, kTestClass, 1011, 0, {300, 73, 400, 113});
    for (int i = 0; i < 3; ++i) sim::Click(banner);
    sim::Elapse(sim::kDoubleClickTime + 1);
    sim::Click(banner);
    sim::DoubleClick(plain);
    sim::RunFor(0);
    LPARAM b = static_cast<LPARAM>(banner);
    std::vector<Command> expected = {{1010, STN_CLICKED, b},
                                     {1010, STN_DBLCLK, b},
                                     {1010, STN_CLICKED, b},
                                     {1010, STN_CLICKED, b}};
    EXPECT_EQ(Commands(window), expected);
    std::vector<std::pair<HWND, UINT>> presses = Pairs(Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    std::vector<std::pair<HWND, UINT>> expectedPresses = {{plain, WM_LBUTTONDOWN},
                                                          {plain, WM_LBUTTONDOWN}};
    EXPECT_EQ(presses, expectedPresses);
}

TEST_F(ControlsTest, FontsAreKeptByEveryControl) {
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "x");
    for (const char* cls : {"BUTTON", "STATIC", "LISTBOX", "COMBOBOX"}) {
        SCOPED_TRACE(cls);
        HWND c = MakeChild(window, cls, 1, 0);
        EXPECT_EQ(Send(c, WM_GETFONT), 0);
        Send(c, WM_SETFONT, font, 0);
        EXPECT_EQ(Send(c, WM_GETFONT), static_cast<LRESULT>(font));
        EXPECT_EQ(sim::FontOf(c), font);
        DestroyWindow(c);
    }
}

TEST_F(ControlsTest, NoInputReachesAWindowTheUserCannotUse) {
    HWND owner = MakeTop("disabled owner", kTopStyle, 0, {0, 0, 300, 300});
    HWND inDisabledTop = MakeChild(owner, "BUTTON", 1, BS_AUTOCHECKBOX);
    HWND disabledControl = MakeChild(window, "BUTTON", 2, BS_AUTOCHECKBOX | WS_DISABLED);
    HWND hiddenControl = MakeChild(window, "BUTTON", 3, BS_AUTOCHECKBOX);
    ShowWindow(hiddenControl, SW_HIDE);
    HWND list = MakeChild(window, "LISTBOX", 4, LBS_NOTIFY | WS_DISABLED);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    HWND combo = MakeChild(window, "COMBOBOX", 5, CBS_DROPDOWNLIST | WS_DISABLED);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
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
    // A disabled control lets the user's press through to its parent.
    EXPECT_TRUE(sim::Click(disabledControl));
    EXPECT_TRUE(sim::ClickEntry(list, 0));
    EXPECT_TRUE(sim::ChooseEntry(combo, 0));
    sim::RunFor(0);
    const std::vector<Logged> presses = Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    EXPECT_EQ(presses.size(), 6u);
    for (const Logged& l : presses) EXPECT_EQ(l.window, window);
    EXPECT_TRUE(Commands(window).empty());
    EXPECT_EQ(sim::CheckState(disabledControl), BST_UNCHECKED);
    EXPECT_EQ(sim::CheckState(inDisabledTop), BST_UNCHECKED);
    EXPECT_EQ(sim::Selection(list), -1);
    EXPECT_EQ(sim::Selection(combo), -1);
    EXPECT_TRUE(sim::IsWindow(owner));

    EnableWindow(owner, TRUE);
    EXPECT_TRUE(sim::ClickMenuItem(owner, 1013));
    EXPECT_FALSE(sim::ClickMenuItem(owner, 999)) << "no such command";
    sim::RunFor(0);
    std::vector<Command> expected = {{1013, 0, 0}};
    EXPECT_EQ(Commands(owner), expected);
}

TEST_F(ControlsTest, TheCloseAndMinimizeBoxesGoThroughTheWindowProcedure) {
    HWND plain = MakeTop("no minimize box", WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    EXPECT_FALSE(sim::ClickMinimizeBox(plain));
    ASSERT_TRUE(sim::ClickMinimizeBox(window));
    sim::RunFor(0);
    EXPECT_TRUE(sim::Window(window).minimized);
    ShowWindow(window, SW_SHOWNORMAL);
    EXPECT_FALSE(sim::Window(window).minimized);
    Log().clear();
    ASSERT_TRUE(sim::ClickCloseBox(window));
    sim::RunFor(0);
    std::vector<Logged> seen = Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_SYSCOMMAND);
    EXPECT_EQ(seen[0].wParam, SC_CLOSE);
    EXPECT_EQ(seen[1].message, WM_CLOSE);
    EXPECT_EQ(seen[2].message, WM_DESTROY);
    EXPECT_FALSE(sim::IsWindow(window));
}

}  // namespace
}  // namespace simtest
