#pragma once

#include "entryfields/models/picture_mask_engine.h"

#include <utility>

namespace mobrivex {

// The data types of a picture field, by the codes of FldDataType.
enum TPictureDataType : unsigned char {
    pftString = 0,
    pftChar,
    pftBoolean,
    pftYesNo,
    pftLongInt,
    pftWord,
    pftInteger,
    pftByte,
    pftShortInt,
    pftReal,
    pftExtended,
    pftDouble,
    pftSingle,
    pftComp,
    pftDate,
    pftTime,
};

// The picture field without a window: its data types and their defaults, the
// general editor (text, numbers, dates, times) and the one-position editor
// (Char, Boolean, YesNo), paste, date and time completion, stepping, and the
// conversion and check of each type.
class TFldPictureFieldModel : public TFldPictureBase {
public:
    explicit TFldPictureFieldModel(const TFldIntlSup& intl = TFldIntlSup::shared(),
                                   const TFldUserData& userData = TFldUserData::shared());

    // The type with its defaults: mask, length, range, no decimals. A code
    // above pftTime raises "Parameter value is invalid".
    void SetDataType(TPictureDataType type);
    TPictureDataType DataType() const { return static_cast<TPictureDataType>(dataType_); }
    // A '.' belongs only in the masks of Real, Extended, Double and Single
    // (EInvalidPictureMask otherwise); a field already made starts empty.
    void SetPictureMask(const QString& mask);
    const QString& PictureMask() const { return mask(); }
    // A date field made with it shows today, a time field the time of day;
    // switched on later it writes that value, switched off it empties the field.
    bool InitDateTime() const { return initDateTime_; }
    FldOutcome SetInitDateTime(bool on);

    FldValue ReadValue() const override;
    // The text of entry; one kept under another mask is fitted to this one.
    void RestoreText() override;
    // Leaving the field: a number shows its formatting again, and a date or
    // time shows the value read from it (a two-digit year in its century).
    bool RestoreFormatting() override;

protected:
    // Dates and times are read by the field's own picture; a text of another
    // length is no date (no time).
    void WriteString(const QString& text) override;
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
    struct Before; // what the general editor notes before a command

    // Today or the time of day, as InitDateTime asks, or the neutral value.
    void writeInitialValue();

    bool generalMove(FldCommand command, const Before& before);
    bool generalEdit(const FldCommandInput& input, const Before& before);
    bool generalSelect(const FldCommandInput& input, const Before& before);
    bool onePositionCommand(const FldCommandInput& input, int oldCaret);
    void alignOnCrossing(int oldCaret, int pointPos);

    // --- positions
    QChar charAt(int index) const;
    int subFieldLast(int index) const;
    void placeCaret(int index, bool rightwards);
    int decimalPointInEditArea() const;
    bool hasTextPositions() const;
    QString blankText() const;
    void ensureFullText();

    // --- editing
    // Characters from `from` to the sub-field's end move to `to`; blanks fill in.
    void closeUp(int to, int from, int subEnd);
    void deleteAt(int index);
    void deleteSelection();
    void deleteWord();
    void wordLeft();
    void wordRight(int endOfText);
    bool acceptAt(QChar& c, int index) const;
    bool insertChar(QChar c);
    void typeChar(QChar c, bool hadSelection);
    void paste(const QString& text, bool hadSelection);
    bool closesSubField(QChar c);
    bool typedSeparator(QChar c);
    void complete(FldCommand command, bool hadSelection);
    void pasteOne(const QString& text);
    void typeOne(QChar c);

    // --- values
    // The mask character that chooses a date or time step's unit: the one at
    // the caret, or before it on a literal or past the end.
    QChar stepMaskChar() const;
    // RangeLo .. RangeHi, or 0 .. highest when RangeHi is 0.
    std::pair<int, int> stepLimits(int highest) const;
    void stepChar(long double delta, bool wrap);
    void stepDate(long double delta, bool wrap);
    void stepTime(long double delta, bool wrap);
    unsigned checkDateTime();
    // The value in the text as the mask shows it.
    void writeText(const FldValue& value);
    QString dateTimeText(int value) const;
    int dateTimeOfText() const;

    bool initDateTime_ = false;
};

} // namespace mobrivex
