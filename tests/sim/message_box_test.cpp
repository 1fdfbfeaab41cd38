// The simulation's guards and schedule around message boxes and Enter: a box
// that nothing closes, a key held down for a while.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using MessageBoxTest = DesktopTest;

TEST_F(MessageBoxTest, ABoxThatNothingClosesFailsLoudly) {
    HWND owner = MakeTop("owner");
    try {
        MessageBoxA(owner, "t", "stuck", MB_OK);
        FAIL() << "the box returned";
    } catch (const sim::Error& e) {
        EXPECT_NE(std::string(e.what()).find("message box is open"), std::string::npos) << e.what();
    }
}

// sim::HoldEnter's scheduled release, read by the key's state at each tick.
TEST_F(MessageBoxTest, EnterHeldDownStaysDownUntilItsTime) {
    std::vector<SHORT> states;
    sim::HoldEnter(50);
    HWND w = MakeTop();
    SetTimer(w, 0, 20, nullptr);
    Log().clear();
    sim::RunUntil(
        [&] {
            if (Only({WM_TIMER}).size() > states.size())
                states.push_back(GetAsyncKeyState(VK_RETURN));
            return states.size() == 4;
        },
        200);
    std::vector<SHORT> expected = {static_cast<SHORT>(0x8001), static_cast<SHORT>(0x8000), 0, 0};
    EXPECT_EQ(states, expected);  // ticks at 20, 40, 60, 80; released at 50
}

}  // namespace
}  // namespace simtest
