// The thread's message queue on the virtual clock: posted messages, input,
// the quit flag, painting, timers, scheduled test actions, the message box's
// modal loop and the loops a test runs itself.
#include <algorithm>
#include <string>

#include "platform/sim/desktop.h"

namespace sim::detail {

namespace {

constexpr int kGotMessage = 1;
constexpr int kGotQuit = 0;
constexpr int kDeadline = 2;
constexpr int kStopped = 3;

bool IsDescendant(const WindowRec* w, HWND ancestor) {
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == ancestor) return true;
        w = AnyWin(w->parent);
    }
    return false;
}

MSG MakeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(D().now);
    m.pt = D().cursor;
    return m;
}

// Takes the first message of the queue; messages of destroyed windows are
// dropped on the way, as Win32 purges them.
bool Take(std::deque<MSG>& queue, MSG* out) {
    while (!queue.empty()) {
        const MSG m = queue.front();
        queue.pop_front();
        if (m.hwnd == 0 || Win(m.hwnd)) {
            *out = m;
            return true;
        }
    }
    return false;
}

bool RunDueAction() {
    Desktop& d = D();
    if (d.actions.empty()) return false;
    auto it = d.actions.begin();
    if (it->first.first > d.now) return false;
    std::function<void()> action = std::move(it->second);
    d.actions.erase(it);
    CallerScope scope(Caller::kTest);
    action();
    return true;
}

// The first window that needs painting, as Wine finds it: the top-level
// windows front first, each before its children (front first). Only the live
// windows are walked, so the cost does not grow with the windows destroyed
// before, message boxes above all.
WindowRec* WindowToPaint() {
    std::function<WindowRec*(HWND)> visit = [&](HWND h) -> WindowRec* {
        WindowRec* w = Win(h);
        if (!w || !w->visible || w->foreign) return nullptr;
        if (w->needsPaint) return w;
        for (HWND c : w->children) {
            if (WindowRec* found = visit(c)) return found;
        }
        return nullptr;
    };
    for (HWND h : D().zorder) {
        const WindowRec* top = Win(h);
        if (!top || top->minimized) continue;
        if (WindowRec* found = visit(h)) return found;
    }
    return nullptr;
}

TimerRec* DueTimer() {
    Desktop& d = D();
    TimerRec* best = nullptr;
    for (TimerRec& t : d.timers) {
        if (t.due > d.now) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
    }
    return best;
}

std::optional<std::uint64_t> NextEventTime() {
    Desktop& d = D();
    std::optional<std::uint64_t> next;
    for (const TimerRec& t : d.timers) {
        if (!next || t.due < *next) next = t.due;
    }
    if (!d.actions.empty()) {
        std::uint64_t a = d.actions.begin()->first.first;
        if (!next || a < *next) next = a;
    }
    return next;
}

std::string OpenBoxesText() {
    std::string s;
    for (const sim::MessageBoxInfo& b : D().boxes) {
        if (b.open) s += " A message box is open: caption " + sim::Printable(b.caption) + ".";
    }
    return s;
}

void Counted() {
    Desktop& d = D();
    if (++d.retrievedSinceTick > kRunawayLimit) {
        throw Error("runaway loop: " + std::to_string(kRunawayLimit) +
                    " messages were retrieved without the virtual clock moving (a window that "
                    "never validates its WM_PAINT, or messages posted without end?)");
    }
}

// Whose wait it is: the program's loop, a message box's, or a test's pump.
enum class LoopKind { kTest, kProgram, kMessageBox };

// The heart of GetMessageA: 1 with a message, 0 with WM_QUIT, 2 when the
// deadline came first, 3 when the caller's stop condition came true while waiting.
int GetMessageCore(MSG* out, std::optional<std::uint64_t> deadline,
                   const std::function<bool()>* stop = nullptr, LoopKind kind = LoopKind::kTest) {
    Desktop& d = D();
    for (;;) {
        // Noted again after each sent message: a loop run inside one has ended.
        if (kind != LoopKind::kTest) NoteLoopWaits(kind == LoopKind::kMessageBox);
        // Messages sent from other programs are handled inside the wait.
        while (!d.incoming.empty()) {
            Desktop::Incoming in = d.incoming.front();
            d.incoming.pop_front();
            Send(in.window, in.message, in.wParam, in.lParam);
        }
        if (stop && (*stop)()) return kStopped;
        if (RunDueAction()) continue;
        if (Take(d.posted, out)) {
            Counted();
            return out->message == WM_QUIT ? kGotQuit : kGotMessage;
        }
        // The quit of PostQuitMessage is made once no posted message is left,
        // before any input, as Wine makes it.
        if (d.quit) {
            d.quit = false;
            *out = MakeMsg(0, WM_QUIT, static_cast<WPARAM>(d.quitCode), 0);
            return kGotQuit;
        }
        if (Take(d.input, out)) {
            Counted();
            return kGotMessage;
        }
        if (WindowRec* w = WindowToPaint()) {
            Counted();
            *out = MakeMsg(w->handle, WM_PAINT, 0, 0);
            return kGotMessage;
        }
        if (TimerRec* t = DueTimer()) {
            Counted();
            *out = MakeMsg(t->window, WM_TIMER, t->id, 0);
            // One WM_TIMER however late: the next one is due at the next period.
            std::uint64_t next = t->due + t->period;
            while (next <= d.now) next += t->period;
            t->due = next;
            return kGotMessage;
        }
        std::optional<std::uint64_t> next = NextEventTime();
        if (deadline && (!next || *next > *deadline)) {
            d.now = std::max(d.now, *deadline);
            return kDeadline;
        }
        if (!next) {
            throw Error(
                "a message loop waits for ever: nothing is queued, no timer runs and no "
                "action is scheduled (virtual time " +
                std::to_string(d.now) + " ms)." + OpenBoxesText());
        }
        if (*next > d.timeLimit) {
            throw Error("virtual time passed its limit of " + std::to_string(d.timeLimit) +
                        " ms while a message loop waited." + OpenBoxesText());
        }
        if (*next > d.now) {
            d.now = *next;
            d.retrievedSinceTick = 0;
        }
    }
}

}  // namespace

BOOL PostImpl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& d = D();
    if (window == HWND_BROADCAST) throw Error("broadcast posts (HWND_BROADCAST) are not modelled");
    if (window == 0) {
        d.posted.push_back(MakeMsg(0, message, wParam, lParam));
        return TRUE;
    }
    WindowRec* w = Win(window);
    if (!w) return FALSE;
    if (w->foreign) return TRUE;  // another program's queue
    d.posted.push_back(MakeMsg(window, message, wParam, lParam));
    return TRUE;
}

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRec* w = Win(window);
    if (!w || w->foreign) return;
    D().input.push_back(MakeMsg(window, message, wParam, lParam));
}

void PostQuitImpl(int code) {
    D().quit = true;
    D().quitCode = code;
}

void NoteLoopWaits(bool messageBox) {
    Desktop& d = D();
    while (!d.loops.empty() && d.loops.back().procDepth > d.procDepth) d.loops.pop_back();
    // Another kind of loop at the same depth: the one before it there ended.
    if (!d.loops.empty() && d.loops.back().procDepth == d.procDepth) {
        d.loops.back().messageBox = messageBox;
        return;
    }
    d.loops.push_back({d.procDepth, messageBox});
}

BOOL GetMessageImpl(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    // The program's loops take every message of the thread.
    if (window != 0 || filterMin != 0 || filterMax != 0) {
        throw Error("GetMessageA's window and message filters are not modelled");
    }
    MSG local{};
    MSG* out = message ? message : &local;
    return GetMessageCore(out, std::nullopt, nullptr, LoopKind::kProgram) == kGotQuit ? FALSE
                                                                                      : TRUE;
}

BOOL TranslateImpl(const MSG* message) {
    if (!message) return FALSE;
    if (message->message == WM_KEYDOWN) {
        if (message->wParam == static_cast<WPARAM>(VK_RETURN)) {
            D().posted.push_front(MakeMsg(message->hwnd, WM_CHAR, '\r', message->lParam));
        }
        return TRUE;
    }
    return message->message == WM_KEYUP ? TRUE : FALSE;
}

LRESULT DispatchImpl(const MSG* message) {
    if (!message) return 0;
    WindowRec* w = Win(message->hwnd);
    if (!w) return 0;
    return CallProc(w, message->message, message->wParam, message->lParam);
}

BOOL IsDialogMessageImpl(HWND dialog, MSG* message) {
    WindowRec* dlg = Win(dialog);
    if (!dlg || !message) return FALSE;
    WindowRec* target = Win(message->hwnd);
    if (!target || (target != dlg && !IsDescendant(target, dialog))) return FALSE;
    // Every message for the dialog or its controls is processed here.
    if (message->message == WM_KEYDOWN) {
        if (message->wParam == static_cast<WPARAM>(VK_RETURN)) {
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItemImpl(dialog, IDOK)));
            return TRUE;
        }
        if (message->wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 static_cast<LPARAM>(GetDlgItemImpl(dialog, IDCANCEL)));
            return TRUE;
        }
    }
    TranslateImpl(message);
    DispatchImpl(message);
    return TRUE;
}

UINT_PTR SetTimerImpl(HWND window, UINT_PTR id, UINT ms) {
    Desktop& d = D();
    if (window == 0) throw Error("thread timers (SetTimer without a window) are not modelled");
    if (!Win(window)) return 0;
    UINT period = std::clamp<UINT>(ms, USER_TIMER_MINIMUM, 0x7FFFFFFFu);
    for (TimerRec& t : d.timers) {
        if (t.window == window && t.id == id) {
            t.period = period;
            t.due = d.now + period;
            return id ? id : 1;
        }
    }
    TimerRec t;
    t.window = window;
    t.id = id;
    t.period = period;
    t.due = d.now + period;
    t.order = d.timerOrder++;
    d.timers.push_back(t);
    return id ? id : 1;
}

BOOL KillTimerImpl(HWND window, UINT_PTR id) {
    auto& timers = D().timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

void KillTimersOf(HWND window) {
    auto& timers = D().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const TimerRec& t) { return t.window == window; }),
                 timers.end());
}

int MessageBoxImpl(HWND owner, const char* text, const char* caption, UINT type) {
    Desktop& d = D();
    WindowRec* ownerRec = TopLevelOf(Win(owner));
    HWND own = ownerRec ? ownerRec->handle : 0;
    int x = (d.screenWidth - kMessageBoxWidth) / 2;
    int y = (d.screenHeight - kMessageBoxHeight) / 2;
    const char* shownCaption = caption ? caption : "Error";  // Win32's default caption
    HWND box = CreateWindowImpl(0, sim::kMessageBoxClass, shownCaption,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kMessageBoxWidth,
                                kMessageBoxHeight, own, 0, sim::kModuleInstance, nullptr, false, 0);
    if (!box) return 0;
    CreateWindowImpl(0, "STATIC", text ? text : "", WS_CHILD | WS_VISIBLE, 12, 12,
                     kMessageBoxWidth - 24, 40, box, static_cast<HMENU>(kMessageBoxTextId),
                     sim::kModuleInstance, nullptr, false, 0);
    CreateWindowImpl(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                     (kMessageBoxWidth - 80) / 2, 62, 80, 24, box, static_cast<HMENU>(IDOK),
                     sim::kModuleInstance, nullptr, false, 0);
    std::size_t index = d.boxes.size();
    sim::MessageBoxInfo info;
    info.window = box;
    info.owner = own;
    info.text = text ? text : "";
    info.caption = caption ? caption : "";
    info.type = type;
    info.open = true;
    info.openedAt = static_cast<DWORD>(d.now);
    d.boxes.push_back(info);

    bool reenable = false;
    if (ownerRec && ownerRec->enabled) {
        EnableWindowImpl(own, FALSE);
        reenable = true;
    }
    ShowWindowImpl(box, SW_SHOW);

    bool quitSeen = false;
    int quitCode = 0;
    // The box ends when the user closes it, or when it is destroyed with its owner.
    std::function<bool()> ended = [box] {
        WindowRec* b = Win(box);
        return !b || b->boxDone;
    };
    for (;;) {
        if (ended()) break;
        MSG m{};
        int r = GetMessageCore(&m, std::nullopt, &ended, LoopKind::kMessageBox);
        if (r == kStopped) break;
        if (r == kGotQuit) {
            quitSeen = true;
            quitCode = static_cast<int>(m.wParam);
            break;
        }
        if (IsDialogMessageImpl(box, &m)) continue;
        TranslateImpl(&m);
        DispatchImpl(&m);
    }
    // A box ended by a quit leaves its owner disabled, as Wine leaves it.
    if (reenable && !quitSeen && Win(own)) EnableWindowImpl(own, TRUE);
    const bool destroyedWithOwner = !Win(box);
    if (!destroyedWithOwner) DestroyWindowImpl(box);
    d.boxes[index].open = false;
    d.boxes[index].closedAt = static_cast<DWORD>(d.now);
    // The box ends and hands the quit on to the loop outside it; the answer is
    // still its OK. A box that went with its owner answers 0, as a failure.
    if (quitSeen) PostQuitImpl(quitCode);
    return destroyedWithOwner ? 0 : IDOK;
}

}  // namespace sim::detail

namespace sim {

using namespace detail;

DWORD Now() { return static_cast<DWORD>(D().now); }

void SetTimeLimit(DWORD ms) { D().timeLimit = ms; }

void Elapse(DWORD ms) {
    D().now += ms;
    D().retrievedSinceTick = 0;
}

void At(DWORD ms, std::function<void()> action) {
    Desktop& d = D();
    d.actions.emplace(std::make_pair(static_cast<std::uint64_t>(ms), d.actionOrder++),
                      std::move(action));
}

void After(DWORD ms, std::function<void()> action) {
    At(static_cast<DWORD>(D().now + ms), std::move(action));
}

void SendFromAnotherThread(HWND window, UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    D().incoming.push_back({window, message, wParam, lParam});
}

bool QuitPending() { return D().quit; }

int ProgramLoopsRunning() {
    int count = 0;
    for (const Desktop::Loop& loop : D().loops) {
        if (!loop.messageBox) ++count;
    }
    return count;
}

int QuitCode() { return D().quitCode; }

std::optional<UINT> ExitCode() { return D().exitCode; }

void CrashProgram(UINT exceptionCode) {
    Desktop& d = D();
    LONG answer = win::EXCEPTION_CONTINUE_SEARCH;
    if (d.exceptionFilter) {
        // The filter is the program's own code: its calls are the program's.
        CallerScope scope(Caller::kProgram);
        answer = d.exceptionFilter(nullptr);
    }
    switch (answer) {
        case win::EXCEPTION_CONTINUE_SEARCH:
            d.crashEnd = CrashEnd::kHandedToSystem;
            break;
        case win::EXCEPTION_EXECUTE_HANDLER:
            d.crashEnd = CrashEnd::kSwallowed;
            break;
        default:
            throw Error("the exception filter answered " + std::to_string(answer) +
                        ": the faulting code would run and fault again");
    }
    d.exitCode = exceptionCode;
    throw ProcessExit{exceptionCode};
}

CrashEnd LastCrashEnd() { return D().crashEnd; }

int RunProgram(void (*entry)()) {
    try {
        entry();
    } catch (const ProcessExit& e) {
        return static_cast<int>(e.code);
    }
    throw Error("the program's entry returned without ExitProcess");
}

namespace {

bool Pump(const std::function<bool()>* done, DWORD ms) {
    Desktop& d = D();
    CallerScope scope(Caller::kTest);
    std::uint64_t end = d.now + ms;
    for (;;) {
        if (done && (*done)()) return true;
        MSG m{};
        int r = GetMessageCore(&m, end);
        if (r == kDeadline) return done ? (*done)() : false;
        if (r == kGotQuit) {
            PostQuitImpl(static_cast<int>(m.wParam));
            return done ? (*done)() : true;
        }
        TranslateImpl(&m);
        DispatchImpl(&m);
    }
}

}  // namespace

bool RunFor(DWORD ms) { return Pump(nullptr, ms); }

bool RunUntil(const std::function<bool()>& done, DWORD ms) { return Pump(&done, ms); }

std::vector<MessageBoxInfo> MessageBoxes() { return D().boxes; }

std::vector<MessageBoxInfo> OpenMessageBoxes() {
    std::vector<MessageBoxInfo> out;
    for (const MessageBoxInfo& b : D().boxes) {
        if (b.open) out.push_back(b);
    }
    return out;
}

std::vector<TimerState> Timers() {
    std::vector<TimerState> out;
    for (const TimerRec& t : D().timers) {
        out.push_back({t.window, t.id, t.period, static_cast<DWORD>(t.due)});
    }
    return out;
}

std::optional<TimerState> FindTimer(HWND window, UINT_PTR id) {
    for (const TimerRec& t : D().timers) {
        if (t.window == window && t.id == id) {
            return TimerState{t.window, t.id, t.period, static_cast<DWORD>(t.due)};
        }
    }
    return std::nullopt;
}

}  // namespace sim
