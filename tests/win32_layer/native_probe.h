// What the system itself holds, read with its wide calls: the other side of
// the real layer's boundary, for its tests.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/sim/win_names.h"

namespace probe {

unsigned AnsiCodePage();

std::wstring Title(win::HWND window);
void SetTitle(win::HWND window, const std::wstring& title);
std::wstring ClassName(win::HWND window);
bool IsUnicodeWindow(win::HWND window);
bool IsVisible(win::HWND window);
bool IsWindow(win::HWND window);
int ControlId(win::HWND control);
// Destroyed by the system's own call, past the layer.
void DestroyNatively(win::HWND window);

// Entry `index` of a list box (or, with combo, of a combo box).
std::wstring Entry(win::HWND control, bool combo, int index);

std::wstring MenuText(win::HMENU menu, unsigned position);
bool IsSeparator(win::HMENU menu, unsigned position);
unsigned MenuItemId(win::HMENU menu, unsigned position);
win::HMENU Submenu(win::HMENU menu, unsigned position);

std::wstring FontFace(win::HFONT font);
win::HCURSOR ArrowCursor();
win::HICON ApplicationIcon();
unsigned RegisterMessage(const std::wstring& name);

// A window on a thread of its own that stops reading its messages from its
// creation until it is released (or, at the latest, after a long hang).
win::HWND StartHungWindow(const std::wstring& title);
// True once the hung thread reads its messages again.
bool HungWindowResumed();
void ReleaseHungWindow();
// Waits until the released window's thread has handled what it was sent,
// then ends it.
void StopHungWindow();

// Reads and closes (with OK) the next message box that this thread opens.
void CloseNextMessageBox();
struct SeenMessageBox {
    bool seen = false;
    std::wstring caption;
    std::wstring text;
};
SeenMessageBox LastMessageBox();

// Handles this thread's messages for a while, without the layer.
void PumpMessages(unsigned milliseconds);

// This thread's last error, and the values the layer's checks leave there.
unsigned LastError();
unsigned NotEnoughMemoryError();

bool IsClassRegistered(const std::wstring& name);

// The code of the exception that an unhandled-exception filter receives, and
// the code of the system's out-of-memory exception.
unsigned ExceptionCode(void* exceptionPointers);
unsigned OutOfMemoryCode();

}  // namespace probe
