// The floor: the least a program must do to keep Mikazuki's main window on the
// screen. The same window (class style, icon, brush, 425 x 300, caption, menu
// bar, the ten controls with the main font), its two timers, and on each tick
// exactly the work the tick must do: one key-state query every 10 ms, one show
// request of its own window every 100 ms. Nothing else: no capture, no tray,
// no secondary windows. Texts are code page 932 bytes, converted to UTF-16 for
// the system's wide calls, as mikazuki.exe does.
//
// For the benchmark's size-dependent figures the bench driver posts it
// commands (bench/bench_protocol.h): append N entry labels to the main list,
// open a small window with a drop-down list holding N labels (made afresh,
// copied from its main list, or copied with all else the mini window does),
// or show one message box like a capture's success message.
#include <windows.h>

#include "bench/bench_protocol.h"
#include "resources/resource.h"
#include "resources/version.h"

namespace {

constexpr UINT kCodePage = 932;
constexpr int kTextCapacity = 512;

constexpr int kMainWidth = 425;
constexpr int kMainHeight = 300;
// The main window stands centred, then 150 pixels left and up.
constexpr int kMainOffset = -150;
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

constexpr UINT_PTR kHoverTimer = 0;
constexpr UINT kHoverPeriod = 10;
constexpr UINT_PTR kKeepVisibleTimer = 1;
constexpr UINT kKeepVisiblePeriod = 100;

constexpr int kDropDownWidth = 208;
constexpr int kDropDownHeight = 81;
constexpr DWORD kDropDownStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDropDownListStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST;

const char kMainClass[] = "NORMAL0";
const char kDropDownClass[] = "NORMALDLG";
const char kCaption[] = "Mikazuki Ver." MIKAZUKI_VERSION;
const char kDropDownCaption[] = "縮小";
const char kFontFace[] = "ＭＳ Ｐゴシック";
const char kSeparator[] = "/\\/";
const char kTargetTitle[] = MIKAZUKI_BENCH_TARGET_TITLE;
const char kSuccessCaption[] = "Success";
const char kSuccessText[] =
    "ウインドウの取得ができました！\r\nハンドル番号は、『123456』です。"
    "（わからなければ無視してください）";

struct ControlRow {
    int id;
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
};

constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kRadio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;

const ControlRow kControls[] = {
    {IDC_MAIN_LIST, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY,
     WS_EX_STATICEDGE, 9, 82, 399, 109},
    {IDC_SELECTED_TEXT, "STATIC", "選択したウインドウを", kText, 0, 41, 212, 109, 12},
    {IDC_SHOW_RADIO, "BUTTON", "表示", kRadio, 0, 154, 200, 46, 15},
    {IDC_VANISH_RADIO, "BUTTON", "消滅", kRadio, 0, 154, 222, 51, 15},
    {IDC_ACTION_BUTTON, "BUTTON", "させる", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE,
     208, 203, 167, 32},
    {IDC_CAPTURE_CHECK, "BUTTON", "ハンドルを取得する",
     WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_VCENTER | BS_CENTER | BS_AUTOCHECKBOX,
     WS_EX_STATICEDGE, 18, 10, 146, 62},
    {IDC_HINT_1, "STATIC", "←をチェックした状態で、", kText, 0, 168, 13, 126, 12},
    {IDC_HINT_2, "STATIC", "操作したいウインドウ（コントロール）の上に", kText, 0, 168, 28, 219,
     12},
    {IDC_HINT_3, "STATIC", "マウスカーソルを持っていって、", kText, 0, 168, 42, 162, 12},
    {IDC_HINT_4, "STATIC", "Enterを押してください", kText, 0, 168, 57, 112, 12},
};

const ControlRow kMiniButtons[] = {
    {IDC_MINI_SHOW, "BUTTON", "表示", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE, 2, 3,
     61, 25},
    {IDC_MINI_HIDE, "BUTTON", "非表示", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_STATICEDGE, 2,
     31, 61, 25},
};

struct MenuRow {
    const char* text;
    UINT id;
};
const MenuRow kWindowItems[] = {{"縮小", IDM_MINI_WINDOW}, {"タスクトレイに格納", IDM_TRAY}};
const MenuRow kAboutItems[] = {{"Version情報", IDM_ABOUT}};

HFONT mainFont;
HBRUSH buttonFace;
HMENU menuBar;
HWND dropDownWindow;

// A code page 932 text as UTF-16, in a buffer of the caller's.
struct Wide {
    explicit Wide(const char* text) {
        const int n = MultiByteToWideChar(kCodePage, 0, text, -1, units, kTextCapacity);
        if (n <= 0) units[0] = L'\0';
    }
    wchar_t units[kTextCapacity];
};

HMENU BuildPopup(const MenuRow* items, int count) {
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        Wide text(items[i].text);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
        info.fType = MFT_STRING;
        info.wID = items[i].id;
        info.dwTypeData = text.units;
        InsertMenuItemW(popup, i, TRUE, &info);
    }
    return popup;
}

void AppendSubmenu(HMENU bar, int position, const char* text, HMENU popup) {
    Wide wide(text);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    info.fType = MFT_STRING;
    info.hSubMenu = popup;
    info.dwTypeData = wide.units;
    InsertMenuItemW(bar, position, TRUE, &info);
}

void BuildMenuBar() {
    menuBar = CreateMenu();
    AppendSubmenu(menuBar, 0, "ウインドウ", BuildPopup(kWindowItems, 2));
    AppendSubmenu(menuBar, 1, "ソフトについて", BuildPopup(kAboutItems, 1));
}

HWND CreateChild(HWND parent, const ControlRow& c, HFONT font) {
    Wide className(c.className);
    Wide text(c.text);
    HWND control = CreateWindowExW(
        c.exStyle, className.units, text.units, c.style, c.x, c.y, c.width, c.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return control;
}

// Entry label i of the target window: its title, the separator, the index.
void MakeLabel(unsigned index, char* label) {
    char* end = label;
    for (const char* p = kTargetTitle; *p;) *end++ = *p++;
    for (const char* p = kSeparator; *p;) *end++ = *p++;
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + index % 10);
        index /= 10;
    } while (index != 0);
    while (n > 0) *end++ = digits[--n];
    *end = '\0';
}

// Labels first .. first + count - 1.
void AddLabels(HWND control, UINT message, unsigned first, unsigned count) {
    char label[kTextCapacity];
    for (unsigned i = first; i < first + count; ++i) {
        MakeLabel(i, label);
        Wide wide(label);
        SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(wide.units));
    }
}

LRESULT CALLBACK DropDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Entries 0 .. count - 1 of the main list into the drop-down list, each as
// its code page 932 text in between.
void CopyListEntries(HWND main, HWND combo, unsigned count) {
    HWND list = GetDlgItem(main, IDC_MAIN_LIST);
    wchar_t wide[kTextCapacity];
    char bytes[kTextCapacity * 2];
    for (unsigned i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
        if (length < 0 || length >= kTextCapacity) continue;
        const LRESULT copied = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
        if (copied < 0) continue;
        const int n = WideCharToMultiByte(kCodePage, 0, wide, static_cast<int>(copied), bytes,
                                          sizeof bytes - 1, nullptr, nullptr);
        bytes[n > 0 ? n : 0] = '\0';
        Wide back(bytes);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(back.units));
    }
}

// A window with a drop-down list holding the labels, shown at the main
// window's corner, topmost, as the small window of the program stands.
// How the drop-down window is made.
enum class DropDown {
    kLabels,      // filled with labels made afresh
    kFromList,    // filled from the main list
    kMiniWindow,  // filled from the main list, with all else the mini window does on opening:
                  // its two buttons, the main window's keep-visible timer stopped, the main
                  // window hidden and disabled
};

void OpenDropDown(HWND main, unsigned count, DropDown kind) {
    if (dropDownWindow) return;
    static ATOM dropDownAtom;
    Wide className(kDropDownClass);
    if (!dropDownAtom) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = kClassStyle;
        wc.lpfnWndProc = DropDownProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = buttonFace;
        wc.lpszClassName = className.units;
        dropDownAtom = RegisterClassExW(&wc);
    }
    Wide caption(kDropDownCaption);
    dropDownWindow =
        CreateWindowExW(WS_EX_TOOLWINDOW, className.units, caption.units, kDropDownStyle,
                        CW_USEDEFAULT, CW_USEDEFAULT, kDropDownWidth, kDropDownHeight, main,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    const ControlRow list = {IDC_MINI_LIST, "COMBOBOX", "", kDropDownListStyle, 0, 68, 1, 131, 56};
    HWND combo = CreateChild(dropDownWindow, list, mainFont);
    const bool mini = kind == DropDown::kMiniWindow;
    if (mini) {
        for (const ControlRow& button : kMiniButtons) CreateChild(dropDownWindow, button, mainFont);
        KillTimer(main, kKeepVisibleTimer);
        ShowWindow(main, SW_HIDE);
    }
    RECT r{};
    GetWindowRect(main, &r);
    if (kind == DropDown::kLabels) {
        AddLabels(combo, CB_ADDSTRING, 0, count);
    } else {
        CopyListEntries(main, combo, count);
    }
    SetWindowPos(dropDownWindow, HWND_TOPMOST, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    if (mini) EnableWindow(main, FALSE);
}

void CloseDropDown(HWND main) {
    if (!dropDownWindow) return;
    const bool mini = !IsWindowEnabled(main);
    if (mini) EnableWindow(main, TRUE);
    DestroyWindow(dropDownWindow);
    dropDownWindow = nullptr;
    if (mini) {
        ShowWindow(main, SW_SHOWNORMAL);
        SetTimer(main, kKeepVisibleTimer, kKeepVisiblePeriod, nullptr);
    }
}

void OnCreate(HWND window) {
    SetMenu(window, menuBar);
    for (const ControlRow& c : kControls) CreateChild(window, c, mainFont);
    SendDlgItemMessageW(window, IDC_SHOW_RADIO, BM_SETCHECK, BST_CHECKED, 0);
    SetTimer(window, kHoverTimer, kHoverPeriod, nullptr);
    SetTimer(window, kKeepVisibleTimer, kKeepVisiblePeriod, nullptr);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate(window);
            return 0;
        case WM_TIMER:
            if (wParam == kHoverTimer) {
                GetAsyncKeyState(VK_RETURN);
            } else if (wParam == kKeepVisibleTimer) {
                ShowWindow(window, SW_SHOWNORMAL);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case bench::kFloorFillMainList: {
            // Appended after the labels already listed, with their indices.
            HWND list = GetDlgItem(window, IDC_MAIN_LIST);
            const LRESULT listed = SendMessageW(list, LB_GETCOUNT, 0, 0);
            AddLabels(list, LB_ADDSTRING, static_cast<unsigned>(listed),
                      static_cast<unsigned>(wParam));
            return 0;
        }
        case bench::kFloorOpenDropDown:
            OpenDropDown(window, static_cast<unsigned>(wParam), DropDown::kLabels);
            return 0;
        case bench::kFloorOpenDropDownFromList:
            OpenDropDown(window, static_cast<unsigned>(wParam), DropDown::kFromList);
            return 0;
        case bench::kFloorOpenMiniWindow:
            OpenDropDown(window, static_cast<unsigned>(wParam), DropDown::kMiniWindow);
            return 0;
        case bench::kFloorCloseDropDown:
            CloseDropDown(window);
            return 0;
        case bench::kFloorSuccessBox: {
            Wide text(kSuccessText);
            Wide caption(kSuccessCaption);
            MessageBoxW(window, text.units, caption.units, MB_ICONINFORMATION);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Wide face(kFontFace);
    mainFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STROKE_PRECIS,
                           CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS | DEFAULT_PITCH, face.units);
    buttonFace = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    BuildMenuBar();

    Wide className(kMainClass);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = kClassStyle;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MIKAZUKI));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = buttonFace;
    wc.lpszClassName = className.units;
    wc.hIconSm = wc.hIcon;
    RegisterClassExW(&wc);

    // Placed where the program centres its window, in one step.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kMainWidth) / 2 + kMainOffset;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kMainHeight) / 2 + kMainOffset;
    Wide caption(kCaption);
    CreateWindowExW(0, className.units, caption.units, kMainStyle, x, y, kMainWidth, kMainHeight,
                    nullptr, nullptr, instance, nullptr);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
