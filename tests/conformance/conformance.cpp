#include "tests/conformance/conformance.h"

namespace conformance {

namespace {

Hook& CurrentHook() {
    static Hook hook;
    return hook;
}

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

std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

void SetHook(Hook hook) { CurrentHook() = std::move(hook); }

LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({window, message, wParam, lParam});
    LRESULT result = 0;
    // A copy: the hook may replace itself.
    const Hook hook = CurrentHook();
    if (hook && hook(window, message, wParam, lParam, &result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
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

std::vector<Logged> Only(std::initializer_list<UINT> messages, HWND window) {
    std::vector<Logged> out;
    for (const Logged& l : Log()) {
        if (window && l.window != window) continue;
        if (std::find(messages.begin(), messages.end(), l.message) != messages.end()) {
            out.push_back(l);
        }
    }
    return out;
}

std::vector<UINT> Numbers(const std::vector<Logged>& logged) {
    std::vector<UINT> out;
    for (const Logged& l : logged) out.push_back(l.message);
    return out;
}

std::vector<std::pair<HWND, UINT>> Pairs(const std::vector<Logged>& logged) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : logged) out.emplace_back(l.window, l.message);
    return out;
}

std::vector<Command> Commands(HWND window) {
    std::vector<Command> out;
    for (const Logged& l : Log()) {
        if (l.window == window && l.message == WM_COMMAND) {
            out.push_back({LOWORD(l.wParam), HIWORD(l.wParam), l.lParam});
        }
    }
    return out;
}

std::vector<Command> Commands(HWND window, std::initializer_list<WORD> codes) {
    std::vector<Command> out;
    for (const Command& c : Commands(window)) {
        if (std::find(codes.begin(), codes.end(), c.code) != codes.end()) out.push_back(c);
    }
    return out;
}

void PrintTo(const Command& c, std::ostream* os) {
    *os << "{id " << c.id << ", code " << c.code << ", control " << c.control << "}";
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(window, message, wParam, lParam);
}

LRESULT SendText(HWND window, UINT message, const char* text) {
    return SendMessageA(window, message, 0, reinterpret_cast<LPARAM>(text));
}

void DesktopTest::SetUp() {
    driver::StartTest();
    Log().clear();
    SetHook(nullptr);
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
