#pragma once

#include <QString>

namespace mobrivex {

class TFldSimpleField;

// A field that takes digits only, at most maxLength of them: readings,
// distances and years. It starts empty; an empty field reads as 0.
TFldSimpleField* newDigitField(const QString& name, int maxLength);

} // namespace mobrivex
