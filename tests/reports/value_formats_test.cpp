/*
 * Checks the masks FormatFloat reads and the currency helpers built on the locale's separators and
 * currency settings. A mask holds digit placeholders, separators, quoted text, sections split by
 * semicolons and an exponent, and the cases trace which parts take effect and how rounding goes.
 * The locale test overrides LocaleProvider's values, checks the output under them, and then
 * restores the values it kept.
 */
#include "platform/core/locale_provider.h"
#include "reports/engine/value_formats.h"

#include <gtest/gtest.h>

using namespace mobrivex;

TEST(RpFormat, FloatPatterns) {
    // Each case gives a mask, a value and the exact text expected.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"#,0", 1234567, "1,234,567"},
        {"#,0", 0, "0"},
        {"#,0", -1234.4, "-1,234"},
        {"$,0.00", 1234.5, "$1,234.50"},
        {"$,0.00", -5, "-$5.00"},
        {"$,0.00", -0.001, "$0.00"},
        {"0%", 70.005, "70%"},
        {"0", 2.5, "2"}, // half to even
        {"0", 3.5, "4"},
        {".00", 12.5, "12.50"}, // integer digits stand before a point without placeholders
        {".00", 0.5, ".50"},
        {",.00", -1234.5, "-1,234.50"},
        {"0.##", 5, "5"},
        {"0.##", 5.1, "5.1"},
        {"0.0#", 5, "5.0"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"00-00", 1234, "12-34"},
        {"0;(0);zero", -3, "(3)"},
        {"0;(0);zero", 0, "zero"},
        {"0;(0);zero", 3, "3"},
        {"'#'0", 5, "#5"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"0 Date+ 00", 12, "1 Date+1 00"}, // after the exponent, placeholders are plain text
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.text));
    }
}

TEST(RpFormat, LongPatternsOfLargeNumbersKeepEveryDigit) {
    // The 301 digits are the exact decimal value of the double nearest 1e300, so the digits past
    // the seventeenth come from the binary value and are not zeros.
    const QString whole = FormatFloat(QStringLiteral("0"), 1e300);
    EXPECT_EQ(whole.size(), 301);
    EXPECT_TRUE(whole.startsWith(QStringLiteral("1000000000000000052504760255")));
    const QString decimals(200, QLatin1Char('0'));
    // The negative value keeps all 301 digits, its minus sign and the 200 decimal zeros.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.") + decimals, -1e300),
              QLatin1Char('-') + whole + QLatin1Char('.') + decimals);
    // In exponent form, 1.5 with 200 places becomes "1.", then 5 and 199 zeros, then the exponent
    // 0.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.") + decimals + QStringLiteral("E+0"), 1.5),
              QStringLiteral("1.5") + QString(199, QLatin1Char('0')) + QStringLiteral("E+0"));
}

TEST(RpFormat, LocaleSeparatorsAndCurrency) {
    const LocaleValues kept = LocaleProvider::current();
    LocaleValues values = kept;
    // Overrides the decimal and thousands separators, the currency symbol and the layout codes for
    // positive and negative amounts.
    values.intl[QStringLiteral("sDecimal")] = QStringLiteral(",");
    values.intl[QStringLiteral("sThousand")] = QStringLiteral(".");
    values.intl[QStringLiteral("sCurrency")] = QStringLiteral("EUR");
    values.intl[QStringLiteral("iCurrency")] = QStringLiteral("3");
    values.intl[QStringLiteral("iNegCurr")] = QStringLiteral("8");
    LocaleProvider::setOverride(values);
    EXPECT_EQ(FormatFloat(QStringLiteral("#,0.00"), 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(GeneralFloatText(-0.25), QStringLiteral("-0,25"));
    // Under codes 3 and 8 the symbol follows the amount after a blank, and the minus sign leads.
    EXPECT_EQ(currencyText(1234.5), QStringLiteral("1.234,50 EUR"));
    EXPECT_EQ(currencyText(-2), QStringLiteral("-2,00 EUR"));
    // With no currency digits, 1234.5 rounds half to even to 1.234; an explicit count of 2
    // overrides the locale.
    values.intl[QStringLiteral("iCurrDigits")] = QStringLiteral("0");
    LocaleProvider::setOverride(values);
    EXPECT_EQ(currencyText(1234.5), QStringLiteral("1.234 EUR"));
    EXPECT_EQ(currencyText(1234.5, 2), QStringLiteral("1.234,50 EUR"));
    // The report masks of amounts: the currency where the locale puts it.
    EXPECT_EQ(FormatFloat(CurrencyPattern(QStringLiteral(",0.00")), 1234.5),
              QStringLiteral("1.234,50 EUR"));
    EXPECT_EQ(FormatFloat(CurrencyPattern(QStringLiteral(",0.00")), -2),
              QStringLiteral("-2,00 EUR"));
    // Only EXPECT checks come before this restore, so it still runs after a failure. The checks
    // after it count on "$" and "." from the locale in force before the test: currencyText puts a
    // negative amount in parentheses, while the pattern gives a leading minus.
    LocaleProvider::setOverride(kept);
    EXPECT_EQ(currencyText(-2), QStringLiteral("($2.00)"));
    EXPECT_EQ(FormatFloat(CurrencyPattern(QStringLiteral(",0.00")), 1234.5),
              QStringLiteral("$1,234.50"));
    EXPECT_EQ(FormatFloat(CurrencyPattern(QStringLiteral(",0.00")), -5), QStringLiteral("-$5.00"));
}
