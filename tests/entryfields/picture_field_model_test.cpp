// The picture field's editing rules, driven as a user drives them: keys in,
// text, caret and signals out.
#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"
#include "entryfields/models/numeric_field_model.h"
#include "entryfields/models/picture_field_model.h"
#include "entryfields/models/simple_field_model.h"
#include "platform/core/clock.h"

#include "key_scripts.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;
using enum mobrivex::FldCommand;

namespace {

// A field as a dialog makes it, focused as after Tab (all selected).
TFldPictureFieldModel makeField(TPictureDataType type, const QString& mask,
                                const TFldIntlSup& intl = usIntl()) {
    TFldPictureFieldModel field(intl);
    field.SetDataType(type);
    field.SetPictureMask(mask);
    field.Create();
    field.setFocused(true);
    // The caret is placed for entry before everything is selected, so the first typed key replaces
    // the whole text.
    field.PositionCaretOnEntry();
    field.SelectAll();
    return field;
}

QDate dateOf(TFldPictureFieldModel& field) {
    return field.GetAsDate();
}

} // namespace

// An empty date shows blanks between its separators and checks valid with a null date. Digits skip
// the '/' places. The check gives FldErrInvalidDate for month 13, for 2/29 in 2023 and for a
// three-digit year. A ninth digit beeps and leaves the full date as it was. <R> leaves a sub-field
// with its digit on the left and a blank after it, and "1 /5 /2024" still reads as January 5.
TEST(PictureFieldModel, TypingADate) {
    struct Case {
        QString keys;
        QString text;
        unsigned check;
        QDate date;
        bool beep;
    } cases[] = {
        {"12312024", "12/31/2024", 0, {2024, 12, 31}, false},
        {"", "  /  /    ", 0, {}, false},
        {"02292024", "02/29/2024", 0, {2024, 2, 29}, false},
        {"13012024", "13/01/2024", FldErrInvalidDate, {}, false},
        {"02292023", "02/29/2023", FldErrInvalidDate, {}, false},
        {"1231202", "12/31/202 ", FldErrInvalidDate, {}, false},
        // The separators may be typed: after a skipped one, or to end a sub-field.
        {"12/31/2024", "12/31/2024", 0, {2024, 12, 31}, false},
        {"1/5/2024", " 1/ 5/2024", 0, {2024, 1, 5}, false},
        {"1<R>5<R>2024", "1 /5 /2024", 0, {2024, 1, 5}, false},
        {"1a2", "12/  /    ", FldErrInvalidDate, {}, true},
        {"123120249", "12/31/2024", 0, {2024, 12, 31}, true},
        {"12312024<BS><BS>19", "12/31/2019", 0, {2019, 12, 31}, false},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
        const Signals seen = press(field, c.keys);
        EXPECT_EQ(field.text(), c.text) << c.keys.toStdString();
        EXPECT_EQ(seen.beep, c.beep) << c.keys.toStdString();
        EXPECT_EQ(field.CheckValue(), c.check) << c.keys.toStdString();
        // The date is compared only when the row expects no error.
        if (c.check == 0) {
            EXPECT_EQ(dateOf(field), c.date) << c.keys.toStdString();
        }
    }
}

// Leaving a date shows it as the field reads it, so a two-digit year is
// seen in its century and a wrong date stays as typed for correction.
TEST(PictureFieldModel, LeavingShowsTheDateAsItIsRead) {
    struct Case {
        TPictureDataType type;
        QString mask;
        QString keys;
        QString shown;
    } cases[] = {
        {pftDate, "MM/DD/yyyy", "7/4/24", " 7/ 4/2024"},
        {pftDate, "MM/DD/yyyy", "7/4/49", " 7/ 4/2049"},
        {pftDate, "MM/DD/yyyy", "7/4/50", " 7/ 4/1950"},
        {pftDate, "MM/DD/yyyy", "07042024", " 7/ 4/2024"},
        {pftDate, "MM/DD/yyyy", "13012024", "13/01/2024"},
        {pftDate, "MM/DD/yyyy", "", "  /  /    "},
        {pftTime, "hh:mm", "9:5", "09:05"},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(c.type, c.mask);
        press(field, c.keys);
        // RestoreFormatting reads two-digit years 24 and 49 in the 2000s and 50 in 1950. It
        // rewrites the month and day of a date with a leading blank (07 becomes " 7"), while a
        // time pads with zeros ("9:5" becomes "09:05"). Month 13 stays as typed.
        field.RestoreFormatting();
        EXPECT_EQ(field.text(), c.shown) << c.keys.toStdString();
    }
}

TEST(PictureFieldModel, ACompleteDateMovesTheFocusOnlyWhenAsked) {
    TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    // A complete date leaves the caret at 10 and reports no advance. With SetAutoAdvanceChar, the
    // keystroke that completes the year reports Next.
    EXPECT_EQ(press(field, QStringLiteral("12312024")).advance, FldAdvance::None);
    EXPECT_EQ(field.caret(), 10);
    field.SetAutoAdvanceChar(true);
    place(field, QStringLiteral("12/31/    "), 6);
    EXPECT_EQ(press(field, QStringLiteral("2024")).advance, FldAdvance::Next);
}

// Under soft validation, leaving (Validate(true)) passes but records FldErrInvalidDate without a
// report and turns IsValid false. Validating on OK (false) fails, asks for a report, and the date
// reads null.
TEST(PictureFieldModel, ValidationOfAnInvalidDate) {
    TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    field.SetSoftValidation(true);
    press(field, QStringLiteral("13012024"));
    // Leaving the field: the focus goes on, the field is marked.
    FldValidation leaving = field.Validate(true);
    EXPECT_TRUE(leaving.passed);
    EXPECT_EQ(leaving.error, unsigned(FldErrInvalidDate));
    EXPECT_FALSE(leaving.report);
    EXPECT_FALSE(field.IsValid());
    // Checked on OK: reported.
    FldValidation onOk = field.Validate(false);
    EXPECT_FALSE(onOk.passed);
    EXPECT_TRUE(onOk.report);
    EXPECT_TRUE(field.GetAsDate().isNull());
    EXPECT_EQ(field.lastError(), unsigned(FldErrInvalidDate));

    // Emptying the field makes it valid again; an empty field then fails only once input is
    // required.
    press(field, QStringLiteral("<DLINE>"));
    EXPECT_TRUE(field.Validate(false).passed);
    EXPECT_TRUE(field.IsValid());
    EXPECT_TRUE(field.IsEmpty());

    field.SetInputRequired(true);
    const FldValidation required = field.Validate(false);
    EXPECT_EQ(required.error, unsigned(FldErrRequired));
}

// Deleting and inserting never cross a separator. DEL on the '3' at 3 closes the day up to "1 ".
// BS at 3 deletes the month's '2', leaving the caret at 1. Inserting '5' with pushes on gives
// "53", and the '1' falls out of the sub-field. Without pushes a full sub-field beeps, but "3 "
// takes a '0' in front to give "03". Inserting '7' at 4 fills the day and moves the caret to 6,
// the year's first place.
TEST(PictureFieldModel, DeletingAndInsertingStayInTheSubField) {
    struct Case {
        QString start;
        // The caret, the insert state and InsertPushes set up before the keys.
        int caret;
        bool insert;
        bool pushes;
        QString keys;
        QString text;
        // The caret expected after the keys.
        int caretAfter;
        bool beep;
    } cases[] = {
        {"12/31/2024", 0, true, true, "<DEL>", "2 /31/2024", 0, false},
        {"12/31/2024", 3, true, true, "<DEL>", "12/1 /2024", 3, false},
        {"12/31/2024", 3, true, true, "<BS>", "1 /31/2024", 1, false},
        {"12/31/2024", 7, true, true, "<DBOL>", "12/31/024 ", 6, false},
        {"12/31/2024", 7, true, true, "<DEOL>", "12/31/2   ", 7, false},
        {"12/31/2024", 6, true, true, "<DWORD>", "12/31/    ", 6, false},
        {"12/31/2024", 3, true, true, "5", "12/53/2024", 4, false},
        {"12/31/2024", 3, true, false, "5", "12/31/2024", 3, true},
        {"12/3 /2024", 3, true, false, "0", "12/03/2024", 4, false},
        {"12/31/2024", 3, false, false, "0", "12/01/2024", 4, false},
        {"12/31/2024", 4, true, true, "7", "12/37/2024", 6, false},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
        field.SetInsertPushes(c.pushes);
        field.setInsertState(c.insert);
        place(field, c.start, c.caret);
        const std::string label = c.start.toStdString() + " " + c.keys.toStdString();
        EXPECT_EQ(press(field, c.keys).beep, c.beep) << label;
        EXPECT_EQ(field.text(), c.text) << label;
        EXPECT_EQ(field.caret(), c.caretAfter) << label;
    }
}

TEST(PictureFieldModel, DeletingASelectionAcrossSubFields) {
    TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    place(field, QStringLiteral("12/31/2024"), 1);
    // Three <SR> presses extend the selection from caret 1 to 4.
    press(field, QStringLiteral("<SR><SR><SR>"));
    EXPECT_EQ(field.selStart(), 1);
    EXPECT_EQ(field.selEnd(), 4);
    press(field, QStringLiteral("<DEL>"));
    // The selection covered the month's '2', the '/' and the day's '3'. Each sub-field closes up
    // on its own and the separator stays, giving "1 /1 /2024".
    EXPECT_EQ(field.text(), QStringLiteral("1 /1 /2024"));
    EXPECT_EQ(field.caret(), 1);
    EXPECT_FALSE(field.hasSelection());
}

TEST(PictureFieldModel, TheDecimalCharacterAlignsTheIntegerPart) {
    TFldPictureFieldModel field = makeField(pftDouble, QStringLiteral("#######.##"));
    EXPECT_EQ(field.text(), QStringLiteral("      0.00"));
    // Typing replaces the selected text; the caret leaving the fraction
    // zero-fills it, the point right-justifies the integer digits.
    press(field, QStringLiteral("12."));
    // "12." right-justifies 12 before the point and zero-fills the fraction; caret 8 is the first
    // decimal place.
    EXPECT_EQ(field.text(), QStringLiteral("     12.00"));
    EXPECT_EQ(field.caret(), 8);
    press(field, QStringLiteral("5"));
    EXPECT_EQ(field.text(), QStringLiteral("     12.50"));
    EXPECT_DOUBLE_EQ(field.GetAsFloat(), 12.5);

    // The integer digits are scattered over the field. The typed '.' packs "34" against the point
    // and '7' fills the first decimal, leaving the second blank until Validate(true).
    place(field, QStringLiteral("3 4    .  "), 3);
    field.SetModified(true);
    press(field, QStringLiteral(".7"));
    EXPECT_EQ(field.text(), QStringLiteral("     34.7 "));
    EXPECT_TRUE(field.Validate(true).passed); // leaving closes up the fraction
    EXPECT_EQ(field.text(), QStringLiteral("     34.70"));

    // Moving over the point aligns the side that is left.
    place(field, QStringLiteral("1 2    .5 "), 3);
    // Five <R> presses carry the caret from 3 over the point to 8, which right-justifies the
    // integer side to "12". Two <L> presses carry it back over the point, which zero-fills the
    // fraction to ".50".
    press(field, QStringLiteral("<R><R><R><R><R>"));
    EXPECT_EQ(field.text(), QStringLiteral("     12.5 "));
    press(field, QStringLiteral("<L><L>"));
    EXPECT_EQ(field.text(), QStringLiteral("     12.50"));

    // Under a decimal comma the comma aligns, and so does a point where the
    // mask groups no thousands: "12.5" is never 125.
    TFldIntlSup comma = usIntl();
    comma.DecimalChar = QLatin1Char(',');
    comma.CommaChar = QLatin1Char('.');
    // Under a comma decimal, both "12,5" and "12.5" give 12,50 with no beep.
    for (const QString& keys : {QStringLiteral("12,5"), QStringLiteral("12.5")}) {
        TFldPictureFieldModel german = makeField(pftDouble, QStringLiteral("#######.##"), comma);
        EXPECT_FALSE(press(german, keys).beep) << qPrintable(keys);
        EXPECT_EQ(german.text(), QStringLiteral("     12,50")) << qPrintable(keys);
        EXPECT_DOUBLE_EQ(german.GetAsFloat(), 12.5) << qPrintable(keys);
    }
    // Where it groups them, a point is the thousands separator's place, not
    // the decimal character.
    TFldPictureFieldModel grouped = makeField(pftDouble, QStringLiteral("##,###.##"), comma);
    press(grouped, QStringLiteral("12.5"));
    // Only inequality is checked: the value just must not come out as 12.5.
    EXPECT_NE(grouped.GetAsFloat(), 12.5) << qPrintable(grouped.text());
}

// A pasted amount keeps its digits together: a separator that is not the
// decimal character is never put in a digit's place (which read as no
// number at all).
TEST(PictureFieldModel, APastedSeparatorNeverStandsInADigitsPlace) {
    TFldPictureFieldModel amount = makeField(pftDouble, QStringLiteral("#######.##"));
    // The comma in "1,234.50" is dropped, and the digits right-justify against the point.
    paste(amount, QStringLiteral("1,234.50"));
    EXPECT_EQ(amount.text(), QStringLiteral("   1234.50"));
    EXPECT_DOUBLE_EQ(amount.GetAsFloat(), 1234.5);
}

// A value read or stepped while a number is being edited leaves the text in
// its editing form, so the next keys land on the digits the user sees.
TEST(PictureFieldModel, AValueReadWhileEditingKeepsTheEditingForm) {
    TFldPictureFieldModel money = makeField(pftDouble, QStringLiteral("$##,###.##"));
    money.SetAsFloat(1234.5);
    money.setInsertState(false);
    // The caret is placed at 4 in the formatted " $1,234.50"; <L> turns the text into its editing
    // form.
    place(money, money.text(), 4);
    press(money, QStringLiteral("<L>"));
    ASSERT_EQ(money.text(), QStringLiteral("   1234.50"));
    // Reading the value keeps the editing form, so the overtyped '9' replaces the '1' the user
    // sees.
    EXPECT_DOUBLE_EQ(money.GetAsFloat(), 1234.5);
    EXPECT_EQ(money.text(), QStringLiteral("   1234.50"));
    press(money, QStringLiteral("9"));
    EXPECT_EQ(money.text(), QStringLiteral("   9234.50"));
    // The program's step keeps the editing form too: 9234.50 becomes 9235.50. Only
    // RestoreFormatting puts back the mask's form.
    money.IncreaseValue(1, false);
    EXPECT_EQ(money.text(), QStringLiteral("   9235.50"));
    money.RestoreFormatting();
    EXPECT_EQ(money.text(), QStringLiteral(" $9,235.50"));
}

// The caret's sub-field picks what steps: month at 0 and 1, day at 3 and 4, year from 6. A day
// beyond the new month's end drops to its last day (1/31 + 1 month gives 2/29 in 2024 and 2/28 in
// 2023). One day past 12/31/2024 rolls into 2025, and past 12/31/3999 the date wraps to 1/1/1600.
// With a range set, stepping past one end lands inside the other. 12/15/2024 + 1 month gives
// 1/15/2024 with low 1/1/2024, but 2/15/2024 with low 1/20/2024. An empty date stays empty.
TEST(PictureFieldModel, SteppingADate) {
    struct Case {
        QString start;
        int caret;
        QString keys;
        QString low;
        QString high;
        QString text;
    } cases[] = {
        {" 1/31/2024", 0, "<INC>", "", "", " 2/29/2024"},
        {" 1/31/2023", 0, "<INC>", "", "", " 2/28/2023"},
        {" 3/31/2024", 1, "<DEC>", "", "", " 2/29/2024"},
        {"12/31/2024", 3, "<INC>", "", "", " 1/ 1/2025"},
        {" 3/ 1/2024", 4, "<DEC>", "", "", " 2/29/2024"},
        {" 2/29/2024", 8, "<INC>", "", "", " 2/28/2025"},
        {" 2/29/2024", 10, "<DEC>", "", "", " 2/28/2023"},
        {"12/31/3999", 3, "<INC>", "", "", " 1/ 1/1600"},
        {"12/31/2024", 3, "<INC>", " 1/ 1/2024", "12/31/2024", " 1/ 1/2024"},
        {" 1/ 1/2024", 3, "<DEC>", " 1/ 1/2024", "12/31/2024", "12/31/2024"},
        {"12/15/2024", 0, "<INC>", " 1/ 1/2024", "12/31/2024", " 1/15/2024"},
        {"12/15/2024", 0, "<INC>", " 1/20/2024", "12/31/2024", " 2/15/2024"},
        {" 1/31/2024", 0, "<DEC>", " 1/ 1/2024", "11/20/2024", "10/30/2024"},
        {" 6/15/2024", 8, "<INC>", " 1/ 1/2020", " 3/ 1/2024", " 6/15/2020"},
        {"  /  /    ", 0, "<INC>", "", "", "  /  /    "},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
        // Rows without a high limit set no range at all.
        if (!c.high.isEmpty()) {
            field.SetRangeLo(c.low);
            field.SetRangeHi(c.high);
        }
        place(field, c.start, c.caret);
        press(field, c.keys);
        EXPECT_EQ(field.text(), c.text) << c.start.toStdString() << " " << c.keys.toStdString();
    }
}

TEST(PictureFieldModel, SteppingStopsAtTheLimitsUnlessItWraps) {
    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    date.SetRangeLo(QStringLiteral(" 1/ 1/2024"));
    date.SetRangeHi(QStringLiteral("12/31/2024"));
    place(date, QStringLiteral("12/31/2024"), 3);
    // The program's IncreaseValue(1, false) stops at the upper limit and leaves the field
    // unmodified. The <INC> and <DEC> keys wrap a byte instead: 255 to 0 and back to 255.
    date.IncreaseValue(1, false);
    EXPECT_EQ(date.text(), QStringLiteral("12/31/2024"));
    EXPECT_FALSE(date.modified());

    TFldPictureFieldModel byte = makeField(pftByte, QStringLiteral("999"));
    place(byte, QStringLiteral("255"), 0);
    byte.IncreaseValue(1, false);
    EXPECT_EQ(byte.text(), QStringLiteral("255"));
    press(byte, QStringLiteral("<INC>"));
    EXPECT_EQ(byte.GetAsInteger(), 0);
    press(byte, QStringLiteral("<DEC>"));
    EXPECT_EQ(byte.GetAsInteger(), 255);
    press(byte, QStringLiteral("<DEC>"));
    EXPECT_EQ(byte.GetAsInteger(), 254);
    EXPECT_TRUE(byte.modified());
}

// Digits fill across separators. An unpadded "1/5/2024" is padded to " 1/ 5/2024", text after the
// date is dropped, and letters leave the field empty.
TEST(PictureFieldModel, PastingADate) {
    struct Case {
        QString pasted;
        QString text;
    } cases[] = {
        {"12/31/2024", "12/31/2024"},
        {" 1/ 5/2024", " 1/ 5/2024"},
        {"1/5/2024", " 1/ 5/2024"},
        {"12312024", "12/31/2024"},
        {"12/31/2024 and more", "12/31/2024"},
        {"ab", "  /  /    "},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
        paste(field, c.pasted);
        EXPECT_EQ(field.text(), c.text) << c.pasted.toStdString();
    }
}

// A pasted blank over a blank position keeps its place, and a pasted
// separator closes its sub-field, so a date or time pastes as the field
// itself shows it, leading blanks and all.
TEST(PictureFieldModel, PastedBlanksAndSeparatorsKeepTheirPlacesInDatesAndTimes) {
    struct Case {
        TPictureDataType type;
        const char* mask;
        const char* pasted;
        const char* text;
    } cases[] = {
        {pftDate, "MM/DD/yyyy", " 7/ 4/2024", " 7/ 4/2024"},
        {pftDate, "MM/DD/yyyy", "7/ 4/2024", " 7/ 4/2024"},
        {pftDate, "MM/DD/yyyy", " 7/4/2024", " 7/ 4/2024"},
        {pftDate, "MM/DD/yyyy", "12/ 4/2024", "12/ 4/2024"},
        {pftDate, "MM/DD/yyyy", " 1/31/2024", " 1/31/2024"},
        {pftTime, "hh:mm", " 9:05", " 9:05"},
        {pftTime, "hh:mm", "9:05", " 9:05"},
        {pftTime, "hh:mm:ss", " 9: 5:07", " 9: 5:07"},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(c.type, QString::fromLatin1(c.mask));
        paste(field, QString::fromLatin1(c.pasted));
        EXPECT_EQ(field.text(), QString::fromLatin1(c.text)) << '"' << c.pasted << '"';
        // Every pasted form must also give a valid value.
        EXPECT_EQ(field.CheckValue(), 0u) << '"' << c.pasted << '"';
    }
}

TEST(PictureFieldModel, CompletingDateAndTime) {
    // FixedClock sets the moment the <DATE> and <TIME> commands read: March 5, 2024 at 14:07.
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    press(date, QStringLiteral("<DATE>"));
    EXPECT_EQ(date.text(), QStringLiteral(" 3/ 5/2024"));
    place(date, QStringLiteral("12/  /2023"), 3);
    // On a partial date <DATE> fills only the blank day and keeps the typed month and year,
    // leaving the caret at 6.
    press(date, QStringLiteral("<DATE>"));
    EXPECT_EQ(date.text(), QStringLiteral("12/ 5/2023"));
    EXPECT_EQ(date.caret(), 6);

    TFldPictureFieldModel time = makeField(pftTime, QStringLiteral("hh:mm"));
    press(time, QStringLiteral("<TIME>"));
    EXPECT_EQ(time.text(), QStringLiteral("14:07"));
    EXPECT_EQ(time.GetAsTime(), QTime(14, 7));
    // Completing a date is not a time field's command.
    EXPECT_FALSE(time.Dispatch({ccCompleteDate}).handled);
}

// In a read-only field, typing, DEL, BS, <RESTORE> and paste all beep. Moving and selecting still
// work, and copy is handled without changing the text.
TEST(PictureFieldModel, ReadOnlyRefusesEditingButMovesAndCopies) {
    TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    place(field, QStringLiteral("12/31/2024"), 0);
    field.SetReadOnly(true);
    for (const QString& keys : {QStringLiteral("1"), QStringLiteral("<DEL>"),
                                QStringLiteral("<BS>"), QStringLiteral("<RESTORE>")}) {
        EXPECT_TRUE(press(field, keys).beep) << keys.toStdString();
    }
    EXPECT_TRUE(paste(field, QStringLiteral("01/01/2020")).beep);
    EXPECT_FALSE(press(field, QStringLiteral("<R><R><SR>")).beep);
    EXPECT_EQ(field.caret(), 4);
    EXPECT_TRUE(field.Dispatch({ccCopy}).handled);
    EXPECT_EQ(field.text(), QStringLiteral("12/31/2024"));
}

TEST(PictureFieldModel, OnePositionFields) {
    // A YesNo field starts at 'N'. 'y' is stored upper-cased, 'x' beeps, and <INC> steps Y to N.
    TFldPictureFieldModel yesNo = makeField(pftYesNo, QStringLiteral("Y"));
    EXPECT_EQ(yesNo.text(), QStringLiteral("N"));
    press(yesNo, QStringLiteral("y"));
    EXPECT_EQ(yesNo.text(), QStringLiteral("Y"));
    EXPECT_TRUE(press(yesNo, QStringLiteral("x")).beep);
    press(yesNo, QStringLiteral("<INC>"));
    EXPECT_EQ(yesNo.text(), QStringLiteral("N"));
    EXPECT_EQ(yesNo.CheckValue(), 0u);

    TFldPictureFieldModel letter = makeField(pftChar, QStringLiteral("A"));
    letter.SetRangeLo(QStringLiteral("B"));
    letter.SetRangeHi(QStringLiteral("D"));
    place(letter, QStringLiteral("D"), 0);
    // With range B to D, <INC> at D wraps to B. A typed 'z' is taken as 'Z', and only CheckValue
    // flags it as out of range.
    press(letter, QStringLiteral("<INC>"));
    EXPECT_EQ(letter.text(), QStringLiteral("B"));
    press(letter, QStringLiteral("z"));
    EXPECT_EQ(letter.text(), QStringLiteral("Z"));
    EXPECT_EQ(letter.CheckValue(), unsigned(FldErrOutOfRange));
}

TEST(PictureFieldModel, ValuesOfEachType) {
    // Literals of the mask are inserted when the value is set; StripLiterals removes them only
    // when the string is read back.
    TFldPictureFieldModel text = makeField(pftString, QStringLiteral("XXX-XXXX-XXXX"));
    text.SetAsString(QStringLiteral("ABC1234DEFG"));
    EXPECT_EQ(text.text(), QStringLiteral("ABC-1234-DEFG"));
    EXPECT_EQ(text.GetAsString(), QStringLiteral("ABC-1234-DEFG"));
    text.SetStripLiterals(true);
    EXPECT_EQ(text.GetAsString(), QStringLiteral("ABC1234DEFG"));

    TFldPictureFieldModel number = makeField(pftLongInt, QStringLiteral("iiiiiiiiii"));
    number.SetAsString(QStringLiteral("-42"));
    EXPECT_EQ(number.GetAsInteger(), -42);
    // Text that is no number throws, and a long integer refuses to be read as a date.
    EXPECT_THROW(number.SetAsString(QStringLiteral("abc")), EEntryFieldError);
    EXPECT_THROW(number.GetAsDate(), EInvalidDataType);
    // Raising RangeLo to 0 over -42 makes GetAsInteger return 0 and record FldErrOutOfRange.
    number.SetRangeLo(QStringLiteral("0"));
    EXPECT_EQ(number.GetAsInteger(), 0);
    EXPECT_EQ(number.lastError(), unsigned(FldErrOutOfRange));
    // A bad limit throws and leaves RangeHi at 2147483647, the largest 32-bit integer.
    EXPECT_THROW(number.SetRangeHi(QStringLiteral("x")), EInvalidRangeValue);
    EXPECT_EQ(number.RangeHi(), QStringLiteral("2147483647"));

    TFldPictureFieldModel money = makeField(pftDouble, QStringLiteral("$##,###.##"));
    // The program's value shows in the mask's form, padded at the left to the mask's length.
    money.SetAsFloat(1234.5);
    EXPECT_EQ(money.text(), QStringLiteral(" $1,234.50"));
    EXPECT_DOUBLE_EQ(money.GetAsFloat(), 1234.5);

    // A date is shown with blanks for leading zeros, reads back at midnight as a date-time, and a
    // null date empties the field.
    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    date.SetAsDate(QDate(2024, 7, 4));
    EXPECT_EQ(date.text(), QStringLiteral(" 7/ 4/2024"));
    EXPECT_EQ(date.GetAsDateTime(), QDateTime(QDate(2024, 7, 4), QTime(0, 0)));
    date.SetAsDate(QDate());
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_TRUE(date.GetAsDate().isNull());
    date.SetAsString(QStringLiteral("1/2/2024")); // not the mask's length
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_THROW(date.GetAsFloat(), EInvalidDataType);

    TFldPictureFieldModel shortYear = makeField(pftDate, QStringLiteral("MM/DD/yy"));
    shortYear.SetAsDate(QDate(2024, 1, 1)); // inside the century window 1950..2049
    EXPECT_EQ(shortYear.text(), QStringLiteral(" 1/ 1/24"));
    // Outside 1950 to 2049 a two-digit-year mask throws EInvalidDateForMask.
    EXPECT_THROW(shortYear.SetAsDate(QDate(2050, 1, 1)), EInvalidDateForMask);
    EXPECT_THROW(shortYear.SetAsDate(QDate(1949, 12, 31)), EInvalidDateForMask);
    shortYear.SetAsDayNumber(0); // the old "no date" value empties the field
    EXPECT_TRUE(shortYear.IsEmpty());
}

// The range is read and set through the field's own picture, so it comes
// back whatever the locale's short date.
TEST(PictureFieldModel, RangeTextRoundTripsThroughTheFieldsPicture) {
    // These settings use dd/MM/yyyy, '.' between date parts and a comma decimal. The field's
    // MM/DD/yyyy mask still sets the order, so 12/31/2020 comes back as 12.31.2020 and reads back
    // unchanged.
    TFldIntlSup german = usIntl();
    german.ShortDatePicture = QStringLiteral("dd/MM/yyyy");
    german.DateSlash = QLatin1Char('.');
    german.DecimalChar = QLatin1Char(',');
    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yyyy"), german);
    date.SetRangeLo(QStringLiteral("12/31/2020"));
    EXPECT_EQ(date.RangeLo(), QStringLiteral("12.31.2020"));
    date.SetRangeLo(date.RangeLo());
    EXPECT_EQ(date.RangeLo(), QStringLiteral("12.31.2020"));
    date.SetRangeHi(QString());
    EXPECT_EQ(date.RangeHi(), QString());
    // "31/12/2020" is refused in the field's month-first order, since month 31 does not exist.
    EXPECT_THROW(date.SetRangeHi(QStringLiteral("31/12/2020")), EInvalidRangeValue);

    TFldPictureFieldModel amount = makeField(pftDouble, QStringLiteral("#######.##"), german);
    // "99,5" comes back padded to the mask's two decimals, as "99,50".
    amount.SetRangeHi(QStringLiteral("99,5"));
    EXPECT_EQ(amount.RangeHi(), QStringLiteral("99,50"));
    amount.SetRangeHi(amount.RangeHi());
    EXPECT_EQ(amount.RangeHi(), QStringLiteral("99,50"));
}

// A two-digit year is read in the century window of the field, else of the
// controller.
TEST(PictureFieldModel, SetAsStringUsesTheEffectiveEpoch) {
    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yy"));
    // setEpochSource supplies the window start used when the field has none: 1950 puts 49 in 2049.
    // The field's own setEpoch(1900) then wins and puts 49 in 1949.
    date.setEpochSource([] { return 1950; });
    date.SetAsString(QStringLiteral("01/02/49"));
    EXPECT_EQ(date.GetAsDate(), QDate(2049, 1, 2));
    date.setEpoch(1900);
    date.SetAsString(QStringLiteral("01/02/49"));
    EXPECT_EQ(date.GetAsDate(), QDate(1949, 1, 2));
}

// A Boolean or YesNo field of either kind takes the first character of the
// text, upper-cased, and never raises; checking the field then tells whether
// that character is one of its answers.
TEST(EntryModel, SetAsStringWritesTheFirstCharacterOfABooleanOrYesNo) {
    struct Case {
        bool yesNo;
        const char* text;
        const char* shown;
        unsigned check;
    } cases[] = {
        {false, "t", "T", 0},   {false, "false", "F", 0}, {false, "T", "T", 0},
        {false, "x", "X", 256}, {false, "yes", "Y", 256}, {false, "", " ", 256},
        {true, "yes", "Y", 0},  {true, "n", "N", 0},      {true, "true", "T", 256},
        {true, " y", " ", 256}, {true, "", " ", 256},
    };
    // Each row is checked on a picture field and a simple field of the same kind. Rows whose first
    // character is not one of the field's answers expect check code 256. " y" takes the blank, not
    // the 'y', and empty text writes a blank.
    for (const Case& c : cases) {
        TFldPictureFieldModel picture = makeField(
            c.yesNo ? pftYesNo : pftBoolean, c.yesNo ? QStringLiteral("Y") : QStringLiteral("B"));
        TFldSimpleFieldModel simple(usIntl());
        simple.SetDataType(c.yesNo ? sftYesNo : sftBoolean);
        simple.Create();
        for (TFldEntryModel* field :
             {static_cast<TFldEntryModel*>(&picture), static_cast<TFldEntryModel*>(&simple)}) {
            const std::string row = std::string(c.yesNo ? "YesNo " : "Boolean ") + '"' + c.text +
                                    '"' + (field == &simple ? " (simple)" : " (picture)");
            EXPECT_NO_THROW(field->SetAsString(QString::fromLatin1(c.text))) << row;
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << row;
            EXPECT_EQ(field->CheckValue(), c.check) << row;
        }
    }
}

// SetCaretPosition keeps the caret within the text: 10 on "abc" gives 3 and -2 gives 0.
TEST(EntryModel, ACaretBeyondTheTextStandsAtItsEnd) {
    TFldEntryModel field(FldKind::Simple, usIntl(), TFldUserData::shared());
    field.setText(QStringLiteral("abc"));
    field.SetCaretPosition(10);
    EXPECT_EQ(field.caret(), 3);
    field.SetCaretPosition(-2);
    EXPECT_EQ(field.caret(), 0);
}

// The callback's nonzero code becomes the validation error, 32770 here. For text that fails the
// type check, FldErrInvalidValue is returned without running the callback, so runs stays at 2 from
// the two earlier validations.
TEST(EntryModel, UserValidationRunsAfterTheTypesCheck) {
    TFldPictureFieldModel field = makeField(pftLongInt, QStringLiteral("iiiiiiiiii"));
    unsigned short code = 32770;
    int runs = 0;
    field.SetOnUserValidation([&](unsigned short& error) {
        ++runs;
        error = code;
    });
    field.SetAsInteger(5);
    EXPECT_EQ(field.Validate(false).error, 32770u);
    code = 0;
    EXPECT_TRUE(field.Validate(false).passed);
    field.setText(QStringLiteral("abc       "));
    EXPECT_EQ(field.Validate(false).error, unsigned(FldErrInvalidValue));
    EXPECT_EQ(runs, 2);
}

// An option set at any time keeps the rules of the field's kind, type and
// mask, as it would have had them when the field was made.
TEST(EntryModel, OptionSettersKeepTheirRules) {
    TFldSimpleFieldModel letter(usIntl());
    letter.SetDataType(sftChar);
    letter.Create();
    letter.SetForceInsert(true);
    letter.SetCaretToEnd(true);
    letter.SetInsertPushes(true);
    // A char simple field ignores ForceInsert, CaretToEnd and InsertPushes.
    EXPECT_FALSE(letter.ForceInsert() || letter.CaretToEnd() || letter.InsertPushes());

    TFldNumericFieldModel number(usIntl());
    number.Create();
    number.SetStripLiterals(true);
    number.SetForceOvertype(true);
    // A numeric field ignores StripLiterals and ForceOvertype.
    EXPECT_FALSE(number.StripLiterals() || number.ForceOvertype());

    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    date.SetTrimBlanks(true);
    date.SetRightJustify(true);
    // A date field ignores TrimBlanks and RightJustify.
    EXPECT_FALSE(date.TrimBlanks() || date.RightJustify());

    TFldPictureFieldModel amount = makeField(pftDouble, QStringLiteral("#######.##"));
    amount.SetDecimalPlaces(3); // the mask's point decides
    EXPECT_EQ(amount.DecimalPlaces(), 0);
    TFldPictureFieldModel rate = makeField(pftDouble, QStringLiteral("##########"));
    rate.SetDecimalPlaces(3);
    // Without a point in the mask, the decimal places set are kept.
    EXPECT_EQ(rate.DecimalPlaces(), 3);

    TFldPictureFieldModel code = makeField(pftString, QStringLiteral("XXXXX"));
    // On a string field, RightJustify turns TrimBlanks on, and turning TrimBlanks off clears
    // RightJustify. ForceOvertype turns insert off and leaves the Ins key mapped to ccNone.
    code.SetTrimBlanks(false);
    code.SetRightJustify(true);
    EXPECT_TRUE(code.TrimBlanks());
    code.SetTrimBlanks(false);
    EXPECT_FALSE(code.RightJustify());
    code.SetForceOvertype(true);
    EXPECT_FALSE(code.insertState());
    EXPECT_EQ(code.KeyCommand(ccIns), ccNone);
}

// Stepping and clearing by the program are edits like the user's: the text
// changes through the one funnel and is marked modified, read-only or not;
// the user's own edits of a read-only field are refused.
TEST(EntryModel, TheProgramsEditsGoThroughTheFunnel) {
    TFldNumericFieldModel count(usIntl());
    count.SetDataType(nftLongInt);
    count.Create();
    count.setFocused(true);
    count.SetReadOnly(true);
    count.SetModified(false);
    // A value the program writes passes as no edit: taken read-only or not,
    // its change reported, the field not marked modified.
    EXPECT_TRUE(count.SetAsInteger(41).textChanged);
    // Writing the same 41 again reports no change.
    EXPECT_FALSE(count.SetAsString(QStringLiteral("41")).textChanged);
    EXPECT_FALSE(count.modified());
    // The user's <INC> on a read-only field beeps and leaves the value and the modified flag
    // alone.
    EXPECT_TRUE(press(count, QStringLiteral("<INC>")).beep);
    EXPECT_EQ(count.GetAsInteger(), 41);
    EXPECT_FALSE(count.modified());
    // The program's step goes through even read-only, marks the field modified and updates
    // NumberString to 42.
    const FldOutcome stepped = count.IncreaseValue(1, false);
    EXPECT_TRUE(stepped.textChanged);
    EXPECT_FALSE(stepped.beep);
    EXPECT_EQ(count.GetAsInteger(), 42);
    EXPECT_TRUE(count.modified());
    EXPECT_EQ(count.NumberString(), QStringLiteral("42"));

    TFldPictureFieldModel date = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    date.SetAsDate(QDate(2024, 7, 4));
    date.SetReadOnly(true);
    date.SetModified(false);
    // Clearing empties the date, marks it modified and keeps it read-only; a second clear reports
    // no change.
    EXPECT_TRUE(date.ClearWindowText().textChanged);
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_TRUE(date.modified());
    EXPECT_TRUE(date.ReadOnly());
    EXPECT_FALSE(date.ClearWindowText().textChanged);
}

TEST(PictureFieldModel, LeavingAtTheEndsMovesTheFocusOnlyWhenAsked) {
    // At caret 10, <R> stays put, and at 0 so does <L>. Only SetAutoAdvanceLeftRight turns them
    // into Previous and Next, and SetAutoAdvanceUpDown makes <UP> report Previous.
    TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    place(field, QStringLiteral("12/31/2024"), 10);
    EXPECT_EQ(press(field, QStringLiteral("<R>")).advance, FldAdvance::None);
    EXPECT_EQ(field.caret(), 10);
    place(field, QStringLiteral("12/31/2024"), 0);
    EXPECT_EQ(press(field, QStringLiteral("<L>")).advance, FldAdvance::None);
    field.SetAutoAdvanceLeftRight(true);
    EXPECT_EQ(press(field, QStringLiteral("<L>")).advance, FldAdvance::Previous);
    place(field, QStringLiteral("12/31/2024"), 10);
    EXPECT_EQ(press(field, QStringLiteral("<R>")).advance, FldAdvance::Next);
    field.SetAutoAdvanceUpDown(true);
    EXPECT_EQ(press(field, QStringLiteral("<UP>")).advance, FldAdvance::Previous);
}

TEST(PictureFieldModel, AnUninitializedRequiredFieldFailsUntilModified) {
    TFldPictureFieldModel field = makeField(pftDate, QStringLiteral("MM/DD/yyyy"));
    field.SetAsDate(QDate(2024, 5, 6));
    field.SetInputRequired(true);
    field.SetUninitialized(true);
    field.SetModified(false);
    // Uninitialized and unmodified, a required field fails with FldErrRequired even while holding
    // 5/6/2024, and its unfocused display is ten blanks. Typing a date makes it pass.
    EXPECT_EQ(field.Validate(false).error, unsigned(FldErrRequired));
    EXPECT_EQ(field.GetDisplayText({}), QString(10, QLatin1Char(' ')));
    press(field, QStringLiteral("05062024"));
    EXPECT_TRUE(field.Validate(false).passed);
}

// A date not being edited reads as it is written; while it is edited it
// keeps the places of its mask. A date half typed, or none, and a field of
// another type keep their layout.
TEST(PictureFieldModel, ADateNotBeingEditedIsShownWithoutThePaddingOfItsRuns) {
    struct Case {
        TPictureDataType type;
        QString mask;
        QString keys;
        QString editing;
        QString shown;
    } cases[] = {
        {pftDate, "MM/DD/yyyy", "1/5/2024", " 1/ 5/2024", "1/5/2024"},
        {pftDate, "MM/DD/yyyy", "03012023", "03/01/2023", "03/01/2023"},
        {pftDate, "MM/DD/yyyy", "12312024", "12/31/2024", "12/31/2024"},
        {pftDate, "MM/DD/yyyy", "", "  /  /    ", "  /  /    "},
        {pftDate, "MM/DD/yyyy", "12", "12/  /    ", "12/  /    "},
        {pftString, "XX/XX", " 1 2", " 1/ 2", " 1/ 2"},
    };
    for (const Case& c : cases) {
        TFldPictureFieldModel field = makeField(c.type, c.mask);
        press(field, c.keys);
        // {true, false} is the focused state and keeps the padded form. The compact form shows
        // only for a complete date typed with blanks ("1/5/2024"). Leading zeros, a partial or
        // empty date and a string field keep their layout.
        EXPECT_EQ(field.GetDisplayText({true, false}), c.editing) << qPrintable(c.keys);
        EXPECT_EQ(field.GetDisplayText({}), c.shown) << qPrintable(c.keys);
    }
}

TEST(PictureFieldModel, ACharacterStepsOverEveryCodeWithoutARange) {
    // With no range a character steps and wraps at both ends: <INC> takes code 255 to 1 and <DEC>
    // takes 1 back to 255.
    TFldPictureFieldModel field = makeField(pftChar, QStringLiteral("X"));
    place(field, QString(QChar(char16_t(255))), 0);
    press(field, QStringLiteral("<INC>"));
    EXPECT_EQ(field.text(), QString(QChar(char16_t(1))));
    press(field, QStringLiteral("<DEC>"));
    EXPECT_EQ(field.text(), QString(QChar(char16_t(255))));
}
