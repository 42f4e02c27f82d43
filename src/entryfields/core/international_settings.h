#pragma once

#include "entryfields/core/day_numbers.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

namespace mobrivex {

struct LocaleValues;

// The international settings the fields format and parse with, taken once
// from the locale provider's "intl" values, and the conversions between date
// and time texts laid out by a picture and day numbers or seconds.
//
// Picture letters: 'm'/'M' month, 'd'/'D' day, 'y'/'Y' year, 'n'/'N' month
// name, 'w'/'W' weekday name, 'f', 'g', 'h' the long date's quoted texts;
// 'h'/'H' hours, 'm' minutes, 's' seconds and 't' AM/PM in time pictures.
// Numbers fill their run from the right; a lower-case position turns a
// leading blank into '0'.
class TFldIntlSup {
public:
    // The values before any settings are read.
    TFldIntlSup();
    explicit TFldIntlSup(const LocaleValues& values);

    // The one instance the fields use unless given another; read from the
    // locale provider on first use and again whenever the provider changes.
    static const TFldIntlSup& shared();

    QString CurrencyLtStr = QStringLiteral("$");
    QString CurrencyRtStr;
    QChar DecimalChar = QLatin1Char('.');
    QChar CommaChar = QLatin1Char(',');
    int CurrencyDigits = 2;
    QChar ListChar = QLatin1Char(',');
    QChar DateSlash = QLatin1Char('/');
    QChar TrueChar = QLatin1Char('T');
    QChar FalseChar = QLatin1Char('F');
    QChar YesChar = QLatin1Char('Y');
    QChar NoChar = QLatin1Char('N');
    QString AmText = QStringLiteral("AM");
    QString PmText = QStringLiteral("PM");
    QChar TimeSep = QLatin1Char(':');
    QString Country;
    int CurrencyFormat = 0;
    std::array<QString, 3> QuotedTexts;
    QString LongDatePicture = QStringLiteral("dddd, MMMM dd, yyyy");
    int NegCurrencyFormat = 0;
    QString ShortDatePicture = QStringLiteral("MM/dd/yy");
    bool TwelveHourLeadingZero = false;
    QStringList MonthNames; // January ..
    QStringList DayNames;   // Sunday ..

    bool DateStringToDMY(const QString& picture, const QString& text, DMY& date, int epoch) const;
    DayNumber DateStringToDayNumber(const QString& picture, const QString& text, int epoch) const;
    bool IsDateBlank(const QString& picture, const QString& text) const;
    QString DayNumberToDateString(const QString& picture, DayNumber julian, bool pack) const;

    bool TimeStringToHMS(const QString& picture, const QString& text, HMS& time) const;
    SecondsOfDay TimeStringToSeconds(const QString& picture, const QString& text) const;
    bool IsTimeBlank(const QString& picture, const QString& text) const;
    QString SecondsToTimeString(const QString& picture, SecondsOfDay t, bool pack) const;

    QString DefaultTimePicture(bool withSeconds) const;
    QString DefaultDatePicture(bool fourDigitYear) const;

    // A date mask written month first ("MM/DD/yyyy") with its runs in the
    // order of the short date picture: fields take and show dates in the
    // locale's order.
    QString DateMaskInOrder(const QString& monthFirstMask) const;

private:
    void readValues(const LocaleValues& values);
    void prepareLongDatePicture();
};

} // namespace mobrivex
