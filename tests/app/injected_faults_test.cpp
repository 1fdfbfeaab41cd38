// One full scenario of the program, run once as it is and then once for every
// platform call it makes that can fail, with that one call failing: the
// program must end, never run on with no way out, never read a list entry
// into a buffer too small for it, and leave no captured window hidden. The
// outcome of every failure is written to a table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "behaviours/secondary_host.h"
#include "behaviours/tray.h"
#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

using win::DWORD;
using win::HWND;

// Right of the main window and below the About window, so that nothing of the
// program covers them.
constexpr win::RECT kAlphaPlace{600, 400, 800, 500};
constexpr win::RECT kBetaPlace{600, 550, 800, 650};
const char kAlphaTitle[] = "Alpha";
const char kBetaTitle[] = "Beta";
const char kDialogClass[] = "NORMALDLG";

// The user's steps, in virtual milliseconds.
constexpr DWORD kFirstLook = 50;
constexpr DWORD kCaptureAlphaAt = 100;
constexpr DWORD kCaptureBetaAt = 200;
constexpr DWORD kHideAt = 300;
constexpr DWORD kMiniAt = 400;
constexpr DWORD kAboutAt = 600;
constexpr DWORD kTrayAt = 800;
constexpr DWORD kExitAt = 1000;
// The user tries to leave every so often until the program has ended...
constexpr DWORD kExitRetryPeriod = 100;
constexpr int kExitAttempts = 10;
// ... and past this a loop is taken to run on with no way out.
constexpr DWORD kScenarioTimeLimit = 4000;

// What one run showed, step by step, as short texts: a run with one call
// failing is described by where it differs from the run without failures.
using Observations = std::vector<std::pair<std::string, std::string>>;

struct ScenarioRun {
    Observations seen;
    HWND alpha = 0;
    HWND beta = 0;
    int exitActions = 0;
    bool ended = false;
    int exitCode = -1;
    bool endedEarly = false;  // before the user's exit step
    std::string error;        // the sim::Error that ended the run, if one did
    std::vector<sim::Call> injected;
    // What a failing call must never cause: no end, another exit code, an
    // entry read into a short buffer, a captured window left hidden. Empty
    // when there was none.
    std::string faults;
};

ScenarioRun* current = nullptr;

void Note(const std::string& key, const std::string& value) {
    current->seen.emplace_back(key, value);
}

std::string Joined(const std::vector<std::string>& parts, const char* between = " ") {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) s += between;
        s += parts[i];
    }
    return s;
}

HWND Main() {
    const auto windows = sim::TopLevelWindowsOfClass("NORMAL0");
    return windows.empty() ? 0 : windows.front();
}

HWND MainChild(int id) { return sim::IsWindow(Main()) ? sim::Child(Main(), id) : 0; }

// A secondary window of the program that the user can see, 0 when none.
HWND OpenSecondary() {
    for (const HWND w : sim::TopLevelWindowsOfClass(kDialogClass)) {
        if (sim::IsVisible(w)) return w;
    }
    return 0;
}

bool HasTrayIcon() {
    for (const sim::TrayIcon& icon : sim::TrayIcons()) {
        if (icon.window == Main() && icon.id == kTrayIconId) return true;
    }
    return false;
}

std::string NameOf(HWND window) {
    if (window == current->alpha) return kAlphaTitle;
    if (window == current->beta) return kBetaTitle;
    if (window == 0) return "0";
    const sim::WindowState state = sim::Window(window);
    return "own " + state.className + (state.id ? " " + std::to_string(state.id) : "");
}

std::string Shown(HWND window) {
    if (!sim::IsWindow(window)) return "gone";
    return sim::IsVisible(window) ? "shown" : "hidden";
}

std::string MenuText(HWND window) {
    std::vector<std::string> popups;
    for (const sim::MenuItem& top : sim::MenuBar(window)) {
        std::vector<std::string> ids;
        for (const sim::MenuItem& item : top.items) ids.push_back(std::to_string(item.id));
        popups.push_back("[" + Joined(ids) + "]");
    }
    return popups.empty() ? "none" : Joined(popups);
}

std::string EntriesText(HWND list) {
    if (!sim::IsWindow(list)) return "no list";
    std::vector<std::string> entries;
    for (const std::string& e : sim::Entries(list)) entries.push_back(sim::Printable(e));
    return "[" + Joined(entries, " | ") + "]";
}

// ---------------------------------------------------------------- the user

// A report left open is closed before anything else is done.
void CloseMessageBoxes() {
    if (!sim::OpenMessageBoxes().empty()) sim::ClickMessageBoxOk();
}

// The box is checked as the user sees it: a click only when it is not pressed already.
void ScheduleCapture(DWORD at, HWND target) {
    sim::At(at - 20, CloseMessageBoxes);
    user::ScheduleCapture(at, target,
                          {/*point=*/20, /*confirm=*/60, /*checkBox=*/true,
                           /*faultsExpected=*/true});
}

// "消滅" on the entry whose label names Beta, when the list shows one: the
// second entry, so that a command reading the wrong entry or slot shows.
void ScheduleHideBeta() {
    sim::At(kHideAt - 20, CloseMessageBoxes);
    sim::At(kHideAt, [] {
        const HWND list = MainChild(IDC_MAIN_LIST);
        if (!sim::IsWindow(list)) return;
        const std::vector<std::string> entries = sim::Entries(list);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].rfind(kBetaTitle, 0) != 0) continue;
            sim::ClickEntry(list, static_cast<int>(i));
            sim::Click(MainChild(IDC_VANISH_RADIO));
            sim::After(20, [] { sim::Click(MainChild(IDC_ACTION_BUTTON)); });
            return;
        }
    });
    sim::At(kHideAt + 80, [] {
        Note("after the hide", "Alpha " + Shown(current->alpha) + ", Beta " + Shown(current->beta));
    });
}

void ScheduleMiniWindow() {
    sim::At(kMiniAt - 20, CloseMessageBoxes);
    sim::At(kMiniAt, [] {
        if (sim::IsWindow(Main())) sim::ClickMenuItem(Main(), IDM_MINI_WINDOW);
    });
    sim::At(kMiniAt + 50, [] {
        const HWND mini = OpenSecondary();
        if (!mini) {
            Note("mini window", "none");
            return;
        }
        const sim::WindowState state = sim::Window(mini);
        Note("mini window", "caption " + sim::Printable(state.title) +
                                (state.topmost ? ", topmost" : "") + ", list " +
                                EntriesText(sim::Child(mini, IDC_MINI_LIST)) + ", main " +
                                Shown(Main()));
    });
    sim::At(kMiniAt + 100, [] {
        if (const HWND mini = OpenSecondary()) sim::ClickCloseBox(mini);
    });
    sim::At(kMiniAt + 180, [] {
        const HWND main = Main();
        std::string after = "main " + Shown(main);
        if (sim::IsWindow(main)) {
            after += sim::Window(main).enabled ? ", enabled" : ", disabled";
            if (!sim::FindTimer(main, kKeepVisibleTimer)) after += ", no keep-visible timer";
        }
        if (OpenSecondary()) after += ", a secondary window still open";
        Note("after the mini window", after);
    });
}

void ScheduleAboutWindow() {
    static std::size_t blitsBefore = 0;
    sim::At(kAboutAt - 20, CloseMessageBoxes);
    sim::At(kAboutAt, [] {
        if (sim::IsWindow(Main())) sim::ClickMenuItem(Main(), IDM_ABOUT);
    });
    // Another window dragged across it: the banner is painted again.
    sim::At(kAboutAt + 40, [] {
        blitsBefore = sim::Blits().size();
        if (const HWND about = OpenSecondary()) sim::Invalidate(about);
    });
    sim::At(kAboutAt + 60, [] {
        const HWND about = OpenSecondary();
        if (!about) {
            Note("About window", "none");
            return;
        }
        const HWND version = sim::Child(about, IDC_ABOUT_VERSION);
        std::vector<std::string> targets;
        const std::vector<sim::Blit> blits = sim::Blits();
        for (std::size_t i = blitsBefore; i < blits.size(); ++i) {
            targets.push_back(blits[i].targetWindow ? NameOf(blits[i].targetWindow)
                                                    : std::string("the screen"));
        }
        Note("About window", "caption " + sim::Printable(sim::Window(about).title) + ", version " +
                                 (version ? sim::Printable(sim::Window(version).title) : "none") +
                                 ", repainted onto [" + Joined(targets, ", ") + "]");
    });
    sim::At(kAboutAt + 100, [] {
        const HWND about = OpenSecondary();
        if (about) sim::Click(sim::Child(about, IDC_ABOUT_CLOSE));
    });
    sim::At(kAboutAt + 180, [] {
        const HWND main = Main();
        std::string after = "main " + Shown(main);
        if (sim::IsWindow(main)) after += sim::Window(main).enabled ? ", enabled" : ", disabled";
        if (OpenSecondary()) after += ", a secondary window still open";
        Note("after the About window", after);
    });
}

void ScheduleTray() {
    sim::At(kTrayAt - 20, CloseMessageBoxes);
    sim::At(kTrayAt, [] {
        if (sim::IsWindow(Main())) sim::ClickMenuItem(Main(), IDM_TRAY);
    });
    sim::At(kTrayAt + 50, [] {
        Note("in the tray",
             std::string(HasTrayIcon() ? "icon" : "no icon") + ", main " + Shown(Main()));
    });
    sim::At(kTrayAt + 100, [] {
        if (HasTrayIcon()) sim::ClickTrayIcon(Main(), kTrayIconId);
    });
    sim::At(kTrayAt + 150, [] {
        Note("out of the tray",
             std::string(HasTrayIcon() ? "icon" : "no icon") + ", main " + Shown(Main()));
    });
}

// The user wants out: closes whatever stands in the way, brings the main
// window back from the tray if need be, and clicks its close box.
void ExitAttempt() {
    if (!sim::OpenMessageBoxes().empty()) {
        sim::ClickMessageBoxOk();
    } else if (const HWND secondary = OpenSecondary()) {
        sim::ClickCloseBox(secondary);
    } else if (!sim::IsWindow(Main())) {
        return;
    } else if (!sim::IsVisible(Main()) && HasTrayIcon()) {
        sim::ClickTrayIcon(Main(), kTrayIconId);
    } else if (!sim::IsVisible(Main())) {
        // In the tray without an icon (its add failed): by design the icon
        // comes with the next taskbar-created message, as after a restart.
        sim::RestartTaskbar();
    } else if (!sim::ClickCloseBox(Main())) {
        return;
    }
    ++current->exitActions;
}

void ScheduleExit() {
    sim::At(kExitAt - 20, [] {
        Note("main list", EntriesText(MainChild(IDC_MAIN_LIST)));
        Note("main window before the exit", Shown(Main()));
    });
    for (int i = 0; i < kExitAttempts; ++i) {
        sim::At(kExitAt + static_cast<DWORD>(i) * kExitRetryPeriod, ExitAttempt);
    }
}

void ScheduleFirstLook() {
    sim::At(kFirstLook, [] {
        const HWND main = Main();
        Note("main window", main ? "made" : "none");
        if (!main) return;
        Note("menu", MenuText(main));
        Note("controls", std::to_string(sim::Children(main).size()));
        Note("fonts", std::to_string(sim::LiveObjects(sim::Object::Font)));
        std::vector<std::string> timers;
        for (const sim::TimerState& t : sim::Timers()) {
            if (t.window == main)
                timers.push_back(std::to_string(t.id) + "/" + std::to_string(t.period) + "ms");
        }
        Note("timers", Joined(timers));
        Note("caption", sim::Printable(sim::Window(main).title));
    });
}

// List texts the program read into a buffer sized by a length query that
// gave less: the list writes the whole entry, so the bytes past the buffer
// were written over whatever lay behind it.
std::vector<std::string> ShortBufferWrites() {
    struct Query {
        win::UINT length;
        win::UINT text;
    };
    const Query kQueries[] = {{win::LB_GETTEXTLEN, win::LB_GETTEXT},
                              {win::CB_GETLBTEXTLEN, win::CB_GETLBTEXT}};
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::int64_t> lengths;
    std::vector<std::string> writes;
    for (const sim::Call& c : sim::Calls()) {
        if (c.name != "SendDlgItemMessageA") continue;
        const auto entry = std::make_tuple(c.Int("window"), c.Int("id"), c.Int("wParam"));
        for (const Query& q : kQueries) {
            if (c.Int("message") == q.length) lengths[entry] = c.result;
            if (c.Int("message") != q.text) continue;
            const auto asked = lengths.find(entry);
            const std::int64_t room = asked == lengths.end() ? -1 : asked->second;
            if (c.result > room) {
                writes.push_back("entry " + std::to_string(std::get<2>(entry)) + " of list " +
                                 std::to_string(std::get<1>(entry)) + ": " +
                                 std::to_string(c.result) + " bytes read into a buffer of " +
                                 std::to_string(room + 1));
            }
        }
    }
    return writes;
}

// The phases of the scenario, to tell where each failable call was made.
struct Phase {
    DWORD at;
    const char* name;
};
const Phase kPhases[] = {
    {1, "idle"},
    {kCaptureAlphaAt, "capture Alpha"},
    {kCaptureBetaAt, "capture Beta"},
    {kHideAt, "hide Beta"},
    {kMiniAt, "mini window"},
    {kAboutAt, "About window"},
    {kTrayAt, "tray"},
    {kExitAt, "exit"},
};

// Runs the scenario from a fresh desktop, with failable call failNumber
// failing (none when 0). phaseStarts receives the number of failable calls
// made when each phase began; arm, when given, runs at armAt before that
// moment's steps.
ScenarioRun RunScenario(int failNumber, std::vector<int>* phaseStarts = nullptr, DWORD armAt = 0,
                        std::function<void()> arm = nullptr) {
    sim::Reset();
    ResetProgramState();
    ScenarioRun run;
    current = &run;
    run.alpha = sim::AddForeignWindow({kAlphaTitle, kAlphaPlace});
    run.beta = sim::AddForeignWindow({kBetaTitle, kBetaPlace});
    sim::SetTimeLimit(kScenarioTimeLimit);
    if (failNumber > 0) sim::FailCallNumber(failNumber);
    if (arm) sim::At(armAt, std::move(arm));
    if (phaseStarts) {
        phaseStarts->clear();
        for (const Phase& p : kPhases) {
            sim::At(p.at, [phaseStarts] { phaseStarts->push_back(sim::FailableCallCount()); });
        }
    }
    ScheduleFirstLook();
    ScheduleCapture(kCaptureAlphaAt, run.alpha);
    ScheduleCapture(kCaptureBetaAt, run.beta);
    ScheduleHideBeta();
    ScheduleMiniWindow();
    ScheduleAboutWindow();
    ScheduleTray();
    ScheduleExit();

    try {
        run.exitCode = sim::RunProgram(ProgramEntry);
        run.ended = true;
    } catch (const sim::Error& e) {
        run.error = e.what();
    }
    const DWORD endedAt = sim::Now();

    run.endedEarly = run.ended && endedAt < kExitAt;

    std::vector<std::string> captured;
    std::vector<std::string> faults;
    if (!run.ended) faults.push_back("did not end: " + run.error);
    if (run.ended && run.exitCode != 0)
        faults.push_back("exit code " + std::to_string(run.exitCode));
    for (std::int32_t i = 0; i < CapturedCount(); ++i) {
        const HWND w = CapturedHandleAt(i);
        captured.push_back(NameOf(w));
        const bool foreign = w == run.alpha || w == run.beta;
        if (foreign && !sim::IsVisible(w)) faults.push_back(NameOf(w) + " left hidden");
    }
    for (const std::string& write : ShortBufferWrites()) faults.push_back(write);
    run.faults = Joined(faults, "; ");
    Note("captured", captured.empty() ? "none" : Joined(captured));
    std::vector<std::string> boxes;
    for (const sim::MessageBoxInfo& b : sim::MessageBoxes()) boxes.push_back(b.caption);
    Note("message boxes", boxes.empty() ? "none" : Joined(boxes, ", "));
    if (!run.ended) {
        Note("end", "none: " + run.error);
    } else if (run.endedEarly) {
        Note("end", "before the exit step, at " + std::to_string(endedAt) + " ms");
    } else {
        Note("end", std::to_string(run.exitActions) + " exit action(s)");
    }
    Note("exit code", std::to_string(run.exitCode));
    const HWND lastMain = program.mainWindow;
    Note("main window at the end",
         lastMain == 0 ? "never stored" : (sim::IsWindow(lastMain) ? "alive" : "destroyed"));
    Note("left alive", "fonts " + std::to_string(sim::LiveObjects(sim::Object::Font)) +
                           ", brushes " + std::to_string(sim::LiveObjects(sim::Object::Brush)) +
                           ", menus " + std::to_string(sim::LiveObjects(sim::Object::Menu)) +
                           ", DCs " +
                           std::to_string(sim::LiveObjects(sim::Object::WindowDC) +
                                          sim::LiveObjects(sim::Object::MemoryDC)) +
                           ", bitmaps " + std::to_string(sim::LiveObjects(sim::Object::Bitmap)));
    Note("Alpha at the end", Shown(run.alpha));
    Note("Beta at the end", Shown(run.beta));

    for (const sim::Call& c : sim::Calls()) {
        if (c.injectedFailure) run.injected.push_back(c);
    }
    current = nullptr;
    return run;
}

std::vector<std::string> FailableNames() {
    std::vector<std::string> names;
    for (const sim::Call& c : sim::Calls()) {
        if (sim::IsFailable(c.name)) names.push_back(c.name);
    }
    return names;
}

// One observation that differs from the run without failures.
struct Change {
    std::string key;
    std::string value;
};

// Where a run differs from the run without failures. A run that ended early
// saw none of the later steps; its end says so once.
std::vector<Change> Changes(const Observations& normal, const ScenarioRun& run) {
    const std::map<std::string, std::string> expected(normal.begin(), normal.end());
    const std::map<std::string, std::string> got(run.seen.begin(), run.seen.end());
    std::vector<Change> changes;
    for (const auto& [key, value] : normal) {
        const auto it = got.find(key);
        if (it == got.end()) {
            if (!run.endedEarly) changes.push_back({key, "not seen"});
        } else if (it->second != value) {
            changes.push_back({key, it->second});
        }
    }
    for (const auto& [key, value] : run.seen) {
        if (!expected.count(key)) changes.push_back({key, value});
    }
    return changes;
}

std::string ChangesText(const std::vector<Change>& changes) {
    if (changes.empty()) return "as normal";
    std::vector<std::string> parts;
    for (const Change& c : changes) parts.push_back(c.key + ": " + c.value);
    return Joined(parts, "; ");
}

// The kind of an outcome, for the summary: the first that applies.
std::string KindOf(const ScenarioRun& run, const std::vector<Change>& changes) {
    if (!run.faults.empty()) return "fault";
    if (changes.empty()) return "as normal";
    auto changed = [&](std::initializer_list<const char*> keys) {
        for (const Change& c : changes) {
            for (const char* k : keys) {
                if (c.key == k) return true;
            }
        }
        return false;
    };
    if (run.endedEarly) return "ended early (message loop error)";
    if (changed({"main window"})) return "no main window";
    if (changed({"menu"})) return "menu item missing";
    if (changed({"captured"})) return "capture lost or changed";
    if (changed({"main list"})) return "label lost or changed";
    if (changed({"mini window", "About window"})) return "secondary window incomplete or missing";
    if (changed({"controls", "fonts", "timers", "caption"})) return "start-up part missing";
    if (changed({"after the hide"})) return "hide missed or hit another window";
    if (changed({"after the mini window", "after the About window"})) {
        return "secondary window needed another close";
    }
    if (changed({"in the tray", "out of the tray"})) return "tray step changed";
    if (changed({"end"})) return "exit needed another action";
    if (changed({"left alive"})) return "object left alive";
    if (changed({"message boxes"})) return "report not shown";
    return "other difference";
}

std::string Brief(const sim::Call& c) {
    std::string s = c.name + "(";
    for (std::size_t i = 0, shown = 0; i < c.args.size() && shown < 4; ++i) {
        const sim::Arg& a = c.args[i];
        if (a.name.rfind("out.", 0) == 0 || a.name.rfind("msg.", 0) == 0) continue;
        if (shown++) s += ", ";
        s += a.name + "=";
        if (a.kind == sim::Arg::kInt) s += std::to_string(a.value);
        if (a.kind == sim::Arg::kNull) s += "null";
        if (a.kind == sim::Arg::kText) s += sim::Printable(a.text.substr(0, 24));
    }
    return s + ")";
}

std::string PhaseOf(int number, const std::vector<int>& phaseStarts) {
    std::string phase = "start-up";
    for (std::size_t i = 0; i < phaseStarts.size() && i < std::size(kPhases); ++i) {
        if (number > phaseStarts[i]) phase = kPhases[i].name;
    }
    return phase;
}

std::string TablePath() { return ::testing::TempDir() + "injected_faults.md"; }

std::string Seen(const ScenarioRun& run, const std::string& key) {
    for (const auto& [k, value] : run.seen) {
        if (k == key) return value;
    }
    return "not seen";
}

TEST(InjectedFaultsTest, ScenarioWithoutFailuresDoesEveryStepItSetsOutTo) {
    std::vector<int> phaseStarts;
    const ScenarioRun run = RunScenario(0, &phaseStarts);
    ASSERT_TRUE(run.ended) << run.error;
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(run.injected.empty());
    EXPECT_EQ("", run.faults);
    EXPECT_EQ("made", Seen(run, "main window"));
    EXPECT_EQ("[1013 1014] [1015]", Seen(run, "menu"));
    EXPECT_EQ("10", Seen(run, "controls"));
    EXPECT_EQ("3", Seen(run, "fonts"));
    EXPECT_EQ("0/10ms 1/100ms", Seen(run, "timers"));
    EXPECT_EQ("Alpha Beta", Seen(run, "captured"));
    EXPECT_EQ(R"(["Alpha/\x5C/0" | "Beta/\x5C/1"])", Seen(run, "main list"));
    EXPECT_EQ("Success, Success", Seen(run, "message boxes"));
    EXPECT_EQ("Alpha shown, Beta hidden", Seen(run, "after the hide"));
    EXPECT_NE(std::string::npos,
              Seen(run, "mini window")
                  .find(R"(topmost, list ["Alpha/\x5C/0" | "Beta/\x5C/1"], main hidden)"))
        << Seen(run, "mini window");
    EXPECT_EQ("main shown, enabled", Seen(run, "after the mini window"));
    EXPECT_EQ(R"(caption "Version Information", version ")" MIKAZUKI_EXPECTED_VERSION
              R"(", repainted onto [own STATIC 1010])",
              Seen(run, "About window"));
    EXPECT_EQ("main shown, enabled", Seen(run, "after the About window"));
    EXPECT_EQ("icon, main hidden", Seen(run, "in the tray"));
    EXPECT_EQ("no icon, main shown", Seen(run, "out of the tray"));
    EXPECT_EQ("1 exit action(s)", Seen(run, "end"));
    EXPECT_EQ("destroyed", Seen(run, "main window at the end"));
    EXPECT_EQ("fonts 0, brushes 0, menus 0, DCs 0, bitmaps 0", Seen(run, "left alive"));
    // Beta was hidden by the command and is shown again by the end.
    EXPECT_EQ("shown", Seen(run, "Alpha at the end"));
    EXPECT_EQ("shown", Seen(run, "Beta at the end"));
    // Every phase makes failable calls of its own, so the sweep below reaches them all.
    ASSERT_EQ(std::size(kPhases), phaseStarts.size());
    for (std::size_t i = 1; i < phaseStarts.size(); ++i) {
        EXPECT_LT(phaseStarts[i - 1], phaseStarts[i]) << kPhases[i].name;
    }
    EXPECT_LT(phaseStarts.back(), sim::FailableCallCount());
}

TEST(InjectedFaultsTest, EachFailableCallFailingOnceLeavesNoCapturedWindowHiddenAndEnds) {
    std::vector<int> phaseStarts;
    const ScenarioRun normal = RunScenario(0, &phaseStarts);
    ASSERT_TRUE(normal.ended) << normal.error;
    const std::vector<std::string> names = FailableNames();
    const int count = sim::FailableCallCount();
    ASSERT_EQ(static_cast<std::size_t>(count), names.size());

    std::ostringstream table;
    table << "| call | function | phase | failed call | kind | what happened | fault |\n"
          << "|---:|---|---|---|---|---|---|\n";
    std::map<std::string, int> byKind;
    std::map<std::string, int> byFunction;
    std::map<std::string, int> sites;  // one per function, arguments and phase
    std::vector<std::string> faultyCalls;
    for (int n = 1; n <= count; ++n) {
        const ScenarioRun run = RunScenario(n);
        const std::string& name = names[static_cast<std::size_t>(n - 1)];
        // The runs are alike up to the failure, so the failure hits the same call.
        ASSERT_EQ(1u, run.injected.size()) << "call " << n << " (" << name << ")";
        ASSERT_EQ(name, run.injected[0].name) << "call " << n;
        const std::vector<Change> changes = Changes(normal.seen, run);
        const std::string phase = PhaseOf(n, phaseStarts);
        const std::string call = Brief(run.injected[0]);
        EXPECT_EQ("", run.faults) << "call " << n << ", " << call << " in phase " << phase << ": "
                                  << ChangesText(changes);
        if (!run.faults.empty()) faultyCalls.push_back(std::to_string(n) + " " + name);
        const std::string kind = KindOf(run, changes);
        ++byKind[kind];
        ++byFunction[name];
        ++sites[phase + " " + call];
        table << "| " << n << " | " << name << " | " << phase << " | " << call << " | " << kind
              << " | " << ChangesText(changes) << " | "
              << (run.faults.empty() ? "none" : run.faults) << " |\n";
    }

    std::vector<std::string> kinds, functions;
    for (const auto& [kind, n] : byKind) kinds.push_back(kind + " " + std::to_string(n));
    for (const auto& [function, n] : byFunction) {
        functions.push_back(function + " " + std::to_string(n));
    }
    std::ofstream out(TablePath());
    out << "Failable calls tried: " << count << " (" << sites.size()
        << " distinct by function, arguments and phase), of " << byFunction.size()
        << " functions: " << Joined(functions, ", ") << ".\n\n"
        << "Outcomes: " << Joined(kinds, ", ") << ".\n\n"
        << table.str();
    std::printf(
        "injected faults: %d failable calls tried (%zu distinct, %zu functions): %s; "
        "faults at %s; table in %s\n",
        count, sites.size(), byFunction.size(), Joined(kinds, ", ").c_str(),
        faultyCalls.empty() ? "none" : Joined(faultyCalls, ", ").c_str(), TablePath().c_str());
}

// Failures aimed at one step of the scenario by name, each one a way in which
// a single failing call once wrote past a buffer, left a captured window
// hidden or the program out of the user's reach.
struct AimedFailure {
    const char* name;
    DWORD at;  // armed then, before that moment's step
    const char* function;
    int nth;  // counted from then
};

void PrintTo(const AimedFailure& c, std::ostream* os) { *os << c.name; }

class AimedFailureTest : public ::testing::TestWithParam<AimedFailure> {};

TEST_P(AimedFailureTest, ProgramStillEndsWithEveryCapturedWindowShown) {
    const AimedFailure& c = GetParam();
    const ScenarioRun normal = RunScenario(0);
    const ScenarioRun run =
        RunScenario(0, nullptr, c.at, [&c] { sim::FailCall(c.function, c.nth); });
    ASSERT_EQ(1u, run.injected.size()) << c.function << " never failed";
    // The failure came after both captures, and after Beta's hide unless aimed at it.
    EXPECT_EQ("Alpha Beta", Seen(run, "captured"));
    if (c.at > kHideAt) {
        EXPECT_EQ("Alpha shown, Beta hidden", Seen(run, "after the hide"));
    }
    EXPECT_EQ("", run.faults) << run.injected[0].ToString() << "\n"
                              << ChangesText(Changes(normal.seen, run));
    EXPECT_EQ("shown", Seen(run, "Alpha at the end"));
    EXPECT_EQ("shown", Seen(run, "Beta at the end"));
}

// The mini window and the About window close through the same host; the
// About window's button takes one message more than a close box.
constexpr DWORD kMiniCloseAt = kMiniAt + 100;
constexpr DWORD kAboutCloseAt = kAboutAt + 100;

INSTANTIATE_TEST_SUITE_P(
    Steps, AimedFailureTest,
    ::testing::Values(
        // The length of the entry to read is not given: the buffer it sizes
        // must not receive the entry all the same.
        AimedFailure{"HideGetsNoLengthForItsEntry", kHideAt, "SendDlgItemMessageA", 2},
        AimedFailure{"MiniCopyGetsNoLengthForAnEntry", kMiniAt, "SendDlgItemMessageA", 1},
        // The owner is not found: the main window would stay disabled.
        AimedFailure{"MiniCloseFindsNoOwner", kMiniCloseAt, "GetWindow", 1},
        AimedFailure{"AboutCloseFindsNoOwner", kAboutCloseAt, "GetWindow", 1},
        // The window outlives its close while its loop ends: its next close
        // posts a quit that only the main loop is left to take.
        AimedFailure{"MiniWindowOutlivesItsClose", kMiniCloseAt, "DestroyWindow", 1},
        AimedFailure{"AboutWindowOutlivesItsClose", kAboutCloseAt, "DestroyWindow", 1},
        // The nested loop fails where it would have taken its quit, which is
        // left for the main loop.
        AimedFailure{"MiniLoopFailsBeforeItsQuit", kMiniCloseAt, "GetMessageA", 1},
        AimedFailure{"AboutLoopFailsBeforeItsQuit", kAboutCloseAt, "GetMessageA", 2},
        // No icon stands in for the hidden main window.
        AimedFailure{"TrayIconNotAdded", kTrayAt, "Shell_NotifyIconA", 1}),
    [](const ::testing::TestParamInfo<AimedFailure>& info) { return info.param.name; });

}  // namespace
}  // namespace mikazuki
