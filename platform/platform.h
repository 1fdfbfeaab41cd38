// The windowing operations the program calls, behind one interface.
//
// Names, values and structures are those of the Win32 API (ANSI entry points,
// byte texts in code page 932). Handles are opaque 32-bit values; the program
// never sees a native type. Two implementations exist, chosen at build time:
// platform/win32 calls the real system, platform/sim is an in-memory desktop
// for tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using ATOM = std::uint16_t;
using COLORREF = std::uint32_t;
// Pointer-sized like on Win32, so that texts can travel in message parameters.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

using Handle = std::uint32_t;
using HWND = Handle;
using HMENU = Handle;
using HINSTANCE = Handle;
using HICON = Handle;
using HCURSOR = Handle;
using HBRUSH = Handle;
using HFONT = Handle;
using HBITMAP = Handle;
using HDC = Handle;
using HGDIOBJ = Handle;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// Called with the system's exception record, which the program does not read.
using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(void* exceptionPointers);

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
    HICON hIconSm;
};

// The record without hbmpItem (44 bytes on Win32).
struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    UINT_PTR dwItemData;
    char* dwTypeData;
    UINT cch;
};

// The first layout of the record (88 bytes).
struct NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    char szTip[64];
};
static_assert(sizeof(NOTIFYICONDATAA) == 88, "NOTIFYICONDATAA keeps its 88-byte layout");

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// A numeric resource id in place of a name, as MAKEINTRESOURCE makes it.
inline const char* MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
// An atom in place of a name, as MAKEINTATOM makes it.
inline const char* MAKEINTATOM(ATOM atom) { return MAKEINTRESOURCEA(atom); }
inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }

// Messages.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;

// Buttons.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// List boxes.
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCARETINDEX = 0x019F;

// Combo boxes.
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_VCENTER = 0x0C00;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_NOTIFY = 0x0100;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr int GWL_WNDPROC = -4;
constexpr UINT GW_OWNER = 4;
constexpr UINT GA_ROOT = 2;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr int COLOR_BTNFACE = 15;
constexpr int VK_RETURN = 0x0D;

// Message boxes.
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONINFORMATION = 0x00000040;

// Menus.
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MF_BYPOSITION = 0x0400;

// Fonts.
constexpr int FW_NORMAL = 400;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD OUT_STROKE_PRECIS = 3;
constexpr DWORD CLIP_STROKE_PRECIS = 2;
constexpr DWORD DRAFT_QUALITY = 1;
constexpr DWORD DEFAULT_PITCH = 0x00;
constexpr DWORD FF_SWISS = 0x20;

// Shell.
constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_DELETE = 2;
constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

constexpr WPARAM ICON_SMALL = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int LOGPIXELSY = 90;
constexpr int HALFTONE = 4;

constexpr UINT IMAGE_ICON = 1;

constexpr WORD IDI_APPLICATION = 32512;
constexpr WORD IDI_WINLOGO = 32517;
constexpr WORD IDC_ARROW = 32512;

// USER32: windows, classes, controls, messages, timers.
BOOL GetCursorPos(POINT* point);
HWND WindowFromPoint(POINT point);
int GetWindowTextLengthA(HWND window);
int GetWindowTextA(HWND window, char* buffer, int size);
SHORT GetAsyncKeyState(int key);
LRESULT SendDlgItemMessageA(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam);
int GetSystemMetrics(int index);
// Only SPI_GETWORKAREA: the primary screen without the taskbar, into a RECT.
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT winIni);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL IsDialogMessageA(HWND dialog, MSG* message);
UINT RegisterWindowMessageA(const char* name);
BOOL ShowWindow(HWND window, int command);
ATOM RegisterClassExA(const WNDCLASSEXA* record);
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);
BOOL SetWindowTextA(HWND window, const char* text);
BOOL SetDlgItemTextA(HWND window, int id, const char* text);
BOOL EnableWindow(HWND window, BOOL enable);
HWND GetWindow(HWND window, UINT command);
HWND GetDlgItem(HWND window, int id);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// A window's timer posts WM_TIMER. Win32's fourth argument, a callback run in
// its place, is not offered: the program passes null, which is all it takes.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, std::nullptr_t noCallback);
BOOL KillTimer(HWND window, UINT_PTR id);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DestroyMenu(HMENU menu);
HICON LoadIconA(HINSTANCE instance, const char* name);
// An icon of the module's icon group at the size asked, from the group's image
// nearest to it; without LR_SHARED (flags 0) a new icon each call, freed by
// DestroyIcon. The program loads no other type than IMAGE_ICON.
HICON LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height,
                 UINT flags);
BOOL DestroyIcon(HICON icon);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
DWORD GetSysColor(int index);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// KERNEL32.
constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
int lstrcmpA(const char* first, const char* second);
HINSTANCE GetModuleHandleA(const char* moduleName);
// number * numerator / denominator through 64 bits, rounded half away from
// zero; -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);
[[noreturn]] void ExitProcess(UINT exitCode);

// GDI32.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName);
HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HGDIOBJ object);
HDC CreateCompatibleDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
int GetDeviceCaps(HDC dc, int index);
// Width and height of the first `count` bytes of text in the context's font.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
BOOL DeleteDC(HDC dc);

// SHELL32.
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);

// Window properties, processes and the enumeration of windows. A window the
// program hides carries a property naming the hiding process, so that a later
// start can show what a forced end left hidden.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL SetPropA(HWND window, const char* name, Handle data);
Handle GetPropA(HWND window, const char* name);
Handle RemovePropA(HWND window, const char* name);
BOOL IsWindowVisible(HWND window);
int GetClassNameA(HWND window, char* buffer, int size);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
DWORD GetCurrentProcessId();
// Top-level windows, hidden ones included; stops when the callback gives FALSE.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// Every descendant of parent: each child, then its own descendants.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
// GA_ROOT: the top-level window a window lies in, a top-level window itself.
HWND GetAncestor(HWND window, UINT flags);
// KERNEL32: the global atom of a name (case-insensitive), added once and kept
// beyond the process; 0 when the table refuses it. Property calls take it
// through MAKEINTATOM in place of the name.
ATOM GlobalAddAtomA(const char* name);
// The atom of a name, 0 when the table lacks it. A string atom stays while an
// add of it is not deleted (a process that ends without deleting keeps its add)
// and while a window carries a property of its name.
ATOM GlobalFindAtomA(const char* name);
// One add fewer: 0 when done, the atom itself when the table lacks it.
ATOM GlobalDeleteAtom(ATOM atom);

}  // namespace win
