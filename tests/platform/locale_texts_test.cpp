// The short date, grouped number and currency texts that the lists show by
// the thousand, and the stored dates they are read from: each written
// straight, and each as the locale and the date format would write or read it.
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"

#include <QLocale>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

using namespace mobrivex;

namespace {

// Sets the short date format and the default locale for the test's time.
class LocaleTexts : public ::testing::Test {
protected:
    void TearDown() override {
        LocaleProvider::setOverride(kept);
        QLocale::setDefault(keptLocale);
    }
    void useValue(const QString& key, const QString& value) {
        LocaleValues values = LocaleProvider::current();
        values.intl[key] = value;
        LocaleProvider::setOverride(values);
    }
    const LocaleValues kept = LocaleProvider::current();
    const QLocale keptLocale;
};

// The texts as they were written before the lists needed them fast.
QString groupedAsBefore(qint64 value) {
    const QString digits = QString::number(value).remove(QLatin1Char('-'));
    const QString separator =
        LocaleProvider::current().intlValue(QStringLiteral("sThousand"), QStringLiteral(","));
    QString out = value < 0 ? QStringLiteral("-") : QString();
    for (int i = 0; i < digits.size(); ++i) {
        out += digits.at(i);
        const int left = static_cast<int>(digits.size()) - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

QString currencyAsBefore(Money amount) {
    const LocaleValues& locale = LocaleProvider::current();
    const std::int64_t cents = amount.roundedToCents().units() / 100;
    QString number = groupedAsBefore(std::llabs(cents) / 100);
    number += locale.intlValue(QStringLiteral("sDecimal"), QStringLiteral(".")) +
              QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
    return PlaceCurrency(number, cents < 0);
}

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

TEST_F(LocaleTexts, ShortDatesAreTheLocalesForEveryFormat) {
    const QStringList formats = {
        QStringLiteral("M/d/yy"), QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd.MM.yyyy"),
        QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy"), QStringLiteral("yy MM dd"),
        QStringLiteral("d MMM yyyy"), QStringLiteral("ddd M/d/yy"), QStringLiteral("dddd, MMMM d"),
        // Quoted text, other fields and odd lengths are the locale's to write.
        QStringLiteral("'on' M/d/yy"), QStringLiteral("M/d/yyy"), QStringLiteral("d-M-y"),
        QStringLiteral("d/M/yy h:mm"), QStringLiteral("MMMMM d")};
    const QList<QLocale> locales = {QLocale(QLocale::English, QLocale::UnitedStates),
                                    QLocale(QLocale::German, QLocale::Germany),
                                    QLocale(QLocale::Russian, QLocale::Russia), QLocale::c(),
                                    // Digits other than 0 to 9.
                                    QLocale(QLocale::Arabic, QLocale::Egypt)};
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (const QString& format : formats) {
            useValue(QStringLiteral("sShortDate"), format);
            for (QDate date(1, 1, 1); date.year() <= 9999;
                 date = date.addDays(date.year() < 1890 || date.year() > 2110 ? 997 : 3))
                ASSERT_EQ(ShortDateText(date), QLocale().toString(date, format))
                    << qPrintable(format) << " " << qPrintable(date.toString(Qt::ISODate));
        }
        useValue(QStringLiteral("sShortDate"), QString());
        EXPECT_EQ(ShortDateText(QDate(2024, 3, 5)),
                  QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    }
    EXPECT_EQ(ShortDateText(QDate()), QString());
}

TEST_F(LocaleTexts, GroupedNumbersAndAmountsAreWrittenAsBefore) {
    for (const QString& thousand : {QStringLiteral(","), QStringLiteral("."),
                                    QStringLiteral("\u00a0"), QString(), QStringLiteral("''")}) {
        useValue(QStringLiteral("sThousand"), thousand);
        for (qint64 n : Numbers)
            EXPECT_EQ(GroupedNumberText(n), groupedAsBefore(n)) << n;
    }
    useValue(QStringLiteral("sThousand"), QStringLiteral("."));
    useValue(QStringLiteral("sDecimal"), QStringLiteral(","));
    useValue(QStringLiteral("sCurrency"), QStringLiteral("EUR"));
    for (int positive = 0; positive < 4; ++positive) {
        for (int negative = 0; negative < 16; ++negative) {
            useValue(QStringLiteral("iCurrency"), QString::number(positive));
            useValue(QStringLiteral("iNegCurr"), QString::number(negative));
            for (qint64 cents :
                 {0LL, 5LL, -5LL, 99LL, 100LL, 123456LL, -123456LL, 1234567890LL, -100000LL}) {
                const Money amount = Money::fromCents(cents);
                EXPECT_EQ(CurrencyText(amount), currencyAsBefore(amount)) << cents;
            }
        }
    }
    LocaleProvider::setOverride(kept);
    EXPECT_EQ(CurrencyText(Money::fromCents(123450)), QStringLiteral("$1,234.50"));
    EXPECT_EQ(CurrencyText(Money::fromCents(-5)), QStringLiteral("($0.05)"));
    EXPECT_EQ(GroupedNumberText(-1234567), QStringLiteral("-1,234,567"));
}

TEST(StoredDates, AreReadAsTheirFormatReadsThem) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    for (QDate date(1, 1, 1); date.year() <= 9999;
         date = date.addDays(date.year() < 1890 ? 997 : 5))
        ASSERT_EQ(parseStoredDate(date.toString(format)), date)
            << qPrintable(date.toString(format));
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
