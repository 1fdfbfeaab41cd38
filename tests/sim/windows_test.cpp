// Windows: creation and destruction order, default handling, placement,
// z-order, activation and hit-testing.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using WindowsTest = DesktopTest;

bool visibleDuringCreate = true;

LRESULT SeeVisibilityProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) visibleDuringCreate = sim::IsVisible(window);
    return LoggingProc(window, message, wParam, lParam);
}

TEST_F(WindowsTest, CreationDeliversNcCreateThenCreateInsideTheCallAndShowsAfterwards) {
    ASSERT_NE(RegisterTestClass("SeeVisibility", SeeVisibilityProc), 0);
    visibleDuringCreate = true;
    HWND w = CreateWindowExA(0, "SeeVisibility", "caption", kTopStyle, 10, 10, 200, 100, 0, 0,
                             sim::kModuleInstance, nullptr);
    ASSERT_NE(w, 0u);
    std::vector<std::pair<HWND, UINT>> expected = {{w, WM_NCCREATE}, {w, WM_CREATE}};
    EXPECT_EQ(Pairs(Only({WM_NCCREATE, WM_CREATE})), expected);
    EXPECT_FALSE(visibleDuringCreate) << "WS_VISIBLE takes effect after WM_CREATE";
    EXPECT_TRUE(sim::IsVisible(w));
    EXPECT_EQ(sim::Window(w).title, "caption");  // set by DefWindowProcA's WM_NCCREATE
    EXPECT_EQ(sim::ActiveWindow(), w);
}

LRESULT FailCreateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({window, message, wParam, lParam});
    if (message == WM_CREATE) return -1;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT RefuseNcCreateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({window, message, wParam, lParam});
    if (message == WM_NCCREATE) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowsTest, CreationFailsWhenCreateReturnsMinusOneOrNcCreateZero) {
    ASSERT_NE(RegisterTestClass("FailCreate", FailCreateProc), 0);
    ASSERT_NE(RegisterTestClass("RefuseNcCreate", RefuseNcCreateProc), 0);
    HWND a = CreateWindowExA(0, "FailCreate", "a", kTopStyle, 0, 0, 50, 50, 0, 0, 0, nullptr);
    EXPECT_EQ(a, 0u);
    std::vector<UINT> seen;
    for (const Logged& l : Log()) seen.push_back(l.message);
    std::vector<UINT> expected = {WM_NCCREATE, WM_CREATE, WM_NCDESTROY};  // no WM_DESTROY
    EXPECT_EQ(seen, expected);
    Log().clear();
    HWND b = CreateWindowExA(0, "RefuseNcCreate", "b", kTopStyle, 0, 0, 50, 50, 0, 0, 0, nullptr);
    EXPECT_EQ(b, 0u);
    EXPECT_TRUE(Only({WM_CREATE}).empty());
    EXPECT_TRUE(sim::ZOrder().empty());
}

TEST_F(WindowsTest, DestroyTakesOwnedWindowsFirstThenDestroysChildrenParentFirst) {
    HWND parent = MakeTop("parent");
    HWND child = MakeChild(parent, kTestClass, 1, 0);
    HWND grandchild = MakeChild(child, kTestClass, 2, 0);
    HWND sibling = MakeChild(parent, kTestClass, 3, 0);
    HWND owned = MakeTop("owned", kTopStyle, parent);
    HWND ownedByChild = MakeTop("owned by child", kTopStyle, child);  // owner is the top level
    ASSERT_EQ(sim::Window(ownedByChild).owner, parent);
    Log().clear();
    EXPECT_EQ(DestroyWindow(parent), TRUE);
    std::vector<std::pair<HWND, UINT>> expected = {
        {ownedByChild, WM_DESTROY}, {ownedByChild, WM_NCDESTROY}, {owned, WM_DESTROY},
        {owned, WM_NCDESTROY},      {parent, WM_DESTROY},         {child, WM_DESTROY},
        {grandchild, WM_DESTROY},   {sibling, WM_DESTROY},        {grandchild, WM_NCDESTROY},
        {child, WM_NCDESTROY},      {sibling, WM_NCDESTROY},      {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(Pairs(Only({WM_DESTROY, WM_NCDESTROY})), expected);
    for (HWND h : {parent, child, grandchild, sibling, owned, ownedByChild}) {
        EXPECT_FALSE(sim::IsWindow(h));
        EXPECT_TRUE(sim::Window(h).destroyed);
    }
    EXPECT_EQ(DestroyWindow(parent), FALSE);
}

TEST_F(WindowsTest, HandlesAreNonZeroUniqueAndAChosenHandleIsKept) {
    std::set<HWND> seen;
    for (int i = 0; i < 5; ++i) {
        HWND w = MakeTop();
        EXPECT_NE(w, 0u);
        EXPECT_TRUE(seen.insert(w).second);
        DestroyWindow(w);
    }
    HWND foreign = sim::AddForeignWindow({"Other program", {0, 0, 50, 50}, true, 0x80000001u});
    EXPECT_EQ(foreign, 0x80000001u);
    EXPECT_TRUE(sim::Window(foreign).foreign);
    EXPECT_THROW(sim::AddForeignWindow({"twice", {0, 0, 5, 5}, true, 0x80000001u}), sim::Error);
    EXPECT_THROW(sim::Window(0x7777), sim::Error);
}

TEST_F(WindowsTest, DefaultPlacementAndChildrenInTheClientArea) {
    HWND w = CreateWindowExA(0, kTestClass, "d", WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 425, 300, 0, 0, 0, nullptr);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, sim::kDefaultX);
    EXPECT_EQ(r.top, sim::kDefaultY);
    EXPECT_EQ(r.right - r.left, 425);
    EXPECT_EQ(r.bottom - r.top, 300);
    HWND c = MakeChild(w, "BUTTON", 5, 0, {9, 82, 408, 191});
    ASSERT_TRUE(GetWindowRect(c, &r));
    POINT o = sim::ClientOrigin(w);
    EXPECT_EQ(o.x, sim::kDefaultX + sim::kFrameWidth);
    EXPECT_EQ(o.y, sim::kDefaultY + sim::kFrameWidth + sim::kCaptionHeight);
    EXPECT_EQ(r.left, o.x + 9);
    EXPECT_EQ(r.top, o.y + 82);
    // The child moves with its parent.
    SetWindowPos(w, HWND_TOP, 200, 100, 0, 0, SWP_NOSIZE);
    ASSERT_TRUE(GetWindowRect(c, &r));
    EXPECT_EQ(r.left, 200 + sim::kFrameWidth + 9);
}

// The system dpi: what the screen's context says, the caption, a tool
// window's caption and the menu bar as Wine 8 grows them (the frame stays),
// and a list box's whole entries of the system font, Western locale; each
// figure as a probe under Wine gave it. sim::Reset goes back to 96.
TEST_F(WindowsTest, TheSystemDpiGivesWinesMetricsAtIt) {
    struct Row {
        int dpi;
        int captionInset, toolInset, menuInset;  // frame + caption (+ menu bar)
        int listAsked, listMade;                 // WS_EX_STATICEDGE
    };
    const Row rows[] = {
        {96, 22, 19, 41, 109, 98},
        {120, 27, 23, 51, 136, 135},
        {144, 31, 27, 59, 164, 146},
        {192, 40, 34, 77, 218, 188},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dpi);
        sim::Reset();
        ASSERT_NE(RegisterTestClass(kTestClass, LoggingProc), 0);
        sim::SetSystemDpi(row.dpi);
        const HDC screen = GetDC(0);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), row.dpi);
        ReleaseDC(0, screen);
        const HWND plain = MakeTop("plain");
        const HWND tool = MakeTop("tool", kTopStyle, 0, {100, 100, 400, 300}, WS_EX_TOOLWINDOW);
        const HWND withMenu = MakeTop("menu");
        SetMenu(withMenu, CreateMenu());
        for (const auto& [window, inset] : {std::pair{plain, row.captionInset},
                                            {tool, row.toolInset},
                                            {withMenu, row.menuInset}}) {
            RECT r{};
            GetWindowRect(window, &r);
            EXPECT_EQ(sim::ClientOrigin(window).x - r.left, sim::kFrameWidth);
            EXPECT_EQ(sim::ClientOrigin(window).y - r.top, inset);
        }
        const HWND list =
            CreateWindowExA(WS_EX_STATICEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE, 0, 0, 200,
                            row.listAsked, plain, 0, sim::kModuleInstance, nullptr);
        RECT r{};
        GetWindowRect(list, &r);
        EXPECT_EQ(r.bottom - r.top, row.listMade);
    }
    sim::Reset();
    EXPECT_EQ(sim::SystemDpiMetrics().dpi, sim::kDefaultDpi);
    EXPECT_THROW(sim::SetSystemDpi(100), sim::Error) << "no figures of Wine's at 100 dpi";
}

LRESULT ReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 77;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowsTest, SetWindowLongReplacesTheProcedureAndReturnsTheOldOne) {
    HWND w = MakeTop();
    LONG_PTR old = SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ReplacementProc));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(LoggingProc));
    Log().clear();
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 77);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, old), reinterpret_cast<LONG_PTR>(ReplacementProc));
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(WindowsTest, DefaultHandlingOfCloseSysCommandsAndTexts) {
    HWND w = MakeTop("first");
    EXPECT_EQ(SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second")), TRUE);
    EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 6);
    char buf[4];
    EXPECT_EQ(SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 3);
    EXPECT_STREQ(buf, "sec");

    RECT normal{};
    GetWindowRect(w, &normal);
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(sim::Window(w).minimized);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, sim::kMinimizedX);
    EXPECT_EQ(ShowWindow(w, SW_SHOW), TRUE);
    EXPECT_TRUE(sim::Window(w).minimized) << "SW_SHOW does not restore";
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_FALSE(sim::Window(w).minimized);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, normal.left);
    EXPECT_EQ(r.bottom, normal.bottom);

    Log().clear();
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    std::vector<std::pair<HWND, UINT>> expected = {{w, WM_CLOSE}, {w, WM_DESTROY}};
    EXPECT_EQ(Pairs(Only({WM_CLOSE, WM_DESTROY})), expected);
    EXPECT_FALSE(sim::IsWindow(w));
}

TEST_F(WindowsTest, WindowTextIsCutToTheBufferAndMayChangeAfterTheLengthQuery) {
    HWND own = MakeTop("abcdef");
    HWND foreign = sim::AddForeignWindow({"uvwxyz"});
    for (HWND w : {own, foreign}) {
        SCOPED_TRACE(w);
        char buf[4] = {'?', '?', '?', '?'};
        EXPECT_EQ(GetWindowTextA(w, buf, 4), 3);
        EXPECT_EQ(std::string(buf), std::string(sim::Window(w).title, 0, 3));
        EXPECT_EQ(GetWindowTextA(w, buf, 0), 0);
        sim::ChangeTitleAfterLengthQuery(w, "longer title");
        int n = GetWindowTextLengthA(w);
        EXPECT_EQ(n, 6);
        std::vector<char> text(n + 1, '?');
        EXPECT_EQ(GetWindowTextA(w, text.data(), n + 1), 6);
        EXPECT_STREQ(text.data(), "longer");
        EXPECT_EQ(GetWindowTextLengthA(w), 12);
    }
}

TEST_F(WindowsTest, ShowAndEnableReportThePreviousState) {
    HWND w = MakeTop();
    EXPECT_NE(ShowWindow(w, SW_HIDE), FALSE);
    EXPECT_EQ(ShowWindow(w, SW_HIDE), FALSE);
    EXPECT_EQ(ShowWindow(w, SW_SHOW), FALSE);
    EXPECT_TRUE(sim::IsVisible(w));
    EXPECT_EQ(EnableWindow(w, FALSE), FALSE);  // was enabled
    EXPECT_NE(EnableWindow(w, FALSE), FALSE);  // was disabled
    EXPECT_NE(EnableWindow(w, TRUE), FALSE);
    EXPECT_TRUE(sim::Window(w).enabled);
    std::vector<Logged> enables = Only({WM_ENABLE});
    ASSERT_EQ(enables.size(), 2u) << "WM_ENABLE only on a change";
    EXPECT_EQ(enables[0].wParam, 0u);
    EXPECT_EQ(enables[1].wParam, 1u);
}

TEST_F(WindowsTest, SetWindowPosShowsAHiddenWindowAndSendsPositionMessages) {
    HWND w = MakeTop("w", WS_CAPTION);
    EXPECT_FALSE(sim::IsVisible(w));
    Log().clear();
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    EXPECT_TRUE(sim::IsVisible(w));
    std::vector<std::pair<HWND, UINT>> expected = {{w, WM_WINDOWPOSCHANGING},
                                                   {w, WM_WINDOWPOSCHANGED}};
    EXPECT_EQ(Pairs(Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED})), expected);
}

TEST_F(WindowsTest, TopmostWindowsStayInFrontOfOthers) {
    HWND a = MakeTop("a");
    HWND b = MakeTop("b");
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    EXPECT_TRUE(sim::Window(a).topmost);
    HWND c = MakeTop("c");
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    std::vector<HWND> expected = {a, b, c};
    EXPECT_EQ(sim::ZOrder(), expected) << "a topmost window is not passed by HWND_TOP";
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    EXPECT_FALSE(sim::Window(a).topmost);
    HWND d = sim::AddForeignWindow({"foreign topmost", {0, 0, 10, 10}, true, 0, "F", 0, 0, true});
    expected = {d, a, b, c};
    EXPECT_EQ(sim::ZOrder(), expected);
}

// A hidden pop-up window hands the activation to its owner; any other window
// to the next one below it; a destroyed one to its owner.
TEST_F(WindowsTest, HidingTheActiveWindowActivatesAPopupsOwnerOrTheNextWindow) {
    HWND owner = MakeTop("owner");
    HWND other = MakeTop("other");
    HWND owned = MakeTop("owned", kTopStyle, owner);
    ASSERT_EQ(sim::ActiveWindow(), owned);
    ShowWindow(owned, SW_HIDE);
    EXPECT_EQ(sim::ActiveWindow(), other);
    HWND popup = MakeTop("popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, owner);
    ASSERT_EQ(sim::ActiveWindow(), popup);
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(sim::ActiveWindow(), owner);
    ShowWindow(owned, SW_SHOW);
    ASSERT_EQ(sim::ActiveWindow(), owned);
    DestroyWindow(owned);
    EXPECT_EQ(sim::ActiveWindow(), owner);
}

TEST_F(WindowsTest, WindowFromPointHitTestsAsAUserSeesTheScreen) {
    HWND back = MakeTop("back", kTopStyle, 0, {0, 0, 500, 500});
    HWND front = MakeTop("front", kTopStyle, 0, {300, 300, 600, 600});
    HWND button = MakeChild(front, "BUTTON", 1, 0, {0, 0, 50, 20});
    HWND disabled = MakeChild(front, "BUTTON", 2, WS_DISABLED, {60, 0, 110, 20});
    HWND label = MakeChild(front, "STATIC", 3, 0, {120, 0, 170, 20});
    HWND notifying = MakeChild(front, "STATIC", 4, SS_NOTIFY, {180, 0, 230, 20});
    HWND topmost = sim::AddForeignWindow({"topmost", {0, 0, 100, 100}, true, 0, "F", 0, 0, true});
    HWND hidden = sim::AddForeignWindow({"hidden", {700, 700, 800, 800}, false});
    HWND gone = sim::AddForeignWindow({"gone", {800, 0, 900, 100}});
    sim::DestroyForeign(gone);
    HWND minimized = MakeTop("minimized", kTopStyle, 0, {900, 600, 1000, 700});
    ShowWindow(minimized, SW_MINIMIZE);
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);

    auto at = [](RECT r, int dx = 5, int dy = 5) { return POINT{r.left + dx, r.top + dy}; };
    struct Case {
        const char* what;
        POINT point;
        HWND expected;
    };
    const Case cases[] = {
        {"a child before its parent", at(sim::Window(button).rect), button},
        {"a disabled child lets the point through", at(sim::Window(disabled).rect), front},
        {"a plain static is transparent", at(sim::Window(label).rect), front},
        {"a static with SS_NOTIFY is hit", at(sim::Window(notifying).rect), notifying},
        {"the front window over the one behind", POINT{350, 450}, front},
        {"the window behind where nothing covers it", POINT{200, 200}, back},
        {"topmost before others", POINT{50, 50}, topmost},
        {"a hidden window is not hit", POINT{750, 750}, 0},
        {"a destroyed window is not hit", POINT{850, 50}, 0},
        {"a minimized window is not at its old place", POINT{950, 650}, 0},
        {"the right and bottom edges are outside", POINT{600, 600}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.what;
    }
    (void)hidden;
}

}  // namespace
}  // namespace simtest
