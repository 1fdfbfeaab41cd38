// The system's controls as the program uses them: list box entries, caret and
// selection, integral height; the drop-down combo box; automatic radio
// groups; the push-like check box; statics that notify; fonts.
#include <cstring>
#include <string>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

constexpr int kListId = 1000;
constexpr int kShowId = 1002;
constexpr int kVanishId = 1003;
constexpr int kActionId = 1004;
constexpr int kCaptureId = 1005;
constexpr int kLabelId = 1007;
constexpr int kBannerId = 1010;
constexpr int kComboId = 1011;
constexpr int kFirstHeightId = 2000;
constexpr RECT kControlsPlace{0, 0, 600, 500};
constexpr RECT kListPlace{9, 82, 408, 191};
constexpr RECT kComboPlace{420, 10, 560, 120};
constexpr RECT kShowPlace{154, 200, 220, 215};
constexpr RECT kVanishPlace{154, 222, 220, 237};
constexpr RECT kActionPlace{230, 203, 375, 235};
constexpr RECT kCapturePlace{18, 10, 164, 72};
constexpr RECT kBannerPlace{15, 330, 215, 370};
constexpr RECT kLabelPlace{250, 330, 400, 345};
constexpr char kUnwritten = 'x';
constexpr int kBufferSize = 32;
// "テスト/\/0": an entry as the program makes it, 10 bytes in code page 932.
const char kJapaneseEntry[] = "\x83\x65\x83\x58\x83\x67/\\/0";
const char kAsciiEntry[] = "zeta/\\/0";
const char kFirstEntry[] = "first";

class ControlsTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        window = MakeTop("controls", kTopStyle, 0, kControlsPlace);
        driver::Pump(kSettleMs);
        Log().clear();
    }
    HWND MakeList(DWORD style = LBS_NOTIFY, std::initializer_list<const char*> entries = {}) {
        const HWND list = MakeChild(window, "LISTBOX", kListId, style, kListPlace);
        for (const char* entry : entries) SendText(list, LB_ADDSTRING, entry);
        return list;
    }
    // Clicks that must not be taken for a double click: the next comes after
    // the double-click time.
    void ClickAlone(HWND control) {
        driver::Click(control);
        driver::Pump(kDoubleClickGapMs);
    }
    void ClickEntryAlone(HWND list, int index) {
        driver::ClickEntry(list, index);
        driver::Pump(kDoubleClickGapMs);
    }
    // Longer than the double-click time on either desktop.
    static constexpr DWORD kDoubleClickGapMs = 700;
    HWND window = 0;
};

TEST_F(ControlsTest, ListBoxEntriesReadBackWithByteLengthsAndBadIndexesAreErrors) {
    const HWND list = MakeList();
    EXPECT_EQ(Send(list, LB_GETCOUNT), 0);
    EXPECT_EQ(SendText(list, LB_ADDSTRING, kAsciiEntry), 0);
    EXPECT_EQ(SendText(list, LB_ADDSTRING, kJapaneseEntry), 1) << "unsorted: appended";
    EXPECT_EQ(Send(list, LB_GETCOUNT), 2);
    char text[kBufferSize] = {};
    const LRESULT length = static_cast<LRESULT>(std::strlen(kJapaneseEntry));
    EXPECT_EQ(Send(list, LB_GETTEXTLEN, 1), length) << "bytes, not characters";
    EXPECT_EQ(Send(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), length);
    EXPECT_STREQ(text, kJapaneseEntry);
    EXPECT_EQ(Send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)),
              static_cast<LRESULT>(std::strlen(kAsciiEntry)));
    EXPECT_STREQ(text, kAsciiEntry);
    for (const WPARAM bad : {WPARAM{2}, static_cast<WPARAM>(-1), WPARAM{100}}) {
        SCOPED_TRACE(static_cast<long long>(bad));
        std::memset(text, kUnwritten, sizeof text);
        EXPECT_EQ(Send(list, LB_GETTEXTLEN, bad), LB_ERR);
        EXPECT_EQ(Send(list, LB_GETTEXT, bad, reinterpret_cast<LPARAM>(text)), LB_ERR);
        EXPECT_EQ(text[0], kUnwritten) << "nothing written";
        EXPECT_EQ(Send(list, LB_SETCARETINDEX, bad), LB_ERR);
    }
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0) << "nothing clicked: the caret on the first entry";
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
}

// A single-selection list's caret follows its selection: a click and
// LB_SETCURSEL move both, LB_SETCARETINDEX is refused, and clearing the
// selection leaves the caret where it was. An empty list's caret is 0.
TEST_F(ControlsTest, ListBoxCaretFollowsTheSelectionAndStaysWhenItIsCleared) {
    const HWND empty = MakeChild(window, "LISTBOX", kListId + 1, 0, kLabelPlace);
    EXPECT_EQ(Send(empty, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(empty, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Send(empty, LB_SETCURSEL, 0), LB_ERR);
    EXPECT_EQ(Send(empty, LB_SETCARETINDEX, 0), LB_ERR);

    const HWND list = MakeList(LBS_NOTIFY, {"a", "b", "c"});
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0) << "nothing chosen: the first entry";
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    driver::ClickEntry(list, 2);
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR) << "the click waits for a loop";
    driver::Pump(kDoubleClickGapMs);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 2);
    const std::vector<Command> selected = {{kListId, LBN_SELCHANGE, static_cast<LPARAM>(list)}};
    EXPECT_EQ(Commands(window, {LBN_SELCHANGE, LBN_DBLCLK}), selected);

    Log().clear();
    EXPECT_EQ(Send(list, LB_SETCARETINDEX, 0), LB_ERR) << "only multiple-selection lists";
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 2);
    EXPECT_EQ(Send(list, LB_SETCURSEL, 1), 1);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 1);
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 1);
    EXPECT_EQ(Send(list, LB_SETCURSEL, 9), LB_ERR);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 1) << "a bad index changes nothing";
    EXPECT_EQ(Send(list, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Send(list, LB_GETCARETINDEX), 1) << "the caret stays";
    EXPECT_TRUE(Commands(window).empty()) << "the program's own changes notify nothing";
}

// A click below the entries changes nothing.
TEST_F(ControlsTest, AListWithoutLbsNotifyChangesItsSelectionSilently) {
    const HWND list = MakeList(0, {"a", "b"});
    ClickEntryAlone(list, 1);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 1);
    constexpr int kBelowTheEntries = 4;
    ClickEntryAlone(list, kBelowTheEntries);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 1) << "below the entries";
    EXPECT_TRUE(Commands(window, {LBN_SELCHANGE, LBN_DBLCLK}).empty());
    if (SimulationOnly("the simulated controls tell no focus")) {
        EXPECT_TRUE(Commands(window).empty());
    }
}

// The second of two quick clicks on one entry is a double click.
TEST_F(ControlsTest, TwoQuickClicksOnAnEntryAreADoubleClick) {
    const HWND list = MakeList(LBS_NOTIFY, {"a", "b"});
    driver::ClickEntry(list, 0);
    driver::ClickEntry(list, 0);
    driver::Pump(kSettleMs);
    const LPARAM l = static_cast<LPARAM>(list);
    const std::vector<Command> expected = {{kListId, LBN_SELCHANGE, l}, {kListId, LBN_DBLCLK, l}};
    EXPECT_EQ(Commands(window, {LBN_SELCHANGE, LBN_DBLCLK}), expected)
        << "the second press tells only the double click";
    EXPECT_EQ(Send(list, LB_GETCURSEL), 0);
    // A click on the selected entry, not soon after, tells the selection again.
    driver::Pump(kDoubleClickGapMs);
    Log().clear();
    ClickEntryAlone(list, 0);
    EXPECT_EQ(Commands(window, {LBN_SELCHANGE, LBN_DBLCLK}),
              (std::vector<Command>{{kListId, LBN_SELCHANGE, l}}));
}

// A list box without LBS_NOINTEGRALHEIGHT is made whole entries of the
// system font high, inside its edge, and a font given later does not change
// that. The entry's height is the fonts' (real fonts are not simulated): the
// rule is checked with the desktop's own entry height; with the Western one
// the main list, asked 109, is made 98.
TEST_F(ControlsTest, ListBoxIsMadeWholeEntriesOfTheSystemFontHighFontDependent) {
    const int entry = driver::SystemFontEntryHeight();
    ASSERT_GT(entry, 0);
    constexpr int kEdges = 2;  // WS_EX_STATICEDGE, one on each side
    auto whole = [entry](int inside) { return inside / entry * entry; };
    struct Row {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int asked;
        int made;
        int western;  // made with the Western entry height, 0 when not given
    };
    const int mainAsked = 109;
    const Row rows[] = {
        {"the main list: static edge", 0, WS_EX_STATICEDGE, mainAsked,
         kEdges + whole(mainAsked - kEdges), 98},
        {"no edge", 0, 0, mainAsked, whole(mainAsked), 96},
        {"already whole", 0, WS_EX_STATICEDGE, kEdges + 3 * entry, kEdges + 3 * entry, 0},
        {"the main list's made height, already whole", 0, WS_EX_STATICEDGE,
         kEdges + whole(mainAsked - kEdges), kEdges + whole(mainAsked - kEdges), 98},
        {"LBS_NOINTEGRALHEIGHT keeps the asked height", LBS_NOINTEGRALHEIGHT, WS_EX_STATICEDGE,
         mainAsked, mainAsked, mainAsked},
        {"less than one entry stays as asked", 0, WS_EX_STATICEDGE, entry / 2, entry / 2, 0},
    };
    const HFONT font =
        CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    constexpr int kWidth = 200;
    int id = kFirstHeightId;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND list = MakeChild(window, "LISTBOX", id++, row.style, {0, 0, kWidth, row.asked},
                                    "", row.exStyle);
        ASSERT_NE(list, 0u);
        RECT r{};
        ASSERT_TRUE(GetWindowRect(list, &r));
        EXPECT_EQ(r.bottom - r.top, row.made);
        EXPECT_EQ(r.right - r.left, kWidth);
        if (row.western && SimulationOnly("the Western locale's entry height")) {
            EXPECT_EQ(r.bottom - r.top, row.western);
        }
        Send(list, WM_SETFONT, font, TRUE);
        ASSERT_TRUE(GetWindowRect(list, &r));
        EXPECT_EQ(r.bottom - r.top, row.made) << "after WM_SETFONT";
        DestroyWindow(list);
    }
    DeleteObject(font);
}

TEST_F(ControlsTest, ComboBoxEntriesReadBackAndTheSelectionIsItsText) {
    const HWND combo = MakeChild(window, "COMBOBOX", kComboId, CBS_DROPDOWNLIST, kComboPlace);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(SendText(combo, CB_ADDSTRING, kFirstEntry), 0);
    EXPECT_EQ(SendText(combo, CB_ADDSTRING, kJapaneseEntry), 1);
    EXPECT_EQ(Send(combo, CB_GETCOUNT), 2);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR) << "adding chooses nothing";
    char first[kBufferSize] = {};
    const LRESULT firstLength = static_cast<LRESULT>(std::strlen(kFirstEntry));
    EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, 0), firstLength);
    EXPECT_EQ(Send(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first)), firstLength);
    EXPECT_STREQ(first, kFirstEntry);
    const LRESULT length = static_cast<LRESULT>(std::strlen(kJapaneseEntry));
    char text[kBufferSize] = {};
    EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, 1), length);
    EXPECT_EQ(Send(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), length);
    EXPECT_STREQ(text, kJapaneseEntry);
    for (const WPARAM bad : {WPARAM{2}, static_cast<WPARAM>(-1)}) {
        SCOPED_TRACE(static_cast<long long>(bad));
        std::memset(text, kUnwritten, sizeof text);
        EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, bad), CB_ERR);
        EXPECT_EQ(Send(combo, CB_GETLBTEXT, bad, reinterpret_cast<LPARAM>(text)), CB_ERR);
        EXPECT_EQ(text[0], kUnwritten);
    }
    EXPECT_EQ(Send(combo, WM_GETTEXTLENGTH), 0) << "nothing chosen: no text";
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 0), 0);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 1), 1);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    EXPECT_EQ(Send(combo, WM_GETTEXTLENGTH), length);
    EXPECT_EQ(Send(combo, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), length);
    EXPECT_STREQ(text, kJapaneseEntry);
    EXPECT_EQ(Send(combo, CB_SETCURSEL, static_cast<WPARAM>(-1)), CB_ERR);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR) << "-1 clears the selection";
}

// CB_SETCURSEL with an index past the entries answers CB_ERR and, as
// Microsoft documents it, clears the selection; Wine keeps the selection.
TEST_F(ControlsTest, ComboBoxBadIndexClearsTheSelectionKnownWineDifference) {
    const HWND combo = MakeChild(window, "COMBOBOX", kComboId, CBS_DROPDOWNLIST, kComboPlace);
    SendText(combo, CB_ADDSTRING, "first");
    ASSERT_EQ(Send(combo, CB_SETCURSEL, 0), 0);
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 9), CB_ERR);
    if (driver::OnWine()) {
        // Pinned, so that a Wine that follows the documentation is noticed.
        EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
        GTEST_SKIP() << "Wine keeps the selection (documented: cleared)";
    }
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
}

// The user drops the list and clicks an entry: the box tells its parent the
// list dropped down, the choice ended, the list closed up and the selection
// changed (besides the focus notifications of the real box, which the
// simulated desktop does not make).
TEST_F(ControlsTest, ChoosingFromTheDropDownListNotifiesInOrder) {
    const HWND combo =
        MakeChild(window, "COMBOBOX", kComboId, CBS_DROPDOWNLIST | WS_VSCROLL, kComboPlace);
    for (const char* entry : {"first", "second", "third"}) SendText(combo, CB_ADDSTRING, entry);
    driver::ChooseEntry(combo, 1);
    driver::Pump(kSettleMs);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    const LPARAM c = static_cast<LPARAM>(combo);
    const std::vector<Command> expected = {{kComboId, CBN_DROPDOWN, c},
                                           {kComboId, CBN_SELENDOK, c},
                                           {kComboId, CBN_CLOSEUP, c},
                                           {kComboId, CBN_SELCHANGE, c}};
    EXPECT_EQ(Commands(window, {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}), expected);
    if (SimulationOnly("the simulated controls tell no focus")) {
        EXPECT_EQ(Commands(window), expected);
    }
}

// Known gap of the simulated desktop: the real controls also move the
// keyboard focus and notify it, whatever their style.
TEST_F(ControlsTest, TheRealControlsNotifyTheirFocusOnlyOnTheRealSystem) {
    const HWND list = MakeList(0, {"a"});
    const HWND combo = MakeChild(window, "COMBOBOX", kComboId, CBS_DROPDOWNLIST, kComboPlace);
    ClickEntryAlone(list, 0);
    ClickAlone(combo);
    const std::size_t focusNotes =
        Commands(window, {LBN_SETFOCUS}).size() + Commands(window, {CBN_SETFOCUS}).size();
    EXPECT_EQ(focusNotes, driver::OnRealSystem() ? 2u : 0u);
}

// A click on an automatic radio button checks it and unchecks the other
// radio buttons of its group: from the nearest sibling with WS_GROUP at or
// before it (searched round from the last sibling when none comes before, as
// Wine does) to the next one with WS_GROUP. The program's own BM_SETCHECK
// touches no other button; a push button of the group is never checked.
TEST_F(ControlsTest, AutomaticRadioButtonsOfOneGroupUncheckEachOtherOnlyOnAClick) {
    constexpr DWORD kAuto = BS_AUTORADIOBUTTON;
    constexpr DWORD kGroupAuto = BS_AUTORADIOBUTTON | WS_GROUP;
    constexpr int kOn = BST_CHECKED;
    constexpr int kOff = BST_UNCHECKED;
    struct Click {
        std::size_t button;
        std::vector<int> checkedAfter;
    };
    struct Row {
        const char* name;
        std::vector<DWORD> buttons;
        std::vector<Click> clicks;
    };
    const Row rows[] = {
        {"the main window's: no WS_GROUP among the siblings",
         {kAuto, kAuto, BS_PUSHBUTTON},
         {{0, {kOn, kOff, kOff}}}},
        {"WS_GROUP starts the next group",
         {kGroupAuto, kAuto, kGroupAuto, kAuto},
         {{1, {kOff, kOn, kOn, kOn}}}},
        {"the last group goes on round to the first siblings",
         {kAuto, kGroupAuto, kAuto, kGroupAuto, kAuto},
         {{0, {kOn, kOn, kOn, kOff, kOff}}}},
        {"a plain radio button of the group is unchecked too",
         {kGroupAuto, BS_RADIOBUTTON},
         {{0, {kOn, kOff}}}},
        {"one button of a group and then another, beside a push button and the next group",
         {kGroupAuto, kAuto, BS_PUSHBUTTON, kGroupAuto},
         {{0, {kOn, kOff, kOff, kOn}}, {1, {kOff, kOn, kOff, kOn}}}},
    };
    constexpr int kRowHeight = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<HWND> buttons;
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const int top = kShowPlace.top + static_cast<int>(i) * kRowHeight;
            buttons.push_back(
                MakeChild(window, "BUTTON", kShowId + static_cast<int>(i), row.buttons[i],
                          {kShowPlace.left, top, kShowPlace.right, top + kRowHeight}));
            const bool push = (row.buttons[i] & BS_TYPEMASK) == BS_PUSHBUTTON;
            if (!push) Send(buttons.back(), BM_SETCHECK, BST_CHECKED);
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const bool push = (row.buttons[i] & BS_TYPEMASK) == BS_PUSHBUTTON;
            EXPECT_EQ(Send(buttons[i], BM_GETCHECK), push ? kOff : kOn) << "button " << i;
        }
        Log().clear();
        std::vector<Command> clicked;
        for (const Click& click : row.clicks) {
            SCOPED_TRACE(click.button);
            ClickAlone(buttons[click.button]);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(Send(buttons[i], BM_GETCHECK), click.checkedAfter[i]) << "button " << i;
            }
            clicked.push_back({static_cast<WORD>(kShowId + click.button), BN_CLICKED,
                               static_cast<LPARAM>(buttons[click.button])});
        }
        EXPECT_EQ(Commands(window, {BN_CLICKED}), clicked);
        for (const HWND button : buttons) DestroyWindow(button);
    }
}

// Microsoft documents that the click unchecks all other buttons of the group;
// Wine leaves a hidden or disabled one checked.
TEST_F(ControlsTest, AHiddenOrDisabledRadioOfTheGroupIsUncheckedKnownWineDifference) {
    const HWND clicked =
        MakeChild(window, "BUTTON", kShowId, BS_AUTORADIOBUTTON | WS_GROUP, kShowPlace);
    const HWND disabled =
        MakeChild(window, "BUTTON", kVanishId, BS_AUTORADIOBUTTON | WS_DISABLED, kVanishPlace);
    const HWND hidden = MakeChild(window, "BUTTON", kActionId, BS_AUTORADIOBUTTON, kActionPlace);
    ShowWindow(hidden, SW_HIDE);
    Send(disabled, BM_SETCHECK, BST_CHECKED);
    Send(hidden, BM_SETCHECK, BST_CHECKED);
    ClickAlone(clicked);
    EXPECT_EQ(Send(clicked, BM_GETCHECK), BST_CHECKED);
    if (driver::OnWine()) {
        EXPECT_EQ(Send(disabled, BM_GETCHECK), BST_CHECKED);
        EXPECT_EQ(Send(hidden, BM_GETCHECK), BST_CHECKED);
        GTEST_SKIP() << "Wine leaves hidden and disabled buttons of the group checked";
    }
    EXPECT_EQ(Send(disabled, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Send(hidden, BM_GETCHECK), BST_UNCHECKED);
}

// The push-like check box of the capture toggles on each click, before it
// tells its parent; the program's BM_SETCHECK tells nothing.
TEST_F(ControlsTest, APushLikeCheckBoxTogglesOnEachClickBeforeItNotifies) {
    const HWND box =
        MakeChild(window, "BUTTON", kCaptureId,
                  BS_PUSHLIKE | BS_VCENTER | BS_CENTER | BS_AUTOCHECKBOX, kCapturePlace);
    std::vector<LRESULT> seenInHandler;
    SetHook([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
        if (message == WM_COMMAND && LOWORD(wParam) == kCaptureId) {
            seenInHandler.push_back(Send(static_cast<HWND>(lParam), BM_GETCHECK));
        }
        return false;
    });
    EXPECT_EQ(Send(box, BM_GETCHECK), BST_UNCHECKED);
    ClickAlone(box);
    EXPECT_EQ(Send(box, BM_GETCHECK), BST_CHECKED);
    ClickAlone(box);
    EXPECT_EQ(Send(box, BM_GETCHECK), BST_UNCHECKED);
    Send(box, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(Send(box, BM_GETCHECK), BST_CHECKED);
    if (SimulationOnly("the button's own check record")) {
        EXPECT_EQ(driver::simulation::CheckState(box), BST_CHECKED);
    }
    const std::vector<LRESULT> expected = {BST_CHECKED, BST_UNCHECKED};
    EXPECT_EQ(seenInHandler, expected);
    EXPECT_EQ(Commands(window).size(), 2u) << "one notification a click, none for BM_SETCHECK";
}

TEST_F(ControlsTest, StaticsNotifyClicksAndDoubleClicksOnlyWithSsNotify) {
    const HWND banner =
        MakeChild(window, "STATIC", kBannerId, SS_NOTIFY | SS_BLACKFRAME, kBannerPlace);
    const HWND label = MakeChild(window, "STATIC", kLabelId, SS_LEFT, kLabelPlace, "label");
    ClickAlone(banner);
    driver::DoubleClick(banner);
    driver::Pump(kDoubleClickGapMs);
    const LPARAM b = static_cast<LPARAM>(banner);
    const std::vector<Command> expected = {
        {kBannerId, STN_CLICKED, b}, {kBannerId, STN_CLICKED, b}, {kBannerId, STN_DBLCLK, b}};
    EXPECT_EQ(Commands(window), expected);
    Log().clear();
    ClickAlone(label);
    EXPECT_FALSE(Only({WM_LBUTTONDOWN}, window).empty()) << "the plain static lets it through";
    driver::DoubleClick(label);
    driver::Pump(kSettleMs);
    EXPECT_TRUE(Commands(window).empty());
}

// A press on the spot of the last one within the double-click time is the
// second of a double click; the one after it starts afresh. A window whose
// class lacks CS_DBLCLKS gets plain presses.
TEST_F(ControlsTest, AThirdQuickPressStartsAfreshAndWithoutCsDblclksBothPressesArePlain) {
    const HWND banner =
        MakeChild(window, "STATIC", kBannerId, SS_NOTIFY | SS_BLACKFRAME, kBannerPlace);
    const HWND plain = MakeChild(window, kTestClass, kLabelId, 0, kLabelPlace);
    for (int i = 0; i < 3; ++i) driver::Click(banner);
    driver::Pump(kDoubleClickGapMs);
    ClickAlone(banner);
    driver::DoubleClick(plain);
    driver::Pump(kSettleMs);
    const LPARAM b = static_cast<LPARAM>(banner);
    const std::vector<Command> expected = {{kBannerId, STN_CLICKED, b},
                                           {kBannerId, STN_DBLCLK, b},
                                           {kBannerId, STN_CLICKED, b},
                                           {kBannerId, STN_CLICKED, b}};
    EXPECT_EQ(Commands(window), expected);
    const std::vector<std::pair<HWND, UINT>> presses = {{plain, WM_LBUTTONDOWN},
                                                        {plain, WM_LBUTTONDOWN}};
    EXPECT_EQ(Pairs(Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})), presses);
}

TEST_F(ControlsTest, EveryControlKeepsTheFontItIsGiven) {
    const HFONT font =
        CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    ASSERT_NE(font, 0u);
    for (const char* className : {"BUTTON", "STATIC", "LISTBOX", "COMBOBOX"}) {
        SCOPED_TRACE(className);
        const HWND control = MakeChild(window, className, kActionId, 0);
        EXPECT_EQ(Send(control, WM_GETFONT), 0) << "the system font until one is given";
        Send(control, WM_SETFONT, font, 0);
        EXPECT_EQ(Send(control, WM_GETFONT), static_cast<LRESULT>(font));
        if (SimulationOnly("the font a control keeps")) {
            EXPECT_EQ(driver::simulation::FontOf(control), font);
        }
        DestroyWindow(control);
    }
    EXPECT_TRUE(DeleteObject(font));
}

// A click on a disabled control (a check box, a list, a combo box) goes
// through to its parent and changes nothing; one on a control of a disabled
// window goes nowhere.
TEST_F(ControlsTest, NoClickReachesAControlTheUserCannotUse) {
    const HWND disabledBox =
        MakeChild(window, "BUTTON", kCaptureId, BS_AUTOCHECKBOX | WS_DISABLED, kCapturePlace);
    const HWND list = MakeList(LBS_NOTIFY | WS_DISABLED, {"a"});
    const HWND combo =
        MakeChild(window, "COMBOBOX", kComboId, CBS_DROPDOWNLIST | WS_DISABLED, kComboPlace);
    SendText(combo, CB_ADDSTRING, "a");
    const HWND other = MakeTop("disabled window", kTopStyle, 0, {200, 400, 500, 600});
    const HWND inDisabledWindow = MakeChild(other, "BUTTON", kActionId, BS_AUTOCHECKBOX);
    driver::Pump(kSettleMs);
    EnableWindow(other, FALSE);
    Log().clear();
    ClickAlone(disabledBox);
    EXPECT_EQ(Only({WM_LBUTTONDOWN}, window).size(), 1u);
    ClickEntryAlone(list, 0);
    EXPECT_EQ(Only({WM_LBUTTONDOWN}, window).size(), 2u);
    driver::ChooseEntry(combo, 0);
    driver::Pump(kDoubleClickGapMs);
    const std::vector<Logged> presses = Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    EXPECT_EQ(presses.size(), 6u) << "a press and a release a control, all the parent's";
    for (const Logged& l : presses) EXPECT_EQ(l.window, window);
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
    ClickAlone(inDisabledWindow);
    EXPECT_TRUE(Only({WM_LBUTTONDOWN}, other).empty());
    EXPECT_EQ(Send(disabledBox, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Send(inDisabledWindow, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_TRUE(Commands(window).empty());
    EXPECT_TRUE(Commands(other).empty());
}

}  // namespace
}  // namespace conformance
