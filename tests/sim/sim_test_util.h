// Small windows of the tests' own for proving the simulated desktop.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim.h"
#include "platform/sim/win_names.h"

namespace simtest {

using namespace win;

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

// Logs every message, then leaves it to DefWindowProcA.
inline LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// The logged messages of the given numbers, in order.
inline std::vector<Logged> Only(std::initializer_list<UINT> messages) {
    std::vector<Logged> out;
    for (const Logged& l : Log()) {
        if (std::find(messages.begin(), messages.end(), l.message) != messages.end())
            out.push_back(l);
    }
    return out;
}

inline std::vector<std::pair<HWND, UINT>> Pairs(const std::vector<Logged>& logged) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : logged) out.emplace_back(l.window, l.message);
    return out;
}

constexpr const char* kTestClass = "SimTestWindow";
constexpr DWORD kTopStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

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
    return CreateWindowExA(exStyle, kTestClass, title, style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, owner, 0, sim::kModuleInstance, nullptr);
}

inline HWND MakeChild(HWND parent, const char* cls, int id, DWORD style, RECT r = {10, 10, 60, 30},
                      const char* text = "") {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, static_cast<HMENU>(id),
                           sim::kModuleInstance, nullptr);
}

// WM_COMMAND notifications a window received: (id, code, control).
struct Command {
    WORD id;
    WORD code;
    LPARAM control;
    bool operator==(const Command& o) const {
        return id == o.id && code == o.code && control == o.control;
    }
};

inline std::vector<Command> Commands(HWND window) {
    std::vector<Command> out;
    for (const Logged& l : Log()) {
        if (l.window == window && l.message == WM_COMMAND) {
            out.push_back({LOWORD(l.wParam), HIWORD(l.wParam), l.lParam});
        }
    }
    return out;
}

inline void PrintTo(const Command& c, std::ostream* os) {
    *os << "{id " << c.id << ", code " << c.code << ", control " << c.control << "}";
}

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        Log().clear();
        ASSERT_NE(RegisterTestClass(), 0);
    }
};

}  // namespace simtest
