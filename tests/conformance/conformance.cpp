#include "tests/conformance/conformance.h"

#include <iostream>
#include <set>
#include <string>

namespace conformance {

namespace {

// Top-level windows a test made, destroyed when it ends.
std::vector<HWND>& Made() {
    static std::vector<HWND> made;
    return made;
}

void RegisterLoggingClass() {
    static bool registered = false;
    if (registered && driver::ClassesOutliveTests()) return;
    ASSERT_NE(RegisterTestClass(kTestClass, LoggingProc), 0)
        << "the test class could not be registered";
    registered = true;
}

// The checks of the running test that were not applicable here, each told once.
std::set<std::string>& NotApplicable() {
    static std::set<std::string> told;
    return told;
}

}  // namespace

ATOM RegisterTestClass(const char* name, WNDPROC proc) {
    WNDCLASSEXA record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = proc;
    record.hInstance = GetModuleHandleA(nullptr);
    record.hCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    record.lpszClassName = name;
    return RegisterClassExA(&record);
}

namespace {

// Records once per test that the check named is not made here.
void ReportNotApplicable(const char* kind, const char* label, const char* what) {
    if (NotApplicable().insert(what).second) {
        ::testing::Test::RecordProperty(
            std::string(kind) + "_" + std::to_string(NotApplicable().size()), what);
        std::cout << "[ N/A      ] " << label << ": " << what << std::endl;
    }
}

}  // namespace

bool SimulationOnly(const char* what) {
    if (!driver::OnRealSystem()) return true;
    ReportNotApplicable("simulation_only", "simulation only", what);
    return false;
}

bool TestsDesktopOnly(const char* what) {
    if (driver::OnTheTestsDesktop()) return true;
    ReportNotApplicable("tests_desktop_only", "the tests' desktop only", what);
    return false;
}

HWND MakeTop(const char* title, DWORD style, HWND owner, RECT place, DWORD exStyle) {
    const HWND window = CreateWindowExA(exStyle, kTestClass, title, style, place.left, place.top,
                                        place.right - place.left, place.bottom - place.top, owner,
                                        0, GetModuleHandleA(nullptr), nullptr);
    if (window) Made().push_back(window);
    return window;
}

HWND MakeChild(HWND parent, const char* className, int id, DWORD style, RECT place,
               const char* text, DWORD exStyle) {
    return CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, place.left,
                           place.top, place.right - place.left, place.bottom - place.top, parent,
                           static_cast<HMENU>(id), GetModuleHandleA(nullptr), nullptr);
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(window, message, wParam, lParam);
}

LRESULT SendText(HWND window, UINT message, const char* text) {
    return SendMessageA(window, message, 0, reinterpret_cast<LPARAM>(text));
}

void DesktopTest::SetUp() {
    driver::StartTest();
    ClearLog();
    Made().clear();
    NotApplicable().clear();
    RegisterLoggingClass();
}

void DesktopTest::TearDown() {
    SetHook(nullptr);
    for (auto it = Made().rbegin(); it != Made().rend(); ++it) {
        if (driver::IsWindow(*it)) DestroyWindow(*it);
    }
    Made().clear();
    driver::EndTest();
}

}  // namespace conformance
