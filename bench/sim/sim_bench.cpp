// Counts the instructions of the program's own work on the simulated desktop,
// for valgrind's callgrind (bench/callgrind.sh runs it):
//   - one tick of the hover-capture timer with Enter up, dispatched by the main
//     loop, and each timer's handler alone;
//   - one idle second of the main loop;
//   - one capture with an empty table and with 1000 entries;
//   - opening the mini window with 1, 10, 100, 1000 and 10001 entries.
// The measured captures go through the program's own tick; the entries in
// between are filled in straight, as captures leave them.
// Each measured span is collected alone and dumped under its name, so every
// dump file holds exactly one span. Outside callgrind the client requests do
// nothing and the program just runs the same scenario (a quick self-check).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include "behaviours/hover_capture.h"
#include "behaviours/secondary_host.h"
#include "behaviours/tray.h"
#include "core/captured_windows.h"
#include "platform/sim/sim.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "windows/main_window.h"
#include "windows/startup.h"

namespace {

using win::HWND;

// The window that every capture takes (the same title as on the Wine desktop).
const char kTargetTitle[] = "ベンチマーク用ターゲット";
constexpr win::DWORD kStartAt = 1;
constexpr win::DWORD kMaxVirtualMs = 60 * 60 * 1000;
constexpr int kIdleSecondMs = 1000;
// Entry counts for which the mini window is opened, ascending.
const std::vector<int> kMiniSizes = {1, 10, 100, 1000, 10001};
constexpr int kCaptureWithEntries = 1000;
constexpr int kRepeatedCaptures = 3;

int failures = 0;
HWND target = 0;
// The first run of the scenario only warms up (lazy binding of library calls,
// first allocations); the second is measured.
bool measuring = false;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "sim_bench: FAILED: %s\n", what.c_str());
    ++failures;
}

// A measured span: collected alone, then dumped under its name.
struct Span {
    explicit Span(const char* spanName) : name(spanName) {
        sim::ClearCalls();
        if (measuring) CALLGRIND_TOGGLE_COLLECT;
    }
    void End() {
        if (ended) return;
        ended = true;
        if (!measuring) return;
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name.c_str());
        std::printf("span %s\n", name.c_str());
    }
    ~Span() { End(); }
    std::string name;
    bool ended = false;
};

HWND Main() { return mikazuki::program.mainWindow; }
HWND Control(int id) { return sim::Child(Main(), id); }

win::DWORD NextDue(win::UINT_PTR id) {
    const auto timer = sim::FindTimer(Main(), id);
    return timer ? timer->nextDue : 0;
}

// Lets the loop handle every tick that falls due in the next few milliseconds,
// so that a span measured from here on meets no tick it did not ask for.
void LetDueTicksPass() {
    const win::DWORD soon = sim::Now() + 2;
    win::DWORD last = sim::Now();
    for (win::UINT_PTR id : {mikazuki::kHoverCaptureTimer, mikazuki::kKeepVisibleTimer}) {
        const win::DWORD due = NextDue(id);
        if (due != 0 && due <= soon && due > last) last = due;
    }
    if (last > sim::Now()) sim::RunFor(last - sim::Now());
}

// One capture of the target through the hover-capture tick: the box checked,
// Enter down, the tick; the success box is closed by the user 1 ms later.
void CaptureOnce() {
    win::SendMessageA(Control(IDC_CAPTURE_CHECK), win::BM_SETCHECK, win::BST_CHECKED, 0);
    sim::EnterDown();
    sim::After(1, [] { sim::ClickMessageBoxOk(); });
    win::SendMessageA(Main(), win::WM_TIMER, mikazuki::kHoverCaptureTimer, 0);
    sim::EnterUp();
}

// Brings the table and the main list to `count` entries of the target, as that
// many captures leave them, without the success boxes in between: the filling
// is not measured, and the simulated desktop's cost per message grows with
// every window it has ever made.
void FillUntil(int count) {
    const HWND list = Control(IDC_MAIN_LIST);
    while (mikazuki::CapturedCount() < count) {
        const int slot = mikazuki::CapturedCount();
        mikazuki::StoreCandidateHandle(target);
        const std::string label = mikazuki::FormatEntryLabel(kTargetTitle, slot);
        win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(label.c_str()));
        mikazuki::CommitCandidateHandle();
    }
    sim::ClearCalls();
}

void MeasureCapture(const std::string& name) {
    LetDueTicksPass();
    const int before = mikazuki::CapturedCount();
    {
        Span span(name.c_str());
        CaptureOnce();
    }
    Check(mikazuki::CapturedCount() == before + 1, name + ": one entry added");
    Check(sim::Entries(Control(IDC_MAIN_LIST)).size() == static_cast<std::size_t>(before + 1),
          name + ": main list holds every entry");
}

// Opens the mini window with the menu command; the span ends once its nested
// loop waits, and the user then closes it.
void MeasureMiniWindow(int entries) {
    LetDueTicksPass();
    const std::string name = "mini-open-" + std::to_string(entries);
    Span span(name.c_str());
    std::size_t listed = 0;
    sim::After(1, [&] {
        span.End();
        listed = sim::Entries(sim::Child(mikazuki::program.miniWindow, IDC_MINI_LIST)).size();
        sim::ClickCloseBox(mikazuki::program.miniWindow);
    });
    win::SendMessageA(Main(), win::WM_COMMAND, IDM_MINI_WINDOW, 0);
    Check(listed == static_cast<std::size_t>(entries),
          name + ": the drop-down list holds " + std::to_string(listed) + " entries");
}

void OpenMiniWindowOnce() {
    LetDueTicksPass();
    sim::After(1, [] { sim::ClickCloseBox(mikazuki::program.miniWindow); });
    win::SendMessageA(Main(), win::WM_COMMAND, IDM_MINI_WINDOW, 0);
}

// Everything after the timer measurements, from inside one scheduled action.
void CapturesAndMiniWindows() {
    // Once unmeasured: the first opening also pays for the desktop's first
    // combo box, which is no cost of the entries.
    OpenMiniWindowOnce();
    MeasureCapture("capture-empty-table");
    for (int size : kMiniSizes) {
        FillUntil(size);
        MeasureMiniWindow(size);
        if (size == kCaptureWithEntries) {
            // Three in a row: a single one can meet a one-off cost of the
            // simulated desktop's allocations.
            for (int i = 0; i < kRepeatedCaptures; ++i) {
                MeasureCapture("capture-" + std::to_string(size + i) + "-entries");
            }
        }
    }
    sim::ClickCloseBox(Main());
}

void ScheduleScenario() {
    sim::At(kStartAt, [] {
        Check(Main() != 0, "the main window exists");
        target = sim::AddForeignWindow({kTargetTitle, {500, 400, 800, 600}});
        sim::MoveCursorTo(target);

        // One tick of timer 0 alone, as the main loop dispatches it: from just
        // after a tick of timer 0 to just after the next, with timer 1 not due.
        win::DWORD due0 = NextDue(mikazuki::kHoverCaptureTimer);
        const win::DWORD due1 = NextDue(mikazuki::kKeepVisibleTimer);
        while (due0 + mikazuki::kHoverCapturePeriod == due1 || due0 == due1) {
            due0 += mikazuki::kHoverCapturePeriod;
        }
        static Span* tick = nullptr;
        sim::At(due0 + 1, [] { tick = new Span("tick-enter-up-main-loop"); });
        sim::At(due0 + mikazuki::kHoverCapturePeriod + 1, [] {
            delete tick;
            // The handlers alone, as sent messages.
            {
                Span span("tick0-handler");
                win::SendMessageA(Main(), win::WM_TIMER, mikazuki::kHoverCaptureTimer, 0);
            }
            {
                Span span("tick1-handler");
                win::SendMessageA(Main(), win::WM_TIMER, mikazuki::kKeepVisibleTimer, 0);
            }
            static Span* idle = nullptr;
            idle = new Span("idle-second-main-loop");
            sim::After(kIdleSecondMs, [] {
                delete idle;
                sim::After(1, CapturesAndMiniWindows);
            });
        });
    });
}

// One run of the program through the whole scenario; false when it went wrong.
bool RunScenario() {
    sim::Reset();
    mikazuki::ResetProgramState();
    sim::SetTimeLimit(kMaxVirtualMs);
    ScheduleScenario();
    int code = -1;
    try {
        code = sim::RunProgram(mikazuki::ProgramEntry);
    } catch (const sim::Error& e) {
        std::fprintf(stderr, "sim_bench: %s\n", e.what());
        return false;
    }
    Check(code == 0, "the program ended with exit code 0");
    Check(mikazuki::CapturedCount() == kMiniSizes.back(), "every entry is in the table");
    return failures == 0;
}

}  // namespace

int main() {
    if (!RunScenario()) return 1;
    measuring = true;
    if (!RunScenario()) return 1;
    std::printf("sim_bench: done, %d entries in the table\n", mikazuki::CapturedCount());
    return 0;
}
