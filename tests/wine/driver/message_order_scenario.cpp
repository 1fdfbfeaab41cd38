// Random message order against the real program: a few fixed seeds of
// messages posted and sent to Mikazuki's windows, clicks, and now and then a
// real Enter over a target, with what a user relies on checked from outside.
#include "tests/wine/driver/message_order_scenario.h"

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/wine/driver/mikazuki_user.h"

namespace driver {
namespace {

constexpr std::uint32_t kSeeds[] = {1, 2, 3};
constexpr int kActionsPerSeed = 150;

// A state the program does not leave within this is stranded (a user clicking
// the icon half a second later finds it so).
constexpr DWORD kStrandedMs = 1000;
// How long a SendMessage waits for Mikazuki: a command that opens a window
// returns only when that window has closed.
constexpr UINT kSendTimeoutMs = 50;
constexpr int kTidyRounds = 40;
constexpr DWORD kTidyPauseMs = 150;

const wchar_t kAboutCaption[] = L"Version Information";
const wchar_t kMiniCaption[] = L"縮小";
const wchar_t kMessageBoxClass[] = L"#32770";
constexpr UINT kTrayCallbackMessage = WM_MOUSEMOVE;

const TargetRow kTargetRows[] = {
    {L"順序の的 A", {610, 90, 990, 210}},
    {L"順序の的 B", {610, 240, 990, 360}},
};

enum class To { kMain, kAbout, kMini };
enum class Way { kPost, kSendNotify, kSendTimeout };

// A message from outside and where it goes.
struct MessageRow {
    To to;
    UINT message;  // 0: the taskbar's registered message
    WPARAM wParam;
    LPARAM lParam;
};

const MessageRow kMessages[] = {
    {To::kMain, WM_COMMAND, IDC_ACTION_BUTTON, 0},
    {To::kMain, WM_COMMAND, IDM_ABOUT, 0},
    {To::kMain, WM_COMMAND, IDM_ABOUT, 0},
    {To::kMain, WM_COMMAND, IDM_MINI_WINDOW, 0},
    {To::kMain, WM_COMMAND, IDM_MINI_WINDOW, 0},
    {To::kMain, WM_COMMAND, IDM_TRAY, 0},
    {To::kMain, WM_TIMER, 0, 0},
    {To::kMain, WM_TIMER, 0, 0},
    {To::kMain, WM_TIMER, 1, 0},
    {To::kMain, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN},
    {To::kMain, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP},
    {To::kMain, 0, 0, 0},
    {To::kMain, WM_ACTIVATE, WA_ACTIVE, 0},
    {To::kMain, WM_SYSCOMMAND, SC_MINIMIZE, 0},
    {To::kMain, WM_SYSCOMMAND, SC_RESTORE, 0},
    {To::kAbout, WM_COMMAND, IDC_ABOUT_CLOSE, 0},
    {To::kAbout, WM_CLOSE, 0, 0},
    {To::kAbout, WM_CLOSE, 0, 0},
    {To::kMini, WM_COMMAND, IDC_MINI_SHOW, 0},
    {To::kMini, WM_COMMAND, IDC_MINI_HIDE, 0},
    {To::kMini, WM_CLOSE, 0, 0},
    {To::kMini, WM_CLOSE, 0, 0},
};

struct Run {
    Mikazuki m;
    const Targets* targets = nullptr;
    std::mt19937 random;
    int messages = 0;
    int enters = 0;
    // Checks that found the main window hidden in the tray, or with a window
    // of Mikazuki's open over it: the states the checks are about.
    int seenInTray = 0;
    int seenUnderAnother = 0;

    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(random() % n); }
};

// Nothing of Mikazuki's on the screen but its main window.
bool NothingOpenOverMain(const Run& run) {
    for (HWND window : TopLevelWindows(run.m.processId)) {
        if (window != run.m.main) return false;
    }
    return true;
}

// The shell answers a change to an icon it holds, and refuses one it has not.
bool TrayIconThere(const Run& run) {
    NOTIFYICONDATAW record{};
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = run.m.main;
    record.uID = kTrayIconId;
    return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

bool Listed(const Run& run, const std::wstring& title) {
    const std::wstring prefix = title + kSeparator;
    for (const std::wstring& entry : ListTexts(run.m.main, IDC_MAIN_LIST)) {
        if (entry.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

std::wstring StateText(const Run& run) {
    return L"main window " + std::wstring(IsWindowEnabled(run.m.main) ? L"enabled" : L"disabled") +
           L", " + (IsWindowVisible(run.m.main) ? L"visible" : L"hidden") +
           L"; Mikazuki's windows " + std::to_wstring(TopLevelWindows(run.m.processId).size()) +
           L"; tray icon " + (TrayIconThere(run) ? L"there" : L"none");
}

void CheckInvariants(Run& run, const std::wstring& where) {
    if (HasExited(*run.m.process)) Fail(where + L": Mikazuki has ended");
    if (!IsWindowVisible(run.m.main) && TrayIconThere(run)) ++run.seenInTray;
    if (!NothingOpenOverMain(run)) ++run.seenUnderAnother;
    if (!WaitUntil([&] { return IsWindowEnabled(run.m.main) || !NothingOpenOverMain(run); },
                   kStrandedMs)) {
        Fail(where + L": the main window is disabled with nothing of Mikazuki's open; " +
             StateText(run));
    }
    if (!WaitUntil(
            [&] {
                return IsWindowVisible(run.m.main) || TrayIconThere(run) ||
                       FindSecondaryWindow(run.m, kMiniCaption) != nullptr;
            },
            kStrandedMs)) {
        Fail(where + L": the main window is hidden with no way back; " + StateText(run));
    }
    for (std::size_t i = 0; i < run.targets->windows.size(); ++i) {
        if (!IsWindowVisible(run.targets->windows[i]) && !Listed(run, kTargetRows[i].title)) {
            Fail(where + L": " + Quote(kTargetRows[i].title) + L" is hidden but not listed");
        }
    }
}

// Keys go only to a window of the driver's own processes.
bool OwnWindowInFront(const Run& run) {
    const DWORD front = ProcessOf(GetForegroundWindow());
    return front == run.m.processId || front == run.targets->process->info.dwProcessId ||
           front == GetCurrentProcessId();
}

void Deliver(Run& run, const MessageRow& row, Way way) {
    HWND window = run.m.main;
    if (row.to == To::kAbout) window = FindSecondaryWindow(run.m, kAboutCaption);
    if (row.to == To::kMini) window = FindSecondaryWindow(run.m, kMiniCaption);
    if (!window) return;
    const UINT message = row.message != 0 ? row.message : RegisterWindowMessageW(L"TaskbarCreated");
    switch (way) {
        case Way::kPost:
            PostMessageW(window, message, row.wParam, row.lParam);
            break;
        case Way::kSendNotify:
            SendNotifyMessageW(window, message, row.wParam, row.lParam);
            break;
        case Way::kSendTimeout: {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, message, row.wParam, row.lParam, SMTO_NORMAL,
                                kSendTimeoutMs, &result);
            break;
        }
    }
    ++run.messages;
}

// The user's hand: a click on a control of the main window, a capture's
// Enter over a target, a message box answered.
void UserStep(Run& run) {
    const Targets& targets = *run.targets;
    switch (run.Below(6)) {
        case 0:
            // Only where the control stands on the screen (not minimized away).
            if (IsWindowVisible(run.m.main) && !IsIconic(run.m.main)) {
                Click(Centre(ControlRect(run.m.main, IDC_CAPTURE_CHECK)));
            }
            break;
        case 1: {
            // Pick an entry and choose show or vanish, for the next action command.
            const int count = ListCount(run.m.main, IDC_MAIN_LIST);
            if (count > 0) {
                PostMessageW(GetDlgItem(run.m.main, IDC_MAIN_LIST), LB_SETCURSEL,
                             run.Below(static_cast<std::size_t>(count)), 0);
            }
            PostMessageW(GetDlgItem(run.m.main, run.Below(2) ? IDC_SHOW_RADIO : IDC_VANISH_RADIO),
                         BM_CLICK, 0, 0);
            run.messages += 2;
            break;
        }
        case 2:
            PostMessageW(GetDlgItem(run.m.main, IDC_CAPTURE_CHECK), BM_CLICK, 0, 0);
            ++run.messages;
            break;
        case 3:
        case 4: {
            // A real Enter over a target, clicked first so that the key goes there.
            const HWND target = targets.windows[run.Below(targets.windows.size())];
            if (!IsWindowVisible(target)) break;
            const POINT aim = Centre(WindowRect(target));
            Click(aim);
            MoveMouse(aim);
            if (OwnWindowInFront(run)) {
                PressKey(VK_RETURN);
                ++run.enters;
            }
            break;
        }
        case 5: {
            const HWND box = FindTopLevel(run.m.processId, kMessageBoxClass);
            if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
            break;
        }
    }
}

// What a user does to leave: boxes answered, secondary windows closed, the
// main window brought back from the tray; then its close box.
void Tidy(const Run& run) {
    for (int round = 0; round < kTidyRounds; ++round) {
        if (HasExited(*run.m.process)) Fail(L"Mikazuki ended while being tidied up");
        const HWND box = FindTopLevel(run.m.processId, kMessageBoxClass);
        const HWND secondary = FindTopLevel(run.m.processId, kSecondaryClass);
        if (box && (round % 2 == 0 || !secondary)) {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        } else if (secondary) {
            PostMessageW(secondary, WM_CLOSE, 0, 0);
        } else if (!IsWindowVisible(run.m.main) && TrayIconThere(run)) {
            PostMessageW(run.m.main, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN);
        } else if (IsWindowVisible(run.m.main) && !IsIconic(run.m.main) &&
                   IsWindowEnabled(run.m.main) && NothingOpenOverMain(run)) {
            return;
        }
        Sleep(kTidyPauseMs);
    }
    Fail(L"Mikazuki could not be brought back to its main window alone; " + StateText(run));
}

void PlaySeed(std::uint32_t seed, const Targets& targets) {
    Step(L"seed " + std::to_wstring(seed) + L": " + std::to_wstring(kActionsPerSeed) +
         L" random messages and steps");
    Run run;
    run.m = StartMikazuki();
    run.targets = &targets;
    run.random.seed(seed);
    ExpectTrue(L"no tray icon before tray mode", !TrayIconThere(run));
    for (int action = 0; action < kActionsPerSeed; ++action) {
        if (run.Below(4) == 0) {
            UserStep(run);
        } else {
            const MessageRow& row = kMessages[run.Below(std::size(kMessages))];
            Deliver(run, row, static_cast<Way>(run.Below(3)));
        }
        // Bursts: often the next message at once, inside whatever loop runs.
        if (run.Below(3) != 0) Sleep(static_cast<DWORD>(run.Below(40)));
        if (action % 10 == 9) {
            CheckInvariants(run, L"seed " + std::to_wstring(seed) + L" after action " +
                                     std::to_wstring(action + 1));
        }
    }
    CheckInvariants(run, L"seed " + std::to_wstring(seed) + L" at its end");
    Tidy(run);
    Log(L"  " + std::to_wstring(run.messages) + L" messages, " + std::to_wstring(run.enters) +
        L" Enter presses, " + std::to_wstring(ListCount(run.m.main, IDC_MAIN_LIST)) +
        L" captures; of its checks " + std::to_wstring(run.seenInTray) + L" in the tray, " +
        std::to_wstring(run.seenUnderAnother) + L" with a window of Mikazuki's open");
    CloseMikazukiByUser(run.m);
    WaitFor(L"every target is shown after the close", [&] {
        for (HWND window : targets.windows) {
            if (!IsWindowVisible(window)) return false;
        }
        return true;
    });
}

}  // namespace

void MessageOrder() {
    Targets targets = StartTargets({std::begin(kTargetRows), std::end(kTargetRows)});
    for (const std::uint32_t seed : kSeeds) PlaySeed(seed, targets);
}

}  // namespace driver
