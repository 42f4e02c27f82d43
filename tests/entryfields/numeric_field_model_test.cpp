// The numeric field's calculator-style entry and its display, without a window.
#include "entryfields/core/field_exceptions.h"
#include "entryfields/models/numeric_field_model.h"

#include "key_scripts.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// SetDataType resets the mask to the type's default (see TypesMasksAndLength), so the mask is set
// after the type, and Create comes last.
TFldNumericFieldModel makeField(TNumericDataType type, const QString& mask) {
    TFldNumericFieldModel field(usIntl());
    field.SetDataType(type);
    field.SetPictureMask(mask);
    field.Create();
    return field;
}

// Focused as after Tab: the number taken from the text, all selected.
void enter(TFldNumericFieldModel& field) {
    field.setFocused(true);
    // SaveText runs before SelectAll and FocusGained. AZeroIsNoNumberTyped repeats the same steps
    // without SelectAll to stand for an entry by mouse.
    field.SaveText();
    field.SelectAll();
    field.FocusGained();
}

// These are the display states handed to GetDisplayText. Focused is used while editing, Left once
// the field has been left, and an empty {} for a field shown without being entered.
const FldDisplayState Focused{true, false};
const FldDisplayState Left{false, true};

} // namespace

// Each row makes a fresh field, enters it, types the keys, and checks the beep, the focused
// display, NumberString and the caret. In "#######.##" the eighth integer digit of "12345678"
// beeps and is dropped. In "$##,###.##" a leading '-' takes a place, so "-12345" keeps only 1234
// and beeps.
TEST(NumericFieldModel, CalculatorStyleEntry) {
    struct Case {
        const char* mask;
        TNumericDataType type;
        QString keys;
        QString shown; // while focused
        // NumberString holds the digits and point as typed, without sign or mask characters. "5-"
        // shows "-5" but keeps "5", and a lone "0" keeps nothing while showing "0.00".
        QString number;
        bool beep;
    } cases[] = {
        // No point typed: the integer digits end at the right, no point shows.
        {"#######.##", nftDouble, "123", "123", "123", false},
        {"#######.##", nftDouble, "123.", "123.", "123.", false},
        {"#######.##", nftDouble, "123.4", "123.4", "123.4", false},
        {"#######.##", nftDouble, "123.45", "123.45", "123.45", false},
        // Decimals beyond the mask's push in at the right end.
        {"#######.##", nftDouble, "123.456", "123.456", "123.456", false},
        {"#######.##", nftDouble, ".5", "0.5", ".5", false},
        {"#######.##", nftDouble, "1234567", "1234567", "1234567", false},
        {"#######.##", nftDouble, "12345678", "1234567", "1234567", true},
        {"#######.##", nftDouble, "1.2.", "1.2", "1.2", true},
        {"#######.##", nftDouble, "0", "0.00", "", false}, // a zero stays as written
        {"#######.##", nftDouble, "007", "7", "7", false},
        {"#######.##", nftDouble, "1 2", "12", "12", true},
        // The sign toggles; not when the integer part is full.
        {"#######.##", nftDouble, "5-", "-5", "5", false},
        {"#######.##", nftDouble, "-5-", "5", "5", false},
        {"#######.##", nftDouble, "1234567-", "1234567", "1234567", true},
        // Backspace takes the last character; an empty number shows 0.
        {"#######.##", nftDouble, "5<BS>", "0", "", false},
        {"#######.##", nftDouble, "-<BS>", "0", "", false},
        {"#######.##", nftDouble, "12<DLINE>", "0", "", false},
        {"$##,###.##", nftDouble, "1234.5", "$1,234.5", "1234.5", false},
        {"$##,###.##", nftDouble, "12345", "$12,345", "12345", false},
        {"$##,###.##", nftDouble, "123456", "$12,345", "12345", true},
        {"$##,###.##", nftDouble, "1234-", "-$1,234", "1234", false},
        // A sign typed first leaves no room for a fifth integer digit.
        {"$##,###.##", nftDouble, "-12345", "-$1,234", "1234", true},
        {"$##,###.##", nftReal, ".05", "$0.05", ".05", false},
        {"99,999,999", nftDouble, "1234567", "1,234,567", "1234567", false},
        {"99,999,999", nftDouble, "12-.", "12", "12", true},
        {"9,999,999", nftLongInt, "99999999", "9,999,999", "9999999", true},
        {"iiii", nftShortInt, "-12", "-12", "12", false},
        {"999", nftByte, "1a", "1", "1", true},
        // The markers: parentheses, and the sign after the number.
        {"###.##p", nftDouble, "12.5-", "(12.5)", "12.5", false},
        {"###.##p", nftDouble, "12.5", "12.5", "12.5", false},
        {"###.##g", nftDouble, "12.5-", "12.5-", "12.5", false},
    };
    for (const Case& c : cases) {
        TFldNumericFieldModel field = makeField(c.type, QString::fromLatin1(c.mask));
        enter(field);
        const std::string label = std::string(c.mask) + " " + c.keys.toStdString();
        // press returns the signals raised by the key script; only the beep is checked here.
        EXPECT_EQ(press(field, c.keys).beep, c.beep) << label;
        EXPECT_EQ(field.GetDisplayText(Focused), c.shown) << label;
        EXPECT_EQ(field.NumberString(), c.number) << label;
        // Whatever the keys, the caret ends one past LastEditPosition, since entry happens at the
        // right end as on a calculator.
        EXPECT_EQ(field.caret(), field.LastEditPosition() + 1) << label;
    }
}

// 0.5 enters as "0.50". <END><BS><BS> leaves "0.". One more backspace takes the point, and a
// leading zero alone counts as no number, so NumberString empties and the display falls back to
// "0".
TEST(NumericFieldModel, BackspaceDownToALeadingZeroEmptiesTheNumber) {
    TFldNumericFieldModel field = makeField(nftDouble, QStringLiteral("#######.##"));
    field.SetAsFloat(0.5);
    enter(field);
    EXPECT_EQ(field.NumberString(), QStringLiteral("0.50"));
    press(field, QStringLiteral("<END><BS><BS>"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("0."));
    press(field, QStringLiteral("<BS>"));
    EXPECT_EQ(field.NumberString(), QString());
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("0"));
}

// A stored zero loads as an empty NumberString even with nothing selected, so typing 5 gives "5"
// and the value 5 in every mask tried.
TEST(NumericFieldModel, AZeroIsNoNumberTyped) {
    for (const char* mask : {"#######.##", "$##,###.##", "99,999,999"}) {
        TFldNumericFieldModel field = makeField(nftDouble, QString::fromLatin1(mask));
        field.SetAsFloat(0);
        // Entered with the mouse: nothing selected.
        field.setFocused(true);
        field.SaveText();
        field.FocusGained();
        EXPECT_EQ(field.NumberString(), QString()) << mask;
        press(field, QStringLiteral("5"));
        EXPECT_EQ(field.NumberString(), QStringLiteral("5")) << mask;
        EXPECT_DOUBLE_EQ(field.GetAsFloat(), 5) << mask;
    }
}

// Program-set values show in the mask's full form: decimals padded and rounded (1/3 gives $0.33),
// and with no decimal places 48000.5 shows as 48,000. A value that does not fit shows one asterisk
// per mask character: ten for "$##,###.##" and nine for "9,999,999". A minus needs a place, so
// -12345.67 overflows where 12345 would not. 99999.996 overflows because it rounds to 100000.00.
TEST(NumericFieldModel, TheProgramsMasksShowComputedValues) {
    struct Case {
        const char* mask;
        TNumericDataType type;
        double value;
        QString shown;
    } cases[] = {
        {"$##,###.##", nftDouble, 1234.5, "$1,234.50"},
        {"$##,###.##", nftDouble, 0, "$0.00"},
        {"$##,###.##", nftDouble, 1.0 / 3, "$0.33"},
        {"$##,###.##", nftDouble, -12.5, "-$12.50"},
        {"$##,###.##", nftDouble, 99999.99, "$99,999.99"},
        {"$##,###.##", nftDouble, 99999.996, "**********"},
        {"$##,###.##", nftReal, 123456.78, "**********"},
        {"$##,###.##", nftDouble, -12345.67, "**********"},
        {"#######.##", nftDouble, 100.0 / 3, "33.33"},
        {"#######.##", nftReal, 1234567.89, "1234567.89"},
        {"#######.##", nftDouble, 12345678, "**********"},
        {"99,999,999", nftDouble, 0, "0"},
        {"99,999,999", nftDouble, 48000.5, "48,000"},
        {"99,999,999", nftDouble, 12345678, "12,345,678"},
        {"99,999,999", nftDouble, -2500, "-2,500"},
        {"99,999,999", nftDouble, 123456789, "**********"},
        {"9,999,999", nftLongInt, 1234567, "1,234,567"},
        {"9,999,999", nftDouble, 9999999.5, "*********"},
        {"9,999,999", nftLongInt, 12345678, "*********"},
        {"$##,###.##p", nftDouble, -12.5, "($12.50)"},
        {"$##,###.##p", nftDouble, 12.5, "$12.50"},
        {"###,###.##g", nftDouble, -1234.5, "1,234.50-"},
    };
    for (const Case& c : cases) {
        TFldNumericFieldModel field = makeField(c.type, QString::fromLatin1(c.mask));
        const std::string label = std::string(c.mask) + " " + std::to_string(c.value);
        // nftLongInt rows go through SetAsInteger with the double cast to 32 bits; the rest go
        // through SetAsFloat.
        if (c.type == nftLongInt)
            field.SetAsInteger(static_cast<std::int32_t>(c.value));
        else
            field.SetAsFloat(c.value);
        EXPECT_EQ(field.GetDisplayText({}), c.shown) << label;
    }
}

// Uninitialized blanks only the unfocused display; focused display and GetAsFloat still give the
// value. zdHide blanks a zero unless the field is focused. zdHideUntilModified still blanks it
// with {} but shows it in the Left state.
TEST(NumericFieldModel, BlankWhileUninitializedOrAHiddenZero) {
    TFldNumericFieldModel total = makeField(nftDouble, QStringLiteral("$##,###.##"));
    total.SetUninitialized(true);
    total.SetAsFloat(250);
    EXPECT_EQ(total.GetDisplayText({}), QString());
    EXPECT_EQ(total.GetDisplayText(Focused), QStringLiteral("$250.00"));
    total.SetUninitialized(false);
    EXPECT_EQ(total.GetDisplayText({}), QStringLiteral("$250.00"));
    EXPECT_DOUBLE_EQ(total.GetAsFloat(), 250);

    total.SetAsFloat(0);
    total.SetZeroDisplay(TZeroDisplay::zdHide);
    EXPECT_EQ(total.GetDisplayText({}), QString());
    EXPECT_EQ(total.GetDisplayText(Focused), QStringLiteral("$0.00"));
    total.SetZeroDisplay(TZeroDisplay::zdHideUntilModified);
    EXPECT_EQ(total.GetDisplayText({}), QString());
    EXPECT_EQ(total.GetDisplayText(Left), QStringLiteral("$0.00"));
}

// While focused, a third decimal shows as typed ("$1,234.567"), and Validate(true) passes without
// rewriting it. After focus is dropped, RestoreFormatting rounds to the mask's two decimals. It
// returns true the first time and false once the text is already in that form.
TEST(NumericFieldModel, LeavingShowsTheNumberInTheMasksForm) {
    TFldNumericFieldModel field = makeField(nftDouble, QStringLiteral("$##,###.##"));
    enter(field);
    press(field, QStringLiteral("1234.567"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("$1,234.567"));
    // The check on leaving does not rewrite the text; leaving does.
    EXPECT_TRUE(field.Validate(true).passed);
    field.setFocused(false);
    EXPECT_TRUE(field.RestoreFormatting());
    field.FocusLost();
    EXPECT_EQ(field.GetDisplayText(Left), QStringLiteral("$1,234.57"));
    EXPECT_DOUBLE_EQ(field.GetAsFloat(), 1234.57);
    EXPECT_FALSE(field.RestoreFormatting());

    // Back in the field the number is what the text shows.
    enter(field);
    // Entering again reads the number from the rounded text, so NumberString is 1234.57, not the
    // 1234.567 typed.
    EXPECT_EQ(field.NumberString(), QStringLiteral("1234.57"));
    press(field, QStringLiteral("<END><BS>"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("$1,234.5"));
    // <RESTORE> brings back the text held on entry, undoing the backspace.
    press(field, QStringLiteral("<RESTORE>"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("$1,234.57"));
    EXPECT_EQ(field.NumberString(), QStringLiteral("1234.57"));
}

// A refused key beeps and keeps the selected number and the selection. 'x' is refused by the mask,
// ' ' by the number, and '.' by a long integer. The first accepted key, '7', replaces the whole
// selection.
TEST(NumericFieldModel, ASelectionGoesWithTheFirstAcceptedKey) {
    TFldNumericFieldModel field = makeField(nftDouble, QStringLiteral("#######.##"));
    field.SetAsFloat(42.5);
    enter(field);
    EXPECT_TRUE(field.hasSelection());
    // A key refused, by the mask or by the number, keeps the number.
    for (const char* key : {"x", " "}) {
        EXPECT_TRUE(press(field, QString::fromLatin1(key)).beep) << key;
        EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("42.50")) << key;
        EXPECT_EQ(field.NumberString(), QStringLiteral("42.50")) << key;
        // The selection is made again each round, so every key starts from the same selected
        // state.
        field.SelectAll();
    }
    TFldNumericFieldModel count = makeField(nftLongInt, QStringLiteral("9,999,999"));
    count.SetAsInteger(1500);
    enter(count);
    EXPECT_TRUE(press(count, QStringLiteral(".")).beep);
    EXPECT_EQ(count.GetDisplayText(Focused), QStringLiteral("1,500"));
    field.SelectAll();
    press(field, QStringLiteral("7"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("7"));
    EXPECT_FALSE(field.hasSelection());
    // <SL> extends a selection to the left; <DEL> then removes it, and an empty number shows "0".
    press(field, QStringLiteral("<SL>"));
    EXPECT_TRUE(field.hasSelection());
    press(field, QStringLiteral("<DEL>"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("0"));
}

// The caret stays at 10, one past the mask's last place, under every movement key. Only with the
// auto-advance options on do left and up report Previous and right report Next, and the text is
// untouched.
TEST(NumericFieldModel, TheCaretNeverMovesAndTheFocusMovesOnlyWhenAsked) {
    TFldNumericFieldModel field = makeField(nftDouble, QStringLiteral("#######.##"));
    enter(field);
    press(field, QStringLiteral("12"));
    for (const char* keys : {"<L>", "<R>", "<HOME>", "<WL>", "<WR>", "<UP>", "<DOWN>"}) {
        EXPECT_EQ(press(field, QString::fromLatin1(keys)).advance, FldAdvance::None) << keys;
        EXPECT_EQ(field.caret(), 10) << keys;
    }
    field.SetAutoAdvanceLeftRight(true);
    EXPECT_EQ(press(field, QStringLiteral("<L>")).advance, FldAdvance::Previous);
    EXPECT_EQ(press(field, QStringLiteral("<R>")).advance, FldAdvance::Next);
    field.SetAutoAdvanceUpDown(true);
    EXPECT_EQ(press(field, QStringLiteral("<UP>")).advance, FldAdvance::Previous);
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("12"));

    // A full field moves on with AutoAdvanceChar.
    TFldNumericFieldModel full = makeField(nftDouble, QStringLiteral("#######.##"));
    enter(full);
    full.SetAutoAdvanceChar(true);
    // Only the keystroke that fills the last decimal place completes the mask and reports Next.
    EXPECT_EQ(press(full, QStringLiteral("1234567.8")).advance, FldAdvance::None);
    EXPECT_EQ(press(full, QStringLiteral("9")).advance, FldAdvance::Next);
    EXPECT_EQ(full.GetDisplayText(Focused), QStringLiteral("1234567.89"));
}

// Pasted text follows the typing rules. "12 345 678" keeps only the digits that fit ($12,345).
// "--5" shows "-5". Parentheses survive only under the 'p' marker, and without it "(12.50)" pastes
// as plain 12.50.
TEST(NumericFieldModel, Pasting) {
    struct Case {
        const char* mask;
        QString text;
        QString shown;
    } cases[] = {
        {"$##,###.##", "$1,234.56", "$1,234.56"}, {"$##,###.##", "-12", "-$12"},
        {"$##,###.##", "12 345 678", "$12,345"},  {"###.##p", "(12.50)", "(12.50)"},
        {"###.##", "(12.50)", "12.50"},           {"#######.##", "--5", "-5"},
    };
    for (const Case& c : cases) {
        TFldNumericFieldModel field = makeField(nftDouble, QString::fromLatin1(c.mask));
        enter(field);
        paste(field, c.text);
        EXPECT_EQ(field.GetDisplayText(Focused), c.shown) << c.mask << " " << c.text.toStdString();
    }
}

// <INC> at 127 in this short-integer field wraps to -128 and sets Negative.
TEST(NumericFieldModel, SteppingAndChecks) {
    TFldNumericFieldModel field = makeField(nftShortInt, QStringLiteral("iiii"));
    field.SetAsInteger(126);
    enter(field);
    press(field, QStringLiteral("<INC>"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("127"));
    EXPECT_EQ(field.NumberString(), QStringLiteral("127"));
    press(field, QStringLiteral("<INC>"));
    EXPECT_EQ(field.GetDisplayText(Focused), QStringLiteral("-128"));
    EXPECT_TRUE(field.Negative());

    TFldNumericFieldModel byte = makeField(nftByte, QStringLiteral("999"));
    enter(byte);
    press(byte, QStringLiteral("300"));
    // 300 is typed without refusal but is reported by CheckValue as out of the byte's range.
    EXPECT_EQ(byte.CheckValue(), unsigned(FldErrOutOfRange));
    byte.SetRangeLo(QStringLiteral("10"));
    byte.SetRangeHi(QStringLiteral("20"));
    // <DLINE> clears the line first, so 15 replaces 300 instead of appending to it.
    press(byte, QStringLiteral("<DLINE>15"));
    EXPECT_EQ(byte.CheckValue(), 0u);
    EXPECT_EQ(byte.GetAsInteger(), 15);
    // A byte field refuses to be read as a float and throws.
    EXPECT_THROW(byte.GetAsFloat(), EInvalidDataType);
}

// A new field defaults to nftLongInt with ten '#'. SetDataType replaces the mask with the type's
// default and, for nftByte, sets RangeHi to 255. A value outside the enum throws EFldException.
TEST(NumericFieldModel, TypesMasksAndLength) {
    TFldNumericFieldModel field(usIntl());
    EXPECT_EQ(field.DataType(), nftLongInt);
    EXPECT_EQ(field.PictureMask(), QStringLiteral("##########"));
    EXPECT_EQ(field.dataType(), FldDataType::LongInt);
    field.SetDataType(nftByte);
    EXPECT_EQ(field.PictureMask(), QStringLiteral("999"));
    EXPECT_EQ(field.RangeHi(), QStringLiteral("255"));
    field.SetDataType(nftComp);
    EXPECT_EQ(field.PictureMask(), QStringLiteral("iiiiiiiiii"));
    EXPECT_THROW(field.SetDataType(static_cast<TNumericDataType>(10)), EFldException);

    field.SetDataType(nftDouble);
    // A double refuses masks of '9' or 'i' that hold a point.
    EXPECT_THROW(field.SetPictureMask(QStringLiteral("999.99")), EInvalidPictureMask);
    EXPECT_THROW(field.SetPictureMask(QStringLiteral("iii.ii")), EInvalidPictureMask);
    field.SetPictureMask(QStringLiteral("##,###.##pg"));
    // MaxLength 9 is "##,###.##" without its two marker letters. The mask has five integer places
    // and two decimals.
    EXPECT_EQ(field.MaxLength(), 9);
    EXPECT_EQ(field.DigitCapacity(), 8);
    EXPECT_EQ(field.IntegerCapacity(), 5);
    EXPECT_EQ(field.Decimals(), 2);
    field.SetDataType(nftLongInt);
    field.SetPictureMask(QStringLiteral("99.99")); // no point check for whole numbers
    // MaxLength counts the point as well: 5 for "99.99".
    EXPECT_EQ(field.MaxLength(), 5);
}
