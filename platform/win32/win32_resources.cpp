// Menus, icons, cursors, bitmaps, painting, fonts, the shell and the process on
// the real system. Texts are converted from code page 932 to UTF-16 and the
// wide entry points are called.
#include <cstddef>
#include <cstring>

#include "platform/win32/native.h"
#include "platform/win32/text_codec.h"
// After the system's main header, which defines what it builds on.
#include <shellapi.h>

namespace win {

using native::FromNative;
using native::NamePointer;
using native::NameText;
using native::OptionalText;
using native::ToNative;
using native::WideFromCp932;
using native::WideText;
using native::Window;

// Eleven four-byte fields make the 44 bytes, so this also stops a build in which handles or
// pointers take eight. InsertMenuItemA compares cbSize with this same size.
static_assert(sizeof(MENUITEMINFOA) == 44, "the menu item record without hbmpItem");
// GetTextExtentPoint32A lets the system write its result straight through a cast SIZE pointer,
// which works only while both layouts agree.
static_assert(sizeof(SIZE) == sizeof(::SIZE) && offsetof(SIZE, cy) == offsetof(::SIZE, cy),
              "SIZE has the system's layout");

namespace {

// SHELL32 and the libraries it brings (SHLWAPI, SHCORE) take some 0.8 MB and
// part of the start-up under Wine: it is loaded when the tray or a web address
// first needs it.
using NotifyIconProc = ::BOOL(WINAPI*)(::DWORD, ::PNOTIFYICONDATAW);
using ShellExecuteProc = ::HINSTANCE(WINAPI*)(::HWND, ::LPCWSTR, ::LPCWSTR, ::LPCWSTR, ::LPCWSTR,
                                              ::INT);

// Gives null when the library or the export cannot be had, so callers test the result before
// casting it to the real signature and calling it. The module handle is kept for the life of the
// process; after a failed load it stays null and the next call tries again.
void* ShellProcedure(const char* name) {
    static ::HMODULE shell = nullptr;
    if (!shell) shell = ::LoadLibraryW(L"shell32.dll");
    return shell ? reinterpret_cast<void*>(::GetProcAddress(shell, name)) : nullptr;
}

// Characters of the tip in the first layout of the notification-icon record.
constexpr std::size_t kFirstLayoutTipCharacters = 64;

// Whether the record's dwTypeData is a text (and not a bitmap or owner data).
bool CarriesMenuText(const MENUITEMINFOA& info) {
    // MIIM_STRING settles it alone. Under the older MIIM_TYPE the kind is in fType, where
    // MFT_STRING is 0 and can only be recognised by the absence of the other kinds: MFT_RADIOCHECK
    // alone is still a text, MFT_SEPARATOR is not.
    if (info.fMask & MIIM_STRING) return true;
    return (info.fMask & MIIM_TYPE) &&
           (info.fType & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)) == 0;
}

}  // namespace

HMENU CreateMenu() { return FromNative(::CreateMenu()); }

HMENU CreatePopupMenu() { return FromNative(::CreatePopupMenu()); }

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    // The size is the record's only sign of its layout; with any other value the fields below
    // could be read from the wrong places.
    if (!info || info->cbSize != sizeof(MENUITEMINFOA)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ::MENUITEMINFOW wide = {};
    wide.cbSize = sizeof(wide);
    wide.fMask = info->fMask;
    wide.fType = info->fType;
    wide.fState = info->fState;
    wide.wID = info->wID;
    wide.hSubMenu = ToNative<::HMENU>(info->hSubMenu);
    wide.hbmpChecked = ToNative<::HBITMAP>(info->hbmpChecked);
    wide.hbmpUnchecked = ToNative<::HBITMAP>(info->hbmpUnchecked);
    wide.dwItemData = info->dwItemData;
    // Declared outside the branch because wide.dwTypeData points into it until the insert call has
    // returned.
    WideText text;
    if (CarriesMenuText(*info) && info->dwTypeData) {
        text = WideFromCp932(info->dwTypeData);
        // The record's field is not const, but the system only copies the text.
        wide.dwTypeData = const_cast<::LPWSTR>(text.c_str());
        // Counted in UTF-16 units; the caller's cch counts code page 932 bytes and would be too
        // large for double-byte text.
        wide.cch = static_cast<::UINT>(text.length());
    } else {
        // Here the field may hold a bitmap handle or the owner's own value rather than an address,
        // so it is passed on without being read.
        wide.dwTypeData = reinterpret_cast<::LPWSTR>(info->dwTypeData);
        wide.cch = info->cch;
    }
    return ::InsertMenuItemW(ToNative<::HMENU>(menu), item, byPosition ? TRUE : FALSE, &wide);
}

BOOL SetMenu(HWND window, HMENU menu) { return ::SetMenu(Window(window), ToNative<::HMENU>(menu)); }

BOOL DestroyMenu(HMENU menu) { return ::DestroyMenu(ToNative<::HMENU>(menu)); }

HICON LoadIconA(HINSTANCE instance, const char* name) {
    // A resource name can be a number packed into the pointer (MAKEINTRESOURCE), so NamePointer
    // gets the original pointer along with the converted text. The same holds for cursors and
    // bitmaps below.
    const WideText text = NameText(name);
    return FromNative(::LoadIconW(ToNative<::HINSTANCE>(instance), NamePointer(name, text)));
}

HICON LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height,
                 UINT flags) {
    const WideText text = NameText(name);
    return FromNative(::LoadImageW(ToNative<::HINSTANCE>(instance), NamePointer(name, text), type,
                                   width, height, flags));
}

BOOL DestroyIcon(HICON icon) { return ::DestroyIcon(ToNative<::HICON>(icon)); }

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    const WideText text = NameText(name);
    return FromNative(::LoadCursorW(ToNative<::HINSTANCE>(instance), NamePointer(name, text)));
}

HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) {
    const WideText text = NameText(name);
    return FromNative(::LoadBitmapW(ToNative<::HINSTANCE>(instance), NamePointer(name, text)));
}

DWORD GetSysColor(int index) { return ::GetSysColor(index); }

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    // The system fills the caller's record in place, with no copy; EndPaint must later get that
    // same record back.
    return FromNative(::BeginPaint(Window(window), reinterpret_cast<::PAINTSTRUCT*>(paint)));
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return ::EndPaint(Window(window), reinterpret_cast<const ::PAINTSTRUCT*>(paint));
}

HDC GetDC(HWND window) { return FromNative(::GetDC(Window(window))); }

int ReleaseDC(HWND window, HDC dc) { return ::ReleaseDC(Window(window), ToNative<::HDC>(dc)); }

int lstrcmpA(const char* first, const char* second) {
    // Compared as a Japanese system compares these texts, whatever the ANSI
    // code page; a null text stays null.
    const WideText a = WideFromCp932(first);
    const WideText b = WideFromCp932(second);
    return ::lstrcmpW(OptionalText(first, a), OptionalText(second, b));
}

HINSTANCE GetModuleHandleA(const char* moduleName) {
    const WideText name = WideFromCp932(moduleName);
    // Null must not turn into an empty text: it asks for the module of the program's own
    // executable.
    return FromNative(::GetModuleHandleW(OptionalText(moduleName, name)));
}

int MulDiv(int number, int numerator, int denominator) {
    // The product is held in 64 bits and the quotient rounded to the nearest integer: 7, 3, 2
    // gives 21 / 2 = 10.5, so 11. A zero denominator or an overflowing result gives -1.
    return ::MulDiv(number, numerator, denominator);
}

namespace {

// The program's own filter, null when none is set. The system only ever gets
// NativeExceptionFilter, which forwards to this one.
LPTOP_LEVEL_EXCEPTION_FILTER programExceptionFilter;

::LONG WINAPI NativeExceptionFilter(::EXCEPTION_POINTERS* exception) {
    return programExceptionFilter ? programExceptionFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    // The program gets back its own earlier filter, not the system's answer, so the first call
    // returns null.
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = programExceptionFilter;
    // Stored before the system call, so that the native filter finds it as soon as it is
    // installed.
    programExceptionFilter = filter;
    ::SetUnhandledExceptionFilter(filter ? NativeExceptionFilter : nullptr);
    return previous;
}

void ExitProcess(UINT exitCode) {
    ::ExitProcess(exitCode);
    __builtin_unreachable();
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName) {
    const WideText face = WideFromCp932(faceName);
    // A null face name stays null, which lets GDI choose a font from the other attributes.
    return FromNative(::CreateFontW(height, width, escapement, orientation, weight, italic,
                                    underline, strikeOut, charSet, outPrecision, clipPrecision,
                                    quality, pitchAndFamily, OptionalText(faceName, face)));
}

HBRUSH CreateSolidBrush(COLORREF color) { return FromNative(::CreateSolidBrush(color)); }

BOOL DeleteObject(HGDIOBJ object) { return ::DeleteObject(ToNative<::HGDIOBJ>(object)); }

HDC CreateCompatibleDC(HDC dc) { return FromNative(::CreateCompatibleDC(ToNative<::HDC>(dc))); }

// Returns the object that was replaced. The caller selects it back before deleting its own, since
// GDI objects must not be deleted while selected into a DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return FromNative(::SelectObject(ToNative<::HDC>(dc), ToNative<::HGDIOBJ>(object)));
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return ::BitBlt(ToNative<::HDC>(target), x, y, width, height, ToNative<::HDC>(source), sourceX,
                    sourceY, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    return ::StretchBlt(ToNative<::HDC>(target), x, y, width, height, ToNative<::HDC>(source),
                        sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

// Set on the target DC, whose mode StretchBlt follows. After choosing HALFTONE, SetBrushOrgEx has
// to be called to keep brushes aligned.
int SetStretchBltMode(HDC dc, int mode) { return ::SetStretchBltMode(ToNative<::HDC>(dc), mode); }

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    return ::SetBrushOrgEx(ToNative<::HDC>(dc), x, y, reinterpret_cast<::POINT*>(previous));
}

int GetDeviceCaps(HDC dc, int index) { return ::GetDeviceCaps(ToNative<::HDC>(dc), index); }

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size) {
    // A negative count would become a huge size in the cast below. A null text is accepted only
    // with a count of 0.
    if (count < 0 || (count > 0 && !text) || !size) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Measured as the wide text the system draws, whatever its code page.
    const WideText wide = WideFromCp932(text, static_cast<std::size_t>(count));
    // The length is that of the converted text: three kanji arrive as 6 bytes but are measured as
    // 3 units, and passing 6 would read past the end.
    return ::GetTextExtentPoint32W(ToNative<::HDC>(dc), wide.c_str(),
                                   static_cast<int>(wide.length()),
                                   reinterpret_cast<::SIZE*>(size));
}

// For DCs from CreateCompatibleDC; those from GetDC go back through ReleaseDC.
BOOL DeleteDC(HDC dc) { return ::DeleteDC(ToNative<::HDC>(dc)); }

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
    if (!data || data->cbSize != sizeof(NOTIFYICONDATAA)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The wide record of the same first layout: the tip is 64 characters.
    ::NOTIFYICONDATAW wide = {};
    // The declared record goes on past the first layout and has room for a longer tip. This size
    // makes the shell stop early, so the tip has to be cut to the old limit here.
    wide.cbSize = NOTIFYICONDATAW_V1_SIZE;
    wide.hWnd = Window(data->hWnd);
    wide.uID = data->uID;
    wide.uFlags = data->uFlags;
    wide.uCallbackMessage = data->uCallbackMessage;
    wide.hIcon = ToNative<::HICON>(data->hIcon);
    // The search for the NUL is bounded because a tip may fill its array without one.
    const WideText tip = WideFromCp932(data->szTip, strnlen(data->szTip, sizeof(data->szTip)));
    // One place is kept for the NUL: a tip of 20 units stays whole, one of 64 is cut to 63.
    const std::size_t tipLength =
        tip.length() < kFirstLayoutTipCharacters ? tip.length() : kFirstLayoutTipCharacters - 1;
    std::memcpy(wide.szTip, tip.c_str(), tipLength * sizeof(wchar_t));
    wide.szTip[tipLength] = L'\0';
    const auto notify = reinterpret_cast<NotifyIconProc>(ShellProcedure("Shell_NotifyIconW"));
    return notify ? notify(message, &wide) : FALSE;
}

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    // The four converted texts stay alive until the call returns. Null and empty differ here: a
    // null operation asks for the default action.
    const WideText verb = WideFromCp932(operation);
    const WideText target = WideFromCp932(file);
    const WideText arguments = WideFromCp932(parameters);
    const WideText folder = WideFromCp932(directory);
    const auto execute = reinterpret_cast<ShellExecuteProc>(ShellProcedure("ShellExecuteW"));
    // SE_ERR_OOM (8): what ShellExecute gives when it cannot start anything.
    if (!execute) return 8;
    // The result is a number rather than a real module handle: above 32 means success, anything
    // lower is an error code, as is the 8 above.
    return FromNative(execute(Window(owner), OptionalText(operation, verb),
                              OptionalText(file, target), OptionalText(parameters, arguments),
                              OptionalText(directory, folder), showCommand));
}

}  // namespace win
