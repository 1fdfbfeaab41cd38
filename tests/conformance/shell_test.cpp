// The notification area: icons added and deleted once, the callback message
// of a click on an icon; registered window messages.
#include <cstring>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using ShellTest = DesktopTest;

constexpr UINT kIconId = 1;
constexpr UINT kSecondIconId = 2;
constexpr UINT kCallback = WM_USER + 7;
constexpr DWORD kNotifyIconSize = sizeof(NOTIFYICONDATAA);  // the first layout, the program's
constexpr DWORD kLaterNotifyIconSize = 488;            // a later layout, which this record is not
constexpr DWORD kNoLayoutsSize = kNotifyIconSize + 2;  // the size of no layout
const char kTip[] = "Sandglass";

NOTIFYICONDATAA Icon(HWND window, UINT id) {
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof data);
    data.cbSize = kNotifyIconSize;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallback;
    data.hIcon = LoadIconA(0, MAKEINTRESOURCEA(IDI_APPLICATION));
    std::strncpy(data.szTip, kTip, sizeof data.szTip - 1);
    return data;
}

// An icon is known by its window and id: it is added once and deleted once,
// and the simulated shell keeps what it was given.
TEST_F(ShellTest, AnIconIsAddedOnceAndDeletedOnce) {
    const HWND w = MakeTop("tray");
    struct Row {
        const char* name;
        DWORD message;
        UINT id;
        DWORD size;
        BOOL answer;
        std::vector<UINT> iconsAfter;
    };
    const Row rows[] = {
        {"added", NIM_ADD, kIconId, kNotifyIconSize, TRUE, {kIconId}},
        {"added again", NIM_ADD, kIconId, kNotifyIconSize, FALSE, {kIconId}},
        {"another id", NIM_ADD, kSecondIconId, kNotifyIconSize, TRUE, {kIconId, kSecondIconId}},
        {"deleted", NIM_DELETE, kIconId, kNotifyIconSize, TRUE, {kSecondIconId}},
        {"deleted again", NIM_DELETE, kIconId, kNotifyIconSize, FALSE, {kSecondIconId}},
        {"the other deleted", NIM_DELETE, kSecondIconId, kNotifyIconSize, TRUE, {}},
        {"a record of another size", NIM_ADD, kIconId, kLaterNotifyIconSize, FALSE, {}},
        {"a record of no layout's size", NIM_ADD, kIconId, kNoLayoutsSize, FALSE, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NOTIFYICONDATAA data = Icon(w, row.id);
        data.cbSize = row.size;
        EXPECT_EQ(Shell_NotifyIconA(row.message, &data) != FALSE, row.answer != FALSE);
        if (SimulationOnly("the simulated shell's icons")) {
            std::vector<UINT> ids;
            for (const driver::simulation::TrayIconRecord& icon : driver::simulation::TrayIcons()) {
                ids.push_back(icon.id);
                EXPECT_EQ(icon.window, w);
                EXPECT_EQ(icon.tip, kTip);
                EXPECT_EQ(icon.icon, data.hIcon);
                EXPECT_EQ(icon.callbackMessage, kCallback);
            }
            EXPECT_EQ(ids, row.iconsAfter);
        }
    }
}

// A left click on the icon: the press and the release (after the pointer's
// move onto the icon, when it was elsewhere) come to the icon's window as its
// callback message, the icon's id in wParam and the mouse message in lParam,
// sent by the shell. Once deleted the icon tells nothing.
TEST_F(ShellTest, AClickOnTheIconComesAsTheCallbackMessage) {
    const HWND w = MakeTop("tray");
    NOTIFYICONDATAA data = Icon(w, kIconId);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    driver::Pump(kSettleMs);
    Log().clear();
    driver::ClickTrayIcon(w, kIconId);
    auto released = [w] {
        for (const Logged& l : Only({kCallback}, w)) {
            if (l.lParam == WM_LBUTTONUP) return true;
        }
        return false;
    };
    EXPECT_TRUE(driver::PumpUntil(released, kPatienceMs));
    std::vector<LPARAM> buttons;
    for (const Logged& l : Only({kCallback}, w)) {
        EXPECT_EQ(l.wParam, kIconId);
        if (l.lParam != WM_MOUSEMOVE) buttons.push_back(l.lParam);
    }
    EXPECT_EQ(buttons, (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    Log().clear();
    driver::ClickTrayIcon(w, kIconId);
    driver::Pump(kSettleMs);
    EXPECT_TRUE(Only({kCallback}, w).empty());
}

// "TaskbarCreated" is one number for every program: the same for the same
// name whatever its case, another for another name, in the range of
// registered messages.
TEST_F(ShellTest, ARegisteredMessageIsOneNumberPerName) {
    constexpr UINT kFirstRegistered = 0xC000;
    const UINT created = RegisterWindowMessageA("TaskbarCreated");
    EXPECT_GE(created, kFirstRegistered);
    EXPECT_EQ(RegisterWindowMessageA("TaskbarCreated"), created);
    EXPECT_EQ(RegisterWindowMessageA("taskbarcreated"), created);
    EXPECT_NE(RegisterWindowMessageA("SomethingElse"), created);
    EXPECT_GE(RegisterWindowMessageA("SomethingElse"), kFirstRegistered);
}

}  // namespace
}  // namespace conformance
