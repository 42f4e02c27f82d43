/*
 * Checks CharIsOkForMask and PositionOf. Each table case hands CharIsOkForMask a fresh copy of the
 * typed character, which it may rewrite by the case rule, and compares both the verdict and the
 * character left behind. The user data sets a character set and case rules for user masks 1 to 3,
 * so those masks are checked against known settings. PositionOf is checked by sorting mask
 * characters into editable, special and literal positions.
 */
#include "entryfields/core/international_settings.h"
#include "entryfields/core/mask_characters.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// previous is the character before the position; the word-capital masks 3 and x consult it.
struct MaskCase {
    char16_t mask;
    char16_t typed;
    char16_t previous;
    bool ok;
    // stored is checked even when ok is false: under 'E' a refused 'x' still comes back as 'X',
    // and under 'K' a refused 'g' as 'G'.
    char16_t stored; // what the position receives when the case rule applies
};

} // namespace

TEST(MaskRules, CharIsOkForMaskOverEveryMaskCharacter) {
    const TFldIntlSup intl;
    TFldUserData user;
    // Emptied first so that only these six letters are in the set: mask '2' takes 'B' but refuses
    // 'd'.
    user.charSet(2).clear();
    for (QChar c : QStringLiteral("abcABC"))
        user.charSet(2).include(c);
    // Rule 1 upper-cases ('q' stored as 'Q'), rule 2 lower-cases ('B' stored as 'b'), rule 3
    // capitalises only after a break: 'q' after '-' becomes 'Q', after 'x' stays 'q'.
    user.setCaseRule(1, FldCaseRule::Upper);
    user.setCaseRule(2, FldCaseRule::Lower);
    user.setCaseRule(3, FldCaseRule::WordCapitals);

    const MaskCase cases[] = {
        {'!', u'q', ' ', true, u'Q'},
        {'!', u'\u00e9', ' ', true, u'\u00c9'},
        {'!', u'%', ' ', true, u'%'},
        {'#', '5', ' ', true, '5'},
        {'#', ' ', ' ', true, ' '},
        {'#', '-', ' ', true, '-'},
        {'#', '.', ' ', true, '.'},
        {'#', '+', ' ', false, '+'},
        {'#', 'a', ' ', false, 'a'},
        {'1', 'q', ' ', true, 'Q'},
        {'2', 'B', ' ', true, 'b'},
        {'2', 'd', ' ', false, 'd'},
        {'3', 'q', '-', true, 'Q'},
        {'3', 'q', 'x', true, 'q'},
        {'4', u'\u20ac', ' ', true, u'\u20ac'},
        {'9', '0', ' ', true, '0'},
        {'9', ' ', ' ', true, ' '},
        {'9', '-', ' ', false, '-'},
        {'9', u'\u0663', ' ', false, u'\u0663'}, // an Arabic-Indic three is no digit here
        {'A', 'q', ' ', true, 'Q'},
        {'A', '1', ' ', false, '1'},
        {'A', u'\u00fc', ' ', true, u'\u00dc'},
        {'a', 'q', ' ', true, 'q'},
        {'a', '.', ' ', true, '.'},
        {'a', '$', ' ', false, '$'},
        {'B', 't', ' ', true, 'T'},
        {'B', 'F', ' ', true, 'F'},
        {'B', 'Y', ' ', false, 'Y'},
        {'D', '3', ' ', true, '3'},
        {'d', 'x', ' ', false, 'x'},
        {'E', 'e', ' ', true, 'E'},
        {'E', '+', ' ', true, '+'},
        {'E', 'x', ' ', false, 'X'},
        {'H', '7', ' ', true, '7'},
        {'h', ':', ' ', false, ':'},
        {'i', '-', ' ', true, '-'},
        {'i', '.', ' ', false, '.'},
        {'K', 'a', ' ', true, 'A'},
        {'K', 'f', ' ', true, 'F'},
        {'K', 'g', ' ', false, 'G'},
        {'L', 'Q', ' ', true, 'q'},
        {'L', '7', ' ', true, '7'},
        {'l', 'Q', ' ', true, 'q'},
        {'l', '7', ' ', false, '7'},
        {'M', '1', ' ', true, '1'},
        {'m', 'j', ' ', false, 'j'},
        {'N', 'q', ' ', true, 'Q'},
        {'N', '1', ' ', false, '1'},
        {'n', 'q', ' ', true, 'q'},
        {'n', '_', ' ', false, '_'},
        {'O', '7', ' ', true, '7'},
        {'O', '8', ' ', false, '8'},
        {'S', '5', ' ', true, '5'},
        {'s', 'a', ' ', false, 'a'},
        {'t', 'p', ' ', true, 'p'},
        {'X', 'q', ' ', true, 'q'},
        {'X', u'\u0416', ' ', true, u'\u0416'},
        {'x', 'q', ' ', true, 'Q'},
        {'x', 'q', '-', true, 'Q'},
        {'x', 'q', 'a', true, 'q'},
        {'Y', 'y', ' ', true, 'Y'},
        {'Y', 'n', ' ', true, 'N'},
        {'Y', 'T', ' ', false, 'T'},
        {'y', '2', ' ', true, '2'},
        {'y', 'Y', ' ', false, 'Y'},
        {'b', '1', ' ', true, '1'},
        {'b', '2', ' ', false, '2'},
        // Literals: below '#' or above 'y' they take anything, in between nothing.
        {'"', 'q', ' ', true, 'q'},
        {'z', 'q', ' ', true, 'q'},
        {241, 'q', ' ', true, 'q'},
        {'/', '/', ' ', false, '/'},
        {'$', '1', ' ', false, '1'},
        {',', ',', ' ', false, ','},
        {'.', '.', ' ', false, '.'},
        {'c', 'q', ' ', false, 'q'},
        {'C', 'q', ' ', false, 'q'},
        {'X', 0, ' ', false, 0},
    };
    for (const MaskCase& c : cases) {
        // CharIsOkForMask takes the character by reference and may change it, so each case starts
        // from its own copy.
        QChar typed(c.typed);
        // The fourth argument true turns the case rule on; the next test passes false.
        EXPECT_EQ(CharIsOkForMask(typed, QChar(c.mask), QChar(c.previous), true, user, intl), c.ok)
            << "mask " << int(c.mask) << " char " << int(c.typed);
        EXPECT_EQ(typed, QChar(c.stored)) << "mask " << int(c.mask) << " char " << int(c.typed);
    }
}

TEST(MaskRules, WithoutTheCaseRuleTheCharacterIsTestedAsTyped) {
    const TFldIntlSup intl;
    const TFldUserData user;
    QChar c = QLatin1Char('a');
    // With the rule off 'a' is judged as typed, and 'K' refuses it where the upper-cased 'A' was
    // taken.
    EXPECT_FALSE(CharIsOkForMask(c, QLatin1Char('K'), QLatin1Char(' '), false, user, intl));
    EXPECT_EQ(c, QLatin1Char('a'));
    c = QLatin1Char('t');
    EXPECT_FALSE(CharIsOkForMask(c, QLatin1Char('B'), QLatin1Char(' '), false, user, intl));
    c = QLatin1Char('q');
    EXPECT_TRUE(CharIsOkForMask(c, QLatin1Char('!'), QLatin1Char(' '), false, user, intl));
    EXPECT_EQ(c, QLatin1Char('q'));
}

// '1' to '9' are all editable although only 1 to 3 have settings above; 241 in the table is the ñ
// that ends the literal string here.
TEST(MaskRules, PositionKinds) {
    for (QChar m : QStringLiteral("!#123456789AaBDdEHhiKLlMmNnOSstXxYyb"))
        EXPECT_EQ(PositionOf(m), FldPosition::Editable) << m.toLatin1();
    for (QChar m : QStringLiteral("$,"))
        EXPECT_EQ(PositionOf(m), FldPosition::Special);
    for (QChar m : QStringLiteral("/-.()cCpgzZ \u00f1"))
        EXPECT_EQ(PositionOf(m), FldPosition::Literal) << int(m.unicode());
}
