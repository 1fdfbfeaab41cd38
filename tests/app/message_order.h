// Random message order against the program on the simulated desktop: a
// sequence of steps (messages posted and sent from outside, the user's
// clicks, keys and tray presses) played on the virtual clock, with the
// invariants a user relies on checked whenever the program has settled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mikazuki::message_order {

enum class Kind {
    kPost,            // PostMessageA(target, message, wParam, lParam)
    kSend,            // SendMessageA from another program: handled in the thread's next wait
    kPostClick,       // a press and release posted to control wParam of the target
    kClick,           // the user clicks control wParam of the target
    kPickEntry,       // the user picks entry wParam of the target's list
    kMenu,            // the user picks menu item wParam of the main window
    kCloseBox,        // the user clicks the target's close box
    kMinimizeBox,     // the user clicks the main window's minimize box
    kEnterOver,       // the cursor over window wParam of the other program's, Enter pressed
    kHoldEnterOver,   // the same, Enter held for lParam ms
    kBoxOk,           // the user presses OK on the innermost message box
    kTrayClick,       // the user clicks the tray icon: wParam 0 the left button, else the right
    kTaskbarRestart,  // a new taskbar announces itself
};

enum class Target { kMain, kAbout, kMini };

// What a posted or sent message is; its number is looked up when it is
// delivered (the taskbar's message is registered at run time).
enum class Message {
    kCommand,
    kTimer,
    kTrayCallback,
    kTaskbarCreated,
    kActivate,
    kSysCommand,
    kClose,
    kPaint,
};

// WM_COMMAND's wParam: the id, and the code above it.
constexpr win::WPARAM Command(int id, int code = 0) {
    return static_cast<win::WPARAM>((static_cast<unsigned>(code) << 16) |
                                    static_cast<unsigned>(id));
}

struct Step {
    // Milliseconds after the step before; 0: at the same moment, inside
    // whichever loop the step before left waiting, before anything queued.
    win::DWORD gap;
    Kind kind;
    Target target;
    Message message;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

struct Outcome {
    bool failed = false;
    std::string broken;  // which invariant (or the desktop's error)
    std::string detail;  // the state that broke it, the step
};

// Plays the steps against a fresh program and desktop, then closes the
// program; the first broken invariant ends the run.
Outcome RunSteps(const std::vector<Step>& steps);

// count random steps, the same for the same seed.
std::vector<Step> RandomSteps(std::uint32_t seed, int count);

// The shortest sequence found (steps and runs of steps left out while the
// same invariant still breaks).
std::vector<Step> Shrink(const std::vector<Step>& steps, const std::string& broken);

// The steps as rows of C++ that paste into a regression table.
std::string FormatSteps(const std::vector<Step>& steps);

// Plays the seed's steps; when an invariant breaks, what broke and the
// shortest sequence that still breaks it, ready to paste. Empty when none did.
std::string PlaySeed(std::uint32_t seed, int count);

}  // namespace mikazuki::message_order
