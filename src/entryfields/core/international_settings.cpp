/*
 * Holds the locale-dependent settings of the entry fields and converts dates and times to and from
 * text through picture strings. A picture marks each part by runs of letters in either case: m
 * month number, n month name, d day, w weekday name, y year, and h, m, s and t for hours, minutes,
 * seconds and AM/PM; long date pictures also use f, g and h for up to three quoted literals.
 * readValues fills the settings from LocaleValues, normalizing the short date separator to '/' and
 * renaming long d and m runs to w and n. Parsing reads the first run of each letter, while display
 * fills every run. shared() keeps one instance and rebuilds it whenever LocaleProvider's
 * generation changes.
 */
#include "entryfields/core/international_settings.h"

#include "entryfields/core/character_sets.h"
#include "platform/core/locale_provider.h"

#include <optional>

namespace mobrivex {

namespace {

// Caps on setting texts; a longer currency symbol is cut to its first 5 characters.
constexpr int MaxCurrencyLength = 5;
constexpr int MaxAmPmLength = 5;
constexpr int MaxQuotedLength = 5;
constexpr int MaxLongDateLength = 39;
constexpr int MaxShortDateLength = 29;

struct Run {
    // A start of -1 marks a run that was not found.
    qsizetype start = -1;
    qsizetype length = 0;
    bool exists() const { return start >= 0; }
};

bool isLetterOf(QChar c, char letter) {
    return c.toLower() == QLatin1Char(letter);
}

// Every run of a picture letter (either case), left to right.
QList<Run> runsOf(const QString& picture, char letter) {
    QList<Run> runs;
    for (qsizetype i = 0; i < picture.size();) {
        if (!isLetterOf(picture.at(i), letter)) {
            ++i;
            continue;
        }
        Run run{i, 0};
        while (i < picture.size() && isLetterOf(picture.at(i), letter))
            ++i;
        run.length = i - run.start;
        runs.append(run);
    }
    return runs;
}

// The first run of a picture letter, either case.
Run findRun(const QString& picture, char letter) {
    const QList<Run> runs = runsOf(picture, letter);
    return runs.isEmpty() ? Run{} : runs.first();
}

QString runText(const QString& text, Run run) {
    return text.mid(run.start, run.length);
}

bool isBlankRun(const QString& text, Run run) {
    return runText(text, run).trimmed().isEmpty();
}

// A run read as a number with its blanks ignored; -1 when blank or not a number.
int runNumber(const QString& text, Run run) {
    // Blanks anywhere in the run are removed before reading, so " 7" gives 7. An all-blank run
    // gives -1, which the date and time checks then reject.
    QString digits = runText(text, run);
    digits.remove(QLatin1Char(' '));
    std::int32_t value = 0;
    if (digits.isEmpty() || !StrToLong(digits, value))
        return -1;
    return value;
}

// A missing or non-numeric setting gives no value, and each caller supplies its default with
// value_or.
std::optional<int> settingNumber(const LocaleValues& values, const char* key) {
    bool ok = false;
    const int n = values.intlValue(QLatin1String(key)).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QChar settingChar(const LocaleValues& values, const char* key, QChar fallback) {
    const QString s = values.intlValue(QLatin1String(key));
    // An empty setting uses the fallback; a longer one keeps only its first character.
    return s.isEmpty() ? fallback : s.at(0);
}

QString settingText(const LocaleValues& values, const char* key, const QString& fallback,
                    int maxLength) {
    // The fallback applies only when the key is absent. A key present but empty stays empty; an
    // empty AM or PM text, for instance, turns off the AM/PM part in DefaultTimePicture.
    const QString s =
        values.intl.contains(QLatin1String(key)) ? values.intlValue(QLatin1String(key)) : fallback;
    return s.left(maxLength);
}

// Replaces each run of three or more of `from` (either case) by `to`.
void renameLongRuns(QString& picture, char from, char to) {
    // Runs keep their length, and the replacement letter is lower case, so "dddd" becomes "wwww"
    // and "MMM" becomes "nnn".
    for (const Run run : runsOf(picture, from)) {
        if (run.length >= 3)
            picture.replace(run.start, run.length, QString(run.length, QLatin1Char(to)));
    }
}

// A number written into its run from the right; positions left of its digits
// show '0' where the picture letter is lower case, else a blank.
void fillNumber(QString& out, const QString& picture, Run run, int value) {
    QString digits = QString::number(value);
    if (digits.size() > run.length)
        digits = digits.right(run.length);
    const qsizetype pad = run.length - digits.size();
    for (qsizetype k = 0; k < run.length; ++k) {
        const qsizetype pos = run.start + k;
        if (k >= pad)
            out[pos] = digits.at(k - pad);
        else
            out[pos] = picture.at(pos).isLower() ? QLatin1Char('0') : QLatin1Char(' ');
    }
}

// The text is padded with blanks or cut to the run's length; "September" in a 4-wide run shows
// "Sept".
void fillText(QString& out, Run run, const QString& text, bool upper) {
    const QString shown =
        (upper ? text.toUpper() : text).leftJustified(run.length, QLatin1Char(' '), true);
    for (qsizetype k = 0; k < run.length; ++k)
        out[run.start + k] = shown.at(k);
}

void blankRun(QString& out, Run run) {
    for (qsizetype k = 0; k < run.length; ++k)
        out[run.start + k] = QLatin1Char(' ');
}

// Every run of a letter in the picture, each run filled by `fill`.
template <typename Fill> void forEachRun(const QString& picture, char letter, Fill fill) {
    for (const Run run : runsOf(picture, letter))
        fill(run);
}

// Every run of a letter filled with a number, or blank when there is none.
void fillNumberRuns(QString& out, const QString& picture, char letter, int value, bool known) {
    forEachRun(picture, letter, [&](Run run) {
        if (known)
            fillNumber(out, picture, run, value);
        else
            blankRun(out, run);
    });
}

bool isNameLetter(QChar c) {
    return isLetterOf(c, 'n') || isLetterOf(c, 'w');
}

// Pack: blanks inside name runs go, and a blank 't' position after a blank.
QString packText(const QString& picture, const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar p = picture.at(i);
        const bool blank = text.at(i) == QLatin1Char(' ');
        if (blank && isNameLetter(p))
            continue;
        if (blank && p == QLatin1Char('t') && !out.isEmpty() && out.back() == QLatin1Char(' '))
            continue;
        out.append(text.at(i));
    }
    return out;
}

// The picture with each run of `letter` widened or narrowed to `width`.
QString resizeRuns(const QString& picture, char letter, int width) {
    // Each run becomes `width` copies of its first character, keeping its case; "M/d/yy" with 'd'
    // and width 2 gives "M/dd/yy".
    QString out = picture;
    const QList<Run> runs = runsOf(picture, letter);
    // From the right, so that the runs still to do keep their places.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run)
        out.replace(run->start, run->length, QString(width, picture.at(run->start)));
    return out;
}

} // namespace

// Built-in English names, replaced by readValues only when the locale supplies exactly 12 month
// names or 7 day names.
TFldIntlSup::TFldIntlSup() {
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    for (const char* m : months)
        MonthNames << QLatin1String(m);
    for (const char* d : days)
        DayNames << QLatin1String(d);
}

TFldIntlSup::TFldIntlSup(const LocaleValues& values) : TFldIntlSup() {
    readValues(values);
}

// The first call, and any call after LocaleProvider::generation() changes, rebuilds the settings
// from LocaleProvider::current(); every other call returns the existing object.
const TFldIntlSup& TFldIntlSup::shared() {
    static std::optional<TFldIntlSup> slot;
    static int readAt = 0;
    if (!slot || readAt != LocaleProvider::generation()) {
        slot.emplace(LocaleProvider::current());
        readAt = LocaleProvider::generation();
    }
    return *slot;
}

void TFldIntlSup::readValues(const LocaleValues& values) {
    DecimalChar = settingChar(values, "sDecimal", QLatin1Char('.'));
    CommaChar = settingChar(values, "sThousand", QLatin1Char(','));
    CurrencyDigits = settingNumber(values, "iCurrDigits").value_or(2);
    NegCurrencyFormat = settingNumber(values, "iNegCurr").value_or(0);
    ListChar = settingChar(values, "sList", QLatin1Char(','));
    Country = settingText(values, "sCountry", QString(), 255);
    const QString currency =
        settingText(values, "sCurrency", QStringLiteral("$"), MaxCurrencyLength);
    CurrencyLtStr = currency;
    CurrencyRtStr = currency;
    CurrencyFormat = settingNumber(values, "iCurrency").value_or(0);
    // iCurrency 2 puts a blank after the left symbol and 3 puts one before the right symbol, so
    // "$" becomes "$ " or " $", still cut to 5 characters.
    if (CurrencyFormat == 2)
        CurrencyLtStr = (currency + QLatin1Char(' ')).left(MaxCurrencyLength);
    else if (CurrencyFormat == 3)
        CurrencyRtStr = (QLatin1Char(' ') + currency).left(MaxCurrencyLength);
    TwelveHourLeadingZero = settingNumber(values, "iTLZero").value_or(0) != 0;
    TimeSep = settingChar(values, "sTime", QLatin1Char(':'));
    DateSlash = settingChar(values, "sDate", QLatin1Char('/'));
    AmText = settingText(values, "s1159", QStringLiteral("AM"), MaxAmPmLength);
    PmText = settingText(values, "s2359", QStringLiteral("PM"), MaxAmPmLength);
    ShortDatePicture =
        settingText(values, "sShortDate", QStringLiteral("MM/dd/yy"), MaxShortDateLength);
    // The picture is stored with '/' as its separator; DayNumberToDateString swaps DateSlash back
    // in, and parsing reads only the runs. With sDate '.', "dd.MM.yyyy" is stored as "dd/MM/yyyy".
    ShortDatePicture.replace(DateSlash, QLatin1Char('/'));
    renameLongRuns(ShortDatePicture, 'd', 'w');
    renameLongRuns(ShortDatePicture, 'm', 'n');
    LongDatePicture = settingText(values, "sLongDate", QStringLiteral("dddd, MMMM dd, yyyy"), 255);
    prepareLongDatePicture();
    if (values.longMonthNames.size() == 12)
        MonthNames = values.longMonthNames;
    if (values.longDayNames.size() == 7)
        DayNames = values.longDayNames;
}

// Up to three quoted texts, each cut to 5 characters, are stored in QuotedTexts and replaced by f,
// g or h runs of their length, so letters inside quotes are never read as date parts. A fourth
// quote and later are copied as they stand, and an unclosed quote runs to the end. "dddd, d 'de'
// MMMM" becomes "wwww, d ff nnnn".
void TFldIntlSup::prepareLongDatePicture() {
    static const char quotedLetters[] = {'f', 'g', 'h'};
    QString picture;
    int slot = 0;
    for (qsizetype i = 0; i < LongDatePicture.size(); ++i) {
        const QChar c = LongDatePicture.at(i);
        if (c != QLatin1Char('\'') || slot >= 3) {
            picture.append(c);
            continue;
        }
        qsizetype close = LongDatePicture.indexOf(QLatin1Char('\''), i + 1);
        if (close < 0)
            close = LongDatePicture.size();
        const QString quoted = LongDatePicture.mid(i + 1, close - i - 1).left(MaxQuotedLength);
        QuotedTexts.at(slot) = quoted;
        picture.append(QString(quoted.size(), QLatin1Char(quotedLetters[slot])));
        ++slot;
        i = close;
    }
    renameLongRuns(picture, 'd', 'w');
    renameLongRuns(picture, 'm', 'n');
    // After each ',' or '.' that is not followed by a blank, one is inserted; the loop then steps
    // onto the inserted blank.
    for (qsizetype i = 0; i + 1 < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if ((c == QLatin1Char(',') || c == QLatin1Char('.')) &&
            picture.at(i + 1) != QLatin1Char(' '))
            picture.insert(i + 1, QLatin1Char(' '));
    }
    // The picture is cut to 39 characters only after all the insertions above.
    LongDatePicture = picture.left(MaxLongDateLength);
}

bool TFldIntlSup::DateStringToDMY(const QString& picture, const QString& text, DMY& date,
                                  int epoch) const {
    // Text and picture must have the same length, since runs are read at the picture's positions.
    if (text.size() != picture.size())
        return false;
    const DMY today = DayNumberToDMY(Today());
    int month = today.month;
    const Run nameRun = findRun(picture, 'n');
    const Run monthRun = findRun(picture, 'm');
    // A part missing from the picture takes a default: today's month, day 1 or today's year.
    if (nameRun.exists()) {
        month = -1;
        const QString typed = runText(text, nameRun).toUpper();
        for (int m = 0; m < MonthNames.size(); ++m) {
            const QString name =
                MonthNames.at(m).toUpper().leftJustified(nameRun.length, QLatin1Char(' '), true);
            if (!typed.trimmed().isEmpty() && typed == name) {
                month = m + 1;
                break;
            }
        }
    } else if (monthRun.exists()) {
        month = runNumber(text, monthRun);
    }
    const Run dayRun = findRun(picture, 'd');
    const Run yearRun = findRun(picture, 'y');
    const int day = dayRun.exists() ? runNumber(text, dayRun) : 1;
    const int year = yearRun.exists() ? runNumber(text, yearRun) : today.year;
    // `date` is filled even when the check fails, with the year expanded through the epoch;
    // callers must test the return value.
    date = {day, month, ExpandYear(year, epoch)};
    // Validity is checked on the year as typed, together with the epoch.
    return IsValidDate(day, month, year, epoch);
}

DayNumber TFldIntlSup::DateStringToDayNumber(const QString& picture, const QString& text,
                                             int epoch) const {
    DMY date;
    // A text that does not form a valid date gives NoDate.
    if (!DateStringToDMY(picture, text, date, epoch))
        return NoDate;
    return DMYToDayNumber(date.day, date.month, date.year, epoch);
}

bool TFldIntlSup::IsDateBlank(const QString& picture, const QString& text) const {
    // Only the first run of each letter is checked; a picture without any of these letters counts
    // as blank.
    for (char letter : {'m', 'n', 'd', 'y'}) {
        const Run run = findRun(picture, letter);
        if (run.exists() && !isBlankRun(text, run))
            return false;
    }
    return true;
}

QString TFldIntlSup::DayNumberToDateString(const QString& picture, DayNumber julian,
                                           bool pack) const {
    QString out = picture;
    out.replace(QLatin1Char('/'), DateSlash);
    const DMY date = DayNumberToDMY(julian);
    // A day number whose DMY has year 0 counts as unknown: every part run is blanked and the
    // literals stay.
    const bool known = date.year != 0;
    auto number = [&](char letter, int value) {
        fillNumberRuns(out, picture, letter, value, known);
    };
    auto name = [&](char letter, const QString& value) {
        forEachRun(picture, letter, [&](Run run) {
            if (known)
                fillText(out, run, value, picture.at(run.start).isUpper());
            else
                blankRun(out, run);
        });
    };
    number('m', date.month);
    number('d', date.day);
    number('y', date.year);
    // QList::value gives an empty name for an index out of range; DayNames starts with Sunday in
    // the default list.
    name('n', known ? MonthNames.value(date.month - 1) : QString());
    name('w', known ? DayNames.value(DayOfWeek(julian)) : QString());
    static const char quotedLetters[] = {'f', 'g', 'h'};
    // The quoted literals are filled whether or not the date is known.
    for (int s = 0; s < 3; ++s) {
        forEachRun(picture, quotedLetters[s],
                   [&](Run run) { fillText(out, run, QuotedTexts.at(s), false); });
    }
    return pack ? packText(picture, out) : out;
}

bool TFldIntlSup::TimeStringToHMS(const QString& picture, const QString& text, HMS& time) const {
    if (text.size() != picture.size())
        return false;
    // A part missing from the picture counts as 0, and a blank one reads as -1.
    auto part = [&](char letter) {
        const Run run = findRun(picture, letter);
        return run.exists() ? runNumber(text, run) : 0;
    };
    int hours = part('h');
    const int minutes = part('m');
    const int seconds = part('s');
    const Run ampm = findRun(picture, 't');
    // AM/PM applies only when the picture has a 't' run and both texts are set. Trailing blanks
    // are dropped and the typed text is compared, ignoring case, with each text cut to the run's
    // width. Hours must be 1 to 12: 12 AM gives 0, 1 PM gives 13 and 12 PM stays 12.
    if (ampm.exists() && !AmText.isEmpty() && !PmText.isEmpty()) {
        QString typed = runText(text, ampm);
        while (typed.endsWith(QLatin1Char(' ')))
            typed.chop(1);
        const bool pm =
            !typed.isEmpty() && typed.compare(PmText.left(ampm.length), Qt::CaseInsensitive) == 0;
        const bool am =
            !typed.isEmpty() && typed.compare(AmText.left(ampm.length), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || hours < 1 || hours > 12)
            return false;
        if (pm && hours < 12)
            hours += 12;
        else if (!pm && hours == 12)
            hours = 0;
    }
    time = {hours, minutes, seconds};
    return IsValidTime(hours, minutes, seconds);
}

SecondsOfDay TFldIntlSup::TimeStringToSeconds(const QString& picture, const QString& text) const {
    HMS time;
    // A text that does not form a valid time gives NoTime.
    if (!TimeStringToHMS(picture, text, time))
        return NoTime;
    return HMSToSeconds(time.hours, time.minutes, time.seconds);
}

bool TFldIntlSup::IsTimeBlank(const QString& picture, const QString& text) const {
    for (char letter : {'h', 'm', 's'}) {
        const Run run = findRun(picture, letter);
        if (run.exists() && !isBlankRun(text, run))
            return false;
    }
    return true;
}

QString TFldIntlSup::SecondsToTimeString(const QString& picture, SecondsOfDay t, bool pack) const {
    QString out = picture;
    // Only 0 to 86399 is shown; any other value blanks every part run.
    const bool known = t >= 0 && t < SecondsPerDay;
    const HMS time = SecondsToHMS(t);
    const bool twelveHour = findRun(picture, 't').exists();
    int hours = time.hours;
    // A picture with a 't' run shows 12-hour time: 0 shows as 12 and 13 as 1. With "hh:mm tt",
    // 13:05 shows "01:05 PM".
    if (twelveHour)
        hours = hours % 12 == 0 ? 12 : hours % 12;
    auto number = [&](char letter, int value) {
        fillNumberRuns(out, picture, letter, value, known);
    };
    number('h', hours);
    number('m', time.minutes);
    number('s', time.seconds);
    forEachRun(picture, 't', [&](Run run) {
        if (known)
            fillText(out, run, time.hours < 12 ? AmText : PmText, false);
        else
            blankRun(out, run);
    });
    return pack ? packText(picture, out) : out;
}

QString TFldIntlSup::DefaultTimePicture(bool withSeconds) const {
    // "hh" pads the hour with '0', while in "Hh" the upper-case first place pads with a blank, per
    // fillNumber. The AM/PM run is as wide as the longer of the two texts.
    QString picture = TwelveHourLeadingZero ? QStringLiteral("hh:mm") : QStringLiteral("Hh:mm");
    if (withSeconds)
        picture += QStringLiteral(":ss");
    if (!AmText.isEmpty() && !PmText.isEmpty())
        picture += QLatin1Char(' ') + QString(qMax(AmText.size(), PmText.size()), QLatin1Char('t'));
    return picture;
}

QString TFldIntlSup::DateMaskInOrder(const QString& monthFirstMask) const {
    return inDateOrder(monthFirstMask, ShortDatePicture);
}

// Day and month runs become 2 wide and the year 2 or 4 wide; a stored "d/M/yyyy" gives
// "dd/MM/yyyy" or "dd/MM/yy". Name runs (w, n) keep their width.
QString TFldIntlSup::DefaultDatePicture(bool fourDigitYear) const {
    QString picture = resizeRuns(ShortDatePicture, 'd', 2);
    picture = resizeRuns(picture, 'm', 2);
    return resizeRuns(picture, 'y', fourDigitYear ? 4 : 2);
}

} // namespace mobrivex
