#pragma once

#include "entryfields/models/picture_field_model.h"
#include "entryfields/widgets/entry_field.h"

namespace mobrivex {

// The entry field whose text follows a picture mask and whose value is one
// of the sixteen data types; every date field of the program is one, with
// the mask "MM/DD/yyyy".
class TFldCustomPictureField : public TFldBaseEntryField {
    Q_OBJECT
public:
    explicit TFldCustomPictureField(QWidget* parent = nullptr);

    // The type with its defaults (mask, length, range); set it before the mask.
    TPictureDataType DataType() const { return pictureModel().DataType(); }
    void SetDataType(TPictureDataType type);
    // A '.' belongs only in the masks of Real, Extended, Double and Single
    // (EInvalidPictureMask otherwise); a field already in use starts empty.
    QString PictureMask() const { return pictureModel().PictureMask(); }
    void SetPictureMask(const QString& mask);
    bool InitDateTime() const { return pictureModel().InitDateTime(); }
    void SetInitDateTime(bool on);

    // The other field's settings, range included.
    void Assign(TFldCustomPictureField& source);

protected:
    TFldPictureFieldModel& pictureModel();
    const TFldPictureFieldModel& pictureModel() const;
};

class TFldPictureField : public TFldCustomPictureField {
    Q_OBJECT
public:
    using TFldCustomPictureField::TFldCustomPictureField;
};

} // namespace mobrivex
