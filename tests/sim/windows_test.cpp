// Windows on the simulated desktop: its handles, and what Wine cannot be made
// to show (the dpi rows, a title changed between two queries).
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using WindowsTest = DesktopTest;

// The simulation's own handles: non-zero and unique, a foreign window's
// chosen one kept; asking for a handle it never gave is an error.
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

// Stays here: a running Wine desktop keeps the dpi it started with, so one
// process cannot be shown the other rows. The system dpi: what the screen's
// context says, the caption, a tool window's caption and the menu bar as Wine 8 grows them (the
// frame stays), and a list box's whole entries of the system font, Western locale; each figure as a
// probe under Wine gave it. sim::Reset goes back to 96.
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

// Stays here: a title changed between the length query and the read is a
// race the real system cannot be made to show on demand.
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

}  // namespace
}  // namespace simtest
