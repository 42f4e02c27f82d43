/*
 * Holds the character tools of the masked entry fields: character sets, case rules, the user mask
 * data, fixed-width digit texts, and cleanups for number texts. FldCharSet keeps one bit for each
 * code below 256 and a single flag for every higher code, so include and exclude only reach
 * Latin-1. TFldUserData starts all eight user sets as every character but null. It gives set n the
 * substitution mask character 240 + n. StrToLong and FixNumberText prepare typed text for
 * conversion, and the Trim functions tidy formatted numbers.
 */
#include "entryfields/core/character_sets.h"

#include <limits>

namespace mobrivex {

namespace {

// Fills digits from the right, bitsPerDigit bits at a time, and stops once the value is used up,
// so the untouched places keep their leading '0'. For example, 0x2A with 4 digits of 4 bits gives
// "002A".
QString digitText(std::uint32_t value, int digits, int bitsPerDigit) {
    static const char hex[] = "0123456789ABCDEF";
    QString text(digits, QLatin1Char('0'));
    // For 4 bits per digit the mask is 15; for 3 bits it is 7.
    const std::uint32_t digitMask = (1u << bitsPerDigit) - 1;
    for (int i = digits - 1; i >= 0 && value != 0; --i) {
        text[i] = QLatin1Char(hex[value & digitMask]);
        value >>= bitsPerDigit;
    }
    return text;
}

// Gives -1 for any character that is not a digit, and for any digit not below the radix. For
// example, 'A' is 10, which fails radix 10.
int digitValue(QChar c, int radix) {
    int v = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        v = c.unicode() - '0';
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        v = c.unicode() - 'A' + 10;
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        v = c.unicode() - 'a' + 10;
    return v < radix ? v : -1;
}

bool isExponentMark(QChar c) {
    return c == QLatin1Char('E') || c == QLatin1Char('e');
}

} // namespace

// Every Latin-1 bit is set and then code 0 is cleared; every code from 256 up is also in the set.
FldCharSet FldCharSet::allButNull() {
    FldCharSet set;
    set.latin1_.set();
    set.latin1_.reset(0);
    set.beyondLatin1_ = true;
    return set;
}

bool FldCharSet::contains(QChar c) const {
    return c.unicode() < 256 ? latin1_.test(c.unicode()) : beyondLatin1_;
}

// Codes of 256 and above are ignored here and in exclude; only setBeyondLatin1 changes them, and
// only all at once.
void FldCharSet::include(QChar c) {
    if (c.unicode() < 256)
        latin1_.set(c.unicode());
}

void FldCharSet::exclude(QChar c) {
    if (c.unicode() < 256)
        latin1_.reset(c.unicode());
}

void FldCharSet::clear() {
    latin1_.reset();
    beyondLatin1_ = false;
}

bool IsAlphaChar(QChar c) {
    const char16_t u = c.unicode();
    if (u == ' ' || u == ',' || u == '-' || u == '.')
        return true;
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    // Codes from 128 up, the rest of Latin-1 included, go through QChar::isLetter rather than the
    // ASCII ranges.
    return u >= 128 && c.isLetter();
}

QChar FldUpCase(QChar c) {
    return c.toUpper();
}

QChar FldLowCase(QChar c) {
    return c.toLower();
}

QChar ApplyCaseRule(FldCaseRule rule, QChar c, QChar previous) {
    switch (rule) {
    case FldCaseRule::Upper:
        return FldUpCase(c);
    case FldCaseRule::Lower:
        return FldLowCase(c);
    case FldCaseRule::WordCapitals:
        // Only a blank or '-' before c starts a word. Any other character leaves c exactly as
        // typed, not lowered.
        return previous == QLatin1Char(' ') || previous == QLatin1Char('-') ? FldUpCase(c) : c;
    case FldCaseRule::None:
        break;
    }
    return c;
}

// The case rules start as None through their value-initialisation. Set 1 gets substitution 241 and
// set 8 gets 248.
TFldUserData::TFldUserData() {
    for (int set = 1; set <= SetCount; ++set) {
        sets_.at(set - 1) = FldCharSet::allButNull();
        substitutions_.at(set - 1) = QChar(char16_t(FirstSubstitutionMaskChar + set - 1));
    }
}

TFldUserData& TFldUserData::shared() {
    static TFldUserData instance;
    return instance;
}

int TFldUserData::substitutionSetOf(QChar maskChar) {
    const int code = maskChar.unicode();
    // For example, mask character 243 gives set 3.
    if (code >= FirstSubstitutionMaskChar && code < FirstSubstitutionMaskChar + SetCount)
        return code - FirstSubstitutionMaskChar + 1;
    return 0;
}

QString BinaryText(std::uint32_t value) {
    return digitText(value, 32, 1);
}

QString HexWordText(std::uint16_t value) {
    return digitText(value, 4, 4);
}

QString HexLongText(std::uint32_t value) {
    return digitText(value, 8, 4);
}

QString OctalText(std::uint32_t value) {
    // Twelve digits of 3 bits cover 36 bits, so all 32 bits show, and the first digit is at most
    // 3.
    return digitText(value, 12, 3);
}

QString TrimTrailingControls(const QString& text) {
    qsizetype end = text.size();
    // Blanks are below '!' too, so trailing spaces go along with control codes.
    while (end > 0 && text.at(end - 1).unicode() < '!')
        --end;
    return text.left(end);
}

QString TrimFractionZeros(const QString& text) {
    // Without a point, zeros are part of the integer, so "100" stays "100".
    if (!text.contains(QLatin1Char('.')))
        return text;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    // For example, "12.500" becomes "12.5" and "3.000" becomes "3". A text of ".0" becomes empty.
    if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
        --end;
    return text.left(end);
}

QString TrimExponentZeros(const QString& text) {
    qsizetype e = 0;
    while (e < text.size() && !isExponentMark(text.at(e)))
        ++e;
    // With no 'E' or 'e' the text comes back unchanged.
    if (e == text.size())
        return text;
    QString mantissa = TrimFractionZeros(text.left(e));
    QString exponent = text.mid(e + 1);
    QString sign;
    if (!exponent.isEmpty() &&
        (exponent.at(0) == QLatin1Char('+') || exponent.at(0) == QLatin1Char('-'))) {
        sign = exponent.left(1);
        exponent.remove(0, 1);
    }
    qsizetype lead = 0;
    // At least one exponent digit is kept, so "E+000" becomes "E+0".
    while (lead + 1 < exponent.size() && exponent.at(lead) == QLatin1Char('0'))
        ++lead;
    // Tracing "1.2500E+0003": the mantissa becomes "1.25", the sign is "+", and "0003" skips three
    // zeros, which gives "1.25E+3". The original case of the mark is kept.
    return mantissa + text.at(e) + sign + exponent.mid(lead);
}

bool StrToLong(const QString& text, std::int32_t& value) {
    // Only this length refusal sets value to -1; every later failure leaves value as it was.
    if (text.size() >= 256) {
        value = -1;
        return false;
    }
    QString s = text;
    // Only blanks are trimmed at either end, not tabs.
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    int radix = 10;
    // The prefix is checked after the sign, so "-0x10" and "-$10" both give -16.
    if (s.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        radix = 16;
        i += 2;
    } else if (i < s.size() && s.at(i) == QLatin1Char('$')) {
        radix = 16;
        ++i;
    }
    // An empty text, a lone sign or a lone prefix does not convert.
    if (i >= s.size())
        return false;
    // Hexadecimal texts may spell any 32-bit pattern; decimal ones must fit the signed range.
    const long long limit = radix == 16 ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
    long long magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s.at(i), radix);
        if (d < 0)
            return false;
        magnitude = magnitude * radix + d;
        // Checking after every digit keeps magnitude at most limit times 16 plus 15, well inside
        // long long.
        if (magnitude > limit)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    // The low 32 bits are reinterpreted as signed. So "$FFFFFFFF" gives -1, and "-2147483648" fits
    // because the negative limit is 2^31.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(signedValue & 0xFFFFFFFFLL));
    return true;
}

// Traced with decimal character ',': " 1 , 5 " trims to "1 , 5", becomes "1 . 5" and then "1.5". A
// trailing decimal character is dropped before the swap, so "12," becomes "12".
QString FixNumberText(const QString& text, QChar decimalChar) {
    QString s = text.trimmed();
    if (!s.isEmpty() && s.back() == decimalChar)
        s.chop(1);
    s.replace(decimalChar, QLatin1Char('.'));
    // Blanks next to the point go first, so that the checks below see it.
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        while (dot + 1 < s.size() && s.at(dot + 1) == QLatin1Char(' '))
            s.remove(dot + 1, 1);
        while (dot > 0 && s.at(dot - 1) == QLatin1Char(' ')) {
            s.remove(dot - 1, 1);
            --dot;
        }
    }
    // A point still at the end gets a zero. For example, "5." becomes "5.0" when the decimal
    // character is not '.'.
    if (s.endsWith(QLatin1Char('.')))
        s.append(QLatin1Char('0'));
    // ".5" becomes "0.5" and "-.5" becomes "-0.5".
    if (s.startsWith(QLatin1Char('.')))
        s.prepend(QLatin1Char('0'));
    else if (s.startsWith(QLatin1String("-.")))
        s.insert(1, QLatin1Char('0'));
    qsizetype e = 0;
    while (e < s.size() && !isExponentMark(s.at(e)))
        ++e;
    // A leading exponent mark is left alone. Otherwise "1E5" becomes "1.E5" and then "1.0E5", and
    // "1.E5" also becomes "1.0E5".
    if (e > 0 && e < s.size()) {
        if (!s.left(e).contains(QLatin1Char('.')))
            s.insert(e++, QLatin1Char('.'));
        if (s.at(e - 1) == QLatin1Char('.'))
            s.insert(e, QLatin1Char('0'));
    }
    // A text that is blank or ends up empty becomes "0".
    return s.isEmpty() ? QStringLiteral("0") : s;
}

} // namespace mobrivex
