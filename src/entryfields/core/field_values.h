#pragma once

#include "entryfields/core/day_numbers.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace mobrivex {

class TFldIntlSup;

// The data types of the entry fields, by their codes.
enum class FldDataType : unsigned char {
    String = 0,
    Char,
    Boolean,
    YesNo,
    LongInt,
    Word,
    Integer,
    Byte,
    ShortInt,
    Real,
    Extended,
    Double,
    Single,
    Comp,
    Date,
    Time,
};
inline constexpr int FldDataTypeCount = 16;

// The three kinds of field and what each adds to the data type byte.
enum class FldKind : unsigned char { Simple = 0, Picture = 1, Numeric = 2 };
inline constexpr int PictureKindFlag = 64;
inline constexpr int NumericKindFlag = 128;

// The data type of a code; "Parameter value is invalid" above `highest`.
FldDataType DataTypeFromCode(int code, FldDataType highest = FldDataType::Time);
int DataTypeByte(FldKind kind, FldDataType type);

bool IsIntegerType(FldDataType type);    // LongInt .. ShortInt
bool IsFloatType(FldDataType type);      // Real .. Comp
bool IsNumericType(FldDataType type);    // either of them
bool IsSingleCharType(FldDataType type); // Char, Boolean, YesNo: one position

struct FldTypeLimits {
    long double low = 0;
    long double high = 0;
};
// The limits a value of a numeric, date or time type can take.
FldTypeLimits TypeLimits(FldDataType type);
// Bytes a value takes; a String takes its length + 1.
int DataSize(FldDataType type, int stringLength);

// One value of a field's data type: text for String, a character for Char, a
// flag for Boolean and YesNo, a whole number for the integer types, the day
// number of Date and the seconds of Time, a floating number for Real .. Comp.
class FldValue {
public:
    FldValue() = default;
    static FldValue ofString(const QString& s) { return FldValue(s); }
    static FldValue ofChar(QChar c) { return FldValue(c); }
    static FldValue ofBool(bool b) { return FldValue(b); }
    static FldValue ofInteger(std::int64_t n) { return FldValue(n); }
    static FldValue ofReal(long double x) { return FldValue(x); }

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    QString asString() const;
    QChar asChar() const;
    bool asBool() const;
    std::int64_t asInteger() const;
    long double asReal() const;

    friend bool operator==(const FldValue&, const FldValue&) = default;

private:
    template <typename T> explicit FldValue(T v) : v_(std::move(v)) {}
    std::variant<std::monostate, QString, QChar, bool, std::int64_t, long double> v_;
};

// The default range of a type (none for String, Boolean and YesNo; ' ' to
// ' ' for Char, which means no limit).
struct FldRange {
    FldValue low;
    FldValue high;
};
FldRange DefaultRange(FldDataType type);
// Equal limits mean no range.
bool InRange(FldDataType type, const FldValue& value, const FldRange& range);
// The value a new field of the type holds: blank, false, 0, no date, no time;
// the low limit when the range leaves that out.
FldValue NeutralValue(FldDataType type, const FldRange& range);

// How a field reads a text: the radix of its mask (2, 8 or 16 for masks
// holding 'b', 'O' or 'K'), its century window and its settings.
struct FldTextRules {
    int radix = 10;
    int epoch = DefaultEpoch;
    const TFldIntlSup* intl = nullptr; // the shared settings when empty
};
int MaskRadix(const QString& mask);

// A text converted by the type's rules; empty when it does not convert or
// lies outside the type's limits.
std::optional<FldValue> StrToValue(FldDataType type, const QString& text,
                                   const FldTextRules& rules);
// A floating text as typed ("12,5" with a decimal comma); empty when it does not convert.
std::optional<long double> TextToReal(const QString& text, QChar decimalChar);
// The value kept with the precision of its type (Single, Double, Comp).
long double RoundToType(FldDataType type, long double value);

// What a field shows for a number too wide for it: a '*' in each place.
QString OverflowText(int length);
// A whole number in the mask's radix; other radixes than 10 show the 32-bit
// pattern without leading zeros.
QString IntegerToText(std::int64_t value, int radix);
// A floating value for a picture mask: fixed point with the mask's decimals,
// then trailing fraction zeros dropped when decimalPlaces is set.
QString FloatToPictureText(long double value, int decimals, int decimalPlaces);
// A floating value for a simple field, '.' as the point: fixed point with
// decimalPlaces and no trailing zeros ("3.5", "2", "0.33"); when that does
// not fit maxLength, or the mask character is 'E', exponent form: one digit,
// the point and D decimals, 'E', the exponent's sign and its digits without
// leading zeros ("1.23E+8", "-2.5E-4", "1E+300"), trailing zeros of the
// mantissa dropped. D is W - 9 (at least 1), W being decimalPlaces + 9 when
// decimalPlaces is set and that is below maxLength, else maxLength. A text
// longer than maxLength gets fewer decimals; one that does not fit even with
// none is OverflowText.
QString FloatToSimpleText(long double value, int decimalPlaces, int maxLength, bool exponentMask);

// Options that make no sense for a kind and data type are switched off.
struct FldOptions {
    bool caretToEnd = true;
    bool insertPushes = true;
    bool forceInsert = false;
    bool forceOvertype = false;
    bool trimBlanks = true;
    bool rightJustify = false;
    bool stripLiterals = false;
};
void AdjustOptionsForType(FldKind kind, FldDataType type, FldOptions& options);

} // namespace mobrivex
