// Stands in for every program of the kit (the driver, both GoogleTest suites)
// so that the runner's own judgement can be tested: each scenario of its list
// ends in one way a real one may, good or bad.
//   --facts | --list | --gtest_list_tests | --gtest_filter=Fake.TEST --gtest_output=xml:FILE
//   | SCENARIO [ARGUMENTS...] | --linger
//   | --taskbar-shown (exit code 0 when the taskbar is shown)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t kLingerClass[] = L"MikazukiKitLinger";

void Print(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

int Linger() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kLingerClass;
    RegisterClassW(&windowClass);
    CreateWindowW(kLingerClass, L"left behind", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                  nullptr, nullptr, windowClass.hInstance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

// Starts this program again to outlive the scenario.
void LeaveAProcess() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --linger";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
        // Until its window is up, so that the runner finds it.
        WaitForInputIdle(info.hProcess, 10000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

// Hides the taskbar, a window of another process.
void HideAWindow() {
    HWND window = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (window && IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
}

// One test of the suite Fake, as GoogleTest reports it alone: Passes,
// Fails (exit code 1) or Skips.
int Suite(const std::wstring& test, const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return 2;
    std::fputs(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites tests=\"1\" name=\"AllTests\">\n"
        "  <testsuite name=\"Fake\" tests=\"1\">\n",
        file);
    std::fprintf(file,
                 "    <testcase name=\"%ls\" status=\"run\" result=\"%s\" time=\"0.01\" "
                 "classname=\"Fake\">\n",
                 test.c_str(), test == L"Skips" ? "skipped" : "completed");
    if (test == L"Fails") {
        std::fputs("      <failure message=\"fake.cpp:2&#x0A;expected 1, seen 2\" type=\"\"/>\n",
                   file);
    } else if (test == L"Skips") {
        std::fputs("      <skipped message=\"fake.cpp:3&#x0A;not on this machine\"/>\n", file);
    }
    std::fputs("    </testcase>\n  </testsuite>\n</testsuites>\n", file);
    std::fclose(file);
    return test == L"Fails" ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring first = argc > 1 ? argv[1] : L"";
    const std::wstring second = argc > 2 ? argv[2] : L"";
    const std::wstring filter = L"--gtest_filter=Fake.";
    const std::wstring xml = L"--gtest_output=xml:";
    if (first == L"--linger") return Linger();
    if (first == L"--gtest_list_tests") {
        Print("Running main() from a stand-in\nFake.\n  Passes\n  Fails\n  Skips\n");
        return 0;
    }
    if (first.compare(0, filter.size(), filter) == 0 && second.compare(0, xml.size(), xml) == 0) {
        return Suite(first.substr(filter.size()), second.substr(xml.size()));
    }
    if (first == L"--taskbar-shown") {
        HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
        return taskbar && IsWindowVisible(taskbar) ? 0 : 1;
    }
    if (first == L"--facts") {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        using Version = const char*(__cdecl*)();
        FARPROC found = ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
        auto version = reinterpret_cast<Version>(reinterpret_cast<void (*)()>(found));
        std::printf("windows: fake\nwine: %s\nwindows-bits: 32\n", version ? version() : "none");
        return 0;
    }
    if (first == L"--list") {
        Print(
            "passes\t32\nfails\t32\nnot_run\t32\nleaves_a_process\t32\nhides_a_window\t32\n"
            "wrong_exit\t32\nboth_bits\t32,64\n");
        return 0;
    }
    if (first == L"passes" || first == L"both_bits") {
        Print("step 1: nothing\nNOT CHECKED: a part this machine lacks\n");
        std::printf("PASS %ls\n", first.c_str());
        return 0;
    }
    if (first == L"fails") {
        Print("FAIL fails: expected a, seen b\n");
        return 1;
    }
    if (first == L"not_run") {
        Print("NOT RUN not_run: no such thing here\n");
        return 3;
    }
    if (first == L"leaves_a_process") {
        LeaveAProcess();
        Print("PASS leaves_a_process\n");
        return 0;
    }
    if (first == L"hides_a_window") {
        HideAWindow();
        Print("PASS hides_a_window\n");
        return 0;
    }
    if (first == L"wrong_exit") {
        Print("PASS wrong_exit\n");
        return 1;
    }
    return 2;
}
