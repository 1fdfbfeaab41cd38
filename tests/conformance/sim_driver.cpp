// The conformance driver on the simulated desktop: virtual time and the user
// of platform/sim; another thread's windows are another program's there.
#include <utility>

#include "platform/sim/sim.h"
#include "tests/conformance/driver.h"

namespace driver {

void StartTest() { sim::Reset(); }

void EndTest() {}

bool ClassesOutliveTests() { return false; }

bool OnRealSystem() { return false; }

bool Pump(DWORD ms) { return sim::RunFor(ms); }

bool PumpUntil(const std::function<bool()>& done, DWORD ms) { return sim::RunUntil(done, ms); }

void Busy(DWORD ms) { sim::Elapse(ms); }

void After(DWORD ms, std::function<void()> action) { sim::After(ms, std::move(action)); }

void MoveCursor(POINT screen) { sim::MoveCursor(screen.x, screen.y); }

void PressEnter() { sim::PressEnter(); }

void EnterDown() { sim::EnterDown(); }

void EnterUp() { sim::EnterUp(); }

// The simulated user does nothing to a window that is not there for a user;
// a test sees that as the click's lack of effect, as on the real system.
void Click(HWND window) { sim::Click(window); }

void DoubleClick(HWND window) { sim::DoubleClick(window); }

void ClickEntry(HWND list, int index) { sim::ClickEntry(list, index); }

void ChooseEntry(HWND combo, int index) { sim::ChooseEntry(combo, index); }

void ClickCloseBox(HWND window) { sim::ClickCloseBox(window); }

void ClickMinimizeBox(HWND window) { sim::ClickMinimizeBox(window); }

void ClickMenuItem(HWND window, UINT id) { sim::ClickMenuItem(window, id); }

void ClickTrayIcon(HWND window, UINT id) { sim::ClickTrayIcon(window, id); }

void Invalidate(HWND window) { sim::Invalidate(window); }

HWND MakeWindowOnOtherThread(const OtherThreadWindow& window) {
    sim::ForeignWindowInfo info;
    info.title = window.title;
    info.rect = window.rect;
    info.visible = (window.style & win::WS_VISIBLE) != 0;
    if (window.className) info.className = window.className;
    info.parent = window.parent;
    info.id = window.id;
    info.enabled = (window.style & win::WS_DISABLED) == 0;
    return sim::AddForeignWindow(info);
}

void DestroyOnOtherThread(HWND window) { sim::DestroyForeign(window); }

void SendFromOtherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    sim::SendFromAnotherThread(window, message, wParam, lParam);
}

bool IsWindow(HWND window) { return sim::IsWindow(window); }

bool IsVisible(HWND window) { return sim::IsVisible(window); }

bool IsEnabled(HWND window) { return sim::IsWindow(window) && sim::Window(window).enabled; }

bool IsMinimized(HWND window) { return sim::IsWindow(window) && sim::Window(window).minimized; }

bool IsTopmost(HWND window) { return sim::IsWindow(window) && sim::Window(window).topmost; }

HWND ActiveWindow() {
    const HWND active = sim::ActiveWindow();
    return active && !sim::Window(active).foreign ? active : 0;
}

POINT ClientOrigin(HWND window) { return sim::ClientOrigin(window); }

int SystemFontEntryHeight() { return sim::SystemDpiMetrics().systemFontListItemHeight; }

int DesktopDpi() { return sim::SystemDpiMetrics().dpi; }

namespace simulation {

int CheckState(HWND button) { return sim::CheckState(button); }

std::size_t EntryCount(HWND listOrCombo) { return sim::Entries(listOrCombo).size(); }

std::size_t TimerCount() { return sim::Timers().size(); }

std::vector<HWND> MessageBoxWindows() {
    std::vector<HWND> windows;
    for (const sim::MessageBoxInfo& box : sim::MessageBoxes()) windows.push_back(box.window);
    return windows;
}

std::size_t OpenMessageBoxCount() { return sim::OpenMessageBoxes().size(); }

HWND FrontWindow() {
    const std::vector<HWND> order = sim::ZOrder();
    return order.empty() ? 0 : order.front();
}

}  // namespace simulation

}  // namespace driver
