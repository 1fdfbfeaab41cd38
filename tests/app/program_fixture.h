// The program on a fresh simulated desktop, with a few steps a user takes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "platform/sim/sim.h"
#include "resources/resource.h"

namespace mikazuki {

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
