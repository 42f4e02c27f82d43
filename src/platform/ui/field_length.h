#pragma once

class QLineEdit;

namespace mobrivex {

// Gives a line edit the most characters (UTF-16 units) it holds, in place of
// QLineEdit::setMaxLength, which cuts a paste inside a surrogate pair or
// between a letter and its accent and keeps a directional override whose
// closer it cut off. What is typed, pasted or set past the length is cut as
// CutText cuts; a key typed into a full field is refused as before.
void SetFieldLength(QLineEdit* edit, int length);

// The length given to the edit; -1 when it has none.
int FieldLength(const QLineEdit* edit);

} // namespace mobrivex
