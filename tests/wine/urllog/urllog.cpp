// Stands in for the web browser of the tests' Wine prefix: the shell starts it
// with the address to open, and it appends that address to a log file, one
// line per opening (UTF-8). The file is %MIKAZUKI_URL_LOG%, or urls.log beside
// this program when that is not set.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring LogPath() {
    wchar_t path[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"MIKAZUKI_URL_LOG", path, MAX_PATH) > 0) return path;
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring beside = path;
    return beside.substr(0, beside.find_last_of(L'\\') + 1) + L"urls.log";
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += L' ';
        line += argv[i];
    }
    LocalFree(argv);
    line += L'\n';

    int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);
    FILE* file = _wfopen(LogPath().c_str(), L"ab");
    if (!file) return 1;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return 0;
}
