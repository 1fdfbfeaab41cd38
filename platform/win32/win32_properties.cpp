// Window properties, processes and the enumeration of windows on the real
// system: what the program leaves on a window it hides, and how a later start
// finds it.
#include "platform/win32/native.h"
#include "platform/win32/text_codec.h"

namespace win {

using native::FromNative;
using native::NamePointer;
using native::NameText;
using native::ToNative;
using native::WideText;
using native::Window;

namespace {

// The program's callback and its value, carried through the native one.
struct Enumeration {
    WNDENUMPROC callback;
    LPARAM lParam;
};

::BOOL CALLBACK NativeEnumProc(::HWND window, ::LPARAM lParam) {
    const Enumeration* enumeration = reinterpret_cast<const Enumeration*>(lParam);
    return enumeration->callback(FromNative(window), enumeration->lParam);
}

}  // namespace

BOOL SetPropA(HWND window, const char* name, Handle data) {
    if (!name) return FALSE;
    // An atom (MAKEINTATOM) passes as it is: one request to the system.
    const WideText text = NameText(name);
    return ::SetPropW(Window(window), NamePointer(name, text), ToNative<::HANDLE>(data));
}

Handle GetPropA(HWND window, const char* name) {
    if (!name) return 0;
    const WideText text = NameText(name);
    return FromNative(::GetPropW(Window(window), NamePointer(name, text)));
}

Handle RemovePropA(HWND window, const char* name) {
    if (!name) return 0;
    const WideText text = NameText(name);
    return FromNative(::RemovePropW(Window(window), NamePointer(name, text)));
}

BOOL IsWindowVisible(HWND window) { return ::IsWindowVisible(Window(window)); }

int GetClassNameA(HWND window, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    buffer[0] = '\0';
    // Class names are at most 256 characters.
    wchar_t name[257];
    const int length =
        ::GetClassNameW(Window(window), name, static_cast<int>(sizeof name / sizeof name[0]));
    if (length <= 0) return 0;
    return native::CopyWholeCharacters(
        native::Cp932FromWide(name, static_cast<std::size_t>(length)), buffer, size);
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    ::DWORD process = 0;
    const ::DWORD thread = ::GetWindowThreadProcessId(Window(window), &process);
    if (processId) *processId = process;
    return thread;
}

DWORD GetCurrentProcessId() { return ::GetCurrentProcessId(); }

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return FALSE;
    Enumeration enumeration = {callback, lParam};
    return ::EnumWindows(NativeEnumProc, reinterpret_cast<::LPARAM>(&enumeration));
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return FALSE;
    Enumeration enumeration = {callback, lParam};
    return ::EnumChildWindows(Window(parent), NativeEnumProc,
                              reinterpret_cast<::LPARAM>(&enumeration));
}

HWND GetAncestor(HWND window, UINT flags) {
    return FromNative(::GetAncestor(Window(window), flags));
}

ATOM GlobalAddAtomA(const char* name) {
    if (!name) return 0;
    const WideText text = NameText(name);
    return ::GlobalAddAtomW(NamePointer(name, text));
}

ATOM GlobalFindAtomA(const char* name) {
    if (!name) return 0;
    const WideText text = NameText(name);
    return ::GlobalFindAtomW(NamePointer(name, text));
}

ATOM GlobalDeleteAtom(ATOM atom) { return ::GlobalDeleteAtom(atom); }

}  // namespace win
