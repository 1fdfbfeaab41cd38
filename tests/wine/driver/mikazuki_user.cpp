// The steps a Mikazuki user takes, shared by the scenarios.
#include "tests/wine/driver/mikazuki_user.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "resources/resource.h"
#include "tests/texts.h"

namespace driver {

const wchar_t kMainCaption[] = L"Mikazuki Ver." MIKAZUKI_EXPECTED_VERSION;
const wchar_t kSeparator[] = L"/\\/";
const wchar_t kSecondaryClass[] = L"NORMALDLG";

namespace {

using texts::Utf8;
using texts::Wide;

// The target program writes this file once its windows are up.
const wchar_t kTargetReport[] = L"target-report.txt";

// Titles longer than this go to the target program in a file: a command line
// holds at most 32767 characters.
constexpr size_t kLongestTitleArgument = 1000;
// The target program climbs through some 32,000 handles for a window with
// the top bit set (about 3 s here) and may start again twice.
constexpr DWORD kHighHandleStartMs = 30000;
// The target program's log of its hangs.
const wchar_t kHangLog[] = L"target-hangs.txt";
// RegisterWindowMessageW gives every process that registers the same string the same message
// number, so this text must match the target program's exactly.
const wchar_t kHangMessage[] = L"MikazukiTargetHang";

// The lines of a file, however long (a report line holds a whole title).
std::vector<std::string> ReadLines(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return {};
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    fclose(file);
    return texts::SplitLines(bytes);
}

void WriteUtf8File(const std::wstring& path, const std::wstring& text) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) Fail(L"cannot write " + path);
    std::string bytes = Utf8(text);
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes what is still buffered, so a full disk may show only here. It is called first
    // in the condition so that the file is closed even after a short write.
    if (fclose(file) != 0 || !written) Fail(L"cannot write " + path);
}

// The handle of a window that the target program reported in its own pointer
// width. Window handles are 32-bit values on 64-bit Windows too: a 64-bit
// program holds them zero- or sign-extended, and a 32-bit one (Mikazuki, this
// driver) addresses the same window by the low 32 bits.
HWND HandleFromReport(unsigned long long reported) {
    const auto low = static_cast<UINT32>(reported);
    const auto handle = reinterpret_cast<HWND>(static_cast<UINT_PTR>(low));
    // A reported 0x10020 equals its own low half and passes. A 64-bit report of 0xFFFFFFFF80010020
    // has the low half 0x80010020 and differs from it, so it passes only as the widened form that
    // HandleAs64Bit gives.
    if (reported != low && reported != HandleAs64Bit(handle)) {
        Fail(L"the target reports a window handle with significant upper bits: " +
             std::to_wstring(reported) + L" (no 32-bit program could address it)");
    }
    return handle;
}

}  // namespace

Mikazuki StartMikazuki() {
    Step(L"start mikazuki.exe");
    Mikazuki m;
    m.process = StartProcess(L"mikazuki.exe", Opts().mikazukiExe, {});
    m.processId = m.process->info.dwProcessId;
    // The caption is part of the condition because the window can be found before it has its final
    // text. An early exit fails at once instead of using up the deadline.
    WaitFor(L"a visible window of class NORMAL0 with the caption " + Quote(kMainCaption), [&] {
        if (HasExited(*m.process)) Fail(L"mikazuki.exe ended during start-up");
        m.main = FindTopLevel(m.processId, L"NORMAL0");
        return m.main && CaptionOf(m.main) == kMainCaption;
    });
    // A program ended from outside leaves its tray icon behind until the shell
    // notices: take it away, so that the next scenario finds the tray empty.
    HWND main = m.main;
    // The cleanup runs after this function has returned, so it captures the process pointer and
    // the window handle by value and not the local m.
    Process* process = m.process;
    AtCleanup([main, process] {
        if (HasExited(*process)) return;
        NOTIFYICONDATAW icon{};
        // Deleting an icon needs only the window and the icon id that identify it, so the oldest
        // and shortest layout of the structure is enough.
        icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
        icon.hWnd = main;
        icon.uID = kTrayIconId;
        Shell_NotifyIconW(NIM_DELETE, &icon);
    });
    return m;
}

Targets StartTargets(const std::vector<TargetRow>& rows, bool canHang) {
    Step(L"start the target program with " + std::to_wstring(rows.size()) + L" window(s)");
    DeleteFileW(kTargetReport);
    DeleteFileW(kHangLog);
    std::vector<std::wstring> args = {L"--report", kTargetReport};
    if (canHang) args.insert(args.end(), {L"--hang-log", kHangLog});
    DWORD startMs = kDefaultDeadlineMs;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TargetRow& row = rows[i];
        const RECT& r = row.rect;
        std::wstring option = L"--window";
        std::wstring title = row.title;
        if (row.highHandle) {
            if (title.size() > kLongestTitleArgument)
                Fail(L"a high-handle window with a long title");
            option = L"--high-window";
            startMs = kHighHandleStartMs;
        } else if (title.size() > kLongestTitleArgument) {
            option = L"--window-file";
            title = L"target-title-" + std::to_wstring(i) + L".txt";
            WriteUtf8File(title, row.title);
        }
        args.insert(args.end(),
                    {option, std::to_wstring(r.left), std::to_wstring(r.top),
                     std::to_wstring(r.right - r.left), std::to_wstring(r.bottom - r.top), title});
        if (!row.button.empty()) args.insert(args.end(), {L"--button", row.button});
    }
    Targets targets;
    targets.process = StartProcess(L"mikazuki_target.exe", Opts().targetExe, args);
    const int bits = ProgramBits(*targets.process);
    Log(L"  the target program is a " + std::to_wstring(bits) + L"-bit program");
    if (Opts().targetBits != 0) {
        ExpectEqual(L"bits of the target program", Opts().targetBits, bits);
    }
    std::vector<std::string> report;
    WaitFor(
        L"the target program reports its windows",
        [&] {
            if (HasExited(*targets.process)) Fail(L"the target program ended during start-up");
            report = ReadLines(kTargetReport);
            return !report.empty() && report.back() == "ready";
        },
        startMs);
    for (const std::string& line : report) {
        unsigned long long handle = 0;
        unsigned codePage = 0;
        if (sscanf(line.c_str(), "window %llu", &handle) == 1) {
            targets.windows.push_back(HandleFromReport(handle));
            targets.handlesSeenByTarget.push_back(handle);
        } else if (sscanf(line.c_str(), "codepage %u", &codePage) == 1 &&
                   Opts().expectedCodePage != 0) {
            ExpectEqual(L"ANSI code page of the programs started here", Opts().expectedCodePage,
                        codePage);
        }
    }
    ExpectEqual(L"target windows reported", static_cast<long long>(rows.size()),
                static_cast<long long>(targets.windows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        HWND window = targets.windows[i];
        WaitFor(L"target " + Quote(rows[i].title) + L" visible",
                [&] { return IsWindowVisible(window) != FALSE; });
        ExpectEqual(L"target " + std::to_wstring(i) + L" caption", rows[i].title,
                    CaptionOf(window));
        ExpectEqual(L"target " + std::to_wstring(i) + L" place", RectText(rows[i].rect),
                    RectText(WindowRect(window)));
    }
    return targets;
}

std::wstring SuccessText(HWND captured) {
    // The whole message is compared, line break and punctuation included, so any change of
    // Mikazuki's wording has to be repeated here.
    return std::wstring(L"ウインドウの取得ができました！\r\nハンドル番号は、『") +
           HandleNumber(captured) + L"』です。（わからなければ無視してください）";
}

void CheckCaptureBox(const Mikazuki& m, DWORD deadlineMs) {
    // A click toggles the box, so it must be unchecked beforehand. On a checked box the click
    // would clear it and the wait would run into its deadline.
    Click(Centre(ControlRect(m.main, IDC_CAPTURE_CHECK)));
    WaitFor(
        L"the capture box is checked (pressed)",
        [&] { return ButtonCheck(m.main, IDC_CAPTURE_CHECK) == BST_CHECKED; }, deadlineMs);
}

MessageBoxSeen PointAndPressEnter(const Mikazuki& m, HWND target, EnterFrom from,
                                  DWORD deadlineMs) {
    // Point at the middle of the target's client part, as a user would.
    RECT r = WindowRect(target);
    // The extra 10 pixels move the point down from the centre of the whole window, which includes
    // the caption bar: a window from 100,100 to 300,200 is aimed at 200,160.
    POINT aim{(r.left + r.right) / 2, (r.top + r.bottom) / 2 + 10};
    if (from == EnterFrom::kDriverWindow) TakeKeyboard();
    MoveMouse(aim);
    // Another window lying over the point would be captured in the target's place, so this is
    // settled before any key is pressed.
    ExpectTrue(L"the window under the cursor is the target", WindowFromPoint(aim) == target);
    if (from == EnterFrom::kTarget) {
        // Click the target first, so that the Enter key goes to the target rather than to
        // Mikazuki. Otherwise, under Wine, the Enter press can be queued to Mikazuki when
        // the 10 ms timer fires; the timer message is handled first and the success box
        // then receives that same Enter and closes at once (a few captures in a hundred
        // here).
        Click(aim);
        MoveMouse(aim);
    }
    PressKey(VK_RETURN);

    MessageBoxSeen box;
    DWORD pressed = GetTickCount();
    if (!WaitUntil(
            [&] {
                box = FindMessageBox(m.processId);
                // The box can exist before its text can be read, so both are awaited. Otherwise
                // the text comparison below could fail on an empty string.
                return box.window != nullptr && !box.text.empty();
            },
            deadlineMs)) {
        // These two values help to place the failure: a box still checked with no new entry points
        // to a capture that never happened, a new entry to a message that did not show.
        Log(L"  no message box: capture box " +
            std::to_wstring(ButtonCheck(m.main, IDC_CAPTURE_CHECK)) + L", entries " +
            std::to_wstring(ListCount(m.main, IDC_MAIN_LIST)));
        Fail(L"a message box appears after Enter");
    }
    Log(L"  ok   a message box appears (after " + std::to_wstring(GetTickCount() - pressed) +
        L" ms)");
    ExpectEqual(L"message box caption", L"Success", box.caption);
    if (box.text != SuccessText(target)) {
        // Say which window was taken instead, to tell a wrong point from a wrong number.
        size_t open = box.text.find(L'『');
        // wcstoul stops at the closing bracket, so 『65568』 gives 65568. Without an opening bracket
        // the number is 0. This serves the log only; the check that decides follows below.
        unsigned long number =
            open == std::wstring::npos ? 0 : wcstoul(&box.text[open + 1], nullptr, 10);
        Log(L"  the message names " +
            Describe(reinterpret_cast<HWND>(static_cast<UINT_PTR>(number))));
        Log(L"  the target is " + Describe(target));
    }
    ExpectEqual(L"message box text", SuccessText(target), box.text);
    ExpectTrue(L"the message box belongs to the main window",
               GetWindow(box.window, GW_OWNER) == m.main);
    // One Enter takes one window: Mikazuki clears the box itself, so each further capture needs
    // CheckCaptureBox again.
    ExpectEqual(L"capture box after the capture", BST_UNCHECKED,
                ButtonCheck(m.main, IDC_CAPTURE_CHECK));
    return box;
}

void CaptureByUser(const Mikazuki& m, HWND target, const std::wstring& title, int index) {
    CaptureByUserListedAs(m, target, title, title, index);
}

void CaptureByUserListedAs(const Mikazuki& m, HWND target, const std::wstring& title,
                           const std::wstring& listedTitle, int index) {
    Step(L"capture " + Quote(title) + L": check the box, point at it, press Enter");
    // The index is both the count before the capture and the number in the new entry. With index 2
    // the list must hold 2 entries now and 3 afterwards, the last one ending in /\/2.
    ExpectEqual(L"entries before the capture", index, ListCount(m.main, IDC_MAIN_LIST));
    CheckCaptureBox(m);
    MessageBoxSeen box = PointAndPressEnter(m, target);
    ExpectEqual(L"entries after the capture", index + 1, ListCount(m.main, IDC_MAIN_LIST));
    ExpectEqual(L"new entry", listedTitle + kSeparator + std::to_wstring(index),
                ListText(m.main, IDC_MAIN_LIST, index));

    Step(L"close the success message with Enter");
    CloseMessageBoxWithEnter(box);
    // The Enter that closed the box must not capture again: watch a few dozen ticks.
    ExpectStays(
        L"no further capture and no further message",
        [&] {
            // Both halves are needed: a second capture would add an entry, and a repeated message
            // could appear without one.
            return ListCount(m.main, IDC_MAIN_LIST) == index + 1 &&
                   FindMessageBox(m.processId).window == nullptr;
        },
        500);
}

namespace {

// A point on the screen inside entry `index` of a list, `dx` pixels from its left.
POINT EntryPoint(HWND list, int index, int dx) {
    // The height of entry 0 stands for all entries, so this holds for lists with equal rows. With
    // a height of 16, a first visible entry 2 and index 5, the point lies 3 * 16 + 8 = 56 pixels
    // below the client origin.
    const int height = static_cast<int>(SendTo(list, LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendTo(list, LB_GETTOPINDEX, 0, 0));
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    // Nothing is scrolled here, so the entry must already be in view for the click to land on it.
    return POINT{origin.x + dx, origin.y + (index - top) * height + height / 2};
}

}  // namespace

void PickEntry(const Mikazuki& m, int index, DWORD deadlineMs) {
    HWND list = GetDlgItem(m.main, IDC_MAIN_LIST);
    Click(EntryPoint(list, index, 30));
    WaitFor(
        L"entry " + std::to_wstring(index) + L" has the caret",
        [&] { return SendTo(list, LB_GETCARETINDEX, 0, 0) == index; }, deadlineMs);
}

void ChooseRadio(const Mikazuki& m, int id, DWORD deadlineMs) {
    Click(Centre(ControlRect(m.main, id)));
    // Any id other than IDC_SHOW_RADIO is paired with the show button, so only the two ids of this
    // group may be passed.
    int other = id == IDC_SHOW_RADIO ? IDC_VANISH_RADIO : IDC_SHOW_RADIO;
    WaitFor(
        L"radio " + std::to_wstring(id) + L" checked and " + std::to_wstring(other) + L" not",
        [&] {
            return ButtonCheck(m.main, id) == BST_CHECKED &&
                   ButtonCheck(m.main, other) == BST_UNCHECKED;
        },
        deadlineMs);
}

void ExpectAnswersInput(const Mikazuki& m, DWORD deadlineMs) {
    // A click must change the control: the thread has read its input. A thread
    // that waits in a call into another one would still answer BM_GETCHECK.
    const int before = ButtonCheck(m.main, IDC_CAPTURE_CHECK);
    const int toggled = before == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    // The second click brings back the state found at the start, so the scenario can go on as if
    // nothing had been clicked.
    for (int want : {toggled, before}) {
        Click(Centre(ControlRect(m.main, IDC_CAPTURE_CHECK)));
        WaitFor(
            std::wstring(L"Mikazuki takes a click: the capture box is ") +
                (want == BST_CHECKED ? L"checked" : L"unchecked"),
            [&] { return ButtonCheck(m.main, IDC_CAPTURE_CHECK) == want; }, deadlineMs);
    }
}

void ExpectShownOrHidden(HWND target, bool visible, HWND bystander, bool bystanderVisible) {
    auto shown = [](HWND window) { return IsWindowVisible(window) != FALSE; };
    // The result is dropped on purpose: the wait ends early on the expected change or on a wrong
    // one, and the checks below decide which it was.
    WaitUntil([&] {
        return shown(target) == visible || (bystander && shown(bystander) != bystanderVisible);
    });
    // The bystander first: when it changed, the press acted on the wrong window.
    if (bystander) {
        ExpectEqual(L"the other captured window " + HandleNumber(bystander) + L" visible",
                    bystanderVisible, shown(bystander));
    }
    ExpectEqual(L"target window " + HandleNumber(target) + L" visible", visible, shown(target));
}

void PressShowOrHide(const Mikazuki& m, int index, bool show, DWORD deadlineMs) {
    Step(std::wstring(show ? L"show" : L"hide") + L" entry " + std::to_wstring(index) + L" " +
         Quote(ListText(m.main, IDC_MAIN_LIST, index)) + L": pick it, choose " +
         (show ? L"表示" : L"消滅") + L", press させる");
    // The entry comes first, then the radio button, then the action button, each confirmed before
    // the next, since the press acts on the choices made so far. The press itself is not awaited;
    // callers watch the windows.
    PickEntry(m, index, deadlineMs);
    ChooseRadio(m, show ? IDC_SHOW_RADIO : IDC_VANISH_RADIO, deadlineMs);
    Click(Centre(ControlRect(m.main, IDC_ACTION_BUTTON)));
}

void ShowOrHideByUser(const Mikazuki& m, int index, bool show, HWND target, HWND bystander) {
    // The state must be read before the press, or a bystander changed by mistake would be compared
    // with its own new state. Without a bystander the value is false and goes unused.
    bool bystanderVisible = bystander && IsWindowVisible(bystander);
    PressShowOrHide(m, index, show);
    ExpectShownOrHidden(target, show, bystander, bystanderVisible);
}

void ShowOrHideAmong(const Mikazuki& m, int index, bool show, const std::vector<HWND>& windows) {
    std::vector<bool> before;
    // The states are stored in the order of the windows, so one index serves the list entry, its
    // window and its earlier state.
    for (HWND window : windows) before.push_back(IsWindowVisible(window) != FALSE);
    PressShowOrHide(m, index, show);
    auto othersChanged = [&] {
        for (size_t i = 0; i < windows.size(); ++i) {
            if (static_cast<int>(i) != index && (IsWindowVisible(windows[i]) != FALSE) != before[i])
                return true;
        }
        return false;
    };
    HWND target = windows[static_cast<size_t>(index)];
    // A change of any other window ends the wait too, so a press on the wrong entry fails quickly
    // and not after the full deadline.
    WaitUntil([&] { return (IsWindowVisible(target) != FALSE) == show || othersChanged(); });
    // The others first: when one changed, the press acted on the wrong window.
    for (size_t i = 0; i < windows.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        ExpectEqual(L"captured window " + std::to_wstring(i) + L" keeps its visibility", before[i],
                    IsWindowVisible(windows[i]) != FALSE);
    }
    ExpectEqual(L"captured window " + std::to_wstring(index) + L" visible", show,
                IsWindowVisible(target) != FALSE);
}

void HangTargets(const Targets& targets, DWORD hangMs) {
    Step(L"make the target program hang for " + std::to_wstring(hangMs) + L" ms");
    // Posted and not sent: a sent message would hold the driver until the target's hang was over.
    // The duration travels in the first message parameter.
    PostMessageW(targets.windows.front(), RegisterWindowMessageW(kHangMessage), hangMs, 0);
    WaitFor(
        L"the target program says it hangs",
        [&] {
            std::vector<std::string> lines = ReadLines(kHangLog);
            // The log was deleted when the targets started, so its first line can only come from
            // this run of the target program.
            return !lines.empty() && lines.front().rfind("hang ", 0) == 0;
        },
        3000);
    // Seen from outside as well: it answers no message.
    DWORD_PTR result = 0;
    // SendMessageTimeoutW returns 0 when no answer comes in time. The hang must last clearly
    // longer than these 300 ms, or the target could answer and fail the check.
    ExpectTrue(L"the target does not answer a message within 300 ms",
               SendMessageTimeoutW(targets.windows.front(), WM_NULL, 0, 0, SMTO_NORMAL, 300,
                                   &result) == 0);
}

bool TargetsRecovered(const Targets&) {
    // This looks once and does not wait, so callers poll it. One "recovered" line is enough,
    // whichever hang it belongs to.
    for (const std::string& line : ReadLines(kHangLog)) {
        if (line.rfind("recovered ", 0) == 0) return true;
    }
    return false;
}

namespace {

const wchar_t kProbeMessage[] = L"MikazukiDriverProbeMenu";
const wchar_t kFaultMessage[] = L"MikazukiDriverProbeFault";
const wchar_t kProbeFile[] = L"menu-probe.txt";
const wchar_t kOpenMessage[] = L"MikazukiDriverProbeOpen";
const wchar_t kOpenedFile[] = L"opened.txt";

// The rest of a probe line after `fields` blank-separated fields.
std::string Tail(const std::string& line, int fields) {
    // Titles may contain blanks, which a scanf word would cut off. From "popupitem 0 2 101 8 Save
    // as" with 5 fields this returns "Save as"; a line with fewer blanks gives an empty string.
    size_t at = 0;
    for (int i = 0; i < fields && at != std::string::npos; ++i) {
        at = line.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : line.substr(at);
}

void HookProbe(const Mikazuki& m) {
    static DWORD hookedThread = 0;
    DWORD thread = GetWindowThreadProcessId(m.main, nullptr);
    // The hook is set once for each Mikazuki thread. Repeated menu reads would otherwise add
    // another hook each time, while a newly started Mikazuki has a new thread and needs its own.
    if (hookedThread == thread) return;
    if (Opts().probeDll.empty()) Fail(L"reading the menu needs --probe mikazuki_probe.dll");
    HMODULE probe = LoadLibraryW(Opts().probeDll.c_str());
    if (!probe) Fail(L"cannot load " + Opts().probeDll);
    auto hook =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, "ProbeHook")));
    // A WH_GETMESSAGE hook runs inside the hooked thread when that thread takes a message from its
    // queue. That is why the requests to the probe are posted: a sent message would not pass
    // through it.
    if (!hook || !SetWindowsHookExW(WH_GETMESSAGE, hook, probe, thread)) {
        Fail(L"cannot hook the probe into Mikazuki's thread");
    }
    hookedThread = thread;
}

// Posts the probe's message to the main window and waits until the file the
// probe answers in is complete; returns its lines.
std::vector<std::string> AskProbe(
    const Mikazuki& m, const wchar_t* message, const wchar_t* answer, const std::wstring& what,
    const std::function<bool(const std::vector<std::string>&)>& done) {
    HookProbe(m);
    DeleteFileW(answer);
    PostMessageW(m.main, RegisterWindowMessageW(message), 0, 0);
    std::vector<std::string> lines;
    WaitFor(
        what,
        [&] {
            lines = ReadLines(answer);
            return done(lines);
        },
        5000);
    return lines;
}

}  // namespace

std::vector<MenuBarItemSeen> ReadMenuBar(const Mikazuki& m) {
    const std::vector<std::string> lines = AskProbe(
        m, kProbeMessage, kProbeFile, L"the menu bar read from inside Mikazuki",
        [](const std::vector<std::string>& read) { return !read.empty() && read.back() == "end"; });
    std::vector<MenuBarItemSeen> bar;
    for (const std::string& line : lines) {
        int i = 0;
        int j = 0;
        unsigned id = 0;
        unsigned state = 0;
        RECT r{};
        if (sscanf(line.c_str(), "baritem %d %ld %ld %ld %ld", &i, &r.left, &r.top, &r.right,
                   &r.bottom) == 5) {
            bar.push_back(MenuBarItemSeen{Wide(Tail(line, 6)), r, {}});
        } else if (sscanf(line.c_str(), "popupitem %d %d %u %u", &i, &j, &id, &state) == 4 &&
                   i < static_cast<int>(bar.size())) {
            bar[i].items.push_back(MenuItemSeen{Wide(Tail(line, 5)), id, state});
        }
    }
    return bar;
}

void ChooseMenuItem(const Mikazuki& m, int barIndex, int itemIndex) {
    // The menu is read anew for each choice, so the rectangle clicked below matches where the
    // window stands now.
    std::vector<MenuBarItemSeen> bar = ReadMenuBar(m);
    if (barIndex >= static_cast<int>(bar.size()) ||
        itemIndex >= static_cast<int>(bar[barIndex].items.size())) {
        Fail(L"the menu has no item " + std::to_wstring(barIndex) + L"/" +
             std::to_wstring(itemIndex));
    }
    const MenuBarItemSeen& top = bar[barIndex];
    Step(L"choose menu " + top.text + L" > " + top.items[itemIndex].text);
    Click(Centre(top.rect));
    HWND popup = nullptr;
    WaitFor(
        L"the popup menu opens",
        [&] {
            // #32768 is the window class that Windows uses for popup menus.
            popup = FindTopLevel(m.processId, L"#32768");
            return popup != nullptr;
        },
        3000);
    // Text items of one popup share one height: item j is the j-th slice of the
    // popup's client area.
    RECT client{};
    GetClientRect(popup, &client);
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    int count = static_cast<int>(top.items.size());
    // The range check above rules out an empty popup, so count is not 0. In a client area 120
    // pixels high with 4 items each slice is 30, and item 2 is hit at 60 + 15 = 75.
    int height = (client.bottom - client.top) / count;
    POINT aim{origin.x + (client.right - client.left) / 2,
              origin.y + itemIndex * height + height / 2};
    // Hover first, so the menu highlights the item, then click it.
    MoveMouse(aim);
    Click(aim);
    WaitFor(
        L"the popup menu closes", [&] { return !IsWindowVisible(popup); }, 3000);
}

namespace {

HWND Taskbar() {
    HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!taskbar) Fail(L"no taskbar on the desktop");
    return taskbar;
}

BOOL CALLBACK ButtonsEnd(HWND child, LPARAM param) {
    if (IsWindowVisible(child)) {
        RECT r{};
        GetWindowRect(child, &r);
        auto* end = reinterpret_cast<LONG*>(param);
        *end = std::max(*end, r.right);
    }
    return TRUE;
}

// Wine's taskbar: the start button and the task buttons are its child windows,
// from the left; the icons are drawn at its right end, right of every button.
RECT TrayArea() {
    const RECT bar = WindowRect(Taskbar());
    LONG buttonsEnd = bar.left;
    EnumChildWindows(Taskbar(), ButtonsEnd, reinterpret_cast<LPARAM>(&buttonsEnd));
    return RECT{std::min(buttonsEnd, bar.right), bar.top, bar.right, bar.bottom};
}

HRESULT ShellIconRect(HWND owner, RECT* r) {
    NOTIFYICONIDENTIFIER id{};
    id.cbSize = sizeof id;
    id.hWnd = owner;
    id.uID = kTrayIconId;
    *r = RECT{};
    return Shell_NotifyIconGetRect(&id, r);
}

}  // namespace

TrayWatch WatchTray(const Mikazuki& m) {
    TrayWatch watch;
    watch.owner = m.main;
    RECT r{};
    watch.byShell = ShellIconRect(m.main, &r) != E_NOTIMPL;
    if (watch.byShell) {
        Log(L"  the shell tells where the icon stands (Shell_NotifyIconGetRect)");
        return watch;
    }
    Log(L"  the shell cannot tell where an icon stands: the notification area's pixels show it");
    // Settled first: the icon of a program that ended before may still be going.
    watch.baseline = GrabScreen(TrayArea());
    WaitFor(
        L"the notification area is settled",
        [&] {
            Sleep(200);
            Pixels now = GrabScreen(watch.baseline.rect);
            bool same = now.data == watch.baseline.data;
            watch.baseline = now;
            return same;
        },
        3000);
    return watch;
}

RECT TrayIconNow(const TrayWatch& watch) {
    if (!watch.byShell) return ChangedBox(watch.baseline, GrabScreen(watch.baseline.rect));
    RECT r{};
    if (FAILED(ShellIconRect(watch.owner, &r))) return RECT{};
    return r;
}

RECT WaitForTrayIcon(const TrayWatch& watch) {
    RECT icon{};
    WaitFor(L"an icon appears in the notification area", [&] {
        icon = TrayIconNow(watch);
        return !IsRectEmpty(&icon);
    });
    // Let the icon finish drawing, then take its whole extent.
    Sleep(100);
    icon = TrayIconNow(watch);
    Log(L"  the icon stands at " + RectText(icon));
    RECT onBar{};
    const RECT bar = WindowRect(Taskbar());
    if (watch.byShell && !IntersectRect(&onBar, &icon, &bar)) {
        // Where new icons go out of sight: to bring it out is a setting of the user's.
        NotRun(L"the shell keeps the icon at " + RectText(icon) +
               L", off the taskbar (in the hidden icons' overflow): a user's setting shows it");
    }
    return icon;
}

void WaitForNoTrayIcon(const TrayWatch& watch) {
    WaitFor(L"the icon has gone from the notification area", [&] {
        RECT now = TrayIconNow(watch);
        return IsRectEmpty(&now) != FALSE;
    });
}

std::wstring TrayTipAt(const RECT& icon) {
    // The tip belongs to the process that owns the taskbar, not to Mikazuki, so the tooltip
    // windows are searched there.
    DWORD shell = ProcessOf(FindWindowW(L"Shell_TrayWnd", nullptr));
    MoveMouse(Centre(icon));
    std::wstring tip;
    WaitFor(L"the taskbar shows a tip for the icon", [&] {
        for (HWND window : TopLevelWindows(shell, L"tooltips_class32")) {
            tip = TextOf(window);
            // The shell can have several tooltip windows; those without text are passed over.
            if (!tip.empty()) return true;
        }
        return false;
    });
    return tip;
}

HWND FindSecondaryWindow(const Mikazuki& m, const std::wstring& caption) {
    for (HWND window : TopLevelWindows(m.processId, kSecondaryClass)) {
        if (CaptionOf(window) == caption) return window;
    }
    return nullptr;
}

HWND WaitForSecondaryWindow(const Mikazuki& m, const std::wstring& caption) {
    HWND found = nullptr;
    WaitFor(L"a NORMALDLG window captioned " + Quote(caption), [&] {
        found = FindSecondaryWindow(m, caption);
        return found != nullptr;
    });
    return found;
}

void PickMiniEntry(const Mikazuki& m, HWND mini, int index) {
    HWND combo = GetDlgItem(mini, IDC_MINI_LIST);
    Click(Centre(WindowRect(combo)));
    HWND dropped = nullptr;
    WaitFor(
        L"the drop-down list opens",
        [&] {
            dropped = FindTopLevel(m.processId, L"ComboLBox");
            // The list window and the state of the combo box must agree before the click, as the
            // entry's place is then worked out from the open list.
            return dropped != nullptr && SendTo(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
        },
        3000);
    const POINT aim = EntryPoint(dropped, index, 20);
    MoveMouse(aim);
    Click(aim);
    WaitFor(
        L"entry " + std::to_wstring(index) + L" of the drop-down list is chosen",
        [&] {
            // The selection can already change while the list is open, so the list must have
            // closed as well before the entry counts as chosen.
            return SendTo(combo, CB_GETCURSEL, 0, 0) == index &&
                   SendTo(combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE;
        },
        3000);
}

void MinimizeAndExpectBack(const Mikazuki& m) {
    RECT normal = WindowRect(m.main);
    Step(L"click the minimize box of the main window");
    POINT box = MinimizeBoxPoint(m.main);
    MoveMouse(box);
    // Press and release are separate, with a short hold between them, and the polling below starts
    // right after the release.
    LeftDown(box);
    Sleep(40);
    LeftUp(box);
    // The window may be back within one tick of the 100 ms timer: look at once
    // and without pause.
    DWORD start = GetTickCount();
    bool minimized = false;
    while (!minimized && GetTickCount() - start < 3000) minimized = IsIconic(m.main) != FALSE;
    ExpectTrue(L"the main window was minimized", minimized);
    DWORD seen = GetTickCount();
    WaitFor(
        L"the main window is back in its normal size and place",
        [&] {
            // The rectangle is compared with the one taken before the click, so a window that
            // comes back moved or resized does not pass.
            return !IsIconic(m.main) && IsWindowVisible(m.main) &&
                   RectText(WindowRect(m.main)) == RectText(normal);
        },
        1000);
    Log(L"  back " + std::to_wstring(GetTickCount() - seen) + L" ms after it was seen minimized");
    ExpectStays(
        L"the main window stays in its normal state",
        [&] { return !IsIconic(m.main) && IsWindowVisible(m.main); }, 300);
}

void CloseMikazukiByUser(const Mikazuki& m, DWORD deadlineMs) {
    Step(L"click the close box of the main window");
    Click(CloseBoxPoint(m.main));
    DWORD clicked = GetTickCount();
    // The process must end by itself within the deadline. The exit code then tells a normal end
    // from a crash.
    DWORD code = WaitForExit(*m.process, deadlineMs);
    Log(L"  mikazuki.exe ended " + std::to_wstring(GetTickCount() - clicked) +
        L" ms after the click");
    ExpectEqual(L"exit code of mikazuki.exe", 0, code);
}

void FaultMikazukiThread(const Mikazuki& m) {
    HookProbe(m);
    // Nothing is awaited here, since the faulting thread cannot report back; the calling scenario
    // has to watch what becomes of the process.
    PostMessageW(m.main, RegisterWindowMessageW(kFaultMessage), 0, 0);
}

void DivertOpening(const Mikazuki& m) {
    const std::vector<std::string> lines = AskProbe(
        m, kOpenMessage, kOpenedFile, L"Mikazuki's ShellExecuteW writes down what it would open",
        [](const std::vector<std::string>& read) { return !read.empty(); });
    if (lines.front() != "ready") Fail(L"the probe could not divert ShellExecuteW");
}

std::wstring FirstAddressOpened() {
    const std::vector<std::string> lines = ReadLines(kOpenedFile);
    return lines.size() >= 2 ? Wide(lines[1]) : std::wstring();
}

}  // namespace driver
