// The conformance driver on the simulated desktop: virtual time and the user
// of platform/sim; another thread's windows are another program's there.
#include <iterator>
#include <utility>

#include "platform/sim/sim.h"
#include "tests/conformance/driver.h"

namespace driver {

void StartTest() { sim::Reset(); }

void EndTest() {}

bool ClassesOutliveTests() { return false; }

bool OnRealSystem() { return false; }

bool OnWine() { return false; }

bool OnTheTestsDesktop() { return true; }

// The simulated desktop's CW_USEDEFAULT size is three quarters of it.
RECT WorkArea() { return RECT{0, 0, 1024, 748}; }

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
    info.topmost = (window.exStyle & win::WS_EX_TOPMOST) != 0;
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

bool IsMenu(HMENU menu) { return sim::IsMenu(menu); }

std::vector<MenuEntry> MenuEntries(HMENU menu) {
    std::vector<MenuEntry> entries;
    if (!sim::IsMenu(menu)) return entries;
    for (const sim::MenuItem& item : sim::MenuItems(menu)) {
        entries.push_back({item.text, item.id, item.state, item.separator, item.submenu});
    }
    return entries;
}

HMENU MenuBarOf(HWND window) { return sim::IsWindow(window) ? sim::Window(window).menu : 0; }

namespace simulation {

int CheckState(HWND button) { return sim::CheckState(button); }

std::size_t EntryCount(HWND listOrCombo) { return sim::Entries(listOrCombo).size(); }

std::size_t TimerCount() { return sim::Timers().size(); }

std::vector<BoxRecord> MessageBoxes() {
    std::vector<BoxRecord> boxes;
    for (const sim::MessageBoxInfo& box : sim::MessageBoxes()) {
        boxes.push_back({box.window, box.owner, box.text, box.caption, box.type, box.open});
    }
    return boxes;
}

std::size_t OpenMessageBoxCount() { return sim::OpenMessageBoxes().size(); }

HWND FrontWindow() {
    const std::vector<HWND> order = sim::ZOrder();
    return order.empty() ? 0 : order.front();
}

DWORD Now() { return sim::Now(); }

HFONT FontOf(HWND control) { return sim::FontOf(control); }

int LiveObjects(Object kind) {
    // The simulation's kind for each of the driver's, in the driver's order.
    constexpr sim::Object kKinds[] = {
        sim::Object::Font,    sim::Object::Brush,    sim::Object::Bitmap, sim::Object::WindowDC,
        sim::Object::PaintDC, sim::Object::MemoryDC, sim::Object::Menu};
    static_assert(std::size(kKinds) == static_cast<std::size_t>(Object::kMenu) + 1);
    return sim::LiveObjects(kKinds[static_cast<std::size_t>(kind)]);
}

std::vector<TrayIconRecord> TrayIcons() {
    std::vector<TrayIconRecord> icons;
    for (const sim::TrayIcon& icon : sim::TrayIcons()) {
        icons.push_back({icon.window, icon.id, icon.callbackMessage, icon.icon, icon.tip});
    }
    return icons;
}

std::vector<BlitRecord> Blits() {
    std::vector<BlitRecord> blits;
    for (const sim::Blit& blit : sim::Blits()) {
        blits.push_back({blit.targetWindow, blit.sourceBitmapResource, blit.width, blit.rop});
    }
    return blits;
}

}  // namespace simulation

}  // namespace driver
