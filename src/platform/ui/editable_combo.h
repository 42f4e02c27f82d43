#pragma once

class QComboBox;

namespace mobrivex {

// Makes the combo box editable, with the completion an editable combo box
// has (inline, case-insensitive, over its items), the completer made when
// the box first takes the focus or a key. Making a completer costs more than
// the rest of the box, and most boxes of a dialog are opened and closed
// without being typed into.
void MakeEditable(QComboBox* combo);

} // namespace mobrivex
