// The program on a fresh simulated desktop, with a few steps a user takes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviours/secondary_host.h"
#include "platform/sim/sim.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "state/screen_dpi.h"
#include "state/shared_resources.h"
#include "toolkit/window_helpers.h"
#include "windows/main_window.h"
#include "windows/secondary_windows.h"
#include "windows/startup.h"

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

// The calls of one show or hide request of the user's (or of the restore): a
// hidden window and its root (a top-level window is its own) are marked with
// the program's process id before the request, the window unmarked after a
// show; handle 0 gets the request alone. The root is the window itself
// unless given (0: the window is gone, and no root is marked).
inline void AppendShowRequest(win::HWND window, int command,
                              std::vector<sim::ExpectedCall>* expected,
                              std::optional<win::HWND> givenRoot = std::nullopt) {
    const char* const name = "Mikazuki.HiddenBy";
    const win::HWND root = givenRoot.value_or(window);
    if (window != 0 && command == win::SW_HIDE) {
        expected->push_back({"GetCurrentProcessId", {}});
        expected->push_back(
            {"SetPropA", {{"window", window}, {"name", name}, {"data", sim::kProgramProcessId}}});
        expected->push_back(
            {"GetAncestor", {{"window", window}, {"flags", win::GA_ROOT}, {"result", root}}});
        if (root != 0) {
            expected->push_back({"SetPropA",
                                 {{"window", root},
                                  {"name", "Mikazuki.HidesInside"},
                                  {"data", sim::kProgramProcessId}}});
        }
    }
    expected->push_back({"ShowWindow", {{"window", window}, {"command", command}}});
    if (window != 0 && command != win::SW_HIDE) {
        expected->push_back({"RemovePropA", {{"window", window}, {"name", name}}});
    }
}
inline std::vector<sim::ExpectedCall> ShowRequest(win::HWND window, int command) {
    std::vector<sim::ExpectedCall> expected;
    AppendShowRequest(window, command, &expected);
    return expected;
}
// The restore's show of one captured window: the show request, then the
// root's mark comes off.
inline void AppendRestoreOf(win::HWND window, std::vector<sim::ExpectedCall>* expected,
                            std::optional<win::HWND> givenRoot = std::nullopt) {
    const win::HWND root = givenRoot.value_or(window);
    AppendShowRequest(window, win::SW_SHOWNORMAL, expected);
    if (window == 0) return;
    expected->push_back(
        {"GetAncestor", {{"window", window}, {"flags", win::GA_ROOT}, {"result", root}}});
    expected->push_back({"RemovePropA", {{"window", root}, {"name", "Mikazuki.HidesInside"}}});
}
// The names of those calls, for a record limited to them.
inline const std::vector<std::string>& ShowRequestNames() {
    static const std::vector<std::string> names = {"GetCurrentProcessId", "SetPropA", "GetAncestor",
                                                   "ShowWindow", "RemovePropA"};
    return names;
}

// What making the controls of a window's table looks like: the expected
// calls, in order, and the controls with the fonts they hold now.
struct MadeControls {
    std::vector<sim::ExpectedCall> expected;
    std::vector<win::HWND> controls;
    std::vector<win::HFONT> fonts;
};

template <std::size_t N>
MadeControls ControlsMadeFrom(win::HWND window, const ControlRow (&rows)[N], win::HFONT font) {
    MadeControls made;
    for (const ControlRow& row : rows) {
        const win::HWND control = sim::Child(window, row.id);
        made.controls.push_back(control);
        made.fonts.push_back(sim::FontOf(control));
        AppendControlCreation(row, window, control, font, &made.expected);
    }
    return made;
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

  public:
    static win::HWND MainWindow() {
        const auto windows = sim::TopLevelWindowsOfClass("NORMAL0");
        return windows.empty() ? 0 : windows.front();
    }
    static win::HWND MainControl(int id) { return sim::Child(MainWindow(), id); }
};

// The user's steps, written once for every test of the program. Each acts at
// once, as the user's hand does; sim::At runs one at a given time, and the
// Schedule forms put a whole road in the calendar. They fail the test when
// what the user reaches for is not there, unless the run expects faults (a
// failing call may leave no box to press): then a step finds nothing to do.
namespace user {

// The radio buttons of the main window: "表示" (show) and "消滅" (vanish).
enum class Radio { kShow, kVanish };

// When the steps of a capture come, in ms after the click on the capture box.
struct CaptureTiming {
    win::DWORD point = 20;    // the cursor over the target, Enter pressed
    win::DWORD confirm = 60;  // the report's OK pressed
    bool checkBox = true;     // false: the box is still pressed from before
    bool faultsExpected = false;
};

inline win::HWND MainControl(int id) {
    const win::HWND main = ProgramTest::MainWindow();
    return sim::IsWindow(main) ? sim::Child(main, id) : 0;
}

// "ハンドルを取得する"; with faults expected, only when there and not pressed yet.
inline void CheckCaptureBox(bool faultsExpected = false) {
    const win::HWND box = MainControl(IDC_CAPTURE_CHECK);
    if (!faultsExpected) {
        ASSERT_TRUE(sim::Click(box));
    } else if (sim::IsWindow(box) && sim::CheckState(box) != win::BST_CHECKED) {
        sim::Click(box);
    }
}

inline void PointAndPressEnter(win::HWND target) {
    sim::MoveCursorTo(target);
    sim::PressEnter();
}

// OK on the open report; with faults expected, only when one is open.
inline void ConfirmReport(bool faultsExpected = false) {
    if (!faultsExpected) {
        ASSERT_TRUE(sim::ClickMessageBoxOk());
    } else if (!sim::OpenMessageBoxes().empty()) {
        sim::ClickMessageBoxOk();
    }
}

// A capture as the user makes it: checks the box, points at the window,
// presses Enter and closes the report with its OK button.
inline void ScheduleCapture(win::DWORD at, win::HWND target, CaptureTiming timing = {}) {
    const bool faults = timing.faultsExpected;
    if (timing.checkBox) sim::At(at, [faults] { CheckCaptureBox(faults); });
    sim::At(at + timing.point, [target] { PointAndPressEnter(target); });
    sim::At(at + timing.confirm, [faults] { ConfirmReport(faults); });
}

inline void PickEntry(int index) {
    ASSERT_TRUE(sim::ClickEntry(MainControl(IDC_MAIN_LIST), index));
}

inline void ChooseRadio(Radio radio) {
    ASSERT_TRUE(
        sim::Click(MainControl(radio == Radio::kVanish ? IDC_VANISH_RADIO : IDC_SHOW_RADIO)));
}

// "させる".
inline void PressAction() { ASSERT_TRUE(sim::Click(MainControl(IDC_ACTION_BUTTON))); }

// The entry of the mini window's drop-down list, then "表示" or "非表示".
inline void ChooseMiniEntry(int index) {
    ASSERT_TRUE(sim::ChooseEntry(sim::Child(program.miniWindow, IDC_MINI_LIST), index));
}
inline void PressMiniButton(bool hide) {
    ASSERT_TRUE(sim::Click(sim::Child(program.miniWindow, hide ? IDC_MINI_HIDE : IDC_MINI_SHOW)));
}

// A menu item of the main window: the About window, the mini window, the tray.
inline void ChooseMenuItem(win::UINT item) {
    ASSERT_TRUE(sim::ClickMenuItem(ProgramTest::MainWindow(), item));
}

// The close box of a window (the main window when none is named).
inline void Close(win::HWND window = 0) {
    ASSERT_TRUE(sim::ClickCloseBox(window != 0 ? window : ProgramTest::MainWindow()));
}
inline void ScheduleClose(win::DWORD at) {
    sim::At(at, [] { Close(); });
}

}  // namespace user

}  // namespace mikazuki
