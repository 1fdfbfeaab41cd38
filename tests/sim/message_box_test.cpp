// Message boxes with their own modal loop, and the asynchronous state of Enter.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using MessageBoxTest = DesktopTest;

struct BoxSeen {
    bool ownerEnabled = true;
    bool open = false;
    sim::MessageBoxInfo info;
};

TEST_F(MessageBoxTest, ABoxRunsItsOwnLoopUntilEnterClosesIt) {
    HWND owner = MakeTop("owner");
    SetTimer(owner, 0, 10, nullptr);
    BoxSeen seen;
    sim::At(100, [&] {
        std::vector<sim::MessageBoxInfo> open = sim::OpenMessageBoxes();
        seen.open = open.size() == 1;
        if (seen.open) seen.info = open[0];
        seen.ownerEnabled = sim::Window(owner).enabled;
        sim::PressEnter();
    });
    Log().clear();
    int r = MessageBoxA(owner, "text \x82\xA0", "caption", MB_ICONINFORMATION);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(sim::Now(), 100u);
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.info.text, "text \x82\xA0");
    EXPECT_EQ(seen.info.caption, "caption");
    EXPECT_EQ(seen.info.type, MB_ICONINFORMATION);
    EXPECT_EQ(seen.info.owner, owner);
    EXPECT_EQ(sim::Window(seen.info.window).className, sim::kMessageBoxClass);
    EXPECT_EQ(sim::Window(seen.info.window).owner, owner);
    EXPECT_FALSE(seen.ownerEnabled) << "the owner is disabled while the box is open";
    EXPECT_TRUE(sim::Window(owner).enabled);
    EXPECT_FALSE(sim::IsWindow(seen.info.window));
    // Ticks at 10 … 90: the action of the 100 ms moment runs before that moment's tick.
    EXPECT_EQ(Only({WM_TIMER}).size(), 9u) << "the owner's timer ticked inside the box's loop";
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 1) << "the Enter that closed the box is seen";
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    ASSERT_EQ(sim::MessageBoxes().size(), 1u);
    EXPECT_FALSE(sim::MessageBoxes()[0].open);
    EXPECT_EQ(sim::ActiveWindow(), owner);
}

TEST_F(MessageBoxTest, AClickOnOkClosesTheBox) {
    HWND owner = MakeTop("owner");
    sim::At(20, [] { EXPECT_TRUE(sim::ClickMessageBoxOk()); });
    EXPECT_EQ(MessageBoxA(owner, "t", "c", MB_OK), IDOK);
    EXPECT_TRUE(sim::OpenMessageBoxes().empty());
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0) << "a click is not a key";
}

TEST_F(MessageBoxTest, ABoxThatNothingClosesFailsLoudly) {
    HWND owner = MakeTop("owner");
    try {
        MessageBoxA(owner, "t", "stuck", MB_OK);
        FAIL() << "the box returned";
    } catch (const sim::Error& e) {
        EXPECT_NE(std::string(e.what()).find("message box is open"), std::string::npos) << e.what();
    }
}

TEST_F(MessageBoxTest, NestedBoxesCloseInnermostFirst) {
    HWND owner = MakeTop("owner");
    std::vector<std::string> closed;
    sim::At(10, [&] {
        MessageBoxA(owner, "inner", "inner", MB_OK);
        closed.push_back("inner");
    });
    sim::At(20, [] { sim::PressEnter(); });
    sim::At(30, [] { sim::PressEnter(); });
    MessageBoxA(owner, "outer", "outer", MB_OK);
    closed.push_back("outer");
    EXPECT_EQ(closed, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(sim::Now(), 30u);
}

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
