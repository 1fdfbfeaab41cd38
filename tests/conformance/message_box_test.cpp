// Message boxes run a loop of their own: the thread's timers tick inside it,
// Enter or a click on OK closes it, a quit ends it and is posted again; the
// asynchronous state of Enter.
#include <functional>
#include <string>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 10;
constexpr int kQuitCode = 7;
constexpr int kTextSize = 64;
constexpr int kButtonId = 1004;
constexpr SHORT kDownBit = static_cast<SHORT>(0x8000);
constexpr SHORT kPressedBit = 1;
constexpr int kLetterKey = 'A';        // the virtual key of the letter, as Win32 numbers it
const char kText[] = "text \x82\xa0";  // "text あ"
const char kCaption[] = "caption";

// What a test sees of the open box from inside its loop.
struct SeenBox {
    HWND box = 0;
    HWND owner = 0;
    bool ownerEnabled = true;
    std::string caption;
    std::string className;
    HWND okButton = 0;
    std::size_t openBoxes = 0;  // as the simulated desktop records them
};

SeenBox LookAtTheBox(HWND owner) {
    SeenBox seen;
    seen.box = driver::ActiveWindow();
    seen.owner = GetWindow(seen.box, GW_OWNER);
    seen.ownerEnabled = driver::IsEnabled(owner);
    char caption[kTextSize] = {};
    GetWindowTextA(seen.box, caption, kTextSize);
    seen.caption = caption;
    char className[kTextSize] = {};
    GetClassNameA(seen.box, className, kTextSize);
    seen.className = className;
    seen.okButton = GetDlgItem(seen.box, IDOK);
    if (SimulationOnly("the desktop's record of message boxes")) {
        seen.openBoxes = driver::simulation::OpenMessageBoxCount();
    }
    return seen;
}

struct BoxRun {
    int answer = -1;
    SeenBox seen;
};

// Opens a box for `askedBy` (the owner's window or one of its controls); once
// it is open, looks at it from inside its loop and does `act`.
BoxRun RunBox(HWND owner, HWND askedBy, const std::function<void(const SeenBox&)>& act,
              UINT type = MB_OK) {
    BoxRun run;
    driver::After(kSettleMs, [&] {
        run.seen = LookAtTheBox(owner);
        act(run.seen);
    });
    run.answer = MessageBoxA(askedBy, kText, kCaption, type);
    return run;
}

class MessageBoxTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        owner = MakeTop("owner");
        driver::Pump(kSettleMs);
    }
    HWND owner = 0;
};

// The box is a dialog of the system's class, the owner's timer ticks in its
// loop until Enter closes it.
TEST_F(MessageBoxTest, TimersTickInsideTheBoxAndEnterClosesItAndIsSeenAfterwards) {
    SetTimer(owner, kTimerId, kTimerPeriod, nullptr);
    std::size_t ticksBeforeEnter = 0;
    const DWORD opened = SimulationOnly("the virtual clock") ? driver::simulation::Now() : 0;
    Log().clear();
    const BoxRun run = RunBox(
        owner, owner,
        [&](const SeenBox&) {
            ticksBeforeEnter = Only({WM_TIMER}, owner).size();
            driver::PressEnter();
        },
        MB_ICONINFORMATION);
    EXPECT_EQ(run.answer, IDOK);
    const SeenBox& seen = run.seen;
    ASSERT_NE(seen.box, 0u) << "the box is the active window while it is open";
    EXPECT_NE(seen.box, owner);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.caption, kCaption);
    EXPECT_EQ(seen.className, "#32770") << "the dialog class";
    EXPECT_NE(seen.okButton, 0u) << "its OK button has the id IDOK";
    EXPECT_FALSE(seen.ownerEnabled) << "the owner is disabled while the box is open";
    EXPECT_GT(ticksBeforeEnter, 0u) << "the owner's timer ticked inside the box's loop";
    EXPECT_FALSE(driver::IsWindow(seen.box));
    EXPECT_TRUE(driver::IsEnabled(owner));
    EXPECT_EQ(driver::ActiveWindow(), owner);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), kPressedBit) << "the Enter that closed the box";
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    KillTimer(owner, kTimerId);
    if (SimulationOnly("the desktop's record of message boxes")) {
        EXPECT_EQ(seen.openBoxes, 1u);
        const std::vector<driver::simulation::BoxRecord> boxes = driver::simulation::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].window, seen.box);
        EXPECT_EQ(boxes[0].owner, owner);
        EXPECT_EQ(boxes[0].text, kText);
        EXPECT_EQ(boxes[0].caption, kCaption);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_FALSE(boxes[0].open);
    }
    if (SimulationOnly("the virtual clock")) {
        EXPECT_EQ(driver::simulation::Now(), opened + kSettleMs) << "closed when Enter came";
        // The action of a moment runs before that moment's tick.
        EXPECT_EQ(ticksBeforeEnter, kSettleMs / kTimerPeriod - 1);
    }
}

TEST_F(MessageBoxTest, AClickOnOkClosesTheBoxAndIsNoKey) {
    const BoxRun run =
        RunBox(owner, owner, [](const SeenBox& seen) { driver::Click(seen.okButton); });
    EXPECT_EQ(run.answer, IDOK);
    EXPECT_FALSE(driver::IsWindow(run.seen.box));
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    if (SimulationOnly("the desktop's record of message boxes")) {
        EXPECT_EQ(driver::simulation::OpenMessageBoxCount(), 0u);
    }
}

// The box's loop takes the quit: the box ends with its OK as the answer,
// leaves its owner disabled (Wine does not enable it again) and posts the quit
// again for the loop outside.
TEST_F(MessageBoxTest, AQuitInsideTheBoxEndsItLeavesTheOwnerDisabledAndIsPostedAgain) {
    const BoxRun run = RunBox(owner, owner, [](const SeenBox&) { PostQuitMessage(kQuitCode); });
    EXPECT_EQ(run.answer, IDOK);
    ASSERT_NE(run.seen.box, 0u);
    EXPECT_FALSE(driver::IsWindow(run.seen.box));
    EXPECT_FALSE(driver::IsEnabled(owner));
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE) << "the quit waits for the loop outside";
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(kQuitCode));
    driver::Pump(kSettleMs);
    EXPECT_FALSE(driver::IsEnabled(owner)) << "not later either";
    if (SimulationOnly("the desktop's record of open message boxes")) {
        EXPECT_EQ(driver::simulation::OpenMessageBoxCount(), 0u);
    }
}

TEST_F(MessageBoxTest, DestroyingTheOwnerTakesTheBoxWithIt) {
    const BoxRun run = RunBox(owner, owner, [this](const SeenBox&) { DestroyWindow(owner); });
    EXPECT_EQ(run.answer, 0) << "no answer: the box failed";
    ASSERT_NE(run.seen.box, 0u);
    EXPECT_FALSE(driver::IsWindow(run.seen.box));
    EXPECT_FALSE(driver::IsWindow(owner));
    if (SimulationOnly("the desktop's record of message boxes")) {
        EXPECT_EQ(driver::simulation::OpenMessageBoxCount(), 0u);
        const std::vector<driver::simulation::BoxRecord> boxes = driver::simulation::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].window, run.seen.box);
        EXPECT_FALSE(driver::IsWindow(boxes[0].window));
    }
}

// Two boxes of one owner, the second opened inside the first's loop: the
// inner one is in front (Enter closes it) and ends first; then the outer one.
struct NestedBoxes {
    std::vector<std::string> closed;
    bool ownerEnabledBetween = true;
};

NestedBoxes RunNestedBoxes(HWND owner) {
    NestedBoxes run;
    driver::After(kSettleMs, [&run, owner] {
        const HWND outer = driver::ActiveWindow();
        driver::After(kSettleMs, [] { driver::PressEnter(); });
        EXPECT_EQ(MessageBoxA(owner, "inner", "inner", MB_OK), IDOK);
        run.closed.push_back("inner");
        run.ownerEnabledBetween = driver::IsEnabled(owner);
        driver::After(kSettleMs, [outer] { driver::Click(GetDlgItem(outer, IDOK)); });
    });
    EXPECT_EQ(MessageBoxA(owner, "outer", "outer", MB_OK), IDOK);
    run.closed.push_back("outer");
    return run;
}

TEST_F(MessageBoxTest, ABoxInsideABoxClosesFirst) {
    const DWORD opened = SimulationOnly("the virtual clock") ? driver::simulation::Now() : 0;
    const NestedBoxes run = RunNestedBoxes(owner);
    EXPECT_EQ(run.closed, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(driver::IsEnabled(owner));
    if (SimulationOnly("the virtual clock")) {
        EXPECT_EQ(driver::simulation::Now(), opened + 3 * kSettleMs)
            << "each box closed when the user acted on it";
    }
}

// Microsoft documents that a dialog box enables its owner at its end only "if
// previously enabled": the inner box found its owner disabled by the outer one
// and leaves it so. Wine enables it.
TEST_F(MessageBoxTest, AnInnerBoxLeavesTheOwnerDisabledKnownWineDifference) {
    const NestedBoxes run = RunNestedBoxes(owner);
    if (driver::OnWine()) {
        EXPECT_TRUE(run.ownerEnabledBetween);
        GTEST_SKIP() << "Wine enables the owner at the inner box's end";
    }
    EXPECT_FALSE(run.ownerEnabledBetween);
}

// A box asked for by a control belongs to the control's top-level window,
// which it disables.
TEST_F(MessageBoxTest, ABoxOfAControlIsOwnedByItsTopLevelWindow) {
    const HWND button = MakeChild(owner, "BUTTON", kButtonId, BS_PUSHBUTTON);
    const BoxRun run = RunBox(owner, button, [](const SeenBox&) { driver::PressEnter(); });
    EXPECT_EQ(run.answer, IDOK);
    EXPECT_EQ(run.seen.owner, owner);
    EXPECT_FALSE(run.seen.ownerEnabled);
    EXPECT_TRUE(driver::IsEnabled(owner));
}

struct KeyStep {
    const char* what;
    void (*act)();
    SHORT expected;
};

// The down bit while Enter is held, the pressed bit once after each press.
TEST_F(MessageBoxTest, AsyncKeyStateOfEnterHasTheDownAndPressedBits) {
    const KeyStep steps[] = {
        {"never pressed", [] {}, 0},
        {"pressed and released", [] { driver::PressEnter(); }, kPressedBit},
        {"the query cleared the pressed bit", [] {}, 0},
        {"held down", [] { driver::EnterDown(); }, static_cast<SHORT>(kDownBit | kPressedBit)},
        {"still down", [] {}, kDownBit},
        {"released after the query", [] { driver::EnterUp(); }, 0},
        {"two presses between queries",
         [] {
             driver::PressEnter();
             driver::PressEnter();
         },
         kPressedBit},
    };
    for (const KeyStep& step : steps) {
        step.act();
        EXPECT_EQ(GetAsyncKeyState(VK_RETURN), step.expected) << step.what;
        driver::Pump(0);  // the key messages
    }
    EXPECT_EQ(GetAsyncKeyState(kLetterKey), 0) << "a key nobody pressed";
}

}  // namespace
}  // namespace conformance
