// What a user of Mikazuki does, step by step, on top of the driver's hands and
// eyes: start it and a target program, capture, pick, show and hide.
#pragma once

#include <string>
#include <vector>

#include "tests/wine/driver/driver.h"

namespace driver {

// Main window texts as the user reads them.
extern const wchar_t kMainCaption[];
extern const wchar_t kSeparator[];  // between a title and its index in an entry
// The class of Mikazuki's About and mini windows.
extern const wchar_t kSecondaryClass[];
// The id of Mikazuki's notification-area icon.
constexpr UINT kTrayIconId = 1;

struct Mikazuki {
    Process* process = nullptr;
    DWORD processId = 0;
    HWND main = nullptr;
};

// Starts mikazuki.exe and waits for its main window with its final caption.
Mikazuki StartMikazuki();

struct TargetRow {
    std::wstring title;
    RECT rect;                // screen rectangle of the window
    bool highHandle = false;  // a handle with its top bit set (a few seconds to make)
    std::wstring button{};    // a push button's text, filling the left half; none if empty
};

struct Targets {
    Process* process = nullptr;
    std::vector<HWND> windows;  // in the order of the rows
    // The same handles as the target program sees them, in its own pointer
    // width: a 64-bit program may see a 32-bit handle sign-extended.
    std::vector<unsigned long long> handlesSeenByTarget;
};

// Starts the target program with these windows and waits until they are shown.
// With canHang, HangTargets can make it stop reading its messages.
Targets StartTargets(const std::vector<TargetRow>& rows, bool canHang = false);

// Makes the target program's thread stop reading messages for that long, and
// waits until it does.
void HangTargets(const Targets& targets, DWORD hangMs);
// True once the target program reads its messages again after HangTargets.
bool TargetsRecovered(const Targets& targets);

// A capture as the user does it: check the box, point at the window, press
// Enter; checks the success message and the new entry, then closes the message
// with Enter. `index` is the entry's expected number.
void CaptureByUser(const Mikazuki& m, HWND target, const std::wstring& title, int index);
// The same for a title that the list shows otherwise (characters that code
// page 932 lacks become "?").
void CaptureByUserListedAs(const Mikazuki& m, HWND target, const std::wstring& title,
                           const std::wstring& listedTitle, int index);

// The two halves of a capture: a click on the capture box (waits until it is
// checked), and pointing at the target and pressing Enter (waits for the
// success message and checks its caption, text and owner).
// Where the Enter key is pressed: with the target clicked first (the usual
// way), or with the driver's own window active (for a target that takes no input).
enum class EnterFrom { kTarget, kDriverWindow };
void CheckCaptureBox(const Mikazuki& m, DWORD deadlineMs = kDefaultDeadlineMs);
MessageBoxSeen PointAndPressEnter(const Mikazuki& m, HWND target,
                                  EnterFrom from = EnterFrom::kTarget,
                                  DWORD deadlineMs = kDefaultDeadlineMs);

// The success message's text for a captured window.
std::wstring SuccessText(HWND captured);

// Clicks entry `index` of the main list and waits until it has the caret.
void PickEntry(const Mikazuki& m, int index, DWORD deadlineMs = kDefaultDeadlineMs);

// Clicks a radio button (IDC_SHOW_RADIO or IDC_VANISH_RADIO) and waits until
// it is checked.
void ChooseRadio(const Mikazuki& m, int id, DWORD deadlineMs = kDefaultDeadlineMs);

// Clicks the capture box twice and checks that each click changed it within
// the deadline: Mikazuki's thread reads its input. Leaves the box as it was.
void ExpectAnswersInput(const Mikazuki& m, DWORD deadlineMs);

// Picks the entry, chooses show or vanish and presses "させる", checking nothing
// of the outcome (each step but the last waits up to the deadline).
void PressShowOrHide(const Mikazuki& m, int index, bool show,
                     DWORD deadlineMs = kDefaultDeadlineMs);

// ShowOrHideByUser for entry `index` of a list whose entries captured
// `windows` in order: the window of the entry acts, every other one keeps
// its visibility.
void ShowOrHideAmong(const Mikazuki& m, int index, bool show, const std::vector<HWND>& windows);

// Picks the entry, chooses show or vanish and presses "させる"; checks that
// the target is then shown or hidden and that the bystander (another captured
// window, or 0) keeps its visibility.
void ShowOrHideByUser(const Mikazuki& m, int index, bool show, HWND target, HWND bystander);

// Waits after a show or hide press until the target is as expected or the
// bystander changed, then checks both.
void ExpectShownOrHidden(HWND target, bool visible, HWND bystander, bool bystanderVisible);

// The main window's menu bar, read from inside Mikazuki's thread by the probe
// DLL (Wine keeps menus where other processes cannot read them).
struct MenuItemSeen {
    std::wstring text;
    UINT id = 0;
    UINT state = 0;
};
struct MenuBarItemSeen {
    std::wstring text;
    RECT rect{};  // on the screen
    std::vector<MenuItemSeen> items;
};
std::vector<MenuBarItemSeen> ReadMenuBar(const Mikazuki& m);

// Opens menu bar item `barIndex` with a click and clicks item `itemIndex` of
// its popup, as a user does.
void ChooseMenuItem(const Mikazuki& m, int barIndex, int itemIndex);

// ---- The notification area --------------------------------------------------

// Where Mikazuki's icon stands, as the shell says (Shell_NotifyIconGetRect,
// Windows 7 on); where the shell cannot say (Wine 8 answers E_NOTIMPL), as
// the notification area's pixels show: a change against how it looked before.
struct TrayWatch {
    HWND owner = nullptr;  // the icon's window: Mikazuki's main window
    bool byShell = false;
    Pixels baseline;  // the notification area before the icon, when !byShell
};
// Taken while the icon is not there.
TrayWatch WatchTray(const Mikazuki& m);
// The icon's rectangle now; empty when it is not there.
RECT TrayIconNow(const TrayWatch& watch);
// Waits until the icon stands in the notification area and returns its rectangle.
RECT WaitForTrayIcon(const TrayWatch& watch);
// Waits until the icon has gone.
void WaitForNoTrayIcon(const TrayWatch& watch);
// Points at the icon and waits for the taskbar's tip; returns its text.
std::wstring TrayTipAt(const RECT& icon);

// ---- Secondary windows ------------------------------------------------------

// A top-level window of Mikazuki of class NORMALDLG with this caption, or
// nullptr; the Wait form waits until there is one.
HWND FindSecondaryWindow(const Mikazuki& m, const std::wstring& caption);
HWND WaitForSecondaryWindow(const Mikazuki& m, const std::wstring& caption);
// Opens the drop-down list of the mini window and clicks entry `index`.
void PickMiniEntry(const Mikazuki& m, HWND mini, int index);

// Minimizes the main window with its minimize box and checks that it comes back
// in its normal size and place by itself.
void MinimizeAndExpectBack(const Mikazuki& m);

// Clicks the close box of the main window and checks that the process ends
// with exit code 0.
void CloseMikazukiByUser(const Mikazuki& m, DWORD deadlineMs = kDefaultDeadlineMs);

// Makes Mikazuki's own thread write through a null pointer (through the probe
// DLL), as a fault of the program itself would.
void FaultMikazukiThread(const Mikazuki& m);
// Makes shell32's ShellExecuteW in Mikazuki's process write down what it is
// asked to open and open nothing (through the probe): no browser starts.
void DivertOpening(const Mikazuki& m);
// The first address Mikazuki asked the shell to open since then; empty if none.
std::wstring FirstAddressOpened();

}  // namespace driver
