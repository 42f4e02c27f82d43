// The short date, grouped number and currency texts that the lists show by
// the thousand, and the stored dates they are read from: each written
// straight, and each as the locale and the date format would write or read it.
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "test_support.h"

#include <QLocale>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace mobrivex;
using mobrivex::test::ScopedLocale;

namespace {

// Sets the short date format and the default locale for the test's time.
class LocaleTexts : public ::testing::Test {
protected:
    // Puts back the override and default locale captured when the fixture was built, so
    // separators, formats and locales set by a test through useValue, setOverride or ScopedLocale
    // do not reach the tests that follow.
    void TearDown() override {
        LocaleProvider::setOverride(kept);
        QLocale::setDefault(keptLocale);
    }
    // Copies the values now in force, changes one intl key and installs the copy, so calls add up:
    // after setting sThousand and then sDecimal, both stay set until TearDown or the next
    // setOverride.
    void useValue(const QString& key, const QString& value) {
        LocaleValues values = LocaleProvider::current();
        values.intl[key] = value;
        LocaleProvider::setOverride(values);
    }
    // Member initialisers run when the fixture is constructed, before the test body, so both hold
    // the state from before any override; a default-constructed QLocale is the current default
    // locale.
    const LocaleValues kept = LocaleProvider::current();
    const QLocale keptLocale;
};

// The texts as they were written before the lists needed them fast.
QString groupedAsBefore(qint64 value) {
    // Works on the digits alone and puts the sign back in front, which also copes with the qint64
    // minimum, whose absolute value does not fit in a qint64.
    const QString digits = QString::number(value).remove(QLatin1Char('-'));
    const QString separator =
        LocaleProvider::current().intlValue(QStringLiteral("sThousand"), QStringLiteral(","));
    QString out = value < 0 ? QStringLiteral("-") : QString();
    // left counts the digits still to come, and a separator follows whenever that count is a
    // positive multiple of three: for 1234567 it falls after "1" (left 6) and after "4" (left 3),
    // giving "1,234,567".
    for (int i = 0; i < digits.size(); ++i) {
        out += digits.at(i);
        const int left = static_cast<int>(digits.size()) - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

// Splits the value into a grouped whole part and a two-digit remainder; the sign goes to
// placeCurrency separately. With cents 123456, "." as the thousand separator and "," as the
// decimal, the number is "1.234,56".
QString currencyAsBefore(Money amount) {
    const LocaleValues& locale = LocaleProvider::current();
    const std::int64_t cents = amount.roundedToCents().units() / 100;
    QString number = groupedAsBefore(std::llabs(cents) / 100);
    number += locale.intlValue(QStringLiteral("sDecimal"), QStringLiteral(".")) +
              QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
    return placeCurrency(number, cents < 0);
}

// Values on either side of a group boundary (999 and 1000, 100000 and -100001) and both qint64
// extremes, where taking an absolute value would overflow.
const std::array<qint64, 14> Numbers = {0,
                                        7,
                                        -7,
                                        999,
                                        1000,
                                        -1000,
                                        12345,
                                        -123456,
                                        1234567,
                                        999999999,
                                        100000,
                                        -100001,
                                        std::numeric_limits<qint64>::max(),
                                        std::numeric_limits<qint64>::min()};

} // namespace

// shortDateText must match QLocale::toString with the same format, for every format and every
// tested date from year 1 to 9999.
TEST_F(LocaleTexts, ShortDatesAreTheLocalesForEveryFormat) {
    const QStringList formats = {
        QStringLiteral("M/d/yy"), QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd.MM.yyyy"),
        QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy"), QStringLiteral("yy MM dd"),
        QStringLiteral("d MMM yyyy"), QStringLiteral("ddd M/d/yy"), QStringLiteral("dddd, MMMM d"),
        // Quoted text, other fields and odd lengths are the locale's to write.
        QStringLiteral("'on' M/d/yy"), QStringLiteral("M/d/yyy"), QStringLiteral("d-M-y"),
        QStringLiteral("d/M/yy h:mm"), QStringLiteral("MMMMM d")};
    // Each locale as a desktop sets it, the C library's among them; and Qt's "C".
    for (const QString& name : {QStringLiteral("en_US"), QStringLiteral("de_DE"),
                                QStringLiteral("ru_RU"), QStringLiteral("C"),
                                // Digits other than 0 to 9.
                                QStringLiteral("ar_EG")}) {
        // "C" is set by overriding only dateLocale with Qt's C locale; the other names go through
        // a ScopedLocale, which is destroyed at the end of each pass.
        std::optional<ScopedLocale> scoped;
        if (name == QLatin1String("C")) {
            LocaleValues values = LocaleProvider::current();
            values.dateLocale = QLocale::c();
            LocaleProvider::setOverride(values);
        } else {
            scoped.emplace(name);
        }
        const QLocale locale = LocaleProvider::current().dateLocale;
        for (const QString& format : formats) {
            useValue(QStringLiteral("sShortDate"), format);
            // Steps 997 days outside 1890 to 2110 and 3 days inside it; ASSERT ends the test at
            // the first mismatch rather than reporting thousands.
            for (QDate date(1, 1, 1); date.year() <= 9999;
                 date = date.addDays(date.year() < 1890 || date.year() > 2110 ? 997 : 3))
                ASSERT_EQ(shortDateText(date), locale.toString(date, format))
                    << qPrintable(format) << " " << qPrintable(date.toString(Qt::ISODate));
        }
        // With no sShortDate set, the text falls back to the locale's own short format.
        useValue(QStringLiteral("sShortDate"), QString());
        EXPECT_EQ(shortDateText(QDate(2024, 3, 5)),
                  locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    }
    // An invalid date gives an empty text.
    EXPECT_EQ(shortDateText(QDate()), QString());
}

TEST_F(LocaleTexts, GroupedNumbersAndAmountsAreWrittenAsBefore) {
    // Includes an empty separator and a two-character one, so grouping cannot assume a single
    // character.
    for (const QString& thousand : {QStringLiteral(","), QStringLiteral("."),
                                    QStringLiteral("\u00a0"), QString(), QStringLiteral("''")}) {
        useValue(QStringLiteral("sThousand"), thousand);
        for (qint64 n : Numbers)
            EXPECT_EQ(groupedNumberText(n), groupedAsBefore(n)) << n;
    }
    useValue(QStringLiteral("sThousand"), QStringLiteral("."));
    useValue(QStringLiteral("sDecimal"), QStringLiteral(","));
    useValue(QStringLiteral("sCurrency"), QStringLiteral("EUR"));
    // Tries every pairing of iCurrency 0 to 3 with iNegCurr 0 to 15, using "." for thousands, ","
    // for decimals and "EUR" as the currency.
    for (int positive = 0; positive < 4; ++positive) {
        for (int negative = 0; negative < 16; ++negative) {
            useValue(QStringLiteral("iCurrency"), QString::number(positive));
            useValue(QStringLiteral("iNegCurr"), QString::number(negative));
            for (qint64 cents :
                 {0LL, 5LL, -5LL, 99LL, 100LL, 123456LL, -123456LL, 1234567890LL, -100000LL}) {
                const Money amount = Money::fromCents(cents);
                EXPECT_EQ(currencyText(amount), currencyAsBefore(amount)) << cents;
            }
        }
    }
    // These literal texts hold only for the values captured at construction, so the override is
    // reset here instead of waiting for TearDown.
    LocaleProvider::setOverride(kept);
    EXPECT_EQ(currencyText(Money::fromCents(123450)), QStringLiteral("$1,234.50"));
    EXPECT_EQ(currencyText(Money::fromCents(-5)), QStringLiteral("($0.05)"));
    EXPECT_EQ(groupedNumberText(-1234567), QStringLiteral("-1,234,567"));
}

TEST(StoredDates, AreReadAsTheirFormatReadsThem) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    // Every stored date written as yyyy-MM-dd must read back as the same date, stepping 997 days
    // before 1890 and 5 days from then on.
    for (QDate date(1, 1, 1); date.year() <= 9999;
         date = date.addDays(date.year() < 1890 ? 997 : 5))
        ASSERT_EQ(parseStoredDate(date.toString(format)), date)
            << qPrintable(date.toString(format));
    // The expected result reads the first ten characters with QDate::fromString, so trailing text
    // is ignored ("2024-01-05 13:45:00" gives 5 January 2024), shorter texts give an invalid date
    // ("2024-01-"), and so does an impossible day ("2023-02-29").
    for (const QString& text :
         {QStringLiteral("2024-02-30"), QStringLiteral("2024-13-01"), QStringLiteral("2024-00-10"),
          QStringLiteral("2024-01-00"), QStringLiteral("0000-01-01"), QStringLiteral("2024-1-05x"),
          QStringLiteral("2024/01/05"), QStringLiteral(" 2024-01-5"), QStringLiteral("2024-01-05"),
          QStringLiteral("2024-01-05 13:45:00"), QStringLiteral("2023-02-29"),
          QStringLiteral("2024-02-29"), QStringLiteral("\uff12024-01-05"),
          QStringLiteral("+024-01-05"), QStringLiteral("2024-01-"), QString()})
        EXPECT_EQ(parseStoredDate(text),
                  text.size() < 10 ? QDate() : QDate::fromString(text.left(10), format))
            << qPrintable(text);
}

// What the locale gives the program: its separators, where it puts its
// currency for an amount and a negative one, its date order, its paper; and
// an amount written so in lists.
TEST(LocaleValuesOf, EachLocalesSettings) {
    // currency and negative are the expected iCurrency and iNegCurr strings; the amount is
    // Money::fromCents(-123450).
    struct Case {
        const char* name;
        const char16_t* decimal;
        const char16_t* thousand;
        const char* currency;
        const char* negative;
        const char* order;
        bool letterPaper;
        const char16_t* amount; // -1234.5 as the lists show it
    } cases[] = {
        {"en_US", u".", u",", "0", "0", "mdy", true, u"($1,234.50)"},
        {"de_DE", u",", u".", "3", "8", "dmy", false, u"-1.234,50 €"},
        {"fr_FR", u",", u"\u202f", "3", "15", "dmy", false, u"(1\u202f234,50 €)"},
        {"en_GB", u".", u",", "0", "0", "dmy", false, u"(£1,234.50)"},
        {"en_CA", u".", u",", "0", "0", "ymd", true, u"($1,234.50)"},
        {"ja_JP", u".", u",", "0", "0", "ymd", false, u"(￥1,234.50)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its locale before the values are read, and the locale is restored when
        // the loop pass ends.
        const ScopedLocale locale(QString::fromLatin1(c.name));
        const LocaleValues& values = LocaleProvider::current();
        EXPECT_EQ(values.intlValue(QStringLiteral("sDecimal")), QString::fromUtf16(c.decimal));
        EXPECT_EQ(values.intlValue(QStringLiteral("sThousand")), QString::fromUtf16(c.thousand));
        EXPECT_EQ(values.intlValue(QStringLiteral("iCurrency")), QLatin1String(c.currency));
        EXPECT_EQ(values.intlValue(QStringLiteral("iNegCurr")), QLatin1String(c.negative));
        EXPECT_EQ(localeDateOrder(), QLatin1String(c.order));
        EXPECT_EQ(values.letterPaper, c.letterPaper);
        EXPECT_EQ(currencyText(Money::fromCents(-123450)), QString::fromUtf16(c.amount));
    }
}

// The session's locale read category by category, as the C library reads
// it: each variable over LANG, LC_ALL over them all; a category with no
// locale chosen takes the US forms.
TEST(LocaleValuesOf, TheSessionsCategories) {
    // Each case sets environment variables, and the expectations show which variable wins for each
    // category: LC_ALL over LC_TIME, LC_TIME over LANG, and LANGUAGE leaving the numbers, dates
    // and paper as LANG gives them.
    const struct {
        const char* what;
        mobrivex::test::LocaleEnvironment environment;
        const char* decimal;
        const char* shortDate;
        const char16_t* currency;
        bool letterPaper;
    } cases[] = {
        {"German", {{"LANG", "de_DE.UTF-8"}}, ",", "dd.MM.yy", u"€", false},
        {"German dates only",
         {{"LANG", "C"}, {"LC_TIME", "de_DE.UTF-8"}},
         ".",
         "dd.MM.yy",
         u"$",
         true},
        {"German but no dates",
         {{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "C"}},
         ",",
         "M/d/yy",
         u"€",
         false},
        {"US with German paper",
         {{"LANG", "en_US.UTF-8"}, {"LC_PAPER", "de_DE.UTF-8"}},
         ".",
         "M/d/yy",
         u"$",
         false},
        {"US with German translations",
         {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}},
         ".",
         "M/d/yy",
         u"$",
         true},
        {"LC_ALL over the rest",
         {{"LC_ALL", "en_GB.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}},
         ".",
         "dd/MM/yyyy",
         u"£",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedLocale session(c.environment);
        const LocaleValues& values = LocaleProvider::current();
        EXPECT_EQ(values.intlValue(QStringLiteral("sDecimal")), QLatin1String(c.decimal));
        EXPECT_EQ(values.intlValue(QStringLiteral("sShortDate")), QLatin1String(c.shortDate));
        EXPECT_EQ(values.intlValue(QStringLiteral("sCurrency")), QString::fromUtf16(c.currency));
        EXPECT_EQ(values.letterPaper, c.letterPaper);
    }
}

// inDateOrder reorders a pattern's day, month and year to follow the short date, keeping the
// pattern's own field widths and separators.
TEST(DateOrder, MasksFormatsAndHintsFollowTheShortDate) {
    struct Case {
        const char* shortDate;
        const char* mask;   // "MM/DD/yyyy"
        const char* hint;   // "mm/dd"
        const char* format; // "M/d/yyyy"
    } cases[] = {
        {"M/d/yy", "MM/DD/yyyy", "mm/dd", "M/d/yyyy"},
        {"dd.MM.yy", "DD/MM/yyyy", "dd/mm", "d/M/yyyy"},
        {"yyyy-MM-dd", "yyyy/MM/DD", "mm/dd", "yyyy/M/d"},
        // The entry fields' own short date picture, its long month spelt 'n'.
        {"dd nnn yyyy", "DD/MM/yyyy", "dd/mm", "d/M/yyyy"},
        // Without one of the three the order stays as written.
        {"MMMM yyyy", "MM/DD/yyyy", "mm/dd", "M/d/yyyy"},
    };
    for (const Case& c : cases) {
        const QString shortDate = QLatin1String(c.shortDate);
        // The same short date is applied to a mask, a two-field hint and a format. For
        // "yyyy-MM-dd" the hint has no year field, so only month before day carries over and it
        // stays "mm/dd".
        EXPECT_EQ(inDateOrder(QStringLiteral("MM/DD/yyyy"), shortDate), QLatin1String(c.mask))
            << c.shortDate;
        EXPECT_EQ(inDateOrder(QStringLiteral("mm/dd"), shortDate), QLatin1String(c.hint))
            << c.shortDate;
        EXPECT_EQ(inDateOrder(QStringLiteral("M/d/yyyy"), shortDate), QLatin1String(c.format))
            << c.shortDate;
    }
    // localeDatePattern takes the German separator and order as well, so 9 July 2024 under
    // "M/d/yyyy" is written "9.7.2024".
    const ScopedLocale german(QStringLiteral("de_DE"));
    EXPECT_EQ(localeDatePattern(QStringLiteral("mm/dd/yyyy")), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(QDate(2024, 7, 9).toString(localeDatePattern(QStringLiteral("M/d/yyyy"))),
              QStringLiteral("9.7.2024"));
}
