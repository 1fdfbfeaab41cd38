// Hover capture: on a tick that sees Enter with the capture box checked, the
// window under the cursor is taken into the table and listed.
#include "behaviours/hover_capture.h"

#include <cstdint>
#include <cstring>

#include "core/captured_windows.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "toolkit/byte_buffer.h"

namespace mikazuki {

using namespace win;

namespace {

const char kNotFoundText[] = "ウインドウが見つかりませんでした";
const char kNotFoundCaption[] = "Could'n find.";
const char kTableFullText[] =
    "これ以上ウインドウを取得できません。\r\n取得できるウインドウは10002個までです。";
const char kTableFullCaption[] = "Table full";
const char kSuccessCaption[] = "Success";
const char kSuccessBefore[] = "ウインドウの取得ができました！\r\nハンドル番号は、『";
const char kSuccessAfter[] = "』です。（わからなければ無視してください）";

// Appends the entry label of the window to the main list and to the mini
// window's list (also with no mini window open: the request then names no
// window and does nothing). The title's buffer lives only as long as this.
void ListCapturedWindow(HWND window, std::int32_t slot) {
    int length = GetWindowTextLengthA(window);
    if (length < 0) length = 0;
    const std::size_t titleSize = static_cast<std::size_t>(length) + 1;
    const ByteBuffer title = ZeroedBytes(titleSize);
    const ByteBuffer label = ZeroedBytes(titleSize + kLabelExtraSize);
    std::size_t titleLength = 0;
    if (title && label) {
        GetWindowTextA(window, title.get(), length + 1);
        titleLength = strnlen(title.get(), titleSize);
    }
    // Short of memory the entry is listed without its title, so that the
    // lists still hold one entry per slot.
    char untitled[kLabelExtraSize];
    char* text = label ? label.get() : untitled;
    FormatEntryLabel(title ? title.get() : "", titleLength, slot, text);

    const LPARAM entry = reinterpret_cast<LPARAM>(text);
    SendDlgItemMessageA(program.mainWindow, IDC_MAIN_LIST, LB_ADDSTRING, 0, entry);
    SendDlgItemMessageA(program.miniWindow, IDC_MINI_LIST, CB_ADDSTRING, 0, entry);
}

// The program's boxes are counted while open: no secondary window opens
// over one (its loop would be buried under the window's).
void ShowMessageBox(const char* text, const char* caption, UINT type) {
    ++program.openMessageBoxes;
    MessageBoxA(program.mainWindow, text, caption, type);
    --program.openMessageBoxes;
}

// Takes the window under the cursor into the table and lists it, with a box
// that says how it went.
void CaptureWindowUnderCursor() {
    if (CapturedTableIsFull()) {
        ShowMessageBox(kTableFullText, kTableFullCaption, MB_ICONERROR);
        return;
    }
    const std::int32_t slot = CapturedCount();
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND handle = WindowFromPoint(cursor);
    StoreCandidateHandle(handle);
    if (CapturedHandleAt(slot) == 0) {
        ShowMessageBox(kNotFoundText, kNotFoundCaption, MB_ICONERROR);
        return;
    }

    ListCapturedWindow(handle, slot);
    CommitCandidateHandle();

    char report[sizeof kSuccessBefore + kNumberTextSize + sizeof kSuccessAfter];
    std::strcpy(report, kSuccessBefore);
    NumberToText(static_cast<std::uint32_t>(handle), report + std::strlen(report));
    std::strcat(report, kSuccessAfter);
    ShowMessageBox(report, kSuccessCaption, MB_ICONINFORMATION);
}

}  // namespace

// Normally one key-state query; the box is asked only while Enter is seen.
void HoverCaptureTick() {
    // A secondary window has closed and the quit that ends its loop waits: a
    // capture's box would take that quit, end at once and leave the main
    // window it disabled so. The capture comes with the next tick instead.
    if (program.secondaryQuitPosted) return;
    if (GetAsyncKeyState(VK_RETURN) == 0) return;
    if (SendDlgItemMessageA(program.mainWindow, IDC_CAPTURE_CHECK, BM_GETCHECK, 0, 0) !=
        BST_CHECKED) {
        return;
    }
    // Unchecked first: the ticks that come while the capture's message box is
    // open, Enter closing it included, stop at the check.
    SendDlgItemMessageA(program.mainWindow, IDC_CAPTURE_CHECK, BM_SETCHECK, BST_UNCHECKED, 0);
    CaptureWindowUnderCursor();
}

}  // namespace mikazuki
