// A dialog showing each kind of entry field and the meter. With
// MOBRIVEX_FIELD_DEMO set it stays on screen until it is closed, for a person
// to try it or for a screenshot (a screen wide enough that the dialog is not
// squeezed):
//   MOBRIVEX_FIELD_DEMO=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1920x1080x24'
//     sh -c 'build-test/tests/entryfields_tests --gtest_filter=FieldDemo.* & sleep 4;
//     import -window root demo.png; kill $!'
// (the command on one line).
#include "entryfields/widgets/meter.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "window_waits.h"

#include "qt_print.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Lays out the picture fields in up to 11 rows, with a label and field in columns 0-1 and then
// 2-3. The numeric fields, the simple fields and the meter go in columns 4-5 through place. The
// public lists keep the fields in the order they are added, and the test reaches them by index.
class FieldDemo : public QDialog {
public:
    FieldDemo() {
        setWindowTitle(QStringLiteral("Entry fields"));
        new TFldController(this);
        layout_ = new QGridLayout(this);
        add("Text (XXX-XXXX-XXXX)", pftString, "XXX-XXXX-XXXX")->SetAsString("ABC1234DEFG");
        add("Character (A)", pftChar, "A")->SetAsString("Q");
        add("Boolean (B)", pftBoolean, "B")->SetAsString("T");
        add("Yes or no (Y)", pftYesNo, "Y")->SetAsString("Y");
        add("LongInt", pftLongInt, "")->SetAsInteger(-1234567);
        add("Word", pftWord, "")->SetAsInteger(65535);
        add("Integer", pftInteger, "")->SetAsInteger(-32768);
        add("Byte", pftByte, "")->SetAsInteger(255);
        add("ShortInt", pftShortInt, "")->SetAsInteger(-128);
        // The test expects this word to show as BEEF under the KKKK mask.
        add("Word in hexadecimal (KKKK)", pftWord, "KKKK")->SetAsInteger(48879);
        add("Real (###.##)", pftReal, "###.##")->SetAsFloat(3.5);
        // The test expects this picture field to show " $1,234.50" with a leading space, while the
        // numeric field with the same mask shows no space.
        add("Money (Double, $##,###.##)", pftDouble, "$##,###.##")->SetAsFloat(1234.5);
        add("Double (#######.##)", pftDouble, "#######.##")->SetAsFloat(-98.76);
        add("Extended", pftExtended, "")->SetAsFloat(42);
        add("Single (####.#)", pftSingle, "####.#")->SetAsFloat(0.25);
        add("Comp", pftComp, "")->SetAsFloat(9000000);
        date = add("Date (MM/DD/yyyy)", pftDate, "MM/DD/yyyy");
        date->SetAsDate(QDate(2024, 12, 31));
        add("Time", pftTime, "")->SetAsTime(QTime(14, 30));
        invalid = add("Date, marked invalid", pftDate, "MM/DD/yyyy");
        invalid->Model().SetSoftValidation(true);
        // 13 is no month, so Validate marks the field invalid; the test checks that through
        // IsValid.
        invalid->SetEditText(QStringLiteral("13012024"));
        invalid->Validate(true);
        auto* secret = add("Password", pftString, "XXXXXXXX");
        secret->SetPasswordMode(true);
        secret->SetAsString(QStringLiteral("secret"));
        auto* fixed = add("Read-only date", pftDate, "MM/DD/yyyy");
        fixed->SetAsDate(QDate(2000, 2, 29));
        fixed->SetReadOnly(true);

        money = addNumber("Numeric, money ($##,###.##)", nftDouble, "$##,###.##");
        money->SetAsFloat(1234.5);
        addNumber("Numeric, total (#######.##)", nftDouble, "#######.##")->SetAsFloat(27.5);
        addNumber("Numeric, distance (99,999,999)", nftDouble, "99,999,999")->SetAsFloat(1234567);
        addNumber("Numeric, business (9,999,999)", nftLongInt, "9,999,999")->SetAsInteger(48250);
        // The p ending makes the test expect a negative value to be shown in brackets, as
        // ($12.50).
        addNumber("Numeric, negative ($##,###.##p)", nftDouble, "$##,###.##p")->SetAsFloat(-12.5);
        // 123456.78 is wider than the mask allows, and the test expects the field to show only
        // asterisks.
        addNumber("Numeric, too large", nftDouble, "$##,###.##")->SetAsFloat(123456.78);
        auto* reading = addSimple("Simple, odometer (9)", sftLongInt, '9');
        reading->SetMaxLength(8);
        reading->SetAsInteger(61500);
        auto* rate = addSimple("Simple, rate (#, 3 decimals)", sftReal, '#');
        rate->Model().SetDecimalPlaces(3);
        rate->SetAsFloat(1.0 / 3);
        addSimple("Simple, text (X)", sftString, 'X')->SetAsString(QStringLiteral("Oil change"));
        addSimple("Simple, boolean (B)", sftBoolean, 'B')->SetAsString(QStringLiteral("T"));
        meter = new TFldMeter(this);
        meter->setObjectName(QStringLiteral("Meter"));
        meter->SetShowPercent(true);
        // The percent is set above 100, yet the test expects the caption to read 100%.
        meter->SetPercent(150);
        place("Meter (150 %)", meter);
    }

    TFldPictureField* date = nullptr;
    TFldPictureField* invalid = nullptr;
    QList<TFldPictureField*> fields;
    QList<TFldBaseEntryField*> others;
    TFldNumericField* money = nullptr;
    TFldMeter* meter = nullptr;

private:
    TFldPictureField* add(const char* caption, TPictureDataType type, const char* mask) {
        // The picture fields fill the rows in order: field 11 goes to row 0, column 2, and field
        // 21 to row 10, column 2.
        const int row = static_cast<int>(fields.size()) % 11;
        const int column = static_cast<int>(fields.size()) / 11 * 2;
        auto* field = new TFldPictureField(this);
        // Each field is named by its index, so a failed check in the loops names the field.
        field->setObjectName(QStringLiteral("Fld%1").arg(fields.size()));
        field->SetDataType(type);
        // With an empty mask, SetPictureMask is not called.
        if (*mask)
            field->SetPictureMask(QString::fromLatin1(mask));
        layout_->addWidget(new QLabel(QString::fromLatin1(caption), this), row, column);
        layout_->addWidget(field, row, column + 1);
        fields << field;
        return field;
    }

    TFldNumericField* addNumber(const char* caption, TNumericDataType type, const char* mask) {
        auto* field = new TFldNumericField(this);
        field->SetDataType(type);
        field->SetPictureMask(QString::fromLatin1(mask));
        field->SetReadOnly(true);
        place(caption, field);
        others << field;
        return field;
    }

    TFldSimpleField* addSimple(const char* caption, TSimpleDataType type, char mask) {
        auto* field = new TFldSimpleField(this);
        field->SetDataType(type);
        field->SetPictureMask(QLatin1Char(mask));
        place(caption, field);
        others << field;
        return field;
    }

    // The other kinds in a column of their own.
    void place(const char* caption, QWidget* widget) {
        // place counts its own rows, starting at 0, separately from the picture fields.
        const int row = placed_++;
        widget->setObjectName(QStringLiteral("Other%1").arg(row));
        layout_->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 4);
        layout_->addWidget(widget, row, 5);
    }

    QGridLayout* layout_;
    int placed_ = 0;
};

} // namespace

TEST(FieldDemo, ShowsEveryFieldKind) {
    FieldDemo demo;
    demo.show();
    // A screen without a window manager never activates the dialog.
    test::waitForExposed(&demo);
    QApplication::setActiveWindow(&demo);
    EXPECT_FALSE(demo.invalid->Model().IsValid());
    demo.date->setFocus(Qt::TabFocusReason);
    QApplication::processEvents(); // the focus-in event enters the field
    // After focus enters the field, the date shows in its mask's form.
    EXPECT_EQ(demo.date->Model().DisplayText(), QStringLiteral("12/31/2024"));
    // Every picture field, including the invalid, password and read-only ones, must show some
    // text.
    for (TFldPictureField* field : demo.fields)
        EXPECT_FALSE(field->Model().DisplayText().trimmed().isEmpty())
            << field->objectName().toStdString();
    EXPECT_EQ(demo.fields.at(1)->Model().DisplayText(), QStringLiteral("Q"));
    EXPECT_EQ(demo.fields.at(9)->Model().DisplayText(), QStringLiteral("BEEF"));
    EXPECT_EQ(demo.fields.at(11)->Model().DisplayText(), QStringLiteral(" $1,234.50"));
    for (TFldBaseEntryField* field : demo.others)
        EXPECT_FALSE(field->Model().DisplayText().trimmed().isEmpty())
            << field->objectName().toStdString();
    EXPECT_EQ(demo.money->Model().DisplayText(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(demo.others.at(4)->Model().DisplayText(), QStringLiteral("($12.50)"));
    EXPECT_EQ(demo.others.at(5)->Model().DisplayText(), QStringLiteral("**********"));
    EXPECT_EQ(demo.others.at(7)->Model().DisplayText(), QStringLiteral("0.333"));
    EXPECT_EQ(demo.meter->Caption(), QStringLiteral("100%"));

    // Asked for, the demo stays on screen (events running) until the person
    // trying it closes it.
    if (qEnvironmentVariableIsSet("MOBRIVEX_FIELD_DEMO"))
        test::waitUntil([&demo] { return !demo.isVisible(); });
}
