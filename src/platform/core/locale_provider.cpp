#include "platform/core/locale_provider.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace mobrivex {

namespace {

std::optional<LocaleValues> overridden;
int changes = 0;

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The first character of a date format that is not a letter: its separator.
QString separatorOf(const QString& format, const QString& fallback) {
    for (QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

// The currency patterns of "iCurrency" and "iNegCurr": '$' the currency
// string, 'n' the number.
constexpr std::array<const char*, 4> PositiveShapes = {"$n", "n$", "$ n", "n $"};
constexpr std::array<const char*, 16> NegativeShapes = {
    "($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
    "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};

QString shaped(const char* shape, const QString& number, const QString& symbol) {
    QString out;
    out.reserve(number.size() + symbol.size() + 4);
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

// The pattern the locale writes an amount in, as the index of its shape; the
// fallback when it is none of them. Any space counts as a blank, and the
// minus sign as '-'.
template <size_t N>
int shapeIndexOf(const QString& written, const std::array<const char*, N>& shapes,
                 const QLocale& locale, int fallback) {
    const auto plain = [](QString text) {
        for (QChar& c : text) {
            if (c.isSpace())
                c = QLatin1Char(' ');
            else if (c == QChar(0x2212))
                c = QLatin1Char('-');
        }
        return text;
    };
    const QString text = plain(written);
    // The amount 1 with two decimals, or with none where the currency has none.
    for (const QString& number : {locale.toString(1.0, 'f', 2), locale.toString(1.0, 'f', 0)}) {
        for (size_t i = 0; i < N; ++i) {
            if (plain(shaped(shapes.at(i), number, locale.currencySymbol())) == text)
                return static_cast<int>(i);
        }
    }
    return fallback;
}

} // namespace

namespace {

// The values each category of the locale gives.
void takeNumbers(LocaleValues& v, const QLocale& locale) {
    v.intl[QStringLiteral("sDecimal")] = locale.decimalPoint();
    v.intl[QStringLiteral("sThousand")] = locale.groupSeparator();
}

void takeMoney(LocaleValues& v, const QLocale& locale) {
    const int positiveShape = shapeIndexOf(locale.toCurrencyString(1.0), PositiveShapes, locale, 0);
    // A pattern of none of the shapes puts the minus sign before the amount.
    const int negativeShape = shapeIndexOf(locale.toCurrencyString(-1.0), NegativeShapes, locale,
                                           std::array{1, 5, 9, 8}.at(positiveShape));
    v.intl[QStringLiteral("iCurrDigits")] = QStringLiteral("2");
    v.intl[QStringLiteral("iNegCurr")] = QString::number(negativeShape);
    v.intl[QStringLiteral("sCurrency")] = locale.currencySymbol();
    v.intl[QStringLiteral("iCurrency")] = QString::number(positiveShape);
}

void takeDates(LocaleValues& v, const QLocale& locale) {
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    v.intl[QStringLiteral("iTLZero")] =
        timeFormat.startsWith(QStringLiteral("hh")) || timeFormat.startsWith(QStringLiteral("HH"))
            ? QStringLiteral("1")
            : QStringLiteral("0");
    v.intl[QStringLiteral("sTime")] = separatorOf(timeFormat, QStringLiteral(":"));
    v.intl[QStringLiteral("sDate")] = separatorOf(shortDate, QStringLiteral("/"));
    v.intl[QStringLiteral("s1159")] = locale.amText();
    v.intl[QStringLiteral("s2359")] = locale.pmText();
    v.intl[QStringLiteral("sShortDate")] = shortDate;
    v.intl[QStringLiteral("sLongDate")] = locale.dateFormat(QLocale::LongFormat);
    v.longMonthNames.clear();
    v.shortMonthNames.clear();
    v.longDayNames.clear();
    v.shortDayNames.clear();
    for (int m = 1; m <= 12; ++m) {
        v.longMonthNames << locale.monthName(m, QLocale::LongFormat);
        v.shortMonthNames << locale.monthName(m, QLocale::ShortFormat);
    }
    // Sunday first, as the old platform counted.
    for (int d : {7, 1, 2, 3, 4, 5, 6}) {
        v.longDayNames << locale.dayName(d, QLocale::LongFormat);
        v.shortDayNames << locale.dayName(d, QLocale::ShortFormat);
    }
    v.dateLocale = locale;
}

void takeMeasurement(LocaleValues& v, const QLocale& locale) {
    v.measurement = locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("1")
                                                                            : QStringLiteral("0");
}

void takePaper(LocaleValues& v, const QLocale& locale) {
    v.letterPaper =
        locale.territory() == QLocale::UnitedStates || locale.territory() == QLocale::Canada;
    v.intl[QStringLiteral("sCountry")] = QLocale::territoryToString(locale.territory());
}

// The locale the C library takes for a category; with none chosen, or one
// Qt does not know, the US forms the program was written in.
QLocale categoryLocale(const char* category) {
    QString name;
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    const QLocale locale(name);
    return name.isEmpty() || locale.language() == QLocale::C
               ? QLocale(QLocale::English, QLocale::UnitedStates)
               : locale;
}

} // namespace

LocaleValues LocaleProvider::fromLocale(const QLocale& locale) {
    LocaleValues v;
    v.intl[QStringLiteral("sList")] = QStringLiteral(",");
    takeNumbers(v, locale);
    takeMoney(v, locale);
    takeDates(v, locale);
    takeMeasurement(v, locale);
    takePaper(v, locale);
    return v;
}

LocaleValues LocaleProvider::fromSystem() {
    // Qt's own system locale is no help here: it takes its language from
    // LC_MESSAGES and LANGUAGE, and Qt's "C" writes dates day first.
    LocaleValues v = fromLocale(categoryLocale("LC_TIME"));
    takeNumbers(v, categoryLocale("LC_NUMERIC"));
    takeMoney(v, categoryLocale("LC_MONETARY"));
    takeMeasurement(v, categoryLocale("LC_MEASUREMENT"));
    takePaper(v, categoryLocale("LC_PAPER"));
    return v;
}

namespace {

// Read once, as the C library reads the environment once at start.
std::optional<LocaleValues> systemValues;

} // namespace

const LocaleValues& LocaleProvider::current() {
    if (overridden)
        return *overridden;
    if (!systemValues)
        systemValues = fromSystem();
    return *systemValues;
}

void LocaleProvider::setOverride(const LocaleValues& values) {
    overridden = values;
    ++changes;
}

void LocaleProvider::clearOverride() {
    overridden.reset();
    systemValues.reset();
    ++changes;
}

int LocaleProvider::generation() {
    return changes;
}

namespace {

// Which of the month, day and year runs comes first, second, third: 0 month,
// 1 day, 2 year.
std::optional<std::array<int, 3>> dateOrderOf(const QString& format) {
    std::array<qsizetype, 3> at = {format.indexOf(QLatin1Char('M'), 0, Qt::CaseInsensitive),
                                   format.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive),
                                   format.indexOf(QLatin1Char('y'), 0, Qt::CaseInsensitive)};
    // A long month run of the entry fields' pictures is spelt 'n'.
    if (at[0] < 0)
        at[0] = format.indexOf(QLatin1Char('n'), 0, Qt::CaseInsensitive);
    if (std::any_of(at.begin(), at.end(), [](qsizetype i) { return i < 0; }))
        return std::nullopt;
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&at](int a, int b) { return at[a] < at[b]; });
    return order;
}

int dateRunKind(QChar c) {
    switch (c.toLower().unicode()) {
    case 'm':
        return 0;
    case 'd':
        return 1;
    case 'y':
        return 2;
    default:
        return -1;
    }
}

} // namespace

QString inDateOrder(const QString& monthFirst, const QString& shortDateFormat) {
    const auto order = dateOrderOf(shortDateFormat);
    if (!order)
        return monthFirst;
    // The text cut into its date runs and what stands between them.
    struct Piece {
        QString text;
        int kind = -1;
    };
    std::vector<Piece> pieces;
    for (QChar c : monthFirst) {
        const int kind = dateRunKind(c);
        if (pieces.empty() || kind != pieces.back().kind)
            pieces.push_back({QString(), kind});
        pieces.back().text += c;
    }
    std::vector<Piece> runs;
    for (const Piece& piece : pieces) {
        if (piece.kind >= 0)
            runs.push_back(piece);
    }
    std::stable_sort(runs.begin(), runs.end(), [&order](const Piece& a, const Piece& b) {
        const auto rank = [&order](int kind) {
            return std::find(order->begin(), order->end(), kind) - order->begin();
        };
        return rank(a.kind) < rank(b.kind);
    });
    QString out;
    size_t next = 0;
    for (const Piece& piece : pieces)
        out += piece.kind >= 0 ? runs.at(next++).text : piece.text;
    return out;
}

namespace {

QString inLocaleOrder(const QString& monthFirst) {
    return inDateOrder(monthFirst, LocaleProvider::current().intlValue(QStringLiteral("sShortDate"),
                                                                       QStringLiteral("M/d/yy")));
}

} // namespace

QString localeDatePattern(const QString& monthFirst) {
    return inLocaleOrder(monthFirst)
        .replace(QLatin1Char('/'),
                 LocaleProvider::current().intlValue(QStringLiteral("sDate"), QStringLiteral("/")));
}

QString localeDateOrder() {
    return inLocaleOrder(QStringLiteral("mdy"));
}

namespace {

// A date format cut into its fields (runs of one letter) and the text
// between them, quoted text kept with its quotes.
struct FormatPiece {
    QChar field; // the letter, or none for text
    QString text;
};

std::vector<FormatPiece> formatPieces(const QString& format) {
    std::vector<FormatPiece> pieces;
    const auto addText = [&pieces](const QString& text) {
        if (pieces.empty() || !pieces.back().field.isNull())
            pieces.push_back({QChar(), QString()});
        pieces.back().text += text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            addText(format.mid(i, end - i));
            i = end;
        } else if (isAsciiLetter(c)) {
            qsizetype run = 1;
            while (i + run < format.size() && format.at(i + run) == c)
                ++run;
            pieces.push_back({c, format.mid(i, run)});
            i += run;
        } else {
            addText(QString(c));
            ++i;
        }
    }
    return pieces;
}

// The width of the format's day ('d') or month ('M') run written in
// digits; 0 where it writes none.
int numericRunWidth(const QString& format, QChar letter) {
    for (const FormatPiece& piece : formatPieces(format)) {
        if (piece.field == letter && piece.text.size() <= 2)
            return static_cast<int>(piece.text.size());
    }
    return 0;
}

} // namespace

QString shortDatePattern(const QString& monthFirst) {
    const QString format = LocaleProvider::current().intlValue(QStringLiteral("sShortDate"));
    QString pattern;
    for (FormatPiece piece : formatPieces(localeDatePattern(monthFirst))) {
        if (!piece.field.isNull() && piece.text.size() <= 2) {
            if (const int width = numericRunWidth(format, piece.field))
                piece.text = QString(width, piece.field);
        }
        pattern += piece.text;
    }
    return pattern;
}

QString dateInText(const QDate& date) {
    if (!date.isValid())
        return {};
    return LocaleProvider::current().dateLocale.toString(
        date, shortDatePattern(QStringLiteral("M/d/yyyy")));
}

namespace {

// The day and month of the long date format, with what stands between
// them, and the month as its short name: "d. MMM" of "dddd, d. MMMM yyyy".
// A word that ends the day or month ("d日") stays; a month written first
// takes a day of two digits, as the US label shows "Jun 05".
QString monthDayFormat(const QString& longFormat) {
    const std::vector<FormatPiece> pieces = formatPieces(longFormat);
    const auto find = [&pieces](QChar field, qsizetype widest) {
        const auto at = std::find_if(pieces.begin(), pieces.end(), [&](const FormatPiece& p) {
            return p.field == field && p.text.size() <= widest;
        });
        return at == pieces.end() ? -1 : at - pieces.begin();
    };
    const qsizetype day = find(QLatin1Char('d'), 2);
    const qsizetype month = find(QLatin1Char('M'), 4);
    if (day < 0 || month < 0)
        return QStringLiteral("MMM dd");
    const auto written = [&](qsizetype at) {
        if (at == month)
            return pieces.at(at).text.size() >= 3 ? QStringLiteral("MMM") : pieces.at(at).text;
        return month < day ? QStringLiteral("dd") : pieces.at(at).text;
    };
    const qsizetype first = std::min(day, month);
    const qsizetype second = std::max(day, month);
    QString between;
    for (qsizetype at = first + 1; at < second; ++at) {
        if (!pieces.at(at).field.isNull()) {
            between = QStringLiteral(" ");
            break;
        }
        between += pieces.at(at).text;
    }
    QString after;
    if (second + 1 < static_cast<qsizetype>(pieces.size()) &&
        pieces.at(second + 1).field.isNull()) {
        const QString& text = pieces.at(second + 1).text;
        for (QChar c : text) {
            if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('\''))
                break;
            after += c;
        }
    }
    return written(first) + between + written(second) + after;
}

} // namespace

QString monthNameDayText(const QDate& date) {
    if (!date.isValid())
        return {};
    const QLocale& locale = LocaleProvider::current().dateLocale;
    return locale.toString(date, monthDayFormat(locale.dateFormat(QLocale::LongFormat)));
}

namespace {

// A short date format ("M/d/yy", "dd.MM.yyyy", "d MMM yyyy") written
// straight: a list shows its dates by the thousand, and the locale reads its
// format anew for each. Formats with other fields or quoted text, and
// locales with other digits than 0 to 9, are left to the locale.
class ShortDateFormat {
public:
    // The date's text, or none when the locale must write it.
    std::optional<QString> text(const QDate& date, const QString& format) {
        const QLocale& locale = LocaleProvider::current().dateLocale;
        if (format != format_ || locale != locale_)
            parse(format, locale);
        if (!plain_ || date.year() < 1 || date.year() > 9999)
            return std::nullopt;
        QString out;
        out.reserve(32);
        const auto put = [&out](int value, int width) {
            char16_t digits[4];
            int count = 0;
            do {
                digits[count++] = static_cast<char16_t>(u'0' + value % 10);
                value /= 10;
            } while (value > 0 && count < 4);
            for (; count < width; ++count)
                digits[count] = u'0';
            while (count > 0)
                out += QChar(digits[--count]);
        };
        for (const Token& token : tokens_) {
            switch (token.kind) {
            case 'd':
                if (token.width <= 2)
                    put(date.day(), token.width);
                else
                    out +=
                        names_.at(token.width == 3 ? ShortDays : LongDays).at(date.dayOfWeek() - 1);
                break;
            case 'M':
                if (token.width <= 2)
                    put(date.month(), token.width);
                else
                    out +=
                        names_.at(token.width == 3 ? ShortMonths : LongMonths).at(date.month() - 1);
                break;
            case 'y':
                put(token.width == 2 ? date.year() % 100 : date.year(), token.width);
                break;
            default:
                out += QChar(token.literal);
            }
        }
        return out;
    }

private:
    struct Token {
        char kind = 0; // 'd', 'M', 'y', or 0 for a literal
        int width = 0;
        char16_t literal = 0;
    };
    enum Names { ShortDays, LongDays, ShortMonths, LongMonths };

    void parse(const QString& format, const QLocale& locale) {
        format_ = format;
        locale_ = locale;
        tokens_.clear();
        plain_ = locale.zeroDigit() == QLatin1String("0") && format.size() <= 64;
        for (qsizetype i = 0; plain_ && i < format.size();) {
            const QChar c = format.at(i);
            qsizetype run = 1;
            while (i + run < format.size() && format.at(i + run) == c)
                ++run;
            if (c == QLatin1Char('d') || c == QLatin1Char('M')) {
                plain_ = run <= 4;
                tokens_.push_back({static_cast<char>(c.unicode()), static_cast<int>(run), 0});
            } else if (c == QLatin1Char('y')) {
                plain_ = run == 2 || run == 4;
                tokens_.push_back({'y', static_cast<int>(run), 0});
            } else if (c.isLetter() || c == QLatin1Char('\'') || c.isSurrogate()) {
                plain_ = false;
            } else {
                for (qsizetype k = 0; k < run; ++k)
                    tokens_.push_back({0, 0, c.unicode()});
            }
            i += run;
        }
        names_ = {QStringList(), QStringList(), QStringList(), QStringList()};
        for (int day = 1; plain_ && day <= 7; ++day) {
            names_[ShortDays] << locale.dayName(day, QLocale::ShortFormat);
            names_[LongDays] << locale.dayName(day, QLocale::LongFormat);
        }
        for (int month = 1; plain_ && month <= 12; ++month) {
            names_[ShortMonths] << locale.monthName(month, QLocale::ShortFormat);
            names_[LongMonths] << locale.monthName(month, QLocale::LongFormat);
        }
    }

    QString format_;
    QLocale locale_;
    bool plain_ = false;
    std::vector<Token> tokens_;
    std::array<QStringList, 4> names_;
};

} // namespace

QString shortDateText(const QDate& date) {
    if (!date.isValid())
        return {};
    const QString format = LocaleProvider::current().intlValue(QStringLiteral("sShortDate"));
    const QLocale& locale = LocaleProvider::current().dateLocale;
    if (format.isEmpty())
        return locale.toString(date, QLocale::ShortFormat);
    thread_local ShortDateFormat written;
    if (auto text = written.text(date, format))
        return *std::move(text);
    return locale.toString(date, format);
}

QString placeCurrency(const QString& number, bool negative) {
    const LocaleValues& locale = LocaleProvider::current();
    const int pattern =
        locale
            .intlValue(negative ? QStringLiteral("iNegCurr") : QStringLiteral("iCurrency"),
                       QStringLiteral("0"))
            .toInt();
    const char* shape = negative ? NegativeShapes.at(std::clamp(pattern, 0, 15))
                                 : PositiveShapes.at(std::clamp(pattern, 0, 3));
    return shaped(shape, number,
                  locale.intlValue(QStringLiteral("sCurrency"), QStringLiteral("$")));
}

namespace {

// The digits of the magnitude with the separator between thousands, after
// the prefix, in one string.
QString groupedDigits(const QString& prefix, quint64 magnitude, const QString& separator,
                      const QString& suffix = QString()) {
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    QString out;
    out.reserve(prefix.size() + count + (count - 1) / 3 * separator.size() + suffix.size());
    out += prefix;
    for (int i = count - 1; i >= 0; --i) {
        out += QChar(digits[i]);
        if (i > 0 && i % 3 == 0)
            out += separator;
    }
    out += suffix;
    return out;
}

quint64 magnitudeOf(qint64 value) {
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

} // namespace

QString groupedNumberText(qint64 value) {
    const QString separator =
        LocaleProvider::current().intlValue(QStringLiteral("sThousand"), QStringLiteral(","));
    return groupedDigits(value < 0 ? QStringLiteral("-") : QString(), magnitudeOf(value),
                         separator);
}

QString currencyText(Money amount) {
    const LocaleValues& locale = LocaleProvider::current();
    const std::int64_t cents = amount.roundedToCents().units() / 100;
    const quint64 magnitude = magnitudeOf(cents);
    const char16_t hundredths[2] = {static_cast<char16_t>(u'0' + magnitude % 100 / 10),
                                    static_cast<char16_t>(u'0' + magnitude % 10)};
    const QString number =
        groupedDigits(QString(), magnitude / 100,
                      locale.intlValue(QStringLiteral("sThousand"), QStringLiteral(",")),
                      locale.intlValue(QStringLiteral("sDecimal"), QStringLiteral(".")) +
                          QString(reinterpret_cast<const QChar*>(hundredths), 2));
    return placeCurrency(number, cents < 0);
}

} // namespace mobrivex
