/*
 * Formats and parses money amounts using the locale's decimal character, thousands separator and
 * currency placement. FormatMoney and ParseMoney both count in whole cents held in 64-bit
 * integers, and refuse amounts past their limits instead of letting them wrap. ParseMoney first
 * strips the currency from the side where MoneyCurrencyOf says the locale writes it, then checks
 * the digit grouping and allows at most two decimals. MoneyMaskInOrder moves a mask's currency run
 * to the locale's side.
 */
#include "entryfields/core/money_format.h"

#include "entryfields/core/international_settings.h"
#include "platform/core/rounding.h"

#include <cmath>
#include <cstdint>

namespace mobrivex {

namespace {

constexpr double MoneyLimit = 1e13;
// The cent count of MoneyLimit: 1e13 times 100.
constexpr std::int64_t MoneyLimitCents = 1'000'000'000'000'000;
// Caps the parsed digits so that whole * 100 stays inside int64: fourteen nines times 100 is under
// 1e16.
constexpr int MaxIntegerDigits = 14;

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Inserts the separator before each digit that has a multiple of three digits after it, so 1234567
// gives 1,234,567. Expects whole to be non-negative.
QString groupedDigits(std::int64_t whole, QChar separator) {
    const QString digits = QString::number(whole);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(separator);
        grouped.append(digits.at(i));
    }
    return grouped;
}

// The text without the currency where the money edit writes it: the
// currency string or character in front, and, where the locale writes it
// after the amount, the currency string (with its blank or without) at the end.
QString withoutCurrency(const QString& text, QChar currencyChar, const TFldIntlSup& intl) {
    const MoneyCurrency currency = MoneyCurrencyOf(intl);
    QString amount = text;
    if (!currency.before.isEmpty() && amount.startsWith(currency.before))
        amount.remove(0, currency.before.size());
    else if (!currencyChar.isNull() && amount.startsWith(currencyChar))
        amount.remove(0, 1);
    // Tries the after-currency as stored, with its blanks, and then trimmed; at most one of them
    // is removed.
    for (const QString& mark : {currency.after, currency.after.trimmed()}) {
        if (!mark.isEmpty() && amount.endsWith(mark)) {
            amount.chop(mark.size());
            break;
        }
    }
    return amount;
}

} // namespace

bool IsMoneyThousandsChar(QChar c, const TFldIntlSup& intl) {
    // A blank-like separator accepts any whitespace typed in its place, so an ordinary space
    // stands in for a non-breaking one.
    return c == intl.CommaChar || (intl.CommaChar.isSpace() && c.isSpace());
}

QString MoneyFormText(const TFldIntlSup& intl) {
    return QStringLiteral("Type amounts as ") + FormatMoney(1234.56, intl).text +
           QStringLiteral(".");
}

MoneyCurrency MoneyCurrencyOf(const TFldIntlSup& intl) {
    // CurrencyFormat 1 and 3 put the currency after the amount; any other value, out-of-range ones
    // included, puts it in front. Only one side is ever non-empty.
    const bool after = intl.CurrencyFormat == 1 || intl.CurrencyFormat == 3;
    return after ? MoneyCurrency{QString(), intl.CurrencyRtStr}
                 : MoneyCurrency{intl.CurrencyLtStr, QString()};
}

QString MoneyMaskInOrder(const QString& dollarMask, const TFldIntlSup& intl) {
    const qsizetype start = dollarMask.indexOf(QLatin1Char('$'));
    if (start < 0)
        return dollarMask;
    qsizetype end = start;
    // Only the first run of '$' is moved; any later '$' stays where it is.
    while (end < dollarMask.size() && dollarMask.at(end) == QLatin1Char('$'))
        ++end;
    const MoneyCurrency currency = MoneyCurrencyOf(intl);
    QString mask = dollarMask;
    mask.remove(start, end - start);
    // If currency.after has two characters, "$$#,###.##" becomes "#,###.##CC"; if currency.before
    // has one character, it becomes "$#,###.##".
    if (!currency.after.isEmpty())
        return mask + QString(currency.after.size(), QLatin1Char('C'));
    return mask.insert(start, QString(currency.before.size(), QLatin1Char('$')));
}

MoneyText FormatMoney(double value, const TFldIntlSup& intl) {
    // The negated comparison also catches NaN and infinities, which report overflow with zero
    // text.
    if (!(std::fabs(value) < MoneyLimit))
        return {QStringLiteral("0.00"), true};
    const std::int64_t cents = roundToInt64(std::fabs(value) * 100);
    // Rounding may carry an amount just short of the limit onto it.
    if (cents >= MoneyLimitCents)
        return {QStringLiteral("0.00"), true};
    const QString fraction = QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    QString text = groupedDigits(cents / 100, intl.CommaChar) + intl.DecimalChar + fraction;
    // The sign follows the cents and not the value, so a negative value whose cents come to 0
    // shows as "0.00", never "-0.00".
    if (value < 0 && cents != 0)
        text.prepend(QLatin1Char('-'));
    return {text, false};
}

MoneyParseResult ParseMoney(const QString& typed, QChar currencyChar, const TFldIntlSup& intl) {
    // The sign is read only after the currency is stripped. Under a '$' before-currency, "-$5"
    // keeps its '$' after the sign and is therefore Invalid.
    const QString text = withoutCurrency(typed.trimmed(), currencyChar, intl).trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    // Digits since the last thousands separator, and whether there was one:
    // separators stand between groups of three.
    int group = 0;
    bool grouped = false;
    for (; i < text.size() && text.at(i) != intl.DecimalChar; ++i) {
        const QChar c = text.at(i);
        if (IsMoneyThousandsChar(c, intl)) {
            // A separator is invalid at the start, after another separator, after a first group
            // longer than three digits, or after a later group that is not exactly three.
            // "12,345,678" passes; "1234,567" and "1,23,456" fail.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return {MoneyParseStatus::Invalid, {}};
            grouped = true;
            group = 0;
            continue;
        }
        if (!isAsciiDigit(c))
            return {MoneyParseStatus::Invalid, {}};
        // Separators do not count toward the digit limit.
        if (++digits > MaxIntegerDigits)
            return {MoneyParseStatus::TooLarge, {}};
        ++group;
        whole = whole * 10 + (c.unicode() - '0');
    }
    // The last group must be complete too, so "1,2345" and "1,23" are Invalid.
    if (grouped && group != 3)
        return {MoneyParseStatus::Invalid, {}};
    std::int64_t cents = 0;
    if (i < text.size()) {
        // Two decimals at most, and nothing after them: "1,234.56" under a
        // German locale is no amount, not 1.23.
        const QString fraction = text.mid(i + 1);
        if (fraction.size() > 2)
            return {MoneyParseStatus::Invalid, {}};
        for (QChar c : fraction) {
            if (!isAsciiDigit(c))
                return {MoneyParseStatus::Invalid, {}};
        }
        // A single decimal counts as tenths: "5" is 50 cents and "05" is 5 cents. A decimal
        // character with nothing after it adds no cents.
        cents = fraction.isEmpty() ? 0 : fraction.toLongLong() * (fraction.size() == 1 ? 10 : 1);
    }
    // Empty text, or text that is only a sign or currency, parses as Ok with zero. ".5" parses as
    // Ok with 50 cents.
    const Money amount = Money::fromCents(whole * 100 + cents);
    return {MoneyParseStatus::Ok, negative ? -amount : amount};
}

} // namespace mobrivex
