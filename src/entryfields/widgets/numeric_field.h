#pragma once

#include "entryfields/models/numeric_field_model.h"
#include "entryfields/widgets/entry_field.h"

namespace mobrivex {

// The entry field for numbers that fills from the right like a calculator;
// shown right-aligned in a numeric mask with the currency string, thousands
// groups and decimal point. The program's totals are read-only ones written
// with SetAsFloat or SetAsInteger.
class TFldCustomNumericField : public TFldBaseEntryField {
    Q_OBJECT
public:
    explicit TFldCustomNumericField(QWidget* parent = nullptr);

    // The type with its defaults (mask, range); set it before the mask.
    TNumericDataType DataType() const { return numericModel().DataType(); }
    void SetDataType(TNumericDataType type);
    // Real, Extended, Double and Single refuse a mask holding '.' with '9'
    // or 'i' (EInvalidPictureMask); a field already in use starts empty.
    QString PictureMask() const { return numericModel().PictureMask(); }
    void SetPictureMask(const QString& mask);
    // The mask's length less its 'p' and 'g' markers; not set apart from the mask.
    int MaxLength() const { return numericModel().MaxLength(); }

    // The other field's settings, range included.
    void Assign(TFldCustomNumericField& source);

protected:
    TFldNumericFieldModel& numericModel();
    const TFldNumericFieldModel& numericModel() const;
};

class TFldNumericField : public TFldCustomNumericField {
    Q_OBJECT
public:
    using TFldCustomNumericField::TFldCustomNumericField;
};

} // namespace mobrivex
