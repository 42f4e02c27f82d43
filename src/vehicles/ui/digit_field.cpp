/*
 * Builds the digit-only long-integer field that the dialogs' count fields start from; it stays
 * uninitialized until it is given a value.
 */
#include "vehicles/ui/digit_field.h"

#include "entryfields/widgets/simple_field.h"

namespace mobrivex {

TFldSimpleField* newDigitField(TFldController* controller, const QString& name, int maxLength) {
    auto* field = new TFldSimpleField;
    field->SetController(controller);
    field->setObjectName(name);
    field->SetDataType(sftLongInt);
    field->SetPictureMask(QLatin1Char('9'));
    field->SetMaxLength(maxLength);
    field->SetUninitialized(true);
    return field;
}

} // namespace mobrivex
