/*
 * Edits a fixed-length text laid over a picture mask for string, character, boolean, yes/no, date,
 * time and numeric values. A command runs through the hooks in order: BeginCommand fills the text
 * out to the mask's length and readies a number for editing; TypeChar, PasteText or KindCommand
 * then do the work; EndCommand restores formatting on ccRestore, drops the selection and aligns
 * digits when the caret crossed the decimal point. When onePosition() holds, a small one-position
 * editor is used instead of the general one. All paths share text_, caret_, selStart_/selEnd_ and
 * extension_, the moving end of a selection. Values go to and from text_ by data type: dates and
 * times through the intl_ pictures, numbers through the base class.
 */
#include "entryfields/models/picture_field_model.h"

#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"
#include "platform/core/rounding.h"

#include <algorithm>

namespace mobrivex {

using enum FldCommand;

namespace {

// Blank fills emptied positions and is what charAt gives outside the text; Point is the literal
// '.', kept apart from intl_.DecimalChar.
const QChar Blank = QLatin1Char(' ');
const QChar Point = QLatin1Char('.');

// Date takes the four-digit-year default only when the short date picture holds "yyyy" in any
// case; every type not listed falls to DefaultNumberMask, and String gets fifteen 'X'.
QString defaultMask(FldDataType type, const TFldIntlSup& intl) {
    switch (type) {
    case FldDataType::String:
        return QStringLiteral("XXXXXXXXXXXXXXX");
    case FldDataType::Char:
        return QStringLiteral("X");
    case FldDataType::Boolean:
        return QStringLiteral("B");
    case FldDataType::YesNo:
        return QStringLiteral("Y");
    case FldDataType::Date:
        return intl.DefaultDatePicture(
            intl.ShortDatePicture.contains(QLatin1String("yyyy"), Qt::CaseInsensitive));
    case FldDataType::Time:
        return intl.DefaultTimePicture(false);
    default:
        return DefaultNumberMask(type);
    }
}

// Mask characters that take digits (and the like) only.
bool isDigitMaskChar(QChar m) {
    // Used to tell digit-only sub-fields and positions from those that take text, in
    // hasTextPositions and closesSubField.
    return QStringLiteral("#9DdHhMmSsyYiKObE").contains(m);
}

// The commands after which the selection stays as it is.
bool keepsSelection(FldCommand command) {
    // EndCommand clears the selection after every command not listed here, so typing, deleting or
    // a plain move always drops it.
    switch (command) {
    case ccCtrlChar:
    case ccExtendEnd:
    case ccExtendHome:
    case ccExtendLeft:
    case ccExtendRight:
    case ccExtWordLeft:
    case ccExtWordRight:
    case ccRestore:
    case ccMouseDown:
    case ccMouseDrag:
    case ccMouseDblClk:
        return true;
    default:
        return false;
    }
}

enum class DateUnit { Days, Months, Years };

// Any mask character that is not a month or year letter, 'd' and literals included, steps by days.
DateUnit dateUnitOf(QChar m) {
    switch (m.unicode()) {
    case 'm':
    case 'M':
    case 'n':
    case 'N':
        return DateUnit::Months;
    case 'y':
    case 'Y':
        return DateUnit::Years;
    default:
        return DateUnit::Days;
    }
}

// Months and years go through IncDateByMonths, the count in the months or the years slot. Days are
// summed in 64 bits and give NoDate outside MinDayNumber..MaxDayNumber; for example MaxDayNumber
// plus one day yields NoDate.
DayNumber moveDate(DayNumber day, DateUnit unit, int count) {
    switch (unit) {
    case DateUnit::Months:
        return IncDateByMonths(day, count, 0);
    case DateUnit::Years:
        return IncDateByMonths(day, 0, count);
    case DateUnit::Days:
        break;
    }
    const long long moved = static_cast<long long>(day) + count;
    return moved < MinDayNumber || moved > MaxDayNumber ? NoDate : static_cast<DayNumber>(moved);
}

// The day of month in the given month and year, lowered until the date exists.
DayNumber sameDayIn(int dayOfMonth, int month, int year) {
    // Example: day 31 in February of a non-leap year tries 31, 30 and 29, then settles on 28. The
    // loop stops at day 1 whatever the month.
    while (dayOfMonth > 1 && !IsValidDate(dayOfMonth, month, year, 0))
        --dayOfMonth;
    return DMYToDayNumber(dayOfMonth, month, year, 0);
}

// A date step that left the range comes in again at the other limit.
DayNumber wrapDate(DayNumber from, DateUnit unit, DayNumber limit, bool toHigh) {
    // A day step lands on the limit itself. A month step keeps the day of month but takes the
    // limit's month and year; a year step keeps its own month and takes the limit's year. The
    // result is then moved back one unit at a time while still beyond the limit, and if that
    // reaches NoDate the limit is used.
    if (unit == DateUnit::Days)
        return limit;
    const DMY day = DayNumberToDMY(from);
    const DMY at = DayNumberToDMY(limit);
    const int month = unit == DateUnit::Months ? at.month : day.month;
    DayNumber result = sameDayIn(day.day, month, at.year);
    const int back = toHigh ? -1 : 1;
    while (result != NoDate && (toHigh ? result > limit : result < limit)) {
        result = unit == DateUnit::Months ? IncDateByMonths(result, back, 0)
                                          : IncDateByMonths(result, 0, back);
    }
    return result == NoDate ? limit : result;
}

} // namespace

// The state as it was when the command started, so moves, edits and selections compare against the
// caret and edit bounds from before any change.
struct TFldPictureFieldModel::Before {
    bool hadSelection = false;
    int first = 0;
    int last = 0;
    int endOfText = 0;
    int caret = 0;
};

TFldPictureFieldModel::TFldPictureFieldModel(const TFldIntlSup& intl, const TFldUserData& userData)
    : TFldPictureBase(intl, userData) {}

// A new type resets options, mask, range and decimal places and empties text_, which
// ensureFullText later refills as blank text for the new mask; setting the same type does nothing.
void TFldPictureFieldModel::SetDataType(TPictureDataType type) {
    const FldDataType value = DataTypeFromCode(static_cast<int>(type));
    if (value == dataType_)
        return;
    setDataType(value);
    ResetOptionsForType();
    setMask(defaultMask(value, intl_));
    text_.clear();
    range_ = DefaultRange(value);
    SetDecimalPlaces(0);
    if (created())
        Recreate();
}

// An empty or unchanged mask is ignored; a mask holding '.' for a type that takes no point throws
// before anything changes. A created field goes through ChangeMask, one not yet created only
// stores the mask.
void TFldPictureFieldModel::SetPictureMask(const QString& mask) {
    if (mask.isEmpty() || mask == mask_)
        return;
    if (mask.contains(Point) && !MaskTakesPoint(dataType_))
        throw EInvalidPictureMask(mask);
    if (created())
        ChangeMask(mask);
    else
        setMask(mask);
    text_.clear();
}

// The flag is stored first, so the program write that follows writes today or now, or clears the
// value.
FldOutcome TFldPictureFieldModel::SetInitDateTime(bool on) {
    initDateTime_ = on;
    return ProgramWrite([&] { writeInitialValue(); });
}

// Only created Date and Time fields are touched; with the flag off the value is cleared.
void TFldPictureFieldModel::writeInitialValue() {
    if (!created() || (dataType_ != FldDataType::Date && dataType_ != FldDataType::Time))
        return;
    if (!initDateTime_)
        ClearValue();
    else if (dataType_ == FldDataType::Date)
        WriteValue(FldValue::ofInteger(Today()));
    else
        WriteValue(FldValue::ofInteger(CurrentTime()));
}

// Equal low and high count as no range set, and the type's default range is taken. The value is
// cleared on every creation; the current date or time is written only on the first.
void TFldPictureFieldModel::CreateKind(bool firstTime) {
    MaskInfoChanged();
    if (range_.low == range_.high)
        range_ = DefaultRange(dataType_);
    ClearValue();
    if (firstTime && initDateTime_)
        writeInitialValue();
}

// --- positions

QChar TFldPictureFieldModel::charAt(int index) const {
    // Giving Blank out of range lets the word and scan loops run to either end without bounds
    // checks of their own.
    return index >= 0 && index < text_.size() ? text_.at(index) : Blank;
}

int TFldPictureFieldModel::subFieldLast(int index) const {
    // Clamping to the last edit position keeps shifts and blanking inside the editable area.
    return std::min(SubFieldEnd(index), LastEditPosition());
}

// Before the first edit position the caret goes to it, after the last it goes one past; in between
// it moves off literals in the chosen direction.
void TFldPictureFieldModel::placeCaret(int index, bool rightwards) {
    const int first = FirstEditPosition();
    const int last = LastEditPosition();
    if (index < first)
        caret_ = first;
    else if (index > last)
        caret_ = last + 1;
    else
        caret_ = rightwards ? SkipLiteralsRight(index) : SkipLiteralsLeft(index);
}

// -1 when there is no point or it lies beyond the last edit position; callers treat -1 as no
// decimal handling.
int TFldPictureFieldModel::decimalPointInEditArea() const {
    const int point = decimalPosition();
    return point >= 0 && point <= LastEditPosition() ? point : -1;
}

// True as soon as one editable position takes a non-digit mask character; paste uses it to decide
// whether blanks in the pasted text are skipped.
bool TFldPictureFieldModel::hasTextPositions() const {
    for (int i = 0; i < maxLength_; ++i) {
        if (positionAt(i) == FldPosition::Editable && !isDigitMaskChar(maskCharAt(i)))
            return true;
    }
    return false;
}

// Date and time take the text of value -1 from dateTimeText; other types merge an empty string
// into the mask.
QString TFldPictureFieldModel::blankText() const {
    if (dataType_ == FldDataType::Date || dataType_ == FldDataType::Time)
        return dateTimeText(-1);
    return Merge(QString());
}

// A text emptied by a change of mask is filled out before it is edited.
void TFldPictureFieldModel::ensureFullText() {
    // After a mask change text_ may be empty or of another length; the editing code writes text_
    // by index up to the last edit position, so it must first be as long as the mask.
    if (text_.size() == maxLength_)
        return;
    text_ = text_.isEmpty() ? blankText() : Merge(text_);
}

void TFldPictureFieldModel::RestoreText() {
    TFldPictureBase::RestoreText();
    ensureFullText();
}

// For date and time the text is parsed and written again in the mask's own form; text that does
// not parse (negative) is left as typed. Returns true if the base call or this rewrite changed
// anything.
bool TFldPictureFieldModel::RestoreFormatting() {
    bool changed = TFldPictureBase::RestoreFormatting();
    if (dataType_ != FldDataType::Date && dataType_ != FldDataType::Time)
        return changed;
    const int value = dateTimeOfText();
    if (value < 0)
        return changed;
    const QString shown = dateTimeText(value);
    changed = changed || shown != text_;
    text_ = shown;
    return changed;
}

// --- the command hooks: the one-position editor for Char, Boolean and
// YesNo, the general editor for the others

void TFldPictureFieldModel::BeginCommand(FldCommand command) {
    // The text is filled out first so that every later index write stays in range. The
    // one-position editor puts the caret on its one position unless the command brings a
    // character.
    ensureFullText();
    if (onePosition()) {
        if (!bringsCharacter(command))
            caret_ = FirstEditPosition();
        return;
    }
    // Editing begins: the number loses its formatting.
    if (command != ccCtrlChar && command != ccNoCommand && !formatted())
        FormatNumericMask();
    if (!bringsCharacter(command))
        setCtrlCharFlag(false);
}

void TFldPictureFieldModel::PasteText(const QString& text, bool hadSelection) {
    if (onePosition())
        pasteOne(text);
    else
        paste(text, hadSelection);
}

void TFldPictureFieldModel::TypeChar(QChar c, bool hadSelection) {
    if (onePosition())
        typeOne(c);
    else
        typeChar(c, hadSelection);
}

// Move, edit and select are tried in that order and the first that returns true claims the
// command; false means none of them handled it.
bool TFldPictureFieldModel::KindCommand(const FldCommandInput& input, const CommandStart& start) {
    if (onePosition())
        return onePositionCommand(input, start.caret);
    const Before before{.hadSelection = start.hadSelection,
                        .first = FirstEditPosition(),
                        .last = LastEditPosition(),
                        .endOfText = EndOfText(),
                        .caret = start.caret};
    return generalMove(input.command, before) || generalEdit(input, before) ||
           generalSelect(input, before);
}

// Alignment compares the caret from the start of the command with the caret now, and only in the
// general editor.
void TFldPictureFieldModel::EndCommand(const FldCommandInput& input, const CommandStart& start) {
    const bool general = !onePosition();
    // The text of entry shows its formatting again.
    if (general && input.command == ccRestore)
        RestoreFormatting();
    if (!keepsSelection(input.command))
        ClearSelection();
    if (general)
        alignOnCrossing(start.caret, decimalPointInEditArea());
}

// --- the general editor

bool TFldPictureFieldModel::generalMove(FldCommand command, const Before& b) {
    // Each case returns true once handled. ccUp falls through to the ccLeft handling unless
    // auto-advance on up/down sends focus to the previous control; at the first or last position
    // the move is handed to AdvanceCheck.
    switch (command) {
    case ccDown:
        if (AutoAdvanceUpDown())
            MoveToNextControl();
        else if (caret_ < b.last)
            caret_ = SkipLiteralsRight(caret_ + 1);
        else
            AdvanceCheck(true, false);
        return true;
    case ccEnd:
        CaretToTextEnd();
        return true;
    case ccHome:
        caret_ = b.first;
        return true;
    case ccUp:
        if (AutoAdvanceUpDown()) {
            MoveToPrevControl();
            return true;
        }
        [[fallthrough]];
    case ccLeft:
        if (caret_ > b.first)
            caret_ = SkipLiteralsLeft(caret_ - 1);
        else
            AdvanceCheck(false, false);
        return true;
    case ccRight:
        if (caret_ > b.last)
            AdvanceCheck(true, false);
        else
            caret_ = SkipLiteralsRight(caret_ + 1);
        return true;
    case ccWordLeft:
        if (caret_ <= b.first)
            AdvanceCheck(false, false);
        else
            wordLeft();
        return true;
    case ccWordRight:
        wordRight(b.endOfText);
        return true;
    case ccIns:
        ToggleInsertState();
        return true;
    default:
        return false;
    }
}

bool TFldPictureFieldModel::generalEdit(const FldCommandInput& input, const Before& b) {
    switch (input.command) {
    // Without a selection the caret steps left over literals, and the character there is removed
    // only if it lies before the end of text; deleteAt closes up the rest of its sub-field.
    case ccBack:
        if (b.hadSelection) {
            deleteSelection();
        } else if (caret_ > b.first) {
            caret_ = SkipLiteralsLeft(caret_ - 1);
            if (caret_ < b.endOfText)
                deleteAt(caret_);
        }
        return true;
    case ccDel:
        if (b.hadSelection)
            deleteSelection();
        else if (caret_ < b.endOfText)
            deleteAt(caret_);
        return true;
    case ccCut:
        if (b.hadSelection)
            deleteSelection();
        return true;
    case ccCopy:
        return true;
    // Example: sub-field "12345" at 0..4 with the caret at 2 becomes "345  " and the caret moves
    // to 0.
    case ccDelBol: {
        const int start = SubFieldStart(caret_);
        closeUp(start, caret_, subFieldLast(caret_));
        caret_ = start;
        return true;
    }
    // Blanks from the caret to the end of its sub-field, with no shifting.
    case ccDelEol:
        for (int i = caret_; i <= b.last && i <= subFieldLast(caret_); ++i)
            text_[i] = Blank;
        return true;
    // CaretToStart moves the caret first; every non-literal from there to the last edit position
    // is then blanked.
    case ccDelLine:
        CaretToStart();
        for (int i = caret_; i <= b.last; ++i) {
            if (!isLiteral(i))
                text_[i] = Blank;
        }
        return true;
    case ccDelWord:
        if (b.hadSelection)
            deleteSelection();
        else if (caret_ < b.endOfText)
            deleteWord();
        return true;
    // Each completion command belongs to its own type only; for any other type false is returned
    // and generalSelect does not take it either.
    case ccCompleteDate:
    case ccCompleteTime:
        if (dataType_ != (input.command == ccCompleteDate ? FldDataType::Date : FldDataType::Time))
            return false;
        complete(input.command, b.hadSelection);
        return true;
    default:
        return false;
    }
}

bool TFldPictureFieldModel::generalSelect(const FldCommandInput& input, const Before& b) {
    // The mouse position is clamped to 0..maxLength_ before any case uses it. Extend is given the
    // caret from the start of the command, while extension_ marks the moving end.
    const int point = std::clamp(input.mousePosition, 0, maxLength_);
    switch (input.command) {
    case ccExtendEnd:
        CaretToTextEnd();
        extension_ = maxLength_;
        Extend(b.caret);
        return true;
    case ccExtendHome:
        extension_ = 0;
        caret_ = b.first;
        Extend(b.caret);
        return true;
    case ccExtendLeft:
    case ccExtendRight: {
        const bool right = input.command == ccExtendRight;
        if (right ? extension_ >= maxLength_ : extension_ <= 0)
            return true;
        extension_ += right ? 1 : -1;
        placeCaret(extension_, right);
        Extend(b.caret);
        return true;
    }
    case ccExtWordLeft:
        if (extension_ <= 0)
            return true;
        --extension_;
        // Skips blanks to the left, then runs back to the start of that word.
        while (extension_ > 0 && charAt(extension_) == Blank)
            --extension_;
        while (extension_ > 0 && charAt(extension_ - 1) != Blank)
            --extension_;
        Extend(b.caret);
        placeCaret(extension_, false);
        return true;
    case ccExtWordRight:
        if (extension_ >= maxLength_)
            return true;
        ++extension_;
        while (extension_ < maxLength_ && charAt(extension_) != Blank)
            ++extension_;
        while (extension_ < maxLength_ && charAt(extension_) == Blank)
            ++extension_;
        Extend(b.caret);
        placeCaret(extension_, true);
        return true;
    // With shift and a selection, the click moves whichever end lies on its side; with shift alone
    // it selects between the old caret and the click. A plain click collapses the selection, and a
    // caret beyond the end of text snaps back to it.
    case ccMouseDown:
        extension_ = point;
        if (input.shift) {
            if (b.hadSelection) {
                if (point > selStart_)
                    selEnd_ = point;
                else
                    selStart_ = point;
            } else {
                selStart_ = std::min(b.caret, point);
                selEnd_ = std::max(b.caret, point);
            }
            placeCaret(point, true);
        } else {
            selStart_ = selEnd_ = point;
            placeCaret(point, true);
            if (caret_ > EndOfText())
                CaretToTextEnd();
        }
        return true;
    case ccMouseDrag:
        extension_ = point;
        Extend(b.caret);
        placeCaret(point, true);
        if (!hasSelection() && caret_ > EndOfText())
            CaretToTextEnd();
        return true;
    case ccMouseDblClk: {
        // Example: in "ab  cd" a double click at 1 runs back to 0, then forward over "ab" and its
        // two blanks, selecting 0..4.
        int start = std::min(point, maxLength_ - 1);
        while (start > 0 && charAt(start - 1) != Blank)
            --start;
        int end = start;
        while (end < maxLength_ && charAt(end) != Blank)
            ++end;
        while (end < maxLength_ && charAt(end) == Blank)
            ++end;
        selStart_ = start;
        selEnd_ = extension_ = end;
        placeCaret(end, true);
        return true;
    }
    default:
        return false;
    }
}

// Leaving one side of the decimal point closes up the digits of that side.
void TFldPictureFieldModel::alignOnCrossing(int oldCaret, int pointPos) {
    // Example: with the point at 5, a caret moving from 3 to 7 aligns the integer part; from 7 to
    // 3 the fraction part.
    if (pointPos < 0)
        return;
    if (oldCaret < pointPos && caret_ > pointPos)
        AlignIntegerPart();
    else if (oldCaret > pointPos && caret_ < pointPos)
        AlignFractionPart();
}

// --- editing

void TFldPictureFieldModel::closeUp(int to, int from, int subEnd) {
    // Copies from `from` onward into `to` onward and blanks positions whose source is past subEnd.
    // Example: to 2, from 3, subEnd 4 gives text[2]=text[3], text[3]=text[4], text[4]=Blank.
    for (int i = to; i <= subEnd; ++i) {
        const int source = from + (i - to);
        text_[i] = source <= subEnd ? text_.at(source) : Blank;
    }
}

void TFldPictureFieldModel::deleteAt(int index) {
    closeUp(index, index + 1, subFieldLast(index));
}

// Only a selection that overlaps the edit area changes text: its non-literals are blanked, then
// the rest of the caret's sub-field is shifted left over the gap. The caret ends at the selection
// start, or the first edit position if that lies before it.
void TFldPictureFieldModel::deleteSelection() {
    const int first = FirstEditPosition();
    const int last = LastEditPosition();
    if (selEnd_ >= first && selStart_ <= last) {
        for (int i = selStart_; i < selEnd_ && i < text_.size(); ++i) {
            if (!isLiteral(i))
                text_[i] = Blank;
        }
        caret_ = SkipLiteralsLeft(std::min(selEnd_, last + 1));
        if (isLiteral(caret_))
            caret_ = last;
        const int subStart = SubFieldStart(caret_);
        if (selStart_ < subStart)
            closeUp(subStart, caret_, subFieldLast(caret_));
        else if (selStart_ < caret_)
            closeUp(selStart_, caret_, subFieldLast(caret_));
    }
    caret_ = selStart_ < first ? first : SkipLiteralsRight(selStart_);
    ClearSelection();
}

// Removes the word at the caret and the blanks after it, closing up the sub-field from the caret.
void TFldPictureFieldModel::deleteWord() {
    const int subEnd = subFieldLast(caret_);
    int k = caret_;
    while (k <= subEnd && charAt(k) != Blank)
        ++k;
    while (k <= subEnd && charAt(k) == Blank)
        ++k;
    closeUp(caret_, k, subEnd);
}

// Skips blanks left from the position before the caret, then back to the start of that word, never
// past the sub-field start.
void TFldPictureFieldModel::wordLeft() {
    int p = SkipLiteralsLeft(caret_ - 1);
    const int start = SubFieldStart(p);
    while (p > start && charAt(p) == Blank)
        --p;
    while (p > start && charAt(p - 1) != Blank)
        --p;
    caret_ = p;
}

// Before the end of text the caret passes the current word and its blanks inside the sub-field,
// going to the text end if that reaches the last position. At or after the end it jumps to the
// next sub-field; if none remains, AdvanceCheck runs and the caret lands one before it, moved off
// any literal.
void TFldPictureFieldModel::wordRight(int endOfText) {
    const int last = LastEditPosition();
    if (caret_ < endOfText) {
        const int subEnd = subFieldLast(caret_);
        int p = caret_;
        if (charAt(p) != Blank)
            ++p;
        while (p <= subEnd && charAt(p) != Blank)
            ++p;
        while (p <= subEnd && charAt(p) == Blank)
            ++p;
        p = SkipLiteralsRight(p);
        if (p >= last)
            CaretToTextEnd();
        else
            caret_ = p;
        return;
    }
    const int p = SkipLiteralsRight(SubFieldEnd(caret_) + 1);
    if (p < last) {
        caret_ = p;
        return;
    }
    AdvanceCheck(true, false);
    caret_ = p - 1;
    if (caret_ <= last && isLiteral(caret_))
        caret_ = SkipLiteralsRight(caret_);
}

// A special mask character takes the rule of the mask character at the last edit position. The
// previous character is passed only within the same sub-field, else Blank. c is passed by
// reference, and callers write what AcceptChar leaves in it.
bool TFldPictureFieldModel::acceptAt(QChar& c, int index) const {
    QChar maskChar = maskCharAt(index);
    if (IsSpecialMaskChar(maskChar))
        maskChar = maskCharAt(LastEditPosition());
    const QChar previous = index > 0 && index != SubFieldStart(index) ? charAt(index - 1) : Blank;
    return AcceptChar(c, maskChar, previous);
}

// Without InsertPushes the insert is refused when the sub-field's last position is taken, so
// nothing is lost. When the next position is a literal nothing shifts and the character
// overwrites; otherwise the sub-field moves right one place, dropping its last character.
bool TFldPictureFieldModel::insertChar(QChar c) {
    const int subEnd = subFieldLast(caret_);
    if (!InsertPushes() && charAt(subEnd) != Blank)
        return false;
    if (!isLiteral(caret_ + 1)) {
        for (int i = subEnd; i > caret_; --i)
            text_[i] = text_.at(i - 1);
    }
    text_[caret_] = c;
    caret_ = SkipLiteralsRight(caret_ + 1);
    return true;
}

// With a selection it is deleted only if the key would be taken at the selection start, so a
// refused key leaves the selection. A decimal key aligns the integer part and jumps past the
// point; a key refused by the mask may still be a separator; filling the last position advances.
void TFldPictureFieldModel::typeChar(QChar c, bool hadSelection) {
    if (!charArmed())
        return;
    const int first = FirstEditPosition();
    const int last = LastEditPosition();
    if (hadSelection) {
        QChar probe = c;
        const int target = selStart_ < first ? first : SkipLiteralsRight(selStart_);
        if (acceptAt(probe, target))
            deleteSelection();
    }
    const int point = decimalPointInEditArea();
    if (point >= 0 && IsDecimalKey(c)) {
        AlignIntegerPart();
        caret_ = SkipLiteralsRight(point + 1);
        return;
    }
    if (caret_ > last) {
        if (!AdvanceCheck(true, true))
            ErrorSignal();
        return;
    }
    QChar accepted = c;
    if (!acceptAt(accepted, caret_)) {
        if (!typedSeparator(c))
            ErrorSignal();
        return;
    }
    if (insertState()) {
        if (!insertChar(accepted)) {
            ErrorSignal();
            return;
        }
    } else {
        text_[caret_] = accepted;
        caret_ = SkipLiteralsRight(caret_ + 1);
    }
    if (caret_ > last)
        AdvanceCheck(true, true);
}

// A separator typed or pasted where the mask has it ends the sub-field
// early, so "1/5" fills the month and moves on to the day; digits then stand
// at the right of their sub-field as the field shows them.
bool TFldPictureFieldModel::closesSubField(QChar c) {
    // The separator must lie inside the edit area, be a literal other than the decimal point, and
    // match the shown or mask character. A digit-only sub-field is right-justified, so month "1 "
    // becomes " 1"; the caret then moves past the separator.
    const int start = SubFieldStart(caret_);
    const int end = SubFieldEnd(caret_);
    const int separator = end + 1;
    if (separator > LastEditPosition() || !isLiteral(separator) || separator == decimalPosition())
        return false;
    if (c != charAt(separator) && c != maskCharAt(separator))
        return false;
    bool digits = true;
    for (int i = start; i <= end; ++i)
        digits = digits && isDigitMaskChar(maskCharAt(i));
    if (digits) {
        QString part = text_.mid(start, end - start + 1);
        part.remove(Blank);
        text_.replace(start, end - start + 1, part.rightJustified(end - start + 1, Blank));
    }
    caret_ = SkipLiteralsRight(separator);
    return true;
}

// A typed separator that the caret has just been carried over is taken as
// read; one that ends the sub-field closes it.
bool TFldPictureFieldModel::typedSeparator(QChar c) {
    // Example: typing "12" fills the month and carries the caret over "/"; the "/" typed next
    // matches the literal just before the caret and is taken without a signal.
    const int before = caret_ - 1;
    if (caret_ == SubFieldStart(caret_) && before >= 0 && isLiteral(before) &&
        (c == charAt(before) || c == maskCharAt(before)))
        return true;
    return closesSubField(c);
}

// Leading pasted characters that match the literals or blanks at the caret are consumed first, so
// a copied formatted text lines up with the field. After that, a character that cannot be placed
// is dropped and the loop goes on. Example: pasting "12/05" into a date, the "/" the caret was
// carried over after "2" is consumed in the inner loop.
void TFldPictureFieldModel::paste(const QString& text, bool hadSelection) {
    if (hadSelection)
        deleteSelection();
    const int last = LastEditPosition();
    const int point = decimalPointInEditArea();
    const bool number = IsNumericType(dataType_);
    const bool skipBlanks = number || !hasTextPositions();
    qsizetype i = 0;
    while (i < text.size() && caret_ <= last && (isLiteral(caret_) || charAt(caret_) == Blank) &&
           text.at(i) == charAt(caret_)) {
        ++i;
        ++caret_;
    }
    caret_ = std::min(SkipLiteralsRight(caret_), last + 1);
    while (i < text.size() && caret_ <= last) {
        const QChar c = text.at(i++);
        if (c == Blank && skipBlanks) {
            // A blank over a blank position keeps its place in a date or time.
            if (!number && charAt(caret_) == Blank)
                caret_ = SkipLiteralsRight(caret_ + 1);
            continue;
        }
        if (point >= caret_ && c == intl_.DecimalChar) {
            AlignIntegerPart();
            caret_ = SkipLiteralsRight(point + 1);
            continue;
        }
        // Any other separator is no digit: put in a digit's place, the text
        // would read as no number at all.
        if (number && (c == Point || IsDecimalKey(c)))
            continue;
        if (closesSubField(c))
            continue;
        QChar accepted = c;
        const int at = caret_;
        if (!acceptAt(accepted, at) || !insertChar(accepted))
            continue;
        for (int q = at + 1; q < caret_ && i < text.size(); ++q) {
            if (isLiteral(q) && (text.at(i) == charAt(q) || text.at(i) == maskCharAt(q)))
                ++i;
        }
    }
}

// When the whole field is selected the text becomes the current date or time. Otherwise only the
// caret's sub-field is copied, position for position, from that text, which takes the same mask,
// and the caret goes to the next sub-field or advances past the last.
void TFldPictureFieldModel::complete(FldCommand command, bool hadSelection) {
    const int first = FirstEditPosition();
    const int last = LastEditPosition();
    const QString now =
        command == ccCompleteDate ? dateTimeText(Today()) : dateTimeText(CurrentTime());
    if (selStart_ == 0 && selEnd_ == maxLength_) {
        text_ = now;
        CaretToTextEnd();
        return;
    }
    if (hadSelection)
        caret_ = selStart_ < first ? first : SkipLiteralsRight(selStart_);
    const int start = SubFieldStart(caret_);
    const int end = subFieldLast(caret_);
    for (int i = start; i <= end; ++i)
        text_[i] = now.at(i);
    const int next = SkipLiteralsRight(end + 1);
    if (next > last) {
        caret_ = last + 1;
        AdvanceCheck(true, false);
    } else {
        caret_ = next;
    }
}

// --- the one-position editor (Char, Boolean, YesNo)

bool TFldPictureFieldModel::onePositionCommand(const FldCommandInput& input, int oldCaret) {
    // Del, mouse down and the pair commands are swallowed; arrow and word moves leave the field;
    // extension cases set extension_ and fall to Extend from the old caret; a double click selects
    // all; anything else returns false.
    switch (input.command) {
    case ccDel:
    case ccMouseDown:
    case ccPairBroken:
    case ccPairPending:
        return true;
    case ccDown:
    case ccUp:
    case ccLeft:
    case ccWordLeft:
    case ccRight:
    case ccWordRight:
        LeaveCommand(input.command);
        return true;
    case ccExtendEnd:
    case ccExtWordRight:
        extension_ = maxLength_;
        break;
    case ccExtendHome:
    case ccExtWordLeft:
        extension_ = 0;
        break;
    case ccExtendLeft:
        extension_ = std::max(0, extension_ - 1);
        break;
    case ccExtendRight:
        extension_ = std::min(maxLength_, extension_ + 1);
        break;
    case ccMouseDrag:
        extension_ = std::clamp(input.mousePosition, 0, maxLength_);
        break;
    case ccMouseDblClk:
        SelectAll();
        return true;
    default:
        return false;
    }
    Extend(oldCaret);
    return true;
}

// A pasted text as long as the field whose first character matches the shown one is read from the
// caret's index; then the first acceptable character is written at the caret and the rest is
// ignored.
void TFldPictureFieldModel::pasteOne(const QString& text) {
    qsizetype from = 0;
    if (text.size() == maxLength_ && !text.isEmpty() && text.at(0) == charAt(0))
        from = caret_;
    for (qsizetype i = from; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (acceptAt(c, caret_)) {
            text_[caret_] = c;
            return;
        }
    }
}

// The caret always returns to the one edit position; an accepted character replaces the old one
// and the field advances.
void TFldPictureFieldModel::typeOne(QChar c) {
    if (!charArmed())
        return;
    caret_ = FirstEditPosition();
    if (!acceptAt(c, caret_)) {
        ErrorSignal();
        return;
    }
    text_[caret_] = c;
    AdvanceCheck(true, true);
}

// --- values

QString TFldPictureFieldModel::dateTimeText(int value) const {
    // Both conversions use the mask from GetMask; blankText relies on value -1 here.
    const QString picture = GetMask();
    if (dataType_ == FldDataType::Time)
        return intl_.SecondsToTimeString(picture, value, false);
    return intl_.DayNumberToDateString(picture, value, false);
}

// A negative result marks text that does not parse, which callers test with < 0; dates also take
// effectiveEpoch.
int TFldPictureFieldModel::dateTimeOfText() const {
    const QString picture = GetMask();
    if (dataType_ == FldDataType::Time)
        return intl_.TimeStringToSeconds(picture, text_);
    return intl_.DateStringToDayNumber(picture, text_, effectiveEpoch());
}

// For String, TrimBlanks makes a blank field read as empty, StripLiterals chooses between the
// stripped and the full text, and the result is capped at MaxFieldLength. Char, Boolean and YesNo
// read the first stripped character.
FldValue TFldPictureFieldModel::ReadValue() const {
    const QString stripped = Strip(text_);
    const QChar first = stripped.isEmpty() ? Blank : stripped.at(0);
    switch (dataType_) {
    case FldDataType::String: {
        if (TrimBlanks() && IsBlank())
            return FldValue::ofString(QString());
        QString value = StripLiterals() ? stripped : text_;
        if (TrimBlanks())
            value = value.trimmed();
        return FldValue::ofString(value.left(MaxFieldLength));
    }
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        return ReadCharValue(first);
    case FldDataType::Date:
    case FldDataType::Time:
        return FldValue::ofInteger(dateTimeOfText());
    default:
        break;
    }
    return ReadNumber();
}

// formatted() is read before writeText replaces the text, so afterwards it tells whether the
// number was being edited.
void TFldPictureFieldModel::WriteTypeValue(const FldValue& value) {
    const bool editing = formatted();
    writeText(value);
    // The value is written in its formatting; a number being edited goes on
    // in its editing form.
    if (editing) {
        TFldPictureBase::RestoreFormatting();
        FormatNumericMask();
    }
}

void TFldPictureFieldModel::writeText(const FldValue& value) {
    switch (dataType_) {
    case FldDataType::String: {
        text_ = value.asString().left(maxLength_);
        if (text_.size() != maxLength_)
            text_ = Merge(text_);
        return;
    }
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        text_ = Merge(QString(CharValueText(value)));
        return;
    case FldDataType::Date: {
        DayNumber day = static_cast<DayNumber>(value.asInteger());
        const int epoch = effectiveEpoch();
        const int year = DayNumberToDMY(day).year;
        // A mask without "yyyy" shows only years epoch..epoch+99; with epoch 1950, a date in 2060
        // cannot be shown. Day 0 and 30/12/1899 become no date there; other such dates throw.
        if (day != NoDate && !mask_.contains(QLatin1String("yyyy"), Qt::CaseInsensitive) &&
            (year < epoch || year > epoch + 99)) {
            // A zero date value means none; any other date the mask cannot show is misuse.
            if (day != 0 && day != DMYToDayNumber(30, 12, 1899, 0))
                throw EInvalidDateForMask();
            day = NoDate;
        }
        text_ = dateTimeText(day);
        return;
    }
    case FldDataType::Time:
        text_ = dateTimeText(static_cast<SecondsOfDay>(value.asInteger()));
        return;
    default:
        break;
    }
    WriteNumber(value);
}

// Nothing is written while the user is validating. For date and time, text not exactly as long as
// the picture gives value -1.
void TFldPictureFieldModel::WriteString(const QString& text) {
    if (userValidating())
        return;
    if (dataType_ != FldDataType::Date && dataType_ != FldDataType::Time) {
        TFldPictureBase::WriteString(text);
        return;
    }
    const QString picture = GetMask();
    int value = -1;
    if (text.size() == picture.size()) {
        value = dataType_ == FldDataType::Date
                    ? intl_.DateStringToDayNumber(picture, text, effectiveEpoch())
                    : intl_.TimeStringToSeconds(picture, text);
    }
    WriteValue(FldValue::ofInteger(value));
}

// A blank date or time is no error. The range applies only when its high end is above zero. While
// focused and not validating, the text is rewritten in the mask's form.
unsigned TFldPictureFieldModel::checkDateTime() {
    const bool date = dataType_ == FldDataType::Date;
    const QString picture = GetMask();
    if (date ? intl_.IsDateBlank(picture, text_) : intl_.IsTimeBlank(picture, text_))
        return 0;
    const int value = dateTimeOfText();
    if (value < 0)
        return date ? FldErrInvalidDate : FldErrInvalidTime;
    const long long high = range_.high.asInteger();
    if (high > 0 && (value < range_.low.asInteger() || value > high))
        return FldErrOutOfRange;
    if (focused() && !validating())
        text_ = dateTimeText(value);
    return 0;
}

// For String with TrimBlanks, a focused field not validating has its text trimmed and merged in
// place.
unsigned TFldPictureFieldModel::CheckTypeValue() {
    const QString stripped = Strip(text_);
    switch (dataType_) {
    case FldDataType::String:
        if (focused() && !validating() && TrimBlanks())
            text_ = Merge(stripped.trimmed());
        return 0;
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        return CheckCharValue(stripped.isEmpty() ? Blank : stripped.at(0));
    case FldDataType::Date:
    case FldDataType::Time:
        return checkDateTime();
    default:
        return CheckNumber();
    }
}

// Steps apply only while focused; Boolean and YesNo toggle whatever the delta.
void TFldPictureFieldModel::StepValue(long double delta, bool wrap) {
    if (!focused())
        return;
    ensureFullText();
    switch (dataType_) {
    case FldDataType::String:
        return;
    case FldDataType::Char:
        stepChar(delta, wrap);
        break;
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        WriteTypeValue(FldValue::ofBool(!ReadValue().asBool()));
        break;
    case FldDataType::Date:
        stepDate(delta, wrap);
        break;
    case FldDataType::Time:
        stepTime(delta, wrap);
        break;
    default:
        StepNumber(delta, wrap);
        break;
    }
}

void TFldPictureFieldModel::stepChar(long double delta, bool wrap) {
    const QString stripped = Strip(text_);
    const QChar current = stripped.isEmpty() ? Blank : stripped.at(0);
    if (const auto c = SteppedChar(current, maskCharAt(FirstEditPosition()), delta, wrap))
        text_ = Merge(QString(*c));
}

// A caret past the last position or on a literal steps the position before it, so stepping at a
// sub-field's end steps that sub-field; max(0) keeps index 0 in range.
QChar TFldPictureFieldModel::stepMaskChar() const {
    const int at = caret_ > LastEditPosition() || isLiteral(caret_) ? caret_ - 1 : caret_;
    return maskCharAt(std::max(0, at));
}

// A high end of zero or below means no range, giving 0..highest; a set range has its low end
// raised to at least 0.
std::pair<int, int> TFldPictureFieldModel::stepLimits(int highest) const {
    if (range_.high.asInteger() <= 0)
        return {0, highest};
    return {static_cast<int>(std::max<std::int64_t>(0, range_.low.asInteger())),
            static_cast<int>(range_.high.asInteger())};
}

// The delta is rounded to a whole count. When moveDate gives NoDate, the sign of the count decides
// which side was left. Without wrap an out-of-range step leaves the text unchanged; with wrap,
// going below comes in at the high limit.
void TFldPictureFieldModel::stepDate(long double delta, bool wrap) {
    const DayNumber day = dateTimeOfText();
    if (day == NoDate)
        return;
    const DateUnit unit = dateUnitOf(stepMaskChar());
    const auto [low, high] = stepLimits(MaxDayNumber);
    const int count = roundToInt(delta);
    DayNumber result = moveDate(day, unit, count);
    const bool below = result == NoDate ? count < 0 : result < low;
    const bool above = result == NoDate ? count > 0 : result > high;
    if (below || above) {
        if (!wrap)
            return;
        result = below ? wrapDate(day, unit, high, true) : wrapDate(day, unit, low, false);
    }
    if (result == NoDate)
        return;
    text_ = dateTimeText(result);
}

// 'h' steps hours, 's' seconds and any other mask character minutes. Example: 23:59:00 plus one
// minute with no range gives 86400 > 86399, wrapping to 0 when wrap is on.
void TFldPictureFieldModel::stepTime(long double delta, bool wrap) {
    const SecondsOfDay t = dateTimeOfText();
    if (t == NoTime)
        return;
    const QChar m = stepMaskChar();
    const int unit = m == QLatin1Char('h') || m == QLatin1Char('H')   ? 3600
                     : m == QLatin1Char('s') || m == QLatin1Char('S') ? 1
                                                                      : 60;
    const auto [low, high] = stepLimits(SecondsPerDay - 1);
    long long result = t + roundToInt64(delta) * unit;
    if (result < low || result > high) {
        if (!wrap)
            return;
        result = result < low ? high : low;
    }
    text_ = dateTimeText(static_cast<SecondsOfDay>(result));
}

} // namespace mobrivex
