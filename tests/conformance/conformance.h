// What the conformance tests share: one window class of their own whose
// procedure logs every message, a hook by which a test changes its answers,
// and the fixture that starts and ends each test on either desktop.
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

namespace conformance {

using namespace win;

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Logged>& Log();

// A test's own answer to a message of the logging class: return true with the
// result to answer, false to leave it to DefWindowProcA.
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void SetHook(Hook hook);

// Logs every message, asks the hook, then leaves it to DefWindowProcA.
LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr const char* kTestClass = "ConformanceWindow";
constexpr DWORD kTopStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr RECT kTopPlace{100, 100, 400, 300};
constexpr RECT kChildPlace{10, 10, 60, 30};

HWND MakeTop(const char* title = "top", DWORD style = kTopStyle, HWND owner = 0,
             RECT place = kTopPlace, DWORD exStyle = 0);
HWND MakeChild(HWND parent, const char* className, int id, DWORD style, RECT place = kChildPlace,
               const char* text = "", DWORD exStyle = 0);

// The logged messages of these numbers, in order; of one window or of all.
std::vector<Logged> Only(std::initializer_list<UINT> messages, HWND window = 0);
std::vector<UINT> Numbers(const std::vector<Logged>& logged);
std::vector<std::pair<HWND, UINT>> Pairs(const std::vector<Logged>& logged);

// WM_COMMAND notifications a window received: (id, code, control).
struct Command {
    WORD id;
    WORD code;
    LPARAM control;
    bool operator==(const Command& o) const {
        return id == o.id && code == o.code && control == o.control;
    }
};
std::vector<Command> Commands(HWND window);
// The same limited to these notification codes (the real controls send more
// than the program listens to).
std::vector<Command> Commands(HWND window, std::initializer_list<WORD> codes);
void PrintTo(const Command& c, std::ostream* os);

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendText(HWND window, UINT message, const char* text);

// Time in which the real system does what a test asks (a message box opens,
// input arrives) many times over; the simulated desktop takes it as virtual
// time. Nothing is asserted about how long anything takes.
constexpr DWORD kSettleMs = 200;
constexpr DWORD kPatienceMs = 5000;

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace conformance
