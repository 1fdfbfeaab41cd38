// mikazuki_driver.exe SCENARIO --mikazuki EXE --target EXE [--shots DIR]
//                    [--url-log FILE] [--probe DLL] [--codepage N]
//                    [--windows-bits 32|64] [--target-bits 32|64] [--dpi N]
//                    [--allow-crash]
// mikazuki_driver.exe --list     the scenarios, "<name> TAB <target bits>" a line
// mikazuki_driver.exe --facts    the machine, "key: value" a line
// Runs one scenario; its last line is "PASS <name>" (exit code 0), "FAIL
// <name>: <why>" (1) or "NOT RUN <name>: <why>" (3); 2 for bad arguments.
// Paths may be Unix paths.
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

constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitNotRun = 3;

void Usage() {
    Log(L"usage: mikazuki_driver.exe SCENARIO --mikazuki EXE --target EXE [--shots DIR] "
        L"[--url-log FILE] [--probe DLL] [--codepage N] [--windows-bits 32|64] "
        L"[--target-bits 32|64] [--dpi N] [--allow-crash]");
    Log(L"       mikazuki_driver.exe --list | --facts");
    Log(L"scenarios:");
    for (const Scenario& s : Scenarios()) {
        Log(std::wstring(L"  ") + s.name + L" (" + TargetBitsText(s.targets) + L"): " + s.summary);
    }
}

// What the run was asked for that this machine is not, before anything starts.
void CheckTheMachine(const Scenario& scenario) {
    const int windowsBits = WindowsBits();
    if (options.windowsBits != 0) {
        // A 64-bit prefix that came out 32-bit would run every scenario as before.
        ExpectEqual(L"bits of the Windows of this run", options.windowsBits, windowsBits);
    } else {
        Log(L"  " + std::to_wstring(windowsBits) + L"-bit Windows");
    }
    if (options.targetBits != 0) {
        const TargetBits asked = options.targetBits == 64 ? kTarget64 : kTarget32;
        if ((scenario.targets & asked) == 0) {
            NotRun(L"played against a " + TargetBitsText(scenario.targets) +
                   L"-bit target only, not a " + std::to_wstring(options.targetBits) + L"-bit one");
        }
        if (options.targetBits == 64 && windowsBits != 64) {
            NotRun(L"a 64-bit target needs 64-bit Windows; this one is 32-bit");
        }
    }
    if (options.expectedCodePage != 0 && static_cast<UINT>(options.expectedCodePage) != GetACP()) {
        // The case exists for that code page alone: elsewhere it proves nothing.
        NotRun(L"made for ANSI code page " + std::to_wstring(options.expectedCodePage) +
               L"; this machine's is " + std::to_wstring(GetACP()));
    }
    if (options.expectedCodePage != 0) {
        Log(L"  ANSI code page " + std::to_wstring(GetACP()) + L", as asked");
    }
}

}  // namespace

const Options& Opts() { return options; }

std::wstring TargetBitsText(TargetBits targets) {
    switch (targets) {
        case kTarget32:
            return L"32";
        case kTarget64:
            return L"64";
        case kTarget32And64:
            return L"32,64";
    }
    return L"?";
}

}  // namespace driver

int wmain(int argc, wchar_t** argv) {
    using namespace driver;
    // Coordinates as the screen has them, as Mikazuki (dpi-aware by its
    // manifest) sees them: a scaled screen would otherwise show this driver
    // other sizes and places.
    SetProcessDPIAware();
    if (argc < 2) {
        Usage();
        return kExitBadArguments;
    }
    std::wstring name = argv[1];
    if (name == L"--list" && argc == 2) {
        for (const Scenario& s : Scenarios()) {
            Log(std::wstring(s.name) + L"\t" + TargetBitsText(s.targets));
        }
        return kExitPassed;
    }
    if (name == L"--facts" && argc == 2) {
        LogMachineFacts();
        return kExitPassed;
    }
    for (int i = 2; i < argc; ++i) {
        std::wstring arg = argv[i];
        std::wstring value = i + 1 < argc ? argv[i + 1] : L"";
        if (arg == L"--allow-crash") {
            options.allowCrash = true;
            continue;
        }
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
            return kExitBadArguments;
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
        return kExitBadArguments;
    }

    Log(L"scenario " + name + L": " + scenario->summary);
    Log(L"screen " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L" x " +
        std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L", ANSI code page " +
        std::to_wstring(GetACP()));
    if (!options.urlLog.empty()) {
        // The browser stand-in, started by the shell for Mikazuki, writes here.
        SetEnvironmentVariableW(L"MIKAZUKI_URL_LOG", options.urlLog.c_str());
    }
    int code = kExitPassed;
    std::wstring verdict;
    try {
        CheckTheMachine(*scenario);
        scenario->run();
        verdict = L"PASS " + name;
    } catch (const ScenarioFailed& failure) {
        verdict = L"FAIL " + name + L": " + failure.what;
        LogStartedWindows();
        code = kExitFailed;
    } catch (const ScenarioNotRun& notRun) {
        verdict = L"NOT RUN " + name + L": " + notRun.why;
        code = kExitNotRun;
    }
    if (!TerminateAll() && code != kExitFailed) {
        // The run leaves nothing of its own behind on the machine.
        verdict = L"FAIL " + name + L": a program it started did not end";
        code = kExitFailed;
    }
    // The last line says what the exit code says.
    Log(verdict);
    return code;
}
