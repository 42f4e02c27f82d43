#pragma once

class QComboBox;

namespace mobrivex {

// Makes the combo box editable, with the completion an editable combo box
// has (inline, case-insensitive, over its items), the completer's items taken
// in when the box first takes the focus or a key. Making the completer over
// the items costs more than the rest of the box, and most boxes of a dialog
// are opened and closed without being typed into.
void MakeEditable(QComboBox* combo);

} // namespace mobrivex
