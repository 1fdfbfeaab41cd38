// What the benchmark's programs share: the title of the window that every
// capture takes, and the commands the bench driver posts to the floor program.
#pragma once

// Title of the bench driver's target window (the labels are this title, the
// separator and the index). A narrow literal: code page 932 bytes in every build.
#define MIKAZUKI_BENCH_TARGET_TITLE "ベンチマーク用ターゲット"
// The same title as a wide literal, for the Unicode bench driver.
#define MIKAZUKI_BENCH_WIDEN2(text) L##text
#define MIKAZUKI_BENCH_WIDEN(text) MIKAZUKI_BENCH_WIDEN2(text)
#define MIKAZUKI_BENCH_TARGET_TITLE_W MIKAZUKI_BENCH_WIDEN(MIKAZUKI_BENCH_TARGET_TITLE)

namespace bench {

// Messages the driver posts to the floor's main window (WM_APP and up).
// wParam: the number of labels, made as the program makes them for the target.
constexpr unsigned kFloorFillMainList = 0x8001;  // appends the next labels to the main list
constexpr unsigned kFloorOpenDropDown = 0x8002;  // a window with a drop-down list of them
constexpr unsigned kFloorCloseDropDown = 0x8003;
// The same window with its drop-down list filled from the floor's own main
// list: each entry read (length, then text), taken to code page 932 and back,
// and added, which is the least a copy of the list's entries can do.
constexpr unsigned kFloorOpenDropDownFromList = 0x8005;
// The same, with all else the mini window does when it opens: its two
// buttons, the main window's keep-visible timer stopped, the main window
// hidden and disabled (and all undone when it closes).
constexpr unsigned kFloorOpenMiniWindow = 0x8006;
// Shows one message box like a capture's success message and returns when it
// is closed (to tell how much of a capture's memory the message box takes).
constexpr unsigned kFloorSuccessBox = 0x8004;

}  // namespace bench
