// What the conformance tests share: one window class of their own whose
// procedure logs every message, a hook by which a test changes its answers,
// the fixture that starts and ends each test on either desktop, and the mark
// of a check that only the simulated desktop can make. The tests of the
// simulation's own machinery (tests/sim) take the same fixture on the host.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/win_names.h"
#include "tests/conformance/driver.h"
#include "tests/message_log.h"

namespace conformance {

using namespace win;

// The message log of the test windows: Logged, Log, SetHook, LoggingProc, Only,
// Numbers, Pairs, Command, Commands.
using namespace messagelog;

constexpr const char* kTestClass = "ConformanceWindow";
constexpr DWORD kTopStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr RECT kTopPlace{100, 100, 400, 300};
constexpr RECT kChildPlace{10, 10, 60, 30};

// Registers a class of the test's own whose windows run proc.
ATOM RegisterTestClass(const char* name, WNDPROC proc);

HWND MakeTop(const char* title = "top", DWORD style = kTopStyle, HWND owner = 0,
             RECT place = kTopPlace, DWORD exStyle = 0);
HWND MakeChild(HWND parent, const char* className, int id, DWORD style, RECT place = kChildPlace,
               const char* text = "", DWORD exStyle = 0);

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendText(HWND window, UINT message, const char* text);

// Time in which the real system does what a test asks (a message box opens,
// input arrives) many times over; the simulated desktop takes it as virtual
// time. Nothing is asserted about how long anything takes.
constexpr DWORD kSettleMs = 200;
constexpr DWORD kPatienceMs = 5000;

// A check that only the simulated desktop can make: a read-back of its own
// records (driver::simulation), or what Wine cannot be made to show. True on
// the simulated desktop, where the check runs; on the real system false, and
// the check is reported as not applicable (a line of the test's output and a
// property of its XML record), so that it never passes unseen.
//     if (SimulationOnly("the desktop's record of boxes")) { EXPECT_... }
bool SimulationOnly(const char* what);

// A check of what the tests' own desktop is made to be (its screen, its
// theme's frame): made there (driver::OnTheTestsDesktop), and reported as not
// applicable on a desktop of the machine's own, as SimulationOnly does.
bool TestsDesktopOnly(const char* what);

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace conformance
