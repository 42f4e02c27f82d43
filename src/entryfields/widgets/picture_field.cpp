/*
 * Binds the entry field to a picture model that the accessors cast back from Model(). The type and
 * mask setters update geometry and redraw. SetInitDateTime instead passes the model's result
 * through WriteValue.
 */
#include "entryfields/widgets/picture_field.h"

namespace mobrivex {

TFldCustomPictureField::TFldCustomPictureField(QWidget* parent)
    : TFldBaseEntryField(std::make_unique<TFldPictureFieldModel>(), parent) {}

TFldPictureFieldModel& TFldCustomPictureField::pictureModel() {
    return static_cast<TFldPictureFieldModel&>(Model());
}

const TFldPictureFieldModel& TFldCustomPictureField::pictureModel() const {
    return static_cast<const TFldPictureFieldModel&>(Model());
}

void TFldCustomPictureField::SetDataType(TPictureDataType type) {
    pictureModel().SetDataType(type);
    updateGeometry();
    Refresh();
}

void TFldCustomPictureField::SetPictureMask(const QString& mask) {
    pictureModel().SetPictureMask(mask);
    updateGeometry();
    Refresh();
}

void TFldCustomPictureField::SetInitDateTime(bool on) {
    WriteValue([&] { return pictureModel().SetInitDateTime(on); });
}

// The type comes first, since it resets mask, length and range to its defaults. The range is
// copied after the mask so those defaults cannot override it. Right justification goes through the
// field, while strip-literals goes straight to the model.
void TFldCustomPictureField::Assign(TFldCustomPictureField& source) {
    SetDataType(source.DataType());
    AssignOptions(source);
    Model().setEpoch(source.Model().epoch());
    SetInitDateTime(source.InitDateTime());
    SetPictureMask(source.PictureMask());
    AssignTypingOptions(source);
    AssignRange(source);
    SetRightJustify(source.Model().RightJustify());
    Model().SetStripLiterals(source.Model().StripLiterals());
}

} // namespace mobrivex
