#include "tests/conformance/conformance.h"

namespace conformance {

namespace {

// Top-level windows a test made, destroyed when it ends.
std::vector<HWND>& Made() {
    static std::vector<HWND> made;
    return made;
}

void RegisterTestClass() {
    static bool registered = false;
    if (registered && driver::ClassesOutliveTests()) return;
    WNDCLASSEXA record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = LoggingProc;
    record.hInstance = GetModuleHandleA(nullptr);
    record.hCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    record.lpszClassName = kTestClass;
    ASSERT_NE(RegisterClassExA(&record), 0) << "the test class could not be registered";
    registered = true;
}

}  // namespace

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
    RegisterTestClass();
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
