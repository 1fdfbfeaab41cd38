// Menus as the program builds them: items inserted by position into a pop-up
// menu, the bar set on its window and gone with it; the user's pick of a
// command.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using MenusTest = DesktopTest;

constexpr UINT kMiniCommand = 1013;
constexpr UINT kTrayCommand = 1014;
constexpr UINT kAboutCommand = 1015;
constexpr UINT kMissingCommand = 4242;
constexpr UINT kPastTheEnd = 99;
constexpr int kChildId = 1;
// "ウインドウ" (window), the program's first menu.
const char kWindowMenu[] = "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45";

MENUITEMINFOA CommandItem(const char* text, UINT id) {
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_TYPE | MIIM_ID;
    item.fType = MFT_STRING;
    item.dwTypeData = const_cast<char*>(text);
    item.wID = id;
    return item;
}

MENUITEMINFOA SeparatorItem() {
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_TYPE;
    item.fType = MFT_SEPARATOR;
    return item;
}

MENUITEMINFOA SubmenuItem(const char* text, HMENU popup) {
    MENUITEMINFOA item = CommandItem(text, 0);
    item.fMask = MIIM_TYPE | MIIM_SUBMENU;
    item.hSubMenu = popup;
    return item;
}

// The program's bar: one menu of two commands.
HMENU MakeBar() {
    const HMENU popup = CreatePopupMenu();
    MENUITEMINFOA tray = CommandItem("tray", kTrayCommand);
    MENUITEMINFOA mini = CommandItem("mini", kMiniCommand);
    InsertMenuItemA(popup, 0, TRUE, &tray);
    InsertMenuItemA(popup, 0, TRUE, &mini);
    const HMENU bar = CreateMenu();
    MENUITEMINFOA window = SubmenuItem(kWindowMenu, popup);
    InsertMenuItemA(bar, 0, TRUE, &window);
    return bar;
}

TEST_F(MenusTest, InsertionsByPositionAndByCommandAnswerWhetherTheyFoundTheirPlace) {
    const HMENU popup = CreatePopupMenu();
    ASSERT_NE(popup, 0u);
    struct Row {
        const char* name;
        UINT item;
        BOOL byPosition;
        MENUITEMINFOA info;
        bool inserted;
    };
    MENUITEMINFOA badSize = CommandItem("bad", kAboutCommand);
    badSize.cbSize = 0;
    const Row rows[] = {
        {"by position into the empty menu", 0, TRUE, CommandItem("tray", kTrayCommand), true},
        {"by position in front", 0, TRUE, CommandItem("mini", kMiniCommand), true},
        {"by position past the end appends", kPastTheEnd, TRUE, SeparatorItem(), true},
        {"by command, in front of that command", kTrayCommand, FALSE,
         CommandItem("about", kAboutCommand), true},
        {"by a command the menu lacks: appended", kMissingCommand, FALSE,
         CommandItem("x", kAboutCommand), true},
        {"a record of no known size", 0, TRUE, badSize, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InsertMenuItemA(popup, row.item, row.byPosition, &row.info) != FALSE,
                  row.inserted);
    }
    EXPECT_TRUE(DestroyMenu(popup));
    EXPECT_FALSE(DestroyMenu(popup)) << "a second time";
}

// A menu bar belongs to a top-level window and goes with it, its pop-up
// menus with it; a child window has no menu bar.
TEST_F(MenusTest, TheBarGoesWithItsWindowAndItsMenusWithIt) {
    const HWND w = MakeTop("menu bar");
    const HWND child = MakeChild(w, kTestClass, kChildId, 0);
    const HMENU bar = MakeBar();
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_TRUE(SetMenu(w, bar));
    DestroyWindow(w);
    EXPECT_FALSE(DestroyMenu(bar)) << "destroyed with its window";
}

// The user's pick of a command comes to the window as WM_COMMAND with the
// command's id, code 0 and no control, through the thread's loop.
TEST_F(MenusTest, APickedCommandComesAsWmCommandWithCodeZero) {
    const HWND w = MakeTop("menu bar", kTopStyle, 0, {100, 100, 500, 400});
    ASSERT_TRUE(SetMenu(w, MakeBar()));
    driver::Pump(kSettleMs);
    Log().clear();
    driver::ClickMenuItem(w, kTrayCommand);
    driver::PumpUntil([w] { return !Commands(w).empty(); }, kPatienceMs);
    EXPECT_EQ(Commands(w), (std::vector<Command>{{kTrayCommand, 0, 0}}));
}

}  // namespace
}  // namespace conformance
