#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mobrivex {

// ---- Calendar arithmetic (a null date stays null) ---------------------------

// Day after day, stepping into the next month and year; a negative count goes back.
QDate AddDays(int n, const QDate& date);
QDate SubtractDays(int n, const QDate& date);
// A day past the new month's length becomes its last day.
QDate AddMonths(int n, const QDate& date);
// February 29 becomes February 28 in a year that is not a leap year.
QDate AddYears(int n, const QDate& date);

// The absolute number of days between two values, fractions kept. A null
// value counts as the day count 0 (1899-12-30), as the stored "no date" did.
double DaysBetween(const QDateTime& a, const QDateTime& b);
double DaysBetween(const QDate& a, const QDate& b);

// "3/7" for March 7: month and day as the short date writes them, in the
// locale's order, widths and date separator ("07.03" under a German locale);
// "" for no date.
QString DateToMonthDayText(const QDate& date);
// The text with the locale's date separator read as "/": the checks below
// take dates typed with either.
QString WithDateSlashes(const QString& text);

// A date that is set: not null and after the day count 0.
bool IsValidDate(const QDate& date);

void DecodeToday(int& year, int& month, int& day);

bool IsNearZero(long double value);

// The calendar check of a day, month and year; a year from 0 to 99 is taken
// in the 1900s. Years from 1600 to 3999 only.
bool IsValidDayMonthYear(int day, int month, int year);
int MonthLength(int month, int year);

// ---- Typed dates ------------------------------------------------------------

// Result codes of the date text checks.
enum DateTextCode : int {
    DateTextOk = 0,
    DateTextBadMonth = 1,
    DateTextBadDay = 2,
    DateTextBadYear = 3,
    DateTextNotADate = 4,
    DateTextEmpty = 5,
};

struct DateTextCheck {
    int code = DateTextEmpty;
    QDate date; // set when code is DateTextOk
};

// Checks a date typed month/day/year (in the locale's order: day/month/year
// under a German locale) and gives the date it names. Four-digit years run
// from 1900 to 3999; two-digit years 00-49 are 20xx, 50-99 19xx.
DateTextCheck CheckDateText(const QString& text);
int ValidateDateText(const QString& text);

// Checks "mm/dd" (in the locale's order) in the current year; month and day
// are set only on success.
int ValidateMonthDayText(const QString& text, int& month, int& day);

// ---- Text -------------------------------------------------------------------

// Only the blank character counts as a blank.
QString TrimLeadingBlanks(const QString& s);
QString TrimSpaces(const QString& s);
QString TrimLower(const QString& s);

// The lines joined with blanks, adding lines while the text is shorter than 255.
QString MemoToText(const QStringList& memo);

// The lines from the first one that is not blank on, unchanged.
QStringList CopyListToMemo(const QStringList& list);

// The lines from the first one that is not blank on, joined with blanks into
// a room of 248 characters; a cut text ends with " ..." (249 characters at
// most, 251 when the room left is too small for a piece of the cut line).
QString ListToSummary(const QStringList& list);

// True when the text is a 32-bit integer.
bool IsInteger(const QString& text);

} // namespace mobrivex
