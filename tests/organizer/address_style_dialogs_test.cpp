/*
 * Drives the report-style and card-style print dialogs as a user would. The folder holds a
 * user-defined category and three businesses. Each test builds TAddrRptStyleDlg or
 * TAddrCardStyleDlg, finds widgets by object name, clicks them, and checks texts, enabled states,
 * recorded messages and the PDF that printing writes. Both dialogs read and write shared settings
 * returned by ReportStyleSettings and CardStyleSettings. The fixture resets both, so what one test
 * saved does not reach the next. A FixedClock pins the printing time, and tests that print read
 * the PDF after the click.
 */
#include "entryfields/widgets/picture_field.h"
#include "form_steps.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer_fixture.h"
#include "platform/core/clock.h"
#include "platform/ui/message_dialogs.h"
#include "printed_pdf.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class AddressStyleDialogs : public ::testing::Test {
protected:
    AddressStyleDialogs() {
        // Both shared settings go back to their defaults before each test. Otherwise an earlier OK
        // would prefill the margins and fields.
        ReportStyleSettings() = AddressPrintSettings();
        CardStyleSettings() = AddressPrintSettings();
        // A user-defined category with ChoiceID 12. The dialogs list it by name and carry it by
        // this ID.
        data.folder().insertRow(QStringLiteral("Choices"), {{"ChoiceID", 12},
                                                            {"ComponentID", 11},
                                                            {"ItemName", "Boat club"},
                                                            {"UserDefined", true}});
        // The key is kept for the CurrentName test. Only this business sits outside category 12.
        garage = data.addBusiness(QStringLiteral("Corner Garage"), 0, {{"Phone1", "555-0100"}});
        // The one business in category 12, so a Select Category print shows it alone.
        data.addBusiness(QStringLiteral("Harbour Marina"), 12, {{"Phone1", "555-0200"}});
        data.addBusiness(QStringLiteral("Bakery"), 4, {{"Phone1", "555-0300"}});
    }

    // By default the helper passes no category (-1) and no business key (0); the other fields are
    // always 0.
    TAddrStyleDlg::Opening opening(int categoryId = -1, int businessKey = 0) const {
        return {AddressPrintType::Business, 0, categoryId, businessKey, 0};
    }

    OrganizerData data;
    MessageRecorder messages;
    PdfFile pdf;
    FixedClock clock{QDateTime(QDate(2025, 6, 7), QTime(14, 30))};
    int garage = 0;
};

TEST_F(AddressStyleDialogs, TheReportStyleShowsItsSettings) {
    TAddrRptStyleDlg dialog(data.db(), opening(12));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Address - Report Style"));
    EXPECT_EQ(child<QLabel>(dialog, "LabelHeading1")->text(), QStringLiteral("Mobrivex"));
    EXPECT_EQ(child<QLabel>(dialog, "LabelHeading2")->text(),
              QStringLiteral("Address Book printing"));
    // The category travels by its ChoiceID, whatever its place in the list.
    auto* category = child<QComboBox>(dialog, "ComboBoxSelCat");
    EXPECT_EQ(category->currentText(), QStringLiteral("Boat club"));
    // Checking that the index is not 12 rules out the ChoiceID being used as a row number in the
    // combo.
    EXPECT_NE(category->currentIndex(), 12);
    // The category combo stays disabled while All Names is the range; choosing Select Category
    // below enables it.
    EXPECT_FALSE(category->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "RBAllNames")->isChecked());
    EXPECT_EQ(child<QRadioButton>(dialog, "RBSelection")->text(),
              QStringLiteral("Select Category"));
    EXPECT_FALSE(child<QWidget>(dialog, "EditFrom")->isVisible());
    EXPECT_EQ(child<QLabel>(dialog, "PanelHeadingFont")->text(), QStringLiteral("12 pt.  Arial"));
    EXPECT_EQ(child<QLabel>(dialog, "PanelBodyFont")->text(),
              QStringLiteral("10 pt.  Times New Roman"));
    // The default top margin is half an inch, shown as text.
    EXPECT_EQ(child<TFldPictureField>(dialog, "FldTop")->GetAsString(), QStringLiteral("0.5"));
    // By default four fields are chosen; the list test names them as Business Name, Phone 1, Fax
    // and Address.
    EXPECT_EQ(child<QListWidget>(dialog, "ListDst")->count(), 4);
    // The focus starts on OK, so Enter prints at once.
    EXPECT_EQ(dialog.focusWidget(), child<QPushButton>(dialog, "OKBtn"));
    child<QRadioButton>(dialog, "RBSelection")->click();
    EXPECT_TRUE(category->isEnabled());
}

TEST_F(AddressStyleDialogs, TheMarginsTabInReadingOrder) {
    TAddrCardStyleDlg dialog(data.db(), opening());
    dialog.show();
    // Tabbing from the top margin visits right, left and bottom, in the order they read on the
    // tab.
    EXPECT_EQ(tabOrder(child<QWidget>(dialog, "FldTop"), 4),
              (QStringList{"FldTop", "FldRight", "FldLeft", "FldBottom"}));
    EXPECT_TRUE(child<QPushButton>(dialog, "OKBtn")->isDefault());
}

TEST_F(AddressStyleDialogs, TheFieldListButtons) {
    TAddrRptStyleDlg dialog(data.db(), opening());
    dialog.show();
    auto* source = child<QListWidget>(dialog, "ListSrc");
    auto* chosen = child<QListWidget>(dialog, "ListDst");
    // Choose does nothing useful until a source item is current, so it starts disabled.
    EXPECT_FALSE(child<QPushButton>(dialog, "BtnChoose")->isEnabled());
    source->setCurrentItem(source->findItems(QStringLiteral("Email"), Qt::MatchExactly).first());
    clickButton(dialog, QStringLiteral("BtnChoose"));
    // The chosen field is appended after the four defaults, at row 4.
    ASSERT_EQ(chosen->count(), 5);
    EXPECT_EQ(chosen->item(4)->text(), QStringLiteral("Email"));
    chosen->setCurrentRow(4);
    EXPECT_TRUE(child<QPushButton>(dialog, "BtnUp")->isEnabled());
    // On the last row only Up can move the item.
    EXPECT_FALSE(child<QPushButton>(dialog, "BtnDown")->isEnabled());
    clickButton(dialog, QStringLiteral("BtnUp"));
    EXPECT_EQ(chosen->item(3)->text(), QStringLiteral("Email"));
    // The selection follows the moved item.
    EXPECT_EQ(chosen->currentRow(), 3);
    clickButton(dialog, QStringLiteral("BtnUnchooseAll"));
    EXPECT_EQ(chosen->count(), 0);
    // Unchoose All returns every field to the source list, 13 in all.
    EXPECT_EQ(source->count(), 13);
    clickButton(dialog, QStringLiteral("OKBtn"));
    clickButton(dialog, QStringLiteral("BtnPreview"));
    // With nothing chosen, both OK and Preview warn, differing only in the verb, and nothing is
    // printed.
    EXPECT_EQ(messages.texts(), (QStringList{"Please select the fields to print.",
                                             "Please select the fields to preview."}));
    clickButton(dialog, QStringLiteral("BtnChooseAll"));
    // Choose All puts Business Name back at the top of the chosen list.
    EXPECT_EQ(chosen->item(0)->text(), QStringLiteral("Business Name"));
}

TEST_F(AddressStyleDialogs, MarginsAreCheckedBeforePrinting) {
    TAddrRptStyleDlg dialog(data.db(), opening());
    dialog.show();
    const struct {
        const char* field;
        const char* text;
        const char* warning;
    } cases[] = {
        {"FldTop", "abc", "abc is not a valid number. Please check and enter again."},
        {"FldBottom", "-1", "The negative margin is invalid."},
        {"FldLeft", "3", "Left/right Margins too wide.  Please make it narrower."},
        {"FldTop", "4.5", "Top/bottom Margins too wide.  Please make it narrower."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from all four margins at 0.5, then sets right and bottom to 3. One more
        // wide value then overflows: left 3 plus right 3 is 6 of 8.5 inches, and top 4.5 plus
        // bottom 3 is 7.5 of 11 inches.
        for (const char* name : {"FldTop", "FldRight", "FldLeft", "FldBottom"})
            child<TFldPictureField>(dialog, name)->SetAsString(QStringLiteral("0.5"));
        child<TFldPictureField>(dialog, "FldRight")->SetAsString(QStringLiteral("3"));
        child<TFldPictureField>(dialog, "FldBottom")->SetAsString(QStringLiteral("3"));
        child<TFldPictureField>(dialog, c.field)->SetAsString(QString::fromLatin1(c.text));
        messages.clear();
        clickButton(dialog, QStringLiteral("OKBtn"));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(c.warning)});
        // A warning keeps the dialog open with its values, so the user can correct them.
        EXPECT_TRUE(dialog.isVisible());
    }
    // None of the rejected margins produced a PDF.
    EXPECT_FALSE(QFile::exists(pdf.file()));
}

TEST_F(AddressStyleDialogs, LeavingAMarginThatIsNoNumberSaysSo) {
    TAddrRptStyleDlg dialog(data.db(), opening());
    dialog.show();
    // The dialog is made active so the focus changes below are real focus-out events.
    QApplication::setActiveWindow(&dialog);
    auto* top = child<TFldPictureField>(dialog, "FldTop");
    top->setFocus(Qt::TabFocusReason);
    top->SetAsString(QStringLiteral("x1"));
    // Moving the focus away from the top margin is what makes the dialog check it.
    child<TFldPictureField>(dialog, "FldRight")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(messages.texts(),
              (QStringList{"x1 is not a valid number. Please check and enter again."}));
}

TEST_F(AddressStyleDialogs, PrintingClosesTheDialogAndKeepsItsSettings) {
    {
        // The dialog is destroyed at the closing brace, before the PDF is read.
        TAddrRptStyleDlg dialog(data.db(), opening());
        dialog.show();
        child<TFldPictureField>(dialog, "FldTop")->SetAsString(QStringLiteral("1"));
        clickButton(dialog, QStringLiteral("OKBtn"));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.Printed());
    }
    // The default range, All Names, fits the three businesses on one page.
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("Harbour Marina")));
    // OK saved the margin into the shared settings.
    EXPECT_EQ(ReportStyleSettings().topMargin, QStringLiteral("1"));

    // The next opening shows them; Cancel drops what was changed since.
    TAddrRptStyleDlg again(data.db(), opening());
    again.show();
    EXPECT_EQ(child<TFldPictureField>(again, "FldTop")->GetAsString(), QStringLiteral("1"));
    child<TFldPictureField>(again, "FldTop")->SetAsString(QStringLiteral("2"));
    // The margin change and the emptied field list are both undone by Cancel.
    clickButton(again, QStringLiteral("BtnUnchooseAll"));
    clickButton(again, QStringLiteral("CancelBtn"));
    EXPECT_EQ(ReportStyleSettings().topMargin, QStringLiteral("1"));
    // After Cancel the shared settings still hold the four default fields.
    EXPECT_EQ(ReportStyleSettings().businessFields.chosen().size(), 4);
}

TEST_F(AddressStyleDialogs, CurrentNameAndCategoryRanges) {
    TAddrRptStyleDlg dialog(data.db(), opening(12, garage));
    dialog.show();
    // With the garage's key passed in, Current Name prints that business alone.
    child<QRadioButton>(dialog, "RBCurrentName")->click();
    clickButton(dialog, QStringLiteral("OKBtn"));
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text(1);
    EXPECT_TRUE(text.contains(QStringLiteral("Corner Garage")));
    EXPECT_FALSE(text.contains(QStringLiteral("Harbour Marina")));

    TAddrRptStyleDlg category(data.db(), opening(12));
    category.show();
    child<QRadioButton>(category, "RBSelection")->click();
    clickButton(category, QStringLiteral("OKBtn"));
    // The second print replaces the PDF, so page 1 now holds the category's output.
    const QString marina = pdf.text(1);
    EXPECT_TRUE(marina.contains(QStringLiteral("Harbour Marina")));
    EXPECT_FALSE(marina.contains(QStringLiteral("Corner Garage")));
}

TEST_F(AddressStyleDialogs, CardsOnALetterPagePassThroughTheAllowance) {
    TAddrCardStyleDlg dialog(data.db(), opening());
    dialog.show();
    EXPECT_EQ(child<QLabel>(dialog, "LabelHeading1")->text(),
              QStringLiteral("Print Mobrivex Address Book"));
    auto* size = child<QComboBox>(dialog, "ComboBoxSize");
    // The card size combo starts on the Letter entry.
    EXPECT_EQ(size->currentText(), QStringLiteral("Letter (8.5X11)"));
    child<QRadioButton>(dialog, "RBNewPage")->click();
    clickButton(dialog, QStringLiteral("OKBtn"));
    // On failure the recorded messages are printed joined by bars.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    ASSERT_EQ(pdf.pageCount(), 3);
    // In name order Harbour Marina comes third, and 555-0200 is its number.
    EXPECT_TRUE(pdf.text(3).contains(QStringLiteral("Phone1: 555-0200")));
    // The section choice is saved into the card settings.
    EXPECT_EQ(CardStyleSettings().sections, CardSections::NewPagePerEntry);
}

TEST_F(AddressStyleDialogs, ThePreviewLeavesTheDialogOpen) {
    TAddrCardStyleDlg dialog(data.db(), opening());
    dialog.show();
    QString shown;
    ModalDriver driver;
    // The step runs when the form with this object name opens modally. It reads the page label and
    // closes the form.
    driver.then(QStringLiteral("PrintAddressForm"), [&shown](QDialog& form) {
        shown = child<QLabel>(form, "DateShown")->text();
        clickButton(form, QStringLiteral("BtnExit"));
    });
    clickButton(dialog, QStringLiteral("BtnPreview"));
    // With one card per page not chosen, all three businesses fit on one preview page.
    EXPECT_EQ(shown, QStringLiteral("page 1 of 1"));
    EXPECT_TRUE(dialog.isVisible());
    // Previewing writes no PDF.
    EXPECT_FALSE(QFile::exists(pdf.file()));
}

} // namespace
