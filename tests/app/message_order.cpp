// Plays random message orders against the program on the simulated desktop.
#include "tests/app/message_order.h"

#include <cstddef>
#include <iterator>
#include <random>
#include <sstream>
#include <utility>

#include "behaviours/hover_capture.h"
#include "behaviours/tray.h"
#include "core/captured_windows.h"
#include "platform/sim/sim.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "windows/startup.h"

namespace mikazuki::message_order {

using win::HWND;
using win::LPARAM;
using win::WPARAM;

namespace {

// Other programs' windows the user may capture, away from the program's own.
const sim::ForeignWindowInfo kTargets[] = {
    {"Target A", {20, 480, 220, 600}},
    {"Target B", {720, 470, 960, 600}},
    {"Target C", {400, 620, 620, 740}},
};

// When the first step comes, after the program has started.
constexpr win::DWORD kFirstStepAt = 50;
// How long the program has to settle after the last step, and between the
// steps that close what is still open before the main window is closed.
constexpr win::DWORD kSettle = 300;
constexpr win::DWORD kTidyGap = 100;
constexpr int kTidySteps = 24;
// A program that has not ended this long after its close spins or hangs.
constexpr win::DWORD kEndLimit = 5000;

struct Broken {
    std::string what;
    std::string detail;
};

struct MessageRow {
    Message message;
    const char* name;
};
const MessageRow kMessageNames[] = {
    {Message::kCommand, "kCommand"},
    {Message::kTimer, "kTimer"},
    {Message::kTrayCallback, "kTrayCallback"},
    {Message::kTaskbarCreated, "kTaskbarCreated"},
    {Message::kActivate, "kActivate"},
    {Message::kSysCommand, "kSysCommand"},
    {Message::kClose, "kClose"},
    {Message::kPaint, "kPaint"},
};

struct KindRow {
    Kind kind;
    const char* name;
};
const KindRow kKindNames[] = {
    {Kind::kPost, "kPost"},
    {Kind::kSend, "kSend"},
    {Kind::kPostClick, "kPostClick"},
    {Kind::kClick, "kClick"},
    {Kind::kPickEntry, "kPickEntry"},
    {Kind::kMenu, "kMenu"},
    {Kind::kCloseBox, "kCloseBox"},
    {Kind::kMinimizeBox, "kMinimizeBox"},
    {Kind::kEnterOver, "kEnterOver"},
    {Kind::kHoldEnterOver, "kHoldEnterOver"},
    {Kind::kBoxOk, "kBoxOk"},
    {Kind::kTrayClick, "kTrayClick"},
    {Kind::kTaskbarRestart, "kTaskbarRestart"},
};

const char* const kTargetNames[] = {"kMain", "kAbout", "kMini"};

win::UINT MessageNumber(Message message) {
    switch (message) {
        case Message::kCommand:
            return win::WM_COMMAND;
        case Message::kTimer:
            return win::WM_TIMER;
        case Message::kTrayCallback:
            return kTrayCallbackMessage;
        case Message::kTaskbarCreated:
            return sim::RegisteredMessage("TaskbarCreated");
        case Message::kActivate:
            return win::WM_ACTIVATE;
        case Message::kSysCommand:
            return win::WM_SYSCOMMAND;
        case Message::kClose:
            return win::WM_CLOSE;
        case Message::kPaint:
            return win::WM_PAINT;
    }
    return win::WM_NULL;
}

HWND MainWindow() {
    const auto windows = sim::TopLevelWindowsOfClass(kMainClassName);
    return windows.empty() ? 0 : windows.front();
}

HWND TargetWindow(Target target) {
    HWND window = 0;
    switch (target) {
        case Target::kMain:
            window = MainWindow();
            break;
        case Target::kAbout:
            window = program.aboutWindow;
            break;
        case Target::kMini:
            window = program.miniWindow;
            break;
    }
    return window != 0 && sim::IsWindow(window) ? window : 0;
}

struct Run {
    std::vector<HWND> targets;
};

std::string StateText(const Run& run) {
    std::ostringstream text;
    const HWND main = MainWindow();
    const sim::WindowState state = sim::Window(main);
    text << "at " << sim::Now() << " ms: main window " << (state.enabled ? "enabled" : "disabled")
         << ", " << (sim::IsVisible(main) ? "visible" : "hidden")
         << (state.minimized ? ", minimized" : "") << "; secondary windows open "
         << sim::TopLevelWindowsOfClass(kDialogClassName).size() << ", message boxes open "
         << sim::OpenMessageBoxes().size() << ", the program's loops " << sim::ProgramLoopsRunning()
         << "; tray icons " << sim::TrayIcons().size() << ", keep-visible timer "
         << (sim::FindTimer(main, kKeepVisibleTimer) ? "runs" : "stopped") << "; listed entries "
         << sim::Entries(sim::Child(main, IDC_MAIN_LIST)).size();
    for (std::size_t i = 0; i < run.targets.size(); ++i) {
        text << "; " << kTargets[i].title
             << (sim::IsVisible(run.targets[i]) ? " shown" : " hidden");
    }
    return text.str();
}

void Fail(const Run& run, const std::string& what, const std::string& where) {
    throw Broken{what, where + "; " + StateText(run)};
}

bool Listed(HWND list, const std::string& title) {
    const std::string prefix = title + kLabelSeparator;
    for (const std::string& entry : sim::Entries(list)) {
        if (entry.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// The invariants, once everything queued before now has been handled.
void CheckInvariants(const Run& run, const std::string& where) {
    const HWND main = MainWindow();
    if (main == 0) return;
    const std::size_t secondaries = sim::TopLevelWindowsOfClass(kDialogClassName).size();
    const bool boxOpen = !sim::OpenMessageBoxes().empty();
    if (secondaries == 0 && !boxOpen && !sim::Window(main).enabled) {
        Fail(run, "the main window is disabled with nothing of the program's open over it", where);
    }
    if (!sim::IsVisible(main)) {
        bool icon = false;
        for (const sim::TrayIcon& i : sim::TrayIcons()) icon = icon || i.window == main;
        const bool mini = program.miniWindow != 0 && sim::IsWindow(program.miniWindow);
        if (!icon && !mini && !sim::FindTimer(main, kKeepVisibleTimer)) {
            Fail(run, "the main window is hidden with no way back", where);
        }
    }
    // The main loop and one nested loop for each secondary window.
    if (static_cast<std::size_t>(sim::ProgramLoopsRunning()) != secondaries + 1) {
        Fail(run, "a secondary window without its loop, or a loop without its window", where);
    }
    const HWND list = sim::Child(main, IDC_MAIN_LIST);
    for (std::size_t i = 0; i < run.targets.size(); ++i) {
        if (!sim::IsVisible(run.targets[i]) && !Listed(list, kTargets[i].title)) {
            Fail(run, "a window hidden through the program is not listed", where);
        }
    }
}

void Perform(const Run& run, const Step& step) {
    const HWND window = TargetWindow(step.target);
    const HWND main = MainWindow();
    switch (step.kind) {
        case Kind::kPost:
            if (window)
                win::PostMessageA(window, MessageNumber(step.message), step.wParam, step.lParam);
            break;
        case Kind::kSend:
            if (window) {
                sim::SendFromAnotherThread(window, MessageNumber(step.message), step.wParam,
                                           step.lParam);
            }
            break;
        case Kind::kPostClick:
            if (const HWND control =
                    window ? sim::Child(window, static_cast<int>(step.wParam)) : 0) {
                win::PostMessageA(control, win::WM_LBUTTONDOWN, 1, 0);
                win::PostMessageA(control, win::WM_LBUTTONUP, 0, 0);
            }
            break;
        case Kind::kClick:
            if (window) sim::Click(sim::Child(window, static_cast<int>(step.wParam)));
            break;
        case Kind::kPickEntry:
            if (window && step.target == Target::kMini) {
                sim::ChooseEntry(sim::Child(window, IDC_MINI_LIST), static_cast<int>(step.wParam));
            } else if (window) {
                sim::ClickEntry(sim::Child(window, IDC_MAIN_LIST), static_cast<int>(step.wParam));
            }
            break;
        case Kind::kMenu:
            if (main) sim::ClickMenuItem(main, static_cast<win::UINT>(step.wParam));
            break;
        case Kind::kCloseBox:
            if (window) sim::ClickCloseBox(window);
            break;
        case Kind::kMinimizeBox:
            if (main) sim::ClickMinimizeBox(main);
            break;
        case Kind::kEnterOver:
        case Kind::kHoldEnterOver:
            sim::MoveCursorTo(run.targets[step.wParam % run.targets.size()]);
            if (step.kind == Kind::kEnterOver) {
                sim::PressEnter();
            } else {
                sim::HoldEnter(static_cast<win::DWORD>(step.lParam));
            }
            break;
        case Kind::kBoxOk:
            if (!sim::OpenMessageBoxes().empty()) sim::ClickMessageBoxOk();
            break;
        case Kind::kTrayClick:
            if (main) {
                sim::ClickTrayIcon(main, kTrayIconId,
                                   step.wParam == 0 ? sim::Button::Left : sim::Button::Right);
            }
            break;
        case Kind::kTaskbarRestart:
            sim::RestartTaskbar();
            break;
    }
}

// What a user does at the end to leave: every box answered, every secondary
// window closed, the main window brought back and closed. A main window that
// takes no click is closed from outside, as a session's end closes it.
// A box whose loop waits under a secondary window's ends only after that, so
// the two are taken in turn.
void Tidy(int round) {
    const HWND main = MainWindow();
    if (main == 0) return;
    const auto secondaries = sim::TopLevelWindowsOfClass(kDialogClassName);
    const auto boxes = sim::OpenMessageBoxes();
    if (!boxes.empty() && (round % 2 == 0 || secondaries.empty())) {
        // A box out of the user's reach (hidden through the program, after
        // it was captured) is answered from outside.
        if (!sim::ClickMessageBoxOk()) {
            win::PostMessageA(boxes.back().window, win::WM_COMMAND, win::IDOK, 0);
        }
        return;
    }
    if (!secondaries.empty()) {
        if (!sim::ClickCloseBox(secondaries.front())) {
            sim::SendFromAnotherThread(secondaries.front(), win::WM_CLOSE, 0, 0);
        }
        return;
    }
    if (!sim::IsVisible(main) && !sim::TrayIcons().empty()) {
        sim::ClickTrayIcon(main, kTrayIconId);
        return;
    }
    if (!sim::ClickCloseBox(main)) sim::SendFromAnotherThread(main, win::WM_CLOSE, 0, 0);
}

std::string StepText(std::size_t index, const Step& step) {
    return "before step " + std::to_string(index) + " " + FormatSteps({step});
}

}  // namespace

Outcome RunSteps(const std::vector<Step>& steps) {
    sim::Reset();
    ResetProgramState();
    Run run;
    for (const sim::ForeignWindowInfo& target : kTargets) {
        run.targets.push_back(sim::AddForeignWindow(target));
    }
    win::DWORD at = kFirstStepAt;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        at += steps[i].gap;
        const bool settled = steps[i].gap > 0;
        sim::At(at, [&run, &steps, i, settled] {
            if (settled) CheckInvariants(run, StepText(i, steps[i]));
            Perform(run, steps[i]);
        });
    }
    at += kSettle;
    for (int i = 0; i < kTidySteps; ++i) {
        sim::At(at + i * kTidyGap, [&run, i] {
            CheckInvariants(run, i == 0 ? "after the last step" : "while closing");
            Tidy(i);
        });
    }
    sim::SetTimeLimit(at + kTidySteps * kTidyGap + kEndLimit);

    Outcome outcome;
    try {
        const int exitCode = sim::RunProgram(ProgramEntry);
        if (exitCode != 0) {
            outcome = {true, "the program ended with a code other than 0",
                       "exit code " + std::to_string(exitCode)};
        }
        for (std::size_t i = 0; i < run.targets.size() && !outcome.failed; ++i) {
            if (!sim::IsVisible(run.targets[i])) {
                outcome = {true, "a captured window stayed hidden after the program ended",
                           kTargets[i].title};
            }
        }
    } catch (const Broken& broken) {
        outcome = {true, broken.what, broken.detail};
    } catch (const sim::Error& error) {
        // The desktop's own checks: a runaway or waiting loop, a program that
        // does not end, a request of ours the desktop refuses.
        // Told apart by their words alone: the times in them differ.
        const std::string what = error.what();
        std::string kind;
        for (const char c : what.substr(0, what.find('.'))) {
            const bool digit = c >= '0' && c <= '9';
            if (!digit) {
                kind += c;
            } else if (kind.empty() || kind.back() != 'N') {
                kind += 'N';
            }
        }
        outcome = {true, kind, what};
    }
    return outcome;
}

namespace {

// Each step's kind and message, as often as it is listed.
struct ChoiceRow {
    Kind kind;
    Target target;
    Message message;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages that come from outside, posted or sent alike.
const ChoiceRow kMessages[] = {
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDC_ACTION_BUTTON), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDC_ACTION_BUTTON, 1), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW, 1), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_TRAY), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDC_MAIN_LIST, 1), 0},
    {Kind::kPost, Target::kMain, Message::kCommand, Command(IDC_CAPTURE_CHECK), 0},
    {Kind::kPost, Target::kMain, Message::kTimer, kHoverCaptureTimer, 0},
    {Kind::kPost, Target::kMain, Message::kTimer, kHoverCaptureTimer, 0},
    {Kind::kPost, Target::kMain, Message::kTimer, kHoverCaptureTimer, 0},
    {Kind::kPost, Target::kMain, Message::kTimer, kHoverCaptureTimer, 0},
    {Kind::kPost, Target::kMain, Message::kTimer, kKeepVisibleTimer, 0},
    {Kind::kPost, Target::kMain, Message::kTimer, 7, 0},
    {Kind::kPost, Target::kMain, Message::kTrayCallback, kTrayIconId, win::WM_LBUTTONDOWN},
    {Kind::kPost, Target::kMain, Message::kTrayCallback, kTrayIconId, win::WM_LBUTTONUP},
    {Kind::kPost, Target::kMain, Message::kTrayCallback, kTrayIconId, win::WM_RBUTTONDOWN},
    {Kind::kPost, Target::kMain, Message::kTrayCallback, kTrayIconId, win::WM_MOUSEMOVE},
    {Kind::kPost, Target::kMain, Message::kTaskbarCreated, 0, 0},
    {Kind::kPost, Target::kMain, Message::kActivate, win::WA_ACTIVE, 0},
    {Kind::kPost, Target::kMain, Message::kActivate, win::WA_INACTIVE, 0},
    {Kind::kPost, Target::kMain, Message::kSysCommand, win::SC_MINIMIZE, 0},
    {Kind::kPost, Target::kMain, Message::kSysCommand, win::SC_RESTORE, 0},
    {Kind::kPost, Target::kMain, Message::kPaint, 0, 0},
    {Kind::kPost, Target::kAbout, Message::kCommand, Command(IDC_ABOUT_CLOSE), 0},
    {Kind::kPost, Target::kAbout, Message::kCommand, Command(IDC_ABOUT_CLOSE, 1), 0},
    {Kind::kPost, Target::kAbout, Message::kCommand, Command(IDC_BANNER), 0},
    {Kind::kPost, Target::kAbout, Message::kClose, 0, 0},
    {Kind::kPost, Target::kAbout, Message::kClose, 0, 0},
    {Kind::kPost, Target::kAbout, Message::kPaint, 0, 0},
    {Kind::kPost, Target::kAbout, Message::kActivate, win::WA_ACTIVE, 0},
    {Kind::kPost, Target::kMini, Message::kCommand, Command(IDC_MINI_SHOW), 0},
    {Kind::kPost, Target::kMini, Message::kCommand, Command(IDC_MINI_HIDE), 0},
    {Kind::kPost, Target::kMini, Message::kCommand, Command(IDC_MINI_LIST, 1), 0},
    {Kind::kPost, Target::kMini, Message::kClose, 0, 0},
    {Kind::kPost, Target::kMini, Message::kClose, 0, 0},
    {Kind::kPost, Target::kMini, Message::kActivate, win::WA_ACTIVE, 0},
};

// The user's hand, and clicks posted to controls.
const ChoiceRow kUserSteps[] = {
    {Kind::kMenu, Target::kMain, Message::kCommand, IDM_ABOUT, 0},
    {Kind::kMenu, Target::kMain, Message::kCommand, IDM_MINI_WINDOW, 0},
    {Kind::kMenu, Target::kMain, Message::kCommand, IDM_TRAY, 0},
    {Kind::kClick, Target::kMain, Message::kCommand, IDC_CAPTURE_CHECK, 0},
    {Kind::kClick, Target::kMain, Message::kCommand, IDC_CAPTURE_CHECK, 0},
    {Kind::kClick, Target::kMain, Message::kCommand, IDC_ACTION_BUTTON, 0},
    {Kind::kClick, Target::kMain, Message::kCommand, IDC_SHOW_RADIO, 0},
    {Kind::kClick, Target::kMain, Message::kCommand, IDC_VANISH_RADIO, 0},
    {Kind::kClick, Target::kAbout, Message::kCommand, IDC_ABOUT_CLOSE, 0},
    {Kind::kClick, Target::kAbout, Message::kCommand, IDC_BANNER, 0},
    {Kind::kClick, Target::kMini, Message::kCommand, IDC_MINI_SHOW, 0},
    {Kind::kClick, Target::kMini, Message::kCommand, IDC_MINI_HIDE, 0},
    {Kind::kPostClick, Target::kMain, Message::kCommand, IDC_CAPTURE_CHECK, 0},
    {Kind::kPostClick, Target::kMain, Message::kCommand, IDC_CAPTURE_CHECK, 0},
    {Kind::kPostClick, Target::kMain, Message::kCommand, IDC_CAPTURE_CHECK, 0},
    {Kind::kPostClick, Target::kMain, Message::kCommand, IDC_ACTION_BUTTON, 0},
    {Kind::kPostClick, Target::kMain, Message::kCommand, IDC_VANISH_RADIO, 0},
    {Kind::kPostClick, Target::kAbout, Message::kCommand, IDC_ABOUT_CLOSE, 0},
    {Kind::kPostClick, Target::kMini, Message::kCommand, IDC_MINI_HIDE, 0},
    {Kind::kPickEntry, Target::kMain, Message::kCommand, 0, 0},
    {Kind::kPickEntry, Target::kMain, Message::kCommand, 1, 0},
    {Kind::kPickEntry, Target::kMini, Message::kCommand, 0, 0},
    {Kind::kPickEntry, Target::kMini, Message::kCommand, 1, 0},
    {Kind::kCloseBox, Target::kAbout, Message::kClose, 0, 0},
    {Kind::kCloseBox, Target::kMini, Message::kClose, 0, 0},
    {Kind::kMinimizeBox, Target::kMain, Message::kSysCommand, 0, 0},
    {Kind::kEnterOver, Target::kMain, Message::kCommand, 0, 0},
    {Kind::kEnterOver, Target::kMain, Message::kCommand, 1, 0},
    {Kind::kEnterOver, Target::kMain, Message::kCommand, 2, 0},
    {Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 0, 120},
    {Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 1, 300},
    {Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 0, 1000},
    {Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 2, 40},
    {Kind::kBoxOk, Target::kMain, Message::kCommand, 0, 0},
    {Kind::kBoxOk, Target::kMain, Message::kCommand, 0, 0},
    {Kind::kTrayClick, Target::kMain, Message::kTrayCallback, 0, 0},
    {Kind::kTrayClick, Target::kMain, Message::kTrayCallback, 0, 0},
    {Kind::kTrayClick, Target::kMain, Message::kTrayCallback, 1, 0},
    {Kind::kTaskbarRestart, Target::kMain, Message::kTaskbarCreated, 0, 0},
};

// A step that opens or closes a secondary window.
bool OpensOrCloses(const ChoiceRow& row) {
    const WPARAM id = row.wParam & 0xFFFF;
    const bool openCommand =
        row.target == Target::kMain && row.message == Message::kCommand &&
        (id == IDM_ABOUT || id == IDM_MINI_WINDOW) &&
        (row.kind == Kind::kPost || row.kind == Kind::kSend || row.kind == Kind::kMenu);
    return openCommand || row.message == Message::kClose || row.kind == Kind::kCloseBox;
}

}  // namespace

std::vector<Step> RandomSteps(std::uint32_t seed, int count) {
    // The engine's numbers are the same on every library; its distributions
    // are not, so the choices are taken by remainder.
    std::mt19937 random(seed);
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const auto message = [&below] {
        ChoiceRow row = kMessages[below(std::size(kMessages))];
        if (below(2) == 0) row.kind = Kind::kSend;
        return row;
    };
    std::vector<Step> steps;
    while (static_cast<int>(steps.size()) < count) {
        win::DWORD gap = 0;
        const std::size_t timing = below(20);
        if (timing >= 7 && timing < 14) gap = 1 + static_cast<win::DWORD>(below(15));
        if (timing >= 14) gap = 16 + static_cast<win::DWORD>(below(250));
        const ChoiceRow row = below(2) == 0 ? message() : kUserSteps[below(std::size(kUserSteps))];
        steps.push_back({gap, row.kind, row.target, row.message, row.wParam, row.lParam});
        // Often messages come between the steps of an opening or a closing:
        // sent at the same moment, they are handled in the next wait of
        // whichever loop runs then, before anything posted.
        if (!OpensOrCloses(row) || below(2) == 0) continue;
        for (std::size_t i = 1 + below(3); i > 0; --i) {
            const ChoiceRow between = message();
            steps.push_back(
                {0, Kind::kSend, between.target, between.message, between.wParam, between.lParam});
        }
    }
    steps.resize(static_cast<std::size_t>(count));
    return steps;
}

std::vector<Step> Shrink(const std::vector<Step>& steps, const std::string& broken) {
    std::vector<Step> shortest = steps;
    const auto stillBreaks = [&broken](const std::vector<Step>& candidate) {
        const Outcome outcome = RunSteps(candidate);
        return outcome.failed && outcome.broken == broken;
    };
    std::size_t chunk = shortest.size() / 2;
    while (chunk >= 1) {
        bool removed = false;
        for (std::size_t start = 0; start < shortest.size();) {
            std::vector<Step> candidate = shortest;
            const std::size_t end = std::min(start + chunk, candidate.size());
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(start),
                            candidate.begin() + static_cast<std::ptrdiff_t>(end));
            if (stillBreaks(candidate)) {
                shortest = std::move(candidate);
                removed = true;
            } else {
                start += chunk;
            }
        }
        if (!removed) chunk /= 2;
    }
    return shortest;
}

std::string FormatSteps(const std::vector<Step>& steps) {
    std::ostringstream text;
    for (const Step& step : steps) {
        const char* kind = "?";
        for (const KindRow& row : kKindNames) {
            if (row.kind == step.kind) kind = row.name;
        }
        const char* message = "?";
        for (const MessageRow& row : kMessageNames) {
            if (row.message == step.message) message = row.name;
        }
        text << "{" << step.gap << ", Kind::" << kind
             << ", Target::" << kTargetNames[static_cast<int>(step.target)]
             << ", Message::" << message << ", " << step.wParam << ", " << step.lParam << "},\n";
    }
    return text.str();
}

std::string PlaySeed(std::uint32_t seed, int count) {
    const std::vector<Step> steps = RandomSteps(seed, count);
    const Outcome outcome = RunSteps(steps);
    if (!outcome.failed) return "";
    const std::vector<Step> shortest = Shrink(steps, outcome.broken);
    return "seed " + std::to_string(seed) + ": " + outcome.broken + "\n  " +
           RunSteps(shortest).detail + "\nshortest sequence:\n" + FormatSteps(shortest);
}

}  // namespace mikazuki::message_order
