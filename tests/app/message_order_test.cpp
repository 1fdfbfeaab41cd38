// Random message orders cannot strand the program: many seeds of random
// messages and user steps, and the roads they found, kept as plain rows.
#include "tests/app/message_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/win_names.h"
#include "resources/resource.h"

namespace mikazuki::message_order {
namespace {

// 30,000 random steps in the test command, in blocks that run
// side by side. The roads below took a few thousand seeds each to meet, so
// they stay as rows; message_order_run plays longer runs by hand.
constexpr std::uint32_t kSeedsPerBlock = 50;
constexpr std::uint32_t kBlocks = 4;
constexpr int kStepsPerSeed = 150;

// The sequences the seeds found, shrunk; each once broke an invariant.
struct RoadRow {
    const char* name;
    std::vector<Step> steps;
};

const RoadRow kRoads[] = {
    // A capture's box opened between a secondary window's close and its loop's
    // quit: the box took the quit and ended at once, leaving the main window
    // it had disabled as it was.
    {"a capture's box takes the quit of the mini window's close",
     {
         {0, Kind::kMenu, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW), 0},
         {2, Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 2, 40},
         {0, Kind::kPostClick, Target::kMain, Message::kCommand, Command(IDC_CAPTURE_CHECK), 0},
         {2, Kind::kPost, Target::kMini, Message::kClose, 0, 0},
         {0, Kind::kPost, Target::kMain, Message::kTimer, 0, 0},
     }},
    // The same in tray mode, with the About window: the main window was left
    // disabled and hidden in the tray with nothing of the program's open.
    {"a capture's box takes the quit of the About window's close in tray mode",
     {
         {0, Kind::kClick, Target::kMain, Message::kCommand, Command(IDC_CAPTURE_CHECK), 0},
         {5, Kind::kMenu, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {20, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_TRAY), 0},
         {20, Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 0, 40},
         {0, Kind::kSend, Target::kAbout, Message::kClose, 0, 0},
         {0, Kind::kSend, Target::kMain, Message::kTimer, 0, 0},
     }},
    // The About window opened inside the mini window's loop; with a capture's
    // box between, the closes' quits ended the wrong loops and one loop went
    // on without its window.
    {"the About window opened over the open mini window",
     {
         {3, Kind::kClick, Target::kMain, Message::kCommand, Command(IDC_CAPTURE_CHECK), 0},
         {203, Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW), 0},
         {103, Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {0, Kind::kHoldEnterOver, Target::kMain, Message::kCommand, 2, 40},
         {12, Kind::kPostClick, Target::kMain, Message::kCommand, Command(IDC_CAPTURE_CHECK), 0},
         {13, Kind::kPost, Target::kMain, Message::kSysCommand, win::SC_RESTORE, 0},
         {4, Kind::kSend, Target::kAbout, Message::kClose, 0, 0},
         {0, Kind::kSend, Target::kMini, Message::kClose, 0, 0},
     }},
    // Secondary windows opened inside each other's loops, each close's quit
    // ending another loop: the program could no longer be brought back to its
    // main window and closed.
    {"secondary windows opened inside each other's loops",
     {
         {13, Kind::kPostClick, Target::kMain, Message::kCommand, Command(IDC_CAPTURE_CHECK), 0},
         {0, Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW, 1), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {49, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW), 0},
         {0, Kind::kEnterOver, Target::kMain, Message::kCommand, 0, 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {131, Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW, 1), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW, 1), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {249, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {11, Kind::kPost, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_ABOUT), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW, 1), 0},
         {0, Kind::kSend, Target::kMain, Message::kCommand, Command(IDM_MINI_WINDOW, 1), 0},
     }},
};

TEST(MessageOrderTest, TheRoadsFoundKeepEveryInvariant) {
    for (const RoadRow& road : kRoads) {
        const Outcome outcome = RunSteps(road.steps);
        EXPECT_FALSE(outcome.failed)
            << road.name << ": " << outcome.broken << "\n  " << outcome.detail;
    }
}

class RandomMessageOrderTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomMessageOrderTest, KeepsEveryInvariant) {
    const std::uint32_t first = 1 + GetParam() * kSeedsPerBlock;
    for (std::uint32_t seed = first; seed < first + kSeedsPerBlock; ++seed) {
        const std::string failure = PlaySeed(seed, kStepsPerSeed);
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SeedBlocks, RandomMessageOrderTest, ::testing::Range(0u, kBlocks));

}  // namespace
}  // namespace mikazuki::message_order
