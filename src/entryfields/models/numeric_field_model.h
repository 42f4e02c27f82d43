#pragma once

#include "entryfields/models/picture_mask_engine.h"

namespace mobrivex {

// The data types of a numeric field; each stands for the FldDataType code
// four higher (LongInt .. Comp).
enum TNumericDataType : unsigned char {
    nftLongInt = 0,
    nftWord,
    nftInteger,
    nftByte,
    nftShortInt,
    nftReal,
    nftExtended,
    nftDouble,
    nftSingle,
    nftComp,
};

// The numeric field without a window. It fills from the right like a
// calculator: the digits, one point and the sign typed are kept as a short
// number string, and the text is that number merged into the numeric mask
// and shifted so that what was typed stands at the right end. Values are
// converted, checked and stepped as in the picture field.
//
// Two mask characters are markers that only the display uses: 'p' shows a
// negative number in parentheses, ')' in its place; 'g' shows the minus sign
// in its place instead of before the digits.
class TFldNumericFieldModel : public TFldPictureBase {
public:
    explicit TFldNumericFieldModel(const TFldIntlSup& intl = TFldIntlSup::shared(),
                                   const TFldUserData& userData = TFldUserData::shared());

    // The type with its defaults: mask, range. A code above nftComp raises
    // "Parameter value is invalid".
    void SetDataType(TNumericDataType type);
    TNumericDataType DataType() const;
    // Real, Extended, Double and Single refuse a mask holding '.' together
    // with '9' or 'i' (EInvalidPictureMask); a field already made starts empty.
    void SetPictureMask(const QString& mask);
    const QString& PictureMask() const { return mask(); }
    // The mask's length less its markers. The text keeps the markers, so it
    // is as long as the mask.
    int MaxLength() const;

    // --- the number as typed
    const QString& NumberString() const { return number_; }
    bool Negative() const { return negative_; }
    // Digit positions of the mask, point and decimals included.
    int DigitCapacity() const { return DigitLayout().intDigits; }
    int Decimals() const { return DigitLayout().decimals; }
    int IntegerCapacity() const;

    FldValue ReadValue() const override { return ReadNumber(); }
    // Trimmed, with the markers applied; blank while uninitialized.
    QString GetDisplayText(const FldDisplayState& state) const override;
    void RestoreText() override;
    void FocusGained() override;
    void FocusLost() override;
    // Leaving a number as typed shows it in the mask's own form again.
    bool RestoreFormatting() override;
    // The caret always stands after the last digit position.
    void CaretToTextEnd() override { caret_ = LastEditPosition() + 1; }
    void CaretToStart() override { CaretToTextEnd(); }
    void SetCaretPosition(int) override {}

protected:
    void BeginCommand(FldCommand command) override;
    void PasteText(const QString& text, bool hadSelection) override;
    void TypeChar(QChar c, bool hadSelection) override;
    bool KindCommand(const FldCommandInput& input, const CommandStart& start) override;
    void EndCommand(const FldCommandInput& input, const CommandStart& start) override;
    bool TakesControlChars() const override { return false; }
    unsigned CheckTypeValue() override { return CheckNumber(); }
    void WriteTypeValue(const FldValue& value) override;
    void StepValue(long double delta, bool wrap) override;
    void CreateKind(bool firstTime) override;

private:
    enum class Take { Refused, Ignored, Taken };

    void editNumber(const std::function<void()>& edit);
    bool editCommand(FldCommand command, bool hadSelection);
    bool moveCommand(FldCommand command);
    void typeChar(QChar c, bool hadSelection);
    void paste(const QString& text, bool hadSelection);
    bool passesMask(QChar& c) const;
    Take take(QChar c);
    int integerDigits(const QString& number) const;
    bool full() const;
    void clearNumber();
    void rebuildNumber();
    void showNumber();
    // The text that shows a number as typed; none when it does not fit.
    std::optional<QString> typedText(const QString& number, bool negative) const;

    QString number_;
    bool negative_ = false;
    bool editing_ = false; // the text shows the number as typed
};

} // namespace mobrivex
