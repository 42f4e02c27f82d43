/*
 * Binds the entry field to a numeric model. The constructor hands the base a
 * TFldNumericFieldModel, and the accessors cast Model() back to it. Each setter changes the model,
 * then updates geometry and redraws.
 */
#include "entryfields/widgets/numeric_field.h"

namespace mobrivex {

TFldCustomNumericField::TFldCustomNumericField(QWidget* parent)
    : TFldBaseEntryField(std::make_unique<TFldNumericFieldModel>(), parent) {}

TFldNumericFieldModel& TFldCustomNumericField::numericModel() {
    return static_cast<TFldNumericFieldModel&>(Model());
}

const TFldNumericFieldModel& TFldCustomNumericField::numericModel() const {
    return static_cast<const TFldNumericFieldModel&>(Model());
}

void TFldCustomNumericField::SetDataType(TNumericDataType type) {
    numericModel().SetDataType(type);
    updateGeometry();
    Refresh();
}

void TFldCustomNumericField::SetPictureMask(const QString& mask) {
    numericModel().SetPictureMask(mask);
    updateGeometry();
    Refresh();
}

void TFldCustomNumericField::Assign(TFldCustomNumericField& source) {
    // The type goes first because it resets mask and range to its defaults. The copied mask and
    // range follow so they are not overwritten.
    SetDataType(source.DataType());
    AssignOptions(source);
    SetPictureMask(source.PictureMask());
    AssignRange(source);
}

} // namespace mobrivex
