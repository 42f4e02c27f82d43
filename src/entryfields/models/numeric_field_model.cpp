/*
 * Keeps the number being typed apart from the field's text: `number_` holds its digits and point,
 * and `negative_` holds its sign. Every edit hook changes that number inside `editNumber`, which
 * then rewrites `text_` through `typedText` in calculator form and sets `editing_`. Gaining the
 * focus rebuilds the number from the text. Leaving within the form calls `RestoreFormatting`,
 * which writes the value back in the mask's own formatting and clears `editing_`. A new data type
 * or mask resets the text and the typed number together.
 */
#include "entryfields/models/numeric_field_model.h"

#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"

#include <algorithm>

namespace mobrivex {

using enum FldCommand;

namespace {

const QChar Blank = QLatin1Char(' ');
const QChar Point = QLatin1Char('.');
const QChar Minus = QLatin1Char('-');
const QChar ParenMarker = QLatin1Char('p');
const QChar SignMarker = QLatin1Char('g');
// A `TNumericDataType` is the offset of its `FldDataType` code from `LongInt`'s; `SetDataType` and
// `DataType` convert with it.
constexpr int FirstNumericCode = static_cast<int>(FldDataType::LongInt);

// The commands that select the whole number.
bool selectsAll(FldCommand command) {
    switch (command) {
    case ccExtendEnd:
    case ccExtWordRight:
    case ccExtendHome:
    case ccExtWordLeft:
    case ccExtendLeft:
    case ccExtendRight:
    case ccMouseDblClk:
        return true;
    default:
        return false;
    }
}

// A number as the text holds it: digits (of the mask's radix) and one point.
bool isNumberString(const QString& s) {
    // `isLetterOrNumber` lets digits of a radix above ten through; a sign, blank or group
    // separator makes the string no number.
    return s.count(Point) <= 1 && std::all_of(s.begin(), s.end(), [](QChar c) {
               return c == Point || c.isLetterOrNumber();
           });
}

// A zero however many decimals show it ("0", "0.00").
bool isZero(const QString& s) {
    // An empty string also counts as zero, so an empty text rebuilds to no number.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == Point || c == '0'; });
}

} // namespace

TFldNumericFieldModel::TFldNumericFieldModel(const TFldIntlSup& intl, const TFldUserData& userData)
    : TFldPictureBase(intl, userData) {
    setKind(FldKind::Numeric);
    setDataType(FldDataType::LongInt);
    setMask(QStringLiteral("##########"));
    // The default range follows the type set just before; `AdjustOptionsForType` then runs with
    // both settled.
    range_ = DefaultRange(FldDataType::LongInt);
    AdjustOptionsForType();
}

void TFldNumericFieldModel::SetDataType(TNumericDataType type) {
    const FldDataType value =
        DataTypeFromCode(FirstNumericCode + static_cast<int>(type), FldDataType::Comp);
    // The same type returns early, so its mask, range and text are kept.
    if (value == dataType_)
        return;
    setDataType(value);
    AdjustOptionsForType();
    setMask(DefaultNumberMask(value));
    // The old text and typed number belong to the old type and mask, so both are dropped along
    // with the decimals.
    text_.clear();
    clearNumber();
    range_ = DefaultRange(value);
    SetDecimalPlaces(0);
    if (created())
        Recreate();
}

TNumericDataType TFldNumericFieldModel::DataType() const {
    // The inverse of `SetDataType`'s mapping: `LongInt` gives 0.
    return static_cast<TNumericDataType>(static_cast<int>(dataType_) - FirstNumericCode);
}

void TFldNumericFieldModel::SetPictureMask(const QString& mask) {
    // An empty mask or the current one changes nothing, not even the text.
    if (mask.isEmpty() || mask == mask_)
        return;
    // A type that takes a point refuses a mask that holds a point together with '9' or 'i'.
    if (MaskTakesPoint(dataType_) && mask.contains(Point) &&
        (mask.contains(QLatin1Char('9')) || mask.contains(QLatin1Char('i'))))
        throw EInvalidPictureMask(mask);
    // Once the window exists the mask changes through `ChangeMask`; before that it is only stored.
    if (created())
        ChangeMask(mask);
    else
        setMask(mask);
    text_.clear();
    number_.clear();
    negative_ = false;
    editing_ = false;
}

int TFldNumericFieldModel::MaxLength() const {
    int length = maxLength_;
    // Each marker present takes no text character: a length of 12 with both markers leaves 10.
    for (QChar marker : {ParenMarker, SignMarker})
        length -= mask_.contains(marker) ? 1 : 0;
    return length;
}

int TFldNumericFieldModel::IntegerCapacity() const {
    const FldDigitLayout layout = DigitLayout();
    // With decimals the point and decimal positions leave the integer part: 10 digits with 2
    // decimals leave 7.
    return layout.decimals > 0 ? layout.intDigits - (layout.decimals + 1) : layout.intDigits;
}

void TFldNumericFieldModel::CreateKind(bool) {
    // Equal limits mean no range, so creating the window installs the type's default range.
    if (range_.low == range_.high)
        range_ = DefaultRange(dataType_);
    ClearValue();
    number_.clear();
    negative_ = false;
}

// --- the number and its text

void TFldNumericFieldModel::clearNumber() {
    number_.clear();
    negative_ = false;
}

void TFldNumericFieldModel::rebuildNumber() {
    QString number = GetEditText().trimmed();
    // "-12.50" gives a negative number "12.50", while " 0.00" gives no number and no sign.
    negative_ = number.startsWith(Minus);
    if (negative_)
        number.remove(0, 1);
    // A zero is no number typed yet: typing 5 into "0.00" gives 5, not 0.005.
    if (isZero(number) || !isNumberString(number)) {
        number.clear();
        negative_ = false;
    }
    number_ = number;
}

int TFldNumericFieldModel::integerDigits(const QString& number) const {
    const qsizetype point = number.indexOf(Point);
    // "123.4" has 3 integer digits; a number without a point has all of them.
    return static_cast<int>(point < 0 ? number.size() : point);
}

bool TFldNumericFieldModel::full() const {
    // A minus sign takes one of the digit positions.
    return (negative_ ? 1 : 0) + number_.size() >= DigitCapacity();
}

std::optional<QString> TFldNumericFieldModel::typedText(const QString& number,
                                                        bool negative) const {
    // No number shows as "0", and ".5" as "0.5", before the sign and mask are applied.
    QString raw = number.isEmpty() ? QStringLiteral("0") : number;
    if (raw.startsWith(Point))
        raw.prepend(QLatin1Char('0'));
    if (negative)
        raw.prepend(Minus);
    QString text = Merge(raw);
    // A number the mask cannot hold merges to the overflow text and is refused.
    if (text == OverflowText(maxLength_))
        return std::nullopt;
    const int point = decimalPosition();
    if (point < 0)
        return text;
    // As on a calculator: the decimals not typed yet (and the point, before
    // one is typed) leave the right end; surplus decimals enter there.
    const int first = FirstEditPosition();
    const int end = LastEditPosition() + 1;
    const qsizetype typedPoint = number.indexOf(Point);
    const int maskDecimals = Decimals();
    // `typed` counts the decimals typed, or is -1 when no point was typed yet.
    const int typed = typedPoint < 0 ? -1 : static_cast<int>(number.size() - typedPoint - 1);
    if (typed < maskDecimals) {
        // With no point typed, everything from the point to the end is cut. For two mask decimals
        // and number "5", ".00" leaves the right end and three blanks enter at the front, so "5"
        // stands last. For "5.1" one position is cut.
        const int cut = typed < 0 ? end - point : maskDecimals - typed;
        text.remove(end - cut, cut);
        text.insert(first, QString(cut, Blank));
    } else if (typed > maskDecimals) {
        const QString surplus = number.mid(typedPoint + 1 + maskDecimals);
        const auto cut = surplus.size();
        // Shifting left for surplus decimals must push out only blanks, or the number does not
        // fit.
        if (text.mid(first, cut).trimmed().size() > 0)
            return std::nullopt;
        text.remove(first, cut);
        text.insert(end - cut, surplus);
    }
    return text;
}

void TFldNumericFieldModel::showNumber() {
    // `editing_` marks the text as typed form, which `RestoreFormatting` later replaces.
    text_ = typedText(number_, negative_).value_or(OverflowText(maxLength_));
    editing_ = true;
}

void TFldNumericFieldModel::WriteTypeValue(const FldValue& value) {
    WriteNumber(value);
    editing_ = false;
}

bool TFldNumericFieldModel::RestoreFormatting() {
    if (!editing_)
        return false;
    editing_ = false;
    const QString before = text_;
    // `WideNumber` lets a value beyond the type's limits still be written back; a text that is no
    // number stays as it is.
    if (const auto value = WideNumber(GetEditText()))
        WriteTypeValue(*value);
    return text_ != before;
}

void TFldNumericFieldModel::RestoreText() {
    TFldPictureBase::RestoreText();
    editing_ = false;
    // The restored text is the source of the next typed digits.
    rebuildNumber();
}

void TFldNumericFieldModel::FocusGained() {
    rebuildNumber();
    PositionCaretOnEntry();
}

void TFldNumericFieldModel::FocusLost() {
    // A field the user did not change drops its typed number; a modified one keeps it.
    if (!modified())
        clearNumber();
}

void TFldNumericFieldModel::StepValue(long double delta, bool wrap) {
    if (!focused())
        return;
    StepNumber(delta, wrap);
    // After `StepNumber` rewrites the text, the number is rebuilt, so typing goes on from the
    // stepped value.
    rebuildNumber();
}

// --- the display

QString TFldNumericFieldModel::GetDisplayText(const FldDisplayState& state) const {
    QString shown = TFldPictureBase::GetDisplayText(state);
    if (Uninitialized() && !state.focused)
        return QString();
    // The minus is found before the parenthesis marker is handled. For "-12p" the minus becomes
    // '(' and the marker ')', giving "(12)".
    const qsizetype minus = shown.indexOf(Minus);
    if (const qsizetype paren = shown.lastIndexOf(ParenMarker); paren >= 0) {
        shown[paren] = minus >= 0 ? QLatin1Char(')') : Blank;
        if (minus >= 0)
            shown[minus] = QLatin1Char('(');
    }
    const qsizetype sign = shown.lastIndexOf(SignMarker);
    if (sign >= 0) {
        // After the parentheses, a minus turned into '(' is no longer found, so the sign marker
        // shows a blank.
        const qsizetype leading = shown.indexOf(Minus);
        shown[sign] = leading >= 0 ? Minus : Blank;
        // A minus away from the first edit position is removed and a blank prepended, which keeps
        // the length and shifts the number right into the marker's place.
        if (leading >= 0 && leading == FirstEditPosition()) {
            shown[leading] = Blank;
        } else if (leading >= 0) {
            shown.remove(leading, 1);
            shown.prepend(Blank);
        }
    }
    return shown.trimmed();
}

// --- the command hooks

void TFldNumericFieldModel::BeginCommand(FldCommand) {
    // Every command works with the caret at the text's end, where typed digits enter.
    CaretToTextEnd();
}

void TFldNumericFieldModel::PasteText(const QString& text, bool hadSelection) {
    editNumber([&] { paste(text, hadSelection); });
}

void TFldNumericFieldModel::TypeChar(QChar c, bool hadSelection) {
    editNumber([&] { typeChar(c, hadSelection); });
}

bool TFldNumericFieldModel::KindCommand(const FldCommandInput& input, const CommandStart& start) {
    bool known = false;
    editNumber([&] {
        // A command neither helper knows returns false and goes back to the dialog.
        known = editCommand(input.command, start.hadSelection) || moveCommand(input.command);
    });
    return known;
}

void TFldNumericFieldModel::EndCommand(const FldCommandInput& input, const CommandStart&) {
    CaretToTextEnd();
    // The select-all commands and `ccRestore` keep their selection; every other command collapses
    // it.
    if (!selectsAll(input.command) && input.command != ccRestore)
        ClearSelection();
}

// Restoring and stepping write the text themselves; every other change of
// the number shows it as typed.
void TFldNumericFieldModel::editNumber(const std::function<void()>& edit) {
    const QString number = number_;
    const bool negative = negative_;
    edit();
    // Moves and copy leave the number as it was, so the text keeps its current form, formatted or
    // typed.
    if (number_ != number || negative_ != negative)
        showNumber();
}

bool TFldNumericFieldModel::editCommand(FldCommand command, bool hadSelection) {
    switch (command) {
    case ccBack:
    case ccDel:
        if (hadSelection) {
            clearNumber();
        } else if (!number_.isEmpty()) {
            number_.chop(1);
            // Erasing "0.5" twice leaves "0", which is cleared to no number.
            if (number_ == QLatin1String("0"))
                number_.clear();
        } else {
            // With no digits left, one more erase drops the sign.
            negative_ = false;
        }
        return true;
    case ccCut:
    case ccDelWord:
        if (hadSelection)
            clearNumber();
        return true;
    case ccDelLine:
        clearNumber();
        return true;
    case ccCopy:
        // Copy is taken here without touching the number.
        return true;
    default:
        return false;
    }
}

bool TFldNumericFieldModel::moveCommand(FldCommand command) {
    if (LeaveCommand(command))
        return true;
    if (selectsAll(command)) {
        SelectAll();
        return true;
    }
    switch (command) {
    case ccEnd:
    // Home and End are taken but do not move, since `EndCommand` puts the caret at the end again.
    case ccHome:
        return true;
    case ccIns:
        ToggleInsertState();
        return true;
    case ccMouseDown:
        ClearSelection();
        return true;
    default:
        return false;
    }
}

// The decimal character stands for the point; the mask character of the
// last position decides the rest.
bool TFldNumericFieldModel::passesMask(QChar& c) const {
    // Every character is checked against the last edit position's mask character, with a blank as
    // the one before it.
    if (!AcceptChar(c, maskCharAt(LastEditPosition()), Blank))
        return false;
    if (c == intl_.DecimalChar)
        c = Point;
    return true;
}

TFldNumericFieldModel::Take TFldNumericFieldModel::take(QChar c) {
    if (c == Blank)
        return Take::Refused;
    const bool maskPoint = decimalPosition() >= 0;
    const bool typedPoint = number_.contains(Point);
    // A point is refused when the mask has none or one was already typed.
    if (c == Point && (!maskPoint || typedPoint))
        return Take::Refused;
    if (c == Minus) {
        // A second minus toggles the sign off.
        if (negative_) {
            negative_ = false;
            return Take::Taken;
        }
        if (integerDigits(number_) >= IntegerCapacity() || number_.size() >= DigitCapacity() ||
            !typedText(number_, true))
            return Take::Refused;
        negative_ = true;
        return Take::Taken;
    }
    if (full()) {
        // In a full field only a one-digit field replaces its digit, and never with a point.
        if (DigitCapacity() != 1 || c == Point || !typedText(QString(c), negative_))
            return Take::Refused;
        number_ = c;
        return Take::Taken;
    }
    if (c == QLatin1Char('0') && number_.isEmpty())
        return Take::Ignored;
    // With an integer capacity of 7 and "1234567" typed, '8' is refused and only the point goes
    // on.
    if (maskPoint && c != Point && !typedPoint && integerDigits(number_) >= IntegerCapacity())
        return Take::Refused;
    // A number the mask cannot show (a sign typed before the last integer
    // digit) is never taken.
    if (!typedText(number_ + c, negative_))
        return Take::Refused;
    number_.append(c);
    return Take::Taken;
}

void TFldNumericFieldModel::typeChar(QChar c, bool hadSelection) {
    if (!charArmed())
        return;
    // A character refused does not cost the selected number.
    const QString number = number_;
    const bool negative = negative_;
    // A printable character typed over a selection replaces the whole number.
    if (hadSelection && c.unicode() >= 32)
        clearNumber();
    // A number already beyond capacity takes nothing: the focus advances, or the error signal
    // sounds.
    if ((negative_ ? 1 : 0) + number_.size() > DigitCapacity()) {
        if (!AdvanceCheck(true, true))
            ErrorSignal();
        return;
    }
    const Take taken = passesMask(c) ? take(c) : Take::Refused;
    if (taken == Take::Refused) {
        number_ = number;
        negative_ = negative;
        ErrorSignal();
    } else if (taken == Take::Taken && c != Minus && full()) {
        AdvanceCheck(true, true);
    }
}

void TFldNumericFieldModel::paste(const QString& text, bool hadSelection) {
    if (hadSelection)
        clearNumber();
    // '(' counts as a minus only when the mask shows parentheses and the pasted text holds ')'.
    const bool parentheses = mask_.contains(ParenMarker) && text.contains(QLatin1Char(')'));
    for (QChar c : text) {
        if (c == QLatin1Char('(') && parentheses)
            c = Minus;
        // Once negative, further minus signs are skipped, so "--5" pastes as -5.
        if (c == Minus && negative_)
            continue;
        if ((negative_ ? 1 : 0) + number_.size() > DigitCapacity())
            break;
        if (passesMask(c))
            take(c);
    }
}

} // namespace mobrivex
