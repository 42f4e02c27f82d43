#pragma once

class QPushButton;

namespace mobrivex {

// Makes the button the default of the dialog it is in, or, when it is not in
// its dialog yet, of the dialog it is first shown in. A dialog keeps a button
// as its default only when the button is inside it as it is made default;
// otherwise the first move of the focus onto another button and away leaves
// Enter with no button to press.
void makeDialogDefault(QPushButton* button);

} // namespace mobrivex
