// The secondary-window host: the key, the two creation rows, the handler and
// its synthetic WM_INITDIALOG, the owner disabled while the nested loop runs,
// the close that ends only that loop, and the two failures it survives.
#include "behaviours/secondary_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

constexpr std::int64_t kModule = sim::kModuleInstance;
constexpr win::DWORD kSecondaryStyle = 0x00C80000;  // WS_CAPTION | WS_SYSMENU
constexpr int kMainIconResource = 103;

// The keys of the secondary windows in the order the host compares them.
const char* const kListedKeys[] = {"Version", "small"};

// One of the two secondary windows as the menu opens it.
struct SecondaryKind {
    const char* name;
    std::size_t listed;  // its place in kListedKeys
    win::UINT menuCommand;
    const char* key;
    win::DWORD exStyle;
    int width;
    int height;
    bool smallIcon;  // the About window's icon 103
    win::HWND* handle;
    // While it is open the keep-visible timer runs (About) or is stopped (mini).
    bool keepVisibleRuns;
    // The control in which it lists the captured windows; 0: it lists none.
    int capturedList;
};

void PrintTo(const SecondaryKind& kind, std::ostream* os) { *os << kind.name; }

const SecondaryKind kAbout{
    "About", 0, IDM_ABOUT, "Version", 0, 350, 151, true, &program.aboutWindow, true, 0};
const SecondaryKind kMini{"Mini", 1,     IDM_MINI_WINDOW,     "small", 0x80,         208,
                          81,     false, &program.miniWindow, false,   IDC_MINI_LIST};

int CountWhere(const std::function<bool(const sim::Call&)>& keep) {
    return static_cast<int>(sim::CallsWhere(keep).size());
}

class SecondaryHostTest : public ProgramTest {
  protected:
    static win::HWND OpenSecondary() {
        const auto open = sim::TopLevelWindowsOfClass("NORMALDLG");
        return open.empty() ? 0 : open.front();
    }
};

class SecondaryKindTest : public SecondaryHostTest,
                          public ::testing::WithParamInterface<SecondaryKind> {};

TEST_P(SecondaryKindTest, OpensFromItsRowWithItsHandlerAndInitialisationThenDisablesTheOwner) {
    const SecondaryKind& kind = GetParam();
    win::HWND main = 0, window = 0;
    sim::WindowState seen, mainSeen;
    sim::At(100, [&] {
        main = MainWindow();
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickMenuItem(main, kind.menuCommand));
    });
    sim::At(150, [&] {
        window = OpenSecondary();
        ASSERT_NE(0u, window);
        seen = sim::Window(window);
        mainSeen = sim::Window(main);
        // Icon 103 at the small-icon size, which the main window's class has too.
        const std::int64_t icon = sim::FindClass("NORMAL0")->smallIcon;
        // Each key listed before its own is compared first, and differs.
        std::vector<sim::ExpectedCall> expected;
        for (std::size_t i = 0; i < kind.listed; ++i) {
            expected.push_back({"lstrcmpA", {{"first", kind.key}, {"second", kListedKeys[i]}}});
        }
        expected.push_back(
            {"lstrcmpA", {{"first", kind.key}, {"second", kind.key}, {"result", 0}}});
        expected.push_back({"CreateWindowExA",
                            {{"exStyle", kind.exStyle},
                             {"className", "NORMALDLG"},
                             {"windowName", kind.key},
                             {"style", kSecondaryStyle},
                             {"x", win::CW_USEDEFAULT},
                             {"y", win::CW_USEDEFAULT},
                             {"width", kind.width},
                             {"height", kind.height},
                             {"parent", main},
                             {"menu", 0},
                             {"instance", kModule},
                             {"param", 0},
                             {"result", window}}});
        expected.push_back(
            {"SetWindowLongA",
             {{"window", window},
              {"index", win::GWL_WNDPROC},
              {"value", reinterpret_cast<std::intptr_t>(sim::Window(window).proc)}}});
        expected.push_back({"SendMessageA",
                            {{"window", window},
                             {"message", win::WM_INITDIALOG},
                             {"wParam", 0},
                             {"lParam", 0},
                             {"result", 0}}});
        if (kind.smallIcon) {
            expected.push_back({"SendMessageA",
                                {{"window", window},
                                 {"message", win::WM_SETICON},
                                 {"wParam", win::ICON_SMALL},
                                 {"lParam", icon}}});
        }
        expected.push_back({"ShowWindow", {{"window", window}, {"command", win::SW_SHOW}}});
        expected.push_back({"EnableWindow", {{"window", main}, {"enable", 0}}});
        expected.push_back({"GetMessageA", {{"window", 0}, {"filterMin", 0}, {"filterMax", 0}}});
        bool loopEntered = false;
        const std::vector<sim::Call> milestones = sim::CallsWhere([&](const sim::Call& c) {
            if (loopEntered) return false;
            if (c.name == "GetMessageA") return loopEntered = true;
            if (c.name == "lstrcmpA" || c.name == "SetWindowLongA" || c.name == "LoadIconA" ||
                c.name == "EnableWindow") {
                return true;
            }
            if (c.name == "CreateWindowExA") return c.Text("className") == "NORMALDLG";
            if (c.name == "ShowWindow") return c.Int("window") == window;
            if (c.name == "SendMessageA") {
                return c.Int("window") == window && (c.Int("message") == win::WM_INITDIALOG ||
                                                     c.Int("message") == win::WM_SETICON);
            }
            return false;
        });
        EXPECT_TRUE(sim::MatchCallList(milestones, expected));
        ASSERT_TRUE(sim::ClickCloseBox(window));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(window, *kind.handle);
    EXPECT_EQ(main, seen.owner);
    EXPECT_TRUE(seen.visible);
    EXPECT_FALSE(mainSeen.enabled);
    EXPECT_EQ(kind.exStyle, seen.exStyle & win::WS_EX_TOOLWINDOW);
    EXPECT_EQ(kind.width, seen.rect.right - seen.rect.left);
    EXPECT_EQ(kind.height, seen.rect.bottom - seen.rect.top);
    EXPECT_NE(SecondaryClassProc, seen.proc);
    EXPECT_EQ(kind.smallIcon ? sim::FindClass("NORMAL0")->smallIcon : 0u, seen.smallIcon);
    if (kind.smallIcon) {
        // Drawn for the caption's size, not the 32-pixel image shrunk.
        const std::optional<sim::IconRecord> record = sim::Icon(seen.smallIcon);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(kMainIconResource, record->resource);
        EXPECT_TRUE(record->loadedAtSize);
        EXPECT_EQ(sim::SystemDpiMetrics().smallIconSide, record->width);
    }
    EXPECT_EQ(0u, seen.bigIcon);
}

TEST_P(SecondaryKindTest, NestedLoopOffersEveryMessageToIsDialogMessageAndDispatchesTheRest) {
    const SecondaryKind& kind = GetParam();
    win::HWND main = 0, window = 0;
    sim::At(100, [&] {
        main = MainWindow();
        ASSERT_TRUE(sim::ClickMenuItem(main, kind.menuCommand));
    });
    sim::At(200, [&] {
        window = OpenSecondary();
        sim::ClearCalls();
    });
    sim::At(300, [&] { sim::Invalidate(window); });
    sim::At(700, [&] {
        const std::vector<sim::Call> loop = sim::CallsWhere([](const sim::Call& c) {
            return c.name == "GetMessageA" || c.name == "IsDialogMessageA" ||
                   c.name == "TranslateMessage" || c.name == "DispatchMessageA";
        });
        int takenBySecondary = 0, hoverTicks = 0, keepVisibleTicks = 0;
        auto sameMessage = [](const sim::Call& a, const sim::Call& b) {
            for (const char* field : {"msg.hwnd", "msg.message", "msg.wParam", "msg.lParam"}) {
                if (a.Int(field) != b.Int(field)) return false;
            }
            return true;
        };
        // The record starts inside one GetMessageA and ends inside another.
        std::size_t i = 0;
        while (i < loop.size() && loop[i].name != "GetMessageA") ++i;
        while (i + 1 < loop.size()) {
            ASSERT_EQ("GetMessageA", loop[i].name) << "call " << i << ": " << loop[i].ToString();
            ASSERT_NE(0, loop[i].result) << "the loop ended while the window was open";
            const sim::Call& offered = loop[i + 1];
            ASSERT_EQ("IsDialogMessageA", offered.name) << offered.ToString();
            EXPECT_EQ(window, offered.Int("dialog"));
            EXPECT_TRUE(sameMessage(loop[i], offered)) << offered.ToString();
            if (offered.result != 0) {
                EXPECT_EQ(window, offered.Int("msg.hwnd")) << offered.ToString();
                ++takenBySecondary;
                i += 2;
                continue;
            }
            ASSERT_LT(i + 3, loop.size());
            EXPECT_EQ("TranslateMessage", loop[i + 2].name);
            EXPECT_EQ("DispatchMessageA", loop[i + 3].name);
            EXPECT_TRUE(sameMessage(loop[i], loop[i + 2]));
            EXPECT_TRUE(sameMessage(loop[i], loop[i + 3]));
            if (loop[i].Int("msg.hwnd") == main && loop[i].Int("msg.message") == win::WM_TIMER) {
                (loop[i].Int("msg.wParam") == 0 ? hoverTicks : keepVisibleTicks)++;
            }
            i += 4;
        }
        // The repaint of the secondary window, and the main window's timers meanwhile.
        EXPECT_GE(takenBySecondary, 1);
        EXPECT_GE(hoverTicks, 45);
        if (kind.keepVisibleRuns) {
            EXPECT_GE(keepVisibleTicks, 4);
        } else {
            EXPECT_EQ(0, keepVisibleTicks);
        }
        ASSERT_TRUE(sim::ClickCloseBox(window));
    });
    EXPECT_EQ(0, RunWith([] {}));
}

TEST_P(SecondaryKindTest, CloseEnablesTheOwnerFirstThenDestroysAndEndsOnlyTheNestedLoop) {
    const SecondaryKind& kind = GetParam();
    win::HWND main = 0, window = 0;
    bool runningAfter = false, mainTakesInput = false;
    int offeredAfterQuit = -1, mainLoopMessages = -1;
    sim::At(100, [&] {
        main = MainWindow();
        ASSERT_TRUE(sim::ClickMenuItem(main, kind.menuCommand));
    });
    sim::At(300, [&] {
        window = OpenSecondary();
        sim::ClearCalls();
        ASSERT_TRUE(sim::ClickCloseBox(window));
    });
    sim::At(301, [&] {
        EXPECT_TRUE(sim::MatchCalls(
            {
                {"GetWindow", {{"window", window}, {"command", win::GW_OWNER}, {"result", main}}},
                {"EnableWindow", {{"window", main}, {"enable", 1}}},
                {"DestroyWindow", {{"window", window}}},
                {"PostMessageA",
                 {{"window", 0}, {"message", win::WM_QUIT}, {"wParam", 0}, {"lParam", 0}}},
            },
            {"GetWindow", "EnableWindow", "DestroyWindow", "PostMessageA"}));
    });
    sim::At(600, [&] {
        // The nested loop took the quit message; the main loop goes on without IsDialogMessageA.
        const std::vector<sim::Call>& calls = sim::Calls();
        std::size_t quit = calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].name == "GetMessageA" && calls[i].result == 0) {
                quit = i;
                break;
            }
        }
        ASSERT_LT(quit, calls.size()) << "no loop met the quit message";
        EXPECT_EQ(win::WM_QUIT, calls[quit].Int("msg.message"));
        offeredAfterQuit = 0;
        mainLoopMessages = 0;
        for (std::size_t i = quit + 1; i < calls.size(); ++i) {
            if (calls[i].name == "IsDialogMessageA") ++offeredAfterQuit;
            if (calls[i].name == "GetMessageA" && calls[i].result != 0) ++mainLoopMessages;
        }
        runningAfter = sim::IsWindow(main) && !sim::ExitCode().has_value() &&
                       sim::Window(main).enabled && sim::IsVisible(main);
        mainTakesInput = sim::Click(MainControl(IDC_VANISH_RADIO));
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(sim::Window(window).destroyed);
    EXPECT_EQ(0, offeredAfterQuit);
    EXPECT_GT(mainLoopMessages, 20);
    EXPECT_TRUE(runningAfter);
    EXPECT_TRUE(mainTakesInput);
}

TEST_P(SecondaryKindTest, OpensAndClosesAgainAndAgainAndTheVariableHoldsTheLastWindow) {
    const SecondaryKind& kind = GetParam();
    constexpr int kRounds = 3;
    std::vector<win::HWND> opened, storedAfterClose;
    std::vector<bool> mainDisabledWhileOpen, mainEnabledAfter, onlyOneOpen;
    for (int round = 0; round < kRounds; ++round) {
        const win::DWORD start = 100 + 250 * round;
        sim::At(start, [&] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand)); });
        sim::At(start + 100, [&] {
            const auto open = sim::TopLevelWindowsOfClass("NORMALDLG");
            onlyOneOpen.push_back(open.size() == 1);
            opened.push_back(open.empty() ? 0 : open.front());
            mainDisabledWhileOpen.push_back(!sim::Window(MainWindow()).enabled);
            if (!open.empty()) {
                ASSERT_TRUE(sim::ClickCloseBox(open.front()));
            }
        });
        sim::At(start + 150, [&] {
            storedAfterClose.push_back(*kind.handle);
            mainEnabledAfter.push_back(sim::Window(MainWindow()).enabled);
        });
    }
    EXPECT_EQ(0, RunWith([] {}, 1000));
    ASSERT_EQ(static_cast<std::size_t>(kRounds), opened.size());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(onlyOneOpen[round]);
        EXPECT_TRUE(mainDisabledWhileOpen[round]);
        EXPECT_TRUE(mainEnabledAfter[round]);
        EXPECT_EQ(opened[round], storedAfterClose[round]);
        EXPECT_TRUE(sim::Window(opened[round]).destroyed);
        if (round > 0) {
            EXPECT_NE(opened[round - 1], opened[round]);
        }
    }
}

TEST_P(SecondaryKindTest, WindowThatCannotBeMadeReturnsAtOnceWithTheOwnerEnabledAndNoLoop) {
    const SecondaryKind& kind = GetParam();
    bool failedAtOnce = false, reopened = false;
    sim::At(100, [&] {
        sim::ClearCalls();
        sim::FailCall("CreateWindowExA");
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand));
    });
    sim::At(200, [&] {
        const win::HWND main = MainWindow();
        const auto creations = sim::CallsNamed({"CreateWindowExA"});
        ASSERT_EQ(1u, creations.size());
        EXPECT_TRUE(creations[0].injectedFailure);
        EXPECT_EQ(0, CountWhere([](const sim::Call& c) {
                      return c.name == "EnableWindow" || c.name == "IsDialogMessageA" ||
                             c.name == "SetWindowLongA";
                  }));
        failedAtOnce = sim::TopLevelWindowsOfClass("NORMALDLG").empty() &&
                       sim::Window(main).enabled && sim::IsVisible(main) &&
                       sim::FindTimer(main, 1).has_value();
        // The menu works again afterwards.
        ASSERT_TRUE(sim::ClickMenuItem(main, kind.menuCommand));
    });
    sim::At(300, [&] {
        const win::HWND window = OpenSecondary();
        reopened = window != 0 && window == *kind.handle;
        if (window) {
            ASSERT_TRUE(sim::ClickCloseBox(window));
        }
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(failedAtOnce);
    EXPECT_TRUE(reopened);
}

TEST_P(SecondaryKindTest, EnterCapturesWhileItIsOpenWhenTheBoxWasLeftChecked) {
    const SecondaryKind& kind = GetParam();
    const win::HWND target = sim::AddForeignWindow({"Target", {700, 500, 900, 650}});
    std::vector<std::string> mainEntries, secondaryEntries;
    std::vector<sim::MessageBoxInfo> boxes;
    bool stillOpen = false, mainStillDisabled = false;
    sim::At(50, [] { user::CheckCaptureBox(); });
    sim::At(100, [&] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand)); });
    sim::At(200, [&] { user::PointAndPressEnter(target); });
    sim::At(250, [&] {
        boxes = sim::OpenMessageBoxes();
        user::ConfirmReport();
    });
    sim::At(300, [&] {
        mainEntries = sim::Entries(MainControl(IDC_MAIN_LIST));
        if (kind.capturedList != 0) {
            secondaryEntries = sim::Entries(sim::Child(*kind.handle, kind.capturedList));
        }
        const win::HWND window = OpenSecondary();
        stillOpen = window != 0 && sim::IsVisible(window);
        mainStillDisabled = !sim::Window(MainWindow()).enabled;
        if (window) {
            ASSERT_TRUE(sim::ClickCloseBox(window));
        }
    });
    EXPECT_EQ(0, RunWith([] {}));
    const std::vector<std::string> label = {"Target/\\/0"};
    EXPECT_EQ(label, mainEntries);
    if (kind.capturedList != 0) {
        EXPECT_EQ(label, secondaryEntries);
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Success", boxes[0].caption);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(mainStillDisabled);
}

// Commands from outside may come while the menu of a disabled main window
// could not give them: no second window opens while one is open, while the
// quit of its close still waits, or while a capture's box is open; once all
// has ended, the same command opens it.
TEST_P(SecondaryKindTest, OpensNothingWhileAnotherLoopRunsAndAgainOnceItHasEnded) {
    const SecondaryKind& kind = GetParam();
    const win::HWND target = sim::AddForeignWindow({"Target", {700, 500, 900, 650}});
    std::vector<std::size_t> openWhileOpen, openWhileQuitWaits, openUnderBox;
    std::size_t openAfter = 0;
    bool enabledAfterClose = false;
    const auto sendBoth = [] {
        sim::SendFromAnotherThread(ProgramTest::MainWindow(), win::WM_COMMAND, IDM_ABOUT, 0);
        sim::SendFromAnotherThread(ProgramTest::MainWindow(), win::WM_COMMAND, IDM_MINI_WINDOW, 0);
    };
    sim::At(100, [&] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand)); });
    sim::At(200, sendBoth);
    sim::At(250, [&] {
        openWhileOpen.push_back(sim::TopLevelWindowsOfClass("NORMALDLG").size());
        // The close's quit is posted; the two sent commands come before it.
        sim::SendFromAnotherThread(OpenSecondary(), win::WM_CLOSE, 0, 0);
        sendBoth();
    });
    sim::At(300, [&] {
        openWhileQuitWaits.push_back(sim::TopLevelWindowsOfClass("NORMALDLG").size());
        enabledAfterClose = sim::Window(MainWindow()).enabled;
        user::CheckCaptureBox();
    });
    sim::At(350, [&] { user::PointAndPressEnter(target); });
    sim::At(400, sendBoth);
    sim::At(450, [&] {
        openUnderBox.push_back(sim::TopLevelWindowsOfClass("NORMALDLG").size());
        openUnderBox.push_back(sim::OpenMessageBoxes().size());
        user::ConfirmReport();
    });
    sim::At(500, [&] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand)); });
    sim::At(600, [&] {
        openAfter = sim::TopLevelWindowsOfClass("NORMALDLG").size();
        if (const win::HWND window = OpenSecondary()) {
            ASSERT_TRUE(sim::ClickCloseBox(window));
        }
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(std::vector<std::size_t>{1}, openWhileOpen);
    EXPECT_EQ(std::vector<std::size_t>{0}, openWhileQuitWaits);
    EXPECT_TRUE(enabledAfterClose);
    EXPECT_EQ((std::vector<std::size_t>{0, 1}), openUnderBox);
    EXPECT_EQ(1u, openAfter);
}

// A quit from elsewhere that ends the nested loop leaves no window open over
// a disabled owner (whose close would later end the whole program).
TEST_P(SecondaryKindTest, LoopEndedByAQuitFromElsewhereClosesItsWindowAndEnablesTheOwner) {
    const SecondaryKind& kind = GetParam();
    bool closedAndEnabled = false, stillRunning = false;
    sim::At(100, [&] { ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand)); });
    sim::At(200, [] { win::PostMessageA(0, win::WM_QUIT, 0, 0); });
    sim::At(300, [&] {
        const win::HWND main = MainWindow();
        closedAndEnabled =
            OpenSecondary() == 0 && sim::Window(main).enabled && sim::IsVisible(main);
        stillRunning = sim::ProgramLoopsRunning() == 1 && !sim::ExitCode().has_value();
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(closedAndEnabled);
    EXPECT_TRUE(stillRunning);
}

INSTANTIATE_TEST_SUITE_P(Windows, SecondaryKindTest, ::testing::Values(kAbout, kMini),
                         [](const ::testing::TestParamInfo<SecondaryKind>& info) {
                             return info.param.name;
                         });

// The main window ends while a secondary window's loop runs.
struct EndCase {
    const char* name;
    SecondaryKind kind;
    bool sent;  // WM_CLOSE sent from another program; else posted
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class MainWindowEndsDuringNestedLoopTest : public SecondaryHostTest,
                                           public ::testing::WithParamInterface<EndCase> {};

TEST_P(MainWindowEndsDuringNestedLoopTest, ProgramEndsWithZeroAndEveryCapturedWindowShown) {
    const EndCase& c = GetParam();
    const win::HWND first = sim::AddForeignWindow({"First", {700, 500, 800, 600}});
    const win::HWND second = sim::AddForeignWindow({"Second", {700, 620, 800, 700}});
    win::HWND main = 0, window = 0;
    sim::At(50, [&] {
        for (const win::HWND w : {first, second}) {
            StoreCandidateHandle(w);
            CommitCandidateHandle();
            sim::SetForeignVisible(w, false);
        }
        main = MainWindow();
        ASSERT_TRUE(sim::ClickMenuItem(main, c.kind.menuCommand));
    });
    sim::At(200, [&] {
        window = OpenSecondary();
        ASSERT_NE(0u, window);
        ASSERT_FALSE(sim::Window(main).enabled);
        if (c.sent) {
            win::SendMessageA(main, win::WM_CLOSE, 0, 0);
        } else {
            win::PostMessageA(main, win::WM_CLOSE, 0, 0);
        }
    });
    // No close box is clicked: the program has to end by itself.
    EXPECT_EQ(0, Run());
    EXPECT_EQ(0u, sim::ExitCode().value_or(1));
    EXPECT_TRUE(sim::IsVisible(first));
    EXPECT_TRUE(sim::IsVisible(second));
    EXPECT_TRUE(sim::Window(main).destroyed);
    EXPECT_TRUE(sim::Window(window).destroyed);
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Font));
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::Menu));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowEndsDuringNestedLoopTest,
    ::testing::Values(EndCase{"AboutPosted", kAbout, false}, EndCase{"AboutSent", kAbout, true},
                      EndCase{"MiniPosted", kMini, false}, EndCase{"MiniSent", kMini, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Keys that name neither window, called as the program would call the host.
class UnknownKeyTest : public SecondaryHostTest,
                       public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownKeyTest, ReturnsZeroAndChangesNothingTheOwnerIncluded) {
    const char* key = GetParam();
    const win::HWND owner = sim::AddForeignWindow({"Owner"});
    EXPECT_EQ(0, OpenSecondaryWindow(owner, key));
    std::vector<sim::ExpectedCall> compared;
    for (const char* listed : kListedKeys) {
        compared.push_back({"lstrcmpA", {{"first", key}, {"second", listed}}});
    }
    EXPECT_TRUE(sim::MatchCalls(compared));
    EXPECT_TRUE(sim::Window(owner).enabled);
    EXPECT_TRUE(sim::TopLevelWindowsOfClass("NORMALDLG").empty());
    EXPECT_EQ(0u, program.aboutWindow);
    EXPECT_EQ(0u, program.miniWindow);
}

INSTANTIATE_TEST_SUITE_P(Keys, UnknownKeyTest,
                         ::testing::Values("", "version", "VERSION", "Version ", " Version",
                                           "Small", "smal", "smalll", "About", "Version情報"));

TEST_F(SecondaryHostTest, ReturnsTheCodeOfTheQuitMessageThatEndedItsLoopAndLeavesNoQuitBehind) {
    int result = -1;
    bool quitLeft = true, ownerEnabled = false;
    sim::At(100, [&] {
        result = OpenSecondaryWindow(MainWindow(), "Version");
        quitLeft = sim::QuitPending();
        ownerEnabled = sim::Window(MainWindow()).enabled;
    });
    sim::At(150, [] { CloseSecondaryWindow(program.aboutWindow, 7); });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(7, result);
    EXPECT_FALSE(quitLeft);
    EXPECT_TRUE(ownerEnabled);
    EXPECT_TRUE(sim::Window(program.aboutWindow).destroyed);
}

TEST_F(SecondaryHostTest, GetMessageErrorEndsTheNestedLoopAndClosesItsWindow) {
    const win::HWND target = sim::AddForeignWindow({"Target", {600, 500, 700, 600}, false});
    bool closedAndEnabled = false;
    int offered = -1;
    sim::At(50, [&] {
        StoreCandidateHandle(target);
        CommitCandidateHandle();
    });
    sim::At(100, [] {
        // The click is taken by the GetMessageA running this step: the next
        // one is the nested loop's first.
        sim::FailCall("GetMessageA");
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), IDM_MINI_WINDOW));
    });
    sim::At(300, [&] {
        offered = static_cast<int>(sim::CallsNamed({"IsDialogMessageA"}).size());
        const win::HWND main = MainWindow();
        closedAndEnabled = program.miniWindow != 0 && !sim::IsWindow(program.miniWindow) &&
                           sim::Window(main).enabled && sim::IsVisible(main) &&
                           sim::FindTimer(main, 1).has_value();
    });
    // The program runs on and ends as usual, its captured window shown again.
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_EQ(0, offered);
    EXPECT_TRUE(closedAndEnabled);
    EXPECT_TRUE(sim::IsVisible(target));
    EXPECT_TRUE(sim::Window(program.mainWindow).destroyed);
    const auto failed = sim::CallsWhere([](const sim::Call& c) { return c.injectedFailure; });
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ("GetMessageA", failed[0].name);
}

TEST_P(SecondaryKindTest, WindowThatCannotTakeItsHandlerIsDestroyedAndNoLoopRuns) {
    const SecondaryKind& kind = GetParam();
    bool gone = false;
    sim::At(100, [&] {
        sim::FailCall("SetWindowLongA");
        ASSERT_TRUE(sim::ClickMenuItem(MainWindow(), kind.menuCommand));
    });
    sim::At(200, [&] {
        const win::HWND main = MainWindow();
        EXPECT_NE(0u, *kind.handle);
        EXPECT_FALSE(sim::IsWindow(*kind.handle));
        EXPECT_TRUE(sim::Window(main).enabled);
        EXPECT_TRUE(sim::IsVisible(main));
        EXPECT_TRUE(sim::CallsNamed({"IsDialogMessageA"}).empty());
        gone = true;
    });
    EXPECT_EQ(0, RunWith([] {}));
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace mikazuki
