#pragma once

class QComboBox;

namespace mobrivex {

// Makes the combo box editable with no completion of its items, looking and
// behaving as setEditable(true) followed by setCompleter(nullptr). It builds
// no completer over the items only to drop it, and leaves the list's popup to
// be made when it is first needed.
void makeEditableWithoutCompleter(QComboBox* combo);

} // namespace mobrivex
