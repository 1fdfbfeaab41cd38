// Message boxes run a loop of their own: the thread's timers tick inside it,
// Enter or a click on OK closes it, a quit ends it and is posted again; the
// asynchronous state of Enter.
#include <string>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using MessageBoxTest = DesktopTest;

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 10;
constexpr int kQuitCode = 7;
constexpr int kTextSize = 64;
constexpr int kButtonId = 1004;
constexpr SHORT kDownBit = static_cast<SHORT>(0x8000);
constexpr SHORT kPressedBit = 1;
const char kText[] = "text \x82\xa0";  // "text あ"
const char kCaption[] = "caption";

// What a test sees of the open box from inside its loop.
struct SeenBox {
    HWND box = 0;
    HWND owner = 0;
    bool ownerEnabled = true;
    std::string caption;
    HWND okButton = 0;
};

SeenBox LookAtTheBox(HWND owner) {
    SeenBox seen;
    seen.box = driver::ActiveWindow();
    seen.owner = GetWindow(seen.box, GW_OWNER);
    seen.ownerEnabled = driver::IsEnabled(owner);
    char caption[kTextSize] = {};
    GetWindowTextA(seen.box, caption, kTextSize);
    seen.caption = caption;
    seen.okButton = GetDlgItem(seen.box, IDOK);
    return seen;
}

TEST_F(MessageBoxTest, TimersTickInsideTheBoxAndEnterClosesItAndIsSeenAfterwards) {
    const HWND owner = MakeTop("owner");
    driver::Pump(kSettleMs);
    SetTimer(owner, kTimerId, kTimerPeriod, nullptr);
    SeenBox seen;
    std::size_t ticksBeforeEnter = 0;
    driver::After(kSettleMs, [&] {
        seen = LookAtTheBox(owner);
        ticksBeforeEnter = Only({WM_TIMER}, owner).size();
        driver::PressEnter();
    });
    Log().clear();
    EXPECT_EQ(MessageBoxA(owner, kText, kCaption, MB_ICONINFORMATION), IDOK);
    ASSERT_NE(seen.box, 0u) << "the box is the active window while it is open";
    EXPECT_NE(seen.box, owner);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.caption, kCaption);
    EXPECT_NE(seen.okButton, 0u) << "its OK button has the id IDOK";
    EXPECT_FALSE(seen.ownerEnabled) << "the owner is disabled while the box is open";
    EXPECT_GT(ticksBeforeEnter, 0u) << "the owner's timer ticked inside the box's loop";
    EXPECT_FALSE(driver::IsWindow(seen.box));
    EXPECT_TRUE(driver::IsEnabled(owner));
    EXPECT_EQ(driver::ActiveWindow(), owner);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), kPressedBit) << "the Enter that closed the box";
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    KillTimer(owner, kTimerId);
}

TEST_F(MessageBoxTest, AClickOnOkClosesTheBoxAndIsNoKey) {
    const HWND owner = MakeTop("owner");
    driver::Pump(kSettleMs);
    SeenBox seen;
    driver::After(kSettleMs, [&] {
        seen = LookAtTheBox(owner);
        driver::Click(seen.okButton);
    });
    EXPECT_EQ(MessageBoxA(owner, kText, kCaption, MB_OK), IDOK);
    EXPECT_FALSE(driver::IsWindow(seen.box));
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
}

// The box's loop takes the quit: the box ends with its OK as the answer,
// leaves its owner disabled (Wine does not enable it again) and posts the quit
// again for the loop outside.
TEST_F(MessageBoxTest, AQuitInsideTheBoxEndsItLeavesTheOwnerDisabledAndIsPostedAgain) {
    const HWND owner = MakeTop("owner");
    driver::Pump(kSettleMs);
    SeenBox seen;
    driver::After(kSettleMs, [&] {
        seen = LookAtTheBox(owner);
        PostQuitMessage(kQuitCode);
    });
    EXPECT_EQ(MessageBoxA(owner, kText, kCaption, MB_OK), IDOK);
    ASSERT_NE(seen.box, 0u);
    EXPECT_FALSE(driver::IsWindow(seen.box));
    EXPECT_FALSE(driver::IsEnabled(owner));
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE) << "the quit waits for the loop outside";
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(kQuitCode));
    driver::Pump(kSettleMs);
    EXPECT_FALSE(driver::IsEnabled(owner)) << "not later either";
}

TEST_F(MessageBoxTest, DestroyingTheOwnerTakesTheBoxWithIt) {
    const HWND owner = MakeTop("owner");
    driver::Pump(kSettleMs);
    SeenBox seen;
    driver::After(kSettleMs, [&] {
        seen = LookAtTheBox(owner);
        DestroyWindow(owner);
    });
    EXPECT_EQ(MessageBoxA(owner, kText, kCaption, MB_OK), 0) << "no answer: the box failed";
    ASSERT_NE(seen.box, 0u);
    EXPECT_FALSE(driver::IsWindow(seen.box));
    EXPECT_FALSE(driver::IsWindow(owner));
}

// A box asked for by a control belongs to the control's top-level window,
// which it disables.
TEST_F(MessageBoxTest, ABoxOfAControlIsOwnedByItsTopLevelWindow) {
    const HWND owner = MakeTop("owner");
    const HWND button = MakeChild(owner, "BUTTON", kButtonId, BS_PUSHBUTTON);
    driver::Pump(kSettleMs);
    SeenBox seen;
    driver::After(kSettleMs, [&] {
        seen = LookAtTheBox(owner);
        driver::PressEnter();
    });
    EXPECT_EQ(MessageBoxA(button, kText, kCaption, MB_OK), IDOK);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(driver::IsEnabled(owner));
}

struct KeyStep {
    const char* what;
    void (*act)();
    SHORT expected;
};

// The down bit while Enter is held, the pressed bit once after each press.
TEST_F(MessageBoxTest, AsyncKeyStateOfEnterHasTheDownAndPressedBits) {
    MakeTop("keys");  // the key messages go to a window of the test
    driver::Pump(kSettleMs);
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
}

}  // namespace
}  // namespace conformance
