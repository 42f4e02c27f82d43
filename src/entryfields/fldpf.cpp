/*
 * Provides a picture-mask entry field whose editing state lives in a TFldPictureFieldModel that
 * the constructor creates and hands to TFldBaseEntryField. The setters pass each setting to that
 * model. Settings that can change the field's size or look are followed by a geometry update and a
 * repaint. Assign copies another field's settings one by one through the same setters, so each
 * copied value goes through the same checks as a direct call.
 */
#include "fldpf.h"

namespace mobrivex {

TFldCustomPictureField::TFldCustomPictureField(QWidget* parent)
    : TFldBaseEntryField(std::make_unique<TFldPictureFieldModel>(), parent) {}

TFldPictureFieldModel& TFldCustomPictureField::pictureModel() {
    // The downcast relies on the constructor having installed a TFldPictureFieldModel as this
    // field's model.
    return static_cast<TFldPictureFieldModel&>(model());
}

const TFldPictureFieldModel& TFldCustomPictureField::pictureModel() const {
    return static_cast<const TFldPictureFieldModel&>(Model());
}

void TFldCustomPictureField::SetDataType(TPictureDataType type) {
    pictureModel().SetDataType(type);
    // A new data type or mask can change the field's preferred size, so the layout is told before
    // the field repaints.
    updateGeometry();
    Refresh();
}

void TFldCustomPictureField::SetPictureMask(const QString& mask) {
    pictureModel().SetPictureMask(mask);
    updateGeometry();
    Refresh();
}

void TFldCustomPictureField::SetInitDateTime(bool on) {
    Write([&] { pictureModel().SetInitDateTime(on); });
}

void TFldCustomPictureField::Assign(TFldCustomPictureField& source) {
    // The data type is copied first, because several model setters adjust their options to the
    // current data type; settings copied later are then adjusted to the copied type.
    SetDataType(source.DataType());
    SetAutoAdvanceChar(source.AutoAdvanceChar());
    SetAutoAdvanceLeftRight(source.AutoAdvanceLeftRight());
    SetAutoAdvanceUpDown(source.AutoAdvanceUpDown());
    SetAutoSelect(source.AutoSelect());
    SetAutoSize(source.AutoSize());
    SetBeepOnError(source.BeepOnError());
    SetBorderStyle(source.BorderStyle());
    SetCaretToEnd(source.CaretToEnd());
    SetColor(source.Color());
    SetControlCharColor(source.ControlCharColor());
    SetDecimalPlaces(source.DecimalPlaces());
    SetEpoch(source.Epoch());
    // The colour sets are copied into this field's existing objects rather than replaced.
    ErrorColors().Assign(source.ErrorColors());
    SetForceInsert(source.ForceInsert());
    SetForceOvertype(source.ForceOvertype());
    HighlightColors().Assign(source.HighlightColors());
    SetInitDateTime(source.InitDateTime());
    SetInputRequired(source.InputRequired());
    SetInsertPushes(source.InsertPushes());
    SetMaxLength(source.MaxLength());
    SetPadChar(source.PadChar());
    SetPasswordChar(source.PasswordChar());
    SetPasswordMode(source.PasswordMode());
    SetPictureMask(source.PictureMask());
    SetRangeHi(source.RangeHi());
    SetRangeLo(source.RangeLo());
    SetReadOnly(source.ReadOnly());
    SetRightJustify(source.RightJustify());
    SetSoftValidation(source.SoftValidation());
    SetStripLiterals(source.StripLiterals());
    SetTextMargin(source.TextMargin());
    SetTrimBlanks(source.TrimBlanks());
    SetUninitialized(source.Uninitialized());
    SetZeroDisplay(source.ZeroDisplay());
    SetZeroDisplayValue(source.ZeroDisplayValue());
}

} // namespace mobrivex
