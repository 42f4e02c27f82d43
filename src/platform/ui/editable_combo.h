#pragma once

class QComboBox;

namespace mobrivex {

// Both keep what is pasted into the box to one line (setSingleLine).

// Makes the combo box editable, with the completion an editable combo box
// has (inline, case-insensitive, over its items), the completer made when
// the box first takes the focus or a key. Making a completer costs more than
// the rest of the box, and most boxes of a dialog are opened and closed
// without being typed into.
void makeEditable(QComboBox* combo);

// Makes the combo box editable with no completion of its items, looking and
// behaving as setEditable(true) followed by setCompleter(nullptr). It builds
// no completer over the items only to drop it, and leaves the list's popup to
// be made when it is first needed.
void makeEditableWithoutCompleter(QComboBox* combo);

} // namespace mobrivex
