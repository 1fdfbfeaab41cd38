// The real platform layer on the system, run under Wine: texts cross as code
// page 932 bytes whatever the ANSI code page is, the program's procedures get
// their messages, and no request waits for a hung window or touches a window
// that is not there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/win_names.h"
#include "platform/win32/procedure_tables.h"
#include "platform/win32/text_codec.h"
#include "tests/win32_layer/native_probe.h"

namespace {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

// Lies in the range that begins at WM_USER, which window classes may use privately, so the default
// procedure gives it no meaning.
constexpr UINT kProbeMessage = win::WM_USER + 1;
// Not 0, the default procedure's answer to an unknown message, so the answer alone tells which
// procedure ran.
constexpr LRESULT kReplacementAnswer = 7;
constexpr win::UINT_PTR kPlainTimer = 3;
constexpr WPARAM kQuitCode = 9;
constexpr int kListId = 1000;
constexpr int kComboId = 1011;
constexpr int kButtonId = 1004;
// What a window that overstates its text says it copied.
constexpr LRESULT kOverstatedCount = 100000;
// Exit codes of the processes that death tests end.
constexpr int kEndedAsExpected = 3;
// Both codes differ from 0, so an ordinary successful exit is mistaken for neither.
constexpr int kEndedOtherwise = 4;

// "テスト窓" (test window): a class name that only survives a correct conversion.
const char kClassName[] = "\x83\x65\x83\x58\x83\x67\x91\x8b";
// The same name as four wide characters; in code page 932 it takes eight bytes.
const wchar_t kWideClassName[] = L"\u30c6\u30b9\u30c8\u7a93";

// One message as a program's procedure received it, kept by value so that tests can look at it
// after the call has returned.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Window procedures are plain functions without a place for test data, so their records are
// globals. The fixture empties both before each of its tests.
std::vector<Seen> classSeen;
std::vector<Seen> replacementSeen;

// Records the message before passing it on, so messages sent from inside the default handling
// stand after the one that caused them.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    classSeen.push_back({window, message, wParam, lParam});
    return win::DefWindowProcA(window, message, wParam, lParam);
}

// Keeps a record apart from the class procedure's, so a test can tell which of the two a message
// reached, and answers the probe message itself.
LRESULT ReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    replacementSeen.push_back({window, message, wParam, lParam});
    if (message == kProbeMessage) return kReplacementAnswer;
    return win::DefWindowProcA(window, message, wParam, lParam);
}

// Records nothing; tests use it for its address, as a procedure that differs from the other two.
LRESULT SecondReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win::DefWindowProcA(window, message, wParam, lParam);
}

// Says its text is 3 characters long, writes them, then claims far more.
const wchar_t kOverstatedText[] = L"abc";
LRESULT OverstatingTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::size_t length = std::wcslen(kOverstatedText);
    if (message == win::WM_GETTEXTLENGTH) return static_cast<LRESULT>(length);
    if (message == win::WM_GETTEXT) {
        // wParam counts characters including the terminator, so three characters need at least 4;
        // with less nothing is written.
        if (wParam <= length) return 0;
        // One more than the length, to copy the terminator as well.
        std::memcpy(reinterpret_cast<wchar_t*>(lParam), kOverstatedText,
                    (length + 1) * sizeof(wchar_t));
        // The claim is far beyond both the text written and the buffers of the test that uses this
        // procedure.
        return kOverstatedCount;
    }
    return win::DefWindowProcA(window, message, wParam, lParam);
}

// Builds the string from the stated length and not up to the first zero, so a wrong length shows
// up in the comparison.
std::wstring Wide(const win::native::WideText& text) {
    return std::wstring(text.c_str(), text.length());
}

// The length is passed along with the text, and the result again takes its length from the
// converter.
std::string Cp932(const std::wstring& text) {
    const win::native::Cp932Text bytes = win::native::Cp932FromWide(text.data(), text.size());
    return std::string(bytes.c_str(), bytes.length());
}

// Both window and message must match, as the records mix the messages of several windows.
bool SawMessage(const std::vector<Seen>& seen, HWND window, UINT message) {
    for (const Seen& s : seen) {
        if (s.window == window && s.message == message) return true;
    }
    return false;
}

// Finds the first such message whatever its window. Without one it gives seen.size(), which is no
// valid index, so a caller must rule that out before it uses the result.
std::size_t IndexOf(const std::vector<Seen>& seen, UINT message) {
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].message == message) return i;
    }
    return seen.size();
}

// Bytes in hex so that the expectations do not depend on the compiler's own
// conversion of literals.
struct TextCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    std::string bytes;
    std::wstring wide;
};

const std::vector<TextCase>& ProgramTexts() {
    // Built on the first call and kept, so the reference stays valid for the callers' loops.
    static const std::vector<TextCase> cases = {
        {"ascii caption", "Mikazuki Ver.0.1", L"Mikazuki Ver.0.1"},
        {"face name", "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
         L"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af"},
        {"separator keeps its backslash", "a/\\/0", L"a/\\/0"},
        {"button text", "\x82\xe7\x82\xb6\x82\xe1\x81\xf4", L"\u3089\u3058\u3083\u266a"},
        {"mixed", "Version\x8f\xee\x95\xf1", L"Version\u60c5\u5831"},
        {"halfwidth katakana", "\xb6\xc0\xb6\xc5", L"\uff76\uff80\uff76\uff85"},
        {"empty", "", L""},
    };
    return cases;
}

// Registers one window class for the whole suite, through the layer, and destroys each test's
// windows after it. Tests of the codec, menus and resources need no window and do without this
// fixture.
class Win32Layer : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. A refused registration leaves atom at 0, which
    // SetUp turns into a failure of each test.
    static void SetUpTestSuite() {
        win::WNDCLASSEXA record = {};
        record.cbSize = sizeof(record);
        // The layer must call this procedure with the program's own signature; the tests see
        // through classSeen whether it does.
        record.lpfnWndProc = &RecordingProc;
        record.hInstance = win::GetModuleHandleA(nullptr);
        record.hCursor = win::LoadCursorA(0, win::MAKEINTRESOURCEA(win::IDC_ARROW));
        record.lpszClassName = kClassName;
        atom = win::RegisterClassExA(&record);
    }

    void SetUp() override {
        // A fatal failure here keeps the test body from running, which would otherwise fail at its
        // first window.
        ASSERT_NE(atom, 0) << "the test class could not be registered";
        classSeen.clear();
        replacementSeen.clear();
    }

    void TearDown() override {
        // The list also holds windows a test has destroyed itself, so the call may meet a handle
        // that is gone. Controls are not listed, as the system destroys child windows with their
        // parent.
        for (HWND window : made) win::DestroyWindow(window);
    }

    // The style has no WS_VISIBLE, so the window starts hidden and a test that needs it on screen
    // shows it.
    HWND MakeWindow(const char* title = "") {
        const HWND window =
            win::CreateWindowExA(0, kClassName, title, win::WS_OVERLAPPED | win::WS_CAPTION, 10, 10,
                                 300, 200, 0, 0, win::GetModuleHandleA(nullptr), nullptr);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
        // Tests that cannot go on without the window assert it themselves.
        EXPECT_NE(window, 0u) << "no window: Wine needs an X display (DISPLAY)";
        made.push_back(window);
        return window;
    }

    // Gives 0 on failure without reporting it, so the check is the caller's. The id travels in the
    // menu argument, as usual for child windows.
    HWND MakeControl(HWND parent, const char* className, win::DWORD style, int id) {
        return win::CreateWindowExA(0, className, "", win::WS_CHILD | win::WS_VISIBLE | style, 0, 0,
                                    200, 100, parent, static_cast<win::HMENU>(id),
                                    win::GetModuleHandleA(nullptr), nullptr);
    }

    static win::ATOM atom;
    std::vector<HWND> made;
};

win::ATOM Win32Layer::atom = 0;

TEST(AnsiCodePage, IsTheOneThisRunAsksFor) {
    // The run sets the locale; this proves the texts below were checked under it.
    const char* expected = std::getenv("MIKAZUKI_EXPECT_ACP");
    // Without the variable there is nothing to compare with, so the test is skipped and does not
    // pass silently.
    if (!expected) GTEST_SKIP() << "MIKAZUKI_EXPECT_ACP not set";
    EXPECT_EQ(probe::AnsiCodePage(), static_cast<unsigned>(std::atoi(expected)));
}

// Calls the codec directly, without a window, so that a failure here is the conversion's own and
// not that of a message or a window call.
TEST(TextCodec, ProgramTextsConvertBothWays) {
    for (const TextCase& c : ProgramTexts()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Wide(win::native::WideFromCp932(c.bytes.c_str())), c.wide);
        EXPECT_EQ(Cp932(c.wide), c.bytes);
    }
}

// The count matters as much as the mark: a character beyond the basic plane is two wchar_t units
// on Windows, yet x, that character and y must give the three bytes "x?y".
TEST(TextCodec, CharactersOutsideCp932BecomeOneQuestionMarkEach) {
    const struct {
        const char* name;
        std::wstring wide;
        std::string bytes;
    } cases[] = {
        {"accented latin has no look-alike", L"a\u00e9b", "a?b"},
        {"hangul", L"\ud55c\uad6d", "??"},
        {"beyond the basic plane", L"x\U0001F600y", "x?y"},
        {"wave dash is not in the code page", L"\u301c", "?"},
        {"lone surrogate", L"a\xd800", "a?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932(c.wide), c.bytes);
    }
}

TEST_F(Win32Layer, ClassProcedureGetsTheCreationMessagesInsideCreateWindowEx) {
    const HWND window = MakeWindow("x");
    ASSERT_NE(window, 0u);
    // SetUp emptied the record, so the first hit belongs to the window made here; both messages
    // must be there although no message loop has run.
    const std::size_t nccreate = IndexOf(classSeen, win::WM_NCCREATE);
    const std::size_t create = IndexOf(classSeen, win::WM_CREATE);
    // These two come before the record is indexed, because IndexOf gives the size when the message
    // is missing.
    ASSERT_LT(nccreate, classSeen.size());
    ASSERT_LT(create, classSeen.size());
    EXPECT_LT(nccreate, create);
    EXPECT_EQ(classSeen[create].window, window);
    // The window is a wide one for the system although its class was registered through the A call
    // with a byte name.
    EXPECT_TRUE(probe::IsUnicodeWindow(window));
    EXPECT_EQ(probe::ClassName(window), kWideClassName);
}

// Both windows share one class, so a change that reached the class and not just the window would
// show in the second one.
TEST_F(Win32Layer, SetWindowLongReplacesTheProcedureOfOneWindowOnly) {
    const HWND replaced = MakeWindow();
    const HWND other = MakeWindow();
    const auto replacement = reinterpret_cast<win::LONG_PTR>(&ReplacementProc);

    // The old value must be the program's own function, not some procedure of the layer, so that
    // the program can compare it or set it again.
    EXPECT_EQ(win::SetWindowLongA(replaced, win::GWL_WNDPROC, replacement),
              reinterpret_cast<win::LONG_PTR>(&RecordingProc));
    classSeen.clear();
    // The answer 7 comes from ReplacementProc alone; the two records then confirm that the class
    // procedure was not called as well.
    EXPECT_EQ(win::SendMessageA(replaced, kProbeMessage, 1, 2), kReplacementAnswer);
    EXPECT_TRUE(SawMessage(replacementSeen, replaced, kProbeMessage));
    EXPECT_FALSE(SawMessage(classSeen, replaced, kProbeMessage));

    win::SendMessageA(other, kProbeMessage, 1, 2);
    EXPECT_TRUE(SawMessage(classSeen, other, kProbeMessage));
    EXPECT_FALSE(SawMessage(replacementSeen, other, kProbeMessage));

    // A later replacement gives back the earlier one.
    EXPECT_EQ(win::SetWindowLongA(replaced, win::GWL_WNDPROC,
                                  reinterpret_cast<win::LONG_PTR>(&SecondReplacementProc)),
              replacement);
    // Puts the recording replacement back, since the second one keeps no record and the check on
    // WM_DESTROY below needs one.
    EXPECT_EQ(win::SetWindowLongA(replaced, win::GWL_WNDPROC, replacement),
              reinterpret_cast<win::LONG_PTR>(&SecondReplacementProc));

    // The replacement sees the end of its window.
    replacementSeen.clear();
    win::DestroyWindow(replaced);
    EXPECT_TRUE(SawMessage(replacementSeen, replaced, win::WM_DESTROY));
}

// A button's class belongs to the system, so there is no program procedure to give back: the call
// answers 0 and must not install the new one.
TEST_F(Win32Layer, SetWindowLongLeavesWindowsWithoutAProgramProcedureAlone) {
    const HWND parent = MakeWindow();
    const HWND button = MakeControl(parent, "BUTTON", win::BS_AUTOCHECKBOX, kButtonId);
    ASSERT_NE(button, 0u);
    EXPECT_EQ(win::SetWindowLongA(button, win::GWL_WNDPROC,
                                  reinterpret_cast<win::LONG_PTR>(&ReplacementProc)),
              0);
    // A check mark that can be set and read back shows that the button's own procedure still
    // handles its messages.
    win::SendMessageA(button, win::BM_SETCHECK, win::BST_CHECKED, 0);
    EXPECT_EQ(win::SendMessageA(button, win::BM_GETCHECK, 0, 0),
              static_cast<LRESULT>(win::BST_CHECKED));
    EXPECT_TRUE(replacementSeen.empty());
}

TEST_F(Win32Layer, PostedMessagesTimersAndQuitComeThroughTheLoop) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    win::PostMessageA(window, kProbeMessage, 5, 6);
    // The system hands out WM_TIMER only when no posted message is waiting, so by the first tick
    // the probe posted above has been dispatched too.
    win::SetTimer(window, kPlainTimer, 1, nullptr);

    win::MSG message = {};
    int plainTicks = 0;
    // The count is tested first: after the tick the loop ends without another GetMessageA, which
    // could wait. The tick itself is still dispatched in its own pass.
    while (plainTicks == 0 && win::GetMessageA(&message, 0, 0, 0) > 0) {
        if (message.message == win::WM_TIMER && message.wParam == kPlainTimer) ++plainTicks;
        win::TranslateMessage(&message);
        win::DispatchMessageA(&message);
    }
    // Stops the ticks before the second loop, which waits for the quit message.
    win::KillTimer(window, kPlainTimer);

    ASSERT_LT(IndexOf(classSeen, kProbeMessage), classSeen.size());
    // A reference into the record: it stays valid because no message is dispatched, and so nothing
    // is appended, while it is used.
    const Seen& posted = classSeen[IndexOf(classSeen, kProbeMessage)];
    EXPECT_EQ(posted.wParam, 5u);
    EXPECT_EQ(posted.lParam, 6);
    const Seen& tick = classSeen[IndexOf(classSeen, win::WM_TIMER)];
    EXPECT_EQ(tick.wParam, kPlainTimer);

    // A quit message posted to handle 0 goes to this thread and ends the loop.
    win::PostMessageA(0, win::WM_QUIT, kQuitCode, 0);
    while (win::GetMessageA(&message, 0, 0, 0) > 0) win::DispatchMessageA(&message);
    // GetMessageA fills in the record even when it answers 0, so the code can be read after the
    // loop.
    EXPECT_EQ(message.message, win::WM_QUIT);
    EXPECT_EQ(message.wParam, kQuitCode);
}

TEST_F(Win32Layer, TitlesRoundTripAsCp932Bytes) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    for (const TextCase& c : ProgramTexts()) {
        SCOPED_TRACE(c.name);
        win::SetWindowTextA(window, c.bytes.c_str());
        EXPECT_EQ(probe::Title(window), c.wide);
        // Lengths are bytes, not characters: the "mixed" text has 9 characters but 7 + 2 * 2 = 11
        // bytes.
        EXPECT_EQ(win::GetWindowTextLengthA(window), static_cast<int>(c.bytes.size()));
        // Just large enough for the text and its terminator. The X filling makes a missing
        // terminator or an unwritten byte visible.
        std::vector<char> buffer(c.bytes.size() + 1, 'X');
        EXPECT_EQ(win::GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size())),
                  static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::string(buffer.data()), c.bytes);

        // The same through the messages the program may send itself.
        win::SetWindowTextA(window, "");
        // The title was emptied just before, so the text found afterwards must come from this
        // message and not from the SetWindowTextA call above.
        win::SendMessageA(window, win::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.bytes.c_str()));
        EXPECT_EQ(probe::Title(window), c.wide);
        EXPECT_EQ(win::SendMessageA(window, win::WM_GETTEXTLENGTH, 0, 0),
                  static_cast<LRESULT>(c.bytes.size()));
        std::vector<char> sent(c.bytes.size() + 1, 'X');
        // wParam is the size of the buffer with the terminator, while the answer counts the bytes
        // without it.
        EXPECT_EQ(win::SendMessageA(window, win::WM_GETTEXT, sent.size(),
                                    reinterpret_cast<LPARAM>(sent.data())),
                  static_cast<LRESULT>(c.bytes.size()));
        EXPECT_EQ(std::string(sent.data()), c.bytes);
    }
}

TEST_F(Win32Layer, CreationCaptionIsConverted) {
    // "縮小" (shrink)
    const HWND window = MakeWindow("\x8f\x6b\x8f\xac");
    ASSERT_NE(window, 0u);
    // Read with the system's wide call, so a caption stored as unconverted bytes would not match.
    EXPECT_EQ(probe::Title(window), L"\u7e2e\u5c0f");
}

TEST_F(Win32Layer, TitlesWithCharactersOutsideCp932ReadBackWithQuestionMarks) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    probe::SetTitle(window, L"a\u00e9\U0001F600\u7a93");
    // Set past the layer, as these characters have no bytes in code page 932 and could not be
    // passed in through it.
    EXPECT_EQ(win::GetWindowTextLengthA(window), 5);
    char buffer[6] = {};
    // a, one mark for the accented letter, one for the surrogate pair and two bytes for the last
    // character make 5; the sixth place takes the terminator.
    EXPECT_EQ(win::GetWindowTextA(window, buffer, sizeof(buffer)), 5);
    EXPECT_EQ(std::string(buffer), "a??\x91\x8b");
}

TEST_F(Win32Layer, TitleIsCutToSizeMinusOneBytesOnWholeCharacters) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    // Joined from two pieces because b is a hex digit: written in one literal, the escape before
    // it would swallow it.
    const std::string title = std::string("a\x82\xe7") + "b";  // "aらb"
    win::SetWindowTextA(window, title.c_str());
    // With size 4 there is room for 3 bytes: a and the double-byte character. With size 3 there is
    // room for 2, which would split that character, so a alone is copied and one place stays
    // unused.
    const struct {
        int size;
        int copied;
        std::string text;
    } cases[] = {
        {1, 0, ""},          {2, 1, "a"},
        {3, 1, "a"},  // the double-byte character does not fit whole
        {4, 3, "a\x82\xe7"}, {5, 4, title},
        {64, 4, title},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // One byte more than the size told to the call, as a guard that must keep its X.
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 1, 'X');
        EXPECT_EQ(win::GetWindowTextA(window, buffer.data(), c.size), c.copied);
        EXPECT_EQ(std::string(buffer.data()), c.text);
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.size)], 'X') << "wrote past the size";
    }
    char untouched = 'X';
    // Size 0 leaves no room even for a terminator, so nothing at all may be written.
    EXPECT_EQ(win::GetWindowTextA(window, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'X');
}

// What differs between a list box and a drop-down list: the same steps run for both, with the
// message numbers and the error value taken from here.
struct ListKind {
    const char* name;
    const char* className;
    win::DWORD style;
    int id;
    // Tells probe::Entry which family of messages to read the entry with.
    bool combo;
    UINT add;
    UINT lengthQuery;
    UINT textQuery;
    // The answer expected when there is no entry at the index asked for.
    LRESULT none;
};

// Neither style sorts, so entries keep the order in which they were added and entry i is label i.
const ListKind kListKinds[] = {
    {"list box", "LISTBOX", win::WS_VSCROLL | win::LBS_NOTIFY, kListId, false, win::LB_ADDSTRING,
     win::LB_GETTEXTLEN, win::LB_GETTEXT, win::LB_ERR},
    {"drop-down list", "COMBOBOX", win::WS_VSCROLL | win::CBS_DROPDOWNLIST, kComboId, true,
     win::CB_ADDSTRING, win::CB_GETLBTEXTLEN, win::CB_GETLBTEXT, win::CB_ERR},
};

TEST_F(Win32Layer, ListEntriesReadBackWithByteLengths) {
    const HWND parent = MakeWindow();
    ASSERT_NE(parent, 0u);
    // "ウインドウ/\/0", an empty title's label, and one with the separator inside.
    const std::vector<TextCase> labels = {
        {"japanese title", "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45/\\/0",
         L"\u30a6\u30a4\u30f3\u30c9\u30a6/\\/0"},
        {"empty title", "/\\/1", L"/\\/1"},
        {"separator in the title", "x/\\/1 copy/\\/2", L"x/\\/1 copy/\\/2"},
    };
    for (const ListKind& kind : kListKinds) {
        SCOPED_TRACE(kind.name);
        const HWND control = MakeControl(parent, kind.className, kind.style, kind.id);
        ASSERT_NE(control, 0u);
        // The menu argument of a child window is its control id.
        EXPECT_EQ(win::GetDlgItem(parent, kind.id), control);
        // Asks the system as well, so a wrong id is not hidden by a lookup in the layer that has
        // the same mistake.
        EXPECT_EQ(probe::ControlId(control), kind.id);

        for (const TextCase& label : labels) {
            win::SendDlgItemMessageA(parent, kind.id, kind.add, 0,
                                     reinterpret_cast<LPARAM>(label.bytes.c_str()));
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(labels[i].name);
            // First the wide text the control really holds; after that the same entry read back
            // through the layer as bytes.
            EXPECT_EQ(probe::Entry(control, kind.combo, static_cast<int>(i)), labels[i].wide);
            const LRESULT length =
                win::SendDlgItemMessageA(parent, kind.id, kind.lengthQuery, i, 0);
            EXPECT_EQ(length, static_cast<LRESULT>(labels[i].bytes.size()));
            // Room for the text, its terminator and one guard byte. For the first label that is 14
            // + 1 + 1 = 16, with the guard at index 15.
            std::vector<char> buffer(labels[i].bytes.size() + 2, 'X');
            EXPECT_EQ(win::SendDlgItemMessageA(parent, kind.id, kind.textQuery, i,
                                               reinterpret_cast<LPARAM>(buffer.data())),
                      length);
            EXPECT_EQ(std::string(buffer.data()), labels[i].bytes);
            EXPECT_EQ(buffer[labels[i].bytes.size() + 1], 'X');
        }

        // No entry at the index: the error value, and the buffer is left alone.
        const WPARAM missing = labels.size();
        // Three labels were added, so index 3 is the first one without an entry; index -1 is tried
        // as well.
        EXPECT_EQ(win::SendDlgItemMessageA(parent, kind.id, kind.lengthQuery, missing, 0),
                  kind.none);
        EXPECT_EQ(
            win::SendDlgItemMessageA(parent, kind.id, kind.lengthQuery, static_cast<WPARAM>(-1), 0),
            kind.none);
        char untouched[4] = {'X', 'X', 'X', 'X'};
        EXPECT_EQ(win::SendDlgItemMessageA(parent, kind.id, kind.textQuery, missing,
                                           reinterpret_cast<LPARAM>(untouched)),
                  kind.none);
        EXPECT_EQ(untouched[0], 'X');
        win::DestroyWindow(control);
    }
}

// The layer keeps the controls it has found; a control that is gone must not
// stand in for the one made after it with the same id.
TEST_F(Win32Layer, ControlMadeAgainWithTheSameIdIsTheOneAddressed) {
    // The layer can notice a control's end in the first case because it carries out the call; in
    // the second the control goes without any call to the layer.
    const struct {
        const char* name;
        // A plain function pointer: the lambda captures nothing and so converts to it.
        void (*destroy)(HWND);
    } ways[] = {
        {"destroyed through the layer", [](HWND control) { win::DestroyWindow(control); }},
        {"destroyed past the layer", probe::DestroyNatively},
    };
    const HWND parent = MakeWindow();
    ASSERT_NE(parent, 0u);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const HWND first = MakeControl(parent, "LISTBOX", 0, kListId);
        // This lookup and the message after it give the layer the chance to remember the first
        // control before it is destroyed.
        ASSERT_EQ(win::GetDlgItem(parent, kListId), first);
        win::SendDlgItemMessageA(parent, kListId, win::LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>("old"));
        way.destroy(first);
        const HWND second = MakeControl(parent, "LISTBOX", 0, kListId);
        ASSERT_NE(second, 0u);
        EXPECT_EQ(win::GetDlgItem(parent, kListId), second);
        win::SendDlgItemMessageA(parent, kListId, win::LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>("new"));
        // The entry is read past the layer from the second control itself, so text sent to a
        // remembered handle would be missing here.
        EXPECT_EQ(probe::Entry(second, false, 0), L"new");
        // One entry, not two: "old" went with the first control.
        EXPECT_EQ(win::SendDlgItemMessageA(parent, kListId, win::LB_GETCOUNT, 0, 0), 1);
        win::DestroyWindow(second);
        // With no control left under the id, the lookup gives 0 and a message sent to it answers 0
        // as well.
        EXPECT_EQ(win::GetDlgItem(parent, kListId), 0u);
        EXPECT_EQ(win::SendDlgItemMessageA(parent, kListId, win::LB_GETCOUNT, 0, 0), 0);
    }
}

// A length query reads the whole entry and keeps it for the text query that
// follows; only a text query of the same control and index may use it.
TEST_F(Win32Layer, EntryReadForItsLengthServesOnlyTheTextQueryOfThatEntry) {
    const HWND parent = MakeWindow();
    // Sorted, so that a later entry can move the others: "b" is entry 0 and "ccc" entry 1 for now.
    const HWND list = MakeControl(parent, "LISTBOX", win::LBS_SORT, kListId);
    const HWND other = MakeControl(parent, "LISTBOX", 0, kListId + 1);
    ASSERT_NE(list, 0u);
    ASSERT_NE(other, 0u);
    for (const char* label : {"b", "ccc"}) {
        win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    // The entries have different lengths and letters, so a kept text used in the wrong place
    // cannot pass for the right one.
    win::SendMessageA(other, win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("dddd"));
    const auto text = [](HWND control, WPARAM index) {
        // Zeroed, so a query that writes nothing gives an empty string and not stray bytes.
        char buffer[16] = {};
        win::SendMessageA(control, win::LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
        return std::string(buffer);
    };

    ASSERT_EQ(win::SendMessageA(list, win::LB_GETTEXTLEN, 0, 0), 1);
    EXPECT_EQ(text(other, 0), "dddd") << "another control";
    // Measured afresh before each wrong use, so that every case starts with entry 0 as the one
    // last read.
    ASSERT_EQ(win::SendMessageA(list, win::LB_GETTEXTLEN, 0, 0), 1);
    EXPECT_EQ(text(list, 1), "ccc") << "another index";
    ASSERT_EQ(win::SendMessageA(list, win::LB_GETTEXTLEN, 0, 0), 1);
    // Sorted: "aa" comes first, so entry 0 is no longer the one measured.
    win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("aa"));
    EXPECT_EQ(text(list, 0), "aa") << "a message in between";
    // The order is now "aa", "b", "ccc", so entry 1 is "b" with length 1. This is the one case
    // where the text query follows its own length query.
    ASSERT_EQ(win::SendMessageA(list, win::LB_GETTEXTLEN, 1, 0), 1);
    EXPECT_EQ(text(list, 1), "b") << "the entry measured";
}

TEST_F(Win32Layer, OtherMessagesPassThroughUnchanged) {
    const HWND parent = MakeWindow();
    const HWND list = MakeControl(parent, "LISTBOX", win::LBS_NOTIFY, kListId);
    ASSERT_NE(list, 0u);
    for (const char* label : {"a", "b", "c"}) {
        win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    EXPECT_EQ(win::SendDlgItemMessageA(parent, kListId, win::LB_GETCOUNT, 0, 0), 3);
    // Messages whose arguments are plain numbers: the caret index must arrive as 2 and come back
    // as 2, with no conversion applied.
    win::SendDlgItemMessageA(parent, kListId, win::LB_SETCARETINDEX, 2, 0);
    EXPECT_EQ(win::SendDlgItemMessageA(parent, kListId, win::LB_GETCARETINDEX, 0, 0), 2);
}

TEST_F(Win32Layer, HungWindowOfAnotherThreadIsReadAndShownWithoutWaiting) {
    // "固まった窓" (frozen window)
    const HWND target = probe::StartHungWindow(L"\u56fa\u307e\u3063\u305f\u7a93");
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(probe::IsVisible(target));
    const std::string title = "\x8c\xc5\x82\xdc\x82\xc1\x82\xbd\x91\x8b";

    // Length, text and hiding are all asked for while the target reads no messages. A call that
    // had to be answered by its thread would return only after the hang.
    const int length = win::GetWindowTextLengthA(target);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, 'X');
    const int copied = win::GetWindowTextA(target, buffer.data(), length + 1);
    win::ShowWindow(target, win::SW_HIDE);
    // Had any of the three waited for the target, it would have resumed first.
    EXPECT_FALSE(probe::HungWindowResumed());
    // Five double-byte characters, so 10 bytes. The results are compared after the check above,
    // which has to come as soon as possible after the three calls.
    EXPECT_EQ(length, static_cast<int>(title.size()));
    EXPECT_EQ(copied, length);
    EXPECT_EQ(std::string(buffer.data()), title);

    // The hide request is carried out once the target reads its messages again.
    probe::ReleaseHungWindow();
    probe::StopHungWindow();
    EXPECT_FALSE(probe::IsVisible(target));
}

TEST_F(Win32Layer, LongTitleOfAHungWindowIsReadWhole) {
    // Longer than any first guess at a title's length: "窓" and an "x" each time.
    constexpr std::size_t kRepeats = 700;
    std::wstring wide;
    std::string bytes;
    for (std::size_t i = 0; i < kRepeats; ++i) {
        // Adds two characters here and three bytes below, which makes 1400 characters and 2100
        // bytes in the end.
        wide += L"\u7a93x";
        bytes += "\x91\x8bx";
    }
    const HWND target = probe::StartHungWindow(wide);
    ASSERT_NE(target, 0u);
    const int length = win::GetWindowTextLengthA(target);
    std::vector<char> buffer(bytes.size() + 1, 'X');
    // The buffer is sized from the expected bytes, not from the length just returned, so a wrong
    // length does not also cut the text.
    const int copied = win::GetWindowTextA(target, buffer.data(), static_cast<int>(buffer.size()));
    // Must come before the release, after which the thread resumes in any case.
    EXPECT_FALSE(probe::HungWindowResumed());
    probe::ReleaseHungWindow();
    probe::StopHungWindow();
    EXPECT_EQ(length, static_cast<int>(bytes.size()));
    EXPECT_EQ(copied, length);
    EXPECT_EQ(std::string(buffer.data()), bytes);
}

// The window belongs to the calling thread, so the change has to be complete when ShowWindow
// returns; no message is pumped before the check.
TEST_F(Win32Layer, OwnWindowsAreShownAtOnce) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    win::ShowWindow(window, win::SW_SHOW);
    EXPECT_TRUE(probe::IsVisible(window));
    win::ShowWindow(window, win::SW_HIDE);
    EXPECT_FALSE(probe::IsVisible(window));
}

TEST_F(Win32Layer, RequestsToNoWindowChangeNothing) {
    const HWND gone = MakeWindow();
    ASSERT_NE(gone, 0u);
    win::DestroyWindow(gone);
    // Makes sure that the handle really names no window, or the second pass below would prove
    // nothing.
    ASSERT_FALSE(probe::IsWindow(gone));
    // Both ways of having no window: the null handle and one whose window has been destroyed.
    for (const HWND window : {static_cast<HWND>(0), gone}) {
        SCOPED_TRACE(window);
        EXPECT_EQ(win::ShowWindow(window, win::SW_SHOWNORMAL), win::FALSE);
        EXPECT_EQ(win::SendDlgItemMessageA(window, kComboId, win::CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>("label/\\/0")),
                  0);
        char buffer[4] = {'X', 'X', 'X', 'X'};
        EXPECT_EQ(win::SendDlgItemMessageA(window, kListId, win::LB_GETTEXT, 0,
                                           reinterpret_cast<LPARAM>(buffer)),
                  0);
        EXPECT_EQ(win::SendMessageA(window, win::LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)),
                  0);
        // The two text messages above found no control and left the buffer as it was.
        EXPECT_EQ(buffer[0], 'X');
        EXPECT_EQ(win::SendMessageA(window, win::WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(win::GetWindowTextLengthA(window), 0);
        EXPECT_EQ(win::GetWindowTextA(window, buffer, sizeof(buffer)), 0);
        // GetWindowTextA differs from the messages: without a window it still writes an empty
        // string, so a caller that ignores the answer reads no stray bytes.
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(win::SetWindowTextA(window, "x"), win::FALSE);
        EXPECT_EQ(win::SetWindowLongA(window, win::GWL_WNDPROC,
                                      reinterpret_cast<win::LONG_PTR>(&ReplacementProc)),
                  0);
    }
}

TEST_F(Win32Layer, WindowsThatOverstateTheirTextGiveOnlyWhatFitsTheirBuffer) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    win::SetWindowLongA(window, win::GWL_WNDPROC,
                        reinterpret_cast<win::LONG_PTR>(&OverstatingTextProc));
    // The layer asks this window's procedure for the length, so 3 here also shows that the
    // replacement is in force.
    EXPECT_EQ(win::GetWindowTextLengthA(window), 3);
    char title[8] = {};
    // The procedure claims 100000, but the answer must be the 3 characters it really wrote.
    // Trusting the claim would mean reading far beyond an 8-byte buffer.
    EXPECT_EQ(win::GetWindowTextA(window, title, sizeof(title)), 3);
    EXPECT_STREQ(title, "abc");
    // The same two queries as messages, which the program may send itself instead of calling the
    // functions.
    EXPECT_EQ(win::SendMessageA(window, win::WM_GETTEXTLENGTH, 0, 0), 3);
    char sent[8] = {};
    EXPECT_EQ(
        win::SendMessageA(window, win::WM_GETTEXT, sizeof(sent), reinterpret_cast<LPARAM>(sent)),
        3);
    EXPECT_STREQ(sent, "abc");
}

// Each pass takes an entry with SetWindowLongA and must give it back with DestroyWindow. If
// entries stayed behind, the table would be full after kMaxWindowProcedures passes and the
// assertion on the old procedure would fail there.
TEST_F(Win32Layer, WindowProceduresOfEndedWindowsLeaveNoEntryBehind) {
    const auto replacement = reinterpret_cast<win::LONG_PTR>(&ReplacementProc);
    // Far more windows, one after the other, than the table holds at once.
    for (std::size_t i = 0; i < 3 * win::native::kMaxWindowProcedures; ++i) {
        SCOPED_TRACE(i);
        const HWND window = MakeWindow();
        ASSERT_NE(window, 0u);
        ASSERT_EQ(win::SetWindowLongA(window, win::GWL_WNDPROC, replacement),
                  reinterpret_cast<win::LONG_PTR>(&RecordingProc));
        EXPECT_EQ(win::SendMessageA(window, kProbeMessage, 0, 0), kReplacementAnswer);
        // TearDown comes too late here: the entry must be free before the next window is made.
        win::DestroyWindow(window);
    }
}

TEST_F(Win32Layer, FullWindowProcedureTableRefusesANewWindowAndChangesNothing) {
    const auto replacement = reinterpret_cast<win::LONG_PTR>(&ReplacementProc);
    // Remembers the windows in order, so that one can be changed and another destroyed below.
    // TearDown ends them all, which empties the table again for later tests.
    std::vector<HWND> replaced;
    for (std::size_t i = 0; i < win::native::kMaxWindowProcedures; ++i) {
        replaced.push_back(MakeWindow());
        ASSERT_EQ(win::SetWindowLongA(replaced.back(), win::GWL_WNDPROC, replacement),
                  reinterpret_cast<win::LONG_PTR>(&RecordingProc))
            << i;
    }
    // Making a window still works with the full table, since it is a replaced procedure that takes
    // an entry and not a window as such.
    const HWND extra = MakeWindow();
    ASSERT_NE(extra, 0u);
    EXPECT_EQ(win::SetWindowLongA(extra, win::GWL_WNDPROC, replacement), 0);
    // Read straight after the refused call, before another call can set a new value.
    EXPECT_EQ(probe::LastError(), probe::NotEnoughMemoryError());
    classSeen.clear();
    // The refused window keeps its class procedure: the answer is not 7 and the message lands in
    // the class's record.
    EXPECT_NE(win::SendMessageA(extra, kProbeMessage, 0, 0), kReplacementAnswer);
    EXPECT_TRUE(SawMessage(classSeen, extra, kProbeMessage));

    // A window with an entry may still change its procedure.
    EXPECT_EQ(win::SetWindowLongA(replaced[0], win::GWL_WNDPROC,
                                  reinterpret_cast<win::LONG_PTR>(&SecondReplacementProc)),
              replacement);
    // The end of one window makes room.
    win::DestroyWindow(replaced[1]);
    // The same request that was refused above. Its old value is still RecordingProc, so the
    // refusal left no half-made change.
    EXPECT_EQ(win::SetWindowLongA(extra, win::GWL_WNDPROC, replacement),
              reinterpret_cast<win::LONG_PTR>(&RecordingProc));
    EXPECT_EQ(win::SendMessageA(extra, kProbeMessage, 0, 0), kReplacementAnswer);
}

TEST_F(Win32Layer, MessageBoxShowsTheTextsInUnicode) {
    const HWND owner = MakeWindow();
    // Has to come before MessageBoxA, which does not return until the box is closed: the timer set
    // here reads the box and presses OK from within that call.
    probe::CloseNextMessageBox();
    // "ウインドウが見つかりませんでした" (the window was not found)
    const int answer = win::MessageBoxA(
        owner,
        "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc"
        "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd",
        "Could'n find.", win::MB_ICONERROR);
    const probe::SeenMessageBox box = probe::LastMessageBox();
    // Fatal, because without a box that was seen the caption and text below would be empty
    // defaults.
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(answer, win::IDOK);
    EXPECT_EQ(box.caption, L"Could'n find.");
    EXPECT_EQ(box.text,
              L"\u30a6\u30a4\u30f3\u30c9\u30a6\u304c\u898b\u3064\u304b\u308a\u307e"
              L"\u305b\u3093\u3067\u3057\u305f");
}

TEST(Win32Menus, ItemTextsReachTheMenuInUnicode) {
    const win::HMENU bar = win::CreateMenu();
    const win::HMENU popup = win::CreatePopupMenu();
    ASSERT_NE(bar, 0u);
    ASSERT_NE(popup, 0u);

    win::MENUITEMINFOA item = {};
    item.cbSize = sizeof(item);
    item.fMask = win::MIIM_TYPE | win::MIIM_STATE | win::MIIM_ID;
    item.fType = win::MFT_STRING;
    item.wID = 1015;
    // An array and not a literal, because dwTypeData points to characters that are not const.
    char versionText[] = "Version\x8f\xee\x95\xf1";  // "Version情報"
    item.dwTypeData = versionText;
    // Goes in at position 0; the separator inserted next takes position 0 too and moves this item
    // to 1, which is where the checks look for it.
    EXPECT_NE(win::InsertMenuItemA(popup, 0, win::MF_BYPOSITION, &item), win::FALSE);

    win::MENUITEMINFOA separator = {};
    separator.cbSize = sizeof(separator);
    // No state and no id are given, since a separator has neither text nor command.
    separator.fMask = win::MIIM_TYPE;
    separator.fType = win::MFT_SEPARATOR;
    EXPECT_NE(win::InsertMenuItemA(popup, 0, win::MF_BYPOSITION, &separator), win::FALSE);

    win::MENUITEMINFOA opener = {};
    opener.cbSize = sizeof(opener);
    opener.fMask = win::MIIM_TYPE | win::MIIM_STATE | win::MIIM_ID | win::MIIM_SUBMENU;
    opener.fType = win::MFT_STRING;
    // Ties the popup to the bar's item. From then on destroying the bar destroys the popup too, so
    // the test makes one DestroyMenu call.
    opener.hSubMenu = popup;
    char openerText[] = "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45";  // "ウインドウ"
    opener.dwTypeData = openerText;
    EXPECT_NE(win::InsertMenuItemA(bar, 0, win::MF_BYPOSITION, &opener), win::FALSE);

    EXPECT_EQ(probe::MenuText(bar, 0), L"\u30a6\u30a4\u30f3\u30c9\u30a6");
    EXPECT_EQ(probe::Submenu(bar, 0), popup);
    EXPECT_TRUE(probe::IsSeparator(popup, 0));
    EXPECT_EQ(probe::MenuText(popup, 1), L"Version\u60c5\u5831");
    EXPECT_EQ(probe::MenuItemId(popup, 1), 1015u);

    // A record of another size is not this record: refused, nothing inserted.
    item.cbSize = sizeof(item) + 4;
    EXPECT_EQ(win::InsertMenuItemA(popup, 0, win::MF_BYPOSITION, &item), win::FALSE);
    // Position 0 still holds the separator; had the item gone in, its text would stand here.
    EXPECT_TRUE(probe::IsSeparator(popup, 0));
    EXPECT_NE(win::DestroyMenu(bar), win::FALSE);
}

TEST(Win32Resources, IntegerResourceNamesPassThrough) {
    // System cursors and icons are shared, so loading one twice gives the same handle and the two
    // sides can be compared directly.
    EXPECT_EQ(win::LoadCursorA(0, win::MAKEINTRESOURCEA(win::IDC_ARROW)), probe::ArrowCursor());
    EXPECT_EQ(win::LoadIconA(0, win::MAKEINTRESOURCEA(win::IDI_APPLICATION)),
              probe::ApplicationIcon());
    // Two failed loads would compare equal as well; this rules that out.
    EXPECT_NE(probe::ArrowCursor(), 0u);
}

TEST(Win32Resources, FontFaceNameIsConverted) {
    const win::HFONT font = win::CreateFontA(
        -12, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::SHIFTJIS_CHARSET, win::OUT_STROKE_PRECIS,
        win::CLIP_STROKE_PRECIS, win::DRAFT_QUALITY, win::DEFAULT_PITCH | win::FF_SWISS,
        "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
    ASSERT_NE(font, 0u);
    // Read from the system's own description of the font, which holds the face name as wide
    // characters.
    EXPECT_EQ(probe::FontFace(font), L"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af");
    EXPECT_NE(win::DeleteObject(font), win::FALSE);
}

// Equality is all that is checked, not which text sorts first. The cases include a text that is
// the beginning of the other, and empty ones.
TEST(Win32Kernel, KeysCompareEqualOnlyWhenTheyAre) {
    const struct {
        const char* first;
        const char* second;
        bool equal;
    } cases[] = {
        {"Version", "Version", true}, {"small", "small", true}, {"small", "Version", false},
        {"Versio", "Version", false}, {"", "small", false},     {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(win::lstrcmpA(c.first, c.second) == 0, c.equal);
    }
}

// Stands in for the program's crash filter in a process that is about to end. ExitProcess does not
// return, so no value is needed, and the exit code tells the parent whether the exception was the
// expected one.
win::LONG ExitOnOutOfMemory(void* exception) {
    win::ExitProcess(probe::ExceptionCode(exception) == probe::OutOfMemoryCode() ? kEndedAsExpected
                                                                                 : kEndedOtherwise);
}

win::LONG OtherFilter(void*) { return win::EXCEPTION_CONTINUE_SEARCH; }

TEST(Win32Kernel, ExceptionFilterGivesBackTheOneItReplaces) {
    const win::LPTOP_LEVEL_EXCEPTION_FILTER original =
        win::SetUnhandledExceptionFilter(&ExitOnOutOfMemory);
    EXPECT_EQ(win::SetUnhandledExceptionFilter(&OtherFilter), &ExitOnOutOfMemory);
    // Puts back the filter found at the start, so later tests run with it.
    EXPECT_EQ(win::SetUnhandledExceptionFilter(original), &OtherFilter);
}

// A text the layer cannot hold ends the process as the system's out-of-memory
// error, which the program's crash filter sees.
TEST(Win32LayerDeathTest, TextBeyondMemoryEndsTheProcessThroughTheCrashFilter) {
    // With the two-byte wchar_t, SIZE_MAX / 2 + 1 units come to SIZE_MAX + 1 bytes, which wraps to
    // 0 and could pass for a tiny request. SIZE_MAX / 2 units come to SIZE_MAX - 1 bytes, which
    // fits the type but not the heap.
    const struct {
        const char* name;
        std::size_t count;
        std::size_t unitSize;
    } cases[] = {
        {"size beyond the address space", SIZE_MAX / 2 + 1, sizeof(wchar_t)},
        {"size the heap cannot give", SIZE_MAX / 2, sizeof(wchar_t)},
        {"every byte of the address space", SIZE_MAX, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement runs in a process of its own, so neither its filter nor its end touches
        // this one. If the allocation returned, std::exit would give the other code and the test
        // would fail.
        EXPECT_EXIT(
            {
                win::SetUnhandledExceptionFilter(&ExitOnOutOfMemory);
                win::native::AllocateZeroed(c.count, c.unitSize);
                std::exit(kEndedOtherwise);
            },
            ::testing::ExitedWithCode(kEndedAsExpected), "");
    }
}

// Fills the table of class procedures in a process of its own: a full table
// stays full.
void FillClassTableThenExit() {
    win::WNDCLASSEXA record = {};
    record.cbSize = sizeof(record);
    record.lpfnWndProc = &RecordingProc;
    record.hInstance = win::GetModuleHandleA(nullptr);
    std::size_t registered = 0;
    // One round more than the table has places, so the last registration must be the refused one.
    for (std::size_t i = 0; i <= win::native::kMaxProgramClasses; ++i) {
        const std::string name = "MikazukiFill" + std::to_string(i);
        // Points into name, which lives until the end of the round and so through the call below.
        record.lpszClassName = name.c_str();
        if (win::RegisterClassExA(&record) == 0) break;
        ++registered;
    }
    // Names are numbered from 0, so the count of successes is also the number of the name that was
    // refused.
    const std::string refused = "MikazukiFill" + std::to_string(registered);
    // Evaluated from left to right: the last error is read before the class lookup, which could
    // replace it. Widening the name byte by byte works because it is plain ASCII.
    const bool sound = registered == win::native::kMaxProgramClasses &&
                       probe::LastError() == probe::NotEnoughMemoryError() &&
                       !probe::IsClassRegistered(std::wstring(refused.begin(), refused.end()));
    // Goes to stderr, which the death test captures and shows if the exit code is not the expected
    // one.
    std::fprintf(stderr, "registered %u classes\n", static_cast<unsigned>(registered));
    std::exit(sound ? kEndedAsExpected : kEndedOtherwise);
}

TEST(Win32LayerDeathTest, FullClassTableRefusesTheNextClassAndRegistersNothing) {
    // The empty pattern accepts whatever was printed; the exit code decides.
    EXPECT_EXIT(FillClassTableThenExit(), ::testing::ExitedWithCode(kEndedAsExpected), "");
}

TEST(Win32Messages, RegisteredMessageIsTheOneWideCallersGet) {
    const UINT number = win::RegisterWindowMessageA("TaskbarCreated");
    // Registered messages are numbered from 0xC000 up, so this also rules out the 0 of a failed
    // call.
    EXPECT_GE(number, 0xC000u);
    EXPECT_EQ(number, probe::RegisterMessage(L"TaskbarCreated"));
}

}  // namespace
