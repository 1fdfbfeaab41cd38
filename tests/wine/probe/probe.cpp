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
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t kProbeMessage[] = L"MikazukiDriverProbeMenu";
const wchar_t kFaultMessage[] = L"MikazukiDriverProbeFault";
const wchar_t kProbeFile[] = L"menu-probe.txt";
const wchar_t kProbePartial[] = L"menu-probe.part";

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

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT probe = RegisterWindowMessageW(kProbeMessage);
    static const UINT fault = RegisterWindowMessageW(kFaultMessage);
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
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
