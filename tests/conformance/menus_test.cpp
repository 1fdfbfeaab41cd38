// Menus as the program builds them: items inserted by position into a pop-up
// menu, the bar set on its window and gone with it; the user's pick of a
// command.
#include <iterator>
#include <string>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using MenusTest = DesktopTest;

constexpr UINT kMiniCommand = 1013;
constexpr UINT kTrayCommand = 1014;
constexpr UINT kAboutCommand = 1015;
constexpr UINT kOtherCommand = 1016;
// Shorter than the record of either layout (44 bytes, 48 with hbmpItem).
constexpr UINT kShortMenuItemSize = 40;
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
    MENUITEMINFOA noSize = CommandItem("bad", kAboutCommand);
    noSize.cbSize = 0;
    MENUITEMINFOA shortSize = CommandItem("bad", kAboutCommand);
    shortSize.cbSize = kShortMenuItemSize;
    const Row rows[] = {
        {"by position into the empty menu", 0, TRUE, CommandItem("tray", kTrayCommand), true},
        {"by position in front", 0, TRUE, CommandItem("mini", kMiniCommand), true},
        {"by position past the end appends", kPastTheEnd, TRUE, SeparatorItem(), true},
        {"by command, in front of that command", kTrayCommand, FALSE,
         CommandItem("about", kAboutCommand), true},
        {"by a command the menu lacks: appended", kMissingCommand, FALSE,
         CommandItem("x", kAboutCommand), true},
        {"by position, MF_BYPOSITION: any non-zero flag", 1, MF_BYPOSITION,
         CommandItem("other", kOtherCommand), true},
        {"a record of no size", 0, TRUE, noSize, false},
        {"a record of no known size", 0, TRUE, shortSize, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InsertMenuItemA(popup, row.item, row.byPosition, &row.info) != FALSE,
                  row.inserted);
    }
    std::vector<std::string> texts;
    for (const driver::MenuEntry& entry : driver::MenuEntries(popup)) {
        texts.push_back(entry.separator ? "-" : entry.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"mini", "other", "about", "tray", "-", "x"}));
    EXPECT_TRUE(DestroyMenu(popup));
    EXPECT_FALSE(DestroyMenu(popup)) << "a second time";
}

// The mask says which fields of the record are read: the type alone leaves
// the command, the state and the pop-up menu out; a separator has no text.
TEST_F(MenusTest, TheMaskDecidesWhichFieldsAreRead) {
    constexpr UINT kState = MFS_DISABLED;
    constexpr UINT kCommand = 55;
    const HMENU menu = CreatePopupMenu();
    const HMENU sub = CreatePopupMenu();
    struct Row {
        const char* name;
        UINT mask;
        UINT type;
        driver::MenuEntry read;
    };
    const Row rows[] = {
        {"the type only", MIIM_TYPE, MFT_STRING, {"the type only", 0, 0, false, 0}},
        {"every field",
         MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU,
         MFT_STRING,
         {"every field", kCommand, kState, false, sub}},
        {"a separator's text is not read", MIIM_TYPE, MFT_SEPARATOR, {"", 0, 0, true, 0}},
    };
    UINT position = 0;
    for (const Row& row : rows) {
        MENUITEMINFOA item = CommandItem(row.name, kCommand);
        item.fMask = row.mask;
        item.fType = row.type;
        item.fState = kState;
        item.hSubMenu = sub;
        ASSERT_TRUE(InsertMenuItemA(menu, position++, TRUE, &item)) << row.name;
    }
    const std::vector<driver::MenuEntry> entries = driver::MenuEntries(menu);
    ASSERT_EQ(entries.size(), std::size(rows));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(entries[i].text, rows[i].read.text);
        EXPECT_EQ(entries[i].id, rows[i].read.id);
        EXPECT_EQ(entries[i].state, rows[i].read.state);
        EXPECT_EQ(entries[i].separator, rows[i].read.separator);
        EXPECT_EQ(entries[i].submenu, rows[i].read.submenu);
    }
    EXPECT_TRUE(DestroyMenu(menu));
}

// The bar reads back as a tree of the texts inserted, each copied when it
// was inserted.
TEST_F(MenusTest, TheBarReadsBackAsATreeAndTheTextIsCopied) {
    char text[] = "Window";
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    MENUITEMINFOA shrink = CommandItem("Shrink", kMiniCommand);
    ASSERT_TRUE(InsertMenuItemA(popup, 0, TRUE, &shrink));
    MENUITEMINFOA window = SubmenuItem(text, popup);
    ASSERT_TRUE(InsertMenuItemA(bar, 0, TRUE, &window));
    text[0] = 'X';  // the caller's text stays the caller's
    const HWND w = MakeTop("menu bar");
    EXPECT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(driver::MenuBarOf(w), bar);
    const std::vector<driver::MenuEntry> shown = driver::MenuEntries(bar);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Window");
    EXPECT_EQ(shown[0].submenu, popup);
    const std::vector<driver::MenuEntry> items = driver::MenuEntries(shown[0].submenu);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Shrink");
    EXPECT_EQ(items[0].id, kMiniCommand);
}

// DestroyMenu takes the menu's pop-up menus, theirs too, and no other menu;
// a gone menu takes no item and is not destroyed twice.
TEST_F(MenusTest, DestroyMenuTakesItsPopupsAndNoOtherMenu) {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    const HMENU inner = CreatePopupMenu();
    const HMENU loose = CreatePopupMenu();
    MENUITEMINFOA toPopup = SubmenuItem("popup", popup);
    MENUITEMINFOA toInner = SubmenuItem("inner", inner);
    ASSERT_TRUE(InsertMenuItemA(bar, 0, TRUE, &toPopup));
    ASSERT_TRUE(InsertMenuItemA(popup, 0, TRUE, &toInner));
    if (SimulationOnly("the count of live menus")) {
        EXPECT_EQ(driver::simulation::LiveObjects(driver::simulation::Object::kMenu), 4);
    }
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(driver::IsMenu(bar));
    EXPECT_FALSE(driver::IsMenu(popup));
    EXPECT_FALSE(driver::IsMenu(inner));
    EXPECT_TRUE(driver::IsMenu(loose));
    if (SimulationOnly("the count of live menus")) {
        EXPECT_EQ(driver::simulation::LiveObjects(driver::simulation::Object::kMenu), 1);
    }
    EXPECT_FALSE(DestroyMenu(popup)) << "already gone";
    MENUITEMINFOA late = CommandItem("late", kTrayCommand);
    EXPECT_FALSE(InsertMenuItemA(bar, 0, TRUE, &late));
    EXPECT_TRUE(DestroyMenu(loose));
}

// A menu bar belongs to a top-level window and goes with it, its pop-up
// menus with it; a child window has no menu bar.
TEST_F(MenusTest, TheBarGoesWithItsWindowAndItsMenusWithIt) {
    const HWND w = MakeTop("menu bar");
    const HWND child = MakeChild(w, kTestClass, kChildId, 0);
    const HMENU bar = MakeBar();
    const HMENU popup = driver::MenuEntries(bar).at(0).submenu;
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_TRUE(SetMenu(w, bar));
    DestroyWindow(w);
    EXPECT_FALSE(driver::IsMenu(bar));
    EXPECT_FALSE(driver::IsMenu(popup));
    if (SimulationOnly("the count of live menus")) {
        EXPECT_EQ(driver::simulation::LiveObjects(driver::simulation::Object::kMenu), 0);
    }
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
