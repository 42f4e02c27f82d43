/*
 * Binds the entry field to a simple model that the accessors cast back from Model(). The type
 * setter updates geometry and redraws, while the mask setter only redraws.
 */
#include "entryfields/widgets/simple_field.h"

namespace mobrivex {

TFldCustomSimpleField::TFldCustomSimpleField(QWidget* parent)
    : TFldBaseEntryField(std::make_unique<TFldSimpleFieldModel>(), parent) {}

TFldSimpleFieldModel& TFldCustomSimpleField::simpleModel() {
    return static_cast<TFldSimpleFieldModel&>(Model());
}

const TFldSimpleFieldModel& TFldCustomSimpleField::simpleModel() const {
    return static_cast<const TFldSimpleFieldModel&>(Model());
}

void TFldCustomSimpleField::SetDataType(TSimpleDataType type) {
    simpleModel().SetDataType(type);
    updateGeometry();
    Refresh();
}

void TFldCustomSimpleField::SetPictureMask(QChar mask) {
    simpleModel().SetPictureMask(mask);
    Refresh();
}

// The type goes first, as it resets length, mask character and range. The range follows the mask,
// and TrimBlanks is copied from the source model last.
void TFldCustomSimpleField::Assign(TFldCustomSimpleField& source) {
    SetDataType(source.DataType());
    AssignOptions(source);
    SetPictureMask(source.PictureMask());
    AssignTypingOptions(source);
    AssignRange(source);
    SetTrimBlanks(source.Model().TrimBlanks());
}

} // namespace mobrivex
