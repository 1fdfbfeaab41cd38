// The program on a fresh simulated desktop, with a few steps a user takes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/shared_resources.h"
#include "app/startup.h"
#include "app/window_helpers.h"
#include "platform/sim/sim.h"
#include "resources/resource.h"
#include "secondary/secondary_host.h"
#include "secondary/secondary_windows.h"

namespace mikazuki {

// The label the program lists for a title captured into slot `index`.
inline std::string Label(const std::string& title, int index) {
    return title + "/\\/" + std::to_string(index);
}

// The calls that make one control of the table and give it its window's
// font: the creation, the look-up by id and WM_SETFONT.
inline void AppendControlCreation(const ControlRow& row, win::HWND parent, win::HWND control,
                                  win::HFONT font, std::vector<sim::ExpectedCall>* expected) {
    expected->push_back({"CreateWindowExA",
                         {{"exStyle", row.exStyle},
                          {"className", row.className},
                          {"windowName", row.text},
                          {"style", row.style},
                          {"x", row.x},
                          {"y", row.y},
                          {"width", row.width},
                          {"height", row.height},
                          {"parent", parent},
                          {"menu", row.id},
                          {"instance", sim::kModuleInstance},
                          {"param", 0},
                          {"result", control}}});
    expected->push_back({"GetDlgItem", {{"window", parent}, {"id", row.id}, {"result", control}}});
    expected->push_back(
        {"SendMessageA",
         {{"window", control}, {"message", win::WM_SETFONT}, {"wParam", font}, {"lParam", 0}}});
}

// The recorded calls that satisfy the predicate, in their order.
inline std::vector<sim::Call> CallsWhere(const std::function<bool(const sim::Call&)>& keep) {
    std::vector<sim::Call> out;
    for (const sim::Call& c : sim::Calls()) {
        if (keep(c)) out.push_back(c);
    }
    return out;
}

// The program's calls while each matching message was dispatched by a
// recorded loop: from its DispatchMessageA up to that loop's next GetMessageA.
// Calls made inside a message box's own loop stay in the slice that opened it.
inline std::vector<std::vector<sim::Call>> HandlingOf(
    const std::function<bool(const sim::Call&)>& which) {
    const std::vector<sim::Call>& calls = sim::Calls();
    std::vector<std::vector<sim::Call>> out;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "DispatchMessageA" || !which(calls[i])) continue;
        std::vector<sim::Call> handling;
        for (std::size_t j = i + 1; j < calls.size() && calls[j].name != "GetMessageA"; ++j) {
            handling.push_back(calls[j]);
        }
        out.push_back(handling);
    }
    return out;
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetProgramState();
    }

    // Runs the whole program; the test's steps are scheduled with sim::At
    // beforehand. Returns the exit code.
    static int Run() { return sim::RunProgram(ProgramEntry); }

    // Runs the program, calls step once it has started, then closes the
    // main window as a user does with its close box.
    static int RunWith(const std::function<void()>& step, win::DWORD closeAt = 1000) {
        sim::At(1, step);
        sim::At(closeAt, [] { sim::ClickCloseBox(MainWindow()); });
        return Run();
    }

    static win::HWND MainWindow() {
        const auto windows = sim::TopLevelWindowsOfClass("NORMAL0");
        return windows.empty() ? 0 : windows.front();
    }
    static win::HWND MainControl(int id) { return sim::Child(MainWindow(), id); }
};

}  // namespace mikazuki
