/*
 * Checks the shell's date and text helpers against fixed inputs. They cover reading typed dates
 * into a result code and a date, month-and-day text in the current year and in the locale's order,
 * calendar arithmetic, day differences, trimming and integer tests, joining memo lines, summaries
 * cut to a length, empty-table checks and the key-colour brush copy of images. Tests that depend
 * on today fix it with a FixedClock that lasts for its scope, and locale tests switch the locale
 * with ScopedLocale. Each table-driven test streams its input text or label into failures, so a
 * broken case names itself.
 */
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "shell/data/date_helpers.h"
#include "shell/ui/artwork.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Builds a string of n copies of c, used to reach the length limits of memo joins and summaries.
QString repeated(char c, int n) {
    return QString(n, QLatin1Char(c));
}

} // namespace

// The table shows the codes in use. 0 means a date was read and 5 means empty or blank text. 1, 2
// and 3 mean a month, day or year that is no number or is out of range, and 4 means missing pieces
// or no real date. A date comes back only with code 0. ValidateDateText is checked alongside
// CheckDateText so both give the same code for every case.
TEST(DateText, CodesInTheOrderOfTheChecks) {
    // Today is fixed so that two-digit years expand the same way on every run.
    const FixedClock clock(QDate(2026, 6, 15));
    struct Case {
        const char* text;
        int code;
        QDate date;
    } cases[] = {
        {"", 5, {}},
        {"12/31/2020", 0, QDate(2020, 12, 31)},
        {"13/01/1999", 1, {}},
        {"02/30/1999", 4, {}},
        {"02/29/2000", 0, QDate(2000, 2, 29)},
        {"02/29/1900", 4, {}},
        {"1/1/97", 0, QDate(1997, 1, 1)},
        {"1/1/0", 3, {}},
        {"a/1/1999", 1, {}},
        {"1/b/1999", 2, {}},
        {"1/1/c", 3, {}},
        {"13/b/1999", 2, {}}, // a day that is no number is found before a month out of range
        {"1/1", 4, {}},       // the second piece is the year; the day stays "0"
        {"1/2/3/1999", 0, QDate(1999, 1, 2)},
        {" 1 / 2 / 1999 ", 0, QDate(1999, 1, 2)},
        {"1999", 4, {}},
        {"/1/1999", 4, {}},
        {" / / ", 5, {}},
        {"1//1999", 4, {}},
        {"1/1/", 4, {}},
        {"0/1/1999", 4, {}},
        {"-1/1/1999", 1, {}},
        {"1/32/1999", 2, {}},
        {"1/-2/1999", 2, {}},
        {"1/1/-5", 3, {}},
        {"1/1/1899", 3, {}},
        {"1/1/100", 3, {}},
    };
    for (const Case& c : cases) {
        const DateTextCheck check = CheckDateText(QString::fromUtf8(c.text));
        EXPECT_EQ(check.code, c.code) << c.text;
        EXPECT_EQ(check.date, c.date) << c.text;
        EXPECT_EQ(ValidateDateText(QString::fromUtf8(c.text)), c.code) << c.text;
    }
}

// With today in 2026, full years up to 3999 are read and 4000 is refused with code 3. Two-digit
// years 00 to 49 land in the 2000s and 50 to 99 in the 1900s, so "1/1/49" gives 2049 and "1/1/50"
// gives 1950. "1/1/5" gives 2005, while the three digits "000" are refused.
TEST(DateText, CurrentYearsTypedInFullOrWithTwoDigits) {
    const FixedClock clock(QDate(2026, 6, 15));
    struct Case {
        const char* text;
        int code;
        QDate date;
    } cases[] = {
        {"6/15/2026", 0, QDate(2026, 6, 15)},   {"1/1/2021", 0, QDate(2021, 1, 1)},
        {"12/31/3999", 0, QDate(3999, 12, 31)}, {"1/1/4000", 3, {}},
        {"2/29/2028", 0, QDate(2028, 2, 29)},   {"2/29/2027", 4, {}},
        {"6/15/26", 0, QDate(2026, 6, 15)},     {"1/1/00", 0, QDate(2000, 1, 1)},
        {"2/29/00", 0, QDate(2000, 2, 29)},     {"1/1/5", 0, QDate(2005, 1, 1)},
        {"1/1/49", 0, QDate(2049, 1, 1)},       {"1/1/50", 0, QDate(1950, 1, 1)},
        {"1/1/99", 0, QDate(1999, 1, 1)},       {"1/1/000", 3, {}},
    };
    for (const Case& c : cases) {
        const DateTextCheck check = CheckDateText(QString::fromUtf8(c.text));
        EXPECT_EQ(check.code, c.code) << c.text;
        EXPECT_EQ(check.date, c.date) << c.text;
    }
}

// ValidateMonthDayText writes month and day only on code 0; every refused case leaves them at the
// -1 the loop sets. With three pieces the first is the month and the last is the day, so "7/1/19"
// gives July 19.
TEST(DateText, MonthAndDayInTheCurrentYear) {
    struct Case {
        QDate today;
        const char* text;
        int code;
        int month;
        int day;
    } cases[] = {
        {QDate(2027, 3, 1), "2/29", 2, -1, -1},  {QDate(2028, 3, 1), "2/29", 2, -1, -1},
        {QDate(2027, 3, 1), "2/28", 0, 2, 28},   {QDate(2027, 3, 1), "4/31", 4, -1, -1},
        {QDate(2027, 3, 1), "13/1", 1, -1, -1},  {QDate(2027, 3, 1), "0/1", 1, -1, -1},
        {QDate(2027, 3, 1), "x/1", 1, -1, -1},   {QDate(2027, 3, 1), "1/x", 2, -1, -1},
        {QDate(2027, 3, 1), "1/32", 2, -1, -1},  {QDate(2027, 3, 1), "12/0", 4, -1, -1},
        {QDate(2027, 3, 1), "12/", 4, -1, -1},   {QDate(2027, 3, 1), "/5", 4, -1, -1},
        {QDate(2027, 3, 1), "7", 4, -1, -1},     {QDate(2027, 3, 1), "7/19", 0, 7, 19},
        {QDate(2027, 3, 1), "7/1/19", 0, 7, 19}, // the day is after the last "/"
    };
    for (const Case& c : cases) {
        // The clock is set for each case because which days are accepted depends on today's year.
        const FixedClock clock(c.today);
        int month = -1, day = -1;
        EXPECT_EQ(ValidateMonthDayText(QString::fromUtf8(c.text), month, day), c.code) << c.text;
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
    }
}

// Typed dates in the locale's order, with its separator or '/'; month and
// day written back as the short date writes them, and read back again.
TEST(DateText, InTheLocalesOrder) {
    // The fixed date lets the two-digit "25" in the en_GB case read as 2025.
    const FixedClock clock(QDate(2027, 3, 1));
    const struct {
        const char* locale;
        const char* full;     // 19 July 2025
        const char* monthDay; // 19 July
        const char* written;  // 7 March
    } cases[] = {
        {"de_DE", "19.7.2025", "19.7", "07.03"},
        {"fr_FR", "19/07/2025", "19/7", "07/03"},
        {"en_GB", "19/7/25", "19/07", "07/03"},
        {"en_US", "7/19/2025", "7/19", "3/7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // ScopedLocale switches the locale for one pass of the loop, so each case both reads and
        // writes in its own order.
        const test::ScopedLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(CheckDateText(QString::fromLatin1(c.full)).date, QDate(2025, 7, 19));
        int month = -1, day = -1;
        EXPECT_EQ(ValidateMonthDayText(QString::fromLatin1(c.monthDay), month, day), 0);
        EXPECT_EQ(month, 7);
        EXPECT_EQ(day, 19);
        // 7 March 2024 is written in the locale's short form: padded and day first for de_DE,
        // fr_FR and en_GB, unpadded and month first for en_US. The next two checks read it back to
        // the same month and day.
        EXPECT_EQ(DateToMonthDayText(QDate(2024, 3, 7)), QString::fromLatin1(c.written));
        EXPECT_EQ(ValidateMonthDayText(QString::fromLatin1(c.written), month, day), 0);
        EXPECT_EQ(QDate(2024, month, day), QDate(2024, 3, 7));
    }
    // A day-first text read month first is no date.
    const test::ScopedLocale us(QStringLiteral("en_US"));
    // In en_US the first piece is the month, so 19 is out of range and the text is refused as a
    // bad month rather than read day first.
    EXPECT_EQ(CheckDateText(QStringLiteral("19/7/2025")).code, DateTextBadMonth);
}

// AddMonths and AddYears clamp a day past the new month's end to its last day: Jan 31 plus one
// month gives Feb 29 in 2024 and Feb 28 in 2023. AddDays and SubtractDays carry across month and
// year ends, and an invalid QDate stays invalid in all three.
TEST(DateArithmetic, MonthEndsAndYearEnds) {
    struct Case {
        const char* what;
        QDate result;
        QDate expected;
    } cases[] = {
        {"Jan 31 + 1 month, leap year", AddMonths(1, QDate(2024, 1, 31)), QDate(2024, 2, 29)},
        {"Jan 31 + 1 month, common year", AddMonths(1, QDate(2023, 1, 31)), QDate(2023, 2, 28)},
        {"Mar 31 + 12 months", AddMonths(12, QDate(2023, 3, 31)), QDate(2024, 3, 31)},
        {"Nov 30 + 3 months", AddMonths(3, QDate(2023, 11, 30)), QDate(2024, 2, 29)},
        {"Mar 31 - 1 month", AddMonths(-1, QDate(2024, 3, 31)), QDate(2024, 2, 29)},
        {"Feb 29 + 1 year", AddYears(1, QDate(2000, 2, 29)), QDate(2001, 2, 28)},
        {"Feb 29 + 4 years", AddYears(4, QDate(2000, 2, 29)), QDate(2004, 2, 29)},
        {"Dec 31 + 1 day", AddDays(1, QDate(1999, 12, 31)), QDate(2000, 1, 1)},
        {"Feb 28 + 1 day, leap year", AddDays(1, QDate(2024, 2, 28)), QDate(2024, 2, 29)},
        {"Jan 1 + 400 days", AddDays(400, QDate(2023, 1, 1)), QDate(2024, 2, 5)},
        {"Jan 1 - 1 day", SubtractDays(1, QDate(2000, 1, 1)), QDate(1999, 12, 31)},
        {"Mar 1 - 31 days", SubtractDays(31, QDate(2024, 3, 1)), QDate(2024, 1, 30)},
        {"Mar 1 - 0 days", SubtractDays(0, QDate(2024, 3, 1)), QDate(2024, 3, 1)},
        {"no date + 1 day", AddDays(1, QDate()), QDate()},
        {"no date + 1 month", AddMonths(1, QDate()), QDate()},
        {"no date + 1 year", AddYears(1, QDate()), QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(DateArithmetic, DifferencesAndTests) {
    // DaysBetween is the distance without sign, so swapping the dates still gives the 29 days of
    // February 2024.
    EXPECT_DOUBLE_EQ(DaysBetween(QDate(2024, 3, 1), QDate(2024, 2, 1)), 29.0);
    EXPECT_DOUBLE_EQ(DaysBetween(QDate(2024, 2, 1), QDate(2024, 3, 1)), 29.0);
    // Times count as fractions of a day: 18:00 and 06:00 on one day are half a day apart.
    EXPECT_DOUBLE_EQ(DaysBetween(QDateTime(QDate(2024, 3, 1), QTime(18, 0)),
                                 QDateTime(QDate(2024, 3, 1), QTime(6, 0))),
                     0.5);
    // An invalid date counts as day 0, and 1900-01-01 is two days after it. Day 0 is therefore
    // 1899-12-30, the very day IsValidDate refuses just below.
    EXPECT_DOUBLE_EQ(DaysBetween(QDate(1900, 1, 1), QDate()), 2.0); // no date is the day count 0

    // The short month/day text is unpadded in the test's default locale and empty for an invalid
    // date.
    EXPECT_EQ(DateToMonthDayText(QDate(2024, 3, 7)), QStringLiteral("3/7"));
    EXPECT_EQ(DateToMonthDayText(QDate(2024, 12, 25)), QStringLiteral("12/25"));
    EXPECT_EQ(DateToMonthDayText(QDate()), QString());

    EXPECT_FALSE(IsValidDate(QDate()));
    EXPECT_FALSE(IsValidDate(QDate(1899, 12, 30)));
    EXPECT_TRUE(IsValidDate(QDate(1899, 12, 31)));
    EXPECT_TRUE(IsValidDate(QDate(2024, 2, 29)));

    // The cutoff lies between 0.00009 and 0.0001 in absolute value, and both signs are treated
    // alike.
    EXPECT_TRUE(IsNearZero(0.0L));
    EXPECT_TRUE(IsNearZero(0.00009L));
    EXPECT_TRUE(IsNearZero(-0.00009L));
    EXPECT_FALSE(IsNearZero(0.0001L));
    EXPECT_FALSE(IsNearZero(-0.0001L));

    // The year argument 0 is refused for 29 February, 99 is accepted with 31 December, and both
    // 1599 and 4000 are refused.
    EXPECT_TRUE(IsValidDayMonthYear(29, 2, 2000));
    EXPECT_FALSE(IsValidDayMonthYear(29, 2, 0)); // 1900
    EXPECT_TRUE(IsValidDayMonthYear(31, 12, 99));
    EXPECT_FALSE(IsValidDayMonthYear(1, 1, 1599));
    EXPECT_FALSE(IsValidDayMonthYear(1, 1, 4000));
    // MonthLength follows the Gregorian rule: 2024 is a leap year, and 2100 is not because it
    // divides by 100 but not by 400.
    EXPECT_EQ(MonthLength(2, 2024), 29);
    EXPECT_EQ(MonthLength(2, 2100), 28);

    // DecodeToday splits the clock's date, so with the clock fixed it gives 2026, 6 and 15.
    const FixedClock clock(QDate(2026, 6, 15));
    int year = 0, month = 0, day = 0;
    DecodeToday(year, month, day);
    EXPECT_EQ(QDate(year, month, day), QDate(2026, 6, 15));
}

// Only spaces count as blanks, so a leading tab stays. TrimSpaces of spaces alone gives a null
// QString, and TrimLower trims the whole path and then lowercases it.
TEST(TextHelpers, TrimsOnlyBlanks) {
    EXPECT_EQ(TrimLeadingBlanks(QStringLiteral("  a b ")), QStringLiteral("a b "));
    EXPECT_EQ(TrimLeadingBlanks(QStringLiteral("\ta")), QStringLiteral("\ta"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("   ")), QString());
    EXPECT_EQ(TrimLower(QStringLiteral(" /Home/Ann/Backup ")), QStringLiteral("/home/ann/backup"));

    // IsInteger takes the full signed 32-bit range, so -2147483648 passes and 2147483648 fails.
    // Empty, fractional and trailing-letter texts fail.
    EXPECT_TRUE(IsInteger(QStringLiteral("12")));
    EXPECT_TRUE(IsInteger(QStringLiteral("-2147483648")));
    EXPECT_FALSE(IsInteger(QStringLiteral("2147483648")));
    EXPECT_FALSE(IsInteger(QStringLiteral("1.5")));
    EXPECT_FALSE(IsInteger(QString()));
    EXPECT_FALSE(IsInteger(QStringLiteral("12a")));
}

// MemoToText joins lines with single spaces and adds the next line only while the text is under
// 255 characters, never cutting a line. 254 a's are under 255, so " bb" is added to make 257 and
// "cc" is not. 255 a's already reach the limit, so nothing is added.
TEST(TextHelpers, MemoLinesIntoOneText) {
    EXPECT_EQ(MemoToText({}), QString());
    EXPECT_EQ(MemoToText({QStringLiteral("Oil"), QStringLiteral("and filter")}),
              QStringLiteral("Oil and filter"));
    // Lines are added while the text is shorter than 255, and never cut.
    EXPECT_EQ(MemoToText({repeated('a', 254), QStringLiteral("bb"), QStringLiteral("cc")}),
              repeated('a', 254) + QStringLiteral(" bb"));
    EXPECT_EQ(MemoToText({repeated('a', 255), QStringLiteral("bb")}), repeated('a', 255));

    // CopyListToMemo drops leading empty and space-only lines, keeps the empty line inside and
    // leaves kept lines untrimmed. A list of only blanks gives an empty list.
    EXPECT_EQ(CopyListToMemo({QString(), QStringLiteral("   "), QStringLiteral(" a"), QString(),
                              QStringLiteral("b")}),
              QStringList({QStringLiteral(" a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(CopyListToMemo({QStringLiteral(" "), QString()}), QStringList());
}

// ListToSummary skips leading blank lines and joins the rest with single spaces, so an empty inner
// line leaves two spaces. When the text outgrows its room it is cut and " ..." is added. The cut
// results are 249 characters: 1 + 244 + 4 for a long first line, which also gets a leading space,
// 200 + 1 + 44 + 4 for a cut second line, and 245 + 4 when no piece of the next line fits.
TEST(TextHelpers, SummaryOfLines) {
    struct Case {
        const char* what;
        QStringList lines;
        QString expected;
    } cases[] = {
        {"no lines", {}, QString()},
        {"only blank lines", {QStringLiteral("  "), QString()}, QString()},
        {"leading blank lines skipped",
         {QString(), QStringLiteral(" "), QStringLiteral("Tires"), QStringLiteral("rotated")},
         QStringLiteral("Tires rotated")},
        {"a blank line inside is kept",
         {QStringLiteral("a"), QString(), QStringLiteral("b")},
         QStringLiteral("a  b")},
        {"a first line too long",
         {repeated('x', 300)},
         QLatin1Char(' ') + repeated('x', 244) + QStringLiteral(" ...")},
        {"lines that fill the room exactly",
         {repeated('a', 240), repeated('b', 7), QStringLiteral("c")},
         repeated('a', 240) + QLatin1Char(' ') + repeated('b', 7)},
        {"a line cut with room to spare",
         {repeated('a', 200), repeated('b', 100)},
         repeated('a', 200) + QLatin1Char(' ') + repeated('b', 44) + QStringLiteral(" ...")},
        {"too little room for a piece of the line",
         {repeated('a', 245), repeated('b', 10)},
         repeated('a', 245) + QStringLiteral(" ...")},
        {"a cut that would part a surrogate pair",
         {repeated('a', 200), repeated('b', 43) + QStringLiteral("\U0001F697 car")},
         repeated('a', 200) + QLatin1Char(' ') + repeated('b', 43) + QStringLiteral(" ...")},
    };
    // Two cases differ from the 249-character rule. With exactly filled room, 240 + 1 + 7 = 248
    // characters, "c" is left out and no marker is added. The surrogate case stops at 43 b's, 248
    // characters, because a 44th unit would be the first half of the emoji's pair.
    for (const Case& c : cases)
        EXPECT_EQ(ListToSummary(c.lines), c.expected) << c.what;
}

TEST(TextHelpers, EmptyTables) {
    test::TempDataFolder data;
    EXPECT_TRUE(data.database().tableIsEmpty(QStringLiteral("TODO01")));
    EXPECT_FALSE(data.database().tableIsEmpty(QStringLiteral("GENERIC")));
}

// Pixels exactly equal to the key colour take the brush colour, and a colour one step off stays as
// it is.
TEST(BrushCopy, KeyColourTakesTheBrush) {
    QImage source(3, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 255));
    source.setPixel(1, 0, qRgb(0, 0, 200));
    source.setPixel(2, 0, qRgb(255, 0, 254));
    const QColor panel(0xc0, 0xc0, 0xc0);

    QImage made;
    // made starts as a null image and takes on the source's size.
    BrushCopyImage(made, source, panel, QColor(0xff, 0x00, 0xff));
    ASSERT_EQ(made.size(), source.size());
    EXPECT_EQ(made.pixel(0, 0), panel.rgb());
    EXPECT_EQ(made.pixel(1, 0), qRgb(0, 0, 200));
    EXPECT_EQ(made.pixel(2, 0), qRgb(255, 0, 254));

    // A larger destination keeps its own size: only the source-sized corner is written, and the
    // rest keeps its white fill.
    QImage larger(4, 2, QImage::Format_ARGB32);
    larger.fill(Qt::white);
    BrushCopyImage(larger, source, panel, QColor(0xff, 0x00, 0xff));
    EXPECT_EQ(larger.pixel(0, 0), panel.rgb());
    EXPECT_EQ(larger.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(larger.pixel(0, 1), qRgb(255, 255, 255));
}
