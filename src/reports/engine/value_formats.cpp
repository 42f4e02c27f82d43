/*
 * Turns numbers, money amounts and dates into report text in the user's locale. A float pattern
 * goes through fixed steps: sectionsOf splits it on unquoted ';', sectionIndexFor picks a section
 * by the value's sign, parseSection reads that section into pieces and digit counts, numberFor
 * rounds the magnitude into digit strings that fit those counts, and applySection writes the
 * digits into the pieces. DateMaskWriter reads a date mask from left to right; each element call
 * handles one token and returns its length. Its afterHour flag carries over between calls, so an
 * 'm' after an hour means minutes. Separators, the decimal point and the am/pm texts come from the
 * locale provider, each with a fixed fallback.
 */
#include "reports/engine/value_formats.h"

#include "platform/core/locale_provider.h"
#include "platform/core/rounding.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace mobrivex {

namespace {

// Looks up a setting by key in the current locale provider, passing the fallback along with the
// key.
QString intl(const char* key, const char* fallback) {
    return LocaleProvider::current().intlValue(QString::fromLatin1(key),
                                               QString::fromLatin1(fallback));
}

// Every report figure asks this; a pattern would be compiled each time.
bool hasNonZeroDigit(const QString& text) {
    // Only '1' to '9' count, so signs, points, separators and zeros are ignored: "0.00" gives
    // false, "0.01" gives true.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
}

// Puts the separator before every group of three digits counted from the right, so "1234567" gives
// "1,234,567"; three or fewer digits come back unchanged.
QString groupedDigits(const QString& digits, const QString& separator) {
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        out += digits.at(i);
        const int left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

// The time format of the locale without its time zone.
QString longTimeFormat() {
    // Removes each unquoted 't', which is the time zone field of a Qt time format. A single quote
    // switches the quoted state, so letters inside literal text are kept.
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    // simplified() closes up the space where the zone stood, so "h:mm:ss t" becomes "h:mm:ss".
    return out.simplified();
}

// A nonzero value split into sign, digit string and power of ten: 1250 gives mantissa "125" and
// exponent 3.
struct Digits {
    bool negative = false;
    QString mantissa; // significant digits, no leading zeros
    int exponent = 0; // of the first digit
};

// Up to `significant` digits of a non-zero value, trailing zeros removed.
Digits significantDigits(double value, int significant) {
    Digits d;
    d.negative = value < 0;
    // Rounds the magnitude in scientific form with significant - 1 decimals. It then takes the
    // digits before 'e' without the point, and the power after 'e'. A text such as "1.2500e+03"
    // gives "12500", which trims to "125", and exponent 3.
    const QString text =
        halfEvenText(std::fabs(value), std::chars_format::scientific, significant - 1);
    const int e = text.indexOf(QLatin1Char('e'));
    d.mantissa = text.left(e).remove(QLatin1Char('.'));
    d.exponent = text.mid(e + 1).toInt();
    // The loop keeps at least one digit, so "10000" stops at "1".
    while (d.mantissa.size() > 1 && d.mantissa.endsWith(QLatin1Char('0')))
        d.mantissa.chop(1);
    return d;
}

// ---- format patterns ---------------------------------------------------

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Splits on each ';' outside single or double quotes. The quote characters stay in the section for
// parseSection, so "0.00;(0.00);'zero'" gives three sections. A pattern without ';' gives one
// section.
QStringList sectionsOf(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// One section of a pattern, read once: its pieces and what they ask for.
struct Piece {
    enum Kind { Text, IntegerDigit, FractionDigit, DecimalPoint, Exponent };
    Kind kind;
    QString text;      // the literal, or the exponent's letter
    bool plus = false; // an exponent that shows its sign when positive
};

struct Section {
    QList<Piece> pieces;
    // These counts set how many decimals numberFor rounds to and how many zeros survive trimming.
    // Any unquoted ',' sets thousands, wherever it stands.
    int integerPlaceholders = 0;
    int integerMinimum = 0; // digits from the first '0' of the integer part
    int fractionPlaceholders = 0;
    int fractionMinimum = 0; // up to the last '0' of the fraction
    bool thousands = false;
    bool scientific = false;
    int exponentDigits = 0;
};

// An exponent needs 'E' or 'e' followed directly by '+' or '-'. An 'E' with no sign after it stays
// literal text.
bool startsExponent(const QString& s, int i) {
    return (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e')) && i + 1 < s.size() &&
           (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'));
}

// Adds to the last piece when that piece is already text, so a run of literal characters becomes
// one piece.
void addText(Section& section, QChar c) {
    if (section.pieces.isEmpty() || section.pieces.back().kind != Piece::Text)
        section.pieces.append({Piece::Text, QString()});
    section.pieces.back().text += c;
}

// Quoted text and everything after the exponent is copied as it stands.
Section parseSection(const QString& text) {
    // For "#,##0.0#" there are four integer placeholders with the first '0' at index 3, which
    // gives integerMinimum 1. The fraction has two placeholders and fractionMinimum 1. The ','
    // sets thousands but adds no piece.
    Section s;
    bool fraction = false;
    int firstZero = -1;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                addText(s, c);
        } else if (s.scientific) {
            addText(s, c);
        } else if (isQuote(c)) {
            quote = c;
        } else if (digit && fraction) {
            ++s.fractionPlaceholders;
            if (c == QLatin1Char('0'))
                s.fractionMinimum = s.fractionPlaceholders;
            s.pieces.append({Piece::FractionDigit, QString()});
        } else if (digit) {
            if (c == QLatin1Char('0') && firstZero < 0)
                firstZero = s.integerPlaceholders;
            ++s.integerPlaceholders;
            s.pieces.append({Piece::IntegerDigit, QString()});
        } else if (c == QLatin1Char('.') && !fraction) {
            fraction = true;
            s.pieces.append({Piece::DecimalPoint, QString()});
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        } else if (startsExponent(text, i)) {
            s.scientific = true;
            s.pieces.append({Piece::Exponent, QString(c), text.at(i + 1) == QLatin1Char('+')});
            // Counts the '0's after the sign as the exponent's minimum width. The --i undoes the
            // loop's step, so the first character after the zeros is read next.
            for (i += 2; i < text.size() && text.at(i) == QLatin1Char('0'); ++i)
                ++s.exponentDigits;
            --i;
        } else {
            addText(s, c);
        }
    }
    // Counts placeholders from the first '0' up to the point, so "##0" needs one digit and "#"
    // needs none.
    s.integerMinimum = firstZero < 0 ? 0 : s.integerPlaceholders - firstZero;
    return s;
}

// The rounded magnitude as integer and fraction digits without sign or point, the power of ten
// when the section is scientific, and whether every rounded digit is zero.
struct Number {
    QString integer;
    QString fraction;
    int exponent = 0;
    bool zero = true;
};

// Rounds to as many decimals as the section has fraction placeholders. Scientific sections always
// use halfEvenText and keep the exponent apart; fixed sections use the rounding asked for.
Number numberFor(double magnitude, const Section& s, TRpRounding rounding) {
    Number n;
    QString text;
    if (s.scientific) {
        text = halfEvenText(magnitude, std::chars_format::scientific, s.fractionPlaceholders);
        const int e = text.indexOf(QLatin1Char('e'));
        n.exponent = text.mid(e + 1).toInt();
        text = text.left(e);
    } else if (rounding == TRpRounding::HalfAwayFromZero) {
        text = halfAwayFromZeroText(magnitude, s.fractionPlaceholders);
    } else {
        text = halfEvenText(magnitude, std::chars_format::fixed, s.fractionPlaceholders);
    }
    const int point = text.indexOf(QLatin1Char('.'));
    n.integer = point < 0 ? text : text.left(point);
    n.fraction = point < 0 ? QString() : text.mid(point + 1);
    // zero is judged on the rounded text, so 0.004 under "0.00" counts as zero, and FormatFloat
    // then adds no minus sign.
    n.zero = !hasNonZeroDigit(text);
    // Trailing zeros are trimmed down to fractionMinimum: 1234.5 under "#,##0.0#" rounds to
    // "1234.50" and keeps "5".
    while (n.fraction.size() > s.fractionMinimum && n.fraction.endsWith(QLatin1Char('0')))
        n.fraction.chop(1);
    // A lone "0" is dropped, so "#.##" shows 0.5 as ".5". The padding below puts back the zeros
    // the pattern asks for, so "0.00" gives "0.50".
    if (n.integer == QLatin1String("0"))
        n.integer.clear();
    while (n.integer.size() < s.integerMinimum)
        n.integer.prepend(QLatin1Char('0'));
    return n;
}

// Integer digits first .. last, a thousand separator before each group of three
// when one is given.
void appendIntegerDigits(QString& out, const QString& digits, int first, int last,
                         const QString& thousand) {
    // Indexes below zero are skipped, so a slot whose range lies before the first digit writes
    // nothing. The separator test counts the digits to the right of d in the whole number, not
    // just in this range.
    for (int d = std::max(first, 0); d <= last; ++d) {
        out += digits.at(d);
        const int left = digits.size() - 1 - d;
        if (!thousand.isEmpty() && left > 0 && left % 3 == 0)
            out += thousand;
    }
}

// Writes the section with the number's digits in its placeholders; the
// integer digits that have no placeholder of their own go to the first one,
// or before the decimal point of a section that has none.
QString applySection(const Section& s, const Number& n) {
    const QString decimal = intl("sDecimal", ".");
    // The separator is fetched only when the section has a ','; otherwise the empty string turns
    // grouping off in appendIntegerDigits.
    const QString thousand = s.thousands ? intl("sThousand", ",") : QString();
    // The first slot writes digits 0 to surplus, and slot k writes digit k + surplus. With 12345
    // under "0", all five digits go into the one slot. With 5 under "##0", surplus is -2, so the
    // first two slots write nothing and the third writes "5".
    const int surplus = n.integer.size() - s.integerPlaceholders;
    QString out;
    int integerSlot = 0;
    int fractionSlot = 0;
    for (const Piece& piece : s.pieces) {
        switch (piece.kind) {
        case Piece::Text:
            out += piece.text;
            break;
        case Piece::IntegerDigit: {
            const int last = integerSlot + surplus;
            appendIntegerDigits(out, n.integer, integerSlot == 0 ? 0 : last, last, thousand);
            ++integerSlot;
            break;
        }
        case Piece::FractionDigit:
            if (fractionSlot < n.fraction.size())
                out += n.fraction.at(fractionSlot);
            ++fractionSlot;
            break;
        case Piece::DecimalPoint:
            // With no integer placeholders, as in ".00", the integer digits go before the point,
            // so 12.3 gives "12.30".
            if (s.integerPlaceholders == 0)
                appendIntegerDigits(out, n.integer, 0, n.integer.size() - 1, thousand);
            // The point is left out when every fraction digit was trimmed, so "0.##" shows 3 as
            // "3".
            if (!n.fraction.isEmpty())
                out += decimal;
            break;
        case Piece::Exponent:
            out += piece.text;
            // A negative exponent always shows '-'; a positive one shows '+' only for "E+".
            // Exponent 4 gives "E+04" under "E+00" and "E4" under "E-0".
            if (n.exponent < 0)
                out += QLatin1Char('-');
            else if (piece.plus)
                out += QLatin1Char('+');
            out += QString::number(std::abs(n.exponent))
                       .rightJustified(s.exponentDigits, QLatin1Char('0'));
            break;
        }
    }
    return out;
}

// A negative value uses the second section and a zero the third, each only when that section is
// present and non-empty; all else uses the first. The test is made on the unrounded value.
int sectionIndexFor(double value, const QStringList& sections) {
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return 1;
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return 2;
    return 0;
}

// ---- date masks ------------------------------------------------------

QString nameAt(const QStringList& names, int index, const QString& fallback) {
    // Uses the fallback when the locale's list is too short for the index.
    return index >= 0 && index < names.size() ? names.at(index) : fallback;
}

QString padded(int value, int digits) {
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

// Length of the run of one letter starting at index at, ignoring case: "ddDd" counts 4.
int runLength(const QString& mask, int at) {
    const QChar letter = mask.at(at).toLower();
    int end = at;
    while (end < mask.size() && mask.at(end).toLower() == letter)
        ++end;
    return end - at;
}

bool startsWithAt(const QString& mask, int at, const char* word) {
    return mask.mid(at).startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Holds the output and the afterHour flag between element calls. moment is held by reference, so
// it must outlive the writer.
struct DateMaskWriter {
    const QDateTime& moment;
    bool twelveHour;
    QString out;
    // Set by an hour token and kept only across '/', ':' and whitespace. So "h:mm" reads mm as
    // minutes, while "h-mm" reads it as the month.
    bool afterHour = false;

    void day(int count) {
        const QDate date = moment.date();
        const LocaleValues& locale = LocaleProvider::current();
        // Qt numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0 for the locale's lists,
        // while the QLocale fallbacks take Qt's number as it is.
        const int weekday = date.dayOfWeek() % 7; // Sunday first
        // Counts 5 and 6 write the whole short or long date, not a part of it.
        if (count == 1)
            out += QString::number(date.day());
        else if (count == 2)
            out += padded(date.day(), 2);
        else if (count == 3)
            out += nameAt(locale.shortDayNames, weekday,
                          QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat));
        else if (count == 4)
            out += nameAt(locale.longDayNames, weekday, QLocale().dayName(date.dayOfWeek()));
        else if (count == 5)
            out += shortDateText(date);
        else
            out += QLocale().toString(date, QLocale::LongFormat);
    }

    void month(int count) {
        const QDate date = moment.date();
        const LocaleValues& locale = LocaleProvider::current();
        const int index = date.month() - 1;
        if (count == 1)
            out += QString::number(date.month());
        else if (count == 2)
            out += padded(date.month(), 2);
        else if (count == 3)
            out += nameAt(locale.shortMonthNames, index,
                          QLocale().monthName(date.month(), QLocale::ShortFormat));
        else
            out += nameAt(locale.longMonthNames, index, QLocale().monthName(date.month()));
    }

    void hour(int count) {
        int h = moment.time().hour();
        // Under the twelve-hour clock 0 shows as 12 and 13 as 1. The clock is chosen once for the
        // whole mask.
        if (twelveHour) {
            h %= 12;
            if (h == 0)
                h = 12;
        }
        out += count >= 2 ? padded(h, 2) : QString::number(h);
    }

    // Returns the characters used.
    int amPm(const QString& mask, int at) {
        const bool morning = moment.time().hour() < 12;
        // For "am/pm" and "a/p", the case of the first letter sets the case of the output, so
        // "AM/PM" in the afternoon writes "PM". "ampm" uses the locale's texts instead. An 'a'
        // that matches none of these is copied as one character.
        if (startsWithAt(mask, at, "am/pm")) {
            const QString text = morning ? QStringLiteral("am") : QStringLiteral("pm");
            out += mask.at(at).isUpper() ? text.toUpper() : text;
            return 5;
        }
        if (startsWithAt(mask, at, "a/p")) {
            const QString text = morning ? QStringLiteral("a") : QStringLiteral("p");
            out += mask.at(at).isUpper() ? text.toUpper() : text;
            return 3;
        }
        if (startsWithAt(mask, at, "ampm")) {
            out += morning ? intl("s1159", "AM") : intl("s2359", "PM");
            return 4;
        }
        out += mask.at(at);
        return 1;
    }

    // Returns the characters used by the element at `at`.
    int element(const QString& mask, int at) {
        const QChar c = mask.at(at);
        const QChar lower = c.toLower();
        // Quoted text is copied without its quotes, up to the same quote character; a quote that
        // is never closed runs to the end of the mask. "'at' h" at 0 writes "at" and uses 4
        // characters.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = mask.indexOf(c, at + 1);
            const qsizetype end = close < 0 ? mask.size() : close;
            out += mask.mid(at + 1, end - at - 1);
            return static_cast<int>(end - at + (close < 0 ? 0 : 1));
        }
        if (lower == QLatin1Char('a'))
            return amPm(mask, at);
        // Every token clears afterHour. The separator cases put it back from wasAfterHour, and the
        // hour case sets it again.
        const int count = runLength(mask, at);
        const bool wasAfterHour = afterHour;
        afterHour = false;
        switch (lower.unicode()) {
        case 'c':
            out += DateTimeText(moment);
            return 1;
        case 'd':
            // Runs longer than the largest form are split, so eight d's are read as dddddd and
            // then dd.
            day(std::min(count, 6));
            return std::min(count, 6);
        case 'm':
            // One or two m's after an hour mean minutes; "mmm" after an hour is still a month
            // name.
            if (wasAfterHour && count <= 2)
                out += count == 2 ? padded(moment.time().minute(), 2)
                                  : QString::number(moment.time().minute());
            else
                month(std::min(count, 4));
            return std::min(count, 4);
        case 'y':
            // One or two y's give year % 100 as two digits. Three or more give the four-digit year
            // and use up to four letters, so five y's read as yyyy and then y.
            out += count <= 2 ? padded(moment.date().year() % 100, 2)
                              : padded(moment.date().year(), 4);
            return count <= 2 ? count : std::min(count, 4);
        case 'h':
            hour(count);
            afterHour = true;
            return std::min(count, 2);
        case 'n':
            out += count >= 2 ? padded(moment.time().minute(), 2)
                              : QString::number(moment.time().minute());
            return std::min(count, 2);
        case 's':
            out += count >= 2 ? padded(moment.time().second(), 2)
                              : QString::number(moment.time().second());
            return std::min(count, 2);
        case 'z':
            out += count >= 3 ? padded(moment.time().msec(), 3)
                              : QString::number(moment.time().msec());
            // Three or more z's give zero-padded milliseconds and use three letters; otherwise
            // each call uses one letter.
            return count >= 3 ? 3 : 1;
        case 't':
            out += count >= 2 ? LongTimeText(moment.time()) : ShortTimeText(moment.time());
            return std::min(count, 2);
        case '/':
            out += intl("sDate", "/");
            afterHour = wasAfterHour;
            return 1;
        case ':':
            out += intl("sTime", ":");
            afterHour = wasAfterHour;
            return 1;
        default:
            out += c;
            afterHour = wasAfterHour && c.isSpace();
            return 1;
        }
    }
};

} // namespace

// An invalid time gives an empty text.
QString LongTimeText(const QTime& time) {
    return time.isValid() ? QLocale().toString(time, longTimeFormat()) : QString();
}

QString ShortTimeText(const QTime& time) {
    return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
}

// Only exactly midnight drops the time, so one second past midnight still adds the long time.
QString DateTimeText(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    QString text = shortDateText(moment.date());
    if (moment.time() != QTime(0, 0))
        text += QLatin1Char(' ') + LongTimeText(moment.time());
    return text;
}

// Non-finite values give fixed words. Zero returns early because significantDigits needs a nonzero
// value.
QString GeneralFloatText(double value) {
    if (!std::isfinite(value))
        return value > 0 ? QStringLiteral("INF")
                         : (value < 0 ? QStringLiteral("-INF") : QStringLiteral("NAN"));
    if (value == 0)
        return QStringLiteral("0");
    const QString decimal = intl("sDecimal", ".");
    const Digits d = significantDigits(value, 15);
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    const int pointAt = d.exponent + 1; // digits before the decimal point
    // pointAt is the number of digits before the point. 0.0001 (exponent -4, pointAt -3) gives
    // "0.0001", 0.00001 gives "1E-5", and 1E15 (pointAt 16) gives "1E15".
    if (pointAt > 15 || pointAt < -3) {
        QString text = sign + d.mantissa.left(1);
        if (d.mantissa.size() > 1)
            text += decimal + d.mantissa.mid(1);
        return text + QLatin1Char('E') + QString::number(d.exponent);
    }
    // Below 1, the text is "0", the decimal separator, -pointAt zeros and then the mantissa.
    if (pointAt <= 0)
        return sign + QLatin1Char('0') + decimal + QString(-pointAt, QLatin1Char('0')) + d.mantissa;
    if (d.mantissa.size() <= pointAt)
        return sign + d.mantissa + QString(pointAt - d.mantissa.size(), QLatin1Char('0'));
    // 1500 (mantissa "15", pointAt 4) is padded to "1500"; 12.5 splits "125" after two digits into
    // "12.5".
    return sign + d.mantissa.left(pointAt) + decimal + d.mantissa.mid(pointAt);
}

QString currencyText(double value) {
    // Decimals come from the locale's iCurrDigits with "2" as the fallback; a text that is not a
    // number reads as 0.
    return currencyText(value, intl("iCurrDigits", "2").toInt());
}

QString currencyText(double value, int decimals) {
    // Decimals are clamped to 0..10 and only the magnitude is rounded. The sign is decided later
    // from the rounded digits, so -0.001 at two places is not shown as negative.
    const QString digits =
        halfEvenText(std::fabs(value), std::chars_format::fixed, std::clamp(decimals, 0, 10));
    const int point = digits.indexOf(QLatin1Char('.'));
    // Only the integer part is grouped: 1234567.891 at two places gives "1,234,567", the decimal
    // separator and "89".
    QString number = groupedDigits(point < 0 ? digits : digits.left(point), intl("sThousand", ","));
    if (point >= 0)
        number += intl("sDecimal", ".") + digits.mid(point + 1);
    return placeCurrency(number, value < 0 && hasNonZeroDigit(digits));
}

QString CurrencyPattern(const QString& amountPattern) {
    // Placed as the lists place it, with the currency and its blank quoted.
    const QString placed = placeCurrency(QStringLiteral("\x01"), false);
    const qsizetype amount = placed.indexOf(QLatin1Char('\x01'));
    const auto quoted = [](const QString& text) {
        return text.isEmpty() ? text : QLatin1Char('"') + text + QLatin1Char('"');
    };
    return quoted(placed.left(amount)) + amountPattern + quoted(placed.mid(amount + 1));
}

// Empty patterns, non-finite values and an empty chosen section, as in the pattern ";", all give
// the general form.
QString FormatFloat(const QString& format, double value, TRpRounding rounding) {
    if (format.isEmpty() || !std::isfinite(value))
        return GeneralFloatText(value);
    const QStringList sections = sectionsOf(format);
    const int index = sectionIndexFor(value, sections);
    const QString& section = sections.at(index);
    if (section.isEmpty())
        return GeneralFloatText(value);
    const Section parsed = parseSection(section);
    const Number number = numberFor(std::fabs(value), parsed, rounding);
    const QString text = applySection(parsed, number);
    // A minus is added only under the first section and only when the rounded number is not zero.
    // Other sections write their own signs as literal text, so -5 under "0;(0)" gives "(5)".
    if (value < 0 && index == 0 && !number.zero)
        return QLatin1Char('-') + text;
    return text;
}

QString FormatDateTimeMask(const QString& mask, const QDateTime& moment) {
    // Any am/pm form anywhere in the mask puts every hour token on the twelve-hour clock.
    const bool twelveHour = mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                            mask.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    DateMaskWriter writer{moment, twelveHour, QString()};
    // Each element call returns at least one character used, so the loop always moves forward.
    for (int at = 0; at < mask.size();)
        at += writer.element(mask, at);
    return writer.out;
}

} // namespace mobrivex
