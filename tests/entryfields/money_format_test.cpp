/*
 * Checks the money text helpers against fixed tables. FormatMoney turns a double into grouped text
 * with two decimals, ParseMoney reads typed text into a status and a Money amount, and
 * MoneyCurrencyOf and MoneyMaskInOrder place the currency where a TFldIntlSup says. Each row goes
 * through one call, and its result is compared with the value or text streamed as the failure
 * label. A default TFldIntlSup gives the comma-grouped, point-decimal, leading-dollar form the US
 * expectations are written in. Every other locale is built by changing that object's fields.
 */
#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

// Rows pin rounding to cents as the table fixes it: 999.995 becomes 1,000.00 and 0.125 becomes
// 0.12. A negative that rounds to zero drops its sign, so -0.001 gives 0.00. The largest magnitude
// that still formats is -9,999,999,999,999.99, just under 1e13.
TEST(MoneyText, FormatsWithGroupsAndTwoDecimals) {
    const TFldIntlSup intl;
    struct Case {
        double value;
        QString text;
    } cases[] = {
        {1234567.5, QStringLiteral("1,234,567.50")},
        {0.05, QStringLiteral("0.05")},
        {-12, QStringLiteral("-12.00")},
        {0, QStringLiteral("0.00")},
        {999.995, QStringLiteral("1,000.00")},
        {12345678901.23, QStringLiteral("12,345,678,901.23")},
        {-9999999999999.99, QStringLiteral("-9,999,999,999,999.99")},
        {0.125, QStringLiteral("0.12")},
        {-0.001, QStringLiteral("0.00")},
        // Rounded once to cents, so nothing carries wrongly at ten million.
        {9999999.999, QStringLiteral("10,000,000.00")},
        {10000000.994, QStringLiteral("10,000,000.99")},
        {19999999.999, QStringLiteral("20,000,000.00")},
        {-19999999.999, QStringLiteral("-20,000,000.00")},
        {12345678.9, QStringLiteral("12,345,678.90")},
    };
    // Every in-range row must also leave tooLarge false, so the flag is checked beside the text.
    for (const Case& c : cases) {
        const MoneyText text = FormatMoney(c.value, intl);
        EXPECT_EQ(text.text, c.text) << c.value;
        EXPECT_FALSE(text.tooLarge);
    }
    // From 1e13 up the result is flagged and its text falls back to 0.00. 9999999999999.999 is
    // here because it rounds to 10,000,000,000,000.00 cents, one step past the last value that
    // fits.
    for (double tooLarge : {1e13, -1e13, 1e300, 123456789012345.0, 9999999999999.999}) {
        const MoneyText text = FormatMoney(tooLarge, intl);
        EXPECT_TRUE(text.tooLarge);
        EXPECT_EQ(text.text, QStringLiteral("0.00"));
    }
    // Swapping DecimalChar and CommaChar swaps their roles in the output, so 1234.5 becomes
    // 1.234,50.
    TFldIntlSup german;
    german.DecimalChar = QLatin1Char(',');
    german.CommaChar = QLatin1Char('.');
    EXPECT_EQ(FormatMoney(1234.5, german).text, QStringLiteral("1.234,50"));
}

// The second argument is the currency character to skip. Empty text, a lone '$' or '$-' parse as
// Ok zero. Parsing accepts fourteen integer digits (99999999999999 is Ok), one more than
// FormatMoney will write; fifteen is TooLarge.
TEST(MoneyText, ParsesTypedAmounts) {
    const TFldIntlSup intl;
    const QChar dollar = QLatin1Char('$');
    struct Case {
        QString text;
        MoneyParseStatus status;
        std::int64_t cents;
    } cases[] = {
        {QStringLiteral(""), MoneyParseStatus::Ok, 0},
        {QStringLiteral("$"), MoneyParseStatus::Ok, 0},
        {QStringLiteral("$-"), MoneyParseStatus::Ok, 0},
        {QStringLiteral("$0.00"), MoneyParseStatus::Ok, 0},
        {QStringLiteral("$1,234.5"), MoneyParseStatus::Ok, 123450},
        {QStringLiteral("-12.05"), MoneyParseStatus::Ok, -1205},
        {QStringLiteral("+7"), MoneyParseStatus::Ok, 700},
        // Nothing after two decimals: a third is no amount, never cut to two.
        {QStringLiteral("12.509"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("12.50 "), MoneyParseStatus::Ok, 1250},
        {QStringLiteral("12."), MoneyParseStatus::Ok, 1200},
        {QStringLiteral("0.05"), MoneyParseStatus::Ok, 5},
        {QStringLiteral("19,999,999.99"), MoneyParseStatus::Ok, 1999999999},
        {QStringLiteral("$10,000,000"), MoneyParseStatus::Ok, 1000000000},
        {QStringLiteral("99999999999999"), MoneyParseStatus::Ok, 9999999999999900},
        {QStringLiteral("-99,999,999,999,999.99"), MoneyParseStatus::Ok, -9999999999999999},
        {QStringLiteral("100,000,000,000,000"), MoneyParseStatus::TooLarge, 0},
        {QStringLiteral("999999999999999"), MoneyParseStatus::TooLarge, 0},
        {QStringLiteral("12a"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("1.x"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("1$"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral(" 12"), MoneyParseStatus::Ok, 1200},
        {QStringLiteral("1 2"), MoneyParseStatus::Invalid, 0},
        // Thousands separators stand between groups of three, or the text is
        // no amount: never read as another number.
        {QStringLiteral("41,30"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("1,2345"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("1234,567"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral(",123"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("1,,234"), MoneyParseStatus::Invalid, 0},
        {QStringLiteral("123,"), MoneyParseStatus::Invalid, 0},
    };
    // Only Ok rows compare the amount; Invalid and TooLarge rows check the status alone.
    for (const Case& c : cases) {
        const MoneyParseResult r = ParseMoney(c.text, dollar, intl);
        EXPECT_EQ(r.status, c.status) << c.text.toStdString();
        if (c.status == MoneyParseStatus::Ok) {
            // Expected amounts are built with Money::fromCents, so "$1,234.5" is compared as
            // 123450 cents.
            EXPECT_EQ(r.amount, Money::fromCents(c.cents)) << c.text.toStdString();
        }
    }
}

namespace {

// The settings of a locale that writes "1.234,50 €", "1 234,50 €" or "CHF 12.00".
TFldIntlSup settings(QChar decimal, QChar thousand, const char16_t* currency, int placement) {
    TFldIntlSup intl;
    intl.DecimalChar = decimal;
    intl.CommaChar = thousand;
    // CurrencyFormat takes the placement. Placement 2 adds a blank after the left string, 3 a
    // blank before the right string, and any other value leaves both bare.
    intl.CurrencyFormat = placement;
    // Both strings hold the same currency, so only CurrencyFormat decides which side counts.
    intl.CurrencyLtStr = QString::fromUtf16(currency);
    intl.CurrencyRtStr = QString::fromUtf16(currency);
    if (placement == 2)
        intl.CurrencyLtStr += QLatin1Char(' ');
    if (placement == 3)
        intl.CurrencyRtStr.prepend(QLatin1Char(' '));
    return intl;
}

} // namespace

// Four settings: US by default; German with comma decimal and point thousands; French with comma
// decimal and U+202F between thousands; Swiss with point decimal, apostrophe thousands and "CHF "
// in front.
TEST(MoneyText, TheCurrencyStandsWhereTheLocalePutsIt) {
    const TFldIntlSup us;
    const TFldIntlSup german = settings(QLatin1Char(','), QLatin1Char('.'), u"€", 3);
    const TFldIntlSup french = settings(QLatin1Char(','), QChar(0x202f), u"€", 3);
    const TFldIntlSup swiss = settings(QLatin1Char('.'), QLatin1Char('\''), u"CHF", 2);
    // MoneyCurrencyOf returns the currency with its blank on the side the placement puts it: " €"
    // after for placement 3, "CHF " before for placement 2.
    EXPECT_EQ(MoneyCurrencyOf(us).before, QStringLiteral("$"));
    EXPECT_EQ(MoneyCurrencyOf(german).after, QStringLiteral(" €"));
    EXPECT_EQ(MoneyCurrencyOf(swiss).before, QStringLiteral("CHF "));

    // Result masks: the '$' run goes where the currency goes, as long as it.
    const QString mask = QStringLiteral("$#,###,###.##");
    // The '$' run of the mask takes the currency's length. For German the run moves to the end as
    // "CC", two characters for " €". For Swiss it grows to four '$' for "CHF ". A mask without '$'
    // comes back unchanged.
    EXPECT_EQ(MoneyMaskInOrder(mask, us), mask);
    EXPECT_EQ(MoneyMaskInOrder(mask, german), QStringLiteral("#,###,###.##CC"));
    EXPECT_EQ(MoneyMaskInOrder(mask, swiss), QStringLiteral("$$$$#,###,###.##"));
    EXPECT_EQ(MoneyMaskInOrder(QStringLiteral("9,999,999"), german), QStringLiteral("9,999,999"));

    struct Case {
        const TFldIntlSup* intl;
        const char16_t* text;
        std::int64_t cents; // -1: not an amount
    } cases[] = {
        {&german, u"1.234,50 €", 123450},
        {&german, u"1234,5€", 123450},
        {&german, u"-12,00 €", -1200},
        {&german, u"41.30", -1},
        // An amount written the US way is none here, not 1,23 nor 123.456.
        {&german, u"1,234.56", -1},
        {&german, u"123.456,789", -1},
        // The currency character in front, as the edit always took it.
        {&german, u"€ 12", 1200},
        // The narrow no-break space between thousands, or a blank typed for it.
        {&french, u"1\u202f234,50 €", 123450},
        {&french, u"1 234,50", 123450},
        {&french, u"12 34,50", -1},
        {&french, u"1\u00a0234,50", 123450},
        {&french, u"89.90", -1},
        {&swiss, u"CHF 1'234.50", 123450},
        {&us, u"$1,234.50", 123450},
        {&us, u"1,234$", -1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The currency character passed is the first of CurrencyLtStr: '$' for US, '€' for German
        // and French, 'C' for Swiss.
        const MoneyParseResult r = ParseMoney(text, c.intl->CurrencyLtStr.at(0), *c.intl);
        // Only Ok against not-Ok is compared, so any failing status satisfies a -1 row.
        EXPECT_EQ(r.status == MoneyParseStatus::Ok, c.cents != -1) << text.toStdString();
        if (c.cents != -1) {
            EXPECT_EQ(r.amount, Money::fromCents(c.cents)) << text.toStdString();
        }
    }
}
