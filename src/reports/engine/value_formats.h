#pragma once

#include "platform/core/locale_provider.h" // shortDateText, shared with the rest of the program

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace mobrivex {

// The texts the engine makes from values, in the user's locale: what the
// platform's date, time and number formatting gave the old program.

// A time of day in the long time format (with seconds).
QString LongTimeText(const QTime& time);
// A time of day in the short time format.
QString ShortTimeText(const QTime& time);
// The short date, followed by the long time unless the moment is midnight.
QString DateTimeText(const QDateTime& moment);
// A float with up to 15 significant digits, in scientific form only when
// the exponent is below -4 or above 14 ("1.5", "0.0001", "1E-5", "1E15").
QString GeneralFloatText(double value);
// A money amount with the currency symbol, thousand groups and the
// locale's decimals, negative amounts in the locale's negative pattern.
QString currencyText(double value);
// The same with a set number of decimals, whatever the locale's.
QString currencyText(double value, int decimals);
// The float pattern of an amount with the locale's currency where the locale
// puts it, quoted: "\"$\",0.00" under a US locale, ",0.00\" €\"" under a
// German one, for the report fields that show money ("$,0.00" of the forms).
// A negative amount gets its '-' in front, as the pattern alone gives it.
QString CurrencyPattern(const QString& amountPattern);
// A float by a format pattern: up to three sections (positive; negative;
// zero) of "0" (digit always shown), "#" (digit when significant), ","
// (thousand groups), "." (decimal point), "E+0"/"E-0" (exponent), quoted
// text; any other character is copied. An empty pattern gives the general
// form. Exact ties round to the even digit, as the platform formats numbers;
// printed figures (report masks) round half away from zero on the value as
// it reads, so 2.5 gives 3 and 2.675 gives 2.68 at two places.
enum class TRpRounding { TiesToEven, HalfAwayFromZero };
QString FormatFloat(const QString& format, double value,
                    TRpRounding rounding = TRpRounding::TiesToEven);
// A date and time by a mask of the old date patterns: d dd ddd dddd ddddd
// dddddd, m mm mmm mmmm (minutes after an hour), yy yyyy, h hh, n nn, s ss,
// z zzz, t tt, c, am/pm a/p ampm, "/" and ":" separators, quoted text.
QString FormatDateTimeMask(const QString& mask, const QDateTime& moment);

} // namespace mobrivex
