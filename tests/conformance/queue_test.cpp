// The thread's message queue: the order in which a loop retrieves sent,
// posted, input, paint and timer messages and the quit; quits taken by nested
// loops; timers; the keys' translation; IsDialogMessageA.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using QueueTest = DesktopTest;

constexpr UINT kPosted = WM_USER + 1;
constexpr UINT kSent = WM_USER + 2;
constexpr UINT kSecondPosted = WM_USER + 3;
constexpr UINT kNested = WM_USER + 4;
constexpr UINT kAfterNested = WM_USER + 5;
constexpr int kQuitCode = 5;
constexpr int kOtherQuitCode = 9;
constexpr int kButtonId = 1;
constexpr int kControlId = 5;  // not IDOK nor IDCANCEL, which would make it a button of the dialog
constexpr UINT_PTR kTimerId = 3;
constexpr UINT_PTR kOtherTimerId = 4;
constexpr UINT kTimerPeriod = 10;
// Long enough for any timer of kTimerPeriod to be due, real or virtual.
constexpr DWORD kPastTheTimer = 60;
constexpr RECT kButtonPlace{20, 20, 120, 60};

// What a test loop retrieved: the message, or WM_QUIT for GetMessageA's 0.
struct Retrieved {
    HWND window;
    UINT message;
    WPARAM wParam;
};

// Runs GetMessageA, dispatching every message, until `last` has been
// retrieved for `window` (or any window when 0); returns the messages of
// interest in order. Other messages (the real system's mouse moves, frame
// paints, the driver's own timers) are dispatched and left out.
std::vector<Retrieved> RetrieveUntil(UINT last, HWND window,
                                     std::initializer_list<UINT> interesting) {
    std::vector<Retrieved> out;
    for (;;) {
        MSG m{};
        const BOOL got = GetMessageA(&m, 0, 0, 0);
        const UINT message = got ? m.message : WM_QUIT;
        const bool mine = !window || m.hwnd == window || message == WM_QUIT;
        if (std::find(interesting.begin(), interesting.end(), message) != interesting.end() &&
            (mine || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
            out.push_back({m.hwnd, message, m.wParam});
        }
        if (got) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (message == last && mine) return out;
    }
}

std::vector<UINT> MessagesOf(const std::vector<Retrieved>& retrieved) {
    std::vector<UINT> out;
    for (const Retrieved& r : retrieved) out.push_back(r.message);
    return out;
}

// Sent messages are handled inside the wait, before anything is retrieved;
// then come posted messages, then the quit of PostQuitMessage, then input,
// then paint, then timers.
TEST_F(QueueTest, SentThenPostedThenQuitThenInputThenPaintThenTimer) {
    const HWND w = MakeTop("order");
    ASSERT_NE(w, 0u);
    const HWND button = MakeChild(w, "BUTTON", kButtonId, BS_PUSHBUTTON, kButtonPlace);
    driver::Pump(kSettleMs);  // first paints, activation
    SetTimer(w, kTimerId, kTimerPeriod, nullptr);
    driver::Busy(kPastTheTimer);
    driver::Invalidate(w);
    PostQuitMessage(kQuitCode);
    driver::Click(button);
    PostMessageA(w, kPosted, 0, 0);
    driver::SendFromOtherThread(w, kSent, 0, 0);
    Log().clear();

    const std::vector<Retrieved> order = RetrieveUntil(
        WM_TIMER, w, {kPosted, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_QUIT, WM_PAINT, WM_TIMER});
    const std::vector<UINT> expected = {kPosted,      WM_QUIT,  WM_LBUTTONDOWN,
                                        WM_LBUTTONUP, WM_PAINT, WM_TIMER};
    EXPECT_EQ(MessagesOf(order), expected);
    const std::vector<UINT> handled = Numbers(Only({kSent, kPosted}, w));
    EXPECT_EQ(handled, (std::vector<UINT>{kSent, kPosted}))
        << "the sent message is handled before the first posted one";
    for (const Retrieved& r : order) {
        if (r.message == WM_QUIT) {
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(kQuitCode));
        } else if (r.message == WM_TIMER) {
            EXPECT_EQ(r.wParam, kTimerId);
        } else if (r.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(r.window, button);
        }
    }
}

// A quit posted with PostMessageA is a posted message like any other; the one
// of PostQuitMessage waits until no posted message is left.
TEST_F(QueueTest, APostedQuitComesInItsPlaceAndPostQuitMessagesQuitAfterEveryPostedOne) {
    const HWND w = MakeTop("quits");
    driver::Pump(kSettleMs);
    PostQuitMessage(kQuitCode);
    PostMessageA(w, kPosted, 0, 0);
    PostMessageA(0, WM_QUIT, kOtherQuitCode, 0);
    PostMessageA(0, kSecondPosted, 0, 0);  // a thread message, after both quits

    std::vector<Retrieved> seen;
    for (int quits = 0; quits < 2;) {
        MSG m{};
        const BOOL got = GetMessageA(&m, 0, 0, 0);
        if (!got) {
            ++quits;
            seen.push_back({m.hwnd, WM_QUIT, m.wParam});
            continue;
        }
        if (m.message == kPosted || m.message == kSecondPosted) {
            seen.push_back({m.hwnd, m.message, m.wParam});
        }
        DispatchMessageA(&m);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, kPosted);
    EXPECT_EQ(seen[0].window, w);
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(kOtherQuitCode)) << "the posted quit first";
    EXPECT_EQ(seen[2].message, kSecondPosted);
    EXPECT_EQ(seen[2].window, 0u);
    EXPECT_EQ(seen[3].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(seen[3].wParam, static_cast<WPARAM>(kQuitCode));
    // Each quit was taken once: the next loop retrieves what comes after.
    PostMessageA(w, kPosted, 0, 0);
    const std::vector<Retrieved> after = RetrieveUntil(kPosted, w, {kPosted, WM_QUIT});
    EXPECT_EQ(MessagesOf(after), std::vector<UINT>{kPosted});
}

// A modal window's nested loop ends on the quit; the outer loop goes on.
TEST_F(QueueTest, ANestedLoopTakesTheQuitAndTheOuterLoopGoesOn) {
    bool nestedEnded = false;
    WPARAM nestedQuitCode = 0;
    std::vector<UINT> nestedSaw;
    SetHook([&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != kNested) return false;
        MSG m{};
        while (GetMessageA(&m, 0, 0, 0)) {
            if (m.message == kPosted) nestedSaw.push_back(m.message);
            DispatchMessageA(&m);
        }
        nestedEnded = true;
        nestedQuitCode = m.wParam;
        *result = 0;
        return true;
    });
    const HWND w = MakeTop("nesting");
    driver::Pump(kSettleMs);
    driver::After(kPastTheTimer, [&] {
        PostMessageA(w, kPosted, 0, 0);
        PostMessageA(0, WM_QUIT, kOtherQuitCode, 0);  // ends the nested loop only
        PostMessageA(w, kAfterNested, 0, 0);
    });
    PostMessageA(w, kNested, 0, 0);
    const std::vector<Retrieved> outer = RetrieveUntil(kAfterNested, w, {kNested, kAfterNested});
    EXPECT_TRUE(nestedEnded);
    EXPECT_EQ(nestedQuitCode, static_cast<WPARAM>(kOtherQuitCode));
    EXPECT_EQ(nestedSaw, std::vector<UINT>{kPosted})
        << "the nested loop dispatched the thread's messages";
    EXPECT_EQ(MessagesOf(outer), (std::vector<UINT>{kNested, kAfterNested}));
}

// However late a timer is, it gives one WM_TIMER, and the next only a period
// after that one was retrieved: ticks never pile up.
TEST_F(QueueTest, ALateTimerGivesOneTick) {
    const HWND w = MakeTop("late timer");
    driver::Pump(kSettleMs);
    ASSERT_EQ(SetTimer(w, kTimerId, kTimerPeriod, nullptr), kTimerId);
    driver::Busy(kPastTheTimer * 3);  // many periods without a loop
    Log().clear();
    driver::Pump(0);
    EXPECT_EQ(Only({WM_TIMER}, w).size(), 1u);
    ASSERT_TRUE(KillTimer(w, kTimerId));
}

TEST_F(QueueTest, SetTimerAgainReplacesTheTimerAndKillTimerAnswersOnce) {
    const HWND w = MakeTop("timers");
    driver::Pump(kSettleMs);
    EXPECT_EQ(SetTimer(w, kTimerId, kTimerPeriod, nullptr), kTimerId);
    EXPECT_EQ(SetTimer(w, kTimerId, kTimerPeriod, nullptr), kTimerId);
    EXPECT_EQ(SetTimer(w, kOtherTimerId, kTimerPeriod, nullptr), kOtherTimerId);
    Log().clear();
    driver::PumpUntil([&] { return Only({WM_TIMER}, w).size() >= 4; }, kPatienceMs);
    bool sawEach[2] = {false, false};
    for (const Logged& l : Only({WM_TIMER}, w)) {
        ASSERT_TRUE(l.wParam == kTimerId || l.wParam == kOtherTimerId) << l.wParam;
        sawEach[l.wParam == kOtherTimerId] = true;
    }
    EXPECT_TRUE(sawEach[0] && sawEach[1]) << "each timer ticks with its id in wParam";
    EXPECT_TRUE(KillTimer(w, kTimerId));
    EXPECT_FALSE(KillTimer(w, kTimerId)) << "already stopped";
    EXPECT_TRUE(KillTimer(w, kOtherTimerId));
    driver::Pump(kPastTheTimer);
    Log().clear();
    driver::Pump(kPastTheTimer);
    EXPECT_TRUE(Only({WM_TIMER}, w).empty()) << "no tick after KillTimer";
}

TEST_F(QueueTest, EnterComesAsKeyMessagesToTheActiveWindowAndTranslatesToACarriageReturn) {
    const HWND w = MakeTop("keys");
    driver::Pump(kSettleMs);
    ASSERT_EQ(driver::ActiveWindow(), w);
    Log().clear();
    driver::PressEnter();
    BOOL translated = FALSE;
    for (MSG m{}; Only({WM_KEYUP}, w).empty() && GetMessageA(&m, 0, 0, 0);) {
        const BOOL answer = TranslateMessage(&m);
        if (m.message == WM_KEYDOWN && m.hwnd == w) translated = answer;
        DispatchMessageA(&m);
    }
    driver::Pump(0);
    EXPECT_NE(translated, FALSE) << "TranslateMessage posted a character for the key";
    const std::vector<Logged> keys = Only({WM_KEYDOWN, WM_CHAR, WM_KEYUP}, w);
    ASSERT_EQ(Numbers(keys), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>('\r'));
    EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>(VK_RETURN));
}

// What IsDialogMessageA takes: every message meant for the dialog or one of its
// controls (dispatched there), nothing meant for another window or the thread.
TEST_F(QueueTest, IsDialogMessageTakesWhatIsMeantForTheDialogAndItsControls) {
    const HWND dialog = MakeTop("dialog");
    const HWND control = MakeChild(dialog, kTestClass, kControlId, 0);
    const HWND other = MakeTop("other", WS_CAPTION, 0, {500, 100, 700, 200});
    driver::Pump(kSettleMs);
    ASSERT_EQ(SetTimer(other, kTimerId, kTimerPeriod, nullptr), kTimerId);
    struct Row {
        const char* what;
        HWND window;
        UINT message;
        WPARAM wParam;
        BOOL handled;
        bool reachedTarget;
    };
    constexpr WPARAM kLetter = 'A';
    const Row rows[] = {
        {"a key for a control", control, WM_KEYDOWN, kLetter, TRUE, true},
        {"a character for the dialog", dialog, WM_CHAR, kLetter, TRUE, true},
        {"a mouse press on a control", control, WM_LBUTTONDOWN, 0, TRUE, true},
        {"a key for another window", other, WM_KEYDOWN, kLetter, FALSE, false},
        {"a timer of another window", other, WM_TIMER, kTimerId, FALSE, false},
        {"a thread message", 0, kPosted, 0, FALSE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Log().clear();
        MSG m{row.window, row.message, row.wParam, 0, 0, {0, 0}};
        EXPECT_EQ(IsDialogMessageA(dialog, &m), row.handled);
        EXPECT_EQ(!Only({row.message}, row.window).empty(), row.reachedTarget);
        driver::Pump(0);  // what the translation of a key posted
    }
    Log().clear();
    MSG enter{control, WM_KEYDOWN, static_cast<WPARAM>(VK_RETURN), 0, 0, {0, 0}};
    EXPECT_EQ(IsDialogMessageA(dialog, &enter), TRUE);
    const std::vector<Command> ok = {{IDOK, BN_CLICKED, 0}};
    EXPECT_EQ(Commands(dialog), ok) << "Enter is the dialog's OK";
    EXPECT_TRUE(Only({WM_KEYDOWN}).empty()) << "and not a key for the control";
    Log().clear();
    MSG escape{control, WM_KEYDOWN, static_cast<WPARAM>(VK_ESCAPE), 0, 0, {0, 0}};
    EXPECT_EQ(IsDialogMessageA(dialog, &escape), TRUE);
    const std::vector<Command> cancel = {{IDCANCEL, BN_CLICKED, 0}};
    EXPECT_EQ(Commands(dialog), cancel) << "Escape is the dialog's Cancel";
    EXPECT_TRUE(KillTimer(other, kTimerId));
}

// Messages posted to a window that is destroyed before they are retrieved
// go with it.
TEST_F(QueueTest, MessagesOfADestroyedWindowAreDropped) {
    const HWND gone = MakeTop("gone");
    const HWND staying = MakeTop("staying");
    driver::Pump(kSettleMs);
    PostMessageA(gone, kPosted, 0, 0);
    PostMessageA(staying, kSecondPosted, 0, 0);
    DestroyWindow(gone);
    const std::vector<Retrieved> seen = RetrieveUntil(kSecondPosted, 0, {kPosted, kSecondPosted});
    EXPECT_EQ(MessagesOf(seen), std::vector<UINT>{kSecondPosted});
}

// A message for no window is retrieved like any other and goes nowhere.
TEST_F(QueueTest, AThreadMessageIsRetrievedAndDispatchedToNoWindow) {
    const HWND w = MakeTop("thread message");
    driver::Pump(kSettleMs);
    Log().clear();
    ASSERT_TRUE(PostMessageA(0, kPosted, kQuitCode, 0));
    PostMessageA(w, kSecondPosted, 0, 0);
    const std::vector<Retrieved> seen = RetrieveUntil(kSecondPosted, 0, {kPosted, kSecondPosted});
    ASSERT_EQ(MessagesOf(seen), (std::vector<UINT>{kPosted, kSecondPosted}));
    EXPECT_EQ(seen[0].window, 0u);
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>(kQuitCode));
    EXPECT_TRUE(Only({kPosted}).empty()) << "no procedure got the thread message";
    ASSERT_TRUE(PostMessageA(0, kSecondPosted, 0, 0));
    MSG m{};
    while (GetMessageA(&m, 0, 0, 0) && m.message != kSecondPosted) DispatchMessageA(&m);
    ASSERT_EQ(m.message, kSecondPosted);
    EXPECT_EQ(DispatchMessageA(&m), 0) << "no procedure, no answer";
}

}  // namespace
}  // namespace conformance
