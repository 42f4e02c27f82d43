// The simple field's line and one-position editors and its values, without a window.
#include "entryfields/core/field_exceptions.h"
#include "entryfields/models/simple_field_model.h"

#include "key_scripts.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;
using enum mobrivex::FldCommand;

namespace {

// A field as a dialog makes it, focused as after Tab (all selected).
TFldSimpleFieldModel makeField(TSimpleDataType type, QChar mask = QChar(), int maxLength = 0,
                               const TFldIntlSup& intl = usIntl()) {
    // The data type is set first because it supplies the default mask, length and range that the
    // later calls override. The focus, SaveText, caret and SelectAll calls then match a field
    // entered with Tab.
    TFldSimpleFieldModel field(intl);
    field.SetDataType(type);
    if (!mask.isNull())
        field.SetPictureMask(mask);
    if (maxLength > 0)
        field.setMaxLength(maxLength);
    field.Create();
    field.setFocused(true);
    field.SaveText();
    field.PositionCaretOnEntry();
    field.SelectAll();
    return field;
}

// An odometer reading as the program's dialogs make it.
TFldSimpleFieldModel odometer() {
    // The text is emptied, the caret is put at the end and the selection is cleared, so typed keys
    // add to the field instead of replacing a selection.
    TFldSimpleFieldModel field = makeField(sftLongInt, QLatin1Char('9'), 8);
    field.setText(QString());
    field.CaretToTextEnd();
    field.ClearSelection();
    return field;
}

} // namespace

TEST(SimpleFieldModel, FloatsInFixedThenExponentForm) {
    struct Case {
        TSimpleDataType type;
        QChar mask;
        int decimals;
        int maxLength;
        double value;
        QString text;
        // Trailing zeros are dropped, so 2.0 shows "2". When the fixed form does not fit
        // maxLength, the exponent form keeps as many digits as fit: 123456789 in 8 positions
        // becomes "1.2E+8". The E mask always uses the exponent form. A width of 5 leaves no room
        // even for an exponent, so the field shows stars and reads back 0.
        double back;
    } cases[] = {
        {sftReal, '#', 2, 14, 3.5, "3.5", 3.5},
        {sftReal, '#', 2, 14, 2.0, "2", 2.0},
        {sftReal, '#', 2, 14, 1.0 / 3, "0.33", 0.33},
        {sftReal, '#', 3, 14, 1.0 / 3, "0.333", 0.333},
        {sftReal, '#', 2, 14, 123456789, "123456789", 123456789},
        {sftReal, '#', 2, 8, 3.5, "3.5", 3.5},
        {sftReal, '#', 2, 8, 123456789, "1.2E+8", 1.2e8},
        {sftDouble, '#', 0, 14, 1.0 / 3, "0", 0},
        {sftDouble, 'E', 0, 14, 1.0 / 3, "3.33333E-1", 0.333333},
        {sftDouble, 'E', 2, 14, 1500, "1.5E+3", 1500},
        {sftDouble, '#', 2, 8, -1.25e300, "-1E+300", -1e300},
        {sftDouble, '#', 2, 5, 1e300, "*****", 0},
        {sftSingle, '#', 2, 14, 0.1, "0.1", 0.1f},
    };
    for (const Case& c : cases) {
        TFldSimpleFieldModel field = makeField(c.type, c.mask, c.maxLength);
        field.SetDecimalPlaces(c.decimals);
        // This undoes the focus makeField gave, so the text checked is the one written for an
        // unfocused field.
        field.setFocused(false);
        field.SetAsFloat(c.value);
        const std::string label = std::to_string(c.value) + " " + std::to_string(c.maxLength);
        EXPECT_EQ(field.text(), c.text) << label;
        EXPECT_DOUBLE_EQ(field.GetAsFloat(), c.back) << label;
    }

    // A decimal comma is written and typed as such, and a point typed is
    // taken for it: the field groups no thousands, so "6.9" is never 69.
    TFldIntlSup comma = usIntl();
    comma.DecimalChar = QLatin1Char(',');
    comma.CommaChar = QLatin1Char('.');
    TFldSimpleFieldModel rate = makeField(sftReal, QLatin1Char('#'), 14, comma);
    rate.SetDecimalPlaces(3);
    rate.SetAsFloat(7.25);
    EXPECT_EQ(rate.text(), QStringLiteral("7,25"));
    for (const QString& keys : {QStringLiteral("6,9"), QStringLiteral("6.9")}) {
        // Selecting all first makes the typed keys replace "7,25" instead of inserting into it.
        rate.SelectAll();
        EXPECT_FALSE(press(rate, keys).beep) << qPrintable(keys);
        EXPECT_EQ(rate.text(), QStringLiteral("6,9")) << qPrintable(keys);
        EXPECT_DOUBLE_EQ(rate.GetAsFloat(), 6.9) << qPrintable(keys);
    }
    // Under a decimal point a comma is taken for the point; an integer field
    // takes neither.
    TFldSimpleFieldModel fuel = makeField(sftReal, QLatin1Char('#'), 14);
    fuel.SetDecimalPlaces(2);
    press(fuel, QStringLiteral("41,3"));
    EXPECT_EQ(fuel.text(), QStringLiteral("41.3"));
    TFldSimpleFieldModel count = makeField(sftLongInt, QLatin1Char('9'), 8, comma);
    // An integer field beeps on either separator.
    EXPECT_TRUE(press(count, QStringLiteral("12.")).beep);
    EXPECT_TRUE(press(count, QStringLiteral(",")).beep);
}

TEST(SimpleFieldModel, TypingAnOdometerReading) {
    struct Case {
        QString keys;
        bool insert;
        bool autoAdvance;
        QString text;
        bool beep;
        FldAdvance advance;
    } cases[] = {
        {"12345", true, false, "12345", false, FldAdvance::None},
        {"-5", true, false, "5", true, FldAdvance::None},
        {"1a2", true, false, "12", true, FldAdvance::None},
        {"1.5", true, false, "15", true, FldAdvance::None},
        {"123456789", true, false, "12345678", true, FldAdvance::None},
        {"123456789", false, false, "12345678", true, FldAdvance::None},
        {"12345678", false, true, "12345678", false, FldAdvance::Next},
        {"12345678", true, true, "12345678", false, FldAdvance::Next},
        {"1234567", true, true, "1234567", false, FldAdvance::None},
        {"123<HOME>9", true, false, "9123", false, FldAdvance::None},
        {"123<HOME>9", false, false, "923", false, FldAdvance::None},
        {"12345678<HOME>9", true, false, "91234567", false, FldAdvance::None},
        {"12<BS>3", true, false, "13", false, FldAdvance::None},
    };
    for (const Case& c : cases) {
        TFldSimpleFieldModel field = odometer();
        field.setInsertState(c.insert);
        field.SetAutoAdvanceChar(c.autoAdvance);
        const std::string label = c.keys.toStdString() + (c.insert ? " ins" : " ovr");
        const Signals seen = press(field, c.keys);
        EXPECT_EQ(field.text(), c.text) << label;
        EXPECT_EQ(seen.beep, c.beep) << label;
        EXPECT_EQ(seen.advance, c.advance) << label;
    }

    // Without InsertPushes a full field takes nothing in front.
    TFldSimpleFieldModel full = odometer();
    full.SetInsertPushes(false);
    press(full, QStringLiteral("12345678<HOME>"));
    EXPECT_TRUE(press(full, QStringLiteral("9")).beep);
    EXPECT_EQ(full.text(), QStringLiteral("12345678"));
}

TEST(SimpleFieldModel, LineEditorCommands) {
    struct Case {
        int caret;
        QString keys;
        QString text;
        int caretAfter;
        int selStart;
        int selEnd;
    } cases[] = {
        {0, "<WR>", "oil change", 4, 4, 4},
        {10, "<WL>", "oil change", 4, 4, 4},
        {10, "<WL><WL>", "oil change", 0, 0, 0},
        {0, "<DWORD>", "change", 0, 0, 0},
        {4, "<DBOL>", "change", 0, 0, 0},
        {3, "<DEOL>", "oil", 3, 3, 3},
        {3, "<DEL>", "oilchange", 3, 3, 3},
        {0, "<BS>", "oil change", 0, 0, 0},
        {10, "<END><HOME><R><R>", "oil change", 2, 2, 2},
        {0, "<SR><SR>", "oil change", 2, 0, 2},
        {4, "<SWR>", "oil change", 10, 4, 10},
        {4, "<SEND><SL>", "oil change", 9, 4, 9},
        {10, "<SHOME>", "oil change", 0, 0, 10},
        {0, "<SR><SR><SR>gas", "gas change", 3, 3, 3},
        {0, "<SR><SR><SR><CUT>", " change", 0, 0, 0},
        {0, "<DLINE>", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TFldSimpleFieldModel field = makeField(sftString);
        place(field, QStringLiteral("oil change"), c.caret);
        press(field, c.keys);
        const std::string label = std::to_string(c.caret) + " " + c.keys.toStdString();
        EXPECT_EQ(field.text(), c.text) << label;
        EXPECT_EQ(field.caret(), c.caretAfter) << label;
        EXPECT_EQ(field.selStart(), c.selStart) << label;
        EXPECT_EQ(field.selEnd(), c.selEnd) << label;
    }
}

TEST(SimpleFieldModel, MouseAndLeavingAtTheEnds) {
    TFldSimpleFieldModel field = makeField(sftString);
    place(field, QStringLiteral("oil change"), 0);
    // A click sets the caret with no selection. A drag to 2 selects 2–6, ordered whatever the
    // direction. A double-click at 5 selects the word "change" at 4–10.
    FldCommandInput click{ccMouseDown};
    click.mousePosition = 6;
    field.Dispatch(click);
    EXPECT_EQ(field.caret(), 6);
    EXPECT_FALSE(field.hasSelection());
    FldCommandInput drag{ccMouseDrag};
    drag.mousePosition = 2;
    field.Dispatch(drag);
    EXPECT_EQ(field.selStart(), 2);
    EXPECT_EQ(field.selEnd(), 6);
    FldCommandInput doubleClick{ccMouseDblClk};
    doubleClick.mousePosition = 5;
    field.Dispatch(doubleClick);
    EXPECT_EQ(field.selStart(), 4);
    EXPECT_EQ(field.selEnd(), 10);

    place(field, QStringLiteral("oil"), 3);
    // Moving past either end signals an advance only once the matching AutoAdvance setting is on.
    EXPECT_EQ(press(field, QStringLiteral("<R>")).advance, FldAdvance::None);
    field.SetAutoAdvanceLeftRight(true);
    EXPECT_EQ(press(field, QStringLiteral("<R>")).advance, FldAdvance::Next);
    EXPECT_EQ(press(field, QStringLiteral("<HOME><L>")).advance, FldAdvance::Previous);
    field.SetAutoAdvanceUpDown(true);
    EXPECT_EQ(press(field, QStringLiteral("<DOWN>")).advance, FldAdvance::Next);
}

TEST(SimpleFieldModel, PastingKeepsWhatTheMaskTakes) {
    TFldSimpleFieldModel reading = odometer();
    // Characters the mask refuses are dropped: separators, spaces, letters and the newline. The
    // '!' field upper-cases the rest and keeps only 5.
    paste(reading, QStringLiteral("12,345 mi"));
    EXPECT_EQ(reading.text(), QStringLiteral("12345"));
    TFldSimpleFieldModel amount = makeField(sftReal, QLatin1Char('#'), 8);
    paste(amount, QStringLiteral("$1 234.50\n"));
    EXPECT_EQ(amount.text(), QStringLiteral("1234.50"));
    TFldSimpleFieldModel upper = makeField(sftString, QLatin1Char('!'), 5);
    paste(upper, QStringLiteral("abcdefg"));
    EXPECT_EQ(upper.text(), QStringLiteral("ABCDE"));
}

TEST(SimpleFieldModel, OnePositionFields) {
    TFldSimpleFieldModel flag = makeField(sftBoolean);
    // A boolean starts as "F". A 't' is stored as "T" and advances; 'x' beeps. INC toggles the
    // value and leaves the caret at 0.
    EXPECT_EQ(flag.text(), QStringLiteral("F"));
    flag.SetAutoAdvanceChar(true);
    EXPECT_EQ(press(flag, QStringLiteral("t")).advance, FldAdvance::Next);
    EXPECT_EQ(flag.text(), QStringLiteral("T"));
    EXPECT_TRUE(flag.GetAsString() == QStringLiteral("T"));
    EXPECT_TRUE(press(flag, QStringLiteral("x")).beep);
    press(flag, QStringLiteral("<INC>"));
    EXPECT_EQ(flag.text(), QStringLiteral("F"));
    EXPECT_EQ(flag.caret(), 0);
    press(flag, QStringLiteral("<SEND>"));
    EXPECT_EQ(flag.selEnd(), 1);
    // With the caret at 0 there is nothing before it, so ccBack is not handled.
    EXPECT_FALSE(flag.Dispatch({ccBack}).handled);

    TFldSimpleFieldModel letter = makeField(sftChar, QLatin1Char('A'));
    letter.SetRangeLo(QStringLiteral("B"));
    letter.SetRangeHi(QStringLiteral("D"));
    // The digit is dropped and 'd' is stored as "D". INC from the top of the B–D range wraps to B.
    // A 'z' typed outside the range is caught by CheckValue, not refused.
    paste(letter, QStringLiteral("1d"));
    EXPECT_EQ(letter.text(), QStringLiteral("D"));
    press(letter, QStringLiteral("<INC>"));
    EXPECT_EQ(letter.text(), QStringLiteral("B"));
    press(letter, QStringLiteral("z"));
    EXPECT_EQ(letter.CheckValue(), unsigned(FldErrOutOfRange));
}

TEST(SimpleFieldModel, SteppingAndChecks) {
    TFldSimpleFieldModel reading = odometer();
    // An empty field has no number to step, and stepping it does not beep.
    EXPECT_FALSE(press(reading, QStringLiteral("<INC>")).beep);
    EXPECT_EQ(reading.text(), QString()); // no number to step

    TFldSimpleFieldModel text = makeField(sftString);
    text.SetAsString(QStringLiteral("abc"));
    press(text, QStringLiteral("<INC>"));
    EXPECT_EQ(text.text(), QStringLiteral("abc"));

    TFldSimpleFieldModel byte = makeField(sftByte);
    byte.SetAsInteger(255);
    press(byte, QStringLiteral("<INC>"));
    // A Byte at 255 wraps to 0 on INC, but DecreaseValue(1, false) from 0 leaves 0. Typing 300 is
    // accepted as text, and CheckValue reports it out of range.
    EXPECT_EQ(byte.text(), QStringLiteral("0"));
    byte.DecreaseValue(1, false);
    EXPECT_EQ(byte.text(), QStringLiteral("0"));
    byte.SelectAll();
    press(byte, QStringLiteral("300"));
    EXPECT_EQ(byte.CheckValue(), unsigned(FldErrOutOfRange));

    TFldSimpleFieldModel count = makeField(sftLongInt, QLatin1Char('9'), 8);
    // Text that is not a number throws, while surrounding spaces are trimmed. Asking a LongInt
    // field for a float throws. Text with an inner space fails CheckValue and reads as 0.
    EXPECT_THROW(count.SetAsString(QStringLiteral("12x")), EEntryFieldError);
    count.SetAsString(QStringLiteral(" 42 "));
    EXPECT_EQ(count.GetAsInteger(), 42);
    EXPECT_THROW(count.GetAsFloat(), EInvalidDataType);
    count.setText(QStringLiteral("4 2"));
    EXPECT_EQ(count.CheckValue(), unsigned(FldErrInvalidValue));
    EXPECT_EQ(count.GetAsInteger(), 0);

    // A number wider than the field is never shown cut to another one.
    count.SetAsInteger(123456789);
    // Nine digits overflow eight positions, so the field shows stars and fails CheckValue.
    // -1234567 fits exactly, with the sign taking the eighth position.
    EXPECT_EQ(count.text(), QStringLiteral("********"));
    EXPECT_EQ(count.CheckValue(), unsigned(FldErrInvalidValue));
    count.SetAsInteger(-1234567);
    EXPECT_EQ(count.text(), QStringLiteral("-1234567"));
}

TEST(SimpleFieldModel, DisplayText) {
    TFldSimpleFieldModel reading = odometer();
    reading.SetAsInteger(61500);
    reading.SetUninitialized(true);
    // An uninitialized field shows blanks as wide as its text, 5 here rather than the field's 8,
    // and its value once focused. A hidden zero shows a single space.
    EXPECT_EQ(reading.GetDisplayText({}), QStringLiteral("     "));
    EXPECT_EQ(reading.GetDisplayText({true, false}), QStringLiteral("61500"));
    reading.SetUninitialized(false);
    reading.SetZeroDisplay(TZeroDisplay::zdHide);
    reading.SetAsInteger(0);
    EXPECT_EQ(reading.GetDisplayText({}), QStringLiteral(" "));

    TFldSimpleFieldModel secret = makeField(sftString, QLatin1Char('X'), 6);
    secret.SetAsString(QStringLiteral("abc"));
    secret.SetPasswordMode(true);
    secret.SetPadChar(QLatin1Char('_'));
    // Password stars cover only the three filled positions, and pads fill the rest. An empty value
    // shows nothing, not even pads.
    EXPECT_EQ(secret.GetDisplayText({true, false}), QStringLiteral("***___"));
    secret.SetAsString(QString());
    EXPECT_EQ(secret.GetDisplayText({true, false}), QString());
}

TEST(SimpleFieldModel, TypesAndMasks) {
    struct Case {
        TSimpleDataType type;
        int maxLength;
        QChar mask;
        QString low;
        QString high;
    } cases[] = {
        {sftString, 15, 'X', "", ""},         {sftChar, 1, 'X', " ", " "},
        {sftYesNo, 1, 'Y', "", ""},           {sftLongInt, 8, 'i', "-2147483648", "2147483647"},
        {sftWord, 5, '9', "0", "65535"},      {sftByte, 3, '9', "0", "255"},
        {sftShortInt, 4, 'i', "-128", "127"}, {sftComp, 14, 'i', "", ""},
        {sftReal, 14, '#', "", ""},
    };
    for (const Case& c : cases) {
        TFldSimpleFieldModel field(usIntl());
        field.SetDataType(c.type);
        // SetDataType alone sets the default length, mask and, for the bounded integer types, the
        // range. Rows with an empty high bound skip the range check.
        EXPECT_EQ(field.maxLength(), c.maxLength) << int(c.type);
        EXPECT_EQ(field.PictureMask(), c.mask) << int(c.type);
        if (!c.high.isEmpty()) {
            EXPECT_EQ(field.RangeLo(), c.low) << int(c.type);
            EXPECT_EQ(field.RangeHi(), c.high) << int(c.type);
        }
    }
    TFldSimpleFieldModel field(usIntl());
    // An out-of-range type value throws EFldException. The masks 'Z' and 'M' are rejected for this
    // field.
    EXPECT_THROW(field.SetDataType(static_cast<TSimpleDataType>(14)), EFldException);
    EXPECT_THROW(field.SetPictureMask(QLatin1Char('Z')), EInvalidPictureMask);
    EXPECT_THROW(field.SetPictureMask(QLatin1Char('M')), EInvalidPictureMask);

    // A mask changed in use keeps the value, written by the new mask's rule.
    TFldSimpleFieldModel name = makeField(sftString, QLatin1Char('X'), 10);
    name.SetAsString(QStringLiteral("ford"));
    name.SetPictureMask(QLatin1Char('!'));
    EXPECT_EQ(name.text(), QStringLiteral("FORD"));
    TFldSimpleFieldModel hex = makeField(sftWord);
    hex.SetAsInteger(255);
    // Under the K mask, 255 is written as "FF" and still reads back as 255.
    hex.SetPictureMask(QLatin1Char('K'));
    EXPECT_EQ(hex.text(), QStringLiteral("FF"));
    EXPECT_EQ(hex.GetAsInteger(), 255);
}
