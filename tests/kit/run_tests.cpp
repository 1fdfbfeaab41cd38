// run_tests.exe [/unattended] [/allow-crash]
// The test kit's runner: proves the Mikazuki beside it on the desktop it is
// started on. Runs the conformance suite, the real layer's tests and every
// scenario of the driver, and writes report\ beside itself; nothing else on the
// machine is written or changed. Exit code 0 only when nothing failed.
#include <windows.h>
// After windows.h, whose types they use.
#include <bcrypt.h>
#include <conio.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/kit/kit_results.h"
#include "tests/texts.h"

namespace {

using kit::CaseResult;
using kit::Fact;
using kit::Verdict;

// One GoogleTest test's run, and one scenario's.
constexpr DWORD kTestDeadlineMs = 2 * 60 * 1000;
constexpr DWORD kScenarioDeadlineMs = 5 * 60 * 1000;
constexpr DWORD kListDeadlineMs = 60 * 1000;
// How long a program's children may take to end after it did.
constexpr DWORD kEndDeadlineMs = 10 * 1000;
constexpr DWORD kPollMs = 50;

const wchar_t kMikazuki[] = L"mikazuki.exe";
const wchar_t kDriver[] = L"mikazuki_driver.exe";
const wchar_t kTarget32[] = L"mikazuki_target.exe";
const wchar_t kTarget64[] = L"mikazuki_target64.exe";
const wchar_t kProbe[] = L"mikazuki_probe.dll";

struct Suite {
    const wchar_t* exe;
    const char* group;
};
const Suite kSuites[] = {{L"conformance_tests.exe", "conformance"},
                         {L"platform_win32_tests.exe", "platform_win32"}};

struct Options {
    bool unattended = false;
    bool allowCrash = false;
};

// ---- Texts -----------------------------------------------------------------

using texts::Utf8;
using texts::Wide;

// A line on the console (as UTF-16, so any script shows) or, redirected, as UTF-8.
void Say(const std::string& line) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(out, &mode)) {
        std::wstring wide = Wide(line) + L"\r\n";
        WriteConsoleW(out, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        std::string bytes = line + "\r\n";
        WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

std::string ErrorText(DWORD error) { return "error " + std::to_string(error); }

// ---- Files -----------------------------------------------------------------

std::wstring Folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got < path.size()) {
            path.resize(got);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

bool ReadFileBytes(const std::wstring& path, std::string* bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes->append(buffer, got);
    CloseHandle(file);
    return true;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    return CloseHandle(file) && ok;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Empties a folder of the report, removing what an earlier run left in it.
void RemoveContents(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveContents(path);
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool MakeFolder(const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// The SHA-256 of a file, in lower-case hex; empty when it cannot be read.
std::string Sha256(const std::wstring& path) {
    std::string bytes;
    if (!ReadFileBytes(path, &bytes)) return "";
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    unsigned char digest[32];
    bool ok = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0 &&
              BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0 &&
              BCryptHashData(hash, reinterpret_cast<PUCHAR>(bytes.data()),
                             static_cast<ULONG>(bytes.size()), 0) == 0 &&
              BCryptFinishHash(hash, digest, sizeof digest, 0) == 0;
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!ok) return "";
    std::string hex;
    for (unsigned char byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// ---- Programs --------------------------------------------------------------

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

std::wstring ProcessName(DWORD id) {
    std::wstring name = L"process " + std::to_wstring(id);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return name;
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) {
        std::wstring full(path, size);
        name = full.substr(full.find_last_of(L'\\') + 1) + L" (" + name + L")";
    }
    CloseHandle(process);
    return name;
}

std::vector<DWORD> LiveProcesses(HANDLE job) {
    // Room for more than any case starts.
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[255];
    } ids{};
    ids.list.NumberOfAssignedProcesses = 256;
    std::vector<DWORD> live;
    if (QueryInformationJobObject(job, JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr)) {
        for (DWORD i = 0; i < ids.list.NumberOfProcessIdsInList; ++i) {
            live.push_back(static_cast<DWORD>(ids.list.ProcessIdList[i]));
        }
    }
    return live;
}

struct WindowSearch {
    const std::set<DWORD>* processes;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindowsOf(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (search->processes->count(process)) search->found.push_back(window);
    return TRUE;
}

std::string DescribeWindow(HWND window) {
    wchar_t className[256] = L"";
    wchar_t caption[256] = L"";
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, caption, 256);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return "window " + std::to_string(reinterpret_cast<ULONG_PTR>(window)) + " \"" + Utf8(caption) +
           "\" (" + Utf8(className) + ") of " + Utf8(ProcessName(process));
}

struct Run {
    bool started = false;
    DWORD startError = 0;
    DWORD exitCode = 0;
    bool timedOut = false;
    std::string output;
    std::vector<std::string> leftBehind;  // processes and windows that outlived the run
    double seconds = 0;
};

// Runs EXE with the arguments, its output (and its children's) into LOG, in
// the folder WORK, inside a job of its own: whatever it started and left
// running when it ended, or whatever still runs at the deadline, is listed and
// ended.
Run RunProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& log,
               const std::wstring& work, DWORD deadlineMs) {
    Run run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (output == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE || !job) {
        run.startError = GetLastError();
        if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
        if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
        if (job) CloseHandle(job);
        return run;
    }
    // Should the runner itself end, the job's processes end with it.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = Quoted(exe) + L" " + arguments;
    const ULONGLONG start = GetTickCount64();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, work.c_str(), &startup, &info)) {
        run.startError = GetLastError();
    } else if (!AssignProcessToJobObject(job, info.hProcess)) {
        run.startError = GetLastError();
        TerminateProcess(info.hProcess, 1);
    } else {
        run.started = true;
        ResumeThread(info.hThread);
        if (WaitForSingleObject(info.hProcess, deadlineMs) == WAIT_TIMEOUT) {
            run.timedOut = true;
            TerminateJobObject(job, 1);
            WaitForSingleObject(info.hProcess, kEndDeadlineMs);
        }
        GetExitCodeProcess(info.hProcess, &run.exitCode);
    }
    run.seconds = (GetTickCount64() - start) / 1000.0;
    CloseHandle(output);
    CloseHandle(input);
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);

    // What it started must end with it (a moment allowed for their own ends).
    std::vector<DWORD> live;
    const ULONGLONG ended = GetTickCount64();
    while (!(live = LiveProcesses(job)).empty() && GetTickCount64() - ended < kEndDeadlineMs) {
        Sleep(kPollMs);
    }
    // An ended process's windows end with it: only those still running can leave one.
    std::set<DWORD> running(live.begin(), live.end());
    for (DWORD id : live) {
        run.leftBehind.push_back("process " + Utf8(ProcessName(id)) + " still running");
    }
    WindowSearch search{&running, {}};
    EnumWindows(CollectWindowsOf, reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.found) run.leftBehind.push_back(DescribeWindow(window) + " left");
    if (!live.empty()) {
        TerminateJobObject(job, 1);
        const ULONGLONG killed = GetTickCount64();
        while (!LiveProcesses(job).empty() && GetTickCount64() - killed < kEndDeadlineMs) {
            Sleep(kPollMs);
        }
        for (DWORD id : LiveProcesses(job)) {
            run.leftBehind.push_back("process " + std::to_string(id) + " could not be ended");
        }
    }
    CloseHandle(job);
    ReadFileBytes(log, &run.output);
    return run;
}

// A failure of the run itself (it did not start, outran its deadline, or left
// something behind) decides the case whatever the program said.
bool RunFailed(const Run& run, const std::wstring& exe, DWORD deadlineMs, CaseResult* result) {
    std::string what;
    if (!run.started) {
        what = "expected " + Utf8(exe) + " to start, seen " + ErrorText(run.startError);
    } else if (run.timedOut) {
        what = "expected it to end within " + std::to_string(deadlineMs / 1000) +
               " s, seen it still running (ended)";
    }
    if (!run.leftBehind.empty()) {
        std::string left;
        for (const std::string& item : run.leftBehind) left += (left.empty() ? "" : "; ") + item;
        what += std::string(what.empty() ? "" : "; ") +
                "expected nothing of it left on the desktop, seen " + left;
    }
    if (what.empty()) return false;
    result->verdict = Verdict::kFailed;
    result->detail = what + (result->detail.empty() ? "" : " (it said: " + result->detail + ")");
    result->notes.clear();
    return true;
}

// ---- The desktop as it was -------------------------------------------------

// A window a user sees as a program's: one with a caption, or the taskbar.
// Pop-ups (tooltips, menus, notifications) hide themselves as they please and
// are left alone.
bool IsAppWindow(HWND window) {
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION ||
           std::wstring(className) == L"Shell_TrayWnd";
}

BOOL CALLBACK CollectVisible(HWND window, LPARAM context) {
    if (IsWindowVisible(window) && IsAppWindow(window)) {
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    }
    return TRUE;
}

std::vector<HWND> VisibleWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Windows that were shown before and are hidden now, though they still exist:
// shown again, and named.
std::vector<std::string> ShowHiddenAgain(const std::vector<HWND>& before) {
    std::vector<std::string> hidden;
    for (HWND window : before) {
        if (IsWindow(window) && !IsWindowVisible(window)) {
            hidden.push_back(DescribeWindow(window));
            ShowWindow(window, SW_SHOWNA);
        }
    }
    return hidden;
}

// ---- The run ---------------------------------------------------------------

struct Kit {
    Options options;
    std::wstring folder;
    std::wstring report;
    std::wstring logs;
    std::wstring work;
    std::vector<Fact> facts;
    std::vector<CaseResult> cases;
    bool wine = false;
    int windowsBits = 32;
};

std::wstring Beside(const Kit& kit, const wchar_t* name) { return kit.folder + L"\\" + name; }

void Progress(const Kit& kit, const CaseResult& c) {
    std::string line = "[" + std::to_string(kit.cases.size()) + "] " + c.name + ": ";
    switch (c.verdict) {
        case Verdict::kPassed:
            line += "passed";
            break;
        case Verdict::kFailed:
            line += "FAILED: " + c.detail;
            break;
        case Verdict::kNotRun:
            line += "not run: " + c.detail;
            break;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.1f s)", c.seconds);
    Say(line + seconds);
}

void Add(Kit* kit, const CaseResult& c) {
    kit->cases.push_back(c);
    Progress(*kit, c);
}

CaseResult KitCase(const std::string& name, Verdict verdict, const std::string& detail) {
    CaseResult c;
    c.group = "kit";
    c.name = name;
    c.verdict = verdict;
    c.detail = detail;
    return c;
}

void ReadFacts(Kit* kit) {
    const std::wstring driver = Beside(*kit, kDriver);
    Run run =
        RunProgram(driver, L"--facts", kit->logs + L"\\facts.log", kit->work, kListDeadlineMs);
    CaseResult c = KitCase("kit.facts", Verdict::kPassed, "");
    c.seconds = run.seconds;
    if (!RunFailed(run, driver, kListDeadlineMs, &c)) {
        kit->facts = kit::ParseFacts(run.output);
        for (const char* key : {"windows", "wine", "windows-bits"}) {
            if (kit::FactValue(kit->facts, key).empty() && c.verdict == Verdict::kPassed) {
                c.verdict = Verdict::kFailed;
                c.detail = std::string("expected the driver's facts to give ") + key +
                           ", seen exit code " + std::to_string(run.exitCode) + " and no " + key;
            }
        }
    }
    const std::string wine = kit::FactValue(kit->facts, "wine");
    kit->wine = !wine.empty() && wine != "none";
    kit->windowsBits = kit::FactValue(kit->facts, "windows-bits") == "64" ? 64 : 32;
    kit->facts.emplace_back("kit-version", MIKAZUKI_KIT_VERSION);
    const std::string digest = Sha256(Beside(*kit, kMikazuki));
    kit->facts.emplace_back("mikazuki.exe sha256", digest.empty() ? "unreadable" : digest);
    kit->facts.emplace_back("crash case", kit->wine                 ? "run (Wine)"
                                          : kit->options.allowCrash ? "run (/allow-crash)"
                                                                    : "not run (no /allow-crash)");
    for (const Fact& fact : kit->facts) Say("  " + fact.first + ": " + fact.second);
    Add(kit, c);
}

// Each test in a process of its own, as the test command runs them: what one
// test leaves (a window, the focus, the cursor) cannot decide the next.
void RunSuite(Kit* kit, const Suite& suite) {
    const std::wstring exe = Beside(*kit, suite.exe);
    const std::wstring group = Wide(suite.group);
    Say(std::string("running ") + suite.group + " (" + Utf8(suite.exe) + ")");
    MakeFolder(kit->report + L"\\" + group);
    MakeFolder(kit->logs + L"\\" + group);
    Run list = RunProgram(exe, L"--gtest_list_tests", kit->logs + L"\\" + group + L"-list.log",
                          kit->work, kListDeadlineMs);
    const std::vector<std::string> names = kit::ParseGoogleTestList(list.output);
    CaseResult listed = KitCase(std::string("kit.") + suite.group, Verdict::kPassed, "");
    listed.seconds = list.seconds;
    if (!RunFailed(list, exe, kListDeadlineMs, &listed) && (list.exitCode != 0 || names.empty())) {
        listed.verdict = Verdict::kFailed;
        listed.detail = "expected the list of its tests, seen exit code " +
                        std::to_string(list.exitCode) + " and " + std::to_string(names.size()) +
                        " tests";
    }
    Add(kit, listed);

    for (const std::string& name : names) {
        const std::wstring xml = kit->report + L"\\" + group + L"\\" + Wide(name) + L".xml";
        Run run = RunProgram(
            exe, L"--gtest_filter=" + Wide(name) + L" --gtest_output=xml:" + Quoted(xml),
            kit->logs + L"\\" + group + L"\\" + Wide(name) + L".log", kit->work, kTestDeadlineMs);
        std::vector<CaseResult> tests;
        std::string bytes;
        std::string error = "no report " + Utf8(xml);
        const bool read = ReadFileBytes(xml, &bytes) &&
                          kit::ParseGoogleTestXml(bytes, suite.group, &tests, &error);
        CaseResult test = KitCase(std::string(suite.group) + "." + name, Verdict::kFailed, "");
        test.group = suite.group;
        if (read && tests.size() == 1 && tests[0].name == test.name) {
            test = tests[0];
            // The program's own end must say what its report says (a crash after the test, say).
            if ((run.exitCode == 0) == (test.verdict == Verdict::kFailed)) {
                test.verdict = Verdict::kFailed;
                test.detail = "expected an exit code that agrees with its report, seen exit code " +
                              std::to_string(run.exitCode) +
                              (test.detail.empty() ? "" : " (" + test.detail + ")");
            }
        } else {
            test.detail = "expected a GoogleTest report of this test alone, seen exit code " +
                          std::to_string(run.exitCode) + " and " +
                          (read ? std::to_string(tests.size()) + " tests" : error);
        }
        test.seconds = run.seconds;
        RunFailed(run, exe, kTestDeadlineMs, &test);
        Add(kit, test);
    }
}

void RunScenarios(Kit* kit) {
    const std::wstring driver = Beside(*kit, kDriver);
    Run list = RunProgram(driver, L"--list", kit->logs + L"\\list.log", kit->work, kListDeadlineMs);
    std::vector<kit::ScenarioRow> rows;
    std::string error;
    CaseResult listed = KitCase("kit.scenario_list", Verdict::kPassed, "");
    if (!RunFailed(list, driver, kListDeadlineMs, &listed) &&
        (list.exitCode != 0 || !kit::ParseScenarioList(list.output, &rows, &error))) {
        listed.verdict = Verdict::kFailed;
        listed.detail = "expected the driver's list of scenarios, seen exit code " +
                        std::to_string(list.exitCode) + (error.empty() ? "" : ", " + error);
    }
    Add(kit, listed);

    for (const kit::ScenarioRow& row : rows) {
        for (int bits : row.bits) {
            const std::string name = "scenario." + row.name + ".target" + std::to_string(bits);
            CaseResult c;
            if (bits == 64 && kit->windowsBits != 64) {
                c = KitCase(name, Verdict::kNotRun, "32-bit Windows");
                c.group = "scenario";
                Add(kit, c);
                continue;
            }
            const std::wstring shots = kit->report + L"\\shots\\target" + std::to_wstring(bits);
            const std::wstring work = kit->work + L"\\" + Wide(name);
            MakeFolder(shots);
            MakeFolder(work);
            std::wstring arguments =
                Wide(row.name) + L" --mikazuki " + Quoted(Beside(*kit, kMikazuki)) + L" --target " +
                Quoted(Beside(*kit, bits == 64 ? kTarget64 : kTarget32)) + L" --probe " +
                Quoted(Beside(*kit, kProbe)) + L" --shots " + Quoted(shots) + L" --windows-bits " +
                std::to_wstring(kit->windowsBits) + L" --target-bits " + std::to_wstring(bits);
            // Windows keeps a report of every crash: only when asked there.
            if (kit->wine || kit->options.allowCrash) arguments += L" --allow-crash";
            const std::vector<HWND> shown = VisibleWindows();
            Run run = RunProgram(driver, arguments, kit->logs + L"\\" + Wide(name) + L".log", work,
                                 kScenarioDeadlineMs);
            c = kit::ScenarioVerdict(name, row.name, run.output, run.exitCode);
            c.seconds = run.seconds;
            RunFailed(run, driver, kScenarioDeadlineMs, &c);
            const std::vector<std::string> hidden = ShowHiddenAgain(shown);
            if (!hidden.empty()) {
                std::string names;
                for (const std::string& h : hidden) names += (names.empty() ? "" : "; ") + h;
                c.verdict = Verdict::kFailed;
                c.detail =
                    "expected every window shown before it to be shown after it, seen "
                    "hidden (shown again): " +
                    names + (c.detail.empty() ? "" : " (" + c.detail + ")");
                c.notes.clear();
            }
            Add(kit, c);
        }
    }
}

bool WriteReport(const Kit& kit) {
    return WriteFileBytes(kit.report + L"\\report.txt", kit::ReportText(kit.facts, kit.cases)) &&
           WriteFileBytes(kit.report + L"\\report.xml", kit::JUnitXml(kit.facts, kit.cases));
}

void WaitForKey(const char* what) {
    Say(what);
    _getwch();
}

bool IsSwitch(const std::wstring& argument, const wchar_t* name) {
    return argument == std::wstring(L"/") + name || argument == std::wstring(L"--") + name;
}

void Usage() {
    Say("usage: run_tests.exe [/unattended] [/allow-crash]");
    Say("  /unattended   start at once, without the warning's key press, and end without one");
    Say("  /allow-crash  on Windows, also run the case that crashes Mikazuki on purpose");
    Say("                (Windows keeps a report of every crash; under Wine it always runs)");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Kit kit;
    for (int i = 1; i < argc; ++i) {
        std::wstring argument = argv[i];
        if (IsSwitch(argument, L"unattended")) {
            kit.options.unattended = true;
        } else if (IsSwitch(argument, L"allow-crash")) {
            kit.options.allowCrash = true;
        } else {
            Usage();
            return 2;
        }
    }
    kit.folder = Folder();
    kit.report = kit.folder + L"\\report";
    kit.logs = kit.report + L"\\logs";
    kit.work = kit.report + L"\\work";

    Say("Mikazuki test kit " MIKAZUKI_KIT_VERSION);
    Say("This tests the mikazuki.exe in " + Utf8(kit.folder) + " on this desktop. While it runs");
    Say("it moves the mouse, clicks and presses keys in windows of its own programs; leave the");
    Say("mouse and the keyboard alone until it ends (a few minutes). It writes only into");
    Say(Utf8(kit.report) + " and changes no setting of this machine.");
    if (!kit.options.unattended) WaitForKey("Press a key to start, or close this window to stop.");

    if (!MakeFolder(kit.report)) {
        Say("cannot make " + Utf8(kit.report) + ": " + ErrorText(GetLastError()));
        return 1;
    }
    RemoveContents(kit.report);
    for (const std::wstring& folder : {kit.logs, kit.work, kit.report + L"\\shots"}) {
        MakeFolder(folder);
    }
    for (const wchar_t* part :
         {kMikazuki, kDriver, kTarget32, kTarget64, kProbe, kSuites[0].exe, kSuites[1].exe}) {
        if (!Exists(Beside(kit, part))) {
            Say("missing " + Utf8(Beside(kit, part)) + ": unpack the whole kit and run it again");
            return 1;
        }
    }

    ReadFacts(&kit);
    for (const Suite& suite : kSuites) RunSuite(&kit, suite);
    RunScenarios(&kit);

    const kit::Counts counts = kit::Count(kit.cases);
    const bool written = WriteReport(kit);
    Say(std::to_string(counts.passed) + " passed, " + std::to_string(counts.failed) + " failed, " +
        std::to_string(counts.notRun) + " not run");
    Say(written ? "report: " + Utf8(kit.report) + "\\report.txt"
                : "cannot write the report in " + Utf8(kit.report));
    if (!kit.options.unattended) WaitForKey("Press a key to close this window.");
    return counts.failed == 0 && written ? 0 : 1;
}
