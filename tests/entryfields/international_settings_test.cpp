/*
 * Tests how TFldIntlSup turns a set of locale values into field settings and then uses them:
 * currency strings, separators and date pictures read from the intl values, long date pictures
 * with quoted texts, and conversions between date or time texts and day or second numbers. Each
 * instance is built from intlDefaults, an English US locale with its intl map replaced and then
 * changed key by key. Date parsing that leaves out a year, month or day expects it from the
 * FixedClock date. The last test changes the LocaleProvider override and restores it, because the
 * shared instance lasts beyond the test.
 */
#include "entryfields/core/international_settings.h"
#include "platform/core/clock.h"
#include "platform/core/locale_provider.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// The "intl" values with their documented defaults, and English names.
LocaleValues intlDefaults(std::initializer_list<std::pair<const char*, const char*>> changes = {}) {
    // Starts from an English US locale for the day and month names, then replaces the whole intl
    // map so each test knows every value; the changes are inserted over it one by one.
    LocaleValues v = LocaleProvider::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    v.intl = {
        {QStringLiteral("sDecimal"), QStringLiteral(".")},
        {QStringLiteral("sThousand"), QStringLiteral(",")},
        {QStringLiteral("sCurrency"), QStringLiteral("$")},
        {QStringLiteral("iCurrency"), QStringLiteral("0")},
        {QStringLiteral("sDate"), QStringLiteral("/")},
        {QStringLiteral("sShortDate"), QStringLiteral("M/d/yy")},
        {QStringLiteral("sLongDate"), QStringLiteral("dddd, MMMM dd, yyyy")},
        {QStringLiteral("s1159"), QStringLiteral("AM")},
        {QStringLiteral("s2359"), QStringLiteral("PM")},
        {QStringLiteral("iTLZero"), QStringLiteral("0")},
    };
    for (const auto& [key, value] : changes)
        v.intl.insert(QLatin1String(key), QLatin1String(value));
    return v;
}

DayNumber day(int d, int m, int y) {
    return DMYToDayNumber(d, m, y, 0);
}

} // namespace

TEST(IntlSup, ReadsTheIntlValues) {
    const TFldIntlSup intl(intlDefaults());
    // Day and month names in the long picture become runs of w and n, so dddd, MMMM becomes wwww,
    // nnnn.
    EXPECT_EQ(intl.LongDatePicture, QStringLiteral("wwww, nnnn dd, yyyy"));
    EXPECT_EQ(intl.ShortDatePicture, QStringLiteral("M/d/yy"));
    EXPECT_EQ(intl.CurrencyLtStr, QStringLiteral("$"));
    EXPECT_EQ(intl.CurrencyRtStr, QStringLiteral("$"));
    EXPECT_EQ(intl.DecimalChar, QLatin1Char('.'));
    EXPECT_EQ(intl.CommaChar, QLatin1Char(','));
    EXPECT_EQ(intl.YesChar, QLatin1Char('Y'));
    EXPECT_EQ(intl.TrueChar, QLatin1Char('T'));
    EXPECT_EQ(intl.MonthNames.value(2), QStringLiteral("March"));
    EXPECT_EQ(intl.DayNames.value(0), QStringLiteral("Sunday"));

    // iCurrency 3 gives the right string a leading space and 2 gives the left one a trailing
    // space; each string holds at most five characters, so EUROPA becomes EUROP, and after the
    // space, EURO.
    const TFldIntlSup right(intlDefaults({{"iCurrency", "3"}, {"sCurrency", "EUROPA"}}));
    EXPECT_EQ(right.CurrencyLtStr, QStringLiteral("EUROP"));
    EXPECT_EQ(right.CurrencyRtStr, QStringLiteral(" EURO"));
    const TFldIntlSup spaced(intlDefaults({{"iCurrency", "2"}}));
    EXPECT_EQ(spaced.CurrencyLtStr, QStringLiteral("$ "));
    EXPECT_EQ(spaced.CurrencyRtStr, QStringLiteral("$"));

    // The short date picture keeps / as its separator and DateSlash holds the real one, so
    // dd.MM.yyyy becomes dd/MM/yyyy with DateSlash set to a point.
    const TFldIntlSup german(intlDefaults(
        {{"sDecimal", ","}, {"sThousand", "."}, {"sDate", "."}, {"sShortDate", "dd.MM.yyyy"}}));
    EXPECT_EQ(german.ShortDatePicture, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(german.DateSlash, QLatin1Char('.'));
    EXPECT_EQ(german.DecimalChar, QLatin1Char(','));
}

TEST(IntlSup, LongDatePictureTakesOutQuotedTexts) {
    // Each quoted text is stored in QuotedTexts and replaced in the picture by a run as long as
    // the text, f for the first and g for the second; a longer text is cut to five characters, so
    // long text becomes long plus its space and fffff.
    const TFldIntlSup spanish(intlDefaults({{"sLongDate", "dddd, d' de 'MMMM' de 'yyyy"}}));
    EXPECT_EQ(spanish.LongDatePicture, QStringLiteral("wwww, dffffnnnnggggyyyy"));
    EXPECT_EQ(spanish.QuotedTexts[0], QStringLiteral(" de "));
    EXPECT_EQ(spanish.QuotedTexts[1], QStringLiteral(" de "));
    const TFldIntlSup dotted(intlDefaults({{"sLongDate", "d.MMMM yyyy,'long text'"}}));
    EXPECT_EQ(dotted.LongDatePicture, QStringLiteral("d. nnnn yyyy, fffff"));
    EXPECT_EQ(dotted.QuotedTexts[0], QStringLiteral("long "));
    // Formatting fills the runs back in: a lone d gives 5 without padding, the four-letter w and n
    // runs cut Tuesday and March to Tues and Marc, and each quoted run gets its text.
    EXPECT_EQ(spanish.DayNumberToDateString(spanish.LongDatePicture, day(5, 3, 2024), false),
              QStringLiteral("Tues, 5 de Marc de 2024"));
}

TEST(IntlSup, DateTextsToDayNumbers) {
    // The cases without a year, month or day expect them from this date, 15 June 2024.
    const FixedClock clock(QDate(2024, 6, 15));
    const TFldIntlSup intl(intlDefaults());
    // Rows to note: upper-case MM and DD accept blank padding; an impossible date, a blank or
    // non-digit year and a trailing blank all give NoDate; with a two-digit year and epoch 1950,
    // 49 becomes 2049 and 50 becomes 1950, while epoch 0 gives no date; MM/DD takes 2024, so 02/29
    // is valid; MM/yyyy gives the first of the month; month names match in any case, and nnnnnn
    // accepts May padded with blanks.
    struct Case {
        QString picture;
        QString text;
        int epoch;
        DayNumber expected;
    } cases[] = {
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral("12/31/2024"), 1900, day(31, 12, 2024)},
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral(" 3/ 5/2024"), 1900, day(5, 3, 2024)},
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral("13/01/2024"), 1900, NoDate},
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral("02/29/2023"), 1900, NoDate},
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral("12/31/    "), 1900, NoDate},
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral("12/31/20x4"), 1900, NoDate},
        {QStringLiteral("MM/DD/yyyy"), QStringLiteral("12/31/2024 "), 1900, NoDate},
        {QStringLiteral("MM/DD/yy"), QStringLiteral("01/01/49"), 1950, day(1, 1, 2049)},
        {QStringLiteral("MM/DD/yy"), QStringLiteral("01/01/50"), 1950, day(1, 1, 1950)},
        {QStringLiteral("MM/DD/yy"), QStringLiteral("01/01/50"), 0, NoDate},
        {QStringLiteral("MM/DD"), QStringLiteral("02/29"), 1900, day(29, 2, 2024)},
        {QStringLiteral("MM/yyyy"), QStringLiteral("07/1999"), 1900, day(1, 7, 1999)},
        {QStringLiteral("DD"), QStringLiteral("20"), 1900, day(20, 6, 2024)},
        {QStringLiteral("nnn dd yyyy"), QStringLiteral("JAN 05 2024"), 1900, day(5, 1, 2024)},
        {QStringLiteral("nnn dd yyyy"), QStringLiteral("dec 05 2024"), 1900, day(5, 12, 2024)},
        {QStringLiteral("nnn dd yyyy"), QStringLiteral("JXN 05 2024"), 1900, NoDate},
        {QStringLiteral("nnnnnn dd yyyy"), QStringLiteral("May    05 2024"), 1900, day(5, 5, 2024)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intl.DateStringToDayNumber(c.picture, c.text, c.epoch), c.expected)
            << c.picture.toStdString() << " " << c.text.toStdString();
    // A single filled year is enough for the text to count as not blank.
    EXPECT_TRUE(intl.IsDateBlank(QStringLiteral("MM/DD/yyyy"), QStringLiteral("  /  /    ")));
    EXPECT_FALSE(intl.IsDateBlank(QStringLiteral("MM/DD/yyyy"), QStringLiteral("  /  /2024")));
}

TEST(IntlSup, DayNumbersToDateTexts) {
    const TFldIntlSup intl(intlDefaults());
    const DayNumber march5 = day(5, 3, 2024);
    // MM and DD pad with blanks and mm and dd with zeros; day number 0 is 1 January 1600, and
    // NoDate leaves only the separators; pack drops the trailing blanks of a name, so Tuesday in a
    // nine-letter run prints without padding; NNN gives the month in capitals.
    struct Case {
        QString picture;
        DayNumber julian;
        bool pack;
        QString expected;
    } cases[] = {
        {QStringLiteral("MM/DD/yyyy"), march5, false, QStringLiteral(" 3/ 5/2024")},
        {QStringLiteral("mm/dd/yyyy"), march5, false, QStringLiteral("03/05/2024")},
        {QStringLiteral("MM/dd/yy"), march5, false, QStringLiteral(" 3/05/24")},
        {QStringLiteral("MM/DD/yyyy"), 0, false, QStringLiteral(" 1/ 1/1600")},
        {QStringLiteral("MM/DD/yyyy"), NoDate, false, QStringLiteral("  /  /    ")},
        {QStringLiteral("wwww, nnnn dd, yyyy"), march5, false,
         QStringLiteral("Tues, Marc 05, 2024")},
        {QStringLiteral("wwwwwwwww, nnnnnnnnn dd, yyyy"), march5, true,
         QStringLiteral("Tuesday, March 05, 2024")},
        {QStringLiteral("NNN dd"), march5, false, QStringLiteral("MAR 05")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intl.DayNumberToDateString(c.picture, c.julian, c.pack), c.expected)
            << c.picture.toStdString();
    // With sDate set to a point, the / in the picture prints as a point.
    const TFldIntlSup german(intlDefaults({{"sDate", "."}}));
    EXPECT_EQ(german.DayNumberToDateString(QStringLiteral("dd/mm/yyyy"), march5, false),
              QStringLiteral("05.03.2024"));
    // Built from the M/d/yy short date: true gives a four-digit year, the month comes out as MM,
    // padded with blanks, and the day as dd, padded with zeros, in the order the short date gives
    // them.
    EXPECT_EQ(intl.DefaultDatePicture(true), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(intl.DefaultDatePicture(false), QStringLiteral("MM/dd/yy"));
    const TFldIntlSup british(intlDefaults({{"sShortDate", "d/M/yyyy"}}));
    EXPECT_EQ(british.DefaultDatePicture(true), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(british.DefaultDatePicture(false), QStringLiteral("dd/MM/yy"));
}

TEST(IntlSup, TimeTextsWithAmAndPm) {
    const TFldIntlSup intl(intlDefaults());
    // With tt in the picture the hour runs from 1 to 12: 12 AM is hour 0 and 12 PM is hour 12,
    // while 00, 13, a marker that is neither AM nor PM in any case, a blank marker or hour, and a
    // trailing blank all give NoTime.
    const QString picture = QStringLiteral("hh:mm tt");
    struct Case {
        QString text;
        SecondsOfDay expected;
    } cases[] = {
        {QStringLiteral("12:30 AM"), HMSToSeconds(0, 30, 0)},
        {QStringLiteral("12:30 PM"), HMSToSeconds(12, 30, 0)},
        {QStringLiteral("01:30 PM"), HMSToSeconds(13, 30, 0)},
        {QStringLiteral("11:59 am"), HMSToSeconds(11, 59, 0)},
        {QStringLiteral("00:30 AM"), NoTime},
        {QStringLiteral("00:30 PM"), NoTime},
        {QStringLiteral("13:30 PM"), NoTime},
        {QStringLiteral("01:30 XM"), NoTime},
        {QStringLiteral("01:30   "), NoTime},
        {QStringLiteral("  :30 AM"), NoTime},
        {QStringLiteral("01:30 AM "), NoTime},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intl.TimeStringToSeconds(picture, c.text), c.expected) << c.text.toStdString();
    // Without tt the hour runs from 0 to 23, so 23:59:59 is 86399 seconds and 24:00:00 has no
    // time; a picture of hh alone reads 07 as seven hours.
    EXPECT_EQ(intl.TimeStringToSeconds(QStringLiteral("hh:mm:ss"), QStringLiteral("23:59:59")),
              86399);
    EXPECT_EQ(intl.TimeStringToSeconds(QStringLiteral("hh:mm:ss"), QStringLiteral("24:00:00")),
              NoTime);
    EXPECT_EQ(intl.TimeStringToSeconds(QStringLiteral("hh"), QStringLiteral("07")), 7 * 3600);
    // Formatting maps second 0 to 12:00 AM and hour 13 to 01 PM; Hh pads the hour with a blank,
    // and NoTime leaves only the separators.
    EXPECT_EQ(intl.SecondsToTimeString(picture, 0, false), QStringLiteral("12:00 AM"));
    EXPECT_EQ(intl.SecondsToTimeString(picture, HMSToSeconds(13, 5, 0), false),
              QStringLiteral("01:05 PM"));
    EXPECT_EQ(intl.SecondsToTimeString(QStringLiteral("Hh:mm tt"), HMSToSeconds(9, 5, 0), false),
              QStringLiteral(" 9:05 AM"));
    EXPECT_EQ(intl.SecondsToTimeString(QStringLiteral("hh:mm:ss"), HMSToSeconds(23, 4, 5), false),
              QStringLiteral("23:04:05"));
    EXPECT_EQ(intl.SecondsToTimeString(QStringLiteral("hh:mm:ss"), NoTime, false),
              QStringLiteral("  :  :  "));
    EXPECT_TRUE(intl.IsTimeBlank(QStringLiteral("hh:mm:ss"), QStringLiteral("  :  :  ")));
}

TEST(IntlSup, DefaultTimePictures) {
    // iTLZero 0 gives a blank-padded Hh and 1 gives hh, and true adds seconds; tt is dropped when
    // both markers are empty and grows to the marker's length, so the five letters of vorm. give
    // five t's.
    EXPECT_EQ(TFldIntlSup(intlDefaults()).DefaultTimePicture(false), QStringLiteral("Hh:mm tt"));
    EXPECT_EQ(TFldIntlSup(intlDefaults({{"iTLZero", "1"}})).DefaultTimePicture(true),
              QStringLiteral("hh:mm:ss tt"));
    EXPECT_EQ(TFldIntlSup(intlDefaults({{"s1159", ""}, {"s2359", ""}})).DefaultTimePicture(true),
              QStringLiteral("Hh:mm:ss"));
    EXPECT_EQ(TFldIntlSup(intlDefaults({{"s1159", "vorm."}})).DefaultTimePicture(false),
              QStringLiteral("Hh:mm ttttt"));
}

TEST(IntlSup, SharedInstanceFollowsTheLocaleProvider) {
    // Saving the current values first lets the test restore them; the override changes what the
    // shared instance reads, so its decimal turns into a comma at once.
    const LocaleValues before = LocaleProvider::current();
    LocaleProvider::setOverride(intlDefaults({{"sDecimal", ","}}));
    EXPECT_EQ(TFldIntlSup::shared().DecimalChar, QLatin1Char(','));
    // Put the settings back for the tests that share this process.
    LocaleProvider::setOverride(before);
    EXPECT_EQ(TFldIntlSup::shared().DecimalChar, QLatin1Char('.'));
}
