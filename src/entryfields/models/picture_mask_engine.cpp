/*
 * Maps a picture mask to a kind per position and uses that map to merge a raw value text into the
 * mask, strip it out again and keep the caret off literals. rebuildMaskInfo runs whenever the mask
 * or MaxLength changes (constructor, setMask, ChangeMask) and fills positions_, specialCount_,
 * decimalPos_, radix_ and noLiterals_, which every other method reads. Merge chooses the number or
 * the text merge by isNumericMask, then substitutes literals and the decimal character; Strip
 * reverses it for a full-width text. FormatNumericMask takes currency and thousands characters out
 * of the text and sets formatted_, and RestoreFormatting clears the flag and re-merges the
 * stripped text.
 */
#include "entryfields/models/picture_mask_engine.h"

#include <algorithm>

namespace mobrivex {

namespace {

const QChar Blank = QLatin1Char(' ');

} // namespace

// Integer types get a fixed-width mask of their own; every other type, the floating ones included,
// falls to the ten '#' default.
QString DefaultNumberMask(FldDataType type) {
    switch (type) {
    case FldDataType::LongInt:
    case FldDataType::Comp:
        return QStringLiteral("iiiiiiiiii");
    case FldDataType::Word:
        return QStringLiteral("99999");
    case FldDataType::Integer:
        return QStringLiteral("iiiiii");
    case FldDataType::Byte:
        return QStringLiteral("999");
    case FldDataType::ShortInt:
        return QStringLiteral("iiii");
    default:
        return QStringLiteral("##########");
    }
}

bool MaskTakesPoint(FldDataType type) {
    return type == FldDataType::Real || type == FldDataType::Extended ||
           type == FldDataType::Double || type == FldDataType::Single;
}

TFldPictureBase::TFldPictureBase(const TFldIntlSup& intl, const TFldUserData& userData)
    : TFldEntryModel(FldKind::Picture, intl, userData) {
    rebuildMaskInfo();
}

// Unlike ChangeMask, maxLength_ is set to exactly the cut mask's length, so the field may shrink;
// an empty mask leaves everything as it was.
void TFldPictureBase::setMask(const QString& mask) {
    if (mask.isEmpty())
        return;
    mask_ = mask.left(MaxFieldLength);
    maxLength_ = static_cast<int>(mask_.size());
    rebuildMaskInfo();
}

void TFldPictureBase::ChangeMask(const QString& newMask) {
    if (newMask.isEmpty())
        return;
    QString mask = newMask.left(MaxFieldLength);
    if (kind_ != FldKind::Numeric) {
        // Only the first 'p' and the first 'g' are removed, one indexOf each, so "pp99" becomes
        // "p99".
        for (QChar marker : {QLatin1Char('p'), QLatin1Char('g')}) {
            const qsizetype at = mask.indexOf(marker);
            if (at >= 0)
                mask.remove(at, 1);
        }
    }
    // Removing the markers can leave nothing, and then the old mask stays.
    if (mask.isEmpty())
        return;
    mask_ = mask;
    const int length = static_cast<int>(mask_.size());
    // A picture field keeps a larger MaxLength (later positions repeat the mask's last character),
    // while a numeric field always matches the mask: MaxLength 10 with mask "99.99" stays 10 for a
    // picture field and becomes 5 for a numeric one.
    if (maxLength_ < length || (kind_ == FldKind::Numeric && maxLength_ != length))
        maxLength_ = length;
    // The old text was laid out by the old mask, so it and its formatted state are dropped.
    text_.clear();
    formatted_ = false;
    rebuildMaskInfo();
}

// Covers maxLength_ positions, not the mask's length, so positions past the mask take its last
// character's kind; only the first '.' becomes decimalPos_, and noLiterals_ stays true only when
// every position is Editable (a Special one clears it too).
void TFldPictureBase::rebuildMaskInfo() {
    positions_.assign(maxLength_, FldPosition::Literal);
    specialCount_ = 0;
    bool everyEditable = true;
    decimalPos_ = -1;
    for (int i = 0; i < maxLength_; ++i) {
        const QChar m = maskCharAt(i);
        positions_[i] = PositionOf(m);
        if (positions_[i] == FldPosition::Special)
            ++specialCount_;
        if (positions_[i] != FldPosition::Editable)
            everyEditable = false;
        if (m == QLatin1Char('.') && decimalPos_ < 0)
            decimalPos_ = i;
    }
    // The numeric field fills its '$' and ',' positions from its number
    // each time, so its digits start at the first position that is no literal.
    if (kind_ == FldKind::Numeric)
        specialCount_ = 0;
    noLiterals_ = everyEditable;
    radix_ = MaskRadix(mask_);
    ApplyMaskRules(!noLiterals_, mask_.contains(QLatin1Char('.')));
}

// Out of range counts as Literal, so callers may probe index - 1 or one past the end without their
// own bounds checks.
FldPosition TFldPictureBase::positionAt(int index) const {
    if (index < 0 || index >= static_cast<int>(positions_.size()))
        return FldPosition::Literal;
    return positions_[index];
}

// An empty mask or a negative index yields a blank, never an exception.
QChar TFldPictureBase::maskCharAt(int index) const {
    if (mask_.isEmpty() || index < 0)
        return Blank;
    return index < mask_.size() ? mask_.at(index) : mask_.back();
}

bool TFldPictureBase::isNumericMask() const {
    return specialCount_ > 0 || radix_ != 10 || kind_ == FldKind::Numeric ||
           mask_.contains(QLatin1Char('.')) || mask_.contains(QLatin1Char('c')) ||
           mask_.contains(QLatin1Char('C'));
}

// With three editable positions, the point and two more, decimals is 2 and intDigits is 3 + 2 + 1
// = 6; the integer count starts at the first editable position, runs across ',' positions and
// stops at any other non-editable one.
FldDigitLayout TFldPictureBase::DigitLayout() const {
    FldDigitLayout layout;
    if (decimalPos_ >= 0) {
        for (int i = decimalPos_ + 1; i < maxLength_; ++i)
            layout.decimals += positionAt(i) == FldPosition::Editable ? 1 : 0;
    } else {
        layout.decimals = DecimalPlaces();
    }
    int i = 0;
    while (i < maxLength_ && positionAt(i) != FldPosition::Editable)
        ++i;
    for (; i < maxLength_; ++i) {
        if (positionAt(i) == FldPosition::Editable)
            ++layout.intDigits;
        else if (maskCharAt(i) != QLatin1Char(','))
            break;
    }
    if (layout.decimals > 0)
        layout.intDigits += layout.decimals + 1;
    return layout;
}

int TFldPictureBase::firstNonLiteral() const {
    for (int i = 0; i < maxLength_; ++i) {
        if (!isLiteral(i))
            return i;
    }
    // A mask of literals only gives its last position, or 0 when MaxLength is 0.
    return std::max(0, maxLength_ - 1);
}

// Only the first run of '$' is measured; a later run does not count.
int TFldPictureBase::dollarRunLength() const {
    const qsizetype start = mask_.indexOf(QLatin1Char('$'));
    if (start < 0)
        return 0;
    qsizetype end = start;
    while (end < mask_.size() && mask_.at(end) == QLatin1Char('$'))
        ++end;
    return static_cast<int>(end - start);
}

QString TFldPictureBase::currencyForDollarRun() const {
    return intl_.CurrencyLtStr.left(dollarRunLength());
}

// A 'c' run shows the right end of the left currency string right-justified, a 'C' run the left
// end of the right string left-justified; a three-position 'c' run with a two-character string
// shows one blank before it.
void TFldPictureBase::fillCurrencyRuns(QString& result) const {
    for (int i = 0; i < maxLength_;) {
        const QChar m = maskCharAt(i);
        if (m != QLatin1Char('c') && m != QLatin1Char('C')) {
            ++i;
            continue;
        }
        int end = i;
        while (end < maxLength_ && maskCharAt(end) == m)
            ++end;
        const int length = end - i;
        const QString shown = m == QLatin1Char('c')
                                  ? intl_.CurrencyLtStr.right(length).rightJustified(length, Blank)
                                  : intl_.CurrencyRtStr.left(length).leftJustified(length, Blank);
        result.replace(i, length, shown);
        i = end;
    }
}

void TFldPictureBase::substituteLiterals(QString& result) const {
    for (int i = 0; i < maxLength_; ++i) {
        // Only literal positions whose mask character belongs to a substitution set are replaced
        // by the user's character for that set.
        if (const int set = TFldUserData::substitutionSetOf(maskCharAt(i)); set && isLiteral(i))
            result[i] = userData_.substitution(set);
    }
}

QString TFldPictureBase::Merge(const QString& raw) const {
    // Starting from the mask itself makes literals show as their mask characters; the merge
    // overwrites the others.
    QString result = GetMask();
    fillCurrencyRuns(result);
    const bool fits = isNumericMask() ? mergeNumber(result, raw) : mergeText(result, raw);
    // A number whose digits or sign find no place is never shown cut short.
    if (!fits)
        return OverflowText(maxLength_);
    substituteLiterals(result);
    // A non-numeric mask has every '.' in the result turned into the decimal character, a numeric
    // one only the point's own position.
    if (floatType() && !isNumericMask())
        result.replace(QLatin1Char('.'), intl_.DecimalChar);
    else if (floatType() && decimalPos_ >= 0)
        result[decimalPos_] = intl_.DecimalChar;
    return result;
}

bool TFldPictureBase::mergeText(QString& result, const QString& raw) const {
    QString value = raw;
    // A floating text too wide for the field first loses trailing fraction zeros.
    if (floatType() && value.size() > maxLength_ && value.contains(QLatin1Char('.')))
        value = TrimFractionZeros(value);
    std::vector<int> editable;
    for (int i = 0; i < maxLength_; ++i) {
        if (!isLiteral(i))
            editable.push_back(i);
    }
    const auto room = static_cast<qsizetype>(editable.size());
    if (IsNumericType(dataType_) && value.size() > room) {
        // Fraction digits may go; integer digits may not.
        const qsizetype point = value.indexOf(QLatin1Char('.'));
        // With room 5, "123.456" is cut to "123.4", but "123456.7" fails because its point lies at
        // or past the room; a point left last by the cut is dropped.
        if (point < 0 || point >= room)
            return false;
        value.truncate(room);
        if (value.endsWith(QLatin1Char('.')))
            value.chop(1);
    }
    // Right-justified, "42" in six editable positions leaves the first four blank.
    const qsizetype offset = RightJustify() ? room - std::min(room, value.size()) : 0;
    for (qsizetype k = 0; k < room; ++k) {
        const int pos = editable[k];
        const qsizetype from = k - offset;
        const QChar c = from >= 0 && from < value.size() ? value.at(from) : Blank;
        const QChar previous = pos > 0 ? result.at(pos - 1) : Blank;
        // The case rule sees the character already in place to the left, a literal or the previous
        // merged character.
        result[pos] = c == Blank ? c : ApplyMaskCase(maskCharAt(pos), c, previous, userData_);
    }
    return true;
}

bool TFldPictureBase::mergeNumber(QString& result, const QString& raw) const {
    QString value = raw.trimmed();
    const bool hasValue = !value.isEmpty();
    const bool negative = value.startsWith(QLatin1Char('-'));
    if (negative)
        value = value.mid(1).trimmed();
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? value : value.left(point);
    const QString fraction = point < 0 ? QString() : value.mid(point + 1);
    const QChar fill = radix_ != 10 ? QLatin1Char('0') : Blank;

    // Fraction digits go left to right and are padded with '0', so ".5" into two places gives
    // "50"; extra digits are dropped, not rounded.
    if (decimalPos_ >= 0) {
        qsizetype next = 0;
        for (int pos = decimalPos_ + 1; pos < maxLength_; ++pos) {
            if (positionAt(pos) == FldPosition::Editable)
                result[pos] = next < fraction.size() ? fraction.at(next++) : QLatin1Char('0');
        }
    }

    const QString currency = hasValue ? currencyForDollarRun() : QString();
    qsizetype digit = integer.size() - 1;
    qsizetype currencyLeft = currency.size() - 1;
    bool signPlaced = !negative;
    // Walking right to left from before the point, each editable position takes the next integer
    // digit and each other non-literal position shows the thousands character while digits remain;
    // once they run out, or on a '$', positions take the currency from its right end, then the
    // '-', then the fill ('0' for a non-decimal radix).
    for (int pos = (decimalPos_ >= 0 ? decimalPos_ : maxLength_) - 1; pos >= 0; --pos) {
        const QChar m = maskCharAt(pos);
        const FldPosition kind = positionAt(pos);
        if (kind == FldPosition::Literal) {
            if (m == QLatin1Char('.'))
                result[pos] = intl_.DecimalChar;
            continue;
        }
        const bool dollar = m == QLatin1Char('$');
        if (!dollar && digit >= 0) {
            result[pos] = kind == FldPosition::Editable ? integer.at(digit--) : intl_.CommaChar;
            continue;
        }
        if (currencyLeft >= 0)
            result[pos] = currency.at(currencyLeft--);
        else if (!signPlaced) {
            result[pos] = QLatin1Char('-');
            signPlaced = true;
        } else
            result[pos] = fill;
    }
    // A units position left blank, as for ".5" or an empty value, shows '0'.
    if (decimalPos_ > 0 && result.at(decimalPos_ - 1) == Blank)
        result[decimalPos_ - 1] = QLatin1Char('0');
    // The merge fits only when every integer digit and the sign found a place: "-12345" in five
    // positions fails for want of room for the '-'.
    return digit < 0 && signPlaced;
}

QString TFldPictureBase::Strip(const QString& text) const {
    // A text not of full width is returned as it is.
    if (text.size() != maxLength_)
        return text;
    QString raw;
    for (int i = 0; i < maxLength_; ++i) {
        // The point's position is kept although it is a literal, so the raw text keeps its decimal
        // character until it is turned into '.'.
        if (!isLiteral(i) || i == decimalPos_)
            raw.append(text.at(i));
    }
    const QString currency = currencyForDollarRun();
    if (!currency.isEmpty()) {
        // Only the first occurrence of the currency string is removed; blanks stay in the raw
        // text.
        const qsizetype at = raw.indexOf(currency);
        if (at >= 0)
            raw.remove(at, currency.size());
    }
    if (mask_.contains(QLatin1Char(',')))
        raw.remove(intl_.CommaChar);
    if (decimalPos_ >= 0)
        raw.replace(intl_.DecimalChar, QLatin1Char('.'));
    return raw;
}

bool TFldPictureBase::IsBlank() const {
    const QString picture = GetMask();
    // Dates and times count as blank when their text does not parse, not only when it is all
    // blanks.
    if (dataType_ == FldDataType::Date)
        return intl_.DateStringToDayNumber(picture, text_, effectiveEpoch()) == NoDate;
    if (dataType_ == FldDataType::Time)
        return intl_.TimeStringToSeconds(picture, text_) == NoTime;
    // Only Editable positions count; Special ones and positions past a short text are treated as
    // blank.
    for (int i = 0; i < maxLength_; ++i) {
        if (positionAt(i) == FldPosition::Editable && i < text_.size() && text_.at(i) != Blank)
            return false;
    }
    return true;
}

void TFldPictureBase::FormatNumericMask() {
    if (formatted_)
        return;
    // With no special positions there is nothing to take out; formatted_ is set only for a
    // non-decimal radix, so RestoreFormatting re-merges only then.
    if (specialCount_ == 0) {
        formatted_ = radix_ != 10;
        return;
    }
    formatted_ = true;
    if (text_.size() != maxLength_)
        return;
    const int start = firstNonLiteral();
    const int integerEnd = decimalPos_ >= 0 ? decimalPos_ - 1 : LastEditPosition();
    const QString currency = currencyForDollarRun();
    if (!currency.isEmpty()) {
        const qsizetype at = text_.indexOf(currency, start);
        // The currency string is moved only when it lies wholly inside the integer part; blanks
        // inserted at the start keep the digits right-aligned and the length at MaxLength.
        if (at >= 0 && at + currency.size() - 1 <= integerEnd) {
            text_.remove(at, currency.size());
            text_.insert(start, QString(currency.size(), Blank));
        }
    }
    // Removing at pos and inserting at start (not after pos) leave every later character at its
    // index, so the scan moves on without skipping any.
    for (int pos = start; pos <= integerEnd; ++pos) {
        if (text_.at(pos) == intl_.CommaChar) {
            text_.remove(pos, 1);
            text_.insert(start, Blank);
        }
    }
}

bool TFldPictureBase::RestoreFormatting() {
    if (!formatted_)
        return false;
    formatted_ = false;
    const QString before = text_;
    // The stripped text is merged back under the mask; the result tells the caller whether it
    // differs from what was shown.
    text_ = Merge(Strip(text_));
    return text_ != before;
}

bool TFldPictureBase::AlignIntegerPart() {
    // A point at position 0 has no integer run before it, so there is nothing to align.
    if (decimalPos_ <= 0 || text_.size() != maxLength_)
        return false;
    int start = decimalPos_;
    while (start > 0 && !isLiteral(start - 1))
        --start;
    const int length = decimalPos_ - start;
    if (length == 0)
        return false;
    QString digits = text_.mid(start, length);
    digits.remove(Blank);
    QString aligned = digits.rightJustified(length, Blank);
    // The run is closed up to the right: "1 2 " becomes "  12", and an all-blank run "  " becomes
    // " 0".
    if (aligned.back() == Blank)
        aligned.back() = QLatin1Char('0');
    const bool changed = aligned != text_.mid(start, length);
    text_.replace(start, length, aligned);
    return changed;
}

bool TFldPictureBase::AlignFractionPart() {
    if (decimalPos_ < 0 || text_.size() != maxLength_)
        return false;
    const int start = decimalPos_ + 1;
    int end = start;
    while (end < maxLength_ && !isLiteral(end))
        ++end;
    const int length = end - start;
    if (length == 0)
        return false;
    QString digits = text_.mid(start, length);
    digits.remove(Blank);
    // The run after the point is closed up to the left and zero-filled: " 5" and "5 " both become
    // "50".
    const QString aligned = digits.leftJustified(length, QLatin1Char('0'));
    const bool changed = aligned != text_.mid(start, length);
    text_.replace(start, length, aligned);
    return changed;
}

void TFldPictureBase::PrepareValidation() {
    // Only a modified picture field that has focus and a decimal point is aligned; numeric fields
    // are left to their own formatting.
    if (kind_ == FldKind::Picture && modified() && focused() && decimalPos_ >= 0)
        AlignDecimal();
}

bool TFldPictureBase::AlignDecimal() {
    const bool integerChanged = AlignIntegerPart();
    const bool fractionChanged = AlignFractionPart();
    return integerChanged || fractionChanged;
}

// Sub-fields are walked right to left, each bounded by literals, over no more than the shorter of
// MaxLength and the shown text.
void TFldPictureBase::padAndMask(QString& shown) const {
    const int length = std::min(maxLength_, static_cast<int>(shown.size()));
    int end = length - 1;
    while (end >= 0) {
        if (isLiteral(end)) {
            --end;
            continue;
        }
        int start = end;
        while (start > 0 && !isLiteral(start - 1))
            --start;
        // A numeric run pads its leading blanks, so "  12" with pad '*' shows "**12"; a text run
        // pads its trailing blanks, "ab  " showing "ab**"; password characters cover the rest.
        if (kind_ == FldKind::Numeric) {
            int firstDigit = start;
            while (firstDigit <= end && shown.at(firstDigit) == Blank)
                shown[firstDigit++] = PadChar();
            for (int i = firstDigit; PasswordMode() && i <= end; ++i)
                shown[i] = PasswordChar();
        } else {
            int lastTyped = end;
            while (lastTyped >= start && shown.at(lastTyped) == Blank)
                shown[lastTyped--] = PadChar();
            for (int i = start; PasswordMode() && i <= lastTyped; ++i)
                shown[i] = PasswordChar();
        }
        end = start - 1;
    }
}

QString TFldPictureBase::GetDisplayText(const FldDisplayState& state) const {
    // An uninitialized field without focus shows only blanks of the field's width.
    if (Uninitialized() && !state.focused)
        return QString(maxLength_, Blank);
    QString shown = hiddenZero(text_, state);
    if (PasswordMode() || PadChar() != Blank)
        padAndMask(shown);
    ShowControlChars(shown);
    // Focused fields, other types and password fields keep the padded, masked text as it is.
    if (state.focused || dataType_ != FldDataType::Date || PasswordMode())
        return shown;
    // A date not being edited reads as it is written, "3/1/2023": the blanks
    // that fill out a month's or a day's run are dropped. While a run is
    // still blank (a date half typed, or none) the field's layout stays.
    QString packed;
    for (int i = 0; i < shown.size();) {
        if (isLiteral(i)) {
            packed += shown.at(i++);
            continue;
        }
        int end = i;
        while (end < shown.size() && !isLiteral(end))
            ++end;
        const QString run = shown.mid(i, end - i).trimmed();
        if (run.isEmpty())
            return shown;
        packed += run;
        i = end;
    }
    return packed;
}

void TFldPictureBase::WriteNumber(const FldValue& value) {
    // Integer types are written in the mask's radix; floating types are rounded to their type,
    // then written fixed point with the mask's decimals.
    if (IsIntegerType(dataType_)) {
        text_ = Merge(IntegerToText(value.asInteger(), radix_));
        return;
    }
    const FldDigitLayout layout = DigitLayout();
    text_ = Merge(FloatToPictureText(RoundToType(dataType_, value.asReal()), layout.decimals,
                                     DecimalPlaces()));
}

int TFldPictureBase::FirstEditPosition() const {
    // Positions after the first non-literal are skipped for each special one, capped at the last
    // position; the numeric kind has specialCount_ 0 and starts at the first non-literal.
    return std::min(firstNonLiteral() + specialCount_, std::max(0, maxLength_ - 1));
}

int TFldPictureBase::LastEditPosition() const {
    for (int i = maxLength_ - 1; i >= 0; --i) {
        if (!isLiteral(i))
            return i;
    }
    // -1 means the mask has no editable position.
    return -1;
}

int TFldPictureBase::EndOfText() const {
    // The scan starts at the last editable position or the text's end, whichever is smaller, so a
    // short text is never read past its end.
    for (int i = std::min(LastEditPosition(), static_cast<int>(text_.size()) - 1); i >= 0; --i) {
        if (!isLiteral(i) && text_.at(i) != Blank)
            return i + 1;
    }
    return 0;
}

int TFldPictureBase::SubFieldStart(int index) const {
    const int first = FirstEditPosition();
    // A sub-field never starts before FirstEditPosition, even when earlier positions are not
    // literals.
    while (index > first && !isLiteral(index - 1))
        --index;
    return index;
}

int TFldPictureBase::SubFieldEnd(int index) const {
    const int last = LastEditPosition();
    // Stops at LastEditPosition, so a mask with no literals is one sub-field.
    while (index < last && !isLiteral(index + 1))
        ++index;
    return index;
}

int TFldPictureBase::SkipLiteralsRight(int index) const {
    const int last = LastEditPosition();
    while (index <= last && isLiteral(index))
        ++index;
    return index;
}

int TFldPictureBase::SkipLiteralsLeft(int index) const {
    const int first = FirstEditPosition();
    while (index > first && isLiteral(index))
        --index;
    return index;
}

void TFldPictureBase::SetCaretPosition(int index) {
    const int first = FirstEditPosition();
    const int last = LastEditPosition();
    // An index before the first editable position goes to it, one on a literal moves left onto an
    // editable one, and one past the end goes just after the last editable position: with that at
    // 4, index 7 gives 5.
    if (index < first)
        caret_ = first;
    else if (index <= last)
        caret_ = SkipLiteralsLeft(index);
    else
        caret_ = std::max(first, last + 1);
}

void TFldPictureBase::CaretToTextEnd() {
    const int first = FirstEditPosition();
    const int end = EndOfText();
    // The caret goes just past the last typed character, skipping literals to the right; a blank
    // text puts it at the first editable position.
    caret_ = end < first ? first : SkipLiteralsRight(end);
}

} // namespace mobrivex
