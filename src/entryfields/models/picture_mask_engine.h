#pragma once

#include "entryfields/core/character_sets.h"
#include "entryfields/core/field_values.h"
#include "entryfields/core/international_settings.h"
#include "entryfields/core/mask_characters.h"
#include "entryfields/models/entry_model.h"

#include <QString>
#include <vector>

namespace mobrivex {

// The mask a picture or numeric field of an integer or floating type starts with.
QString DefaultNumberMask(FldDataType type);
// Real, Extended, Double and Single: the types whose masks may hold a '.'.
bool MaskTakesPoint(FldDataType type);

struct FldDigitLayout {
    int intDigits = 0; // the width of the number text, point and decimals included
    int decimals = 0;
};

// The picture mask engine of the picture and numeric fields, without a
// window: the mask and its position map, the edit text and caret, merging a
// value text into the mask and stripping it out again, the formatting that
// editing removes and leaving restores, decimal alignment, the display text
// and the caret rules over literals.
class TFldPictureBase : public TFldEntryModel {
public:
    explicit TFldPictureBase(const TFldIntlSup& intl = TFldIntlSup::shared(),
                             const TFldUserData& userData = TFldUserData::shared());

    // --- configuration
    // The mask as the field is built with it: MaxLength follows its length.
    void setMask(const QString& mask);
    // A mask changed at run time: the numeric field's 'p' and 'g' markers go
    // from other kinds' masks, MaxLength grows to the mask and the text is emptied.
    void ChangeMask(const QString& newMask);

    // --- mask information
    FldPosition positionAt(int index) const;
    bool isLiteral(int index) const { return positionAt(index) == FldPosition::Literal; }
    // The mask character of a position; a mask shorter than MaxLength repeats its last one.
    QChar maskCharAt(int index) const;
    int SpecialCount() const { return specialCount_; }
    bool noLiterals() const { return noLiterals_; }
    bool hexMask() const { return radix_ == 16; }
    bool octalMask() const { return radix_ == 8; }
    bool binaryMask() const { return radix_ == 2; }
    int radix() const { return radix_; }
    bool floatType() const { return IsFloatType(dataType_); }
    // Holds '$' or ',', a radix, '.', 'c' or 'C', or belongs to the numeric kind.
    bool isNumericMask() const;
    // The mask's decimal point, -1 when it has none.
    int decimalPosition() const { return decimalPos_; }
    FldDigitLayout DigitLayout() const;

    // --- text
    // A raw value text merged into the mask, and the raw text of an edit text.
    QString Merge(const QString& raw) const;
    QString Strip(const QString& text) const;
    QString GetEditText() const override { return Strip(text_); }
    void SetEditText(const QString& raw) override { text_ = Merge(raw); }
    bool IsBlank() const override;

    // Editing begins: the currency string and thousands characters leave the
    // text, the digits staying right-aligned.
    virtual void FormatNumericMask();
    bool formatted() const { return formatted_; }
    // Leaving the field: the formatting comes back; true when the text changed.
    bool RestoreFormatting() override;

    // Integer digits closed up to the right of the point (an empty units
    // digit becomes '0'), fraction digits to its left and zero-filled; each
    // true when the text changed.
    bool AlignIntegerPart();
    bool AlignFractionPart();
    bool AlignDecimal();

    QString GetDisplayText(const FldDisplayState& state) const override;

    // --- caret
    int FirstEditPosition() const override;
    int LastEditPosition() const;
    // One past the last non-blank position that is not a literal; 0 when blank.
    int EndOfText() const;
    int SubFieldStart(int index) const;
    int SubFieldEnd(int index) const;
    // From index over literals towards the right (left), not beyond the editable area.
    int SkipLiteralsRight(int index) const;
    int SkipLiteralsLeft(int index) const;
    void SetCaretPosition(int index) override;
    void CaretToTextEnd() override;
    void CaretToStart() override { caret_ = FirstEditPosition(); }

protected:
    // A modified picture field with a decimal point is aligned before its check.
    void PrepareValidation() override;
    void MaskInfoChanged() override { rebuildMaskInfo(); }
    int FloatDecimals() const override { return DigitLayout().decimals; }
    // An integer or floating value merged into the mask: fixed point of the
    // mask's width and decimals for the floating types.
    void WriteNumber(const FldValue& value);

private:
    void rebuildMaskInfo();
    int firstNonLiteral() const;
    int dollarRunLength() const;
    QString currencyForDollarRun() const;
    void fillCurrencyRuns(QString& result) const;
    void substituteLiterals(QString& result) const;
    bool mergeText(QString& result, const QString& raw) const;
    bool mergeNumber(QString& result, const QString& raw) const;
    void padAndMask(QString& shown) const;

    std::vector<FldPosition> positions_;
    int specialCount_ = 0;
    bool noLiterals_ = true;
    int radix_ = 10;
    int decimalPos_ = -1;
    bool formatted_ = false;
};

} // namespace mobrivex
