// The call record, the expected-sequence matcher and failure injection.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using RecordTest = DesktopTest;

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const sim::Call& c : sim::Calls()) out.push_back(c.name);
    return out;
}

LRESULT CloseLoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) GetSystemMetrics(SM_CXSCREEN);  // the program's own call
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(RecordTest, OnlyTheProgramsOwnCallsAreRecorded) {
    ASSERT_NE(RegisterTestClass("CloseLogging", CloseLoggingProc), 0);
    HWND w = CreateWindowExA(0, "CloseLogging", "c", WS_CAPTION, 0, 0, 10, 10, 0, 0, 0, nullptr);
    sim::ClearCalls();
    // DefWindowProcA destroys the window itself: that DestroyWindow is not the program's.
    SendMessageA(w, WM_CLOSE, 0, 0);
    // WM_CLOSE reaches the procedure and goes to DefWindowProcA. That destroys the window, whose
    // WM_DESTROY makes the procedure call GetSystemMetrics and then DefWindowProcA; WM_NCDESTROY
    // adds the last DefWindowProcA.
    std::vector<std::string> expected = {"SendMessageA", "DefWindowProcA", "GetSystemMetrics",
                                         "DefWindowProcA", "DefWindowProcA"};
    EXPECT_EQ(Names(), expected) << "WM_CLOSE, WM_DESTROY and WM_NCDESTROY reach the procedure";
    // The optional entry meets GetSystemMetrics, does not fit and is skipped without using up that
    // call. The required WM_DESTROY entry further down then matches the one such call there is.
    EXPECT_TRUE(sim::MatchCalls({{"SendMessageA", {{"message", WM_CLOSE}}},
                                 {"DefWindowProcA", {{"message", WM_CLOSE}}},
                                 {"DefWindowProcA", {{"message", WM_DESTROY}}, sim::kOptional},
                                 {"GetSystemMetrics", {{"index", SM_CXSCREEN}}},
                                 {"DefWindowProcA", {{"message", WM_DESTROY}}},
                                 {"DefWindowProcA", {{"message", WM_NCDESTROY}}}}));
    sim::ClearCalls();
    // Calls made straight from a test body count as the program's, but one made by a scheduled
    // action does not, and neither does what RunFor does to pump.
    sim::At(5, [] { GetSystemMetrics(SM_CYSCREEN); });  // the test's own call
    sim::RunFor(10);
    EXPECT_TRUE(sim::Calls().empty());
}

TEST_F(RecordTest, ClearingFromAnActionInsideGetMessageStartsTheRecordAfresh) {
    ASSERT_NE(RegisterTestClass("CloseLogging", CloseLoggingProc), 0);
    HWND w = CreateWindowExA(0, "CloseLogging", "c", WS_CAPTION, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // The action runs inside the GetMessageA below; the window's procedure then
    // makes the first call of the new record.
    sim::At(5, [w] {
        // The GetMessageA still in progress loses its entry here. DestroyWindow and
        // PostQuitMessage leave none, being called by the action; only what the window's procedure
        // calls is recorded.
        sim::ClearCalls();
        DestroyWindow(w);
        PostQuitMessage(0);
    });
    sim::ClearCalls();
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE);
    ASSERT_EQ(Names(),
              (std::vector<std::string>{"GetSystemMetrics", "DefWindowProcA", "DefWindowProcA"}));
    // The GetMessageA begun before the clear wrote nothing into its successors.
    const sim::Call& metrics = sim::Calls()[0];
    // Entry 0 was GetMessageA's before the clear and is GetSystemMetrics's now. A late write by
    // its place in the list would show as further arguments or as GetMessageA's 0 in place of
    // 1024.
    ASSERT_EQ(metrics.args.size(), 1u);
    EXPECT_EQ(metrics.Int("index"), SM_CXSCREEN);
    EXPECT_EQ(metrics.result, 1024);
}

TEST_F(RecordTest, ArgumentsTextsRecordsAndResultsAreRecorded) {
    sim::ClearCalls();
    HMENU m = CreatePopupMenu();
    MENUITEMINFOA info{};
    info.cbSize = 44;
    info.fMask = MIIM_TYPE | MIIM_ID;
    info.wID = 1015;
    info.dwTypeData = const_cast<char*>("Version\x8F\xEE\x95\xF1");
    InsertMenuItemA(m, 0, MF_BYPOSITION, &info);
    // The name is a number carried in a pointer, so recording must not read it as a string.
    LoadIconA(sim::kModuleInstance, MAKEINTRESOURCEA(103));
    ASSERT_EQ(sim::Calls().size(), 3u);
    const sim::Call& create = sim::Calls()[0];
    EXPECT_EQ(create.result, static_cast<std::int64_t>(m));
    const sim::Call& insert = sim::Calls()[1];
    EXPECT_EQ(insert.Int("menu"), static_cast<std::int64_t>(m));
    // The BOOL parameter is kept as it was passed, 0x400, and not reduced to 1.
    EXPECT_EQ(insert.Int("byPosition"), MF_BYPOSITION);
    EXPECT_EQ(insert.Int("info.cbSize"), 44);
    EXPECT_EQ(insert.Int("info.fMask"), MIIM_TYPE | MIIM_ID);
    EXPECT_EQ(insert.Int("info.wID"), 1015);
    EXPECT_EQ(insert.Text("info.dwTypeData"), "Version\x8F\xEE\x95\xF1");
    EXPECT_EQ(insert.result, TRUE);
    EXPECT_EQ(sim::Calls()[2].Int("name"), 103) << "a numeric resource name stays a number";
    // Asking for an argument the call lacks throws, so a mistyped name cannot pass as a 0.
    EXPECT_THROW(insert.Int("nonexistent"), sim::Error);
    EXPECT_NE(insert.ToString().find("\\x8F\\xEE"), std::string::npos) << insert.ToString();
    // The report shows the text decoded beside its bytes (UTF-8 here).
    EXPECT_NE(sim::Printable("\x8F\xEE\x95\xF1").find(reinterpret_cast<const char*>(u8"情報")),
              std::string::npos);
}

// A fixed record for the matcher: three calls with known values.
void MakeRecord() {
    // Leaves three entries, which the matcher's steps count from 0: index 0 with result 1024,
    // index 1 with result 768, and a SetWindowTextA on window 0 with result 0.
    sim::ClearCalls();
    GetSystemMetrics(SM_CXSCREEN);
    GetSystemMetrics(SM_CYSCREEN);
    SetWindowTextA(0, "text");
}

TEST_F(RecordTest, TheMatcherPassesWhenItShould) {
    MakeRecord();
    // names limits the comparison to calls of those functions; left empty, the table has to
    // account for the whole record. In a table, result is matched like an argument.
    struct Case {
        const char* what;
        std::vector<sim::ExpectedCall> table;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"exact",
         {{"GetSystemMetrics", {{"index", 0}, {"result", 1024}}},
          {"GetSystemMetrics", {{"index", 1}, {"result", 768}}},
          {"SetWindowTextA", {{"window", 0}, {"text", "text"}, {"result", 0}}}},
         {}},
        {"only chosen arguments",
         {{"GetSystemMetrics"}, {"GetSystemMetrics"}, {"SetWindowTextA"}},
         {}},
        {"a missing optional entry is skipped",
         {{"GetSystemMetrics"},
          {"ShowWindow", {}, sim::kOptional},
          {"GetSystemMetrics"},
          {"SetWindowTextA"},
          {"KillTimer", {}, sim::kOptional}},
         {}},
        {"a present optional entry is matched",
         {{"GetSystemMetrics", {{"index", 0}}},
          {"GetSystemMetrics", {{"index", 1}}, sim::kOptional},
          {"SetWindowTextA"}},
         {}},
        {"filtered by name", {{"SetWindowTextA", {{"text", "text"}}}}, {"SetWindowTextA"}},
        {"-1 and 0xFFFFFFFF are one 32-bit value",
         {{"SetWindowTextA", {{"window", 0u}}}},
         {"SetWindowTextA"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sim::MatchCalls(c.table, c.names)) << c.what;
    }
    // Without a name filter each recorded call counts, so the three from MakeRecord have to go
    // first. HWND_TOPMOST is -1, and the table's -1 must match it whether the handle is held
    // signed or unsigned.
    sim::ClearCalls();
    SetWindowPos(0, HWND_TOPMOST, 0, 0, 0, 0, 0);
    EXPECT_TRUE(sim::MatchCalls({{"SetWindowPos", {{"insertAfter", -1}}}}));
}

TEST_F(RecordTest, TheMatcherFailsWhenItShouldAndReportsStepByStep) {
    MakeRecord();
    struct Case {
        const char* what;
        std::vector<sim::ExpectedCall> table;
        std::vector<std::string> names;
        std::vector<std::string> inReport;
    };
    // A mismatch uses up its step and matching goes on, as the first row shows: step 1 expects
    // index 0 and gets 1, yet step 2 is ok. In the wrong-result row the filter leaves two calls,
    // so the first mismatches and the second, with no entry left, is EXTRA.
    const Case cases[] = {
        {"a wrong argument",
         {{"GetSystemMetrics", {{"index", 0}}},
          {"GetSystemMetrics", {{"index", 0}}},
          {"SetWindowTextA"}},
         {},
         {"step 0: ok", "step 1: MISMATCH", "index: expected 0, got 1", "step 2: ok"}},
        {"a wrong text",
         {{"GetSystemMetrics"}, {"GetSystemMetrics"}, {"SetWindowTextA", {{"text", "other"}}}},
         {},
         {"step 2: MISMATCH", "text: expected \"other\", got \"text\""}},
        {"a wrong result",
         {{"GetSystemMetrics", {{"result", 800}}}},
         {"GetSystemMetrics"},
         {"result: expected 800", "EXTRA"}},
        {"a call of another name",
         {{"GetSystemMetrics"}, {"ShowWindow"}, {"SetWindowTextA"}},
         {},
         {"step 1: MISMATCH", "expected ShowWindow, got GetSystemMetrics"}},
        {"a missing call",
         {{"GetSystemMetrics"}, {"GetSystemMetrics"}, {"SetWindowTextA"}, {"DestroyWindow"}},
         {},
         {"MISSING", "DestroyWindow"}},
        {"an extra call",
         {{"GetSystemMetrics"}, {"GetSystemMetrics"}},
         {},
         {"step 2: EXTRA", "SetWindowTextA"}},
        {"an argument that the call does not have",
         {{"GetSystemMetrics", {{"size", 1}}}},
         {"GetSystemMetrics"},
         {"(no such argument)"}},
        {"an empty table against calls", {}, {}, {"EXTRA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::AssertionResult r = sim::MatchCalls(c.table, c.names);
        EXPECT_FALSE(r);
        std::string report = r.message();
        for (const std::string& part : c.inReport) {
            EXPECT_NE(report.find(part), std::string::npos) << "missing \"" << part << "\" in\n"
                                                            << report;
        }
    }
}

TEST_F(RecordTest, ContainsCallsInOrderAllowsCallsInBetweenButKeepsTheOrder) {
    MakeRecord();
    EXPECT_TRUE(
        sim::ContainsCallsInOrder({{"GetSystemMetrics", {{"index", 0}}}, {"SetWindowTextA"}}));
    ::testing::AssertionResult r =
        sim::ContainsCallsInOrder({{"SetWindowTextA"}, {"GetSystemMetrics", {{"index", 1}}}});
    // A call with index 1 exists, but before SetWindowTextA; the search only goes forward from the
    // last match, so it is reported as missing.
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("MISSING"), std::string::npos) << r.message();
}

TEST_F(RecordTest, TheNthCallOfANamedFunctionFailsAndDoesNothing) {
    sim::ClearCalls();
    // Counts calls of this name from here: the first and third succeed and the second returns 0.
    sim::FailCall("CreateSolidBrush", 2);
    HBRUSH a = CreateSolidBrush(1);
    HBRUSH b = CreateSolidBrush(2);
    HBRUSH c = CreateSolidBrush(3);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(b, 0u);
    EXPECT_NE(c, 0u);
    // These are a and c; the failed call made no brush, though it is still recorded, marked as
    // injected.
    EXPECT_EQ(sim::LiveObjects(sim::Object::Brush), 2);
    ASSERT_EQ(sim::Calls().size(), 3u);
    EXPECT_FALSE(sim::Calls()[0].injectedFailure);
    EXPECT_TRUE(sim::Calls()[1].injectedFailure);
    EXPECT_EQ(sim::Calls()[1].result, 0);

    // With no number given the next call fails, and only that one: the second MakeTop succeeds.
    sim::FailCall("CreateWindowExA");
    EXPECT_EQ(MakeTop(), 0u);
    EXPECT_TRUE(sim::ZOrder().empty()) << "a failed creation made no window";
    EXPECT_NE(MakeTop(), 0u);
    // DispatchMessageA returns whatever the window procedure answered, so no value of it could
    // mean failure and the request itself is refused.
    EXPECT_THROW(sim::FailCall("DispatchMessageA"), sim::Error) << "nothing to fail with";
    EXPECT_FALSE(sim::IsFailable("TranslateMessage"));
}

TEST_F(RecordTest, EveryFailableCallCanBeFailedInTurn) {
    // A small "program": three failable calls of different names, and one
    // (GetSysColor, whose 0 is black) that is never failed.
    auto program = [] {
        HFONT f = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STROKE_PRECIS,
                              CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS, "f");
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        HMENU m = CreateMenu();
        return std::make_tuple(f, b, m);
    };
    // The count is taken as a difference, since the fixture may have made failable calls before
    // this point. GetSysColor is not counted, which leaves three.
    int before = sim::FailableCallCount();
    program();
    int calls = sim::FailableCallCount() - before;
    EXPECT_EQ(calls, 3);
    std::vector<std::string> failedNames;
    // Runs the program once for each failable call, with a different one failing each time: 1 is
    // CreateFontA, 2 CreateSolidBrush, 3 CreateMenu. The numbers start afresh each round, although
    // earlier runs have made calls already.
    for (int n = 1; n <= calls; ++n) {
        sim::ClearFailures();
        sim::ClearCalls();
        sim::FailCallNumber(n);
        program();
        for (const sim::Call& c : sim::Calls()) {
            if (c.injectedFailure) failedNames.push_back(c.name);
        }
    }
    // One name for each round, so a round in which no call failed, or two did, would show.
    EXPECT_EQ(failedNames,
              (std::vector<std::string>{"CreateFontA", "CreateSolidBrush", "CreateMenu"}));
}

// Calls whose 0 is a state, not an error, are never failed: EnableWindow's
// "was enabled", GetAsyncKeyState's "not pressed", GetSysColor's black,
// IsDialogMessageA's "not for the dialog", WindowFromPoint's "no window there".
TEST_F(RecordTest, CallsWhoseZeroIsAResultCannotBeFailed) {
    for (const char* name : {"EnableWindow", "GetAsyncKeyState", "GetSysColor", "IsDialogMessageA",
                             "WindowFromPoint"}) {
        EXPECT_FALSE(sim::IsFailable(name)) << name;
        EXPECT_THROW(sim::FailCall(name), sim::Error) << name;
    }
    // GetMessageA belongs here although its 0 means a quit: its failure is -1, as QueueTest shows.
    for (const char* name : {"GetMessageA", "CreateWindowExA", "SetWindowPos", "ShellExecuteA"}) {
        EXPECT_TRUE(sim::IsFailable(name)) << name;
    }
}

}  // namespace
}  // namespace simtest
