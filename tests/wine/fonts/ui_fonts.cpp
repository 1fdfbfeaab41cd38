// Checks that the fonts Wine's own interface draws with (captions, the taskbar,
// menus, message boxes, icon titles) show Japanese, whatever the locale: each of
// a few Japanese characters, drawn alone in the font, must give a picture of
// its own. A font that cannot show them draws the same box for each.
// Prints one line per font and exits 1 if any of them shows boxes.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const wchar_t kJapanese[] = L"メモ帳買";  // a window title's katakana and kanji
constexpr int kCell = 64;                 // pixels each side, larger than any glyph drawn

struct Row {
    const char* name;
    LOGFONTW font;
};

// The character drawn black on white in a kCell square, as its pixels.
std::vector<DWORD> Picture(HDC dc, const DWORD* bits, wchar_t character) {
    RECT cell = {0, 0, kCell, kCell};
    FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutW(dc, 4, 4, &character, 1);
    GdiFlush();
    return std::vector<DWORD>(bits, bits + kCell * kCell);
}

bool DrawnBlank(const std::vector<DWORD>& picture) {
    for (DWORD pixel : picture) {
        if ((pixel & 0xFFFFFF) != 0xFFFFFF) return false;
    }
    return true;
}

// True when every character of kJapanese draws a picture unlike the others'.
bool ShowsJapanese(const LOGFONTW& logical) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kCell;
    info.bmiHeader.biHeight = -kCell;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HFONT font = CreateFontIndirectW(&logical);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);

    std::vector<std::vector<DWORD>> pictures;
    bool distinct = true;
    for (const wchar_t* character = kJapanese; *character; ++character) {
        std::vector<DWORD> picture = Picture(dc, static_cast<const DWORD*>(bits), *character);
        if (DrawnBlank(picture)) distinct = false;
        for (const std::vector<DWORD>& earlier : pictures) {
            if (earlier == picture) distinct = false;
        }
        pictures.push_back(picture);
    }

    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return distinct;
}

}  // namespace

int wmain() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    LOGFONTW iconTitle = {};
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) ||
        !SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0)) {
        std::printf("ui_fonts: the system's fonts cannot be read (error %lu)\n", GetLastError());
        return 2;
    }
    const Row rows[] = {
        {"caption", metrics.lfCaptionFont}, {"small caption", metrics.lfSmCaptionFont},
        {"menu", metrics.lfMenuFont},       {"status", metrics.lfStatusFont},
        {"message", metrics.lfMessageFont}, {"icon title", iconTitle},
    };
    int failed = 0;
    for (const Row& row : rows) {
        const bool shows = ShowsJapanese(row.font);
        char face[LF_FACESIZE * 3] = "";
        WideCharToMultiByte(CP_UTF8, 0, row.font.lfFaceName, -1, face, sizeof face, nullptr,
                            nullptr);
        std::printf("%-14s %-20s weight %3ld: %s\n", row.name, face, row.font.lfWeight,
                    shows ? "shows Japanese" : "shows boxes");
        if (!shows) ++failed;
    }
    std::printf("ui_fonts: ANSI code page %u, %d of %zu fonts show boxes\n", GetACP(), failed,
                sizeof rows / sizeof rows[0]);
    return failed ? 1 : 0;
}
