/*
 * Parses typed dates and month/day text under the locale's order and separator, wraps Qt calendar
 * arithmetic so that a null date stays null, and trims and joins memo lines into text and
 * summaries. CheckDateText runs a fixed pipeline. Separators become slashes, the text is cut into
 * pieces placed by localeDateOrder, the pieces are read as numbers and range-checked, and the year
 * is widened before the calendar check. Each step returns its own DateTextCode, and the first
 * failure wins. Only the blank character counts as whitespace in every trim here.
 */
#include "shell/data/date_helpers.h"

#include "entryfields/core/day_numbers.h"
#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/core/locale_provider.h"
#include "platform/core/text_cuts.h"

#include <cmath>
#include <utility>

namespace mobrivex {

namespace {

constexpr int SummaryRoom = 248;
// MemoToText stops adding lines once the text reaches this length, but the last line added is kept
// whole.
constexpr int MemoTextLimit = 255;

bool isBlankLine(const QString& line) {
    return TrimLeadingBlanks(line).isEmpty();
}

// Gives list.size() when every line is blank, so callers take an empty tail.
qsizetype firstNonBlankLine(const QStringList& list) {
    qsizetype i = 0;
    while (i < list.size() && isBlankLine(list.at(i)))
        ++i;
    return i;
}

// The entry fields' calendar: 1600 to 3999, years taken as given.
bool isRealDate(int day, int month, int fullYear) {
    return IsValidDate(day, month, fullYear, 0);
}

// A year typed with two digits: 00-49 are 20xx, 50-99 are 19xx.
int expandTypedYear(int year) {
    return year < 50 ? 2000 + year : 1900 + year;
}

struct DatePieces {
    QString month;
    QString day;
    QString year;
};

// The pieces in the locale's order (month, day, year under a US locale):
// the first before the first "/", the second between the first and second,
// the third after the last; a second piece that is not there stays "0".
DatePieces cutDatePieces(const QString& text) {
    // Only the first, second and last pieces are read: in "1/2/3/4" they are 1, 2 and 4, and "1/2"
    // gives 1, "0" and 2.
    const QStringList parts = text.split(QLatin1Char('/'));
    const QString pieces[] = {TrimSpaces(parts.first()),
                              TrimSpaces(parts.size() > 2 ? parts.at(1) : QStringLiteral("0")),
                              TrimSpaces(parts.last())};
    // Each letter's index in the order string picks the piece, so under a day-first order the
    // first piece becomes the day.
    const QString order = localeDateOrder();
    DatePieces p;
    p.month = pieces[order.indexOf(QLatin1Char('m'))];
    p.day = pieces[order.indexOf(QLatin1Char('d'))];
    p.year = pieces[order.indexOf(QLatin1Char('y'))];
    return p;
}

// Year, month and day as numbers, then month and day in range, in that order.
int numberCode(const DatePieces& p, int& year, int& month, int& day) {
    // Every piece is converted before any is judged, so a bad year is reported ahead of a bad
    // month or day.
    bool yearOk = false, monthOk = false, dayOk = false;
    year = p.year.toInt(&yearOk);
    month = p.month.toInt(&monthOk);
    day = p.day.toInt(&dayOk);
    if (!yearOk)
        return DateTextBadYear;
    if (!monthOk)
        return DateTextBadMonth;
    if (!dayOk)
        return DateTextBadDay;
    // Zero passes these range checks for month and day; only the later calendar check can reject
    // it.
    if (month > 12 || month < 0)
        return DateTextBadMonth;
    if (day > 31 || day < 0)
        return DateTextBadDay;
    return DateTextOk;
}

int typedYearCode(const QString& yearText, int year, int month, int day, QDate& date) {
    int fullYear = 0;
    // Years from 1900 on are taken as typed, and 1 to 99 widen (49 gives 2049, 50 gives 1950). A
    // year of 0 widens only when typed as "00", so "0" and "000" are bad years, as is anything
    // from 100 to 1899.
    if (year >= 1900 && year <= MaxYear)
        fullYear = year;
    else if ((year >= 1 && year <= 99) || yearText == QLatin1String("00"))
        fullYear = expandTypedYear(year);
    else
        return DateTextBadYear;
    // The calendar check runs on the widened year, so a day the month lacks, such as 31 in month
    // 4, comes back as NotADate rather than BadDay.
    if (!isRealDate(day, month, fullYear))
        return DateTextNotADate;
    date = QDate(fullYear, month, day);
    return DateTextOk;
}

} // namespace

QDate AddDays(int n, const QDate& date) {
    return date.isValid() ? date.addDays(n) : QDate();
}

QDate SubtractDays(int n, const QDate& date) {
    return AddDays(-n, date);
}

QDate AddMonths(int n, const QDate& date) {
    return date.isValid() ? date.addMonths(n) : QDate();
}

QDate AddYears(int n, const QDate& date) {
    return date.isValid() ? date.addYears(n) : QDate();
}

double DaysBetween(const QDateTime& a, const QDateTime& b) {
    // Both values become day counts before the difference is taken, so the order of the arguments
    // does not matter.
    return std::fabs(toDayCount(a) - toDayCount(b));
}

double DaysBetween(const QDate& a, const QDate& b) {
    return std::fabs(toDayCount(a) - toDayCount(b));
}

QString DateToMonthDayText(const QDate& date) {
    if (!date.isValid())
        return {};
    return date.toString(shortDatePattern(QStringLiteral("M/d")));
}

QString WithDateSlashes(const QString& text) {
    const QString separator =
        LocaleProvider::current().intlValue(QStringLiteral("sDate"), QStringLiteral("/"));
    // Every occurrence of the separator is replaced, so "1.2.3" under a "." separator becomes
    // "1/2/3"; an empty separator leaves the text as it is.
    return separator.isEmpty() ? text : QString(text).replace(separator, QStringLiteral("/"));
}

bool IsValidDate(const QDate& date) {
    // The small threshold keeps the day count 0 itself, which stood for no date, from counting as
    // set.
    return date.isValid() && toDayCount(date) > 0.0001;
}

void DecodeToday(int& year, int& month, int& day) {
    Clock::today().getDate(&year, &month, &day);
}

// Both bounds are open, so exactly ±0.0001 is not near zero.
bool IsNearZero(long double value) {
    return value > -0.0001L && value < 0.0001L;
}

bool IsValidDayMonthYear(int day, int month, int year) {
    return IsValidDate(day, month, year, 1900);
}

int MonthLength(int month, int year) {
    return QDate(year, month, 1).daysInMonth();
}

DateTextCheck CheckDateText(const QString& typed) {
    const QString text = WithDateSlashes(typed);
    const qsizetype firstSlash = text.indexOf(QLatin1Char('/'));
    // Text with no slash, or with a slash in the first place, stops here: empty text gives Empty,
    // and anything else, such as "/3/7", gives NotADate.
    if (firstSlash <= 0)
        return {text.isEmpty() ? DateTextEmpty : DateTextNotADate, {}};
    const DatePieces p = cutDatePieces(text);
    // Pieces that trim to nothing, as in " / / ", make the text count as empty rather than
    // malformed.
    if (p.month.isEmpty() && p.day.isEmpty() && p.year.isEmpty())
        return {DateTextEmpty, {}};
    if (p.month.isEmpty() || p.day.isEmpty() || p.year.isEmpty())
        return {DateTextNotADate, {}};
    int year = 0, month = 0, day = 0;
    if (const int code = numberCode(p, year, month, day); code != DateTextOk)
        return {code, {}};
    DateTextCheck result;
    // The year's own text goes along so that "00" can be told from "0".
    result.code = typedYearCode(p.year, year, month, day, result.date);
    return result;
}

int ValidateDateText(const QString& text) {
    return CheckDateText(text).code;
}

int ValidateMonthDayText(const QString& typed, int& month, int& day) {
    const QString text = WithDateSlashes(typed);
    const qsizetype firstSlash = text.indexOf(QLatin1Char('/'));
    if (firstSlash <= 0)
        return DateTextNotADate;
    // The month is read before the first slash and the day after the last, four characters at most
    // each, before a day-first locale swaps them. A middle piece is ignored, so "1/2/3" reads as
    // month 1, day 3.
    QString monthText = TrimSpaces(text.left(firstSlash).left(4));
    QString dayText = TrimSpaces(text.mid(text.lastIndexOf(QLatin1Char('/')) + 1).left(4));
    if (localeDateOrder().indexOf(QLatin1Char('d')) < localeDateOrder().indexOf(QLatin1Char('m')))
        std::swap(monthText, dayText);
    bool monthOk = false, dayOk = false;
    // An empty piece reads as 0, which fails the month range and leaves the day to the calendar
    // check.
    const int m = monthText.isEmpty() ? 0 : monthText.toInt(&monthOk);
    const int d = dayText.isEmpty() ? 0 : dayText.toInt(&dayOk);
    if ((!monthOk && !monthText.isEmpty()) || m < 1 || m > 12)
        return DateTextBadMonth;
    // February is capped at 28 before the current year is consulted, so "2/29" is a bad day even
    // in a leap year.
    if ((!dayOk && !dayText.isEmpty()) || d > 31 || d < 0 || (m == 2 && d > 28))
        return DateTextBadDay;
    if (!isRealDate(d, m, Clock::today().year()))
        return DateTextNotADate;
    month = m;
    day = d;
    return DateTextOk;
}

QString TrimLeadingBlanks(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString TrimSpaces(const QString& s) {
    qsizetype end = s.size();
    // Trailing blanks go first, then leading ones; tabs and other whitespace stay.
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return TrimLeadingBlanks(s.left(end));
}

QString TrimLower(const QString& s) {
    return TrimSpaces(s).toLower();
}

QString MemoToText(const QStringList& memo) {
    if (memo.isEmpty())
        return {};
    QString text = memo.first();
    // The limit is tested before each append, so one long line can carry the text past 255: 250
    // characters plus a 100-character line give 351.
    for (qsizetype i = 1; i < memo.size() && text.size() < MemoTextLimit; ++i)
        text += QLatin1Char(' ') + memo.at(i);
    return text;
}

QStringList CopyListToMemo(const QStringList& list) {
    return list.mid(firstNonBlankLine(list));
}

QString ListToSummary(const QStringList& list) {
    QString s;
    for (qsizetype i = firstNonBlankLine(list); i < list.size(); ++i) {
        const QString& line = list.at(i);
        // The blank that joins a line is not counted against the room, so a summary that is not
        // cut can reach 249 characters.
        const qsizetype room = SummaryRoom - s.size();
        if (room < 1)
            break;
        if (line.size() > room) {
            // With too little room for a piece of the line, only the mark of the cut is left.
            s += room >= 5 ? QLatin1Char(' ') + cutText(line, room - 4) + QStringLiteral(" ...")
                           : QStringLiteral(" ...");
            // A cut line ends the summary, and no later line is looked at.
            break;
        }
        // The first line is added without a leading blank.
        s += s.isEmpty() ? line : QLatin1Char(' ') + line;
    }
    return s;
}

bool IsInteger(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace mobrivex
