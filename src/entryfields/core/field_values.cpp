/*
 * Converts between the typed values of entry fields and their texts, and holds the facts each data
 * type needs: limits, storage sizes, default ranges, neutral values and which options apply.
 * FldValue is a variant whose accessors never fail; a value of the wrong kind reads as blank,
 * false or zero. StrToValue dispatches on the data type. String, Char, Boolean, YesNo, Date and
 * Time texts are read with the TFldIntlSup settings chosen by FldTextRules. Integers go through
 * textToInteger in the mask's radix, and floating numbers through TextToReal and then RoundToType;
 * each result is checked against TypeLimits. Output goes the other way through IntegerToText,
 * FloatToPictureText and FloatToSimpleText, which share decimalText and withoutNegativeZero.
 */
#include "entryfields/core/field_values.h"

#include "entryfields/core/character_sets.h"
#include "entryfields/core/day_numbers.h"
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/international_settings.h"
#include "platform/core/rounding.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace mobrivex {

namespace {

// An empty intl pointer selects the process-wide settings that TFldIntlSup::shared() builds from
// the current locale.
const TFldIntlSup& intlOf(const FldTextRules& rules) {
    return rules.intl ? *rules.intl : TFldIntlSup::shared();
}

// Maps a value onto one long double scale so that ranges of every kind compare the same way. Char
// compares by its UTF-16 code, floating types by asReal, and everything else by asInteger; that
// covers the integer types, Date day numbers and Time seconds.
long double compareKey(FldDataType type, const FldValue& v) {
    if (type == FldDataType::Char)
        return v.asChar().unicode();
    if (IsFloatType(type))
        return v.asReal();
    return static_cast<long double>(v.asInteger());
}

// Digits of one radix as a 32-bit pattern.
std::optional<std::int64_t> radixPattern(const QString& digits, int radix) {
    // An empty text gives no value. Binary text longer than 32 digits is refused before the loop;
    // octal text that is too long is caught by the overflow check inside it.
    if (digits.isEmpty() || (radix == 2 && digits.size() > 32))
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : digits) {
        // Any character that is not a digit, or a digit not below the radix (such as '8' in octal
        // or '2' in binary), rejects the whole text.
        const int d = c.isDigit() ? c.digitValue() : -1;
        if (d < 0 || d >= radix)
            return std::nullopt;
        value = value * radix + d;
        // The value is checked after every digit, so it never exceeds 0xFFFFFFFF and the 64-bit
        // accumulator cannot overflow.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // The 32 bits are read back as a signed number. Binary of 32 ones (0xFFFFFFFF) gives -1, and
    // octal 17777777777 (0x7FFFFFFF) gives 2147483647.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int64_t> textToInteger(const QString& text, int radix) {
    const QString s = text.trimmed();
    // Blank text reads as 0 rather than as a failure, so an empty integer field converts.
    if (s.isEmpty())
        return 0;
    if (radix == 2 || radix == 8)
        return radixPattern(s, radix);
    std::int32_t value = 0;
    // Hex text is handed to StrToLong with a leading '$', which is added when the user did not
    // type one.
    if (radix == 16)
        return StrToLong(s.startsWith(QLatin1Char('$')) ? s : QLatin1Char('$') + s, value)
                   ? std::optional<std::int64_t>(value)
                   : std::nullopt;
    // The lowest LongInt is answered directly instead of going through StrToLong.
    if (s == QLatin1String("-2147483648"))
        return std::numeric_limits<std::int32_t>::min();
    return StrToLong(s, value) ? std::optional<std::int64_t>(value) : std::nullopt;
}

// Only plain decimal numbers: digits with one point and an exponent.
bool isDecimalNumber(const QString& s) {
    // Accepts an optional sign, ASCII digits, an optional point followed by digits, and an
    // optional E with a signed exponent, with nothing left over. At least one mantissa digit is
    // required. "12.", ".5" and "-1e5" pass; ".", "1e", "1,5" and " 1" fail.
    qsizetype i = 0;
    auto digitsFrom = [&](qsizetype from) {
        qsizetype k = from;
        // Only ASCII digits count, because std::from_chars later reads nothing else; other Unicode
        // digits would pass QChar::isDigit.
        while (k < s.size() && s.at(k).isDigit() && s.at(k).unicode() < 128)
            ++k;
        return k - from;
    };
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    qsizetype mantissa = digitsFrom(i);
    i += mantissa;
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        const qsizetype fraction = digitsFrom(i + 1);
        mantissa += fraction;
        i += 1 + fraction;
    }
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e'))) {
        ++i;
        if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            ++i;
        const qsizetype exponent = digitsFrom(i);
        if (exponent == 0)
            return false;
        i += exponent;
    }
    return i == s.size();
}

// The value with that many decimals, '.' as the point and 'E' before the
// exponent, whatever the C library's locale (printf would follow LC_NUMERIC).
QString decimalText(long double value, std::chars_format format, int decimals) {
    // Upper-casing turns the exponent letter into 'E', whatever case halfEvenText writes.
    return halfEvenText(value, format, decimals).toUpper();
}

// The power of ten of the first digit that is not 0, of a plain decimal
// number; only its sign matters, so the exponent is read no further than
// that needs.
long long leadingPowerOfTen(const QString& s) {
    // Examples: "0.00123" has its point at 1 and its first nonzero digit at 4, giving 1 - 4 = -3.
    // "123" gives 3 - 0 - 1 = 2. "1.5E-400" gives -400. A leading sign shifts the point and the
    // digit alike, so the result is the same.
    const qsizetype e = s.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? s : s.left(e);
    long long power = 0;
    if (e >= 0) {
        const QString exponent = s.mid(e + 1);
        // At most 12 characters of the exponent are read, one sign and eleven digits, so
        // toLongLong cannot overflow on a huge exponent.
        power = exponent.left(std::min<qsizetype>(exponent.size(), 12)).toLongLong();
    }
    const qsizetype point =
        mantissa.contains(QLatin1Char('.')) ? mantissa.indexOf(QLatin1Char('.')) : mantissa.size();
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        const QChar c = mantissa.at(i);
        if (c.isDigit() && c != QLatin1Char('0'))
            return power + (i < point ? point - i - 1 : point - i);
    }
    return power;
}

// A value that rounds to zero is shown without a sign.
QString withoutNegativeZero(QString text) {
    // "-0.00" holds no digit from 1 to 9, so its '-' becomes a blank, giving " 0.00". The callers
    // trim the text afterwards.
    const qsizetype minus = text.indexOf(QLatin1Char('-'));
    if (minus >= 0 && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.replace(minus, 1, QLatin1Char(' '));
    return text;
}

} // namespace

// Accepts codes from 0 to `highest` only. With the default of Time (15), code 16 or -1 throws
// InvalidParameter().
FldDataType DataTypeFromCode(int code, FldDataType highest) {
    if (code < 0 || code > static_cast<int>(highest))
        throw InvalidParameter();
    return static_cast<FldDataType>(code);
}

// Picture adds 64 and Numeric adds 128 to the type code; a Numeric Double (11) gives 139. All type
// codes are below 64, so the flags never overlap a code.
int DataTypeByte(FldKind kind, FldDataType type) {
    const int code = static_cast<int>(type);
    switch (kind) {
    case FldKind::Picture:
        return PictureKindFlag + code;
    case FldKind::Numeric:
        return NumericKindFlag + code;
    case FldKind::Simple:
        break;
    }
    return code;
}

// Relies on the enum order, in which LongInt, Word, Integer, Byte and ShortInt are consecutive;
// Real to Comp likewise for IsFloatType.
bool IsIntegerType(FldDataType type) {
    return type >= FldDataType::LongInt && type <= FldDataType::ShortInt;
}

bool IsFloatType(FldDataType type) {
    return type >= FldDataType::Real && type <= FldDataType::Comp;
}

bool IsNumericType(FldDataType type) {
    return IsIntegerType(type) || IsFloatType(type);
}

bool IsSingleCharType(FldDataType type) {
    return type == FldDataType::Char || type == FldDataType::Boolean || type == FldDataType::YesNo;
}

// String, Char, Boolean and YesNo get {0, 0}. Date spans the valid day numbers and Time spans 0 to
// one second before midnight.
FldTypeLimits TypeLimits(FldDataType type) {
    switch (type) {
    case FldDataType::LongInt:
        return {-2147483648.0L, 2147483647.0L};
    case FldDataType::Word:
        return {0, 65535};
    case FldDataType::Integer:
        return {-32768, 32767};
    case FldDataType::Byte:
        return {0, 255};
    case FldDataType::ShortInt:
        return {-128, 127};
    case FldDataType::Real:
        return {-1.7e38L, 1.7e38L};
    case FldDataType::Extended:
        return {-std::numeric_limits<long double>::max(), std::numeric_limits<long double>::max()};
    case FldDataType::Double:
        return {-1.7e308L, 1.7e308L};
    case FldDataType::Single:
        return {-3.4e38L, 3.4e38L};
    case FldDataType::Comp:
        return {-9.2e18L, 9.2e18L};
    case FldDataType::Date:
        return {MinDayNumber, MaxDayNumber};
    case FldDataType::Time:
        return {0, SecondsPerDay - 1};
    default:
        return {};
    }
}

// The default covers LongInt, Single, Date and Time, which take 4 bytes. A String of length 20
// takes 21.
int DataSize(FldDataType type, int stringLength) {
    switch (type) {
    case FldDataType::String:
        return stringLength + 1;
    case FldDataType::Char:
    case FldDataType::Boolean:
    case FldDataType::YesNo:
    case FldDataType::Byte:
    case FldDataType::ShortInt:
        return 1;
    case FldDataType::Word:
    case FldDataType::Integer:
        return 2;
    case FldDataType::Real:
        return 6;
    case FldDataType::Extended:
        return 10;
    case FldDataType::Double:
    case FldDataType::Comp:
        return 8;
    default:
        return 4;
    }
}

// The accessors never throw: a value of another kind, or none at all, gives an empty string, ' ',
// false or 0.
QString FldValue::asString() const {
    const QString* s = std::get_if<QString>(&v_);
    return s ? *s : QString();
}

QChar FldValue::asChar() const {
    const QChar* c = std::get_if<QChar>(&v_);
    return c ? *c : QChar(QLatin1Char(' '));
}

bool FldValue::asBool() const {
    const bool* b = std::get_if<bool>(&v_);
    return b && *b;
}

// A floating value read as an integer is rounded through roundToInt64 rather than truncated.
std::int64_t FldValue::asInteger() const {
    if (const auto* n = std::get_if<std::int64_t>(&v_))
        return *n;
    if (const auto* x = std::get_if<long double>(&v_))
        return roundToInt64(*x);
    return 0;
}

long double FldValue::asReal() const {
    if (const auto* x = std::get_if<long double>(&v_))
        return *x;
    if (const auto* n = std::get_if<std::int64_t>(&v_))
        return static_cast<long double>(*n);
    return 0;
}

// Char gets ' ' to ' ', which InRange treats as unlimited because both ends are equal. Date and
// Time get whole-number limits like the integer types. String, Boolean and YesNo get no range at
// all.
FldRange DefaultRange(FldDataType type) {
    if (type == FldDataType::Char)
        return {FldValue::ofChar(QLatin1Char(' ')), FldValue::ofChar(QLatin1Char(' '))};
    const FldTypeLimits limits = TypeLimits(type);
    if (IsFloatType(type))
        return {FldValue::ofReal(limits.low), FldValue::ofReal(limits.high)};
    if (IsIntegerType(type) || type == FldDataType::Date || type == FldDataType::Time)
        return {FldValue::ofInteger(static_cast<std::int64_t>(limits.low)),
                FldValue::ofInteger(static_cast<std::int64_t>(limits.high))};
    return {};
}

bool InRange(FldDataType type, const FldValue& value, const FldRange& range) {
    // A missing end, or two equal ends, means no limit; a Byte range of 5 to 5 accepts 200.
    // Otherwise both ends are inclusive.
    if (range.low.isNone() || range.high.isNone() || range.low == range.high)
        return true;
    const long double v = compareKey(type, value);
    return v >= compareKey(type, range.low) && v <= compareKey(type, range.high);
}

// Date and Time ignore the range and give NoDate and NoTime. Char and the numeric types fall back
// to range.low when their neutral value lies outside it; a Word ranged 10 to 20 starts at 10.
FldValue NeutralValue(FldDataType type, const FldRange& range) {
    switch (type) {
    case FldDataType::String:
        return FldValue::ofString(QString());
    case FldDataType::Char: {
        const FldValue blank = FldValue::ofChar(QLatin1Char(' '));
        return InRange(type, blank, range) ? blank : range.low;
    }
    case FldDataType::Boolean:
    case FldDataType::YesNo:
        return FldValue::ofBool(false);
    case FldDataType::Date:
        return FldValue::ofInteger(NoDate);
    case FldDataType::Time:
        return FldValue::ofInteger(NoTime);
    default: {
        const FldValue zero = IsFloatType(type) ? FldValue::ofReal(0) : FldValue::ofInteger(0);
        return InRange(type, zero, range) ? zero : range.low;
    }
    }
}

// The letters are case-sensitive and checked in order, so a mask holding both 'b' and 'K' reads as
// hex, and 'k' counts for nothing.
int MaskRadix(const QString& mask) {
    if (mask.contains(QLatin1Char('K')))
        return 16;
    if (mask.contains(QLatin1Char('O')))
        return 8;
    if (mask.contains(QLatin1Char('b')))
        return 2;
    return 10;
}

std::optional<long double> TextToReal(const QString& text, QChar decimalChar) {
    // Blank text converts to 0 rather than failing, as blank integers do.
    if (text.trimmed().isEmpty())
        return 0.0L;
    // The text is passed through FixNumberText with the field's decimal character before the
    // strict syntax check, so only a plain decimal number reaches from_chars.
    const QString s = FixNumberText(text, decimalChar);
    if (!isDecimalNumber(s))
        return std::nullopt;
    // Read as it stands, whatever the C library's locale (strtold would
    // follow LC_NUMERIC and stop at the point).
    const QByteArray bytes = s.toLatin1();
    // std::from_chars does not accept a leading '+', so it is skipped; a leading '-' is left for
    // from_chars to read.
    const char* first = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
    long double value = 0;
    const auto read = std::from_chars(first, bytes.constData() + bytes.size(), value);
    // An out-of-range result whose first digit lies below the units is an underflow: "1e-5000"
    // becomes a signed zero. Overflow, such as "1e5000", has a positive power and is refused.
    if (read.ec == std::errc::result_out_of_range && leadingPowerOfTen(s) < 0)
        return bytes.startsWith('-') ? -0.0L : 0.0L; // too small to hold: zero, as before
    if (read.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Single keeps float precision, Real and Double keep double precision, and Comp becomes a whole
// number through roundHalfEven. Extended and all other types are returned unchanged.
long double RoundToType(FldDataType type, long double value) {
    switch (type) {
    case FldDataType::Single:
        return static_cast<float>(value);
    case FldDataType::Real:
    case FldDataType::Double:
        return static_cast<double>(value);
    case FldDataType::Comp:
        return roundHalfEven(value);
    default:
        return value;
    }
}

std::optional<FldValue> StrToValue(FldDataType type, const QString& text,
                                   const FldTextRules& rules) {
    const TFldIntlSup& intl = intlOf(rules);
    switch (type) {
    case FldDataType::String:
        return FldValue::ofString(text);
    case FldDataType::Char: {
        if (text.isEmpty())
            return FldValue::ofChar(QLatin1Char(' '));
        // "#65" gives 'A' from its code. A lone "#", or any text not starting with '#', gives its
        // first character, so "ab" gives 'a'. A code outside 0 to 0xFFFF, such as "#70000", is
        // refused.
        if (text.at(0) != QLatin1Char('#') || text.size() == 1)
            return FldValue::ofChar(text.at(0));
        std::int32_t code = 0;
        if (!StrToLong(text.mid(1), code) || code < 0 || code > 0xFFFF)
            return std::nullopt;
        return FldValue::ofChar(QChar(char16_t(code)));
    }
    case FldDataType::Boolean:
    case FldDataType::YesNo: {
        // Boolean compares against the true and false characters, and YesNo against the yes and no
        // characters. Only the first non-blank character counts, after FldUpCase; blank text gives
        // a null character that is refused unless the setting itself is null.
        const QChar yes = type == FldDataType::Boolean ? intl.TrueChar : intl.YesChar;
        const QChar no = type == FldDataType::Boolean ? intl.FalseChar : intl.NoChar;
        const QChar first = text.trimmed().isEmpty() ? QChar() : FldUpCase(text.trimmed().at(0));
        if (first != yes && first != no)
            return std::nullopt;
        return FldValue::ofBool(first == yes);
    }
    case FldDataType::Date: {
        // The text must have exactly the length of the default picture with a four-digit year; the
        // default "MM/dd/yy" becomes "MM/dd/yyyy", so 10 characters.
        const QString picture = intl.DefaultDatePicture(true);
        if (text.size() != picture.size())
            return std::nullopt;
        const DayNumber day = intl.DateStringToDayNumber(picture, text, rules.epoch);
        return day == NoDate ? std::nullopt : std::optional<FldValue>(FldValue::ofInteger(day));
    }
    case FldDataType::Time: {
        // The picture has no seconds; with AM and PM texts set it is "Hh:mm tt", so a time such as
        // "09:30 PM" must be 8 characters long.
        const QString picture = intl.DefaultTimePicture(false);
        if (text.size() != picture.size())
            return std::nullopt;
        const SecondsOfDay t = intl.TimeStringToSeconds(picture, text);
        return t == NoTime ? std::nullopt : std::optional<FldValue>(FldValue::ofInteger(t));
    }
    default:
        break;
    }
    const FldTypeLimits limits = TypeLimits(type);
    if (IsIntegerType(type)) {
        const auto n = textToInteger(text, rules.radix);
        // The limits are compared after the radix pattern becomes a signed number; binary
        // "11111111" (255) fits a Byte, while decimal 256 is refused.
        if (!n || *n < limits.low || *n > limits.high)
            return std::nullopt;
        return FldValue::ofInteger(*n);
    }
    const auto x = TextToReal(text, intl.DecimalChar);
    if (!x || *x < limits.low || *x > limits.high)
        return std::nullopt;
    // The limits are checked before rounding to the type's precision.
    return FldValue::ofReal(RoundToType(type, *x));
}

QString OverflowText(int length) {
    return QString(std::max(0, length), QLatin1Char('*'));
}

// Any radix other than 2, 8 or 16 prints the full 64-bit value in decimal. The others use only the
// low 32 bits.
QString IntegerToText(std::int64_t value, int radix) {
    if (radix != 2 && radix != 8 && radix != 16)
        return QString::number(value);
    const auto pattern = static_cast<std::uint32_t>(value & 0xFFFFFFFF);
    QString digits = radix == 16  ? HexLongText(pattern)
                     : radix == 8 ? OctalText(pattern)
                                  : BinaryText(pattern);
    qsizetype lead = 0;
    // Leading zeros are stripped but one digit is always kept, so 0 shows as "0".
    while (lead + 1 < digits.size() && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    return digits.mid(lead);
}

// Fixed point with `decimals` places, a negative zero shown unsigned and surrounding blanks
// trimmed; trailing fraction zeros are dropped only when decimalPlaces is nonzero.
QString FloatToPictureText(long double value, int decimals, int decimalPlaces) {
    const QString text =
        withoutNegativeZero(decimalText(value, std::chars_format::fixed, decimals));
    if (decimalPlaces != 0)
        return TrimFractionZeros(text.trimmed());
    return text.trimmed();
}

// Example: 123456789 with decimalPlaces 0 and maxLength 8. The fixed text "123456789" has 9
// characters, too long. The width is then maxLength, 8, so the loop starts at max(1, -1) = 1
// decimal and gives "1.2E+8", which fits.
QString FloatToSimpleText(long double value, int decimalPlaces, int maxLength, bool exponentMask) {
    if (!exponentMask) {
        const QString fixed = TrimFractionZeros(
            withoutNegativeZero(decimalText(value, std::chars_format::fixed, decimalPlaces))
                .trimmed());
        if (fixed.size() <= maxLength)
            return fixed;
    }
    // The width counts a sign place, the digit, the point, the decimals, 'E',
    // the exponent's sign and four exponent digits, as the old exponent text did.
    const int width =
        decimalPlaces != 0 && decimalPlaces + 9 < maxLength ? decimalPlaces + 9 : maxLength;
    // A text cut short would show another number: decimals go first, and a
    // number without room for its exponent shows as not fitting.
    for (int decimals = std::max(1, width - 9); decimals >= 0; --decimals) {
        // TrimExponentZeros shortens the exponent digits before the length test, so a short
        // exponent leaves room for more decimals.
        const QString text =
            TrimExponentZeros(decimalText(value, std::chars_format::scientific, decimals));
        if (text.size() <= maxLength)
            return text;
    }
    // Reached only when even zero decimals leave the text longer than maxLength.
    return OverflowText(maxLength);
}

// Numeric fields drop every layout option whatever their type. Simple String drops only
// rightJustify and stripLiterals. Simple Time, Picture String and Picture Boolean-like types keep
// or lose options as the branches below show; types not named in a branch keep their options
// unchanged.
void AdjustOptionsForType(FldKind kind, FldDataType type, FldOptions& options) {
    auto clearSingleChar = [&options] {
        options.caretToEnd = options.insertPushes = options.forceInsert = false;
        options.forceOvertype = options.trimBlanks = options.rightJustify = false;
        options.stripLiterals = false;
    };
    const bool singleChar = IsSingleCharType(type);
    switch (kind) {
    case FldKind::Numeric:
        clearSingleChar();
        return;
    case FldKind::Simple:
        if (type == FldDataType::String) {
            options.rightJustify = options.stripLiterals = false;
        } else if (singleChar) {
            clearSingleChar();
        } else if (IsNumericType(type) || type == FldDataType::Date) {
            options.trimBlanks = options.rightJustify = options.stripLiterals = false;
        }
        return;
    case FldKind::Picture:
        if (singleChar) {
            clearSingleChar();
        } else if (IsNumericType(type)) {
            options.trimBlanks = options.stripLiterals = false;
        } else if (type == FldDataType::Date || type == FldDataType::Time) {
            options.trimBlanks = options.rightJustify = options.stripLiterals = false;
        }
        return;
    }
}

} // namespace mobrivex
