// Windows: creation and destruction, requests to windows that are not there,
// showing and enabling, placement and z-order, owners and activation, the
// window under a point, window procedures, texts and painting.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using WindowsTest = DesktopTest;

constexpr UINT kProbe = WM_USER + 1;
constexpr LRESULT kReplacementAnswer = 77;
constexpr LRESULT kInitDialogAnswer = 5;
constexpr int kButtonId = 1;
constexpr int kChildId = 2;
constexpr int kGrandchildId = 3;
constexpr int kSiblingId = 4;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 10;
constexpr int kBufferSize = 64;
constexpr char kUnwritten = 'x';
// Placements of the z-order and hit tests: overlapping top-level windows.
constexpr RECT kBackPlace{0, 0, 500, 500};
constexpr RECT kFrontPlace{300, 300, 600, 600};
constexpr POINT kInOverlap{350, 350};
// The system's place for a minimized window.
constexpr LONG kMinimizedCorner = -32000;
// A handle that names no window: none has been made with it.
constexpr HWND kNeverMade = 0x12345;

// ---------------------------------------------------------------- creation and destruction

// WM_NCCREATE (where DefWindowProcA sets the title) and WM_CREATE come inside
// CreateWindowExA, before WS_VISIBLE takes effect; showing brings the window
// to the front and activates it between its position messages.
TEST_F(WindowsTest, CreationSendsNcCreateThenCreateAndShowsAfterwards) {
    bool visibleDuringCreate = true;
    SetHook([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_CREATE) visibleDuringCreate = driver::IsVisible(window);
        return false;
    });
    const HWND w = MakeTop("caption");
    ASSERT_NE(w, 0u);
    const std::vector<UINT> expected = {WM_NCCREATE,          WM_CREATE,   WM_SHOWWINDOW,
                                        WM_WINDOWPOSCHANGING, WM_ACTIVATE, WM_WINDOWPOSCHANGED};
    EXPECT_EQ(Numbers(Only({WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                            WM_ACTIVATE, WM_WINDOWPOSCHANGED},
                           w)),
              expected);
    EXPECT_FALSE(visibleDuringCreate) << "WS_VISIBLE takes effect after WM_CREATE";
    EXPECT_TRUE(driver::IsVisible(w));
    char title[kBufferSize] = {};
    EXPECT_EQ(GetWindowTextA(w, title, kBufferSize), 7);
    EXPECT_STREQ(title, "caption");
    EXPECT_EQ(driver::ActiveWindow(), w);
}

// A refusal in WM_NCCREATE or WM_CREATE makes CreateWindowExA fail; the
// window then gets WM_NCDESTROY, and no WM_DESTROY.
TEST_F(WindowsTest, CreationFailsWhenNcCreateRefusesOrCreateAnswersMinusOne) {
    struct Row {
        const char* name;
        UINT refusing;
        LRESULT refusal;
        std::vector<UINT> seen;
    };
    const Row rows[] = {
        {"WM_NCCREATE answers 0", WM_NCCREATE, 0, {WM_NCCREATE, WM_NCDESTROY}},
        {"WM_CREATE answers -1", WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_NCDESTROY}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetHook([&row](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != row.refusing) return false;
            *result = row.refusal;
            return true;
        });
        Log().clear();
        EXPECT_EQ(MakeTop("refused"), 0u);
        EXPECT_EQ(Numbers(Only({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY})), row.seen);
        if (SimulationOnly("the messages the simulated desktop sends, the z-order")) {
            EXPECT_EQ(Numbers(Log()), row.seen) << "no other message";
            EXPECT_EQ(driver::simulation::FrontWindow(), 0u) << "no window was made";
        }
    }
}

// Owned windows go first, the front one first; then WM_DESTROY from the
// parent down and WM_NCDESTROY from the children up. A window owned through a child control
// is owned by that control's top-level window.
TEST_F(WindowsTest, DestroyTakesOwnedWindowsFirstThenTheTreeParentFirst) {
    const HWND parent = MakeTop("parent");
    const HWND child = MakeChild(parent, kTestClass, kChildId, 0);
    const HWND grandchild = MakeChild(child, kTestClass, kGrandchildId, 0);
    const HWND sibling = MakeChild(parent, kTestClass, kSiblingId, 0, {100, 10, 150, 30});
    const HWND owned = MakeTop("owned", kTopStyle, parent);
    const HWND ownedThroughChild = MakeTop("owned through a child", kTopStyle, child);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    EXPECT_EQ(GetWindow(ownedThroughChild, GW_OWNER), parent);
    EXPECT_EQ(GetWindow(parent, GW_OWNER), 0u);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    const std::vector<std::pair<HWND, UINT>> ownedFirst = {
        {ownedThroughChild, WM_DESTROY},
        {ownedThroughChild, WM_NCDESTROY},
        {owned, WM_DESTROY},
        {owned, WM_NCDESTROY},
    };
    const std::vector<std::pair<HWND, UINT>> tree = {
        {parent, WM_DESTROY},    {child, WM_DESTROY},        {grandchild, WM_DESTROY},
        {sibling, WM_DESTROY},   {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},
        {sibling, WM_NCDESTROY}, {parent, WM_NCDESTROY},
    };
    std::vector<std::pair<HWND, UINT>> expected = ownedFirst;
    expected.insert(expected.end(), tree.begin(), tree.end());
    EXPECT_EQ(Pairs(Only({WM_DESTROY, WM_NCDESTROY})), expected);
    for (const HWND h : {parent, child, grandchild, sibling, owned, ownedThroughChild}) {
        EXPECT_FALSE(driver::IsWindow(h));
    }
    EXPECT_FALSE(DestroyWindow(parent)) << "a second time";
}

// The program asks handle 0 (an empty slot) and windows that are gone: such a
// request changes nothing and reports failure or nothing.
TEST_F(WindowsTest, RequestsToHandleZeroOrADestroyedWindowChangeNothing) {
    const HWND gone = MakeTop("gone");
    const HWND list = MakeChild(gone, "LISTBOX", kChildId, 0);
    DestroyWindow(gone);
    const HWND foreignGone = driver::MakeWindowOnOtherThread({nullptr, "gone too"});
    driver::DestroyOnOtherThread(foreignGone);
    Log().clear();
    for (const HWND target : {HWND{0}, gone, foreignGone}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(SendMessageA(target, kProbe, 1, 2), 0);
        EXPECT_EQ(SendDlgItemMessageA(target, kChildId, LB_ADDSTRING, 0,
                                      reinterpret_cast<LPARAM>("entry")),
                  0);
        if (target) {
            EXPECT_FALSE(PostMessageA(target, kProbe, 0, 0));
        }
        EXPECT_FALSE(ShowWindow(target, SW_SHOWNORMAL));
        EXPECT_FALSE(ShowWindow(target, SW_HIDE));
        EXPECT_FALSE(SetWindowTextA(target, "x"));
        EXPECT_FALSE(SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE));
        EXPECT_FALSE(EnableWindow(target, TRUE));
        EXPECT_FALSE(DestroyWindow(target));
        EXPECT_EQ(GetDlgItem(target, kChildId), 0u);
        EXPECT_EQ(GetWindow(target, GW_OWNER), 0u);
        if (target) {
            EXPECT_EQ(SetTimer(target, kTimerId, kTimerPeriod, nullptr), 0u);
        }
        RECT r{1, 2, 3, 4};
        EXPECT_FALSE(GetWindowRect(target, &r));
        EXPECT_EQ(r.left, 1) << "the rectangle is left as it was";
        EXPECT_EQ(GetWindowTextLengthA(target), 0);
        char text[kBufferSize];
        std::memset(text, kUnwritten, sizeof text);
        EXPECT_EQ(GetWindowTextA(target, text, kBufferSize), 0);
        EXPECT_EQ(text[0], '\0') << "an empty text";
    }
    EXPECT_FALSE(PostMessageA(kNeverMade, kProbe, 0, 0));
    EXPECT_TRUE(Log().empty()) << "no procedure ran";
    EXPECT_FALSE(driver::IsWindow(list));
    if (SimulationOnly("the desktop's records of entries and timers")) {
        EXPECT_EQ(driver::simulation::EntryCount(list), 0u) << "the gone list took no entry";
        EXPECT_EQ(driver::simulation::TimerCount(), 0u) << "no timer was made";
    }
}

// ---------------------------------------------------------------- show, enable, place

TEST_F(WindowsTest, ShowAndEnableAnswerWithThePreviousState) {
    const HWND w = MakeTop("states");
    EXPECT_NE(ShowWindow(w, SW_HIDE), FALSE) << "was visible";
    EXPECT_EQ(ShowWindow(w, SW_HIDE), FALSE) << "was hidden";
    EXPECT_EQ(ShowWindow(w, SW_SHOW), FALSE);
    EXPECT_TRUE(driver::IsVisible(w));
    Log().clear();
    EXPECT_EQ(EnableWindow(w, FALSE), FALSE) << "was enabled";
    EXPECT_NE(EnableWindow(w, FALSE), FALSE) << "was disabled";
    EXPECT_NE(EnableWindow(w, TRUE), FALSE) << "was disabled";
    EXPECT_EQ(EnableWindow(w, TRUE), FALSE) << "was enabled";
    EXPECT_TRUE(driver::IsEnabled(w));
    const std::vector<Logged> enables = Only({WM_ENABLE}, w);
    ASSERT_EQ(enables.size(), 2u) << "WM_ENABLE only on a change";
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));
}

// The flags the program gives SetWindowPos: what moves, what is sized, what
// is shown, what comes to the front (seen by the window under a point of the
// overlap) and what is activated. An activated window comes to the front even
// with SWP_NOZORDER; one hidden this way keeps the activation it had.
TEST_F(WindowsTest, SetWindowPosFollowsItsFlags) {
    struct Row {
        const char* name;
        UINT flags;
        bool moved;
        bool sized;
        bool visibleAfter;
        bool toFront;
        bool active;
    };
    constexpr UINT kStay = SWP_NOMOVE | SWP_NOSIZE;
    const Row rows[] = {
        {"move and size", 0, true, true, true, true, true},
        {"no size", SWP_NOSIZE, true, false, true, true, true},
        {"no move", SWP_NOMOVE, false, true, true, true, true},
        {"no z-order", SWP_NOZORDER | kStay, false, false, true, true, true},
        {"no activation", SWP_NOACTIVATE | kStay, false, false, true, true, false},
        {"hide", SWP_HIDEWINDOW | kStay, false, false, false, false, false},
    };
    // Overlapping the other window wherever the flags leave it.
    constexpr RECT kAsked{310, 320, 310 + 400, 320 + 400};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND w = MakeTop("w", kTopStyle, 0, kBackPlace);
        const HWND other = MakeTop("other", kTopStyle, 0, kFrontPlace);
        driver::Pump(kSettleMs);
        ASSERT_EQ(WindowFromPoint(kInOverlap), other);
        ASSERT_EQ(driver::ActiveWindow(), other);
        if (SimulationOnly("the z-order, hidden windows in it")) {
            ASSERT_EQ(driver::simulation::FrontWindow(), other);
        }
        EXPECT_TRUE(SetWindowPos(w, HWND_TOP, kAsked.left, kAsked.top, kAsked.right - kAsked.left,
                                 kAsked.bottom - kAsked.top, row.flags));
        driver::Pump(kSettleMs);
        RECT r{};
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left == kAsked.left && r.top == kAsked.top, row.moved);
        EXPECT_EQ(r.right - r.left == kAsked.right - kAsked.left &&
                      r.bottom - r.top == kAsked.bottom - kAsked.top,
                  row.sized);
        EXPECT_EQ(driver::IsVisible(w), row.visibleAfter);
        const POINT inBoth{std::max(r.left, kFrontPlace.left) + 5,
                           std::max(r.top, kFrontPlace.top) + 5};
        EXPECT_EQ(WindowFromPoint(inBoth) == w, row.toFront);
        EXPECT_EQ(driver::ActiveWindow() == w, row.active);
        if (SimulationOnly("the z-order, hidden windows in it")) {
            EXPECT_EQ(driver::simulation::FrontWindow(), w)
                << "HWND_TOP puts it first, even hidden";
        }
        DestroyWindow(other);
        DestroyWindow(w);
    }
}

TEST_F(WindowsTest, SetWindowPosShowsAHiddenWindowWithItsPositionMessages) {
    const HWND w = MakeTop("hidden", WS_CAPTION);
    EXPECT_FALSE(driver::IsVisible(w));
    Log().clear();
    EXPECT_TRUE(SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW));
    EXPECT_TRUE(driver::IsVisible(w));
    EXPECT_EQ(Numbers(Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, w)),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(driver::ActiveWindow(), w);
}

// The program keeps its windows inside the work area: a part of the screen,
// the taskbar left out where it stands along an edge.
TEST_F(WindowsTest, TheWorkAreaIsAPartOfTheScreen) {
    RECT area{};
    ASSERT_NE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0), FALSE);
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(area.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_LT(area.left, area.right);
    EXPECT_LT(area.top, area.bottom);
    // A window moved past its corner is not pulled back: the program places its own.
    const HWND w = CreateWindowExA(0, kTestClass, "w", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0,
                                   0, 200, 100, 0, 0, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(w, 0u);
    ASSERT_NE(SetWindowPos(w, HWND_TOP, area.right - 50, area.bottom - 20, 0, 0, SWP_NOSIZE),
              FALSE);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, area.right - 50);
    EXPECT_EQ(r.top, area.bottom - 20);
    DestroyWindow(w);
}

// HWND_TOPMOST puts a window in the band of topmost windows, which no other
// window passes with HWND_TOP; HWND_NOTOPMOST takes it out again.
TEST_F(WindowsTest, TopmostWindowsStayInFrontOfTheOthers) {
    const HWND mini = MakeTop("topmost", kTopStyle, 0, kBackPlace);
    const HWND other = MakeTop("other", kTopStyle, 0, kFrontPlace);
    EXPECT_EQ(WindowFromPoint(kInOverlap), other);
    EXPECT_TRUE(SetWindowPos(mini, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
    EXPECT_TRUE(driver::IsTopmost(mini));
    EXPECT_EQ(WindowFromPoint(kInOverlap), mini);
    EXPECT_TRUE(SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
    EXPECT_EQ(WindowFromPoint(kInOverlap), mini) << "HWND_TOP does not pass a topmost window";
    if (SimulationOnly("the z-order, hidden windows in it")) {
        EXPECT_EQ(driver::simulation::FrontWindow(), mini);
    }
    const HWND later = MakeTop("made later", kTopStyle, 0, kFrontPlace);
    EXPECT_EQ(WindowFromPoint(kInOverlap), mini) << "nor does a new window";
    EXPECT_TRUE(SetWindowPos(mini, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
    EXPECT_FALSE(driver::IsTopmost(mini));
    EXPECT_TRUE(SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
    EXPECT_EQ(WindowFromPoint(kInOverlap), later);
    // Another program's topmost window lies in front of them all.
    const HWND foreign = driver::MakeWindowOnOtherThread({nullptr, "topmost of another thread",
                                                          WS_VISIBLE | WS_CAPTION, kFrontPlace, 0,
                                                          0, WS_EX_TOPMOST});
    driver::Pump(kSettleMs);
    EXPECT_TRUE(driver::IsTopmost(foreign));
    EXPECT_EQ(WindowFromPoint(kInOverlap), foreign);
    if (SimulationOnly("the z-order, hidden windows in it")) {
        EXPECT_EQ(driver::simulation::FrontWindow(), foreign);
    }
}

// ---------------------------------------------------------------- owners and activation

// Who is active after the active window goes, as Wine chooses: a hidden
// pop-up window hands over to its owner, any other hidden window to the next
// one below it; a destroyed window to its owner when the owner can take it
// (the program enables the owner first for that reason), else to some other
// window: on the real desktop the shell's topmost taskbar takes it (no window
// of the test is active), the simulated desktop has no taskbar and gives it to
// its front window, so only "not the owner" is compared there. A window hidden
// by SetWindowPos stays active.
TEST_F(WindowsTest, TheOwnerOrTheNextWindowIsActivatedWhenTheActiveWindowGoes) {
    enum class Leaves { kHide, kHideByPosition, kDestroy };
    enum class Next { kOwner, kOther, kLeaving, kNotTheOwner };
    struct Row {
        const char* name;
        DWORD style;
        bool ownerEnabled;
        Leaves how;
        Next active;
    };
    constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    const Row rows[] = {
        {"an overlapped window hidden", kTopStyle, true, Leaves::kHide, Next::kOther},
        {"a pop-up window hidden", kPopup, true, Leaves::kHide, Next::kOwner},
        {"destroyed", kTopStyle, true, Leaves::kDestroy, Next::kOwner},
        {"a pop-up window destroyed", kPopup, true, Leaves::kDestroy, Next::kOwner},
        {"destroyed while the owner is disabled", kTopStyle, false, Leaves::kDestroy,
         Next::kNotTheOwner},
        {"hidden by SetWindowPos", kTopStyle, true, Leaves::kHideByPosition, Next::kLeaving},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND owner = MakeTop("owner", kTopStyle, 0, kBackPlace);
        const HWND other = MakeTop("other", kTopStyle, 0, kFrontPlace);
        const HWND owned = MakeTop("owned", row.style, owner, {100, 100, 300, 200});
        driver::Pump(kSettleMs);
        ASSERT_EQ(driver::ActiveWindow(), owned);
        EnableWindow(owner, row.ownerEnabled);
        switch (row.how) {
            case Leaves::kHide:
                ShowWindow(owned, SW_HIDE);
                break;
            case Leaves::kHideByPosition:
                SetWindowPos(owned, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
                break;
            case Leaves::kDestroy:
                DestroyWindow(owned);
                break;
        }
        driver::Pump(kSettleMs);
        if (row.active == Next::kNotTheOwner) {
            EXPECT_NE(driver::ActiveWindow(), owner);
        } else {
            const HWND expected = row.active == Next::kOwner   ? owner
                                  : row.active == Next::kOther ? other
                                                               : owned;
            EXPECT_EQ(driver::ActiveWindow(), expected);
        }
        if (row.how == Leaves::kHide) {
            ShowWindow(owned, SW_SHOW);
            driver::Pump(kSettleMs);
            EXPECT_EQ(driver::ActiveWindow(), owned) << "shown again, it is active again";
        }
        DestroyWindow(owned);
        DestroyWindow(other);
        DestroyWindow(owner);
    }
}

// SW_MINIMIZE "activates the next top-level window in the Z order", as
// Microsoft documents it; Wine leaves the minimized window active.
TEST_F(WindowsTest, MinimizingActivatesTheNextWindowKnownWineDifference) {
    const HWND back = MakeTop("back", kTopStyle, 0, kBackPlace);
    const HWND front = MakeTop("front", kTopStyle, 0, kFrontPlace);
    driver::Pump(kSettleMs);
    ASSERT_EQ(driver::ActiveWindow(), front);
    ShowWindow(front, SW_MINIMIZE);
    driver::Pump(kSettleMs);
    EXPECT_TRUE(driver::IsMinimized(front));
    if (driver::OnWine()) {
        EXPECT_EQ(driver::ActiveWindow(), front);
        GTEST_SKIP() << "Wine leaves the minimized window active";
    }
    EXPECT_EQ(driver::ActiveWindow(), back);
}

// ---------------------------------------------------------------- the window under a point

// What WindowFromPoint answers: the deepest visible, enabled child at the
// point; a plain static lets it through; hidden, destroyed and minimized
// windows are not there; the right and bottom edges lie outside. Where none
// of the test's windows lies, the real system answers the shell's desktop
// window and the simulated desktop, which has none, 0: only "none of the
// test's" is compared.
TEST_F(WindowsTest, WindowFromPointFindsWhatAUserPointsAt) {
    const HWND back = MakeTop("back", kTopStyle, 0, kBackPlace);
    const HWND front = MakeTop("front", kTopStyle, 0, kFrontPlace);
    const HWND button = MakeChild(front, "BUTTON", 1, BS_PUSHBUTTON, {0, 0, 50, 20});
    const HWND disabled =
        MakeChild(front, "BUTTON", 2, BS_PUSHBUTTON | WS_DISABLED, {60, 0, 110, 20});
    const HWND label = MakeChild(front, "STATIC", 3, SS_LEFT, {120, 0, 170, 20}, "label");
    const HWND notifying = MakeChild(front, "STATIC", 4, SS_NOTIFY, {180, 0, 230, 20});
    const HWND hidden = MakeTop("hidden", WS_CAPTION, 0, {700, 300, 800, 400});
    const HWND gone = MakeTop("gone", kTopStyle, 0, {800, 0, 900, 100});
    DestroyWindow(gone);
    const HWND minimized = MakeTop("minimized", kTopStyle, 0, {900, 400, 1000, 500});
    ShowWindow(minimized, SW_MINIMIZE);
    const HWND disabledTop = MakeTop("disabled", kTopStyle, 0, {650, 0, 750, 100});
    EnableWindow(disabledTop, FALSE);
    driver::Pump(kSettleMs);
    const std::vector<HWND> tests = {back,      front,  button,    disabled,   label,
                                     notifying, hidden, minimized, disabledTop};
    auto inside = [](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return POINT{r.left + 5, r.bottom - 5};
    };
    constexpr HWND kNoneOfTheTests = 0;
    struct Row {
        const char* what;
        POINT point;
        HWND expected;
    };
    const Row rows[] = {
        {"a control before its window", inside(button), button},
        {"a disabled control lets the point through", inside(disabled), front},
        {"a plain static lets the point through", inside(label), front},
        {"a static with SS_NOTIFY is found", inside(notifying), notifying},
        {"the front window over the one behind", kInOverlap, front},
        {"the window behind where nothing covers it", POINT{200, 200}, back},
        {"a disabled top-level window is found", POINT{700, 50}, disabledTop},
        {"a hidden window is not", POINT{750, 350}, kNoneOfTheTests},
        {"a destroyed window is not", POINT{850, 50}, kNoneOfTheTests},
        {"a minimized window is not at its old place", POINT{950, 450}, kNoneOfTheTests},
        {"the right and bottom edges are outside", POINT{kFrontPlace.right, kFrontPlace.bottom},
         kNoneOfTheTests},
    };
    for (const Row& row : rows) {
        const HWND found = WindowFromPoint(row.point);
        if (row.expected == kNoneOfTheTests) {
            EXPECT_EQ(std::find(tests.begin(), tests.end(), found), tests.end())
                << row.what << ": " << found;
        } else {
            EXPECT_EQ(found, row.expected) << row.what;
        }
    }
}

// Windows of another thread are found as they are: a plain static of another
// thread is found itself, since only this thread's windows are asked how they
// take the point.
TEST_F(WindowsTest, WindowFromPointFindsTheWindowsOfAnotherThreadAsTheyAre) {
    const HWND other = driver::MakeWindowOnOtherThread(
        {nullptr, "other thread", WS_VISIBLE | WS_CAPTION, {100, 100, 400, 300}});
    const HWND label = driver::MakeWindowOnOtherThread(
        {"STATIC", "label", WS_CHILD | WS_VISIBLE, {10, 10, 110, 30}, other, kButtonId});
    const HWND hidden =
        driver::MakeWindowOnOtherThread({nullptr, "hidden", WS_CAPTION, {500, 100, 600, 200}});
    const HWND gone = driver::MakeWindowOnOtherThread(
        {nullptr, "gone", WS_VISIBLE | WS_CAPTION, {700, 100, 800, 200}});
    driver::DestroyOnOtherThread(gone);
    driver::Pump(kSettleMs);
    RECT r{};
    GetWindowRect(label, &r);
    EXPECT_EQ(WindowFromPoint(POINT{r.left + 5, r.top + 5}), label);
    EXPECT_EQ(WindowFromPoint(POINT{250, 250}), other);
    const HWND atHidden = WindowFromPoint(POINT{550, 150});
    EXPECT_TRUE(atHidden != hidden && atHidden != other && atHidden != label) << atHidden;
    const HWND atGone = WindowFromPoint(POINT{750, 150});
    EXPECT_TRUE(atGone != gone && atGone != other && atGone != label) << atGone;
}

// The program shows and hides other programs' windows: the request is passed
// on to the window's thread (the real layer does not wait for it, so that a
// hung program cannot stop this one) and answers that it was passed on. A
// window shown with SW_SHOWNORMAL takes the activation from the program's.
TEST_F(WindowsTest, ShowWindowOnAnotherThreadsWindowIsPassedOnAndTakesEffect) {
    const HWND mine = MakeTop("mine", kTopStyle, 0, kBackPlace);
    const HWND other = driver::MakeWindowOnOtherThread(
        {nullptr, "other", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, {600, 100, 800, 200}});
    driver::Pump(kSettleMs);
    ASSERT_EQ(driver::ActiveWindow(), mine);
    EXPECT_NE(ShowWindow(other, SW_HIDE), FALSE);
    EXPECT_TRUE(driver::PumpUntil([other] { return !driver::IsVisible(other); }, kPatienceMs));
    EXPECT_NE(ShowWindow(other, SW_HIDE), FALSE) << "passed on though it is hidden already";
    Log().clear();
    EXPECT_NE(ShowWindow(other, SW_SHOWNORMAL), FALSE);
    EXPECT_TRUE(driver::PumpUntil([other] { return driver::IsVisible(other); }, kPatienceMs));
    driver::Pump(kSettleMs);
    const std::vector<Logged> activations = Only({WM_ACTIVATE}, mine);
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(LOWORD(activations.back().wParam), 0) << "WA_INACTIVE: the other window took it";
    EXPECT_EQ(driver::ActiveWindow(), 0u);
}

// ---------------------------------------------------------------- procedures

// SetWindowLongA(GWL_WNDPROC) gives a window of the program's class another
// procedure and answers with the one it had; the program then sends the new
// procedure a WM_INITDIALOG of its own, which arrives at once as sent.
TEST_F(WindowsTest, SetWindowLongGivesAProgramWindowANewProcedureThatGetsTheInitDialog) {
    static std::vector<Logged> seen;
    seen.clear();
    const WNDPROC replacement = [](HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) -> LRESULT {
        seen.push_back({window, message, wParam, lParam});
        if (message == kProbe) return kReplacementAnswer;
        if (message == WM_INITDIALOG) return kInitDialogAnswer;
        return DefWindowProcA(window, message, wParam, lParam);
    };
    const HWND w = MakeTop("dialog", WS_CAPTION | WS_SYSMENU);
    const HWND other = MakeTop("other", WS_CAPTION | WS_SYSMENU);
    const LONG_PTR old = SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(replacement));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(&LoggingProc));
    Log().clear();
    EXPECT_EQ(SendMessageA(w, WM_INITDIALOG, 0, 0), kInitDialogAnswer);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(seen.back().wParam, 0u);
    EXPECT_EQ(seen.back().lParam, 0);
    EXPECT_EQ(SendMessageA(w, kProbe, 0, 0), kReplacementAnswer);
    EXPECT_TRUE(Only({kProbe, WM_INITDIALOG}, w).empty()) << "the old procedure got nothing";
    EXPECT_EQ(SendMessageA(other, kProbe, 0, 0), 0) << "one window only, not its class";
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, old), reinterpret_cast<LONG_PTR>(replacement));
    EXPECT_EQ(SendMessageA(w, kProbe, 0, 0), 0);
    EXPECT_EQ(Only({kProbe}, w).size(), 1u);
}

// Only windows of the program's own classes run its procedures: a control's
// procedure, and another thread's, are left alone with the answer 0.
TEST_F(WindowsTest, SetWindowLongLeavesControlsAndOtherThreadsWindowsAlone) {
    const WNDPROC replacement = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        return message == kProbe ? kReplacementAnswer : 0;
    };
    const HWND w = MakeTop("owner of the button");
    const HWND button = MakeChild(w, "BUTTON", kButtonId, BS_PUSHBUTTON);
    const HWND foreign = driver::MakeWindowOnOtherThread({nullptr, "other thread"});
    for (const HWND target : {button, foreign}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(SetWindowLongA(target, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(replacement)), 0);
        EXPECT_EQ(SendMessageA(target, kProbe, 0, 0), 0);
    }
    char text[kBufferSize] = {};
    SetWindowTextA(button, "still a button");
    EXPECT_EQ(GetWindowTextA(button, text, kBufferSize), 14);
}

// ---------------------------------------------------------------- controls by id

// The program addresses its controls by id: SetDlgItemTextA sets a control's
// text, and a control made again with an id is the one addressed by it.
TEST_F(WindowsTest, ControlsAreAddressedByIdAndTheirTextsSet) {
    const HWND w = MakeTop("ids");
    const HWND first = MakeChild(w, "STATIC", kChildId, SS_LEFT);
    EXPECT_EQ(GetDlgItem(w, kChildId), first);
    EXPECT_TRUE(SetDlgItemTextA(w, kChildId, "0.1"));
    char text[kBufferSize] = {};
    EXPECT_EQ(GetWindowTextA(first, text, kBufferSize), 3);
    EXPECT_STREQ(text, "0.1");
    EXPECT_FALSE(SetDlgItemTextA(w, kSiblingId, "none")) << "no control with that id";
    DestroyWindow(first);
    EXPECT_EQ(GetDlgItem(w, kChildId), 0u);
    const HWND again = MakeChild(w, "STATIC", kChildId, SS_LEFT);
    EXPECT_EQ(GetDlgItem(w, kChildId), again);
    EXPECT_TRUE(SetDlgItemTextA(w, kChildId, "again"));
    EXPECT_EQ(GetWindowTextA(again, text, kBufferSize), 5);
}

// ---------------------------------------------------------------- default handling

// WM_SETICON keeps the icon and answers with the one it replaces.
TEST_F(WindowsTest, TheSmallIconIsKeptAndTheOneReplacedGivenBack) {
    const HWND w = MakeTop("icon");
    const HICON first = LoadIconA(0, MAKEINTRESOURCEA(IDI_APPLICATION));
    const HICON second = LoadIconA(0, MAKEINTRESOURCEA(IDI_WINLOGO));
    ASSERT_NE(first, second);
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(second)),
              static_cast<LRESULT>(first));
}

TEST_F(WindowsTest, DefaultHandlingOfTextsMinimizeRestoreAndClose) {
    const HWND w = MakeTop("first");
    EXPECT_EQ(SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second")), TRUE);
    EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 6);
    char text[4];
    EXPECT_EQ(SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, "sec");

    RECT normal{};
    GetWindowRect(w, &normal);
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(driver::IsMinimized(w));
    EXPECT_TRUE(driver::IsVisible(w)) << "a minimized window is still visible";
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, kMinimizedCorner);
    EXPECT_EQ(r.top, kMinimizedCorner);
    EXPECT_EQ(ShowWindow(w, SW_SHOW), TRUE);
    EXPECT_TRUE(driver::IsMinimized(w)) << "SW_SHOW does not restore";
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_FALSE(driver::IsMinimized(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, normal.left);
    EXPECT_EQ(r.bottom, normal.bottom);

    Log().clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Pairs(Only({WM_CLOSE, WM_DESTROY})),
              (std::vector<std::pair<HWND, UINT>>{{w, WM_CLOSE}, {w, WM_DESTROY}}));
    EXPECT_FALSE(driver::IsWindow(w));
}

// The user's clicks on the caption's boxes arrive as WM_SYSCOMMAND, which
// DefWindowProcA carries out: the close box's SC_CLOSE becomes WM_CLOSE and
// the window's end, the minimize box's SC_MINIMIZE a minimized window.
TEST_F(WindowsTest, TheCaptionBoxesGoThroughTheWindowProcedure) {
    struct Row {
        const char* name;
        void (*click)(HWND);
        WPARAM command;
        std::vector<UINT> seen;
        bool (*done)(HWND);
    };
    const Row rows[] = {
        {"the close box",
         driver::ClickCloseBox,
         SC_CLOSE,
         {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY},
         [](HWND w) { return !driver::IsWindow(w); }},
        {"the minimize box",
         driver::ClickMinimizeBox,
         SC_MINIMIZE,
         {WM_SYSCOMMAND},
         driver::IsMinimized},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND w = MakeTop("boxes");
        driver::Pump(kSettleMs);
        Log().clear();
        row.click(w);
        EXPECT_TRUE(driver::PumpUntil([&] { return row.done(w); }, kPatienceMs));
        const std::vector<Logged> seen = Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}, w);
        ASSERT_EQ(Numbers(seen), row.seen);
        EXPECT_EQ(seen[0].wParam & 0xFFF0, row.command);
        if (driver::IsWindow(w)) DestroyWindow(w);
    }
    // A caption without a minimize box offers none to click.
    const HWND plain = MakeTop("no minimize box", WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    driver::Pump(kSettleMs);
    Log().clear();
    driver::ClickMinimizeBox(plain);
    driver::Pump(kSettleMs);
    EXPECT_FALSE(driver::IsMinimized(plain));
    EXPECT_TRUE(Only({WM_SYSCOMMAND}, plain).empty());
}

// The capture's road: the user points at a window and presses Enter; the
// program reads the key's state, the cursor's place and the window there.
TEST_F(WindowsTest, ThePointedWindowIsFoundWhereTheCursorIsWhenEnterIsPressed) {
    const HWND w = MakeTop("me", kTopStyle, 0, kBackPlace);
    const HWND other = driver::MakeWindowOnOtherThread(
        {nullptr, "another program", WS_VISIBLE | WS_CAPTION, {600, 100, 900, 300}});
    driver::Pump(kSettleMs);
    constexpr POINT kAtTheOther{750, 200};
    driver::MoveCursor(kAtTheOther);
    GetAsyncKeyState(VK_RETURN);
    driver::PressEnter();
    EXPECT_NE(GetAsyncKeyState(VK_RETURN), 0);
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, kAtTheOther.x);
    EXPECT_EQ(cursor.y, kAtTheOther.y);
    EXPECT_EQ(WindowFromPoint(cursor), other);
    driver::Pump(kSettleMs);
    (void)w;
}

// ---------------------------------------------------------------- placement

// Children are placed in their parent's client area and move with it; the
// frame around it, in the tests' desktop's theme: 3 pixels, a 19-pixel caption
// (16 for a tool window) and, with a menu bar, one more line of the menu's
// font (so font-dependent). Another theme draws its own frame.
TEST_F(WindowsTest, ChildrenLieInTheClientAreaWithinTheFrameMenuFontDependent) {
    struct Row {
        const char* name;
        DWORD exStyle;
        bool menu;
        POINT inset;
    };
    const Row rows[] = {
        {"caption", 0, false, {3, 22}},
        {"tool window", WS_EX_TOOLWINDOW, false, {3, 19}},
        {"caption and menu bar", 0, true, {3, 41}},
    };
    constexpr RECT kChild{9, 82, 408, 191};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND w =
            MakeTop("frame", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, kBackPlace, row.exStyle);
        if (row.menu) {
            const HMENU bar = CreateMenu();
            MENUITEMINFOA item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_TYPE | MIIM_ID;
            item.dwTypeData = const_cast<char*>("menu");
            item.wID = kButtonId;
            ASSERT_TRUE(InsertMenuItemA(bar, 0, TRUE, &item));
            ASSERT_TRUE(SetMenu(w, bar));
        }
        const HWND child = MakeChild(w, "BUTTON", kButtonId, BS_PUSHBUTTON, kChild);
        RECT frame{};
        RECT placed{};
        GetWindowRect(w, &frame);
        GetWindowRect(child, &placed);
        const POINT origin = driver::ClientOrigin(w);
        if (TestsDesktopOnly("the frame's size in the tests' desktop's theme")) {
            EXPECT_EQ(origin.x - frame.left, row.inset.x);
            EXPECT_EQ(origin.y - frame.top, row.inset.y);
        }
        EXPECT_EQ(placed.left, origin.x + kChild.left);
        EXPECT_EQ(placed.top, origin.y + kChild.top);
        EXPECT_EQ(placed.right - placed.left, kChild.right - kChild.left);
        constexpr POINT kMovedTo{200, 100};
        SetWindowPos(w, HWND_TOP, kMovedTo.x, kMovedTo.y, 0, 0, SWP_NOSIZE);
        GetWindowRect(child, &placed);
        EXPECT_EQ(placed.left, kMovedTo.x + row.inset.x + kChild.left) << "moved with its parent";
        DestroyWindow(w);
    }
}

// CW_USEDEFAULT lets the system choose: the asked size is kept, and a pop-up
// window's place is (0, 0), as Microsoft documents. Wine's choice, which the
// simulated desktop follows, is the work area's corner and, when the size is
// left to it too, three quarters of the work area (768 x 561 on the tests'
// 1024 x 768 desktop); Windows's own choice is documented as a default only.
TEST_F(WindowsTest, DefaultPlacementKeepsTheAskedSize) {
    struct Row {
        const char* name;
        DWORD style;
        int width;
        int height;
        RECT made;
        bool winesChoice;  // the place (and size) chosen by the system, as Wine chooses
    };
    const RECT work = driver::WorkArea();
    const int defaultWidth = (work.right - work.left) * 3 / 4;
    const int defaultHeight = (work.bottom - work.top) * 3 / 4;
    const bool followsWine = !driver::OnRealSystem() || driver::OnWine();
    const Row rows[] = {
        {"a window", WS_CAPTION | WS_SYSMENU, 425, 300,
         RECT{work.left, work.top, work.left + 425, work.top + 300}, true},
        {"its size too", WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
         RECT{work.left, work.top, work.left + defaultWidth, work.top + defaultHeight}, true},
        {"a pop-up window", WS_POPUP, 200, 100, {0, 0, 200, 100}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HWND w = CreateWindowExA(0, kTestClass, "default", row.style | WS_VISIBLE,
                                       CW_USEDEFAULT, CW_USEDEFAULT, row.width, row.height, 0, 0,
                                       GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(w, 0u);
        RECT r{};
        GetWindowRect(w, &r);
        if (!row.winesChoice || followsWine) {
            EXPECT_EQ(r.left, row.made.left);
            EXPECT_EQ(r.top, row.made.top);
        }
        if (row.width != CW_USEDEFAULT || followsWine) {
            EXPECT_EQ(r.right - r.left, row.made.right - row.made.left);
            EXPECT_EQ(r.bottom - r.top, row.made.bottom - row.made.top);
        } else {
            EXPECT_GT(r.right - r.left, 0) << "a size of the system's choosing";
            EXPECT_GT(r.bottom - r.top, 0) << "a size of the system's choosing";
        }
        DestroyWindow(w);
    }
}

// The tests' desktop is a 1024 x 768 screen; any screen holds its work area.
TEST_F(WindowsTest, TheScreenIsTheTestsDesktop) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (TestsDesktopOnly("the tests' desktop's 1024 x 768 screen")) {
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
    }
    const RECT work = driver::WorkArea();
    EXPECT_GE(work.left, 0);
    EXPECT_GE(work.top, 0);
    EXPECT_LT(work.left, work.right);
    EXPECT_LT(work.top, work.bottom);
    EXPECT_LE(work.right, width);
    EXPECT_LE(work.bottom, height);
}

// ---------------------------------------------------------------- texts of another thread

// The program reads the title of any program's window under the cursor: its
// length in code page 932 bytes, then the text cut to the buffer's size less
// one byte, never in the middle of a double-byte character.
TEST_F(WindowsTest, TitlesOfAnotherThreadsWindowsReadAsBytesCutOnWholeCharacters) {
    // "テスト窓A": four double-byte characters and one byte.
    const std::string title =
        "\x83\x65\x83\x58\x83\x67\x91\x8b"
        "A";
    const HWND other = driver::MakeWindowOnOtherThread({nullptr, title, WS_VISIBLE | WS_CAPTION});
    const HWND empty = driver::MakeWindowOnOtherThread({nullptr, "", WS_VISIBLE | WS_CAPTION});
    EXPECT_EQ(GetWindowTextLengthA(other), static_cast<int>(title.size()));
    EXPECT_EQ(GetWindowTextLengthA(empty), 0);
    struct Row {
        int size;
        std::string read;
    };
    const Row rows[] = {
        {static_cast<int>(title.size()) + 1, title},
        {static_cast<int>(title.size()), title.substr(0, 8)},
        {4, title.substr(0, 2)},  // 3 bytes fit: the second character's lead byte stays out
        {1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        char text[kBufferSize];
        std::memset(text, kUnwritten, sizeof text);
        EXPECT_EQ(GetWindowTextA(other, text, row.size), static_cast<int>(row.read.size()));
        EXPECT_EQ(std::string(text), row.read);
    }
    char text[kBufferSize];
    EXPECT_EQ(GetWindowTextA(empty, text, kBufferSize), 0);
    EXPECT_STREQ(text, "");
}

// ---------------------------------------------------------------- painting

// A window is painted once it is shown and whenever it needs it, after the
// posted messages; BeginPaint and EndPaint leave it painted; a hidden window
// gets no WM_PAINT.
TEST_F(WindowsTest, PaintComesAfterPostedMessagesAndOnlyWhenNeeded) {
    int paints = 0;
    SetHook([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT) return false;
        ++paints;
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        EXPECT_NE(dc, 0u);
        EndPaint(window, &paint);
        *result = 0;
        return true;
    });
    const HWND w = MakeTop("painted");
    const HWND hidden = MakeTop("hidden", WS_CAPTION);
    driver::Pump(kSettleMs);
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(Only({WM_PAINT}, hidden).empty());
    driver::Pump(kSettleMs);
    EXPECT_EQ(paints, 1) << "painted once: it needs no more";
    Log().clear();
    driver::Invalidate(w);
    PostMessageA(w, kProbe, 0, 0);
    driver::Pump(kSettleMs);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(Numbers(Only({kProbe, WM_PAINT}, w)), (std::vector<UINT>{kProbe, WM_PAINT}));
    driver::Invalidate(hidden);
    driver::Pump(kSettleMs);
    EXPECT_TRUE(Only({WM_PAINT}, hidden).empty());
}

// Windows that need painting are painted one by one: the front window first,
// each window before its children, whatever the order they were made in.
TEST_F(WindowsTest, PaintsComeFrontWindowFirstEachBeforeItsChildren) {
    std::vector<HWND> painted;
    SetHook([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT) return false;
        painted.push_back(window);
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        *result = 0;
        return true;
    });
    const HWND back = MakeTop("made first", kTopStyle, 0, kBackPlace);
    const HWND gone = MakeTop("gone", kTopStyle, 0, kBackPlace);
    const HWND child = MakeChild(back, kTestClass, kChildId, 0);
    const HWND front = MakeTop("made last", kTopStyle, 0, kFrontPlace);
    DestroyWindow(gone);
    driver::Pump(kSettleMs);
    ASSERT_EQ(WindowFromPoint(kInOverlap), front) << "the last one made is in front";
    EXPECT_EQ(painted, (std::vector<HWND>{front, back, child}))
        << "the first paints; none for the destroyed window";
    painted.clear();
    for (const HWND w : {front, child, back}) driver::Invalidate(w);
    driver::Pump(kSettleMs);
    EXPECT_EQ(painted, (std::vector<HWND>{front, back, child}));
}

}  // namespace
}  // namespace conformance
