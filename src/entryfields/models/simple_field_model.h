#pragma once

#include "entryfields/models/entry_model.h"

namespace mobrivex {

// The data types of a simple field, by the codes of FldDataType (no date or time).
enum TSimpleDataType : unsigned char {
    sftString = 0,
    sftChar,
    sftBoolean,
    sftYesNo,
    sftLongInt,
    sftWord,
    sftInteger,
    sftByte,
    sftShortInt,
    sftReal,
    sftExtended,
    sftDouble,
    sftSingle,
    sftComp,
};

// The simple field without a window: every character obeys one mask
// character and the text scrolls like a plain edit box, with no literals.
// Text and numbers use the line editor, Char, Boolean and YesNo the
// one-position editor; values convert as in the picture field, without a
// mask to merge into. A floating value is written in fixed point, or in
// exponent form when that does not fit (FloatToSimpleText).
class TFldSimpleFieldModel : public TFldEntryModel {
public:
    explicit TFldSimpleFieldModel(const TFldIntlSup& intl = TFldIntlSup::shared(),
                                  const TFldUserData& userData = TFldUserData::shared());

    // The type with its defaults: length, mask character, range, no
    // decimals. A code above sftComp raises "Parameter value is invalid".
    void SetDataType(TSimpleDataType type);
    TSimpleDataType DataType() const { return static_cast<TSimpleDataType>(dataType_); }
    // Only '!', '#', '1' .. '9', 'A', 'B', 'E', 'K', 'L', 'O', 'X', 'Y', 'a',
    // 'b', 'i', 'l' and 'x' (EInvalidPictureMask otherwise); the value is
    // kept through the change.
    void SetPictureMask(QChar mask);
    QChar PictureMask() const { return mask_.at(0); }

    FldValue ReadValue() const override;
    // Blank while uninitialized; PasswordChar and PadChar as asked.
    QString GetDisplayText(const FldDisplayState& state) const override;

protected:
    void BeginCommand(FldCommand command) override;
    void PasteText(const QString& text, bool hadSelection) override;
    void TypeChar(QChar c, bool hadSelection) override;
    bool KindCommand(const FldCommandInput& input, const CommandStart& start) override;
    void EndCommand(const FldCommandInput& input, const CommandStart& start) override;
    unsigned CheckTypeValue() override;
    void WriteTypeValue(const FldValue& value) override;
    void StepValue(long double delta, bool wrap) override;
    void CreateKind(bool firstTime) override;

private:
    QChar maskChar() const { return mask_.at(0); }
    QChar charAt(int index) const;
    bool acceptAt(QChar& c, int index) const;

    // --- the line editor
    bool lineMove(FldCommand command);
    bool lineSelect(const FldCommandInput& input, int oldCaret);
    bool lineEdit(FldCommand command, bool hadSelection);
    void extendTo(int caret, int oldCaret);
    void wordLeft();
    void wordRight();
    void deleteSelection();
    void deleteWord();
    void typeChar(QChar c, bool hadSelection);
    void overwrite(QChar c);
    void insert(QChar c);
    void paste(const QString& text, bool hadSelection);

    // --- the one-position editor
    bool onePositionCommand(const FldCommandInput& input);
    void pasteOne(const QString& text);
    void typeOne(QChar c);
};

} // namespace mobrivex
