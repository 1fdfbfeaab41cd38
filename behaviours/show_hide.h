// Showing or hiding the captured window that a list entry names.
#pragma once

namespace mikazuki {

enum class ListSource {
    kMainList,      // list box 1000 of the main window, read at its caret
    kDropDownList,  // combo box 1011 of the mini window, read at its selection
};

enum class ListCommand {
    kChosenByRadio,  // show when "表示" is checked, hide otherwise (main list only)
    kShow,
    kHide,
};

// Shows or hides the window named by the chosen entry of the source's list
// (the main window's list box or the mini window's drop-down list).
void ApplyToListedWindow(ListSource source, ListCommand command);

}  // namespace mikazuki
