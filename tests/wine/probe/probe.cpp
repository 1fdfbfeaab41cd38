// mikazuki_probe.dll: read from inside Mikazuki's own thread what another
// process cannot read on Wine, the menu bar. The driver hooks Mikazuki's thread
// with ProbeHook (WH_GETMESSAGE) and posts the registered message
// "MikazukiDriverProbeMenu" to the main window; the hook then writes
// menu-probe.txt into the process's current folder (UTF-8):
//   bar COUNT
//   baritem I LEFT TOP RIGHT BOTTOM TEXT      (screen rectangle of item I)
//   popup I COUNT
//   popupitem I J ID STATE TEXT
//   end
// The registered message "MikazukiDriverProbeFault", posted to a window of
// Mikazuki, makes that window's procedure write through a null pointer: an
// access violation on Mikazuki's own thread, where the program's own code runs.
// The registered message "MikazukiDriverProbeOpen" makes shell32's
// ShellExecuteW in Mikazuki's process write each address it is asked to open
// to opened.txt (UTF-8, a line each) and open nothing: the banner's address is
// then checked without a browser. The hook writes "ready" to opened.txt first.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const wchar_t kProbeMessage[] = L"MikazukiDriverProbeMenu";
const wchar_t kFaultMessage[] = L"MikazukiDriverProbeFault";
const wchar_t kProbeFile[] = L"menu-probe.txt";
const wchar_t kProbePartial[] = L"menu-probe.part";
const wchar_t kOpenMessage[] = L"MikazukiDriverProbeOpen";
const wchar_t kOpenedFile[] = L"opened.txt";

std::string Utf8(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string ItemText(HMENU menu, int position) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return Utf8(text);
}

void WriteMenu(HWND window) {
    FILE* file = _wfopen(kProbePartial, L"wb");
    if (!file) return;
    HMENU bar = GetMenu(window);
    int count = bar ? GetMenuItemCount(bar) : 0;
    fprintf(file, "bar %d\n", count);
    for (int i = 0; i < count; ++i) {
        RECT r{};
        GetMenuItemRect(window, bar, static_cast<UINT>(i), &r);
        fprintf(file, "baritem %d %ld %ld %ld %ld %s\n", i, r.left, r.top, r.right, r.bottom,
                ItemText(bar, i).c_str());
        HMENU popup = GetSubMenu(bar, i);
        int items = popup ? GetMenuItemCount(popup) : -1;
        fprintf(file, "popup %d %d\n", i, items);
        for (int j = 0; j < items; ++j) {
            fprintf(file, "popupitem %d %d %u %u %s\n", i, j, GetMenuItemID(popup, j),
                    GetMenuState(popup, static_cast<UINT>(j), MF_BYPOSITION),
                    ItemText(popup, j).c_str());
        }
    }
    fprintf(file, "end\n");
    fclose(file);
    MoveFileExW(kProbePartial, kProbeFile, MOVEFILE_REPLACE_EXISTING);
}

WNDPROC originalProcedure;

// Stands in front of the window's own procedure once the fault is asked for.
LRESULT CALLBACK FaultingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT fault = RegisterWindowMessageW(kFaultMessage);
    if (message == fault) {
        // Through a volatile pointer, so that the compiler emits the store.
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }
    return CallWindowProcW(originalProcedure, window, message, wParam, lParam);
}

void AppendLine(const std::string& line) {
    if (FILE* file = _wfopen(kOpenedFile, L"ab")) {
        fprintf(file, "%s\n", line.c_str());
        fclose(file);
    }
}

// Stands in for ShellExecuteW: what would be opened is written down, and
// reported as opened (a value above 32).
HINSTANCE WINAPI WriteDownOpen(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    AppendLine(file ? Utf8(file) : std::string());
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

// Overwrites the start of shell32's ShellExecuteW with a jump to
// WriteDownOpen, in this process only: the program finds the function by
// GetProcAddress, so no import table of its own names it.
bool DivertShellExecute() {
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    auto* target =
        shell ? reinterpret_cast<BYTE*>(GetProcAddress(shell, "ShellExecuteW")) : nullptr;
    if (!target) return false;
    constexpr size_t kJumpSize = 5;  // E9 and a 32-bit displacement from the next instruction
    DWORD oldProtection = 0;
    if (!VirtualProtect(target, kJumpSize, PAGE_EXECUTE_READWRITE, &oldProtection)) return false;
    const auto from = reinterpret_cast<INT_PTR>(target) + static_cast<INT_PTR>(kJumpSize);
    const auto to = reinterpret_cast<INT_PTR>(&WriteDownOpen);
    const auto displacement = static_cast<INT32>(to - from);
    target[0] = 0xE9;
    memcpy(target + 1, &displacement, sizeof displacement);
    VirtualProtect(target, kJumpSize, oldProtection, &oldProtection);
    FlushInstructionCache(GetCurrentProcess(), target, kJumpSize);
    return true;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT probe = RegisterWindowMessageW(kProbeMessage);
    static const UINT fault = RegisterWindowMessageW(kFaultMessage);
    static const UINT open = RegisterWindowMessageW(kOpenMessage);
    static bool diverted = false;
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == probe) {
        WriteMenu(message->hwnd);
    }
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == fault &&
        !originalProcedure) {
        // Not here: Wine swallows an exception raised in a hook. The message
        // goes on to the window, whose procedure is now the faulting one.
        originalProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            message->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FaultingProc)));
    }
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == open && !diverted) {
        diverted = DivertShellExecute();
        AppendLine(diverted ? "ready" : "failed");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
