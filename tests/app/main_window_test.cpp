// The main window: its controls and initial state, the main handler's table,
// the dispatch of commands and timer ticks, closing and the destroy work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "behaviours/secondary_host.h"
#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"
#include "windows/startup.h"

namespace mikazuki {
namespace {

// Both timers come as WM_TIMER to the main window: the interface's SetTimer
// takes no callback at all.
static_assert(
    std::is_same_v<decltype(&win::SetTimer),
                   win::UINT_PTR (*)(win::HWND, win::UINT_PTR, win::UINT, std::nullptr_t)>);

using win::DWORD;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WORD;
using win::WPARAM;

// Adjacent literals are joined at compile time, so MIKAZUKI_EXPECTED_VERSION has to expand to a
// string literal, not a number. The fixed part is 13 characters long; the text length of 16
// expected in the default-handling cases therefore holds for a three-character version.
const char kCaption[] = "Mikazuki Ver." MIKAZUKI_EXPECTED_VERSION;
// Screen coordinates of the window's outer rectangle. They are checked twice: as the arguments of
// the SetWindowPos call during creation, and as the rectangle the window really has, which spans
// 149 to 574 across and 84 to 384 down.
constexpr int kMainX = 149;
constexpr int kMainY = 84;
constexpr int kMainWidth = 425;
constexpr int kMainHeight = 300;

// The main window's controls as the user gets them, in creation order.
const ControlRow kControls[] = {
    {IDC_MAIN_LIST, "LISTBOX", "", 0x50200001, 0x00020000, 9, 82, 399, 109},
    {IDC_SELECTED_TEXT, "STATIC", "選択したウインドウを", 0x50000000, 0, 41, 212, 109, 12},
    {IDC_SHOW_RADIO, "BUTTON", "表示", 0x50000009, 0, 154, 200, 46, 15},
    {IDC_VANISH_RADIO, "BUTTON", "消滅", 0x50000009, 0, 154, 222, 51, 15},
    {IDC_ACTION_BUTTON, "BUTTON", "させる", 0x50000000, 0x00020000, 208, 203, 167, 32},
    {IDC_CAPTURE_CHECK, "BUTTON", "ハンドルを取得する", 0x50001F03, 0x00020000, 18, 10, 146, 62},
    {IDC_HINT_1, "STATIC", "←をチェックした状態で、", 0x50000000, 0, 168, 13, 126, 12},
    {IDC_HINT_2, "STATIC", "操作したいウインドウ（コントロール）の上に", 0x50000000, 0, 168, 28,
     219, 12},
    {IDC_HINT_3, "STATIC", "マウスカーソルを持っていって、", 0x50000000, 0, 168, 42, 162, 12},
    {IDC_HINT_4, "STATIC", "Enterを押してください", 0x50000000, 0, 168, 57, 112, 12},
};

// The name is compared first, so the arguments are read from DefWindowProcA records alone. The
// window has to match too, because other windows may send the same message to their own default
// handling. Callers pass this to sim::FindCall, which yields sim::Calls().size() when nothing
// matches.
bool IsDefWindowProcOf(const sim::Call& c, HWND window, UINT message) {
    return c.name == "DefWindowProcA" && c.Int("window") == window && c.Int("message") == message;
}

// Base of the parameterised fixtures below as well, each of which adds a WithParamInterface for
// its own case type.
class MainWindowTest : public ProgramTest {
  protected:
    // A message sent to the main window from a test step; the calls the main
    // window procedure made for it come back in `calls`.
    static LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam,
                              std::vector<sim::Call>* calls) {
        // The log length is taken before sending, so the slice from this index to the end holds
        // what was recorded during the send. Messages handled earlier in the same step stay out of
        // it.
        const std::size_t before = sim::Calls().size();
        // Sending is synchronous: the window procedure has finished when this returns, so its
        // result and its calls can be read at once.
        const LRESULT result = win::SendMessageA(MainWindow(), message, wParam, lParam);
        // Pass null when just the result or a side effect matters. Otherwise the vector's previous
        // content is replaced, not appended to.
        if (calls) *calls = sim::CallsBetween(before);
        return result;
    }
};

// ---------------------------------------------------------------- creation

// Asked 109 high: 6 whole entries of the system font inside the static edge,
// as Wine shows it.
constexpr int kMainListShownHeight = 98;

TEST_F(MainWindowTest, BuildsTheTenControlsInTableOrderEachGivenTheMainFontAtOnce) {
    HWND main = 0;
    std::vector<HWND> children;
    std::vector<sim::WindowState> states;
    win::POINT origin{};
    RunWith([&] {
        main = MainWindow();
        children = sim::Children(main);
        for (HWND child : children) states.push_back(sim::Window(child));
        origin = sim::ClientOrigin(main);
    });
    const std::int64_t font = sim::CallsNamed({"CreateFontA"}).at(0).result;
    const std::int64_t bar = sim::CallsNamed({"CreateMenu"}).at(0).result;

    // What the user gets: ten controls, in this order, placed in the client area.
    ASSERT_EQ(std::size(kControls), states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        const ControlRow& row = kControls[i];
        const sim::WindowState& s = states[i];
        SCOPED_TRACE("control " + std::to_string(row.id));
        EXPECT_EQ(row.id, s.id);
        EXPECT_EQ(main, s.parent);
        EXPECT_EQ(row.className, s.className);
        EXPECT_EQ(row.text, s.title) << sim::Printable(s.title);
        EXPECT_EQ(row.style, s.style);
        EXPECT_EQ(row.exStyle, s.exStyle);
        EXPECT_EQ(row.x, s.rect.left - origin.x);
        EXPECT_EQ(row.y, s.rect.top - origin.y);
        EXPECT_EQ(row.width, s.rect.right - s.rect.left);
        // The list box, made in the system font, keeps whole entries of it.
        const int shownHeight = row.id == IDC_MAIN_LIST ? kMainListShownHeight : row.height;
        EXPECT_EQ(shownHeight, s.rect.bottom - s.rect.top);
        EXPECT_EQ(font, s.font);
    }

    // The whole of WM_CREATE, call by call: the tray filter's registration, the
    // menu bar, each control made and given the font before the next, then the
    // caption, the radio button, the move and the two timers.
    const std::size_t created = sim::FindCall([](const sim::Call& c) {
        return c.name == "CreateWindowExA" && c.Text("className") == "NORMAL0";
    });
    const std::size_t loop =
        sim::FindCall([](const sim::Call& c) { return c.name == "GetMessageA"; });
    ASSERT_LT(created, loop);
    std::vector<sim::ExpectedCall> expected = {
        {"RegisterWindowMessageA", {{"name", "TaskbarCreated"}}},
        {"SetMenu", {{"window", main}, {"menu", bar}}},
    };
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        AppendControlCreation(kControls[i], main, children.at(i), static_cast<win::HFONT>(font),
                              &expected);
    }
    const std::vector<sim::ExpectedCall> init = {
        {"SetWindowTextA", {{"window", main}, {"text", kCaption}}},
        {"SendDlgItemMessageA",
         {{"window", main},
          {"id", IDC_SHOW_RADIO},
          {"message", win::BM_SETCHECK},
          {"wParam", win::BST_CHECKED},
          {"lParam", 0}}},
        // The centred place fits the work area: it stays as it is.
        {"SystemParametersInfoA", {{"action", win::SPI_GETWORKAREA}}},
        {"SetWindowPos", {{"window", main}, {"x", kMainX}, {"y", kMainY}}},
        {"SetTimer", {{"window", main}, {"id", 0}, {"milliseconds", 10}, {"callback", 0}}},
        {"SetTimer", {{"window", main}, {"id", 1}, {"milliseconds", 100}, {"callback", 0}}},
    };
    expected.insert(expected.end(), init.begin(), init.end());
    // The window's own default handling and the centring's queries are not the point here.
    const std::vector<sim::Call> creation =
        sim::Without(sim::CallsBetween(created + 1, loop),
                     {"DefWindowProcA", "GetModuleHandleA", "GetWindowRect", "GetSystemMetrics"});
    EXPECT_TRUE(sim::MatchCallList(creation, expected));
}

TEST_F(MainWindowTest, RightAfterStartUpShowsItsCaptionShowCheckedAnEmptyListAndRunsBothTimers) {
    HWND main = 0;
    sim::WindowState state;
    int show = -1, vanish = -1, capture = -1;
    std::vector<std::string> entries{"not read"};
    std::optional<sim::TimerState> hover, keepVisible;
    std::string version;
    HWND stored = 0;
    RunWith([&] {
        main = MainWindow();
        state = sim::Window(main);
        show = sim::CheckState(MainControl(IDC_SHOW_RADIO));
        vanish = sim::CheckState(MainControl(IDC_VANISH_RADIO));
        capture = sim::CheckState(MainControl(IDC_CAPTURE_CHECK));
        entries = sim::Entries(MainControl(IDC_MAIN_LIST));
        hover = sim::FindTimer(main, 0);
        keepVisible = sim::FindTimer(main, 1);
        version = program.versionText;
        stored = program.mainWindow;
    });
    EXPECT_EQ(kCaption, state.title);
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(kMainX, state.rect.left);
    EXPECT_EQ(kMainY, state.rect.top);
    EXPECT_EQ(kMainWidth, state.rect.right - state.rect.left);
    EXPECT_EQ(kMainHeight, state.rect.bottom - state.rect.top);
    EXPECT_EQ(static_cast<int>(win::BST_CHECKED), show);
    EXPECT_EQ(static_cast<int>(win::BST_UNCHECKED), vanish);
    EXPECT_EQ(static_cast<int>(win::BST_UNCHECKED), capture);
    EXPECT_TRUE(entries.empty());
    ASSERT_TRUE(hover.has_value());
    EXPECT_EQ(10u, hover->period);
    ASSERT_TRUE(keepVisible.has_value());
    EXPECT_EQ(100u, keepVisible->period);
    EXPECT_EQ(MIKAZUKI_EXPECTED_VERSION, version);
    EXPECT_EQ(main, stored);
}

// ---------------------------------------------------------------- the user's clicks

struct RadioCase {
    // The clicks are made in the order given; show and vanish are the check states expected after
    // the last one, 1 for checked and 0 for unchecked.
    const char* name;
    std::vector<int> clicks;
    int show, vanish;
};

class MainWindowRadioTest : public MainWindowTest,
                            public ::testing::WithParamInterface<RadioCase> {};

// Steps are scheduled 50 ms apart from 100 on. With three clicks they fall at 100, 150 and 200,
// the states are read at 250 and the window is closed at 300.
TEST_P(MainWindowRadioTest, CheckingOneRadioButtonUnchecksTheOther) {
    const RadioCase& c = GetParam();
    int show = -1, vanish = -1;
    win::DWORD at = 100;
    for (int id : c.clicks) {
        // The id is captured by value because the step runs inside Run(), after this loop variable
        // is gone. A failed ASSERT_TRUE leaves just the lambda, so the later steps still run and
        // the program still gets closed.
        sim::At(at, [id] { ASSERT_TRUE(sim::Click(MainControl(id))); });
        at += 50;
    }
    // Capturing by reference is fine here: show and vanish belong to the test body, which is still
    // active while Run() executes the step.
    sim::At(at, [&] {
        show = sim::CheckState(MainControl(IDC_SHOW_RADIO));
        vanish = sim::CheckState(MainControl(IDC_VANISH_RADIO));
    });
    sim::At(at + 50, [] { sim::ClickCloseBox(MainWindow()); });
    EXPECT_EQ(0, Run());
    EXPECT_EQ(c.show, show);
    EXPECT_EQ(c.vanish, vanish);
}

// The program starts with the show button checked, so ShowAgain clicks a button that is already
// on, and VanishTwice repeats a click. Both pin that a second click leaves a radio button checked
// instead of toggling it. The names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MainWindowRadioTest,
    ::testing::Values(
        RadioCase{"Vanish", {IDC_VANISH_RADIO}, 0, 1},
        RadioCase{"VanishThenShow", {IDC_VANISH_RADIO, IDC_SHOW_RADIO}, 1, 0},
        RadioCase{"ShowAgain", {IDC_SHOW_RADIO}, 1, 0},
        RadioCase{"VanishTwice", {IDC_VANISH_RADIO, IDC_VANISH_RADIO}, 0, 1},
        RadioCase{"BackAndForth", {IDC_VANISH_RADIO, IDC_SHOW_RADIO, IDC_VANISH_RADIO}, 0, 1}),
    [](const ::testing::TestParamInfo<RadioCase>& info) { return info.param.name; });

// Drives real clicks through the message loop, then looks in the log at what the program did for
// each mouse message. The expected answer is nothing: the controls change their own state, and the
// command they send to the main window leads to no call.
TEST_F(MainWindowTest, ClicksOnTheListTheRadioButtonsAndTheCaptureBoxSendCommandsItIgnores) {
    std::vector<HWND> clicked;
    std::vector<std::string> entries;
    int capture = -1;
    HWND main = 0;
    sim::At(50, [&] {
        // The escaped backslash is a single character, so the first entry reads One, slash,
        // backslash, slash, 0. The same literals are compared at the end to show that the entries
        // were left untouched.
        main = MainWindow();
        // Two entries to click on, put there without the program.
        for (const char* label : {"One/\\/0", "Two/\\/1"}) {
            win::SendDlgItemMessageA(MainWindow(), IDC_MAIN_LIST, win::LB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(label));
        }
        // The handles are kept for after the run, when they pick out the mouse messages that went
        // to these four controls.
        clicked = {MainControl(IDC_MAIN_LIST), MainControl(IDC_VANISH_RADIO),
                   MainControl(IDC_SHOW_RADIO), MainControl(IDC_CAPTURE_CHECK)};
    });
    sim::At(100, [] { ASSERT_TRUE(sim::ClickEntry(MainControl(IDC_MAIN_LIST), 1)); });
    sim::At(150, [] { ASSERT_TRUE(sim::DoubleClickEntry(MainControl(IDC_MAIN_LIST), 0)); });
    sim::At(200, [] { ASSERT_TRUE(sim::Click(MainControl(IDC_VANISH_RADIO))); });
    sim::At(250, [] { ASSERT_TRUE(sim::Click(MainControl(IDC_SHOW_RADIO))); });
    sim::At(300, [] { user::CheckCaptureBox(); });
    sim::At(400, [&] {
        entries = sim::Entries(MainControl(IDC_MAIN_LIST));
        capture = sim::CheckState(MainControl(IDC_CAPTURE_CHECK));
    });
    sim::At(500, [] { sim::ClickCloseBox(MainWindow()); });
    EXPECT_EQ(0, Run());

    // The left-button messages for press, release and double click have consecutive values, so one
    // range test covers all three. The target test leaves out clicks on other windows, such as the
    // final one on the close box.
    const auto handling = sim::HandlingOf([&](const sim::Call& c) {
        const std::int64_t message = c.Int("msg.message");
        return std::find(clicked.begin(), clicked.end(), c.Int("msg.hwnd")) != clicked.end() &&
               message >= win::WM_LBUTTONDOWN && message <= win::WM_LBUTTONDBLCLK;
    });
    // Two presses and releases per click, four for the double click.
    EXPECT_EQ(12u, handling.size());
    // Each inner list holds the calls made while one of those messages was handled, so an empty
    // list means the message caused no recorded work.
    for (const std::vector<sim::Call>& calls : handling) {
        EXPECT_TRUE(calls.empty()) << sim::Listing(calls);
    }
    // The controls did their own part, and nothing else changed.
    EXPECT_EQ((std::vector<std::string>{"One/\\/0", "Two/\\/1"}), entries);
    EXPECT_EQ(static_cast<int>(win::BST_CHECKED), capture);
    EXPECT_TRUE(sim::MessageBoxes().empty());
    // No window was shown or hidden but the main window by its keep-visible
    // timer and, at the end, the empty slot 0.
    for (const sim::Call& c : sim::CallsNamed({"ShowWindow"})) {
        EXPECT_TRUE(c.Int("window") == main || c.Int("window") == 0) << c.ToString();
    }
}

// ---------------------------------------------------------------- the main handler's table

struct CommandCase {
    const char* name;
    // id and code become the low and high words of the WM_COMMAND wParam.
    WORD id;
    WORD code;
    bool acts;  // the action button's work: the main list's caret is asked first
};

class MainWindowCommandTest : public MainWindowTest,
                              public ::testing::WithParamInterface<CommandCase> {};

// The message is sent with lParam 0 instead of a control's handle, so the action case also shows
// that id and code are enough to start the work. Sending it directly keeps the recorded calls down
// to those of this one command.
TEST_P(MainWindowCommandTest, OnlyTheActionButtonsClickActsAndEveryOtherIdIsIgnored) {
    const CommandCase& c = GetParam();
    LRESULT result = -1;
    std::vector<sim::Call> calls;
    HWND main = 0;
    RunWith([&] {
        main = MainWindow();
        result = SendToMain(win::WM_COMMAND, win::MAKEWPARAM(c.id, c.code), 0, &calls);
    });
    EXPECT_EQ(0, result);
    // The order matters: the caret index tells which entry the length is asked for. A third call
    // in the list would mean that the handler went on although there was no entry to act on.
    if (c.acts) {
        // On the empty list the work stops after the length query.
        EXPECT_TRUE(sim::MatchCallList(
            calls, {{"SendDlgItemMessageA",
                     {{"window", main}, {"id", IDC_MAIN_LIST}, {"message", win::LB_GETCARETINDEX}}},
                    {"SendDlgItemMessageA",
                     {{"window", main}, {"id", IDC_MAIN_LIST}, {"message", win::LB_GETTEXTLEN}}}}));
    } else {
        EXPECT_TRUE(calls.empty()) << sim::Listing(calls);
    }
}

// BN_CLICKED is 0, so the action button is also tried with 1, with the double-click code and with
// 0xFFFF. Just the exact pair of id and code may act. The remaining rows vary the id: the other
// controls, ids of the secondary window, a value just past the menu ids and both ends of the
// 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    Commands, MainWindowCommandTest,
    ::testing::Values(
        CommandCase{"ActionClick", IDC_ACTION_BUTTON, win::BN_CLICKED, true},
        CommandCase{"ActionCodeOne", IDC_ACTION_BUTTON, 1, false},
        CommandCase{"ActionDoubleClick", IDC_ACTION_BUTTON, win::BN_DOUBLECLICKED, false},
        CommandCase{"ActionCodeFFFF", IDC_ACTION_BUTTON, 0xFFFF, false},
        CommandCase{"ListSelChange", IDC_MAIN_LIST, win::LBN_SELCHANGE, false},
        CommandCase{"ListDoubleClick", IDC_MAIN_LIST, win::LBN_DBLCLK, false},
        CommandCase{"ShowRadio", IDC_SHOW_RADIO, win::BN_CLICKED, false},
        CommandCase{"VanishRadio", IDC_VANISH_RADIO, win::BN_CLICKED, false},
        CommandCase{"CaptureBox", IDC_CAPTURE_CHECK, win::BN_CLICKED, false},
        CommandCase{"Text1001", IDC_SELECTED_TEXT, 0, false},
        CommandCase{"Hint1009", IDC_HINT_4, 0, false}, CommandCase{"IdOk", win::IDOK, 0, false},
        CommandCase{"Id0", 0, 0, false}, CommandCase{"Id1011", IDC_MINI_LIST, 0, false},
        CommandCase{"Id1012", IDC_MINI_HIDE, 0, false},
        CommandCase{"Id1016", IDM_ABOUT + 1, 0, false}, CommandCase{"IdFFFF", 0xFFFF, 0, false}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

struct MenuCase {
    const char* name;
    WORD id;
    WORD code;
    const char* key;    // the secondary window's creation caption
    win::HWND* handle;  // where the program keeps its handle
};

class MainWindowMenuTest : public MainWindowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MainWindowMenuTest, SecondaryWindowOpensWhateverTheCodeAndClosesAgain) {
    const MenuCase& c = GetParam();
    HWND main = 0, opened = 0, stored = 0;
    bool mainEnabledWhileOpen = true;
    sim::At(100, [&] {
        main = MainWindow();
        win::PostMessageA(main, win::WM_COMMAND, win::MAKEWPARAM(c.id, c.code), 0);
    });
    sim::At(300, [&] {
        const std::vector<HWND> open = sim::TopLevelWindowsOfClass("NORMALDLG");
        ASSERT_EQ(1u, open.size());
        opened = open.front();
        stored = *c.handle;
        mainEnabledWhileOpen = sim::Window(main).enabled;
        ASSERT_TRUE(sim::ClickCloseBox(opened));
    });
    sim::At(500, [] { sim::ClickCloseBox(MainWindow()); });
    EXPECT_EQ(0, Run());
    ASSERT_NE(0u, opened);
    EXPECT_EQ(opened, stored);
    EXPECT_EQ(main, sim::Window(opened).owner);
    EXPECT_FALSE(mainEnabledWhileOpen);
    EXPECT_TRUE(sim::Window(opened).destroyed);
    EXPECT_TRUE(sim::ContainsCallsInOrder(
        {{"CreateWindowExA", {{"className", "NORMALDLG"}, {"windowName", c.key}}},
         {"DestroyWindow", {{"window", opened}}},
         {"DestroyWindow", {{"window", main}}}},
        {"CreateWindowExA", "DestroyWindow"}));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MainWindowMenuTest,
    ::testing::Values(MenuCase{"AboutCode0", IDM_ABOUT, 0, "Version", &program.aboutWindow},
                      MenuCase{"AboutCode1", IDM_ABOUT, 1, "Version", &program.aboutWindow},
                      MenuCase{"MiniCode0", IDM_MINI_WINDOW, 0, "small", &program.miniWindow},
                      MenuCase{"MiniCode1", IDM_MINI_WINDOW, 1, "small", &program.miniWindow}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// The parameter is the code in the high word of wParam.
class MainWindowTrayCommandTest : public MainWindowTest,
                                  public ::testing::WithParamInterface<WORD> {};

// Visibility and the icon count are read in the same step as the command, before the message loop
// can deliver another tick of the keep-visible timer. The click on the tray icon then comes before
// the ordinary close at 300.
TEST_P(MainWindowTrayCommandTest, TrayCommandActsWhateverTheCode) {
    const WORD code = GetParam();
    bool hidden = false;
    std::size_t icons = 0;
    sim::At(100, [&] {
        SendToMain(win::WM_COMMAND, win::MAKEWPARAM(IDM_TRAY, code), 0, nullptr);
        hidden = !sim::IsVisible(MainWindow());
        icons = sim::TrayIcons().size();
        ASSERT_TRUE(sim::ClickTrayIcon(MainWindow(), 1));
    });
    sim::At(300, [] { user::Close(); });
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(hidden);
    EXPECT_EQ(1u, icons);
}

// The suffix is decimal, so 0xFFFF appears as Code65535.
INSTANTIATE_TEST_SUITE_P(Codes, MainWindowTrayCommandTest, ::testing::Values(0, 1, 0xFFFF),
                         [](const ::testing::TestParamInfo<WORD>& info) {
                             return "Code" + std::to_string(info.param);
                         });

// Holds just the names of the expected calls; the test adds the arguments. An empty vector means
// that the tick must cause no call at all.
struct TimerCase {
    const char* name;
    WPARAM id;
    std::vector<const char*> calls;
};

class MainWindowTimerTest : public MainWindowTest,
                            public ::testing::WithParamInterface<TimerCase> {};

// WM_TIMER is sent by hand, so the outcome does not depend on when the real timers fall due. No
// Enter press is scheduled, and timer 0 is expected to make the key query and nothing more.
TEST_P(MainWindowTimerTest, TimerZeroAsksForEnterTimerOneShowsTheWindowOthersDoNothing) {
    const TimerCase& c = GetParam();
    LRESULT result = -1;
    std::vector<sim::Call> calls;
    HWND main = 0;
    RunWith([&] {
        main = MainWindow();
        result = SendToMain(win::WM_TIMER, c.id, 0, &calls);
    });
    EXPECT_EQ(0, result);
    std::vector<sim::ExpectedCall> expected;
    for (const char* name : c.calls) {
        // Every name other than GetAsyncKeyState gets the arguments of ShowWindow. A case with a
        // third function needs a branch of its own here, or it would be compared with the wrong
        // arguments.
        if (std::strcmp(name, "GetAsyncKeyState") == 0) {
            expected.push_back({name, {{"key", win::VK_RETURN}}});
        } else {
            expected.push_back({name, {{"window", main}, {"command", win::SW_SHOWNORMAL}}});
        }
    }
    EXPECT_TRUE(sim::MatchCallList(calls, expected));
}

INSTANTIATE_TEST_SUITE_P(Ids, MainWindowTimerTest,
                         ::testing::Values(TimerCase{"HoverCapture", 0, {"GetAsyncKeyState"}},
                                           TimerCase{"KeepVisible", 1, {"ShowWindow"}},
                                           TimerCase{"Two", 2, {}}, TimerCase{"Seven", 7, {}},
                                           TimerCase{"Large", 0xFFFF, {}}),
                         [](const ::testing::TestParamInfo<TimerCase>& info) {
                             return info.param.name;
                         });

// result is used twice: as what the recorded DefWindowProcA call gave and as what the main window
// procedure returned.
struct DefaultCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool textBuffer;  // lParam points at a buffer of wParam bytes
    LRESULT result;
    const char* text;  // what the buffer holds afterwards
};

class MainWindowDefaultTest : public MainWindowTest,
                              public ::testing::WithParamInterface<DefaultCase> {};

// Proves a plain pass-through: one DefWindowProcA call with the same message and wParam, no other
// call beside it, and its result handed back unchanged. The starting value -12345 differs from the
// result of every case.
TEST_P(MainWindowDefaultTest, OtherMessagesGoToDefWindowProcAndReturnItsResult) {
    const DefaultCase& c = GetParam();
    LRESULT result = -12345;
    std::vector<sim::Call> calls;
    // Filled with x so that the terminating null has to come from the message itself. For a size
    // of 6 the default handling copies five characters, Mikaz, adds the null and returns 5.
    std::vector<char> buffer(64, 'x');
    HWND main = 0;
    RunWith([&] {
        main = MainWindow();
        const LPARAM lParam = c.textBuffer ? reinterpret_cast<LPARAM>(buffer.data()) : 0;
        result = SendToMain(c.message, c.wParam, lParam, &calls);
    });
    EXPECT_EQ(c.result, result);
    ASSERT_TRUE(sim::MatchCallList(calls, {{"DefWindowProcA",
                                            {{"window", main},
                                             {"message", c.message},
                                             {"wParam", static_cast<std::int64_t>(c.wParam)},
                                             {"result", c.result}}}}));
    // Null for the cases without a buffer, where there is nothing to compare.
    if (c.text) {
        EXPECT_STREQ(c.text, buffer.data());
    }
}

// KeyDown with Enter is among the ignored messages because the program asks for that key with
// GetAsyncKeyState on timer 0. WM_USER + 5 stands for a message with no standard meaning.
INSTANTIATE_TEST_SUITE_P(
    Messages, MainWindowDefaultTest,
    ::testing::Values(DefaultCase{"GetTextLength", win::WM_GETTEXTLENGTH, 0, false, 16, nullptr},
                      DefaultCase{"GetText", win::WM_GETTEXT, 6, true, 5, "Mikaz"},
                      DefaultCase{"Paint", win::WM_PAINT, 0, false, 0, nullptr},
                      DefaultCase{"SysCommandRestore", win::WM_SYSCOMMAND, win::SC_RESTORE, false,
                                  0, nullptr},
                      DefaultCase{"KeyDown", win::WM_KEYDOWN, win::VK_RETURN, false, 0, nullptr},
                      DefaultCase{"User", win::WM_USER + 5, 3, false, 0, nullptr}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return info.param.name; });

// Covers the handled messages in both ways they can arrive: sent directly for known and unknown
// ids, and through simulated user input. The whole log is then searched for any of them in a
// DefWindowProcA call for the main window.
TEST_F(MainWindowTest, TheFiveHandledMessagesNeverReachDefWindowProc) {
    HWND main = 0;
    std::vector<LRESULT> results;
    sim::At(50, [&] {
        main = MainWindow();
        results.push_back(
            SendToMain(win::WM_COMMAND, win::MAKEWPARAM(IDC_ACTION_BUTTON, 0), 0, nullptr));
        // An unknown command id still counts as handled: it returns 0 and is not passed on. The
        // same goes for timer id 9 below.
        results.push_back(SendToMain(win::WM_COMMAND, win::MAKEWPARAM(4242, 3), 0, nullptr));
        results.push_back(SendToMain(win::WM_TIMER, 0, 0, nullptr));
        results.push_back(SendToMain(win::WM_TIMER, 1, 0, nullptr));
        results.push_back(SendToMain(win::WM_TIMER, 9, 0, nullptr));
    });
    // The user's part: clicks, a capture attempt, ticks, the close box.
    sim::At(100, [] { ASSERT_TRUE(sim::Click(MainControl(IDC_VANISH_RADIO))); });
    sim::At(150, [] { user::PressAction(); });
    sim::At(200, [] { user::CheckCaptureBox(); });
    // The cursor is placed before Enter is pressed, with the capture box already checked at 200.
    // The attempt leads to a message box, which is confirmed at 400; it has to be gone before the
    // window is closed at 600.
    sim::At(250, [] {
        sim::MoveCursor(1000, 750);
        sim::PressEnter();
    });
    sim::At(400, [] { user::ConfirmReport(); });
    sim::At(600, [] { user::Close(); });
    EXPECT_EQ(0, Run());

    EXPECT_EQ((std::vector<LRESULT>{0, 0, 0, 0, 0}), results);
    for (UINT message :
         {win::WM_CREATE, win::WM_DESTROY, win::WM_CLOSE, win::WM_COMMAND, win::WM_TIMER}) {
        // FindCall gives the log size when there is no match, so equality with that size means
        // that the message was not passed on.
        const std::size_t found =
            sim::FindCall([&](const sim::Call& c) { return IsDefWindowProcOf(c, main, message); });
        EXPECT_EQ(sim::Calls().size(), found) << "message " << message << " reached DefWindowProcA";
    }
    // The proof sees those messages at all: ticks and commands were handled.
    EXPECT_FALSE(sim::HandlingOf([](const sim::Call& c) {
                     return c.Int("msg.message") == win::WM_TIMER;
                 }).empty());
    EXPECT_EQ(1u, sim::MessageBoxes().size());
    // What comes before WM_CREATE does reach it, WM_NCCREATE among them.
    EXPECT_LT(sim::FindCall([&](const sim::Call& c) {
                  return c.name == "DefWindowProcA" && c.Int("message") == win::WM_NCCREATE;
              }),
              sim::FindCall([](const sim::Call& c) { return c.name == "SetMenu"; }));
}

// ---------------------------------------------------------------- closing

TEST_F(MainWindowTest, CloseDestroysTheWindowAndReturnsZeroWithoutDefWindowProc) {
    // The step sends WM_CLOSE itself, so no separate closing step is scheduled and Run() returns
    // because of this message.
    LRESULT result = -1;
    bool destroyedAtOnce = false;
    HWND main = 0;
    sim::At(100, [&] {
        main = MainWindow();
        result = SendToMain(win::WM_CLOSE, 0, 0, nullptr);
        // Read straight after the send: the window is destroyed while WM_CLOSE is being handled,
        // not by a later message.
        destroyedAtOnce = sim::Window(main).destroyed;
    });
    EXPECT_EQ(0, Run());
    EXPECT_EQ(0, result);
    EXPECT_TRUE(destroyedAtOnce);
    EXPECT_EQ(sim::Calls().size(), sim::FindCall([&](const sim::Call& c) {
                  return IsDefWindowProcOf(c, main, win::WM_CLOSE);
              }));
    EXPECT_TRUE(sim::MatchCalls({{"DestroyWindow", {{"window", main}}}}, {"DestroyWindow"}));
}

TEST_F(MainWindowTest, CloseBoxArrivesAsCloseAndEndsTheProgramWithZero) {
    HWND main = 0;
    // The close box first produces WM_SYSCOMMAND with SC_CLOSE, which the program leaves to
    // DefWindowProcA. The default handling turns it into WM_CLOSE, and from there the path is that
    // of the test above, down to ExitProcess with 0.
    RunWith([&] { main = MainWindow(); }, 300);
    EXPECT_TRUE(sim::Window(main).destroyed);
    EXPECT_TRUE(sim::ContainsCallsInOrder(
        {{"DefWindowProcA",
          {{"window", main}, {"message", win::WM_SYSCOMMAND}, {"wParam", win::SC_CLOSE}}},
         {"DestroyWindow", {{"window", main}}},
         {"ExitProcess", {{"exitCode", 0}}}},
        {"DefWindowProcA", "DestroyWindow", "ExitProcess"}));
}

// Two foreign windows are captured, then the calls after the main window's DestroyWindow are
// compared in order: windows shown again, menu and drawing objects freed, quit posted, menu
// detached.
TEST_F(MainWindowTest, DestroyShowsCapturedWindowsThenFreesResourcesThenQuitsThenDetachesMenu) {
    const HWND first = sim::AddForeignWindow({"First", {600, 100, 700, 200}, false});
    const HWND second = sim::AddForeignWindow({"Second", {600, 300, 700, 400}, false});
    HWND main = 0;
    RunWith([&] {
        main = MainWindow();
        // Each handle is stored as the candidate and committed before the next one is stored,
        // which fixes the order in which the two are shown again.
        StoreCandidateHandle(first);
        CommitCandidateHandle();
        StoreCandidateHandle(second);
        CommitCandidateHandle();
    });
    const std::vector<sim::Call> fonts = sim::CallsNamed({"CreateFontA"});
    // Asserted because fonts[0] to fonts[2] are indexed below.
    ASSERT_EQ(3u, fonts.size());
    const std::int64_t brush = sim::CallsNamed({"CreateSolidBrush"}).at(0).result;
    const std::int64_t bar = sim::CallsNamed({"CreateMenu"}).at(0).result;
    // Matched by handle as well as by name, so the slice starts at the main window's destruction
    // and not at that of another window.
    const std::size_t destroy = sim::FindCall(
        [&](const sim::Call& c) { return c.name == "DestroyWindow" && c.Int("window") == main; });
    ASSERT_LT(destroy, sim::Calls().size());
    // KillTimer and Shell_NotifyIconA are listed although the expected calls contain neither: if
    // the destroy work made one of these calls, it would end up in the compared list and fail the
    // test.
    const std::vector<std::string> names = {"ShowWindow",       "DestroyMenu", "DeleteObject",
                                            "PostQuitMessage",  "SetMenu",     "KillTimer",
                                            "Shell_NotifyIconA"};
    std::vector<sim::Call> work;
    for (const sim::Call& c : sim::CallsBetween(destroy + 1)) {
        if (std::find(names.begin(), names.end(), c.name) != names.end()) work.push_back(c);
    }
    // Two captured windows give three ShowWindow calls, the last with window 0: the walk goes one
    // slot past the last stored handle. With nothing captured it is that one call alone, which is
    // why the click test above accepts window 0.
    EXPECT_TRUE(sim::MatchCallList(
        work, {{"ShowWindow", {{"window", first}, {"command", win::SW_SHOWNORMAL}}},
               {"ShowWindow", {{"window", second}, {"command", win::SW_SHOWNORMAL}}},
               {"ShowWindow", {{"window", 0}, {"command", win::SW_SHOWNORMAL}}},
               {"DestroyMenu", {{"menu", bar}}},
               {"DeleteObject", {{"object", fonts[0].result}}},
               {"DeleteObject", {{"object", fonts[1].result}}},
               {"DeleteObject", {{"object", fonts[2].result}}},
               {"DeleteObject", {{"object", brush}}},
               {"PostQuitMessage", {{"exitCode", 0}}},
               {"SetMenu", {{"window", main}, {"menu", 0}}}}));
    EXPECT_TRUE(sim::IsVisible(first));
    EXPECT_TRUE(sim::IsVisible(second));
    EXPECT_EQ(sim::Calls().size(), sim::FindCall([&](const sim::Call& c) {
                  return IsDefWindowProcOf(c, main, win::WM_DESTROY);
              }));
}

// ---------------------------------------------------------------- keep visible

struct KeepVisibleCase {
    const char* name;
    bool minimize;  // with the minimize box; else hidden by another program
};

class MainWindowKeepVisibleTest : public MainWindowTest,
                                  public ::testing::WithParamInterface<KeepVisibleCase> {};

// The window is hidden or minimised at 250, seen in that state at 260, and expected back at 301,
// once the tick due at 300 has run. Steps moved across a multiple of 100 would no longer see the
// state they are meant to see.
TEST_P(MainWindowKeepVisibleTest, MainWindowIsBackInItsNormalStateWithinOneTick) {
    const bool minimize = GetParam().minimize;
    sim::WindowState before, after;
    // Both start as the opposite of what is expected, so a step that did not run shows up as a
    // failure.
    bool visibleBefore = true, visibleAfter = false;
    // The keep-visible timer falls due at every multiple of 100 ms.
    sim::At(250, [&] {
        if (minimize) {
            ASSERT_TRUE(sim::ClickMinimizeBox(MainWindow()));
        } else {
            win::ShowWindow(MainWindow(), win::SW_HIDE);
        }
    });
    sim::At(260, [&] {
        before = sim::Window(MainWindow());
        visibleBefore = sim::IsVisible(MainWindow());
    });
    // Scheduled steps run before the tick of the same moment: 301 is just after it.
    sim::At(301, [&] {
        after = sim::Window(MainWindow());
        visibleAfter = sim::IsVisible(MainWindow());
    });
    sim::At(400, [] { sim::ClickCloseBox(MainWindow()); });
    EXPECT_EQ(0, Run());
    // A minimised window still counts as visible on Windows, so that case is checked by its
    // minimised flag and the other by its visibility.
    if (minimize) {
        EXPECT_TRUE(before.minimized);
    } else {
        EXPECT_FALSE(visibleBefore);
    }
    EXPECT_FALSE(after.minimized);
    EXPECT_TRUE(visibleAfter);
    // The window has to come back at its old place and size, so the restore must not leave it at
    // the minimised position or centre it differently.
    EXPECT_EQ(kMainX, after.rect.left);
    EXPECT_EQ(kMainY, after.rect.top);
    EXPECT_EQ(kMainWidth, after.rect.right - after.rect.left);
    EXPECT_EQ(kMainHeight, after.rect.bottom - after.rect.top);
}

INSTANTIATE_TEST_SUITE_P(States, MainWindowKeepVisibleTest,
                         ::testing::Values(KeepVisibleCase{"Minimized", true},
                                           KeepVisibleCase{"Hidden", false}),
                         [](const ::testing::TestParamInfo<KeepVisibleCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace mikazuki
