// What the machine the driver runs on is: Windows or Wine, its version, and
// the settings the scenarios read instead of assuming the test desktop's.
#include <cwchar>

#include "tests/wine/driver/driver.h"

namespace driver {

std::wstring WineVersion() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return L"";
    using GetVersionFunction = const char*(CDECL*)();
    auto get = reinterpret_cast<GetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    if (!get) return L"";
    const char* version = get();
    if (!version) return L"";
    return std::wstring(version, version + strlen(version));
}

bool UnderWine() { return !WineVersion().empty(); }

std::wstring WindowsVersion() {
    // GetVersionEx answers what the program's manifest claims to support;
    // RtlGetVersion answers what the system is.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto get = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                           reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                     : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!get || get(&info) != 0) return L"unknown (no RtlGetVersion)";
    std::wstring text = std::to_wstring(info.dwMajorVersion) + L"." +
                        std::to_wstring(info.dwMinorVersion) + L" build " +
                        std::to_wstring(info.dwBuildNumber);
    if (info.szCSDVersion[0] != L'\0') text += std::wstring(L" ") + info.szCSDVersion;
    return text;
}

void LogMachineFacts() {
    const std::wstring wine = WineVersion();
    Log(L"windows: " + WindowsVersion());
    Log(L"wine: " + (wine.empty() ? std::wstring(L"none") : wine));
    Log(L"windows-bits: " + std::to_wstring(WindowsBits()));
    Log(L"ansi-code-page: " + std::to_wstring(GetACP()));
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = L"";
    if (GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) == 0) {
        wcscpy(locale, L"unknown");
    }
    wchar_t lcid[16];
    swprintf(lcid, 16, L"0x%04lX", static_cast<unsigned long>(GetUserDefaultLCID()));
    Log(std::wstring(L"user-locale: ") + locale + L" (" + lcid + L")");
    Log(L"system-dpi: " + std::to_wstring(SystemDpi()));
    Log(L"screen: " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
        std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
    const RECT work = WorkArea();
    Log(L"work-area: " + std::to_wstring(work.right - work.left) + L"x" +
        std::to_wstring(work.bottom - work.top) + L" at " + std::to_wstring(work.left) + L"," +
        std::to_wstring(work.top));
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

RECT WorkArea() {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return work;
}

}  // namespace driver
