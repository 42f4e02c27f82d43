#pragma once

#include <QString>

namespace mobrivex {

class TFldController;
class TFldSimpleField;

// A field of the form's controller that takes digits only, at most maxLength
// of them: readings, distances and years. It starts empty; an empty field
// reads as 0.
TFldSimpleField* newDigitField(TFldController* controller, const QString& name, int maxLength);

} // namespace mobrivex
