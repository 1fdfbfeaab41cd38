// The scenarios: each plays one road of the program as a user, from start to end.
// To add one, write a function and list it in Scenarios() at the bottom, with
// the target programs it is played against: the test kit runs every row so.
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/sim/dpi_metrics.h"
#include "resources/resource.h"
#include "tests/wine/driver/message_order_scenario.h"
#include "tests/wine/driver/mikazuki_user.h"
#include "tests/wine/marked_windows.h"

namespace driver {
namespace {

// The screen's dpi the program scales its 96-dpi layout to.
constexpr int kBaseDpi = 96;

// The windows' sizes at 96 dpi, and the offsets by which the program moves
// each from the middle of the screen: the main window 150 pixels up and left,
// the About window 100 up. It scales both to the screen's dpi.
constexpr SIZE kMainWindowSize = {425, 300};
constexpr POINT kMainCentreOffset = {-150, -150};
constexpr SIZE kAboutWindowSize = {350, 151};
constexpr POINT kAboutCentreOffset = {0, -100};
constexpr SIZE kMiniWindowSize = {208, 81};

int ScaledTo(int valueAt96, int dpi) { return MulDiv(valueAt96, dpi, kBaseDpi); }

// Along one axis, moved the least so that [low, high) holds it, the far edge
// giving way first: where Mikazuki keeps a window that would leave the work area.
LONG KeptInside(LONG position, LONG size, LONG low, LONG high) {
    if (position + size > high) position = high - size;
    return std::max(position, low);
}

// Where the program puts a window of that 96-dpi size and offset at dpi:
// scaled, centred on the screen, moved by the offset scaled, kept inside the
// work area.

RECT CentredRect(SIZE sizeAt96, POINT offsetAt96, int dpi) {
    const int width = ScaledTo(sizeAt96.cx, dpi);
    const int height = ScaledTo(sizeAt96.cy, dpi);
    const RECT work = WorkArea();
    const LONG left =
        KeptInside((GetSystemMetrics(SM_CXSCREEN) - width) / 2 + ScaledTo(offsetAt96.x, dpi), width,
                   work.left, work.right);
    const LONG top =
        KeptInside((GetSystemMetrics(SM_CYSCREEN) - height) / 2 + ScaledTo(offsetAt96.y, dpi),
                   height, work.top, work.bottom);
    return RECT{left, top, left + width, top + height};
}

RECT MainWindowRect() { return CentredRect(kMainWindowSize, kMainCentreOffset, SystemDpi()); }

// Target windows stand one below the other right of the main window, clear of
// it, inside the work area (the taskbar's edge is the system's to say).
constexpr SIZE kTargetSize = {380, 120};
constexpr LONG kTargetGap = 36;    // between the main window and the targets
constexpr LONG kTargetDrop = 6;    // from the main window's top to the first target's
constexpr LONG kTargetStep = 150;  // from one target's top to the next one's

RECT TargetSlot(int slot) {
    const RECT main = MainWindowRect();
    const LONG left = main.right + kTargetGap;
    const LONG top = main.top + kTargetDrop + kTargetStep * slot;
    const RECT r{left, top, left + kTargetSize.cx, top + kTargetSize.cy};
    const RECT work = WorkArea();
    if (r.left < work.left || r.top < work.top || r.right > work.right || r.bottom > work.bottom) {
        NotRun(L"the work area " + RectText(work) + L" has no room for target window " +
               std::to_wstring(slot) + L" at " + RectText(r) + L", right of the main window");
    }
    return r;
}

// A point clear of every window a scenario puts up: the work area's top right corner.
POINT OutOfTheWay() {
    const RECT work = WorkArea();
    return POINT{work.right - 24, work.top + 20};
}

enum class Height {
    kExact,
    // A list box without LBS_NOINTEGRALHEIGHT shrinks to whole entries of the
    // font it had when it was made (the system font, which depends on the
    // locale): its height is at most the asked one, with room for 6 entries.
    kWholeEntries,
    // A drop-down list's asked height includes the dropped part.
    kDropDown,
};

struct ControlSeen {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    RECT client;  // left, top, right, bottom in the parent's client area
    Height height = Height::kExact;
};

// The main window's controls as a user finds them right after start-up.
const ControlSeen kMainControls[] = {
    {IDC_MAIN_LIST, L"ListBox", L"", {9, 82, 9 + 399, 82 + 109}, Height::kWholeEntries},
    {IDC_SELECTED_TEXT, L"Static", L"選択したウインドウを", {41, 212, 41 + 109, 212 + 12}},
    {IDC_SHOW_RADIO, L"Button", L"表示", {154, 200, 154 + 46, 200 + 15}},
    {IDC_VANISH_RADIO, L"Button", L"消滅", {154, 222, 154 + 51, 222 + 15}},
    {IDC_ACTION_BUTTON, L"Button", L"させる", {208, 203, 208 + 167, 203 + 32}},
    {IDC_CAPTURE_CHECK, L"Button", L"ハンドルを取得する", {18, 10, 18 + 146, 10 + 62}},
    {IDC_HINT_1, L"Static", L"←をチェックした状態で、", {168, 13, 168 + 126, 13 + 12}},
    {IDC_HINT_2,
     L"Static",
     L"操作したいウインドウ（コントロール）の上に",
     {168, 28, 168 + 219, 28 + 12}},
    {IDC_HINT_3, L"Static", L"マウスカーソルを持っていって、", {168, 42, 168 + 162, 42 + 12}},
    {IDC_HINT_4, L"Static", L"Enterを押してください", {168, 57, 168 + 112, 57 + 12}},
};

const ControlSeen kMiniControls[] = {
    {IDC_MINI_LIST, L"ComboBox", L"", {68, 1, 68 + 131, 1 + 56}, Height::kDropDown},
    {IDC_MINI_SHOW, L"Button", L"表示", {2, 3, 2 + 61, 3 + 25}},
    {IDC_MINI_HIDE, L"Button", L"非表示", {2, 31, 2 + 61, 31 + 25}},
};

const ControlSeen kAboutControls[] = {
    {IDC_BANNER, L"Static", L"", {15, 73, 15 + 200, 73 + 40}},
    {IDC_ABOUT_CLOSE, L"Button", L"らじゃ♪", {249, 73, 249 + 88, 73 + 40}},
    {IDC_ABOUT_TITLE, L"Static", L"Mikazuki", {16, 10, 16 + 232, 10 + 12}},
    {IDC_ABOUT_VERSION_LABEL, L"Static", L"Version", {32, 31, 32 + 50, 31 + 12}},
    {IDC_ABOUT_VERSION, L"Static", L"" MIKAZUKI_EXPECTED_VERSION, {80, 30, 80 + 43, 30 + 15}},
    {IDC_ABOUT_EDITION, L"Static", L"Edition", {130, 31, 130 + 50, 31 + 12}},
};

// A place and size of the 96-dpi layout as the program makes it at dpi: left,
// top, width and height each scaled.
RECT ScaledRect(const RECT& r, int dpi) {
    const int left = MulDiv(r.left, dpi, kBaseDpi);
    const int top = MulDiv(r.top, dpi, kBaseDpi);
    return RECT{left, top, left + MulDiv(r.right - r.left, dpi, kBaseDpi),
                top + MulDiv(r.bottom - r.top, dpi, kBaseDpi)};
}

// Height of a list box entry in the system font, which a list box is made
// whole entries of.
int SystemFontEntryHeight() {
    HWND list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    DestroyWindow(list);
    return height;
}

// Width of a text in the program's font at dpi, made with its CreateFontA
// arguments: from another process WM_GETFONT answers 0.
int ProgramFontTextWidth(const wchar_t* text, int dpi) {
    HFONT font = CreateFontW(MulDiv(-12, dpi, kBaseDpi), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             SHIFTJIS_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                             FF_SWISS | DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    const BOOL measured =
        GetTextExtentPoint32W(screen, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    if (!measured || font == nullptr) Fail(L"cannot measure a text in the program's font");
    return size.cx;
}

// Each control of a window: there, visible, of its class, with its text, at
// its place (the 96-dpi one scaled to dpi), inside the window's client area;
// away from 96 dpi a text at least as wide as its text too.
template <size_t N>
void CheckControls(HWND window, const ControlSeen (&controls)[N], int dpi = kBaseDpi) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    for (const ControlSeen& c : controls) {
        std::wstring name = L"control " + std::to_wstring(c.id);
        HWND control = GetDlgItem(window, c.id);
        ExpectTrue(name + L" exists and is visible",
                   control != nullptr && IsWindowVisible(control));
        ExpectEqual(name + L" class", c.className, ClassOf(control));
        ExpectEqual(name + L" text", c.text, ControlText(window, c.id));
        RECT r = WindowRect(control);
        OffsetRect(&r, -origin.x, -origin.y);
        ExpectTrue(
            name + L" at " + RectText(r) + L" lies inside the client area " + RectText(client),
            r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                r.bottom <= client.bottom);
        RECT expected = ScaledRect(c.client, dpi);
        if (c.height == Height::kWholeEntries) {
            int entry = static_cast<int>(SendTo(control, LB_GETITEMHEIGHT, 0, 0));
            RECT inside{};
            GetClientRect(control, &inside);
            int rows = entry > 0 ? inside.bottom / entry : 0;
            ExpectTrue(name + L" is " + std::to_wstring(r.bottom - r.top) +
                           L" px high, no more than asked, and shows " + std::to_wstring(rows) +
                           L" entries of " + std::to_wstring(entry) + L" px (6 or more)",
                       r.bottom <= expected.bottom && rows >= 6);
            const int systemEntry = SystemFontEntryHeight();
            ExpectTrue(name + L" is " + std::to_wstring(inside.bottom) +
                           L" px inside its edge: whole entries of the system font's " +
                           std::to_wstring(systemEntry) + L" px",
                       systemEntry > 0 && inside.bottom % systemEntry == 0);
            expected.bottom = r.bottom;
        } else if (c.height == Height::kDropDown) {
            ExpectTrue(name + L" (closed) is no higher than asked", r.bottom <= expected.bottom);
            expected.bottom = r.bottom;
        }
        if (dpi != kBaseDpi && std::wstring(c.className) == L"Static" && c.text[0] != L'\0') {
            const int text = ProgramFontTextWidth(c.text, dpi);
            const int scaled = expected.right - expected.left;
            const int width = r.right - r.left;
            ExpectTrue(name + L" is " + std::to_wstring(width) + L" px wide: its text's " +
                           std::to_wstring(text) + L" px and its scaled " +
                           std::to_wstring(scaled) + L" px at least",
                       width >= text && width >= scaled);
            expected.right = expected.left + width;
        }
        ExpectEqual(name + L" place in the client area", RectText(expected), RectText(r));
    }
}

struct MenuSeen {
    const wchar_t* text;
    std::vector<std::pair<UINT, const wchar_t*>> items;  // command id, text
};

const MenuSeen kMenuBar[] = {
    {L"ウインドウ", {{IDM_MINI_WINDOW, L"縮小"}, {IDM_TRAY, L"タスクトレイに格納"}}},
    {L"ソフトについて", {{IDM_ABOUT, L"Version情報"}}},
};

// The menu bar as the main window carries it: texts, command ids, and every
// item enabled and without a check mark.
void CheckMenuBar(const Mikazuki& m) {
    ExpectTrue(L"the main window has a menu bar", GetMenu(m.main) != nullptr);
    std::vector<MenuBarItemSeen> bar = ReadMenuBar(m);
    ExpectEqual(L"menu bar items", static_cast<long long>(std::size(kMenuBar)),
                static_cast<long long>(bar.size()));
    for (size_t i = 0; i < std::size(kMenuBar); ++i) {
        std::wstring name = L"menu bar item " + std::to_wstring(i);
        ExpectEqual(name, kMenuBar[i].text, bar[i].text);
        ExpectEqual(name + L" items", static_cast<long long>(kMenuBar[i].items.size()),
                    static_cast<long long>(bar[i].items.size()));
        for (size_t j = 0; j < kMenuBar[i].items.size(); ++j) {
            std::wstring item = name + L", item " + std::to_wstring(j);
            ExpectEqual(item, kMenuBar[i].items[j].second, bar[i].items[j].text);
            ExpectEqual(item + L" command", kMenuBar[i].items[j].first, bar[i].items[j].id);
            ExpectEqual(item + L" state", 0, bar[i].items[j].state);
        }
    }
    if (bar.size() == 2) {
        ExpectTrue(L"ウインドウ stands left of ソフトについて",
                   bar[0].rect.right <= bar[1].rect.left && bar[0].rect.top == bar[1].rect.top);
    }
}

// Everything a user sees of a freshly started main window.
void CheckFreshMainWindow(const Mikazuki& m) {
    Step(L"read the fresh main window");
    ExpectEqual(L"caption", kMainCaption, CaptionOf(m.main));
    ExpectEqual(L"place and size", RectText(MainWindowRect()), RectText(WindowRect(m.main)));
    CheckControls(m.main, kMainControls, SystemDpi());
    ExpectEqual(L"表示 checked", BST_CHECKED, ButtonCheck(m.main, IDC_SHOW_RADIO));
    ExpectEqual(L"消滅 not checked", BST_UNCHECKED, ButtonCheck(m.main, IDC_VANISH_RADIO));
    ExpectEqual(L"capture box not checked", BST_UNCHECKED, ButtonCheck(m.main, IDC_CAPTURE_CHECK));
    ExpectEqual(L"entries in the list", 0, ListCount(m.main, IDC_MAIN_LIST));
    CheckMenuBar(m);
}

TargetRow Target(const std::wstring& title, int slot) { return {title, TargetSlot(slot)}; }

// ---- Scenarios ---------------------------------------------------------------

void StartAndClose() {
    Mikazuki m = StartMikazuki();
    ExpectEqual(L"class of the main window", L"NORMAL0", ClassOf(m.main));
    CheckMenuBar(m);
    CloseMikazukiByUser(m);
    ExpectTrue(L"the main window is gone", !IsWindow(m.main));
}

void FreshStart() {
    Mikazuki m = StartMikazuki();
    CheckFreshMainWindow(m);
    CloseMikazukiByUser(m);
}

void Capture() {
    const std::wstring title = L"三日月の的 Target";
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets({Target(title, 0)});
    CaptureByUser(m, t.windows[0], title, 0);
    ExpectTrue(L"the captured window is still visible", IsWindowVisible(t.windows[0]) != FALSE);
    CloseMikazukiByUser(m);
}

void HideAndShow() {
    // The first title holds the separator followed by a number: read from its
    // first separator, its entry would name entry 1, the other window.
    const std::wstring tricky = std::wstring(L"x") + kSeparator + L"1 copy";
    const std::wstring plain = L"Plain target";
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets({Target(tricky, 0), Target(plain, 1)});
    HWND trickyWindow = t.windows[0];
    HWND plainWindow = t.windows[1];
    CaptureByUser(m, trickyWindow, tricky, 0);
    CaptureByUser(m, plainWindow, plain, 1);

    struct Press {
        int entry;
        bool show;
        HWND target;
        HWND bystander;  // the other captured window, which must not change
    };
    const Press presses[] = {
        {0, false, trickyWindow, plainWindow},
        {0, true, trickyWindow, plainWindow},
        {1, false, plainWindow, trickyWindow},
        {1, true, plainWindow, trickyWindow},
    };
    for (const Press& p : presses) ShowOrHideByUser(m, p.entry, p.show, p.target, p.bystander);
    CloseMikazukiByUser(m);
}

// Two targets with these titles, captured into entries 0 and 1 and hidden.
Targets CaptureAndHideTwo(const Mikazuki& m, const std::wstring& first,
                          const std::wstring& second) {
    Targets t = StartTargets({Target(first, 0), Target(second, 1)});
    CaptureByUser(m, t.windows[0], first, 0);
    CaptureByUser(m, t.windows[1], second, 1);
    ShowOrHideByUser(m, 0, false, t.windows[0], t.windows[1]);
    ShowOrHideByUser(m, 1, false, t.windows[1], nullptr);
    return t;
}

// How long the captured windows may take to come back once Mikazuki has gone.
constexpr DWORD kShownAgainMs = 3000;

void ExpectNoMarkLeft(const std::wstring& when);  // with the forced end's scenarios

void RestoreOnExit() {
    const std::wstring first = L"隠れる窓 one";
    const std::wstring second = L"隠れる窓 two";
    ExpectNoMarkLeft(L"before the start");
    // Earlier scenarios' forced ends in this Wine session left their adds.
    ExpectTrue(L"no hide mark's name left in the atom table before the start",
               marked::DeleteLeftNames());
    Mikazuki m = StartMikazuki();
    Targets t = CaptureAndHideTwo(m, first, second);
    ExpectTrue(L"both targets hidden",
               !IsWindowVisible(t.windows[0]) && !IsWindowVisible(t.windows[1]));
    CloseMikazukiByUser(m);
    // Mikazuki asks another program's thread to show a window without waiting
    // for it: the windows may come back just after Mikazuki has gone. (A
    // 64-bit program under Wine 8 takes some 80 ms to activate a window whose
    // handle has its top bit set, and only then shows the next one.)
    WaitFor(
        L"both targets are shown again",
        [&] { return IsWindowVisible(t.windows[0]) && IsWindowVisible(t.windows[1]); },
        kShownAgainMs);
    ExpectNoMarkLeft(L"after the clean exit");
    // So the next start reads no window at all.
    ExpectTrue(L"the clean exit deleted its adds of the marks' names", !marked::NamesInAtomTable());
}

// A window whose handle has its top bit set: Mikazuki (32-bit) holds it as
// 0x8xxxxxxx, a 64-bit program as 0xFFFFFFFF8xxxxxxx; the success message shows
// it unsigned, and the entry still acts on that window alone.
void HighHandles() {
    const std::wstring high = L"上の桁が立つ窓";
    const std::wstring plain = L"並の窓";
    Mikazuki m = StartMikazuki();
    TargetRow highRow = Target(high, 0);
    highRow.highHandle = true;
    Targets t = StartTargets({highRow, Target(plain, 1)});
    HWND highWindow = t.windows[0];
    HWND plainWindow = t.windows[1];
    const auto number = static_cast<UINT32>(reinterpret_cast<UINT_PTR>(highWindow));
    ExpectTrue(L"the handle " + HandleNumber(highWindow) + L" has its top bit set",
               (number & 0x80000000u) != 0);
    const unsigned long long held =
        ProgramBits(*t.process) == 64 ? HandleAs64Bit(highWindow) : number;
    ExpectEqual(L"the handle as the target program holds it", std::to_wstring(held),
                std::to_wstring(t.handlesSeenByTarget[0]));

    CaptureByUser(m, highWindow, high, 0);
    CaptureByUser(m, plainWindow, plain, 1);
    ShowOrHideByUser(m, 0, false, highWindow, plainWindow);
    ShowOrHideByUser(m, 0, true, highWindow, plainWindow);
    ShowOrHideByUser(m, 1, false, plainWindow, highWindow);
    ShowOrHideByUser(m, 0, false, highWindow, plainWindow);
    CloseMikazukiByUser(m);
    WaitFor(
        L"both targets are shown again",
        [&] { return IsWindowVisible(highWindow) && IsWindowVisible(plainWindow); }, kShownAgainMs);
}

void KeepVisible() {
    Mikazuki m = StartMikazuki();
    MinimizeAndExpectBack(m);
    CloseMikazukiByUser(m);
}

void MainWindowScreenshot() {
    const std::wstring titles[] = {L"メモ帳 - 買い物リスト", L"Calculator",
                                   std::wstring(L"Notes ") + kSeparator + L" draft"};
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets({Target(titles[0], 0), Target(titles[1], 1), Target(titles[2], 2)});
    for (int i = 0; i < 3; ++i) CaptureByUser(m, t.windows[i], titles[i], i);
    PickEntry(m, 1);
    // Move the cursor out of the picture.
    MoveMouse(OutOfTheWay());
    TakeScreenshot(L"main_window", WindowRect(m.main));
    CloseMikazukiByUser(m);
}

// Where the cursor rests so that the icon's tip goes: below the main window,
// in the middle of the work area's width.
POINT AwayFromTheTray() {
    const RECT work = WorkArea();
    return POINT{(work.left + work.right) / 2,
                 std::min(MainWindowRect().bottom + 150, work.bottom - 40)};
}

// The tray icon's picture: around the icon, with room for its tip, inside the screen.
constexpr SIZE kTrayShotSize = {300, 80};

RECT TrayShot(const RECT& icon) {
    const POINT centre = Centre(icon);
    const LONG width = kTrayShotSize.cx;
    const LONG height = kTrayShotSize.cy;
    const LONG left =
        std::clamp<LONG>(centre.x - width / 2, 0, GetSystemMetrics(SM_CXSCREEN) - width);
    const LONG top =
        std::clamp<LONG>(centre.y - height / 2, 0, GetSystemMetrics(SM_CYSCREEN) - height);
    return RECT{left, top, left + width, top + height};
}

bool HasExStyle(HWND window, DWORD style) {
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & style) == style;
}

// Distinct colours in a screen rectangle: a picture has many, a blank few.
size_t ColoursIn(const RECT& r) {
    std::vector<DWORD> colours = GrabScreen(r).data;
    std::sort(colours.begin(), colours.end());
    return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// The size of the font file that really draws a face name: a replaced name
// is reported back as asked, so the file tells which font it is.
DWORD FontFileSize(const wchar_t* asked, BYTE charset) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, asked);
    HGDIOBJ old = SelectObject(screen, font);
    DWORD size = GetFontData(screen, 0, 0, nullptr, 0);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return size;
}

std::wstring FirstLine(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return L"";
    char line[512] = "";
    bool got = fgets(line, sizeof line, file) != nullptr;
    fclose(file);
    if (!got) return L"";
    wchar_t wide[512] = L"";
    MultiByteToWideChar(CP_UTF8, 0, line, -1, wide, 512);
    std::wstring text = wide;
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

// The harness itself, as the other scenarios rely on it: the desktop, the
// fonts and the browser stand-in of the prefix that the tests make (the one
// that gives --url-log). Any other machine is reported as it is, with what
// every scenario needs of it.
void PrefixCheck() {
    const bool harness = !Opts().urlLog.empty();
    Step(L"the machine");
    LogMachineFacts();
    const RECT work = WorkArea();
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT inside{};
    ExpectTrue(L"the work area " + RectText(work) + L" lies on the screen " + RectText(screen),
               IntersectRect(&inside, &work, &screen) && EqualRect(&inside, &work));
    HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    ExpectTrue(L"a taskbar is shown", taskbar != nullptr && IsWindowVisible(taskbar));
    if (Opts().dpi != 0) ExpectEqual(L"the screen's dpi", Opts().dpi, SystemDpi());
    if (harness) {
        Step(L"the shell desktop");
        ExpectEqual(L"screen width", 1024, GetSystemMetrics(SM_CXSCREEN));
        ExpectEqual(L"screen height", 768, GetSystemMetrics(SM_CYSCREEN));
    }

    Step(L"fonts");
    DWORD marlett = FontFileSize(L"Marlett", SYMBOL_CHARSET);
    DWORD fallback = FontFileSize(L"No such font here", ANSI_CHARSET);
    ExpectTrue(L"Marlett, the caption buttons' font, is installed (not the fallback font)",
               marlett != GDI_ERROR && marlett != fallback);
    const DWORD program = FontFileSize(L"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET);
    Log(L"  the font file drawing ＭＳ Ｐゴシック: " + std::to_wstring(program) + L" bytes" +
        (program == fallback ? L" (the fallback font's)" : L""));
    if (harness) {
        DWORD ipa = FontFileSize(L"IPAPGothic", SHIFTJIS_CHARSET);
        ExpectTrue(L"IPAPGothic is installed", ipa != GDI_ERROR && ipa > 0);
        ExpectEqual(L"size of the font file drawing ＭＳ Ｐゴシック (IPAPGothic's)", ipa, program);
    } else {
        NotChecked(
            L"the test prefix's 1024 x 768 desktop, its IPAPGothic for ＭＳ Ｐゴシック and "
            L"its browser stand-in: no --url-log, so this is not that prefix");
        return;
    }

    Step(L"opening a web address reaches the browser stand-in");
    const wchar_t address[] = L"http://example.org/mikazuki-harness-check";
    DeleteFileW(Opts().urlLog.c_str());
    HINSTANCE result = ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
    ExpectTrue(L"ShellExecuteW reports success", reinterpret_cast<INT_PTR>(result) > 32);
    WaitFor(L"the browser stand-in logs an address",
            [&] { return !FirstLine(Opts().urlLog).empty(); });
    ExpectEqual(L"logged address", address, FirstLine(Opts().urlLog));
}

// ---- Tray mode and the secondary windows -----------------------------------

void Tray() {
    Mikazuki m = StartMikazuki();
    RECT normal = WindowRect(m.main);
    TrayWatch tray = WatchTray(m);
    ChooseMenuItem(m, 0, 1);
    WaitFor(L"the main window is hidden", [&] { return !IsWindowVisible(m.main); });
    RECT icon = WaitForTrayIcon(tray);
    ExpectEqual(L"the icon's tip", L"Sandglass", TrayTipAt(icon));
    TakeScreenshot(L"tray_icon", TrayShot(icon));
    ExpectStays(
        L"the main window stays hidden", [&] { return !IsWindowVisible(m.main); }, 400);

    Step(L"right click on the icon: nothing happens");
    RightClick(Centre(icon));
    ExpectStays(
        L"the main window stays hidden and the icon stays",
        [&] {
            RECT now = TrayIconNow(tray);
            return !IsWindowVisible(m.main) && !IsRectEmpty(&now);
        },
        600);

    Step(L"left click on the icon: the main window comes back");
    Click(Centre(icon));
    WaitFor(L"the main window is shown at its old place", [&] {
        return IsWindowVisible(m.main) && RectText(WindowRect(m.main)) == RectText(normal);
    });
    WaitFor(
        L"the main window is the active window", [&] { return GetForegroundWindow() == m.main; },
        3000);
    MoveMouse(AwayFromTheTray());
    WaitForNoTrayIcon(tray);
    // The keep-visible timer runs again.
    MinimizeAndExpectBack(m);
    CloseMikazukiByUser(m);
}

void TaskbarRestart() {
    Mikazuki m = StartMikazuki();
    RECT normal = WindowRect(m.main);
    TrayWatch tray = WatchTray(m);
    const UINT created = RegisterWindowMessageW(L"TaskbarCreated");

    Step(L"a restarted taskbar announces itself while the main window is shown");
    PostMessageW(HWND_BROADCAST, created, 0, 0);
    WaitFor(L"the main window goes into the tray", [&] { return !IsWindowVisible(m.main); });
    RECT icon = WaitForTrayIcon(tray);
    ExpectEqual(L"the icon's tip", L"Sandglass", TrayTipAt(icon));
    MoveMouse(AwayFromTheTray());

    Step(L"the same announcement while in the tray");
    PostMessageW(HWND_BROADCAST, created, 0, 0);
    ExpectStays(
        L"the main window stays hidden", [&] { return !IsWindowVisible(m.main); }, 500);
    RECT again = TrayIconNow(tray);
    ExpectEqual(L"one icon, where it was", RectText(icon), RectText(again));

    Step(L"left click on the icon");
    Click(Centre(icon));
    WaitFor(L"the main window is shown at its old place", [&] {
        return IsWindowVisible(m.main) && RectText(WindowRect(m.main)) == RectText(normal);
    });
    MoveMouse(AwayFromTheTray());
    WaitForNoTrayIcon(tray);
    CloseMikazukiByUser(m);
}

void MiniWindow() {
    const std::wstring tricky = std::wstring(L"x") + kSeparator + L"1 copy";
    const std::wstring plain = L"小さな窓の的";
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets({Target(tricky, 0), Target(plain, 1)});
    CaptureByUser(m, t.windows[0], tricky, 0);
    CaptureByUser(m, t.windows[1], plain, 1);
    RECT normal = WindowRect(m.main);

    ChooseMenuItem(m, 0, 0);
    HWND mini = WaitForSecondaryWindow(m, L"縮小");
    Step(L"read the mini window");
    WaitFor(L"the main window is hidden", [&] { return !IsWindowVisible(m.main); });
    // The host disables its owner only once the mini window is shown.
    WaitFor(L"the main window is disabled", [&] { return !IsWindowEnabled(m.main); });
    const int dpi = SystemDpi();
    RECT place{normal.left, normal.top, normal.left + ScaledTo(kMiniWindowSize.cx, dpi),
               normal.top + ScaledTo(kMiniWindowSize.cy, dpi)};
    ExpectEqual(L"the mini window at the main window's corner", RectText(place),
                RectText(WindowRect(mini)));
    ExpectTrue(L"the mini window is topmost", HasExStyle(mini, WS_EX_TOPMOST));
    ExpectTrue(L"the mini window is a tool window", HasExStyle(mini, WS_EX_TOOLWINDOW));
    CheckControls(mini, kMiniControls, dpi);
    std::vector<std::wstring> listed = ListTexts(m.main, IDC_MAIN_LIST);
    std::vector<std::wstring> offered = ComboTexts(mini, IDC_MINI_LIST);
    ExpectEqual(L"entries of the drop-down list", static_cast<long long>(listed.size()),
                static_cast<long long>(offered.size()));
    for (size_t i = 0; i < listed.size() && i < offered.size(); ++i) {
        ExpectEqual(L"drop-down entry " + std::to_wstring(i), listed[i], offered[i]);
    }
    ExpectEqual(L"no entry chosen yet", CB_ERR,
                SendTo(GetDlgItem(mini, IDC_MINI_LIST), CB_GETCURSEL, 0, 0));

    struct Press {
        int entry;
        int button;
        HWND target;
        bool visibleAfter;
        HWND bystander;
    };
    const Press presses[] = {
        {1, IDC_MINI_HIDE, t.windows[1], false, t.windows[0]},
        {1, IDC_MINI_SHOW, t.windows[1], true, t.windows[0]},
        {0, IDC_MINI_HIDE, t.windows[0], false, t.windows[1]},
        {0, IDC_MINI_SHOW, t.windows[0], true, t.windows[1]},
    };
    for (const Press& p : presses) {
        Step(L"choose entry " + std::to_wstring(p.entry) + L" and press " +
             ControlText(mini, p.button));
        PickMiniEntry(m, mini, p.entry);
        if (p.entry == 1 && p.button == IDC_MINI_HIDE) {
            TakeScreenshot(L"mini_window", WindowRect(mini));
        }
        bool bystanderVisible = IsWindowVisible(p.bystander) != FALSE;
        Click(Centre(ControlRect(mini, p.button)));
        ExpectShownOrHidden(p.target, p.visibleAfter, p.bystander, bystanderVisible);
    }

    Step(L"close the mini window with its close box");
    Click(CloseBoxPoint(mini));
    WaitFor(L"the mini window is gone", [&] { return !IsWindow(mini); });
    WaitFor(L"the main window is shown at its old place", [&] {
        return IsWindowVisible(m.main) && RectText(WindowRect(m.main)) == RectText(normal);
    });
    ExpectTrue(L"the main window is enabled", IsWindowEnabled(m.main) != FALSE);
    MinimizeAndExpectBack(m);
    CloseMikazukiByUser(m);
}

void CaptureIntoMini() {
    const std::wstring first = L"先の窓";
    const std::wstring second = L"後の窓";
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets({Target(first, 0), Target(second, 1)});
    CaptureByUser(m, t.windows[0], first, 0);

    Step(L"check the capture box, then open the mini window");
    CheckCaptureBox(m);
    ChooseMenuItem(m, 0, 0);
    HWND mini = WaitForSecondaryWindow(m, L"縮小");
    ExpectEqual(L"the capture box is still checked", BST_CHECKED,
                ButtonCheck(m.main, IDC_CAPTURE_CHECK));
    ExpectEqual(L"entries of the drop-down list", 1, ComboCount(mini, IDC_MINI_LIST));

    Step(L"capture " + Quote(second) + L" while the mini window is open");
    MessageBoxSeen box = PointAndPressEnter(m, t.windows[1]);
    const std::wstring label = second + kSeparator + L"1";
    ExpectEqual(L"entries of the drop-down list", 2, ComboCount(mini, IDC_MINI_LIST));
    ExpectEqual(L"the drop-down list's new last entry", label, ComboText(mini, IDC_MINI_LIST, 1));
    ExpectEqual(L"entries of the main list", 2, ListCount(m.main, IDC_MAIN_LIST));
    ExpectEqual(L"the main list's new last entry", label, ListText(m.main, IDC_MAIN_LIST, 1));
    CloseMessageBoxWithEnter(box);

    Step(L"close the mini window");
    Click(CloseBoxPoint(mini));
    WaitFor(L"the main window is shown again", [&] { return IsWindowVisible(m.main) != FALSE; });
    ExpectEqual(L"entries of the main list", 2, ListCount(m.main, IDC_MAIN_LIST));
    CloseMikazukiByUser(m);
}

void About() {
    // With the prefix's browser stand-in, the address goes all the way through
    // the shell; without it, Mikazuki's own ShellExecuteW writes it down and
    // opens nothing, so that no browser of the user's starts.
    const bool standIn = !Opts().urlLog.empty();
    if (standIn) DeleteFileW(Opts().urlLog.c_str());
    Mikazuki m = StartMikazuki();
    if (!standIn) DivertOpening(m);
    auto opened = [&] { return standIn ? FirstLine(Opts().urlLog) : FirstAddressOpened(); };
    ChooseMenuItem(m, 1, 0);
    HWND about = WaitForSecondaryWindow(m, L"Version Information");
    Step(L"read the About window");
    ExpectEqual(L"place: centred, 100 pixels above the middle",
                RectText(CentredRect(kAboutWindowSize, kAboutCentreOffset, SystemDpi())),
                RectText(WindowRect(about)));
    ExpectTrue(L"the main window stays visible", IsWindowVisible(m.main) != FALSE);
    WaitFor(L"the main window is disabled", [&] { return !IsWindowEnabled(m.main); });
    CheckControls(about, kAboutControls, SystemDpi());
    RECT banner = ControlRect(about, IDC_BANNER);
    WaitFor(
        L"the banner shows a picture (many colours)", [&] { return ColoursIn(banner) >= 8; }, 3000);
    TakeScreenshot(L"about_window", WindowRect(about));

    // The build's address, ASCII by the build's own check; none: nothing opens.
    const char homepage[] = MIKAZUKI_EXPECTED_HOMEPAGE;
    const std::wstring expected(homepage, homepage + sizeof homepage - 1);
    Step(L"click the banner");
    Click(Centre(banner));
    if (expected.empty()) {
        ExpectStays(
            L"with no address in the build, nothing is opened", [&] { return opened().empty(); },
            1000);
    } else {
        WaitFor(L"the browser is asked to open an address", [&] { return !opened().empty(); });
        ExpectEqual(L"the address opened", expected, opened());
    }
    ExpectStays(
        L"the About window stays open", [&] { return IsWindowVisible(about) != FALSE; }, 300);

    Step(L"press らじゃ♪");
    Click(Centre(ControlRect(about, IDC_ABOUT_CLOSE)));
    WaitFor(L"the About window is gone", [&] { return !IsWindow(about); });
    ExpectTrue(L"the main window is enabled", IsWindowEnabled(m.main) != FALSE);
    Step(L"the main window takes input again");
    CheckCaptureBox(m);
    Click(Centre(ControlRect(m.main, IDC_CAPTURE_CHECK)));
    WaitFor(L"the capture box is unchecked again",
            [&] { return ButtonCheck(m.main, IDC_CAPTURE_CHECK) == BST_UNCHECKED; });
    CloseMikazukiByUser(m);
}

// ---- The system dpi -----------------------------------------------------------

// The dpi the layout is checked at: the --dpi the prefix was made with (144
// for wine144_scaled_layout), else the one this machine has.
int LayoutDpi() { return Opts().dpi != 0 ? Opts().dpi : SystemDpi(); }

int Scaled(int valueAt96) { return ScaledTo(valueAt96, LayoutDpi()); }

// A window of the 96-dpi size scaled, centred on the screen, then moved by the
// offset scaled.
void ExpectScaledAndCentred(const std::wstring& name, HWND window, SIZE sizeAt96,
                            POINT offsetAt96) {
    ExpectEqual(name +
                    L": its 96-dpi size scaled, centred, moved by the offset scaled, "
                    L"kept inside the work area " +
                    RectText(WorkArea()),
                RectText(CentredRect(sizeAt96, offsetAt96, LayoutDpi())),
                RectText(WindowRect(window)));
}

// Wine's caption, menu and list-entry metrics at dpi, which the simulated
// desktop copies. Windows draws its own theme's: those are logged, not checked.
void CheckMetrics(int dpi) {
    const int entry = SystemFontEntryHeight();
    const std::wstring seen = L"caption " + std::to_wstring(GetSystemMetrics(SM_CYCAPTION)) +
                              L", tool caption " +
                              std::to_wstring(GetSystemMetrics(SM_CYSMCAPTION)) + L", menu bar " +
                              std::to_wstring(GetSystemMetrics(SM_CYMENU)) + L", frame " +
                              std::to_wstring(GetSystemMetrics(SM_CXFIXEDFRAME)) +
                              L", list entry " + std::to_wstring(entry);
    const sim::DpiMetrics* metrics = nullptr;
    for (const sim::DpiMetrics& row : sim::kDpiMetrics) {
        if (row.dpi == dpi) metrics = &row;
    }
    if (!UnderWine()) {
        NotChecked(
            L"the system metrics against the simulated desktop's, which are Wine's: this "
            L"Windows's theme draws its own (" +
            seen + L")");
        return;
    }
    if (!metrics && Opts().dpi == 0) {
        NotChecked(L"the system metrics at " + std::to_wstring(dpi) +
                   L" dpi: the simulated desktop has none for it (" + seen + L")");
        return;
    }
    Step(L"Wine's metrics at this dpi are the simulated desktop's");
    if (!metrics) Fail(L"the simulated desktop has no metrics at this dpi");
    ExpectEqual(L"caption", metrics->captionHeight, GetSystemMetrics(SM_CYCAPTION));
    ExpectEqual(L"tool window's caption", metrics->toolCaptionHeight,
                GetSystemMetrics(SM_CYSMCAPTION));
    ExpectEqual(L"menu bar", metrics->menuBarHeight, GetSystemMetrics(SM_CYMENU));
    ExpectEqual(L"frame", 3, GetSystemMetrics(SM_CXFIXEDFRAME));
    ExpectEqual(L"a list box's entry in the system font",
                GetACP() == 932 ? metrics->japaneseSystemFontListItemHeight
                                : metrics->systemFontListItemHeight,
                entry);
}

// Three windows to capture, clear of the main window: one below the other on
// its right where the work area has room (a large screen), else side by side
// below it (the main window at 192 dpi on 1024 x 768 leaves only a strip).
RECT LayoutTargetSlot(const RECT& main, int slot) {
    constexpr LONG kGap = 40;
    constexpr LONG kWidth = 380;
    constexpr LONG kHeight = 120;
    constexpr LONG kStep = 150;
    constexpr int kSlots = 3;
    const RECT work = WorkArea();
    const auto inside = [&](const RECT& r) {
        return r.left >= work.left && r.top >= work.top && r.right <= work.right &&
               r.bottom <= work.bottom;
    };
    const LONG top = main.top + kStep * slot;
    const RECT right{main.right + kGap, top, main.right + kGap + kWidth, top + kHeight};
    const RECT lastRight{right.left, main.top + kStep * (kSlots - 1), right.right,
                         main.top + kStep * (kSlots - 1) + kHeight};
    if (inside(lastRight)) return right;
    const LONG width = (work.right - work.left) / kSlots - 4;
    const LONG below = main.bottom + 4;
    const RECT under{work.left + (width + 4) * slot, below, work.left + (width + 4) * slot + width,
                     std::min<LONG>(below + kHeight, work.bottom)};
    if (under.bottom - under.top < kHeight / 2) {
        NotRun(L"the work area " + RectText(work) + L" has room for no target window beside " +
               L"or below the main window " + RectText(main));
    }
    return under;
}

// A picture drawn into a context of the screen's kind at the given size, as
// Mikazuki draws its banner: copied at its own size, else stretched with halftone.
Pixels DrawnLikeTheBanner(HBITMAP picture, int pictureWidth, int pictureHeight, int width,
                          int height, bool stretched) {
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HDC source = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP canvas = CreateTopDownDib(screen, width, height, &bits);
    HGDIOBJ oldCanvas = SelectObject(target, canvas);
    HGDIOBJ oldPicture = SelectObject(source, picture);
    if (stretched) {
        SetStretchBltMode(target, HALFTONE);
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, 0, 0, width, height, source, 0, 0, pictureWidth, pictureHeight, SRCCOPY);
    } else {
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
    }
    GdiFlush();
    Pixels pixels = PixelsOf(bits, RECT{0, 0, width, height});
    SelectObject(source, oldPicture);
    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(source);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The rendering of the banner Mikazuki picks (the smallest at least the
// banner's width, else the largest), loaded from the exe and drawn here at the
// banner's size as Mikazuki draws it, compared with the screen: a smeared or
// cut picture (a stretch given the wrong source size) differs almost everywhere.
void ExpectBannerDrawnFromTheExe(const RECT& banner) {
    struct Rendering {
        WORD bitmap;
        int width;
        int height;
    };
    constexpr Rendering kRenderings[] = {{IDB_BANNER, 200, 40}, {IDB_BANNER_LARGE, 300, 60}};
    const int width = banner.right - banner.left;
    const int height = banner.bottom - banner.top;
    const Rendering* rendering = &kRenderings[0];
    while (rendering->width < width && rendering + 1 != std::end(kRenderings)) ++rendering;
    const bool stretched = rendering->width != width || rendering->height != height;
    Step(L"the banner as drawn from bitmap " + std::to_wstring(rendering->bitmap) +
         (stretched ? L", stretched with halftone" : L", copied"));
    HMODULE exe = LoadLibraryExW(Opts().mikazukiExe.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!exe)
        Fail(L"mikazuki.exe cannot be read for its banner, error " +
             std::to_wstring(GetLastError()));
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImageW(exe, MAKEINTRESOURCEW(rendering->bitmap), IMAGE_BITMAP, 0, 0, 0));
    FreeLibrary(exe);
    if (!picture) Fail(L"the exe has no bitmap " + std::to_wstring(rendering->bitmap));
    const Pixels expected =
        DrawnLikeTheBanner(picture, rendering->width, rendering->height, width, height, stretched);
    DeleteObject(picture);
    const Pixels seen = GrabScreen(banner);
    // The static's black frame is drawn over the picture's outermost pixels:
    // those are left out. Channels may round differently between two contexts;
    // a wrong picture differs by far more, almost everywhere.
    constexpr int kFrame = 1;
    constexpr int kChannelSlack = 24;
    size_t compared = 0;
    size_t differing = 0;
    for (int y = kFrame; y < height - kFrame; ++y) {
        for (int x = kFrame; x < width - kFrame; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            ++compared;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>((seen.data[i] >> shift) & 0xFF) -
                              static_cast<int>((expected.data[i] >> shift) & 0xFF);
                if (std::abs(d) > kChannelSlack) {
                    ++differing;
                    break;
                }
            }
        }
    }
    Log(L"  " + std::to_wstring(differing) + L" of the " + std::to_wstring(compared) +
        L" pixels inside the frame differ from the exe's picture drawn here");
    ExpectTrue(
        L"the banner on the screen is the exe's picture at its size, to its last columns "
        L"and rows (at most 1 % of the pixels differ)",
        differing * 100 <= compared);
}

void ScaledLayout() {
    const int dpi = LayoutDpi();
    Step(L"the desktop is at " + std::to_wstring(dpi) + L" dpi");
    ExpectEqual(L"the screen's dpi", dpi, SystemDpi());
    CheckMetrics(dpi);
    const std::wstring titles[] = {L"メモ帳 - 買い物リスト", L"Calculator",
                                   std::wstring(L"Notes ") + kSeparator + L" draft"};
    Mikazuki m = StartMikazuki();
    Step(L"read the main window");
    ExpectScaledAndCentred(L"the main window", m.main, kMainWindowSize, kMainCentreOffset);
    CheckControls(m.main, kMainControls, dpi);

    const RECT main = WindowRect(m.main);
    std::vector<TargetRow> rows;
    for (int i = 0; i < 3; ++i) rows.push_back({titles[i], LayoutTargetSlot(main, i)});
    Targets t = StartTargets(rows);
    for (int i = 0; i < 3; ++i) CaptureByUser(m, t.windows[i], titles[i], i);
    PickEntry(m, 1);
    MoveMouse(OutOfTheWay());
    const std::wstring suffix = L"_" + std::to_wstring(dpi) + L"dpi";
    TakeScreenshot(L"main_window" + suffix, main);

    ChooseMenuItem(m, 1, 0);
    HWND about = WaitForSecondaryWindow(m, L"Version Information");
    Step(L"read the About window");
    ExpectScaledAndCentred(L"the About window", about, kAboutWindowSize, kAboutCentreOffset);
    CheckControls(about, kAboutControls, dpi);
    RECT banner = ControlRect(about, IDC_BANNER);
    RECT rightHalf = banner;
    rightHalf.left = (banner.left + banner.right) / 2;
    WaitFor(
        L"the banner's picture fills the banner, its right half too (many colours)",
        [&] { return ColoursIn(rightHalf) >= 8; }, 3000);
    ExpectBannerDrawnFromTheExe(banner);
    TakeScreenshot(L"about_window" + suffix, WindowRect(about));
    Click(Centre(ControlRect(about, IDC_ABOUT_CLOSE)));
    WaitFor(L"the About window is gone", [&] { return !IsWindow(about); });

    ChooseMenuItem(m, 0, 0);
    HWND mini = WaitForSecondaryWindow(m, L"縮小");
    Step(L"read the mini window");
    WaitFor(L"the main window is hidden", [&] { return !IsWindowVisible(m.main); });
    const RECT place = WindowRect(mini);
    ExpectEqual(L"the mini window: its 96-dpi size scaled",
                RectText(RECT{place.left, place.top, place.left + Scaled(kMiniWindowSize.cx),
                              place.top + Scaled(kMiniWindowSize.cy)}),
                RectText(place));
    CheckControls(mini, kMiniControls, dpi);
    Click(CloseBoxPoint(mini));
    WaitFor(L"the mini window is gone", [&] { return !IsWindow(mini); });
    WaitFor(L"the main window is back", [&] { return IsWindowVisible(m.main) != FALSE; });
    CloseMikazukiByUser(m);
}

// ---- Hostile windows ----------------------------------------------------------

// Long enough that a call waiting for the hung program misses every deadline
// below by far; short enough for a quick run.
constexpr DWORD kHangMs = 10000;
// A user's patience: Mikazuki must take each click and key within this.
constexpr DWORD kInputDeadlineMs = 1000;
// Closing Mikazuki must end its process within this.
constexpr DWORD kExitDeadlineMs = 2000;

void HungTarget() {
    const std::wstring early = L"止まる前に隠す窓";
    const std::wstring late = L"止まってから取る窓";
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets({Target(early, 0), Target(late, 1)}, true);
    HWND earlyWindow = t.windows[0];
    HWND lateWindow = t.windows[1];
    // While the target still reads its messages: a window hidden, to be shown
    // again during the hang.
    CaptureByUser(m, earlyWindow, early, 0);
    ShowOrHideByUser(m, 0, false, earlyWindow, lateWindow);

    HangTargets(t, kHangMs);
    const DWORD hangStart = GetTickCount();

    Step(L"capture " + Quote(late) + L" while its program hangs");
    CheckCaptureBox(m, kInputDeadlineMs);
    MessageBoxSeen box =
        PointAndPressEnter(m, lateWindow, EnterFrom::kDriverWindow, kInputDeadlineMs);
    ExpectEqual(L"new entry, its title read from the hung window", late + kSeparator + L"1",
                ListText(m.main, IDC_MAIN_LIST, 1));
    CloseMessageBoxWithEnter(box, kInputDeadlineMs);
    ExpectAnswersInput(m, kInputDeadlineMs);

    // Each request is made without waiting: Mikazuki takes the next click at once.
    PressShowOrHide(m, 1, false, kInputDeadlineMs);
    ExpectAnswersInput(m, kInputDeadlineMs);
    Log(std::wstring(L"  (the hung window is ") +
        (IsWindowVisible(lateWindow) ? L"still shown: the hide waits for its program)"
                                     : L"hidden already)"));
    PressShowOrHide(m, 0, true, kInputDeadlineMs);
    ExpectAnswersInput(m, kInputDeadlineMs);

    CloseMikazukiByUser(m, kExitDeadlineMs);
    const DWORD elapsed = GetTickCount() - hangStart;
    // Otherwise the steps above proved nothing about a hung program.
    ExpectTrue(L"the target still hangs (" + std::to_wstring(elapsed) + L" ms of " +
                   std::to_wstring(kHangMs) + L"): every step above ran during the hang",
               !TargetsRecovered(t) && elapsed < kHangMs);

    Step(L"wait until the target program reads its messages again");
    WaitFor(
        L"the target program recovers", [&] { return TargetsRecovered(t); }, kHangMs + 5000);
    WaitFor(
        L"both target windows are shown: the requests made during the hang were carried out",
        [&] { return IsWindowVisible(earlyWindow) && IsWindowVisible(lateWindow); }, 3000);
    ExpectStays(
        L"both stay shown",
        [&] { return IsWindowVisible(earlyWindow) && IsWindowVisible(lateWindow); }, 300);
}

void CrashInRemoteThread(const Mikazuki& m) {
    // A thread whose first instruction is at address 0: an access violation at once.
    HANDLE thread =
        CreateRemoteThread(m.process->info.hProcess, nullptr, 0, nullptr, nullptr, 0, nullptr);
    if (!thread) Fail(L"CreateRemoteThread failed, error " + std::to_wstring(GetLastError()));
    CloseHandle(thread);
}

// Whether the system's debugger for a crash of Mikazuki (a 32-bit program: the
// key's 32-bit view) is the tests' stand-in, which logs what it saw.
bool DebuggerStandInRegistered() {
    wchar_t debugger[1024] = L"";
    DWORD size = sizeof debugger;
    const LSTATUS read = RegGetValueW(
        HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug",
        L"Debugger", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY, nullptr, debugger, &size);
    if (read != ERROR_SUCCESS) return false;
    std::wstring value = debugger;
    std::transform(value.begin(), value.end(), value.begin(), towlower);
    return value.find(L"mikazuki_debugger") != std::wstring::npos;
}

// The last line the debugger stand-in wrote; empty when it never ran.
std::wstring LastDebuggerLine() {
    std::wstring last;
    if (FILE* file = _wfopen(marked::kDebuggerLog, L"rb")) {
        char line[128];
        while (std::fgets(line, sizeof line, file)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            last.assign(text.begin(), text.end());
        }
        std::fclose(file);
    }
    return last;
}

// How long the system's crash handling may take without the stand-in.
constexpr DWORD kCrashHandledMs = 10000;

void CrashRestores() {
    if (!UnderWine() && !Opts().allowCrash) {
        NotRun(L"Windows keeps a report of every crash: give --allow-crash to crash Mikazuki here");
    }
    struct Way {
        const wchar_t* name;
        void (*crash)(const Mikazuki&);
    };
    const Way ways[] = {
        {L"a thread of Mikazuki's process starts at address 0", CrashInRemoteThread},
        {L"Mikazuki's own thread writes through a null pointer", FaultMikazukiThread},
    };
    const bool standIn = DebuggerStandInRegistered();
    if (!standIn) {
        NotChecked(
            L"that the system's debugger was started for Mikazuki after the windows came "
            L"back: no debugger stand-in is registered (AeDebug), and none is set here");
    }
    for (const Way& way : ways) {
        const std::wstring first = L"落ちても戻る窓 one";
        const std::wstring second = L"落ちても戻る窓 two";
        Mikazuki m = StartMikazuki();
        Targets t = CaptureAndHideTwo(m, first, second);
        ExpectStays(
            L"both targets stay hidden",
            [&] { return !IsWindowVisible(t.windows[0]) && !IsWindowVisible(t.windows[1]); }, 300);

        Step(std::wstring(L"crash: ") + way.name);
        Log(L"  (the filter shows the windows, then the system starts its debugger)");
        way.crash(m);
        if (!standIn) {
            // The windows come back before the system's own crash handling,
            // which may hold the process for a while (a report, a dialog).
            WaitFor(
                L"both captured windows are shown again",
                [&] { return IsWindowVisible(t.windows[0]) && IsWindowVisible(t.windows[1]); },
                kCrashHandledMs);
            WaitFor(
                L"no window carries a hide mark once the windows are back",
                [] { return marked::MarkedWindows().empty(); }, kShownAgainMs);
            if (WaitUntil([&] { return HasExited(*m.process); }, kCrashHandledMs)) {
                DWORD code = WaitForExit(*m.process);
                ExpectEqual(L"exit code: the access violation's", EXCEPTION_ACCESS_VIOLATION, code);
            } else {
                NotChecked(L"Mikazuki's exit code after " + std::wstring(way.name) +
                           L": the system's crash handling still held the process after " +
                           std::to_wstring(kCrashHandledMs) + L" ms");
            }
            ExpectTrue(L"every program started for this crash has ended", TerminateAll());
            continue;
        }
        DWORD code = WaitForExit(*m.process, 10000);
        wchar_t hex[16];
        swprintf(hex, 16, L"0x%08lX", code);
        Log(std::wstring(L"  mikazuki.exe ended with code ") + hex);
        ExpectEqual(L"exit code: the access violation's", EXCEPTION_ACCESS_VIOLATION, code);
        WaitFor(
            L"both captured windows are shown again",
            [&] { return IsWindowVisible(t.windows[0]) && IsWindowVisible(t.windows[1]); },
            kShownAgainMs);
        // The filter handed the crash on: the system started its debugger for
        // Mikazuki, once the marks were off (a filter that swallowed the crash
        // would have ended the process without it).
        ExpectEqual(L"the system's debugger, started for Mikazuki after the windows came back",
                    L"process " + std::to_wstring(m.processId) + L" marked 0", LastDebuggerLine());
        // The next way starts afresh: a new Mikazuki and new targets in the same places.
        ExpectTrue(L"every program started for this crash has ended", TerminateAll());
    }
}

// A title of exactly 1 MiB as Mikazuki holds it (code page 932 bytes):
// single-byte and double-byte characters mixed, a distinct head and tail.
// ---- A forced end ------------------------------------------------------------

// Each window's mark, and its top-level window's, is the process id named; 0 for none.
bool AllMarkedBy(const std::vector<HWND>& windows, DWORD process) {
    for (HWND window : windows) {
        if (marked::MarkOf(window) != process || marked::RootMarkOf(window) != process) {
            return false;
        }
    }
    return true;
}

bool NoneVisible(const std::vector<HWND>& windows) {
    for (HWND window : windows) {
        if (IsWindowVisible(window)) return false;
    }
    return true;
}

bool AllVisible(const std::vector<HWND>& windows) {
    for (HWND window : windows) {
        if (!IsWindowVisible(window)) return false;
    }
    return true;
}

void ExpectNoMarkLeft(const std::wstring& when) {
    const std::vector<HWND> left = marked::MarkedWindows();
    for (HWND window : left) Log(L"  still marked: " + Describe(window));
    ExpectEqual(L"windows on the desktop carrying a hide mark " + when, 0,
                static_cast<long long>(left.size()));
}

void ForcedEnd() {
    const std::wstring first = L"置き去りの窓 one";
    const std::wstring second = L"置き去りの窓 two";
    const std::wstring holder = L"ボタンのある窓";
    const std::wstring button = L"置き去りのボタン";
    Mikazuki m = StartMikazuki();
    Targets t = CaptureAndHideTwo(m, first, second);
    ExpectTrue(L"both hidden targets carry Mikazuki's marks, their own and the root's",
               AllMarkedBy(t.windows, m.processId));
    // A control of another program's window: its own mark on it, the root's
    // on its top-level window, which stays on the screen.
    TargetRow row = Target(holder, 2);
    row.button = button;
    Targets withControl = StartTargets({row});
    const HWND top = withControl.windows[0];
    const HWND control = FindWindowExW(top, nullptr, L"Button", nullptr);
    ExpectTrue(L"the target window holds its button", control != nullptr);
    CaptureByUser(m, control, button, 2);
    ShowOrHideByUser(m, 2, false, control, t.windows[0]);
    ExpectTrue(L"the hidden button carries Mikazuki's mark, its top-level window the root's",
               AllMarkedBy({control}, m.processId));
    ExpectTrue(L"the button's top-level window stays on the screen", IsWindowVisible(top) != 0);
    std::vector<HWND> hidden = t.windows;
    hidden.push_back(control);

    Step(L"Mikazuki is ended by force (TerminateProcess, as Task Manager's End task)");
    if (!TerminateProcess(m.process->info.hProcess, 1)) {
        Fail(L"TerminateProcess failed, error " + std::to_wstring(GetLastError()));
    }
    ExpectEqual(L"exit code of the forced end", 1, WaitForExit(*m.process, 5000));
    ExpectStays(
        L"both targets and the button stay hidden, marked by the ended process",
        [&] { return NoneVisible(hidden) && AllMarkedBy(hidden, m.processId); }, 300);
    // What tells the next start to look.
    ExpectTrue(L"the marks' names stay in the atom table", marked::NamesInAtomTable());

    Step(L"Mikazuki starts again");
    Mikazuki again = StartMikazuki();
    // Unmarked by its start-up before its main window was made; the target
    // program carries out the show requests in its own time.
    ExpectTrue(L"both targets and the button carry neither mark", AllMarkedBy(hidden, 0));
    WaitFor(
        L"both targets and the button are shown again", [&] { return AllVisible(hidden); },
        kShownAgainMs);
    ExpectNoMarkLeft(L"after the start");
    CloseMikazukiByUser(again);
    ExpectNoMarkLeft(L"after the clean exit");
}

void SecondInstance() {
    const std::wstring title = L"先客の窓 Target";
    Mikazuki first = StartMikazuki();
    Targets t = StartTargets({Target(title, 0)});
    CaptureByUser(first, t.windows[0], title, 0);
    ShowOrHideByUser(first, 0, false, t.windows[0], nullptr);

    Step(L"a second Mikazuki starts beside the first");
    Mikazuki second = StartMikazuki();
    ExpectStays(
        L"the first's hidden window stays hidden, marked by the first",
        [&] { return NoneVisible(t.windows) && AllMarkedBy(t.windows, first.processId); }, 300);
    CloseMikazukiByUser(second);
    ExpectTrue(L"still hidden and marked once the second has ended",
               NoneVisible(t.windows) && AllMarkedBy(t.windows, first.processId));

    CloseMikazukiByUser(first);
    WaitFor(
        L"the first shows its window on its clean exit", [&] { return AllVisible(t.windows); },
        kShownAgainMs);
    ExpectNoMarkLeft(L"after both clean exits");
}

std::wstring MebibyteTitle() {
    constexpr int kBytes = 1 << 20;
    const std::wstring head = L"長い題名 [";
    const std::wstring tail = L"] 終わり";
    const std::wstring cycle = L"三日月0123456789";
    auto bytesOf = [](wchar_t c) { return c < 0x80 ? 1 : 2; };
    int bytes = 0;
    for (wchar_t c : head + tail) bytes += bytesOf(c);
    std::wstring body;
    for (size_t i = 0; bytes < kBytes; ++i) {
        wchar_t c = cycle[i % cycle.size()];
        if (bytes + bytesOf(c) > kBytes) c = L'.';
        body += c;
        bytes += bytesOf(c);
    }
    std::wstring title = head + body + tail;
    ExpectEqual(L"the long title's size in code page 932 bytes", kBytes,
                WideCharToMultiByte(932, 0, title.c_str(), static_cast<int>(title.size()), nullptr,
                                    0, nullptr, nullptr));
    return title;
}

void Titles() {
    struct TitleCase {
        std::wstring title;
        std::wstring listedAs;  // the title as the entry shows it
    };
    const std::wstring longTitle = MebibyteTitle();
    const TitleCase cases[] = {
        {longTitle, longTitle},
        // Hangul, an emoji (a surrogate pair: one "?") and an accent that code page
        // 932 has no exact character for; the circled one it has.
        {L"창문 🌙 café ①", L"?? ? caf? ①"},
        // Read from its first separator, this entry would name entry 0.
        {std::wstring(L"a") + kSeparator + L"0 b" + kSeparator + L"3 c",
         std::wstring(L"a") + kSeparator + L"0 b" + kSeparator + L"3 c"},
        // With the separator that follows, the end reads "/\/\/3": from its
        // first separator, entry 0 again.
        {L"ends in /\\", L"ends in /\\"},
    };
    std::vector<TargetRow> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        rows.push_back(Target(cases[i].title, static_cast<int>(i)));
    }
    Mikazuki m = StartMikazuki();
    Targets t = StartTargets(rows);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CaptureByUserListedAs(m, t.windows[i], cases[i].title, cases[i].listedAs,
                              static_cast<int>(i));
    }
    // Each entry acts on its own window and on no other, hidden or shown.
    for (int entry : {3, 2, 1, 0}) ShowOrHideAmong(m, entry, false, t.windows);
    for (int entry : {0, 1, 2, 3}) ShowOrHideAmong(m, entry, true, t.windows);
    CloseMikazukiByUser(m);
}

}  // namespace

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> scenarios = {
        {L"start_and_close", kTarget32,
         L"starts, shows NORMAL0 with its menu, ends with code 0 on the close box", StartAndClose},
        {L"fresh_start", kTarget32,
         L"caption, controls, menu, checks and place right after start-up", FreshStart},
        {L"capture", kTarget32And64,
         L"check the box, point, Enter: entry, message, no second capture", Capture},
        {L"hide_and_show", kTarget32And64,
         L"vanish and show the picked entry's window, separator in a title", HideAndShow},
        {L"restore_on_exit", kTarget32And64, L"hidden windows come back when Mikazuki is closed",
         RestoreOnExit},
        {L"high_handles", kTarget64,
         L"a window whose handle has its top bit set: captured, numbered unsigned, hidden, "
         L"shown, restored on exit",
         HighHandles},
        {L"keep_visible", kTarget32, L"a minimized main window comes back by itself", KeepVisible},
        {L"main_window_screenshot", kTarget32,
         L"the main window with three captured entries, as a PNG", MainWindowScreenshot},
        {L"tray", kTarget32, L"into the notification area and back with a click on the icon", Tray},
        {L"taskbar_restart", kTarget32, L"a restarted taskbar: into the tray, or the icon back",
         TaskbarRestart},
        {L"mini_window", kTarget32And64,
         L"the mini window lists, hides and shows, and brings the main one back", MiniWindow},
        {L"capture_into_mini", kTarget32,
         L"a capture while the mini window is open reaches its list", CaptureIntoMini},
        {L"about", kTarget32, L"the About window: texts, place, banner address, closing", About},
        {L"scaled_layout", kTarget32,
         L"at the --dpi of the prefix: every window and control its 96-dpi size and place "
         L"scaled, inside its window, the banner whole; screenshots of the main and About windows",
         ScaledLayout},
        {L"hung_target", kTarget32And64,
         L"a target that stops reading messages: captured, hidden, shown, Mikazuki closed, "
         L"every click taken within 1 s",
         HungTarget},
        {L"crash_restores", kTarget32And64,
         L"Mikazuki dies of an access violation: its hidden windows are shown first",
         CrashRestores},
        {L"titles", kTarget32And64,
         L"titles of 1 MiB, outside code page 932, holding or ending in the separator", Titles},
        {L"forced_end", kTarget32And64,
         L"Mikazuki ended by TerminateProcess leaves its windows hidden and marked; the next "
         L"start shows them and takes the marks off",
         ForcedEnd},
        {L"second_instance", kTarget32And64,
         L"a second Mikazuki leaves the first's hidden window alone; the first shows it on its "
         L"exit",
         SecondInstance},
        {L"message_order", kTarget32, L"random messages, clicks and Enter: nothing stranded",
         MessageOrder},
        {L"prefix_check", kTarget32, L"the harness: desktop size, taskbar, fonts, browser stand-in",
         PrefixCheck},
    };
    return scenarios;
}

}  // namespace driver
