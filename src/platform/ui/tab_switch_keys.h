#pragma once

namespace mobrivex {

// Ctrl+Tab and Ctrl+Shift+Tab switch to the next and the previous tab of the
// tab widget the focus is in (or else of the window's tab widget shown),
// whichever control has the focus: a combo box, a text box or an entry field
// that would take the keys for itself included. Installed once, on the
// application.
void installTabSwitchKeys();

} // namespace mobrivex
