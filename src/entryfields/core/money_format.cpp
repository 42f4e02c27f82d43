#include "entryfields/core/money_format.h"

#include "entryfields/core/international_settings.h"
#include "platform/core/rounding.h"

#include <cmath>
#include <cstdint>

namespace mobrivex {

namespace {

constexpr double MoneyLimit = 1e13;
constexpr std::int64_t MoneyLimitCents = 1'000'000'000'000'000;
constexpr int MaxIntegerDigits = 14;

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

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

} // namespace

MoneyText FormatMoney(double value, const TFldIntlSup& intl) {
    if (!(std::fabs(value) < MoneyLimit))
        return {QStringLiteral("0.00"), true};
    const std::int64_t cents = roundToInt64(std::fabs(value) * 100);
    // Rounding may carry an amount just short of the limit onto it.
    if (cents >= MoneyLimitCents)
        return {QStringLiteral("0.00"), true};
    const QString fraction = QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    QString text = groupedDigits(cents / 100, intl.CommaChar) + intl.DecimalChar + fraction;
    if (value < 0 && cents != 0)
        text.prepend(QLatin1Char('-'));
    return {text, false};
}

MoneyParseResult ParseMoney(const QString& text, QChar currencyChar, const TFldIntlSup& intl) {
    qsizetype i = 0;
    if (i < text.size() && text.at(i) == currencyChar)
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && text.at(i) != intl.DecimalChar; ++i) {
        const QChar c = text.at(i);
        if (c == intl.CommaChar)
            continue;
        if (!isAsciiDigit(c))
            return {MoneyParseStatus::Invalid, {}};
        if (++digits > MaxIntegerDigits)
            return {MoneyParseStatus::TooLarge, {}};
        whole = whole * 10 + (c.unicode() - '0');
    }
    std::int64_t cents = 0;
    if (i < text.size()) {
        const QString fraction = text.mid(i + 1, 2);
        for (QChar c : fraction) {
            if (!isAsciiDigit(c))
                return {MoneyParseStatus::Invalid, {}};
        }
        cents = fraction.isEmpty() ? 0 : fraction.toLongLong() * (fraction.size() == 1 ? 10 : 1);
    }
    const Money amount = Money::fromCents(whole * 100 + cents);
    return {MoneyParseStatus::Ok, negative ? -amount : amount};
}

} // namespace mobrivex
