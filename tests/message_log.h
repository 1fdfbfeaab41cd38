// The messages a test window received, for the tests that run on the simulated
// desktop (tests/sim) and for the conformance suite, which runs the same
// checks on the real layer too: a window class whose procedure logs every
// message, and the views of the log the tests compare.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace messagelog {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WORD;
using win::WPARAM;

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

// A test's own answer to a message of the logging class: return true with the
// result to answer, false to leave it to DefWindowProcA.
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

inline Hook& CurrentHook() {
    static Hook hook;
    return hook;
}
inline void SetHook(Hook hook) { CurrentHook() = std::move(hook); }

// Logs every message, asks the hook, then leaves it to DefWindowProcA.
inline LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({window, message, wParam, lParam});
    LRESULT result = 0;
    // A copy: the hook may replace itself.
    const Hook hook = CurrentHook();
    if (hook && hook(window, message, wParam, lParam, &result)) return result;
    return win::DefWindowProcA(window, message, wParam, lParam);
}

// The logged messages of these numbers, in order; of one window or of all.
inline std::vector<Logged> Only(std::initializer_list<UINT> messages, HWND window = 0) {
    std::vector<Logged> out;
    for (const Logged& l : Log()) {
        if (window && l.window != window) continue;
        if (std::find(messages.begin(), messages.end(), l.message) != messages.end()) {
            out.push_back(l);
        }
    }
    return out;
}

inline std::vector<UINT> Numbers(const std::vector<Logged>& logged) {
    std::vector<UINT> out;
    for (const Logged& l : logged) out.push_back(l.message);
    return out;
}

inline std::vector<std::pair<HWND, UINT>> Pairs(const std::vector<Logged>& logged) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : logged) out.emplace_back(l.window, l.message);
    return out;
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
        if (l.window == window && l.message == win::WM_COMMAND) {
            out.push_back({win::LOWORD(l.wParam), win::HIWORD(l.wParam), l.lParam});
        }
    }
    return out;
}

// The same limited to these notification codes (the real controls send more
// than the program listens to).
inline std::vector<Command> Commands(HWND window, std::initializer_list<WORD> codes) {
    std::vector<Command> out;
    for (const Command& c : Commands(window)) {
        if (std::find(codes.begin(), codes.end(), c.code) != codes.end()) out.push_back(c);
    }
    return out;
}

inline void PrintTo(const Command& c, std::ostream* os) {
    *os << "{id " << c.id << ", code " << c.code << ", control " << c.control << "}";
}

// A fresh log and no hook, for the start of each test.
inline void ClearLog() {
    Log().clear();
    SetHook(nullptr);
}

}  // namespace messagelog
