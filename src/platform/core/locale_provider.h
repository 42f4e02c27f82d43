#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace mobrivex {

// What the program takes from the user's locale: the measurement system, the
// paper, and the international values that the old "intl" profile section held
// ("sDecimal", "sThousand", "sCurrency", "iCurrency", "iNegCurr", "sDate",
// "sShortDate", ...).
struct LocaleValues {
    QString measurement = QStringLiteral("1"); // "1" miles, any other value kilometres
    bool letterPaper = true;                   // Letter in the US and Canada, else A4
    QHash<QString, QString> intl;
    QStringList longMonthNames; // January ..
    QStringList shortMonthNames;
    QStringList longDayNames; // Sunday ..
    QStringList shortDayNames;
    // The locale that writes dates and times: their names, the first day of
    // the week, the forms the values above do not spell.
    QLocale dateLocale = QLocale(QLocale::English, QLocale::UnitedStates);

    QString intlValue(const QString& key, const QString& fallback = QString()) const {
        return intl.value(key, fallback);
    }
};

// One provider for the whole program; tests and settings may override it.
class LocaleProvider {
public:
    static const LocaleValues& current();
    static void setOverride(const LocaleValues& values);
    // Back to the system's values, read again from the environment.
    static void clearOverride();
    static LocaleValues fromLocale(const QLocale& locale);
    // The system's values, each from its own category as the C library
    // takes them (LC_ALL, else LC_NUMERIC, LC_TIME, LC_MONETARY,
    // LC_MEASUREMENT or LC_PAPER, else LANG). A category with no locale
    // chosen (unset, C, POSIX, C.UTF-8, or a name Qt does not know) takes
    // the US forms; LANGUAGE, which names translations, changes nothing.
    static LocaleValues fromSystem();
    // Changes with every override, so that what was worked out from the
    // values once is worked out again.
    static int generation();
};

// A date mask, format or hint written month first ("MM/DD/yyyy", "mm/dd",
// "M/d/yyyy") with its month, day and year runs put in the order of the short
// date format (month first, day first or year first); what stands between
// them stays. Unchanged when the format lacks one of the three.
QString inDateOrder(const QString& monthFirst, const QString& shortDateFormat);
// The same in the locale's order, with '/' as the locale's date separator:
// what a hint or a message spells ("dd.mm", "d.M.yyyy" under a German locale).
QString localeDatePattern(const QString& monthFirst);
// The locale's order of month, day and year: "mdy", "dmy" or "ymd".
QString localeDateOrder();
// A date format written month first ("M/d", "M/d/yyyy") as the short date
// writes its numbers: the locale's order and separator, the day and month as
// wide as there ("dd.MM" under a German locale, "M/d" in the US).
QString shortDatePattern(const QString& monthFirst);

// A date in the locale's short date format ("sShortDate", else the locale's
// own); empty for no date. One definition serves every subsystem.
QString shortDateText(const QDate& date);

// A date inside a text the program writes (a to-do, a reminder): the short
// date's order, separator and widths with the whole year ("7/19/2024",
// "19.07.2024", "19/07/2024"); empty for no date.
QString dateInText(const QDate& date);
// A day and the month's short name as the locale's long date writes them
// ("30. Juni", "15 avr.", "30 Jun"); where the month comes first, the day in
// two digits ("Jun 05"); empty for no date.
QString monthNameDayText(const QDate& date);

// A whole number with the locale's thousand groups ("-1,234,567").
QString groupedNumberText(qint64 value);

// The locale's currency pattern ("sCurrency", "iCurrency", "iNegCurr")
// around the digits of an amount.
QString placeCurrency(const QString& number, bool negative);
// A money amount in the locale's currency format with thousand groups and
// two decimals ("$1,234.50"), as the dialogs' lists show amounts.
QString currencyText(Money amount);

} // namespace mobrivex
