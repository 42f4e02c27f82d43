#pragma once

class QLineEdit;

namespace mobrivex {

// Gives a line edit the most characters (UTF-16 units) it holds, in place of
// QLineEdit::setMaxLength, which cuts a paste inside a surrogate pair or
// between a letter and its accent and keeps a directional override whose
// closer it cut off. What is typed, pasted or set past the length is cut as
// cutText cuts; a key typed into a full field is refused as before. What is
// pasted, dropped or set keeps to one line, as singleLineText leaves it.
void setFieldLength(QLineEdit* edit, int length);

// The one-line rule of setFieldLength for an edit that takes any length.
void setSingleLine(QLineEdit* edit);

// The length given to the edit; -1 when it has none.
int fieldLength(const QLineEdit* edit);

} // namespace mobrivex
