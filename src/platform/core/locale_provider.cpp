#include "platform/core/locale_provider.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace mobrivex {

namespace {

std::optional<LocaleValues> overridden;

// The first character of a date format that is not a letter: its separator.
QString separatorOf(const QString& format, const QString& fallback) {
    for (QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

QString currencyPlacement(const QLocale& locale) {
    const QString symbol = locale.currencySymbol();
    const QString sample = locale.toCurrencyString(1.0);
    if (symbol.isEmpty())
        return QStringLiteral("0");
    const bool before = sample.indexOf(symbol) <= 0;
    const bool spaced = before ? sample.mid(symbol.size(), 1).trimmed().isEmpty()
                               : sample.mid(sample.indexOf(symbol) - 1, 1).trimmed().isEmpty();
    if (before)
        return spaced ? QStringLiteral("2") : QStringLiteral("0");
    return spaced ? QStringLiteral("3") : QStringLiteral("1");
}

} // namespace

LocaleValues LocaleProvider::fromLocale(const QLocale& locale) {
    LocaleValues v;
    v.measurement = locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("1")
                                                                            : QStringLiteral("0");
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    v.intl = {
        {QStringLiteral("sDecimal"), locale.decimalPoint()},
        {QStringLiteral("sThousand"), locale.groupSeparator()},
        {QStringLiteral("iCurrDigits"), QStringLiteral("2")},
        {QStringLiteral("iNegCurr"), QStringLiteral("0")},
        {QStringLiteral("sList"), QStringLiteral(",")},
        {QStringLiteral("sCountry"), QLocale::territoryToString(locale.territory())},
        {QStringLiteral("sCurrency"), locale.currencySymbol()},
        {QStringLiteral("iCurrency"), currencyPlacement(locale)},
        {QStringLiteral("iTLZero"),
         timeFormat.startsWith(QStringLiteral("hh")) || timeFormat.startsWith(QStringLiteral("HH"))
             ? QStringLiteral("1")
             : QStringLiteral("0")},
        {QStringLiteral("sTime"), separatorOf(timeFormat, QStringLiteral(":"))},
        {QStringLiteral("sDate"), separatorOf(shortDate, QStringLiteral("/"))},
        {QStringLiteral("s1159"), locale.amText()},
        {QStringLiteral("s2359"), locale.pmText()},
        {QStringLiteral("sShortDate"), shortDate},
        {QStringLiteral("sLongDate"), locale.dateFormat(QLocale::LongFormat)},
    };
    for (int m = 1; m <= 12; ++m) {
        v.longMonthNames << locale.monthName(m, QLocale::LongFormat);
        v.shortMonthNames << locale.monthName(m, QLocale::ShortFormat);
    }
    // Sunday first, as the old platform counted.
    for (int d : {7, 1, 2, 3, 4, 5, 6}) {
        v.longDayNames << locale.dayName(d, QLocale::LongFormat);
        v.shortDayNames << locale.dayName(d, QLocale::ShortFormat);
    }
    return v;
}

const LocaleValues& LocaleProvider::current() {
    if (overridden)
        return *overridden;
    static const LocaleValues system = fromLocale(QLocale::system());
    return system;
}

void LocaleProvider::setOverride(const LocaleValues& values) {
    overridden = values;
}

void LocaleProvider::clearOverride() {
    overridden.reset();
}

QString ShortDateText(const QDate& date) {
    if (!date.isValid())
        return {};
    const QString format = LocaleProvider::current().intlValue(QStringLiteral("sShortDate"));
    return format.isEmpty() ? QLocale().toString(date, QLocale::ShortFormat)
                            : QLocale().toString(date, format);
}

QString PlaceCurrency(const QString& number, bool negative) {
    static const std::array<const char*, 4> positive = {"$n", "n$", "$ n", "n $"};
    static const std::array<const char*, 16> negativeShapes = {
        "($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
        "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
    const LocaleValues& locale = LocaleProvider::current();
    const int pattern =
        locale
            .intlValue(negative ? QStringLiteral("iNegCurr") : QStringLiteral("iCurrency"),
                       QStringLiteral("0"))
            .toInt();
    const char* shape = negative ? negativeShapes.at(std::clamp(pattern, 0, 15))
                                 : positive.at(std::clamp(pattern, 0, 3));
    const QString symbol = locale.intlValue(QStringLiteral("sCurrency"), QStringLiteral("$"));
    QString out;
    for (const char* p = shape; *p; ++p) {
        if (*p == '$')
            out += symbol;
        else if (*p == 'n')
            out += number;
        else
            out += QLatin1Char(*p);
    }
    return out;
}

QString GroupedNumberText(qint64 value) {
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

QString CurrencyText(Money amount) {
    const LocaleValues& locale = LocaleProvider::current();
    const std::int64_t cents = amount.roundedToCents().units() / 100;
    QString number = GroupedNumberText(std::llabs(cents) / 100);
    number += locale.intlValue(QStringLiteral("sDecimal"), QStringLiteral(".")) +
              QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
    return PlaceCurrency(number, cents < 0);
}

} // namespace mobrivex
