// The message queue on the virtual clock: timers at their moments, scripted
// actions, the guards, the harness, and a crash's end.
#include <functional>
#include <string>

#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using QueueTest = DesktopTest;

// Takes the next message without dispatching it, so it reaches no window procedure. GetMessageA's
// result is dropped, and a caller can tell a quit only by m.message.
MSG Next() {
    MSG m{};
    GetMessageA(&m, 0, 0, 0);
    return m;
}

// The ticks of two timers at their moments of the virtual clock.
TEST_F(QueueTest, TimersTickOnTheVirtualClockWithTheirIdInWParam) {
    HWND w = MakeTop();
    // Handles what creating the window left in the queue without moving the clock from 0;
    // otherwise Next could return one of those messages before the first tick.
    sim::RunFor(0);
    SetTimer(w, 0, 10, nullptr);
    SetTimer(w, 1, 25, nullptr);
    std::vector<std::pair<DWORD, WPARAM>> ticks;
    // Seven messages cover 50 ms: the 10 ms timer ticks five times and the 25 ms timer twice. Both
    // are due at 50, and the expected order there is timer 0 first.
    for (int i = 0; i < 7; ++i) {
        MSG m = Next();
        ASSERT_EQ(m.message, WM_TIMER);
        ticks.emplace_back(sim::Now(), m.wParam);
    }
    std::vector<std::pair<DWORD, WPARAM>> expected = {{10, 0}, {20, 0}, {25, 1}, {30, 0},
                                                      {40, 0}, {50, 0}, {50, 1}};
    EXPECT_EQ(ticks, expected);
}

// Stays here: the restarted period is a moment of the virtual clock, which
// real time under Wine cannot pin.
TEST_F(QueueTest, SetTimerAgainRestartsThePeriodAndKillTimerStopsIt) {
    HWND w = MakeTop();
    sim::RunFor(0);
    SetTimer(w, 7, 100, nullptr);
    sim::Elapse(90);
    EXPECT_EQ(SetTimer(w, 7, 100, nullptr), 7u);  // replaces: the next tick is 100 ms from now
    EXPECT_EQ(sim::Timers().size(), 1u);
    // The wait ends at 90 + 100 = 190; had the old period gone on, the tick would have come at
    // 100.
    Next();
    EXPECT_EQ(sim::Now(), 190u);
    EXPECT_EQ(KillTimer(w, 7), TRUE);
    EXPECT_EQ(KillTimer(w, 7), FALSE);
    // Gives the last Next something to end its wait, since waiting with no timer, action or
    // message is an error. A surviving timer would have ticked at 290, well before 1000.
    sim::At(1000, [] { PostMessageA(0, WM_USER, 0, 0); });
    MSG m = Next();
    EXPECT_EQ(m.message, WM_USER) << "no tick after KillTimer";
}

// Stays here: the kept beat is a moment of the virtual clock, which real time
// under Wine cannot pin (the one tick is QueueTest.ALateTimerGivesOneTick of
// the conformance suite).
TEST_F(QueueTest, ALateTimerGivesOneTickAndKeepsItsBeat) {
    HWND w = MakeTop();
    sim::RunFor(0);
    SetTimer(w, 1, 10, nullptr);
    sim::Elapse(55);  // the program was busy for five periods
    MSG m = Next();
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(sim::Now(), 55u);
    m = Next();
    EXPECT_EQ(m.message, WM_TIMER);
    // 60 is a multiple of the period counted from the start at 0; a period counted from the late
    // delivery would give 65.
    EXPECT_EQ(sim::Now(), 60u) << "no pile-up: the next tick is the next period";
}

TEST_F(QueueTest, GetMessageAdvancesTheClockToTheNextActionInsteadOfSleeping) {
    std::vector<DWORD> ranAt;
    // Nothing is queued, so GetMessageA has to jump to 300 and run the actions itself. The posted
    // message is what lets it return; the second action still runs before that return.
    sim::At(300, [&] {
        ranAt.push_back(sim::Now());
        PostMessageA(0, WM_USER, 0, 0);
    });
    sim::At(300, [&] { ranAt.push_back(sim::Now() + 1); });  // same moment: in order
    MSG m = Next();
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(ranAt, (std::vector<DWORD>{300, 301}));
}

bool nestedRunning = false;

// Answers WM_USER by running a whole message loop before it returns, so the DispatchMessageA that
// delivered it stays blocked until a WM_QUIT arrives. Entries logged here carry 1 in wParam.
LRESULT NestingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        // A nested loop, as a modal window runs it.
        nestedRunning = true;
        MSG m{};
        while (GetMessageA(&m, 0, 0, 0)) {
            Log().push_back({window, m.message, 1, 0});
            DispatchMessageA(&m);
        }
        nestedRunning = false;
        // The loop stops on WM_QUIT without logging it, so the end of the nested loop is written
        // down by hand for the test to find as the last entry.
        Log().push_back({window, WM_QUIT, 1, 0});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(QueueTest, ScheduledActionsRunInsideWhicheverLoopWaits) {
    ASSERT_NE(RegisterTestClass("Nesting", NestingProc), 0);
    HWND w = CreateWindowExA(0, "Nesting", "n", WS_CAPTION, 0, 0, 10, 10, 0, 0, 0, nullptr);
    bool insideNested = false;
    nestedRunning = false;
    sim::At(50, [&] {
        insideNested = nestedRunning;
        PostMessageA(0, WM_QUIT, 3, 0);  // ends the nested loop only
    });
    // Due after the quit at 50, so the nested loop must not see it: it is left for the outer Next,
    // which shows that the quit was used up by the inner loop.
    sim::At(60, [&] { PostMessageA(0, WM_USER + 5, 0, 0); });
    PostMessageA(w, WM_USER, 0, 0);
    MSG m = Next();
    ASSERT_EQ(m.message, WM_USER);
    DispatchMessageA(&m);  // runs the nested loop until the quit at 50 ms
    EXPECT_EQ(sim::Now(), 50u);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().message, WM_QUIT);
    EXPECT_FALSE(nestedRunning);
    m = Next();  // the outer loop goes on
    EXPECT_EQ(m.message, WM_USER + 5);
    EXPECT_TRUE(insideNested);
}

// A message box in place of the nested loop for WM_USER + 1.
LRESULT BoxingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        MessageBoxA(window, "box", "box", MB_OK);
        return 0;
    }
    return NestingProc(window, message, wParam, lParam);
}

// The read-back of the program's loops: each GetMessageA loop counts while it
// runs, a message box's loop does not, and a loop that ended inside a sent
// message is gone as soon as the wait it ran in goes on.
TEST_F(QueueTest, TheProgramsLoopsAreTheGetMessageLoopsNowRunning) {
    ASSERT_NE(RegisterTestClass("Boxing", BoxingProc), 0);
    HWND w = CreateWindowExA(0, "Boxing", "b", WS_CAPTION, 0, 0, 10, 10, 0, 0, 0, nullptr);
    std::vector<int> loops;
    const auto note = [&loops] { loops.push_back(sim::ProgramLoopsRunning()); };
    sim::At(50, [&] {
        note();
        sim::SendFromAnotherThread(w, WM_USER + 1, 0, 0);
    });
    sim::At(60, [&] {
        note();
        sim::ClickMessageBoxOk();
    });
    sim::At(70, [&] {
        note();
        PostMessageA(0, WM_QUIT, 0, 0);
    });
    sim::At(80, [&] {
        note();
        sim::SendFromAnotherThread(w, WM_USER, 0, 0);
    });
    sim::At(90, [&] {
        note();
        PostMessageA(0, WM_QUIT, 0, 0);
    });
    sim::At(100, [&] {
        note();
        PostMessageA(0, WM_USER + 5, 0, 0);
    });
    PostMessageA(w, WM_USER, 0, 0);
    MSG m = Next();
    DispatchMessageA(&m);  // the nested loop, until the quit at 70 ms
    m = Next();            // the nested loop of the sent message runs inside this wait
    EXPECT_EQ(m.message, WM_USER + 5);
    EXPECT_EQ(loops, (std::vector<int>{2, 2, 2, 1, 2, 1}));
}

TEST_F(QueueTest, ALoopWithNothingToWaitForFailsLoudly) {
    MakeTop();
    sim::RunFor(0);
    MSG m{};
    try {
        GetMessageA(&m, 0, 0, 0);
        FAIL() << "GetMessageA returned";
    } catch (const sim::Error& e) {
        EXPECT_NE(std::string(e.what()).find("waits for ever"), std::string::npos) << e.what();
    }
}

TEST_F(QueueTest, PassingTheTimeLimitFailsLoudly) {
    HWND w = MakeTop();
    sim::RunFor(0);
    // A tick every 1000 ms keeps the loop supplied for ever, so the error for having nothing to
    // wait for cannot step in and only the limit can stop it.
    SetTimer(w, 1, 1000, nullptr);
    sim::SetTimeLimit(5000);
    MSG m{};
    try {
        while (GetMessageA(&m, 0, 0, 0)) {
        }
        FAIL() << "the loop ended";
    } catch (const sim::Error& e) {
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
    EXPECT_LE(sim::Now(), 5000u);
}

// Returning 0 without BeginPaint or DefWindowProcA leaves the window's update region in place, so
// WM_PAINT is produced again for as long as messages are asked for.
LRESULT NeverPaintsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) return 0;  // never validates
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(QueueTest, ARunawayLoopFailsLoudly) {
    ASSERT_NE(RegisterTestClass("NeverPaints", NeverPaintsProc), 0);
    CreateWindowExA(0, "NeverPaints", "p", kTopStyle, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // There is always another WM_PAINT due, so RunFor would never get through its 10 ms without a
    // guard.
    EXPECT_THROW(sim::RunFor(10), sim::Error);
}

// What the program never asks for is not modelled, and asking for it stops the
// test rather than giving an answer the real system would not give.
TEST_F(QueueTest, WhatTheDesktopDoesNotModelFailsLoudly) {
    // Win32's GWL_STYLE and SW_SHOWMINIMIZED, which no name of the desktop gives.
    constexpr int kStyleIndex = -16;
    constexpr int kShowMinimized = 2;
    const HWND w = MakeTop();
    const HWND sortedList = MakeChild(w, "LISTBOX", 1, LBS_SORT);
    const HWND sortedCombo = MakeChild(w, "COMBOBOX", 2, CBS_DROPDOWNLIST | CBS_SORT);
    PostMessageA(w, WM_USER, 0, 0);
    struct Row {
        const char* name;
        std::function<void()> ask;
        const char* said;
    };
    const Row rows[] = {
        {"a window filter",
         [w] {
             MSG m{};
             GetMessageA(&m, w, 0, 0);
         },
         "filters"},
        {"a message filter",
         [] {
             MSG m{};
             GetMessageA(&m, 0, WM_USER, WM_USER);
         },
         "filters"},
        {"a sorted list box",
         [sortedList] { SendMessageA(sortedList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b")); },
         "sorted"},
        {"a sorted combo box",
         [sortedCombo] {
             SendMessageA(sortedCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
         },
         "sorted"},
        {"a changed tray icon",
         [w] {
             NOTIFYICONDATAA icon{};
             icon.cbSize = sizeof icon;
             icon.hWnd = w;
             Shell_NotifyIconA(NIM_MODIFY, &icon);
         },
         "not modelled"},
        {"a thread timer", [] { SetTimer(0, 1, 10, nullptr); }, "thread timers"},
        {"a post to every window", [] { PostMessageA(HWND_BROADCAST, WM_USER, 0, 0); },
         "broadcast"},
        {"a window's style by SetWindowLongA",
         [w] { SetWindowLongA(w, kStyleIndex, static_cast<LONG_PTR>(kTopStyle)); },
         "GWL_WNDPROC only"},
        {"a three-state button",
         [w] {
             const HWND button = MakeChild(w, "BUTTON", 3, BS_AUTO3STATE);
             Send(button, BM_GETCHECK);
         },
         "three-state"},
        {"a window shown minimized", [w] { ShowWindow(w, kShowMinimized); },
         "ShowWindow is modelled for"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.ask();
            ADD_FAILURE() << "answered";
        } catch (const sim::Error& e) {
            EXPECT_NE(std::string(e.what()).find(row.said), std::string::npos) << e.what();
        }
    }
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER) << "the refused calls took nothing from the queue";
}

TEST_F(QueueTest, GetMessageCanBeMadeToFailForTheNextCalls) {
    PostMessageA(0, WM_USER, 0, 0);
    // Starts with call 1 and lasts for 2 calls: the first and second return -1, and the third goes
    // through.
    sim::FailCall("GetMessageA", 1, 2);
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), -1);
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), -1);
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER) << "the failed calls took nothing from the queue";
}

void EntryThatExits() {
    PostQuitMessage(0);
    MSG m{};
    while (GetMessageA(&m, 0, 0, 0) > 0) {
    }
    // The loop ends on the quit with 0 in wParam, so the code is 0 + 3 = 3. The added 3 tells it
    // from the quit code.
    ExitProcess(static_cast<UINT>(m.wParam) + 3);
}

void EntryThatReturns() {}

TEST_F(QueueTest, RunProgramReturnsTheExitCode) {
    EXPECT_EQ(sim::RunProgram(EntryThatExits), 3);
    EXPECT_EQ(sim::ExitCode(), std::optional<UINT>(3));
    EXPECT_THROW(sim::RunProgram(EntryThatReturns), sim::Error);
}

TEST_F(QueueTest, RunForHandlesWhatIsDueAndStopsAtTheQuit) {
    HWND w = MakeTop();
    SetTimer(w, 1, 10, nullptr);
    Log().clear();
    EXPECT_FALSE(sim::RunFor(30));
    EXPECT_EQ(sim::Now(), 30u);
    EXPECT_EQ(Only({WM_TIMER}).size(), 3u) << "ticks at 10, 20 and 30";
    // Set at 30, so it runs at 35; the next RunFor stops there although it was allowed to go on to
    // 130.
    sim::After(5, [] { PostQuitMessage(4); });
    EXPECT_TRUE(sim::RunFor(100));
    EXPECT_EQ(sim::Now(), 35u);
    EXPECT_TRUE(sim::QuitPending()) << "the quit is left for the program's loop";
    EXPECT_EQ(sim::QuitCode(), 4);
    // With the quit left pending, a further pump stops at once.
    EXPECT_TRUE(sim::RunFor(100));
    EXPECT_EQ(sim::Now(), 35u);
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE);
    // GetMessageA above has taken the quit, so pumping works again. Three ticks are logged
    // already; those at 40 and 50 make five, which is where the clock stops.
    EXPECT_TRUE(sim::RunUntil([] { return Only({WM_TIMER}).size() == 5; }, 100));
    EXPECT_EQ(sim::Now(), 50u);
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

using SimTest = DesktopTest;

// The unhandled-exception filter's answer decides what follows the crash.
struct CrashRow {
    // Becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    LONG answer;
    sim::CrashEnd end;
};

void PrintTo(const CrashRow& row, std::ostream* out) { *out << row.name; }

// A global, because the filter is a plain function with no room for a test's own data. Set it
// before the crash; the value stays from one test to the next.
LONG filterAnswer;
int filterRuns;
LONG AnsweringFilter(void*) {
    ++filterRuns;
    return filterAnswer;
}

class CrashTest : public DesktopTest, public ::testing::WithParamInterface<CrashRow> {};

TEST_P(CrashTest, TheFiltersAnswerHandsTheCrashOnOrSwallowsIt) {
    const CrashRow& row = GetParam();
    filterAnswer = row.answer;
    filterRuns = 0;
    EXPECT_EQ(sim::CrashEnd::kNone, sim::LastCrashEnd());
    SetUnhandledExceptionFilter(AnsweringFilter);
    try {
        // Leaves by a ProcessExit exception rather than by ending the test process, which is why
        // the checks after the catch can still run.
        sim::CrashProgram(EXCEPTION_INT_DIVIDE_BY_ZERO);
        FAIL() << "the process went on";
    } catch (const sim::ProcessExit& exit) {
        EXPECT_EQ(EXCEPTION_INT_DIVIDE_BY_ZERO, exit.code);
    }
    EXPECT_EQ(1, filterRuns);
    // The one check that tells the rows apart: both answers end the process with the exception's
    // code.
    EXPECT_EQ(row.end, sim::LastCrashEnd());
    EXPECT_EQ(EXCEPTION_INT_DIVIDE_BY_ZERO, sim::ExitCode());
}

INSTANTIATE_TEST_SUITE_P(Answers, CrashTest,
                         ::testing::Values(CrashRow{"ContinueSearch", EXCEPTION_CONTINUE_SEARCH,
                                                    sim::CrashEnd::kHandedToSystem},
                                           CrashRow{"ExecuteHandler", EXCEPTION_EXECUTE_HANDLER,
                                                    sim::CrashEnd::kSwallowed}),
                         [](const ::testing::TestParamInfo<CrashRow>& info) {
                             return info.param.name;
                         });

TEST_F(SimTest, ACrashWithoutAFilterGoesToTheSystemAndResumingTheFaultIsAnError) {
    try {
        sim::CrashProgram();
    } catch (const sim::ProcessExit&) {
    }
    EXPECT_EQ(sim::CrashEnd::kHandedToSystem, sim::LastCrashEnd());
    // Continuing would run the faulting instruction again with nothing changed, so the simulation
    // throws its Error here and no ProcessExit.
    filterAnswer = EXCEPTION_CONTINUE_EXECUTION;
    SetUnhandledExceptionFilter(AnsweringFilter);
    EXPECT_THROW(sim::CrashProgram(), sim::Error);
}

}  // namespace
}  // namespace simtest
