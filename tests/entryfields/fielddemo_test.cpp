// A dialog showing each kind of picture field. With MOBRIVEX_FIELD_DEMO set
// to a number of seconds it stays on screen that long, for a screenshot:
//   MOBRIVEX_FIELD_DEMO=6 QT_QPA_PLATFORM=xcb xvfb-run -a sh -c 'build-test/tests/
//     entryfields_tests --gtest_filter=FieldDemo.* & sleep 4; import -window root demo.png'
// (the command on one line).
#include "entryfields/fldpf.h"

#include "qtprint.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Builds one grid of labelled picture fields, one for each data type and mask, and gives each a
// value at once so the test can compare what they show.
class FieldDemo : public QDialog {
public:
    FieldDemo() {
        setWindowTitle(QStringLiteral("Entry fields"));
        // The controller is created before any field and is owned by the dialog, as every field
        // is.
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
        add("Word in hexadecimal (KKKK)", pftWord, "KKKK")->SetAsInteger(48879);
        add("Real (###.##)", pftReal, "###.##")->SetAsFloat(3.5);
        add("Money (Double, $##,###.##)", pftDouble, "$##,###.##")->SetAsFloat(1234.5);
        add("Double (#######.##)", pftDouble, "#######.##")->SetAsFloat(-98.76);
        add("Extended", pftExtended, "")->SetAsFloat(42);
        add("Single (####.#)", pftSingle, "####.#")->SetAsFloat(0.25);
        add("Comp", pftComp, "")->SetAsFloat(9000000);
        // Kept in a member so the test can focus it and read its text.
        date = add("Date (MM/DD/yyyy)", pftDate, "MM/DD/yyyy");
        date->SetAsDate(QDate(2024, 12, 31));
        add("Time", pftTime, "")->SetAsTime(QTime(14, 30));
        // Soft validation is switched on first, and the edit text holds month 13, so after
        // Validate the test expects IsValid to be false.
        invalid = add("Date, marked invalid", pftDate, "MM/DD/yyyy");
        invalid->SetSoftValidation(true);
        invalid->SetEditText(QStringLiteral("13012024"));
        invalid->Validate(true);
        auto* secret = add("Password", pftString, "XXXXXXXX");
        secret->SetPasswordMode(true);
        secret->SetAsString(QStringLiteral("secret"));
        auto* fixed = add("Read-only date", pftDate, "MM/DD/yyyy");
        fixed->SetAsDate(QDate(2000, 2, 29));
        fixed->SetReadOnly(true);
    }

    TFldPictureField* date = nullptr;
    TFldPictureField* invalid = nullptr;
    // Holds every field in the order add made them; the test reads some by index, such as 9 for
    // the hexadecimal Word and 11 for the money field.
    QList<TFldPictureField*> fields;

private:
    TFldPictureField* add(const char* caption, TPictureDataType type, const char* mask) {
        // Eleven rows per column pair, with each label to the left of its field: the twelfth
        // field, index 11, goes to row 0 with its label in column 2 and the field in column 3.
        const int row = static_cast<int>(fields.size()) % 11;
        const int column = static_cast<int>(fields.size()) / 11 * 2;
        auto* field = new TFldPictureField(this);
        field->setObjectName(QStringLiteral("Fld%1").arg(fields.size()));
        field->SetDataType(type);
        // An empty mask skips SetPictureMask, so the field keeps whatever mask it already had.
        if (*mask)
            field->SetPictureMask(QString::fromLatin1(mask));
        layout_->addWidget(new QLabel(QString::fromLatin1(caption), this), row, column);
        layout_->addWidget(field, row, column + 1);
        fields << field;
        return field;
    }

    QGridLayout* layout_;
};

} // namespace

TEST(FieldDemo, ShowsEveryFieldKind) {
    FieldDemo demo;
    demo.show();
    // A screen without a window manager never activates the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&demo));
    QApplication::setActiveWindow(&demo);
    EXPECT_FALSE(demo.invalid->IsValid());
    // Focus moves to the date field and the queued events run before its text is read; the
    // expected 12/31/2024 matches the MM/DD/yyyy mask.
    demo.date->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(demo.date->DisplayText(), QStringLiteral("12/31/2024"));
    // Every field, the password and read-only ones included, must show something other than
    // blanks.
    for (TFldPictureField* field : demo.fields)
        EXPECT_FALSE(field->DisplayText().trimmed().isEmpty()) << field->objectName().toStdString();
    EXPECT_EQ(demo.fields.at(1)->DisplayText(), QStringLiteral("Q"));
    EXPECT_EQ(demo.fields.at(9)->DisplayText(), QStringLiteral("BEEF"));
    // The money mask puts a leading space before $1,234.50, and 48879 in the KKKK field above
    // shows as BEEF.
    EXPECT_EQ(demo.fields.at(11)->DisplayText(), QStringLiteral(" $1,234.50"));

    // An unset or unreadable variable gives 0, so the dialog closes at once unless a positive
    // number of seconds is set.
    const int seconds = qEnvironmentVariableIntValue("MOBRIVEX_FIELD_DEMO");
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
}
