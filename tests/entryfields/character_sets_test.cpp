/*
 * Pins down the character classification, case rules and number-text helpers used by the entry
 * fields. IsAlphaChar and the user character sets decide which characters a field accepts, and
 * ApplyCaseRule recases a character from the one before it. The remaining helpers format
 * fixed-width binary, hex and octal texts, trim numeric text, parse 32-bit integers with hex
 * prefixes, and normalise typed numbers to a '.' decimal form.
 */
#include "entryfields/core/character_sets.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

// Spaces, commas, hyphens and periods count as alphabetic along with accented and non-Latin
// letters. Digits, symbols, the multiplication sign, superscripts and currency signs do not.
TEST(CharSets, AlphaSetTakesLettersBeyondAsciiButNoDigits) {
    for (QChar c : QStringLiteral(" ,-.AZaz\u00e9\u00dc\u00df\u0416"))
        EXPECT_TRUE(IsAlphaChar(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("09/$_@\u00d7\u00b2\u20ac"))
        EXPECT_FALSE(IsAlphaChar(c)) << int(c.unicode());
}

TEST(CharSets, UserDataDefaultsAndSetsBeyondLatin1) {
    const TFldUserData data;
    // User sets are numbered from 1 to SetCount inclusive, not from 0.
    for (int set = 1; set <= TFldUserData::SetCount; ++set) {
        EXPECT_FALSE(data.charSet(set).contains(QChar()));
        EXPECT_TRUE(data.charSet(set).contains(QLatin1Char('a')));
        // By default each set accepts characters past Latin-1, such as U+20AC, but never the null
        // character.
        EXPECT_TRUE(data.charSet(set).contains(QChar(0x20AC)));
        EXPECT_EQ(data.caseRule(set), FldCaseRule::None);
        // Set n's substitution character is 240 + n, so set 1 uses 241.
        EXPECT_EQ(data.substitution(set).unicode(), 240 + set);
    }
    FldCharSet vowels;
    for (QChar c : QStringLiteral("aeiou"))
        vowels.include(c);
    EXPECT_TRUE(vowels.contains(QLatin1Char('e')));
    EXPECT_FALSE(vowels.contains(QLatin1Char('b')));
    EXPECT_FALSE(vowels.contains(QChar(0x0416)));
    // substitutionSetOf inverts that mapping: 241 gives set 1 and 248 gives set 8, while 249
    // belongs to no set and gives 0.
    EXPECT_EQ(TFldUserData::substitutionSetOf(QChar(241)), 1);
    EXPECT_EQ(TFldUserData::substitutionSetOf(QChar(248)), 8);
    EXPECT_EQ(TFldUserData::substitutionSetOf(QChar(249)), 0);
}

// The last argument is the character before the one being recased, which WordCapitals looks at.
TEST(CharSets, CaseRules) {
    const QChar a = QLatin1Char('a');
    EXPECT_EQ(ApplyCaseRule(FldCaseRule::Upper, a, a), QLatin1Char('A'));
    EXPECT_EQ(ApplyCaseRule(FldCaseRule::Lower, QLatin1Char('Q'), a), QLatin1Char('q'));
    // WordCapitals raises a letter that follows a space or a hyphen, and leaves it alone after
    // another letter.
    EXPECT_EQ(ApplyCaseRule(FldCaseRule::WordCapitals, a, QLatin1Char(' ')), QLatin1Char('A'));
    EXPECT_EQ(ApplyCaseRule(FldCaseRule::WordCapitals, a, QLatin1Char('-')), QLatin1Char('A'));
    EXPECT_EQ(ApplyCaseRule(FldCaseRule::WordCapitals, a, QLatin1Char('x')), a);
    EXPECT_EQ(ApplyCaseRule(FldCaseRule::None, a, QLatin1Char(' ')), a);
    // Upper-casing covers accented Latin-1 letters too.
    EXPECT_EQ(FldUpCase(QChar(0x00e9)), QChar(0x00c9));
}

// Each helper pads to a fixed width for a 32-bit value: 32 binary digits, 4 hex digits for a word,
// 8 for a long, and 12 octal digits. 0xFFFFFFFF in octal is 037777777777.
TEST(NumberTexts, FixedWidthDigitTexts) {
    EXPECT_EQ(BinaryText(5), QStringLiteral("00000000000000000000000000000101"));
    EXPECT_EQ(BinaryText(0xFFFFFFFFu), QString(32, QLatin1Char('1')));
    EXPECT_EQ(HexWordText(0xBEEF), QStringLiteral("BEEF"));
    EXPECT_EQ(HexLongText(0x1F), QStringLiteral("0000001F"));
    EXPECT_EQ(OctalText(8), QStringLiteral("000000000010"));
    EXPECT_EQ(OctalText(0xFFFFFFFFu), QStringLiteral("037777777777"));
}

// Trailing spaces, tabs and control characters all go.
TEST(NumberTexts, Trims) {
    EXPECT_EQ(TrimTrailingControls(QStringLiteral("ab \t\x01")), QStringLiteral("ab"));
    EXPECT_EQ(TrimFractionZeros(QStringLiteral("12.500")), QStringLiteral("12.5"));
    // When only zeros follow the point, the point goes too, and a text with no point is left
    // unchanged.
    EXPECT_EQ(TrimFractionZeros(QStringLiteral("12.000")), QStringLiteral("12"));
    EXPECT_EQ(TrimFractionZeros(QStringLiteral("1200")), QStringLiteral("1200"));
    // Zeros are cut from the mantissa's fraction and from the front of the exponent, but one
    // exponent digit is kept, as in E-0. Text without an exponent is not touched.
    EXPECT_EQ(TrimExponentZeros(QStringLiteral("1.2500E+0003")), QStringLiteral("1.25E+3"));
    EXPECT_EQ(TrimExponentZeros(QStringLiteral("-1.0E-0000")), QStringLiteral("-1E-0"));
    EXPECT_EQ(TrimExponentZeros(QStringLiteral("12.50")), QStringLiteral("12.50"));
}

// Surrounding spaces are allowed, and 0x or $ marks hex. Hex wraps into the signed range, so
// $FFFFFFFF reads as -1, while a decimal text past 2147483647 fails. Empty text, a lone sign,
// trailing letters and inner spaces fail too.
TEST(NumberTexts, StrToLong) {
    struct Case {
        QString text;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {QStringLiteral("123  "), true, 123},
        {QStringLiteral("  -45"), true, -45},
        {QStringLiteral("0x1F"), true, 31},
        {QStringLiteral("$ff"), true, 255},
        {QStringLiteral("$FFFFFFFF"), true, -1},
        {QStringLiteral("2147483647"), true, 2147483647},
        {QStringLiteral("-2147483648"), true, std::numeric_limits<std::int32_t>::min()},
        {QStringLiteral("2147483648"), false, 0},
        {QStringLiteral("12a"), false, 0},
        {QStringLiteral(""), false, 0},
        {QStringLiteral("-"), false, 0},
        {QStringLiteral("1 2"), false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(StrToLong(c.text, value), c.ok) << c.text.toStdString();
        // On failure, only the returned flag is checked here.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
    // A 256-digit text fails, and the value is left at -1.
    std::int32_t value = 0;
    EXPECT_FALSE(StrToLong(QString(256, QLatin1Char('1')), value));
    EXPECT_EQ(value, -1);
}

// The given decimal separator becomes '.', and spaces anywhere are removed. A bare trailing
// separator is dropped, as in "12." to "12" and "7," to "7". A missing integer part gets a 0, and
// a bare mantissa before E gets ".0". All-blank text becomes "0". With ',' as the separator, "3."
// is read differently and becomes "3.0".
TEST(NumberTexts, FixNumberText) {
    struct Case {
        QString text;
        QChar decimal;
        QString fixed;
    } cases[] = {
        {QStringLiteral(" 12. "), QLatin1Char('.'), QStringLiteral("12")},
        {QStringLiteral("12,5"), QLatin1Char(','), QStringLiteral("12.5")},
        {QStringLiteral("7,"), QLatin1Char(','), QStringLiteral("7")},
        {QStringLiteral(".5"), QLatin1Char('.'), QStringLiteral("0.5")},
        {QStringLiteral("-.5"), QLatin1Char('.'), QStringLiteral("-0.5")},
        {QStringLiteral("3."), QLatin1Char(','), QStringLiteral("3.0")},
        {QStringLiteral("1E5"), QLatin1Char('.'), QStringLiteral("1.0E5")},
        {QStringLiteral("1.E5"), QLatin1Char('.'), QStringLiteral("1.0E5")},
        {QStringLiteral("12 . 5"), QLatin1Char('.'), QStringLiteral("12.5")},
        {QStringLiteral("   "), QLatin1Char('.'), QStringLiteral("0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixNumberText(c.text, c.decimal), c.fixed) << c.text.toStdString();
}
