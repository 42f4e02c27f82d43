#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace mobrivex {

// What the program takes from the user's locale: the measurement system and
// the international values that the old "intl" profile section held
// ("sDecimal", "sThousand", "sCurrency", "iCurrency", "sDate", "sShortDate", ...).
struct LocaleValues {
    QString measurement = QStringLiteral("1"); // "1" miles, any other value kilometres
    QHash<QString, QString> intl;
    QStringList longMonthNames; // January ..
    QStringList shortMonthNames;
    QStringList longDayNames; // Sunday ..
    QStringList shortDayNames;

    QString intlValue(const QString& key, const QString& fallback = QString()) const {
        return intl.value(key, fallback);
    }
};

// One provider for the whole program; tests and settings may override it.
class LocaleProvider {
public:
    static const LocaleValues& current();
    static void setOverride(const LocaleValues& values);
    static void clearOverride();
    static LocaleValues fromLocale(const QLocale& locale);
};

// A date in the locale's short date format ("sShortDate", else the locale's
// own); empty for no date. One definition serves every subsystem.
QString ShortDateText(const QDate& date);

// A whole number with the locale's thousand groups ("-1,234,567").
QString GroupedNumberText(qint64 value);

// The locale's currency pattern ("sCurrency", "iCurrency", "iNegCurr")
// around the digits of an amount.
QString PlaceCurrency(const QString& number, bool negative);
// A money amount in the locale's currency format with thousand groups and
// two decimals ("$1,234.50"), as the dialogs' lists show amounts.
QString CurrencyText(Money amount);

} // namespace mobrivex
