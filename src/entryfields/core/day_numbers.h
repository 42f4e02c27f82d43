#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

namespace mobrivex {

// The entry fields keep dates as day numbers (1600-01-01 = 0 .. 3999-12-31 =
// 876581) and times as seconds of the day (0 .. 86399); -1 is "none".
using DayNumber = std::int32_t;
using SecondsOfDay = std::int32_t;

inline constexpr DayNumber NoDate = -1;
inline constexpr SecondsOfDay NoTime = -1;
inline constexpr DayNumber MinDayNumber = 0;
inline constexpr DayNumber MaxDayNumber = 876581;
inline constexpr int MinYear = 1600;
inline constexpr int MaxYear = 3999;
inline constexpr SecondsOfDay SecondsPerDay = 86400;
// The century window of a form's fields unless it sets its own: two-digit
// years 00-49 read as 20xx and 50-99 as 19xx, as typed dates are read
// everywhere in the program (a window starting in 1900 would turn "24" into 1924).
inline constexpr int DefaultEpoch = 1950;

struct DMY {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const DMY&, const DMY&) = default;
};

struct HMS {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    friend bool operator==(const HMS&, const HMS&) = default;
};

// A year below 100 is taken in the century window that starts at Epoch; with
// Epoch 0 it stays below 100 (and fails validation).
int ExpandYear(int year, int epoch);

bool IsLeapYear(int year);
int DaysInMonth(int month, int year, int epoch);
bool IsValidDate(int day, int month, int year, int epoch);
DayNumber DMYToDayNumber(int day, int month, int year, int epoch);
DMY DayNumberToDMY(DayNumber julian);
DayNumber IncDateByMonths(DayNumber julian, int months, int years);
// 0 Sunday .. 6 Saturday; 7 for an invalid day number.
int DayOfWeek(DayNumber julian);
int DayOfWeekDMY(int day, int month, int year, int epoch);
DayNumber Today();

SecondsOfDay HMSToSeconds(int hours, int minutes, int seconds);
HMS SecondsToHMS(SecondsOfDay t);
bool IsValidTime(int hours, int minutes, int seconds);
SecondsOfDay CurrentTime();
SecondsOfDay IncTime(SecondsOfDay t, int hours, int minutes, int seconds);
SecondsOfDay DecTime(SecondsOfDay t, int hours, int minutes, int seconds);

// The program's date values are QDate (null = no date) and QTime.
DayNumber DateTimeToDayNumber(const QDate& date);
DayNumber DateTimeToDayNumber(const QDateTime& moment);
QDate DayNumberToDateTime(DayNumber julian);
QTime SecondsToDateTime(SecondsOfDay t);
SecondsOfDay TimeToSeconds(const QTime& time);

} // namespace mobrivex
