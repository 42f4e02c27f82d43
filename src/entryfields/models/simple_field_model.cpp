/*
 * Implements an entry field model in which every character obeys one mask character. String and
 * numeric types use a line editor, and Char, Boolean and YesNo use a one-position editor. The
 * command hooks BeginCommand, PasteText, TypeChar, KindCommand and EndCommand each branch on
 * onePosition() to one editor or the other. Both editors work on the shared text_, caret_,
 * selStart_, selEnd_ and extension_. ReadValue and WriteTypeValue convert between text_ and
 * FldValue according to dataType_, and SetPictureMask relies on that pair to carry a value across
 * a mask change.
 */
#include "entryfields/models/simple_field_model.h"

#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/mask_characters.h"

#include <algorithm>

namespace mobrivex {

using enum FldCommand;

namespace {

// Blank is what charAt returns outside the text. It is also the only word separator for wordLeft,
// wordRight and deleteWord.
const QChar Blank = QLatin1Char(' ');
// WriteTypeValue replaces this point with intl_.DecimalChar after formatting a floating value.
const QChar Point = QLatin1Char('.');

struct SimpleDefaults {
    int maxLength;
    char mask;
};

// Any type not listed here, such as the floating types, falls to the default of 14 characters with
// mask '#'. For example, Byte gets 3 characters under mask '9'.
SimpleDefaults defaultsOf(FldDataType type) {
    switch (type) {
    case FldDataType::String:
        return {15, 'X'};
    case FldDataType::Char:
        return {1, 'X'};
    case FldDataType::Boolean:
        return {1, 'B'};
    case FldDataType::YesNo:
        return {1, 'Y'};
    case FldDataType::LongInt:
        return {8, 'i'};
    case FldDataType::Word:
        return {5, '9'};
    case FldDataType::Integer:
        return {5, 'i'};
    case FldDataType::Byte:
        return {3, '9'};
    case FldDataType::ShortInt:
        return {4, 'i'};
    case FldDataType::Comp:
        return {14, 'i'};
    default:
        return {14, '#'};
    }
}

bool isSimpleMaskChar(QChar mask) {
    // Only ASCII characters found in this list pass. For example, 'x' is accepted, while 'Z' makes
    // SetPictureMask throw.
    return mask.unicode() < 128 && QStringLiteral("!#123456789ABEKLOXYabilx").contains(mask);
}

// Lists the commands after which the line editor keeps its selection. A mouse press keeps it only
// when shift is held. EndCommand clears the selection after every other command.
bool keepsLineSelection(const FldCommandInput& input) {
    switch (input.command) {
    case ccExtendEnd:
    case ccExtendHome:
    case ccExtendLeft:
    case ccExtendRight:
    case ccExtWordLeft:
    case ccExtWordRight:
    case ccRestore:
    case ccMouseDrag:
    case ccMouseDblClk:
        return true;
    case ccMouseDown:
        return input.shift;
    default:
        return false;
    }
}

// The leftward extend commands are absent from this list. After one of them, EndCommand collapses
// the one-cell selection to zero.
bool keepsOnePositionSelection(FldCommand command) {
    switch (command) {
    case ccCtrlChar:
    case ccExtendEnd:
    case ccExtendRight:
    case ccExtWordRight:
    case ccRestore:
    case ccMouseDrag:
    case ccMouseDblClk:
        return true;
    default:
        return false;
    }
}

} // namespace

TFldSimpleFieldModel::TFldSimpleFieldModel(const TFldIntlSup& intl, const TFldUserData& userData)
    : TFldEntryModel(FldKind::Simple, intl, userData) {
    // The mask starts non-empty so that maskChar() always has a character at index 0.
    mask_ = QStringLiteral("X");
}

void TFldSimpleFieldModel::SetDataType(TSimpleDataType type) {
    const FldDataType value = DataTypeFromCode(static_cast<int>(type), FldDataType::Comp);
    // Setting the same type returns here and keeps the current text. Any other type resets the
    // options, mask, text, length, range and decimals to that type's defaults, and recreates the
    // field if it already exists.
    if (value == dataType_)
        return;
    setDataType(value);
    ResetOptionsForType();
    const SimpleDefaults defaults = defaultsOf(value);
    mask_ = QChar(QLatin1Char(defaults.mask));
    text_.clear();
    setMaxLength(defaults.maxLength);
    range_ = DefaultRange(value);
    SetDecimalPlaces(0);
    if (created())
        Recreate();
}

void TFldSimpleFieldModel::SetPictureMask(QChar mask) {
    // A repeated mask returns before validation, so even an invalid current mask is not rechecked.
    if (mask == maskChar())
        return;
    if (!isSimpleMaskChar(mask))
        throw EInvalidPictureMask(QString(mask));
    // Before creation only the mask is stored. After creation the value is read under the old mask
    // and written back under the new one, so an integer, for example, is redrawn in the new mask's
    // radix.
    if (!created()) {
        mask_ = mask;
        return;
    }
    const FldValue value = ReadValue();
    mask_ = mask;
    WriteTypeValue(value);
}

void TFldSimpleFieldModel::CreateKind(bool) {
    // An empty range, for example 0..0, is taken as unset and is replaced by the type's default
    // range.
    if (range_.low == range_.high)
        range_ = DefaultRange(dataType_);
    ClearValue();
}

QChar TFldSimpleFieldModel::charAt(int index) const {
    // An index of -1, as when the caret is at 0, yields Blank. acceptAt therefore always has a
    // preceding character to pass.
    return index >= 0 && index < text_.size() ? text_.at(index) : Blank;
}

bool TFldSimpleFieldModel::acceptAt(QChar& c, int index) const {
    // c is passed by reference, so AcceptChar can change the character it accepts. The character
    // before the index is passed as context.
    return AcceptChar(c, maskChar(), charAt(index - 1));
}

// --- the command hooks: the one-position editor for Char, Boolean and
// YesNo, the line editor for the others

void TFldSimpleFieldModel::BeginCommand(FldCommand command) {
    // Commands that bring a character leave the caret untouched. Otherwise the one-position editor
    // pins the caret to cell 0, and the line editor clears the control-character flag.
    if (bringsCharacter(command))
        return;
    if (onePosition())
        caret_ = 0;
    else
        setCtrlCharFlag(false);
}

void TFldSimpleFieldModel::PasteText(const QString& text, bool hadSelection) {
    if (onePosition())
        pasteOne(text);
    else
        paste(text, hadSelection);
}

void TFldSimpleFieldModel::TypeChar(QChar c, bool hadSelection) {
    if (onePosition())
        typeOne(c);
    else
        typeChar(c, hadSelection);
}

bool TFldSimpleFieldModel::KindCommand(const FldCommandInput& input, const CommandStart& start) {
    if (onePosition())
        return onePositionCommand(input);
    // Movement, selection and editing are tried in that order, and the first one that recognises
    // the command ends the search. A false result means the command was not handled here.
    return lineMove(input.command) || lineSelect(input, start.caret) ||
           lineEdit(input.command, start.hadSelection);
}

void TFldSimpleFieldModel::EndCommand(const FldCommandInput& input, const CommandStart&) {
    if (onePosition()) {
        // The one-position editor clears its selection fields directly instead of calling
        // ClearSelection.
        if (!keepsOnePositionSelection(input.command))
            selStart_ = selEnd_ = extension_ = 0;
    } else if (!keepsLineSelection(input)) {
        ClearSelection();
    }
}

// --- the line editor

bool TFldSimpleFieldModel::lineMove(FldCommand command) {
    const int length = static_cast<int>(text_.size());
    switch (command) {
    case ccDown:
        // Unless Down means moving to the next control, it acts like Right. At the end of the text
        // it asks AdvanceCheck to leave forward.
        if (AutoAdvanceUpDown())
            MoveToNextControl();
        else if (caret_ < length)
            ++caret_;
        else
            AdvanceCheck(true, false);
        return true;
    case ccEnd:
        caret_ = length;
        return true;
    case ccHome:
        caret_ = 0;
        return true;
    case ccIns:
        ToggleInsertState();
        return true;
    case ccUp:
        if (AutoAdvanceUpDown()) {
            MoveToPrevControl();
            return true;
        }
        // When Up is not an auto-advance key, it falls through to act exactly like Left.
        [[fallthrough]];
    case ccLeft:
        if (caret_ > 0)
            --caret_;
        else
            AdvanceCheck(false, false);
        return true;
    case ccRight:
        if (caret_ < length)
            ++caret_;
        else
            AdvanceCheck(true, false);
        return true;
    case ccWordLeft:
        if (caret_ > 0)
            wordLeft();
        else
            AdvanceCheck(false, false);
        return true;
    case ccWordRight:
        if (caret_ < length)
            wordRight();
        else
            AdvanceCheck(true, false);
        return true;
    default:
        return false;
    }
}

bool TFldSimpleFieldModel::lineSelect(const FldCommandInput& input, int oldCaret) {
    const int length = static_cast<int>(text_.size());
    // point is the mouse position clamped into the text. For example, a position of 20 in a
    // 5-character text becomes 5.
    const int point = std::clamp(input.mousePosition, 0, length);
    switch (input.command) {
    case ccExtendEnd:
        extendTo(length, oldCaret);
        return true;
    case ccExtendHome:
        extendTo(0, oldCaret);
        return true;
    case ccExtendLeft:
        if (caret_ > 0)
            extendTo(caret_ - 1, oldCaret);
        return true;
    case ccExtendRight:
        if (caret_ < length)
            extendTo(caret_ + 1, oldCaret);
        return true;
    case ccExtWordLeft:
        if (caret_ > 0) {
            wordLeft();
            extendTo(caret_, oldCaret);
        }
        return true;
    case ccExtWordRight:
        if (caret_ < length) {
            wordRight();
            extendTo(caret_, oldCaret);
        }
        return true;
    case ccMouseDown:
        if (length == 0)
            return true;
        caret_ = point;
        if (!input.shift)
            return true;
        // With no selection, a shift-click selects from the old caret to the click. Otherwise the
        // click moves the end if it lies past the start, and moves the start if not. For example,
        // with 2..6 selected, a click at 4 gives 2..4 and a click at 1 gives 1..6.
        if (!hasSelection()) {
            selStart_ = std::min(oldCaret, point);
            selEnd_ = std::max(oldCaret, point);
        } else if (point > selStart_) {
            selEnd_ = point;
        } else {
            selStart_ = point;
        }
        return true;
    case ccMouseDrag:
        if (length > 0)
            extendTo(point, oldCaret);
        return true;
    case ccMouseDblClk:
        // A double click finds the word start, collapses the selection there, and extends to the
        // end found by wordRight, which includes the trailing blanks. In "ab cd", a double click
        // at 1 starts at 0 and extends to 3.
        if (length > 0) {
            caret_ = point;
            wordLeft();
            selStart_ = selEnd_ = caret_;
            const int wordStart = caret_;
            wordRight();
            extendTo(caret_, wordStart);
        }
        return true;
    default:
        return false;
    }
}

void TFldSimpleFieldModel::extendTo(int caret, int oldCaret) {
    // Moves both the caret and extension_ to the new point before Extend works from the caret as
    // it was before the command.
    caret_ = extension_ = caret;
    Extend(oldCaret);
}

bool TFldSimpleFieldModel::lineEdit(FldCommand command, bool hadSelection) {
    const int length = static_cast<int>(text_.size());
    switch (command) {
    case ccBack:
        if (hadSelection) {
            deleteSelection();
        } else if (caret_ > 0) {
            text_.remove(--caret_, 1);
        }
        return true;
    case ccCopy:
        // Copy is consumed without changing the text, and Cut only deletes the selection here.
        return true;
    case ccCut:
        if (hadSelection)
            deleteSelection();
        return true;
    case ccDel:
        if (hadSelection)
            deleteSelection();
        else if (caret_ < length)
            text_.remove(caret_, 1);
        return true;
    case ccDelBol:
        if (length > 0) {
            // Removes everything before the caret, then moves the caret to the start.
            text_.remove(0, caret_);
            caret_ = 0;
        }
        return true;
    case ccDelEol:
        if (caret_ < length)
            text_.truncate(caret_);
        return true;
    case ccDelLine:
        if (length > 0) {
            text_.clear();
            caret_ = 0;
        }
        return true;
    case ccDelWord:
        if (hadSelection)
            deleteSelection();
        else if (caret_ < length)
            deleteWord();
        return true;
    default:
        return false;
    }
}

void TFldSimpleFieldModel::wordLeft() {
    // Skips blanks first, then the word itself. In "ab  cd", a caret at 4 moves back to 0.
    while (caret_ > 0 && charAt(caret_ - 1) == Blank)
        --caret_;
    while (caret_ > 0 && charAt(caret_ - 1) != Blank)
        --caret_;
}

void TFldSimpleFieldModel::wordRight() {
    const int length = static_cast<int>(text_.size());
    // Skips the rest of the current word, then the blanks after it, landing on the next word or
    // the end. In "ab  cd", a caret at 0 moves to 4.
    while (caret_ < length && charAt(caret_) != Blank)
        ++caret_;
    while (caret_ < length && charAt(caret_) == Blank)
        ++caret_;
}

void TFldSimpleFieldModel::deleteSelection() {
    const int length = static_cast<int>(text_.size());
    // The bounds are clamped so that a selection reaching past the text cannot make remove go out
    // of range, and so that the end never precedes the start.
    const int start = std::clamp(selStart_, 0, length);
    const int end = std::clamp(selEnd_, start, length);
    text_.remove(start, end - start);
    caret_ = selStart_ = selEnd_ = extension_ = start;
}

void TFldSimpleFieldModel::deleteWord() {
    // Removes from the caret through the word and its trailing blanks. The caret itself does not
    // move.
    int end = caret_;
    while (end < text_.size() && charAt(end) != Blank)
        ++end;
    while (end < text_.size() && charAt(end) == Blank)
        ++end;
    text_.remove(caret_, end - caret_);
}

void TFldSimpleFieldModel::typeChar(QChar c, bool hadSelection) {
    if (!charArmed())
        return;
    QChar accepted = c;
    // The character is checked before the selection is deleted, so a rejected character leaves the
    // selection intact.
    if (!acceptAt(accepted, caret_)) {
        ErrorSignal();
        return;
    }
    if (hadSelection) {
        deleteSelection();
        // After the deletion the preceding character has changed, and the first check may already
        // have altered accepted. The character is therefore checked again starting from the
        // original c.
        accepted = c;
        if (!acceptAt(accepted, caret_)) {
            ErrorSignal();
            return;
        }
    }
    if (insertState())
        insert(accepted);
    else
        overwrite(accepted);
}

void TFldSimpleFieldModel::overwrite(QChar c) {
    // At caret == maxLength_ there is no cell left. The field tries to advance and signals an
    // error if it cannot.
    if (caret_ + 1 > maxLength_) {
        if (!AdvanceCheck(true, true))
            ErrorSignal();
        return;
    }
    if (caret_ < text_.size())
        text_[caret_] = c;
    else
        text_.append(c);
    // Filling the last cell triggers an automatic advance. For example, with maxLength 3 and the
    // caret at 2, the character is written, the caret becomes 3, and AdvanceCheck runs.
    if (++caret_ >= maxLength_)
        AdvanceCheck(true, true);
}

void TFldSimpleFieldModel::insert(QChar c) {
    // In a full field with the caret inside the text, InsertPushes drops the last character to
    // make room. For example, typing '9' into "123" (maxLength 3) at caret 1 gives "12", then
    // "192".
    if (text_.size() >= maxLength_ && caret_ < text_.size() && InsertPushes())
        text_.chop(1);
    if (text_.size() >= maxLength_) {
        if (!AdvanceCheck(true, true))
            ErrorSignal();
        return;
    }
    text_.insert(caret_, c);
    if (++caret_ >= maxLength_)
        AdvanceCheck(true, true);
}

void TFldSimpleFieldModel::paste(const QString& text, bool hadSelection) {
    if (hadSelection)
        deleteSelection();
    const bool number = IsNumericType(dataType_);
    for (QChar c : text) {
        // Blanks are dropped for numeric types. Rejected characters are skipped without an error
        // signal, and the first character that finds no room ends the paste.
        if (number && c == Blank)
            continue;
        if (!acceptAt(c, caret_))
            continue;
        if (text_.size() >= maxLength_ && caret_ < text_.size() && InsertPushes())
            text_.chop(1);
        if (text_.size() >= maxLength_)
            return;
        text_.insert(caret_++, c);
    }
}

// --- the one-position editor (Char, Boolean, YesNo)

bool TFldSimpleFieldModel::onePositionCommand(const FldCommandInput& input) {
    const FldCommand command = input.command;
    switch (command) {
    case ccDown:
    case ccUp:
    case ccLeft:
    case ccWordLeft:
    case ccRight:
    case ccWordRight:
        // Any move away from the single cell hands the command to LeaveCommand instead of moving a
        // caret.
        LeaveCommand(command);
        return true;
    case ccExtendEnd:
    case ccExtendRight:
    case ccExtWordRight:
    case ccMouseDblClk:
        selStart_ = 0;
        selEnd_ = 1;
        return true;
    case ccExtendHome:
    case ccExtendLeft:
    case ccExtWordLeft:
        return true;
    case ccMouseDrag:
        selStart_ = 0;
        // A drag selects the cell only once the mouse is past position 0.
        selEnd_ = input.mousePosition > 0 ? 1 : 0;
        return true;
    default:
        return false;
    }
}

void TFldSimpleFieldModel::pasteOne(const QString& text) {
    // The first acceptable character replaces the whole text. If no character is acceptable, the
    // text stays unchanged.
    for (QChar c : text) {
        if (acceptAt(c, 0)) {
            text_ = c;
            return;
        }
    }
}

void TFldSimpleFieldModel::typeOne(QChar c) {
    if (!charArmed())
        return;
    if (!acceptAt(c, 0)) {
        ErrorSignal();
        return;
    }
    // A typed character always fills the single cell, so the field is marked modified and then
    // offered the chance to advance.
    text_ = c;
    SetModified(true);
    AdvanceCheck(true, true);
}

// --- values

FldValue TFldSimpleFieldModel::ReadValue() const {
    switch (dataType_) {
    case FldDataType::String:
        // The string value is cut to MaxFieldLength, whatever the text holds.
        return FldValue::ofString(text_.left(MaxFieldLength));
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        return ReadCharValue(charAt(0));
    default:
        return ReadNumber();
    }
}

void TFldSimpleFieldModel::WriteTypeValue(const FldValue& value) {
    switch (dataType_) {
    case FldDataType::String: {
        // The string is cut to the field length. Each character is case-adjusted by the mask,
        // using the previous character already written as context.
        const QString s = value.asString().left(maxLength_);
        text_.clear();
        for (QChar c : s)
            text_.append(ApplyMaskCase(maskChar(), c, charAt(text_.size() - 1), userData_));
        return;
    }
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        text_ = CharValueText(value);
        return;
    default:
        break;
    }
    if (IsIntegerType(dataType_)) {
        // Cut to the field, the digits would show another number.
        const QString digits = IntegerToText(value.asInteger(), MaskRadix(mask_));
        text_ = digits.size() <= maxLength_ ? digits : OverflowText(maxLength_);
        return;
    }
    // Floating values are formatted to the decimal places and field length, in exponent form when
    // the mask is 'E'. The point is then swapped for the locale's decimal character.
    text_ = FloatToSimpleText(RoundToType(dataType_, value.asReal()), DecimalPlaces(), maxLength_,
                              maskChar() == QLatin1Char('E'))
                .replace(Point, intl_.DecimalChar);
}

unsigned TFldSimpleFieldModel::CheckTypeValue() {
    switch (dataType_) {
    case FldDataType::String:
        // Strings always pass the check with 0. They are trimmed only while the field has focus,
        // is not being validated, and has TrimBlanks set.
        if (focused() && !validating() && TrimBlanks())
            text_ = text_.trimmed();
        return 0;
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        return CheckCharValue(charAt(0));
    default:
        return CheckNumber();
    }
}

void TFldSimpleFieldModel::StepValue(long double delta, bool wrap) {
    if (!focused())
        return;
    switch (dataType_) {
    case FldDataType::String:
        return;
    case FldDataType::Char:
        // A Char changes only when SteppedChar returns a character. Boolean and YesNo flip
        // whatever the delta is.
        if (const auto c = SteppedChar(ReadValue().asChar(), maskChar(), delta, wrap))
            text_ = *c;
        break;
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        WriteTypeValue(FldValue::ofBool(!ReadValue().asBool()));
        break;
    default:
        StepNumber(delta, wrap);
        break;
    }
}

QString TFldSimpleFieldModel::GetDisplayText(const FldDisplayState& state) const {
    QString shown = TFldEntryModel::GetDisplayText(state);
    // Empty display text is returned as is. While the field is uninitialized and unfocused, the
    // same number of blanks is shown instead.
    if (shown.isEmpty())
        return shown;
    if (Uninitialized() && !state.focused)
        return QString(shown.size(), Blank);
    if (PasswordMode())
        shown.fill(PasswordChar());
    // Padding applies only with a non-blank pad character and does not truncate. For example, "ab"
    // with maxLength 5 and pad '_' becomes "ab___".
    if (PadChar() != Blank)
        shown = shown.leftJustified(maxLength_, PadChar());
    return shown;
}

} // namespace mobrivex
