// mikazuki_driver.exe SCENARIO --mikazuki EXE --target EXE [--shots DIR]
//                    [--url-log FILE] [--probe DLL] [--codepage N]
//                    [--windows-bits 32|64] [--target-bits 32|64] [--dpi N]
// Runs one scenario; exit code 0 when it passed. Paths may be Unix paths.
#include <cwchar>

#include "tests/wine/driver/driver.h"

namespace driver {
namespace {

Options options;

// A Unix path names the same file through the prefix's Z: drive.
std::wstring WindowsPath(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return path;
    std::wstring windows = L"Z:" + path;
    for (wchar_t& c : windows) {
        if (c == L'/') c = L'\\';
    }
    return windows;
}

void Usage() {
    Log(L"usage: mikazuki_driver.exe SCENARIO --mikazuki EXE --target EXE [--shots DIR] "
        L"[--url-log FILE] [--probe DLL] [--codepage N] [--windows-bits 32|64] "
        L"[--target-bits 32|64] [--dpi N]");
    Log(L"scenarios:");
    for (const Scenario& s : Scenarios()) Log(std::wstring(L"  ") + s.name + L": " + s.summary);
}

}  // namespace

const Options& Opts() { return options; }

}  // namespace driver

int wmain(int argc, wchar_t** argv) {
    using namespace driver;
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::wstring name = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::wstring arg = argv[i];
        std::wstring value = i + 1 < argc ? argv[i + 1] : L"";
        if (arg == L"--mikazuki") {
            options.mikazukiExe = WindowsPath(value);
        } else if (arg == L"--target") {
            options.targetExe = WindowsPath(value);
        } else if (arg == L"--shots") {
            options.shotDir = WindowsPath(value);
        } else if (arg == L"--url-log") {
            options.urlLog = WindowsPath(value);
        } else if (arg == L"--probe") {
            options.probeDll = WindowsPath(value);
        } else if (arg == L"--codepage") {
            options.expectedCodePage = _wtoi(value.c_str());
        } else if (arg == L"--windows-bits") {
            options.windowsBits = _wtoi(value.c_str());
        } else if (arg == L"--target-bits") {
            options.targetBits = _wtoi(value.c_str());
        } else if (arg == L"--dpi") {
            options.dpi = _wtoi(value.c_str());
        } else {
            Log(L"unknown argument " + arg);
            Usage();
            return 2;
        }
        ++i;
    }
    const Scenario* scenario = nullptr;
    for (const Scenario& s : Scenarios()) {
        if (name == s.name) scenario = &s;
    }
    if (!scenario) {
        Log(L"unknown scenario " + name);
        Usage();
        return 2;
    }

    Log(L"scenario " + name + L": " + scenario->summary);
    Log(L"screen " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L" x " +
        std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L", ANSI code page " +
        std::to_wstring(GetACP()));
    if (!options.urlLog.empty()) {
        // The browser stand-in, started by the shell for Mikazuki, writes here.
        SetEnvironmentVariableW(L"MIKAZUKI_URL_LOG", options.urlLog.c_str());
    }
    int code = 0;
    try {
        if (options.expectedCodePage != 0) {
            // The locale test means nothing unless the locale really took effect.
            ExpectEqual(L"ANSI code page of this run", options.expectedCodePage, GetACP());
        }
        const int windowsBits = WindowsBits();
        if (options.windowsBits != 0) {
            // A 64-bit prefix that came out 32-bit would run every scenario as before.
            ExpectEqual(L"bits of the Windows of this run", options.windowsBits, windowsBits);
        } else {
            Log(L"  " + std::to_wstring(windowsBits) + L"-bit Windows");
        }
        scenario->run();
        Log(L"PASS " + name);
    } catch (const ScenarioFailed& failure) {
        Log(L"FAIL " + name + L": " + failure.what);
        LogStartedWindows();
        code = 1;
    }
    TerminateAll();
    return code;
}
