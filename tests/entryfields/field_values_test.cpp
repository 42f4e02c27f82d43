/*
 * Drives the conversions between field text and FldValue: StrToValue per data type and radix, the
 * integer and float formatters, type codes and storage sizes, default ranges and neutral values,
 * mask radixes and option adjustment. Each table row names an input and the value or text
 * expected, and std::nullopt means the text must be rejected. The text conversions all go through
 * one default TFldIntlSup, so the same separators and pictures apply throughout. The last test
 * repeats the float conversions under several C library locales to show they do not depend on it.
 */
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/field_values.h"
#include "entryfields/core/international_settings.h"

#include "qt_print.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// A function-local static is built once on first use and lives until the process ends, so the
// pointer that rules() hands out never dangles.
const TFldIntlSup& usIntl() {
    static const TFldIntlSup intl;
    return intl;
}

// Builds the text rules for one conversion from the given radix, 1900 and the shared intl
// instance; only the radix changes between cases.
FldTextRules rules(int radix = 10) {
    return {radix, 1900, &usIntl()};
}

} // namespace

TEST(FieldValues, TextToValueByType) {
    using T = FldDataType;
    // A std::nullopt expectation means StrToValue must refuse the text rather than return any
    // value.
    struct Case {
        T type;
        int radix;
        QString text;
        std::optional<FldValue> expected;
    } cases[] = {
        {T::LongInt, 10, QStringLiteral("  42 "), FldValue::ofInteger(42)},
        {T::LongInt, 10, QStringLiteral(""), FldValue::ofInteger(0)},
        {T::LongInt, 10, QStringLiteral("-2147483648"), FldValue::ofInteger(-2147483648LL)},
        {T::LongInt, 10, QStringLiteral("2147483648"), std::nullopt},
        {T::LongInt, 10, QStringLiteral("abc"), std::nullopt},
        {T::Word, 10, QStringLiteral("65535"), FldValue::ofInteger(65535)},
        {T::Word, 10, QStringLiteral("-1"), std::nullopt},
        {T::Integer, 10, QStringLiteral("-32769"), std::nullopt},
        {T::Byte, 10, QStringLiteral("256"), std::nullopt},
        {T::ShortInt, 10, QStringLiteral("-128"), FldValue::ofInteger(-128)},
        {T::Word, 16, QStringLiteral("FFFF"), FldValue::ofInteger(65535)},
        {T::Word, 16, QStringLiteral("$1F"), FldValue::ofInteger(31)},
        {T::LongInt, 16, QStringLiteral("FFFFFFFF"), FldValue::ofInteger(-1)},
        {T::Byte, 8, QStringLiteral("377"), FldValue::ofInteger(255)},
        {T::Byte, 8, QStringLiteral("8"), std::nullopt},
        {T::Byte, 2, QStringLiteral("00000101"), FldValue::ofInteger(5)},
        {T::LongInt, 2, QString(33, QLatin1Char('1')), std::nullopt},
        {T::Double, 10, QStringLiteral(" 12.5 "), FldValue::ofReal(12.5L)},
        {T::Double, 10, QStringLiteral("-.5"), FldValue::ofReal(-0.5L)},
        {T::Double, 10, QStringLiteral(""), FldValue::ofReal(0)},
        {T::Double, 10, QStringLiteral("1e3"), FldValue::ofReal(1000)},
        {T::Double, 10, QStringLiteral("1e309"), std::nullopt},
        {T::Double, 10, QStringLiteral("inf"), std::nullopt},
        {T::Double, 10, QStringLiteral("0x10"), std::nullopt},
        {T::Double, 10, QStringLiteral("1,5"), std::nullopt},
        {T::Single, 10, QStringLiteral("4e38"), std::nullopt},
        {T::Comp, 10, QStringLiteral("2.5"), FldValue::ofReal(2)},
        {T::Comp, 10, QStringLiteral("9.3e18"), std::nullopt},
        {T::Char, 10, QStringLiteral(""), FldValue::ofChar(QLatin1Char(' '))},
        {T::Char, 10, QStringLiteral("#65"), FldValue::ofChar(QLatin1Char('A'))},
        {T::Char, 10, QStringLiteral("#x"), std::nullopt},
        {T::Char, 10, QStringLiteral("#"), FldValue::ofChar(QLatin1Char('#'))},
        {T::Char, 10, QStringLiteral("qr"), FldValue::ofChar(QLatin1Char('q'))},
        {T::Boolean, 10, QStringLiteral("t"), FldValue::ofBool(true)},
        {T::Boolean, 10, QStringLiteral("F"), FldValue::ofBool(false)},
        {T::YesNo, 10, QStringLiteral("x"), std::nullopt},
        {T::Date, 10, QStringLiteral("03/05/2024"),
         FldValue::ofInteger(DMYToDayNumber(5, 3, 2024, 0))},
        {T::Date, 10, QStringLiteral("3/5/2024"), std::nullopt},
        {T::Date, 10, QStringLiteral("02/30/2024"), std::nullopt},
        {T::Time, 10, QStringLiteral("12:30 PM"), FldValue::ofInteger(HMSToSeconds(12, 30, 0))},
        {T::Time, 10, QStringLiteral("12:30"), std::nullopt},
        {T::String, 10, QStringLiteral(" as is "), FldValue::ofString(QStringLiteral(" as is "))},
    };
    // Rows to note: blanks around a number are dropped and empty text reads as zero; 2147483648 is
    // one past LongInt; in radix 16 FFFFFFFF reads as -1 for LongInt and a leading $ acts as a hex
    // prefix, so $1F is 31; 33 binary ones overflow; Comp 2.5 gives 2; inf, 0x10 and 1,5 are
    // refused as reals; Char takes the first character, #65 as code 65 and a lone # as itself;
    // 3/5/2024 and a time without AM or PM are refused.
    for (const Case& c : cases)
        EXPECT_EQ(StrToValue(c.type, c.text, rules(c.radix)), c.expected)
            << static_cast<int>(c.type) << " " << c.text.toStdString();
}

TEST(FieldValues, ValueToText) {
    // IntegerToText writes negatives with a minus sign in radix 10 but as their 32-bit two's
    // complement in radix 16, so -1 becomes eight F's; letters come out upper-case.
    EXPECT_EQ(IntegerToText(-42, 10), QStringLiteral("-42"));
    EXPECT_EQ(IntegerToText(255, 16), QStringLiteral("FF"));
    EXPECT_EQ(IntegerToText(-1, 16), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(IntegerToText(8, 8), QStringLiteral("10"));
    EXPECT_EQ(IntegerToText(0, 2), QStringLiteral("0"));
    // FloatToPictureText rounds to the given decimals and pads with zeros: 1234.5 at two decimals
    // is 1234.50, a third argument of 2 drops that trailing zero, and -0.004 rounds to 0.00 with
    // no minus sign left, while -0.006 keeps it as -0.01.
    EXPECT_EQ(FloatToPictureText(1234.5L, 2, 0), QStringLiteral("1234.50"));
    EXPECT_EQ(FloatToPictureText(1234.5L, 2, 2), QStringLiteral("1234.5"));
    EXPECT_EQ(FloatToPictureText(-0.006L, 2, 0), QStringLiteral("-0.01"));
    EXPECT_EQ(FloatToPictureText(-0.004L, 2, 0), QStringLiteral("0.00"));
    EXPECT_EQ(FloatToPictureText(2.5L, 0, 0), QStringLiteral("2"));
    // FloatToSimpleText drops trailing zeros in the fixed form, as with 3.5 and 12, and switches
    // to the exponent form when the fixed text would not fit the width, as 123456789 in 8 places,
    // or when the last argument asks for it, as with 1500.
    EXPECT_EQ(FloatToSimpleText(3.5L, 2, 8, false), QStringLiteral("3.5"));
    EXPECT_EQ(FloatToSimpleText(123456789.0L, 2, 8, false), QStringLiteral("1.2E+8"));
    EXPECT_EQ(FloatToSimpleText(12.0L, 3, 14, false), QStringLiteral("12"));
    EXPECT_EQ(FloatToSimpleText(1500.0L, 2, 14, true), QStringLiteral("1.5E+3"));
    // Rounded to no decimals, -0.00025 shows as a plain 0, but the exponent form keeps both its
    // sign and its digits.
    EXPECT_EQ(FloatToSimpleText(-0.00025L, 0, 14, false), QStringLiteral("0"));
    EXPECT_EQ(FloatToSimpleText(-0.00025L, 0, 14, true), QStringLiteral("-2.5E-4"));
    // The exponent form: W - 9 decimals (W: decimals + 9 below the length,
    // else the length), the exponent signed and without leading zeros.
    EXPECT_EQ(FloatToSimpleText(123456789.0L, 3, 14, true), QStringLiteral("1.235E+8"));
    EXPECT_EQ(FloatToSimpleText(1.0L / 3, 0, 14, true), QStringLiteral("3.33333E-1"));
    EXPECT_EQ(FloatToSimpleText(2.0L, 0, 14, true), QStringLiteral("2E+0"));
    EXPECT_EQ(FloatToSimpleText(1e20L, 2, 14, false), QStringLiteral("1E+20"));
    // Never cut short: decimals go first, and what cannot fit shows as '*'s.
    EXPECT_EQ(FloatToSimpleText(-1.25e300L, 2, 8, false), QStringLiteral("-1E+300"));
    // -1.5e-300 in 8 places leaves room only for the sign, one digit and E-300, so it rounds to
    // -2E-300; 1e300 in 5 places cannot hold even a digit and its exponent, so every place is an
    // asterisk.
    EXPECT_EQ(FloatToSimpleText(-1.5e-300L, 2, 8, true), QStringLiteral("-2E-300"));
    EXPECT_EQ(FloatToSimpleText(1e300L, 2, 5, false), QStringLiteral("*****"));
}

TEST(FieldValues, TypesRangesAndNeutralValues) {
    // A type code maps to an FldDataType, and DataTypeByte combines a kind and a type into one
    // byte, checked here for three pairs.
    EXPECT_EQ(DataTypeFromCode(14), FldDataType::Date);
    EXPECT_EQ(DataTypeByte(FldKind::Picture, FldDataType::Date), 78);
    EXPECT_EQ(DataTypeByte(FldKind::Numeric, FldDataType::Double), 139);
    EXPECT_EQ(DataTypeByte(FldKind::Simple, FldDataType::Comp), 13);
    // With Comp as the second argument, code 14, a date, is refused, and the error carries the
    // InvalidParameter message rather than a date error.
    try {
        DataTypeFromCode(14, FldDataType::Comp);
        ADD_FAILURE() << "a date on a simple field";
    } catch (const EFldException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter value is invalid"));
    }
    EXPECT_THROW(DataTypeFromCode(16), EFldException);
    // A String of length 15 takes 16 bytes, one more than its length; the fixed types take their
    // own sizes whatever length is passed.
    EXPECT_EQ(DataSize(FldDataType::String, 15), 16);
    EXPECT_EQ(DataSize(FldDataType::Real, 0), 6);
    EXPECT_EQ(DataSize(FldDataType::Extended, 0), 10);
    EXPECT_EQ(DataSize(FldDataType::Date, 0), 4);

    const FldRange bytes = DefaultRange(FldDataType::Byte);
    EXPECT_TRUE(InRange(FldDataType::Byte, FldValue::ofInteger(255), bytes));
    EXPECT_FALSE(InRange(FldDataType::Byte, FldValue::ofInteger(256), bytes));
    const FldRange positive{FldValue::ofReal(0), FldValue::ofReal(1.7e308L)};
    EXPECT_FALSE(InRange(FldDataType::Double, FldValue::ofReal(-0.01L), positive));
    // Equal low and high bounds mean no range is set, so -9 passes even though it lies outside 5
    // to 5.
    const FldRange equal{FldValue::ofInteger(5), FldValue::ofInteger(5)};
    EXPECT_TRUE(InRange(FldDataType::LongInt, FldValue::ofInteger(-9), equal)); // no range
    const FldRange dates = DefaultRange(FldDataType::Date);
    EXPECT_EQ(dates.high, FldValue::ofInteger(876581));
    EXPECT_TRUE(DefaultRange(FldDataType::String).low.isNone());

    // NeutralValue gives zero when the range holds it and the low bound otherwise, as with 10 to
    // 20 and A to Z, while a date gets NoDate even within its default range.
    EXPECT_EQ(NeutralValue(FldDataType::Double, positive), FldValue::ofReal(0));
    EXPECT_EQ(
        NeutralValue(FldDataType::LongInt, {FldValue::ofInteger(10), FldValue::ofInteger(20)}),
        FldValue::ofInteger(10));
    EXPECT_EQ(NeutralValue(FldDataType::Char, {FldValue::ofChar(QLatin1Char('A')),
                                               FldValue::ofChar(QLatin1Char('Z'))}),
              FldValue::ofChar(QLatin1Char('A')));
    EXPECT_EQ(NeutralValue(FldDataType::Date, dates), FldValue::ofInteger(NoDate));
    // The mask character picks the radix: K for 16, O for 8, b for 2, and 9 for the default 10.
    EXPECT_EQ(MaskRadix(QStringLiteral("KKKK")), 16);
    EXPECT_EQ(MaskRadix(QStringLiteral("OOO")), 8);
    EXPECT_EQ(MaskRadix(QStringLiteral("bbbb")), 2);
    EXPECT_EQ(MaskRadix(QStringLiteral("9999")), 10);
}

TEST(FieldValues, OptionsThatMakeNoSenseAreSwitchedOff) {
    // Starts with every option on, so each check shows which ones AdjustOptionsForType turns off
    // for a kind and type pair and which ones survive.
    auto adjusted = [](FldKind kind, FldDataType type) {
        FldOptions all{true, true, true, true, true, true, true};
        AdjustOptionsForType(kind, type, all);
        return all;
    };
    const FldOptions dateOnPicture = adjusted(FldKind::Picture, FldDataType::Date);
    EXPECT_FALSE(dateOnPicture.trimBlanks);
    EXPECT_FALSE(dateOnPicture.rightJustify);
    EXPECT_TRUE(dateOnPicture.caretToEnd);
    const FldOptions numberOnPicture = adjusted(FldKind::Picture, FldDataType::Double);
    EXPECT_TRUE(numberOnPicture.rightJustify);
    EXPECT_FALSE(numberOnPicture.stripLiterals);
    const FldOptions charOnSimple = adjusted(FldKind::Simple, FldDataType::Char);
    EXPECT_FALSE(charOnSimple.caretToEnd);
    EXPECT_FALSE(charOnSimple.insertPushes);
    const FldOptions stringOnSimple = adjusted(FldKind::Simple, FldDataType::String);
    EXPECT_TRUE(stringOnSimple.trimBlanks);
    EXPECT_FALSE(stringOnSimple.rightJustify);
    // The numeric kind loses all four editing options checked here, even for a plain LongInt.
    const FldOptions numeric = adjusted(FldKind::Numeric, FldDataType::LongInt);
    EXPECT_FALSE(numeric.caretToEnd || numeric.forceInsert || numeric.trimBlanks ||
                 numeric.stripLiterals);
}

// The fields read and write their numbers with their own point whatever the
// C library's locale: under a German desktop the C library's conversions
// would read "42.5" as 42 and write 42,5.
TEST(FieldValuesUnderLocales, NumbersConvertWhateverTheCLibrarysLocale) {
    // Each named locale is set for the C library while the block runs; both a comma and a point
    // are tried as the field's decimal, with the text rewritten to use it, and each must read the
    // same numbers.
    for (const char* name : {"de_DE", "fr_FR", "en_GB", "en_US"}) {
        SCOPED_TRACE(name);
        const test::ScopedLocale locale(QString::fromLatin1(name));
        for (const QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
            const auto read = [decimal](const char* text) {
                return TextToReal(QString::fromLatin1(text).replace(QLatin1Char('.'), decimal),
                                  decimal);
            };
            EXPECT_EQ(read("42.5"), 42.5L);
            EXPECT_EQ(read("1234.75"), 1234.75L);
            EXPECT_EQ(read("-.5E+3"), -500.0L);
            EXPECT_EQ(read("+6.9"), 6.9L);
        }
        // Below the smallest value the text reads as 0, above the largest it is refused, and a
        // comma is not taken as the point when the point is the decimal.
        EXPECT_EQ(TextToReal(QStringLiteral("1e-6000"), QLatin1Char('.')), 0.0L);
        EXPECT_EQ(TextToReal(QStringLiteral("1e6000"), QLatin1Char('.')), std::nullopt);
        EXPECT_EQ(TextToReal(QStringLiteral("12,5"), QLatin1Char('.')), std::nullopt);
        // Output must keep the point under every locale too.
        EXPECT_EQ(FloatToPictureText(1234.5L, 2, 0), QStringLiteral("1234.50"));
        EXPECT_EQ(FloatToSimpleText(42.5L, 2, 14, false), QStringLiteral("42.5"));
        EXPECT_EQ(FloatToSimpleText(123456789.0L, 3, 14, true), QStringLiteral("1.235E+8"));
    }
}
