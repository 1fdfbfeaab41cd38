// Small windows of the tests' own for proving the simulated desktop.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim.h"
#include "platform/sim/win_names.h"
#include "tests/message_log.h"

namespace simtest {

using namespace win;

// The message log of the test windows: Logged, Log, LoggingProc, Only, Pairs,
// Command, Commands.
using namespace messagelog;

constexpr const char* kTestClass = "SimTestWindow";
// WS_VISIBLE shows a top window as soon as it is created, so tests need no ShowWindow call.
constexpr DWORD kTopStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

// Gives 0 when the class is refused, which callers compare against. The class must exist before
// MakeTop runs, as MakeTop creates its windows from kTestClass.
inline ATOM RegisterTestClass(const char* name = kTestClass, WNDPROC proc = LoggingProc) {
    WNDCLASSEXA wc{};
    wc.cbSize = 48;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    return RegisterClassExA(&wc);
}

inline HWND MakeTop(const char* title = "top", DWORD style = kTopStyle, HWND owner = 0,
                    RECT r = {100, 100, 400, 300}, DWORD exStyle = 0) {
    // RECT holds edges but the call takes a size: the default {100, 100, 400, 300} gives a window
    // 300 wide and 200 high.
    return CreateWindowExA(exStyle, kTestClass, title, style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, owner, 0, sim::kModuleInstance, nullptr);
}

inline HWND MakeChild(HWND parent, const char* cls, int id, DWORD style, RECT r = {10, 10, 60, 30},
                      const char* text = "") {
    // For a child window the menu argument carries the control id.
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, static_cast<HMENU>(id),
                           sim::kModuleInstance, nullptr);
}

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first, so that the class is registered on the fresh desktop.
        sim::Reset();
        ClearLog();
        ASSERT_NE(RegisterTestClass(), 0);
    }
};

}  // namespace simtest
