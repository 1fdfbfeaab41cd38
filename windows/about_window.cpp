// The About window, all of it: its row for the host, the program's title and
// version, the banner that opens the maker's address, and the button that
// closes it.
#include "windows/about_window.h"

#include <iterator>

#include "behaviours/secondary_host.h"
#include "resources/resource.h"
#include "resources/version.h"
#include "state/program_state.h"
#include "state/screen_dpi.h"
#include "toolkit/window_helpers.h"
#include "windows/secondary_windows.h"

namespace mikazuki {

using namespace win;

// The build's address (MIKAZUKI_HOMEPAGE); empty when it has none.
const char kMakerSiteAddress[] = MIKAZUKI_HOMEPAGE;

namespace {

// Its name in the list of secondary windows, and its caption while it is made.
const char kAboutWindowKey[] = "Version";
// The caption it shows once made.
const char kAboutCaption[] = "Version Information";
const char kShellVerb[] = "open";
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
// Above the screen's centre, at 96 dpi.
constexpr int kCentreOffsetY = -100;

// The banner's renderings (draw_resources.py), smallest first: its size at 96
// dpi and 1.5 times that (144 dpi), each drawn afresh, not enlarged. A 400 x 80
// rendering for 192 dpi would add 14 KB to an exe kept under 160 KB, which the
// icons of every size nearly fill: above 144 dpi the larger one is enlarged with
// halftone, which blurs slightly, not blocks.
struct BannerRow {
    WORD bitmap;
    int width;
    int height;
};
constexpr BannerRow kBanners[] = {
    {IDB_BANNER, 200, 40},
    {IDB_BANNER_LARGE, 300, 60},
};

const ControlRow kAboutControls[] = {
    {IDC_BANNER, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BLACKFRAME, 0, 15, 73,
     kBanners[0].width, kBanners[0].height},
    {IDC_ABOUT_CLOSE, "BUTTON", "らじゃ♪", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE,
     249, 73, 88, 40},
    {IDC_ABOUT_TITLE, "STATIC", "Mikazuki", kText, 0, 16, 10, 232, 12},
    {IDC_ABOUT_VERSION_LABEL, "STATIC", "Version", kText, 0, 32, 31, 50, 12},
    {IDC_ABOUT_VERSION, "STATIC", "n", WS_CHILD | WS_VISIBLE | SS_CENTER, WS_EX_STATICEDGE, 80, 30,
     43, 15},
    {IDC_ABOUT_EDITION, "STATIC", "Edition", kText, 0, 130, 31, 50, 12},
};

void ShellOpen(const char* target, const char* parameters) {
    ShellExecuteA(0, kShellVerb, target, parameters, nullptr, SW_SHOWNORMAL);
}

// Without an address the banner opens nothing, as the readme of such a build says.
void OpenMakerSite(HWND) {
    if (kMakerSiteAddress[0] == '\0') return;
    ShellOpen(kMakerSiteAddress, nullptr);
}

void CloseAboutWindow(HWND window) { SendMessageA(window, WM_CLOSE, 0, 0); }

// Nothing drawn here outlives the paint: the bitmap is loaded anew each time.
// The rendering is the smallest one at least the banner's size (else the
// largest), copied as it is when it fits exactly and otherwise stretched with
// halftone averaging, so that no screen gets a blocky, pixel-doubled banner.
void PaintBanner(HWND window) {
    const HWND banner = GetDlgItem(window, IDC_BANNER);
    if (banner == 0) return;  // GetDC(0) would draw on the whole screen
    const int width = Scaled(kBanners[0].width);
    const int height = Scaled(kBanners[0].height);
    const BannerRow* rendering = &kBanners[0];
    while (rendering->width < width && rendering + 1 != std::end(kBanners)) ++rendering;
    const HDC target = GetDC(banner);
    const HDC memory = CreateCompatibleDC(target);
    const HBITMAP bitmap =
        LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(rendering->bitmap));
    SelectObject(memory, bitmap);
    if (rendering->width == width && rendering->height == height) {
        BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(target, HALFTONE);
        SetBrushOrgEx(target, 0, 0, nullptr);  // as HALFTONE asks after the mode is set
        StretchBlt(target, 0, 0, width, height, memory, 0, 0, rendering->width, rendering->height,
                   SRCCOPY);
    }
    ReleaseDC(banner, target);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    PaintBanner(window);
    EndPaint(window, &paint);
}

const CommandRow kAboutCommands[] = {
    // A click on the banner comes as STN_CLICKED, which has BN_CLICKED's value.
    {IDC_ABOUT_CLOSE, true, CloseAboutWindow},
    {IDC_BANNER, true, OpenMakerSite},
};

void InitAboutWindow(HWND window) {
    SetWindowTextA(window, kAboutCaption);
    SetDlgItemTextA(window, IDC_ABOUT_VERSION, program.versionText);
    CentreWindow(window, 0, Scaled(kCentreOffsetY));
}

LRESULT AboutWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            CreateControls(window, kAboutControls, program.aboutFont);
            InitAboutWindow(window);
            return 0;
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_COMMAND:
            RunCommand(window, wParam, kAboutCommands);
            return 0;
        case WM_CLOSE:
            CloseSecondaryWindow(window, 0);
            return 0;
        case WM_DESTROY:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// The host makes it from this row; it shows the program's small icon.
const SecondaryWindowRow kAboutWindowRow = {kAboutWindowKey, kAboutWindowKey,      350, 151, 0,
                                            AboutWindowProc, &program.aboutWindow, true};

}  // namespace mikazuki
