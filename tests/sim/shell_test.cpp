// The notification area, the taskbar's restart broadcast, registered
// messages and ShellExecuteA.
#include <cstring>

#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using ShellTest = DesktopTest;

constexpr UINT kCallback = WM_MOUSEMOVE;  // the number a program may choose

NOTIFYICONDATAA Icon(HWND w, UINT id, const char* tip = "tip") {
    NOTIFYICONDATAA d;
    std::memset(&d, 0, sizeof d);
    d.cbSize = sizeof d;
    d.hWnd = w;
    d.uID = id;
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = kCallback;
    d.hIcon = 0x1234;
    std::strncpy(d.szTip, tip, sizeof d.szTip - 1);
    return d;
}

// Stays here: the right button, the double click and the hover are played by
// the simulated shell only; the conformance suite's user gives the left click
// (ShellTest.AClickOnTheIconComesAsTheCallbackMessage).
TEST_F(ShellTest, AClickOnAnIconDeliversTheShellsCallbackMessages) {
    HWND w = MakeTop();
    sim::RunFor(0);
    NOTIFYICONDATAA d = Icon(w, 1);
    Shell_NotifyIconA(NIM_ADD, &d);
    struct Case {
        const char* what;
        std::function<bool()> act;
        std::vector<LPARAM> mouse;
    };
    const Case cases[] = {
        {"left click",
         [&] { return sim::ClickTrayIcon(w, 1); },
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"right click",
         [&] { return sim::ClickTrayIcon(w, 1, sim::Button::Right); },
         {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"double click",
         [&] { return sim::DoubleClickTrayIcon(w, 1); },
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"hover", [&] { return sim::HoverTrayIcon(w, 1); }, {WM_MOUSEMOVE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        ASSERT_TRUE(c.act());
        sim::RunFor(0);
        std::vector<LPARAM> seen;
        for (const Logged& l : Only({kCallback})) {
            EXPECT_EQ(l.wParam, 1u) << "the icon's id";
            seen.push_back(l.lParam);
        }
        EXPECT_EQ(seen, c.mouse);
    }
    EXPECT_FALSE(sim::ClickTrayIcon(w, 2)) << "no such icon";
}

// Stays here: restarting the shared desktop's shell would disturb the other
// tests (tests/wine plays it with the real program).
TEST_F(ShellTest, ARestartedTaskbarLosesTheIconsAndTellsEveryTopLevelWindow) {
    HWND shown = MakeTop("shown");
    HWND hidden = MakeTop("hidden", WS_CAPTION);
    HWND owned = MakeTop("owned", kTopStyle, shown);
    HWND disabled = MakeTop("disabled");
    EnableWindow(disabled, FALSE);
    HWND child = MakeChild(shown, kTestClass, 1, 0);
    UINT registered = RegisterWindowMessageA("TaskbarCreated");
    EXPECT_GE(registered, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("TaskbarCreated"), registered);
    EXPECT_NE(RegisterWindowMessageA("SomethingElse"), registered);
    NOTIFYICONDATAA d = Icon(shown, 1);
    Shell_NotifyIconA(NIM_ADD, &d);
    Log().clear();
    sim::RestartTaskbar();
    EXPECT_TRUE(sim::TrayIcons().empty());
    EXPECT_TRUE(Only({registered}).empty()) << "delivered while the thread waits for messages";
    sim::RunFor(0);
    std::set<HWND> told;
    for (const Logged& l : Only({registered})) told.insert(l.window);
    EXPECT_EQ(told, (std::set<HWND>{shown, hidden, owned, disabled}));
    EXPECT_FALSE(told.count(child));
    EXPECT_EQ(sim::RegisteredMessage("taskbarcreated"), registered) << "names ignore case";
}

// Stays here: the shared desktop's shell cannot be stopped for one test.
TEST_F(ShellTest, NoIconCanBeAddedWhileTheTaskbarIsGone) {
    HWND w = MakeTop();
    NOTIFYICONDATAA d = Icon(w, 1);
    sim::StopTaskbar();
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));
    sim::RestartTaskbar();
    EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
}

// Stays here: a real ShellExecuteA starts another program; the record is the
// simulation's.
TEST_F(ShellTest, ShellExecuteIsRecordedWithEveryArgument) {
    HINSTANCE r = ShellExecuteA(0, "open", "http://example.org/", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_GT(r, 32u);
    std::vector<sim::ShellExecution> runs = sim::ShellExecutions();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].owner, 0u);
    EXPECT_EQ(runs[0].operation, std::optional<std::string>("open"));
    EXPECT_EQ(runs[0].file, std::optional<std::string>("http://example.org/"));
    EXPECT_FALSE(runs[0].parameters);
    EXPECT_FALSE(runs[0].directory);
    EXPECT_EQ(runs[0].showCommand, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace simtest
