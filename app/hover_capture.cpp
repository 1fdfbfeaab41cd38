// Hover capture: on a tick that sees Enter with the capture box checked, the
// window under the cursor is taken into the table and listed.
#include "app/hover_capture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/captured_windows.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "secondary/secondary_host.h"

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

std::string ReadWindowTitle(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length < 0) length = 0;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

// Normally one key-state query; the box is asked only while Enter is seen.
void HoverCaptureTick() {
    if (GetAsyncKeyState(VK_RETURN) == 0) return;
    if (SendDlgItemMessageA(mainWindow, IDC_CAPTURE_CHECK, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        return;
    }
    // Unchecked first: the ticks that come while the capture's message box is
    // open, Enter closing it included, stop at the check.
    SendDlgItemMessageA(mainWindow, IDC_CAPTURE_CHECK, BM_SETCHECK, BST_UNCHECKED, 0);
    CaptureWindowUnderCursor();
}

void CaptureWindowUnderCursor() {
    if (CapturedTableIsFull()) {
        MessageBoxA(mainWindow, kTableFullText, kTableFullCaption, MB_ICONERROR);
        return;
    }
    const std::int32_t slot = CapturedCount();
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND handle = WindowFromPoint(cursor);
    StoreCandidateHandle(handle);
    if (CapturedHandleAt(slot) == 0) {
        MessageBoxA(mainWindow, kNotFoundText, kNotFoundCaption, MB_ICONERROR);
        return;
    }

    {
        const std::string label = FormatEntryLabel(ReadWindowTitle(handle), slot);
        const LPARAM text = reinterpret_cast<LPARAM>(label.c_str());
        SendDlgItemMessageA(mainWindow, IDC_MAIN_LIST, LB_ADDSTRING, 0, text);
        // Also with no mini window open: the request then names no window and does nothing.
        SendDlgItemMessageA(miniWindow, IDC_MINI_LIST, CB_ADDSTRING, 0, text);
    }
    CommitCandidateHandle();

    const std::string report = std::string(kSuccessBefore) +
                               NumberToText(static_cast<std::uint32_t>(handle)) + kSuccessAfter;
    MessageBoxA(mainWindow, report.c_str(), kSuccessCaption, MB_ICONINFORMATION);
}

}  // namespace mikazuki
