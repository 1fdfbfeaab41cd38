// The show and hide buttons: the entry's label names a slot of the table, and
// the window in that slot is shown or hidden.
#include "behaviours/show_hide.h"

#include <cstring>

#include "behaviours/hide_marks.h"
#include "core/captured_windows.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "state/program_state.h"
#include "toolkit/byte_buffer.h"

namespace mikazuki {

using namespace win;

namespace {

struct ListSourceRow {
    const HWND* window;  // where the program keeps the handle of the list's window
    int control;
    UINT indexQuery;
    UINT lengthQuery;
    UINT textQuery;
};

const ListSourceRow kMainListRow = {&program.mainWindow, IDC_MAIN_LIST, LB_GETCARETINDEX,
                                    LB_GETTEXTLEN, LB_GETTEXT};
const ListSourceRow kDropDownListRow = {&program.miniWindow, IDC_MINI_LIST, CB_GETCURSEL,
                                        CB_GETLBTEXTLEN, CB_GETLBTEXT};

int ChosenShowCommand(ListCommand command) {
    switch (command) {
        case ListCommand::kShow:
            return SW_SHOWNORMAL;
        case ListCommand::kHide:
            return SW_HIDE;
        case ListCommand::kChosenByRadio:
            break;
    }
    const LRESULT show = SendDlgItemMessageA(program.mainWindow, IDC_SHOW_RADIO, BM_GETCHECK, 0, 0);
    return show == BST_CHECKED ? SW_SHOWNORMAL : SW_HIDE;
}

}  // namespace

void ApplyToListedWindow(ListSource source, ListCommand command) {
    const ListSourceRow& row = source == ListSource::kMainList ? kMainListRow : kDropDownListRow;
    const HWND window = *row.window;

    const LRESULT entry = SendDlgItemMessageA(window, row.control, row.indexQuery, 0, 0);
    const LRESULT length =
        SendDlgItemMessageA(window, row.control, row.lengthQuery, static_cast<WPARAM>(entry), 0);
    // No entry there (an empty list, no selection): nothing to read, nothing to
    // do. A label is never empty, so a length of 0 is a failed query.
    if (length <= 0) return;

    const std::size_t size = static_cast<std::size_t>(length) + 1;
    const ByteBuffer label = ZeroedBytes(size);
    if (!label) return;
    const LRESULT copied =
        SendDlgItemMessageA(window, row.control, row.textQuery, static_cast<WPARAM>(entry),
                            reinterpret_cast<LPARAM>(label.get()));
    // Only a label that came back whole names its slot for certain.
    const std::int32_t slot =
        copied == length ? ParseEntryIndex(label.get(), strnlen(label.get(), size)) : -1;
    if (slot < 0) return;

    ShowCapturedWindow(CapturedHandleAt(slot), ChosenShowCommand(command));
}

}  // namespace mikazuki
