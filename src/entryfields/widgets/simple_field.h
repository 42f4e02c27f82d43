#pragma once

#include "entryfields/models/simple_field_model.h"
#include "entryfields/widgets/entry_field.h"

namespace mobrivex {

// The entry field whose every character obeys one mask character, scrolling
// like a plain edit box: odometer readings and counts (sftLongInt, mask '9'),
// amounts (sftReal, mask '#', with DecimalPlaces) and free text.
class TFldCustomSimpleField : public TFldBaseEntryField {
    Q_OBJECT
public:
    explicit TFldCustomSimpleField(QWidget* parent = nullptr);

    // The type with its defaults (length, mask character, range); set it first.
    TSimpleDataType DataType() const { return simpleModel().DataType(); }
    void SetDataType(TSimpleDataType type);
    // One of '!', '#', '1' .. '9', 'A', 'B', 'E', 'K', 'L', 'O', 'X', 'Y',
    // 'a', 'b', 'i', 'l', 'x' (EInvalidPictureMask otherwise); the value is kept.
    QChar PictureMask() const { return simpleModel().PictureMask(); }
    void SetPictureMask(QChar mask);

    // The other field's settings, range included.
    void Assign(TFldCustomSimpleField& source);

protected:
    TFldSimpleFieldModel& simpleModel();
    const TFldSimpleFieldModel& simpleModel() const;
};

class TFldSimpleField : public TFldCustomSimpleField {
    Q_OBJECT
public:
    using TFldCustomSimpleField::TFldCustomSimpleField;
};

} // namespace mobrivex
