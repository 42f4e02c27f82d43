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

// The currency string as the money edit writes it around an amount, where the
// locale puts it, as the lists show amounts: before it ("$", "CHF ") or after
// it (" €").
struct MoneyCurrency {
    QString before;
    QString after;
};
MoneyCurrency MoneyCurrencyOf(const TFldIntlSup& intl);
// A numeric mask written with a '$' run in front ("$#,###,###.##") with the
// currency where the locale puts it, as long as the locale's currency text:
// unchanged for "$", "#,###,###.##CC" for " €". Other masks are unchanged.
QString MoneyMaskInOrder(const QString& dollarMask, const TFldIntlSup& intl);
// The locale's thousands separator, or any space where that is a space.
bool IsMoneyThousandsChar(QChar c, const TFldIntlSup& intl);
// What a user is told of the form amounts are read in: "Type amounts as
// 1.234,56." under a German locale.
QString MoneyFormText(const TFldIntlSup& intl);

// A typed amount: an optional currency character (or the currency string
// where the money edit writes it, before or after the amount), an optional
// sign, digits with thousands separators between groups of three (any space
// counts as one where the locale's is a space) and at most two decimals, with
// blanks around it all. A separator elsewhere, or anything after two
// decimals, makes the text no amount: "41.30" under a German locale is
// refused, not read as 4130, and "1,234.56" is not read as 1.23.
enum class MoneyParseStatus { Ok, Invalid, TooLarge };
struct MoneyParseResult {
    MoneyParseStatus status = MoneyParseStatus::Ok;
    Money amount;
};
MoneyParseResult ParseMoney(const QString& text, QChar currencyChar, const TFldIntlSup& intl);

} // namespace mobrivex
