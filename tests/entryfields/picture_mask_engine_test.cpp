/*
 * Exercises the picture-mask engine, TFldPictureBase, with fields built from one shared set of US
 * international settings. The round-trip table sends a value or raw text through Merge into its
 * shown form, back through Strip, and for numbers through StrToValue. Dates go through the
 * settings' own day-number conversions instead. The other tests drive one field through a sequence
 * of calls and check its state after each step: caret moves over literals, the numeric editing
 * form toggled by FormatNumericMask and RestoreFormatting, decimal alignment, digit layout, and
 * text-mask rules such as case, justification and substitutes. Display text and ChangeMask are
 * covered last.
 */
#include "entryfields/models/picture_mask_engine.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Every field built here shares one function-local static, default-constructed settings object.
// Tests that need another currency or other separators copy it first (see euro), so later tests
// still see the US symbols.
const TFldIntlSup& usIntl() {
    static const TFldIntlSup intl; // "$", '.', ','
    return intl;
}

// The mask is set last. The DigitLayout test shows that a mask set after SetDecimalPlaces resets
// the decimal places, so setting it last lets the mask decide.
TFldPictureBase field(const QString& mask, FldDataType type, FldKind kind = FldKind::Picture) {
    TFldPictureBase pb(usIntl());
    pb.setKind(kind);
    pb.setDataType(type);
    pb.setMask(mask);
    return pb;
}

// A value through the path a field takes: to text, merged, stripped, read back.
QString valueText(const TFldPictureBase& pb, long double value) {
    // Integer types are written in the field's radix, and the cast drops any fraction. For
    // example, a KKKK Word of 255 merges as 00FF, and a bbbb Byte of 5 merges as 0101.
    if (IsIntegerType(pb.dataType()))
        return IntegerToText(static_cast<std::int64_t>(value), pb.radix());
    // Floats are written with the layout's decimals and the field's decimal places. For example,
    // 0.125 under #######.## shows as "      0.12" and reads back as 0.12.
    const FldDigitLayout layout = pb.DigitLayout();
    return FloatToPictureText(value, layout.decimals, pb.DecimalPlaces());
}

// Number cases go through valueText, Merge, Strip and StrToValue. Text cases merge the raw string
// and compare the stripped text. Date cases skip Merge and use the settings' day-number
// conversions.
enum class Path { Number, Text, Date };

// The number field is read by the Number and Date paths, and raw only by the Text path.
struct RoundTrip {
    QString mask;
    FldDataType type;
    Path path;
    long double number;
    QString raw;
    QString shown;
    QString back; // the value read back: a number, a raw text or a day number; empty = invalid
};

// Ten stars, the width of the ten-character masks, because an overflow fills the whole field with
// '*'. The nine-character mask 9,999,999 spells its nine stars out in the table.
const QString Stars = QStringLiteral("**********");

} // namespace

TEST(PictureMask, MergeAndStripRoundTrips) {
    using T = FldDataType;
    const QString none;
    // The rounding cases match round-half-to-even: 2.5 shows 2, 999.5 shows 1,000 and 0.125 shows
    // 0.12. A minus sign needs a free position, so 99999.99 fits $##,###.## but -12345.67
    // overflows. Day 0 is 1/1/1600 and day 876581 is 12/31/3999; days outside that range show the
    // bare mask and read back invalid. Text shorter than the mask is padded with spaces, and
    // longer text is cut at the last editable position.
    const RoundTrip cases[] = {
        {"$##,###.##", T::Double, Path::Number, 0, none, "     $0.00", "0"},
        {"$##,###.##", T::Double, Path::Number, 1234.5L, none, " $1,234.50", "1234.5"},
        {"$##,###.##", T::Double, Path::Number, -1234.5L, none, "-$1,234.50", "-1234.5"},
        {"$##,###.##", T::Double, Path::Number, 0.05L, none, "     $0.05", "0.05"},
        {"$##,###.##", T::Double, Path::Number, -0.05L, none, "    -$0.05", "-0.05"},
        {"$##,###.##", T::Double, Path::Number, 99999.99L, none, "$99,999.99", "99999.99"},
        {"$##,###.##", T::Double, Path::Number, 123456.78L, none, Stars, none},
        {"$##,###.##", T::Double, Path::Number, -12345.67L, none, Stars, none},
        {"#######.##", T::Double, Path::Number, 0, none, "      0.00", "0"},
        {"#######.##", T::Double, Path::Number, -0.5L, none, "     -0.50", "-0.5"},
        {"#######.##", T::Double, Path::Number, 1234567.89L, none, "1234567.89", "1234567.89"},
        {"#######.##", T::Double, Path::Number, 0.125L, none, "      0.12", "0.12"},
        {"#######.##", T::Double, Path::Number, -1234567.89L, none, Stars, none},
        {"#######.##", T::Double, Path::Number, 12345678, none, Stars, none},
        {"99,999,999", T::Double, Path::Number, 0, none, "         0", "0"},
        {"99,999,999", T::Double, Path::Number, 1234567, none, " 1,234,567", "1234567"},
        {"99,999,999", T::Double, Path::Number, -1234567, none, "-1,234,567", "-1234567"},
        {"99,999,999", T::Double, Path::Number, 2.5L, none, "         2", "2"},
        {"99,999,999", T::Double, Path::Number, 1234.5L, none, "     1,234", "1234"},
        {"99,999,999", T::Double, Path::Number, 12345678, none, "12,345,678", "12345678"},
        {"99,999,999", T::Double, Path::Number, -12345678, none, Stars, none},
        {"99,999,999", T::LongInt, Path::Number, -5, none, "        -5", "-5"},
        {"99,999,999", T::LongInt, Path::Number, 123456789, none, Stars, none},
        {"9,999,999", T::Double, Path::Number, 0, none, "        0", "0"},
        {"9,999,999", T::Double, Path::Number, 9999999, none, "9,999,999", "9999999"},
        {"9,999,999", T::Double, Path::Number, -999999, none, " -999,999", "-999999"},
        {"9,999,999", T::Double, Path::Number, 999.5L, none, "    1,000", "1000"},
        {"9,999,999", T::Double, Path::Number, -1234567, none, "*********", none},
        {"9,999,999", T::Double, Path::Number, 12345678, none, "*********", none},
        {"KKKK", T::Word, Path::Number, 255, none, "00FF", "255"},
        {"KKKK", T::Word, Path::Number, 0, none, "0000", "0"},
        {"bbbb", T::Byte, Path::Number, 5, none, "0101", "5"},
        {"bbbb", T::Byte, Path::Number, 17, none, "****", none},
        {"iiiiiiiiii", T::LongInt, Path::Number, -2147483647.0L, none, Stars, none},
        {"iiiiiiiiii", T::LongInt, Path::Number, -214748364, none, "-214748364", "-214748364"},
        {"MM/DD/yyyy", T::String, Path::Text, 0, "12312024", "12/31/2024", "12312024"},
        {"MM/DD/yyyy", T::String, Path::Text, 0, "1231", "12/31/    ", "1231    "},
        {"MM/DD/yyyy", T::String, Path::Text, 0, "123120245", "12/31/2024", "12312024"},
        {"MM/DD/yyyy", T::String, Path::Text, 0, "", "  /  /    ", "        "},
        {"MM/DD/yyyy", T::Date, Path::Date, 0, none, " 1/ 1/1600", "0"},
        {"MM/DD/yyyy", T::Date, Path::Date, 876581, none, "12/31/3999", "876581"},
        {"MM/DD/yyyy", T::Date, Path::Date, -1, none, "  /  /    ", none},
        {"MM/DD/yyyy", T::Date, Path::Date, 876582, none, "  /  /    ", none},
        {"XXX-XXXX-XXXX", T::String, Path::Text, 0, "ABC1234DEFG", "ABC-1234-DEFG", "ABC1234DEFG"},
        {"XXX-XXXX-XXXX", T::String, Path::Text, 0, "-12", "-12-    -    ", "-12        "},
        {"XXX-XXXX-XXXX", T::String, Path::Text, 0, "ABC1234DEFGHIJ", "ABC-1234-DEFG",
         "ABC1234DEFG"},
        {"XXX-XXXX-XXXX", T::String, Path::Text, 0, "", "   -    -    ", "           "},
    };
    for (const RoundTrip& c : cases) {
        const TFldPictureBase pb = field(c.mask, c.type);
        // The label names the failing case, since every row runs through the same EXPECT lines.
        const std::string label = c.mask.toStdString() + " " + std::to_string(double(c.number)) +
                                  " " + c.raw.toStdString();
        // Dates never reach Merge. The mask itself is handed to the international settings, which
        // format the day number and parse it back with 1900 as the third argument.
        if (c.path == Path::Date) {
            const QString shown =
                usIntl().DayNumberToDateString(c.mask, DayNumber(c.number), false);
            EXPECT_EQ(shown, c.shown) << label;
            const DayNumber back = usIntl().DateStringToDayNumber(c.mask, shown, 1900);
            // NoDate becomes an empty string so that it compares equal to the rows whose expected
            // back value is none.
            EXPECT_EQ(back == NoDate ? QString() : QString::number(back), c.back) << label;
            continue;
        }
        const QString shown = pb.Merge(c.path == Path::Text ? c.raw : valueText(pb, c.number));
        EXPECT_EQ(shown, c.shown) << label;
        // Strip removes only the literals and keeps pad spaces, so "12/31/    " becomes "1231    "
        // and ten spaces of mask become eleven blank editable positions for XXX-XXXX-XXXX.
        const QString stripped = pb.Strip(shown);
        if (c.path == Path::Text) {
            EXPECT_EQ(stripped, c.back) << label;
            continue;
        }
        // A row of stars must fail to parse, so has_value is checked against whether an expected
        // value exists.
        const auto back = StrToValue(c.type, stripped, {pb.radix(), 1900, &usIntl()});
        EXPECT_EQ(back.has_value(), !c.back.isEmpty()) << label;
        if (back && !c.back.isEmpty()) {
            // The expected text is passed through RoundToType so that it is compared at the same
            // precision as the parsed value.
            EXPECT_EQ(back->asReal(), RoundToType(c.type, c.back.toDouble())) << label;
        }
    }
}

TEST(PictureMask, PositionMapAndCaretOverLiterals) {
    TFldPictureBase pb = field(QStringLiteral("MM/DD/yyyy"), FldDataType::Date);
    int editable = 0;
    // MM/DD/yyyy has ten positions; the two slashes at 2 and 5 are literals, which leaves eight
    // editable positions.
    for (int i = 0; i < pb.maxLength(); ++i)
        editable += pb.positionAt(i) == FldPosition::Editable ? 1 : 0;
    EXPECT_EQ(editable, 8);
    EXPECT_TRUE(pb.isLiteral(2));
    EXPECT_TRUE(pb.isLiteral(5));
    EXPECT_FALSE(pb.noLiterals());
    EXPECT_FALSE(pb.isNumericMask());
    EXPECT_EQ(pb.FirstEditPosition(), 0);
    EXPECT_EQ(pb.LastEditPosition(), 9);
    // A caret asked to sit on the literal at 2 lands at 1. Positions below 0 clamp to 0, and
    // positions past the end clamp to maxLength, which is 10.
    pb.SetCaretPosition(2);
    EXPECT_EQ(pb.caret(), 1);
    pb.SetCaretPosition(-3);
    EXPECT_EQ(pb.caret(), 0);
    pb.SetCaretPosition(40);
    EXPECT_EQ(pb.caret(), 10);
    // Skipping right from the slash at 2 lands at 3, and skipping left from the slash at 5 lands
    // at 4.
    EXPECT_EQ(pb.SkipLiteralsRight(2), 3);
    EXPECT_EQ(pb.SkipLiteralsLeft(5), 4);
    // The subfields are 0–1, 3–4 and 6–9, so position 4 starts at 3, and position 6 ends at 9.
    EXPECT_EQ(pb.SubFieldStart(4), 3);
    EXPECT_EQ(pb.SubFieldEnd(3), 4);
    EXPECT_EQ(pb.SubFieldEnd(6), 9);
    // EndOfText is just past the last filled editable position, here 2. CaretToTextEnd then moves
    // past the slash to 3, the start of the next subfield.
    pb.setText(QStringLiteral("12/  /    "));
    EXPECT_EQ(pb.EndOfText(), 2);
    pb.CaretToTextEnd();
    EXPECT_EQ(pb.caret(), 3);
    // Text made only of literals and spaces counts as blank and puts the caret at 0.
    pb.setText(QStringLiteral("  /  /    "));
    pb.CaretToTextEnd();
    EXPECT_EQ(pb.caret(), 0);
    EXPECT_TRUE(pb.IsBlank());
    pb.setText(QStringLiteral("12/31/2024"));
    EXPECT_FALSE(pb.IsBlank());
    pb.CaretToTextEnd();
    EXPECT_EQ(pb.caret(), 10);
    pb.CaretToStart();
    EXPECT_EQ(pb.caret(), 0);
}

TEST(PictureMask, EditingRemovesTheFormattingAndLeavingRestoresIt) {
    TFldPictureBase pb = field(QStringLiteral("$##,###.##"), FldDataType::Double);
    // For $##,###.## the first editable position is 2, after the currency sign and the first digit
    // slot.
    EXPECT_EQ(pb.SpecialCount(), 2);
    EXPECT_EQ(pb.FirstEditPosition(), 2);
    EXPECT_EQ(pb.LastEditPosition(), 9);
    EXPECT_TRUE(pb.isNumericMask());
    struct Case {
        QString raw;
        QString formatted;
        QString editing;
    } cases[] = {
        {QStringLiteral("1234.5"), QStringLiteral(" $1,234.50"), QStringLiteral("   1234.50")},
        {QStringLiteral("-1234.5"), QStringLiteral("-$1,234.50"), QStringLiteral("  -1234.50")},
        {QStringLiteral("12345.67"), QStringLiteral("$12,345.67"), QStringLiteral("  12345.67")},
        {QStringLiteral("0"), QStringLiteral("     $0.00"), QStringLiteral("      0.00")},
    };
    for (const Case& c : cases) {
        // SetEditText takes the raw number and stores the merged form.
        pb.SetEditText(c.raw);
        EXPECT_EQ(pb.text(), c.formatted);
        // Formatting drops the currency and thousands characters and right-aligns the digits, so "
        // $1,234.50" becomes "   1234.50". A second call leaves the text as it is.
        pb.FormatNumericMask();
        EXPECT_TRUE(pb.formatted());
        EXPECT_EQ(pb.text(), c.editing);
        pb.FormatNumericMask(); // once only
        EXPECT_EQ(pb.text(), c.editing);
        // Typing a digit where the thousands character stood keeps the field whole.
        EXPECT_TRUE(pb.RestoreFormatting());
        EXPECT_FALSE(pb.formatted());
        EXPECT_EQ(pb.text(), c.formatted);
    }
    // Text changed while in the editing form is merged again on restore: "  98765.43" comes back
    // as "$98,765.43", and GetEditText gives the bare number.
    pb.setText(QStringLiteral("  12345.67"));
    pb.FormatNumericMask();
    pb.setText(QStringLiteral("  98765.43"));
    pb.RestoreFormatting();
    EXPECT_EQ(pb.text(), QStringLiteral("$98,765.43"));
    EXPECT_EQ(pb.GetEditText().trimmed(), QStringLiteral("98765.43"));

    // A KKKK hex mask counts as formatted after the call. #######.## has nothing to remove, so its
    // flag stays false.
    TFldPictureBase hex = field(QStringLiteral("KKKK"), FldDataType::Word);
    hex.FormatNumericMask();
    EXPECT_TRUE(hex.formatted());
    TFldPictureBase plain = field(QStringLiteral("#######.##"), FldDataType::Double);
    plain.FormatNumericMask();
    EXPECT_FALSE(plain.formatted());
}

TEST(PictureMask, DecimalAlignment) {
    TFldPictureBase pb = field(QStringLiteral("###.##"), FldDataType::Double);
    struct Case {
        QString typed;
        QString aligned;
    } cases[] = {
        {QStringLiteral("1 2. 5"), QStringLiteral(" 12.50")},
        {QStringLiteral("   . 5"), QStringLiteral("  0.50")},
        {QStringLiteral("   .  "), QStringLiteral("  0.00")},
        {QStringLiteral("12 .5 "), QStringLiteral(" 12.50")},
        {QStringLiteral("-1 .05"), QStringLiteral(" -1.05")},
        {QStringLiteral("123.45"), QStringLiteral("123.45")},
    };
    for (const Case& c : cases) {
        pb.setText(c.typed);
        // AlignDecimal reports true exactly when it changed the text. The integer part closes its
        // gaps and right-aligns, and the fraction left-aligns and is padded with zeros. For
        // example, "1 2. 5" becomes " 12.50", and "   .  " becomes "  0.00".
        EXPECT_EQ(pb.AlignDecimal(), c.typed != c.aligned) << c.typed.toStdString();
        EXPECT_EQ(pb.text(), c.aligned) << c.typed.toStdString();
    }
    // The two halves can run separately: the integer step alone gives " 12. 5", and the fraction
    // step then fills in the 0.
    pb.setText(QStringLiteral("1 2. 5"));
    EXPECT_TRUE(pb.AlignIntegerPart());
    EXPECT_EQ(pb.text(), QStringLiteral(" 12. 5"));
    EXPECT_TRUE(pb.AlignFractionPart());
    EXPECT_EQ(pb.text(), QStringLiteral(" 12.50"));
}

TEST(PictureMask, DigitLayoutSizesTheNumberText) {
    struct Case {
        QString mask;
        int decimalPlaces;
        int intDigits;
        int decimals;
    } cases[] = {
        {QStringLiteral("$##,###.##"), 0, 8, 2},  {QStringLiteral("#######.##"), 0, 10, 2},
        {QStringLiteral("99,999,999"), 0, 8, 0},  {QStringLiteral("9,999,999"), 0, 7, 0},
        {QStringLiteral("##########"), 2, 13, 2},
    };
    // A mask without a point takes its decimals from SetDecimalPlaces; ########## with 2 places
    // gives 13 integer digits and 2 decimals. A mask with a point keeps its own decimals whatever
    // the setting.
    for (const Case& c : cases) {
        TFldPictureBase pb = field(c.mask, FldDataType::Double);
        pb.SetDecimalPlaces(c.decimalPlaces);
        const FldDigitLayout layout = pb.DigitLayout();
        EXPECT_EQ(layout.intDigits, c.intDigits) << c.mask.toStdString();
        EXPECT_EQ(layout.decimals, c.decimals) << c.mask.toStdString();
    }
    // The field is built by hand here so that SetDecimalPlaces runs before setMask.
    TFldPictureBase pb(usIntl());
    pb.SetDecimalPlaces(3);
    pb.setDataType(FldDataType::Double);
    pb.setMask(QStringLiteral("###.##"));
    EXPECT_EQ(pb.DecimalPlaces(), 0); // the mask's point decides
}

TEST(PictureMask, TextMasksCasesJustificationAndSubstitutes) {
    TFldPictureBase upper = field(QStringLiteral("!!!-xxxxxx"), FldDataType::String);
    // Raw characters fill only the editable positions, and the literal '-' is skipped. '!'
    // upper-cases each letter, and 'x' capitalizes the first letter after a break, so
    // "abcmary-ann" gives "ABC-Mary-A" and the trailing "nn" is dropped.
    EXPECT_EQ(upper.Merge(QStringLiteral("abcmary-ann")), QStringLiteral("ABC-Mary-A"));

    TFldPictureBase right = field(QStringLiteral("XXXXX"), FldDataType::String);
    right.SetRightJustify(true);
    // With right justification, short text is padded on the left.
    EXPECT_EQ(right.Merge(QStringLiteral("ab")), QStringLiteral("   ab"));

    // With substitution 1 set to '|', the mask character at index 2 merges as '|', and Strip
    // removes it again.
    TFldUserData user;
    user.setSubstitution(1, QLatin1Char('|'));
    TFldPictureBase sub(usIntl(), user);
    sub.setMask(QStringLiteral("XX") + QChar(241) + QStringLiteral("XX"));
    EXPECT_EQ(sub.Merge(QStringLiteral("abcd")), QStringLiteral("ab|cd"));
    EXPECT_EQ(sub.Strip(QStringLiteral("ab|cd")), QStringLiteral("abcd"));

    // A copy of the settings is used, so the shared US object keeps its right currency string.
    TFldIntlSup euro = usIntl();
    euro.CurrencyRtStr = QStringLiteral("EUR");
    TFldPictureBase currency(euro);
    currency.setDataType(FldDataType::Double);
    currency.setMask(QStringLiteral("ccc###.##CCCC"));
    // The left currency "$" is right-aligned within its ccc positions, and "EUR" is left-aligned
    // within its CCCC positions. Strip removes both and leaves the padded number.
    EXPECT_EQ(currency.Merge(QStringLiteral("12.5")), QStringLiteral("  $ 12.50EUR "));
    EXPECT_EQ(currency.Strip(currency.Merge(QStringLiteral("12.5"))).trimmed(),
              QStringLiteral("12.50"));

    // With swapped separators, raw text still uses '.' as its decimal. Merge shows ',' as the
    // decimal and '.' for thousands, and Strip returns the number with a point.
    euro.DecimalChar = QLatin1Char(',');
    euro.CommaChar = QLatin1Char('.');
    TFldPictureBase german(euro);
    german.setDataType(FldDataType::Double);
    german.setMask(QStringLiteral("$##,###.##"));
    EXPECT_EQ(german.Merge(QStringLiteral("-1234.5")), QStringLiteral("-$1.234,50"));
    EXPECT_EQ(german.Strip(QStringLiteral("-$1.234,50")), QStringLiteral("-1234.50"));

    TFldPictureBase wide = field(QStringLiteral("##########"), FldDataType::Double);
    // With no point and no decimal places, the fraction does not appear. An eleven-digit number
    // cannot fit ten positions, so it overflows to stars.
    EXPECT_EQ(wide.Merge(QStringLiteral("123456789.5")), QStringLiteral("123456789 "));
    EXPECT_EQ(wide.Merge(QStringLiteral("12345678901")), Stars);
}

TEST(PictureMask, DisplayText) {
    TFldPictureBase pb = field(QStringLiteral("XXXX-XX"), FldDataType::String);
    pb.setText(QStringLiteral("ab  -c "));
    // The first flag is the focus; {false, true} is the state used below with zdHideUntilModified.
    const FldDisplayState focused{true, false};
    EXPECT_EQ(pb.GetDisplayText(focused), QStringLiteral("ab  -c "));
    // The pad character replaces spaces in editable positions only, so the literal '-' stays.
    // Password mode stars the filled positions and leaves the pads.
    pb.SetPadChar(QLatin1Char('_'));
    EXPECT_EQ(pb.GetDisplayText(focused), QStringLiteral("ab__-c_"));
    pb.SetPasswordMode(true);
    EXPECT_EQ(pb.GetDisplayText(focused), QStringLiteral("**__-*_"));
    // An uninitialized field shows blanks of its full width while unfocused, but its content once
    // focused.
    pb.SetUninitialized(true);
    EXPECT_EQ(pb.GetDisplayText({}), QStringLiteral("       "));
    EXPECT_EQ(pb.GetDisplayText(focused), QStringLiteral("**__-*_"));

    TFldPictureBase numeric =
        field(QStringLiteral("#####"), FldDataType::LongInt, FldKind::Numeric);
    numeric.setText(QStringLiteral("   12"));
    numeric.SetPadChar(QLatin1Char('*'));
    // In a numeric field, padding fills the leading positions in front of the digits.
    EXPECT_EQ(numeric.GetDisplayText(focused), QStringLiteral("***12"));

    TFldPictureBase zero = field(QStringLiteral("$##,###.##"), FldDataType::Double);
    zero.SetEditText(QStringLiteral("0"));
    // zdHide blanks a zero only while unfocused. A nonzero value is always shown.
    zero.SetZeroDisplay(TZeroDisplay::zdHide);
    EXPECT_EQ(zero.GetDisplayText({}), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(zero.GetDisplayText(focused), QStringLiteral("     $0.00"));
    zero.SetZeroDisplay(TZeroDisplay::zdHideUntilModified);
    EXPECT_EQ(zero.GetDisplayText({false, true}), QStringLiteral("     $0.00"));
    zero.SetEditText(QStringLiteral("5"));
    zero.SetZeroDisplay(TZeroDisplay::zdHide);
    EXPECT_EQ(zero.GetDisplayText({}), QStringLiteral("     $5.00"));

    TFldPictureBase control = field(QStringLiteral("XXX"), FldDataType::String);
    control.setText(QStringLiteral("a") + QChar(1) + QStringLiteral("b"));
    // A control character is shown as a letter: QChar(1) shows as 'A'.
    EXPECT_EQ(control.GetDisplayText(focused), QStringLiteral("aAb"));
}

TEST(PictureMask, ChangeMaskEmptiesTheTextAndDropsNumericMarkers) {
    TFldPictureBase pb = field(QStringLiteral("XXX"), FldDataType::String);
    pb.SetEditText(QStringLiteral("abc"));
    // For a Picture-kind field, the p and g markers are dropped, the length follows the remaining
    // five positions, and the text is emptied.
    pb.ChangeMask(QStringLiteral("##p##g#"));
    EXPECT_EQ(pb.mask(), QStringLiteral("#####"));
    EXPECT_EQ(pb.maxLength(), 5);
    EXPECT_TRUE(pb.text().isEmpty());
    // The length cannot shrink below the mask. Growing it to 8 extends the mask with '#', and
    // Merge left-aligns into the new width.
    EXPECT_FALSE(pb.setMaxLength(4));
    EXPECT_TRUE(pb.setMaxLength(8));
    EXPECT_EQ(pb.maskCharAt(7), QLatin1Char('#'));
    EXPECT_EQ(pb.Merge(QStringLiteral("1")), QStringLiteral("1       "));
    pb.ChangeMask(QStringLiteral("XX"));
    EXPECT_EQ(pb.maxLength(), 8); // a longer field keeps its length

    TFldPictureBase numeric = field(QStringLiteral("#####"), FldDataType::Double, FldKind::Numeric);
    // A Numeric-kind field keeps the p marker, so its length counts all seven mask characters.
    numeric.ChangeMask(QStringLiteral("###.##p"));
    EXPECT_EQ(numeric.mask(), QStringLiteral("###.##p"));
    EXPECT_EQ(numeric.maxLength(), 7);
}
