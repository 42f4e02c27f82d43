/*
 * Classifies mask characters and decides which typed characters each editable position accepts.
 * PositionOf sorts a mask character into literal, editable or special. CharIsOkForMask first
 * applies the position's case rule through ApplyMaskCase and then tests the converted character.
 * The digits '1' to '8' defer to the user case rules and character sets in TFldUserData, and the
 * logical and yes/no letters defer to TFldIntlSup.
 */
#include "entryfields/core/mask_characters.h"

#include "entryfields/core/international_settings.h"

namespace mobrivex {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDigitOrBlank(QChar c) {
    return isAsciiDigit(c) || c == QLatin1Char(' ');
}

bool isOneOf(QChar c, const char* chars) {
    for (const char* p = chars; *p; ++p) {
        if (c == QLatin1Char(*p))
            return true;
    }
    return false;
}

// Maps '1'..'8' to user set 1..8 and every other character, '9' included, to 0, so 0 also means no
// user set.
int userSetOf(QChar maskChar) {
    return maskChar >= QLatin1Char('1') && maskChar <= QLatin1Char('8') ? maskChar.unicode() - '0'
                                                                        : 0;
}

} // namespace

// Non-ASCII characters are never editable; 't' is editable and, in CharIsOkForMask, accepts any
// character.
bool IsEditableMaskChar(QChar maskChar) {
    return maskChar.unicode() < 128 && isOneOf(maskChar, "!#123456789AaBDdEHhiKLlMmNnOSstXxYyb");
}

bool IsSpecialMaskChar(QChar maskChar) {
    return maskChar == QLatin1Char('$') || maskChar == QLatin1Char(',');
}

FldPosition PositionOf(QChar maskChar) {
    if (IsEditableMaskChar(maskChar))
        return FldPosition::Editable;
    return IsSpecialMaskChar(maskChar) ? FldPosition::Special : FldPosition::Literal;
}

QChar ApplyMaskCase(QChar maskChar, QChar c, QChar previous, const TFldUserData& userData) {
    if (const int set = userSetOf(maskChar))
        return ApplyCaseRule(userData.caseRule(set), c, previous);
    switch (maskChar.unicode()) {
    case '!':
    case 'A':
    case 'B':
    case 'E':
    case 'K':
    case 'N':
    case 'Y':
        return FldUpCase(c);
    case 'L':
    case 'l':
        return FldLowCase(c);
    case 'x':
        // 'x' capitalises by word, so its result depends on previous, the character before the
        // position.
        return ApplyCaseRule(FldCaseRule::WordCapitals, c, previous);
    default:
        return c;
    }
}

bool CharIsOkForMask(QChar& c, QChar maskChar, QChar previous, bool applyCase,
                     const TFldUserData& userData, const TFldIntlSup& intl) {
    if (c.isNull())
        return false;
    // c is overwritten before the test, so the caller receives the converted character even when
    // it is then rejected.
    if (applyCase)
        c = ApplyMaskCase(maskChar, c, previous, userData);
    if (const int set = userSetOf(maskChar))
        return userData.charSet(set).contains(c);
    switch (maskChar.unicode()) {
    case '!':
    case 'L':
    case 't':
    case 'X':
    case 'x':
        return true;
    case '#':
        return isDigitOrBlank(c) || c == QLatin1Char('-') || c == QLatin1Char('.');
    case '9':
    case 'D':
    case 'd':
    case 'H':
    case 'h':
    case 'M':
    case 'm':
    case 'S':
    case 's':
    case 'y':
        return isDigitOrBlank(c);
    case 'A':
    case 'a':
    case 'l':
    case 'N':
    case 'n':
        return IsAlphaChar(c);
    case 'B':
        return c == intl.TrueChar || c == intl.FalseChar;
    case 'Y':
        return c == intl.YesChar || c == intl.NoChar;
    case 'E':
        return isDigitOrBlank(c) || isOneOf(c, "-.+E");
    case 'i':
        return isDigitOrBlank(c) || c == QLatin1Char('-');
    case 'K':
        // Only upper-case hex letters pass; with applyCase the 'K' rule has already turned 'a'
        // into 'A'.
        return isDigitOrBlank(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    case 'O':
        return (c >= QLatin1Char('0') && c <= QLatin1Char('7')) || c == QLatin1Char(' ');
    case 'b':
        return isOneOf(c, "01 ");
    default:
        // With '~', which lies above 'y', any character fits; with '-', which lies inside the
        // range, none does.
        return maskChar < QLatin1Char('#') || maskChar > QLatin1Char('y');
    }
}

} // namespace mobrivex
