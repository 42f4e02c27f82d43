#pragma once

#include "platform/core/money.h"

#include <QChar>
#include <QString>

namespace mobrivex {

class TFldIntlSup;

inline const QString MoneyFormatTooLargeText = QStringLiteral("Money amount too large to handle");
inline const QString MoneyParseTooLargeText =
    QStringLiteral("The money amount is too large to handle.");

// An amount as the money edit shows it: thousands groups, two decimals, '-'
// in front; "0.00" with tooLarge set from 1e13 on either side.
struct MoneyText {
    QString text;
    bool tooLarge = false;
};
MoneyText FormatMoney(double value, const TFldIntlSup& intl);

// A typed amount: an optional currency character, an optional sign, digits
// with thousands separators and at most two decimals read.
enum class MoneyParseStatus { Ok, Invalid, TooLarge };
struct MoneyParseResult {
    MoneyParseStatus status = MoneyParseStatus::Ok;
    Money amount;
};
MoneyParseResult ParseMoney(const QString& text, QChar currencyChar, const TFldIntlSup& intl);

} // namespace mobrivex
