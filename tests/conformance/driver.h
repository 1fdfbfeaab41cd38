// What a conformance test needs beyond the calls of platform/platform.h: time
// that passes, a user with a mouse and the Enter key, windows of another
// thread, and a few read-backs of what the desktop holds.
//
// Two implementations, one per build: sim_driver.cpp on the simulated desktop
// (virtual time, sim:: calls) and win32_driver.cpp on the real system under
// Wine (real time, SendInput, a second thread). A test written against this
// header and platform.h runs unchanged on both.
//
// The user's actions follow the simulated desktop's rule: input is queued and
// takes effect when a loop retrieves it. On the real system an action that
// needs the system's own loop to run in between (a drop-down list, a menu)
// pumps messages while it acts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace driver {

using win::DWORD;
using win::HFONT;
using win::HICON;
using win::HMENU;
using win::HWND;
using win::LPARAM;
using win::POINT;
using win::RECT;
using win::UINT;
using win::WPARAM;

// ---------------------------------------------------------------- the desktop
// Begins a test: a fresh simulated desktop; on the real system the process's
// desktop as the last test left it.
void StartTest();
// Ends a test: the other thread's windows are destroyed and its thread ends.
void EndTest();
// True on the real system, where classes registered by an earlier test of the
// same process are still there.
bool ClassesOutliveTests();
// True when the calls go to the real system (under Wine here).
bool OnRealSystem();
// True when the real system is Wine (ntdll has wine_get_version), where each
// known Wine difference is pinned and skipped. False on the simulated desktop
// and on Windows, which both answer as Microsoft documents.
bool OnWine();
// True on the desktop the tests make (the simulated one; under Wine the
// harness's 1024 x 768 shell desktop, which its script names in
// MIKAZUKI_TESTS_DESKTOP); false on a desktop of the machine's own.
bool OnTheTestsDesktop();
// The work area, the screen less the taskbar: SPI_GETWORKAREA on the real
// system; on the simulated desktop the tests' shell desktop's (1024 x 748).
RECT WorkArea();

// ---------------------------------------------------------------- time
// Handles this thread's messages as a plain Get/Translate/Dispatch loop for
// ms milliseconds (virtual or real). Returns true when it met the quit
// message, which then stays pending for the next loop.
bool Pump(DWORD ms);
// The same until done() holds (checked between messages) or ms pass.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);
// Time passes and nothing is handled, as while a handler is busy.
void Busy(DWORD ms);
// Runs action ms from now inside whichever loop of this thread waits then (a
// message box's, a nested one, the test's own).
void After(DWORD ms, std::function<void()> action);

// ---------------------------------------------------------------- the user
// Puts the mouse pointer there (the user points at something).
void MoveCursor(POINT screen);
void PressEnter();
void EnterDown();
void EnterUp();
// A left click (or two, as a double click) at the window's centre.
void Click(HWND window);
void DoubleClick(HWND window);
// A click on entry `index` of a list box.
void ClickEntry(HWND list, int index);
// Drops a drop-down combo box's list and clicks entry `index` in it.
void ChooseEntry(HWND combo, int index);
// A click on the close box, or the minimize box, of a window's caption.
void ClickCloseBox(HWND window);
void ClickMinimizeBox(HWND window);
// Opens the menu of the window's menu bar that holds command `id` and clicks
// the command (on the real system, the menu's own loop runs meanwhile).
void ClickMenuItem(HWND window, UINT id);
// A left click on the notification-area icon of (window, id).
void ClickTrayIcon(HWND window, UINT id);
// The window needs painting, as when another window was dragged across it.
void Invalidate(HWND window);

// ---------------------------------------------------------------- another thread
// A window made and owned by another thread (on the simulated desktop: another
// program's). className null: a plain window class of that thread. The title
// is code page 932 bytes; parent, if any, must be a window of that thread.
struct OtherThreadWindow {
    const char* className = nullptr;
    std::string title;
    DWORD style = 0;  // WS_VISIBLE, WS_DISABLED, WS_CHILD count
    RECT rect{100, 100, 300, 200};
    HWND parent = 0;
    int id = 0;
    DWORD exStyle = 0;  // WS_EX_TOPMOST counts
};
HWND MakeWindowOnOtherThread(const OtherThreadWindow& window);
void DestroyOnOtherThread(HWND window);
// The other thread sends the message to a window of this thread; it is
// handled the next time this thread waits for messages. Returns once the
// message waits for this thread.
void SendFromOtherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------- what the desktop holds
bool IsWindow(HWND window);
bool IsVisible(HWND window);  // it and its parents
bool IsEnabled(HWND window);
bool IsMinimized(HWND window);
bool IsTopmost(HWND window);
// This thread's active window, 0 when none of its windows is.
HWND ActiveWindow();
// Screen point of the client area's top-left corner.
POINT ClientOrigin(HWND window);
// Height of a list box entry in the system font, which a list box has when it
// is made: it depends on the locale's fonts (16 in a Western locale, 18 in the
// Japanese one under Wine); the simulated desktop takes the Western one.
int SystemFontEntryHeight();
// The dpi the desktop is set to: the simulated desktop's setting; on the real
// system the prefix's LogPixels in the registry (the user's, else the
// machine's fonts' default), 96 when neither is set.
int DesktopDpi();
// An item of a menu as the desktop holds it: the text (code page 932 bytes),
// the command, the state, whether it is a separator, its pop-up menu.
struct MenuEntry {
    std::string text;
    UINT id = 0;
    UINT state = 0;
    bool separator = false;
    HMENU submenu = 0;
};
bool IsMenu(HMENU menu);
std::vector<MenuEntry> MenuEntries(HMENU menu);
// The window's menu bar, 0 when it has none.
HMENU MenuBarOf(HWND window);

// ---------------------------------------------------------------- the simulation's own records
// What only the simulated desktop keeps, for the checks that only it can
// make. A test reads these inside SimulationOnly (conformance.h) alone: the
// real system has no such record, and there each one fails the test.
namespace simulation {
// The check state a button keeps (BST_*), as the desktop holds it.
int CheckState(HWND button);
// The entries a list box or combo box keeps, a destroyed one's too.
std::size_t EntryCount(HWND listOrCombo);
// The timers running, of any window.
std::size_t TimerCount();
// Every message box so far, oldest first, and how many are open.
struct BoxRecord {
    HWND window = 0;
    HWND owner = 0;
    std::string text;
    std::string caption;
    UINT type = 0;
    bool open = false;
};
std::vector<BoxRecord> MessageBoxes();
std::size_t OpenMessageBoxCount();
// The front of the z-order of top-level windows, hidden ones included.
HWND FrontWindow();
// The virtual clock: milliseconds since the test began.
DWORD Now();
// The font a control keeps.
HFONT FontOf(HWND control);
// The graphics objects and menus alive, of one kind.
enum class Object { kFont, kBrush, kBitmap, kWindowContext, kPaintContext, kMemoryContext, kMenu };
int LiveObjects(Object kind);
// The icons of the notification area, as they were added.
struct TrayIconRecord {
    HWND window = 0;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = 0;
    std::string tip;
};
std::vector<TrayIconRecord> TrayIcons();
// What was drawn from a bitmap: into which window, from which resource, how
// wide, with which raster operation.
struct BlitRecord {
    HWND targetWindow = 0;
    int sourceBitmapResource = 0;
    int width = 0;
    DWORD rop = 0;
};
std::vector<BlitRecord> Blits();
}  // namespace simulation

}  // namespace driver
