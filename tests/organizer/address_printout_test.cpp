/*
 * Runs the address-book printout end to end and reads the result back through PdfFile. The fixture
 * sets a Letter page and adds three businesses: one with every address field, one with only a
 * phone and an email, and one with only a two-line note. Its job helper fills an AddressPrintJob
 * from the printer's metrics and the default margins. Each test then calls PrintAddressBook or
 * builds the preview form, and checks pages, texts and the messages that MessageRecorder
 * collected. A FixedClock pins the printing time, so the footer can be compared word for word.
 */
#include "organizer/printouts/address_printout.h"
#include "organizer/printouts/print_address_form.h"
#include "organizer_fixture.h"
#include "platform/core/clock.h"
#include "platform/ui/message_dialogs.h"
#include "printed_pdf.h"
#include "reports/output/report_printer.h"
#include "small_disk.h"

#include "entryfields/widgets/date_picker.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <iostream>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The moment the fixture's clock returns. The list test expects it in the footer spelled out in
// words with a 12-hour time, so a change here or in the footer format shows there.
const QDateTime printedAt(QDate(2025, 6, 7), QTime(14, 30));

class AddressPrintoutTest : public ::testing::Test {
protected:
    // The businesses differ in what they fill so that both styles meet a full address, a sparse
    // entry and a note that spans lines. Entries print in name order: Bakery, Corner Garage,
    // Diner.
    AddressPrintoutTest() {
        // This has to run before job() reads the metrics, and PdfPrinterMetrics depends on it,
        // because the page sizes below assume Letter.
        printer.PrinterDevice().setPageSize(QPageSize(QPageSize::Letter));
        data.addBusiness(QStringLiteral("Corner Garage"), 0,
                         {{"Contacts", "Ann"},
                          {"Phone1", "555-0100"},
                          {"Fax", "555-0101"},
                          {"Email", "garage@example.com"},
                          {"Addr", "12 Elm Street"},
                          {"City", "Springfield"},
                          {"State", "IL"},
                          {"Zip", "62701"}});
        data.addBusiness(QStringLiteral("Bakery"), 4,
                         {{"Phone1", "555-0200"}, {"Email", "bread@example.com"}});
        // The embedded newline is why the card test expects the note's two lines as separate
        // pieces of text.
        data.addBusiness(QStringLiteral("Diner"), 4, {{"Note", "Open late\nCash only"}});
    }

    // The list style takes the whole page inside the margins. The card style fits a 5.5 by 8.5
    // inch card, which at 1200 pixels per inch is 6600 by 10200 printer pixels.
    AddressPrintJob job(AddressPrintJob::Style style) {
        AddressPrintJob job;
        job.style = style;
        job.printer = ReadPrinterMetrics(printer.PrinterDevice());
        // Both margins and card size are converted with the vertical resolution, logPixelsY.
        const Margins margins = ReadMargins(job.settings, job.printer.logPixelsY).margins;
        job.area =
            style == AddressPrintJob::Style::List
                ? ReportPrintRect(job.printer, margins)
                : CardPrintRect(job.printer, margins, InchesToPixels(5.5, job.printer.logPixelsY),
                                InchesToPixels(8.5, job.printer.logPixelsY));
        return job;
    }

    OrganizerData data;
    TRpPrinter printer;
    // The PDF file that the printer writes and that the tests count pages in and read text from.
    PdfFile pdf;
    // Held for the fixture's whole life, so every print in a test sees the same time.
    FixedClock clock{printedAt};
    MessageRecorder messages;
};

TEST_F(AddressPrintoutTest, PdfPrinterMetrics) {
    const PrinterMetrics metrics = ReadPrinterMetrics(printer.PrinterDevice());
    // A Letter page is 8.5 by 11 inches, so at 1200 pixels per inch it is 10200 by 13200 pixels.
    EXPECT_EQ(metrics.logPixelsY, 1200);
    EXPECT_EQ(metrics.physicalWidth(), 10200);
    EXPECT_EQ(metrics.physicalHeight(), 13200);
}

TEST_F(AddressPrintoutTest, AListOfFiveFieldsPrintsTwoSheets) {
    AddressPrintJob list = job(AddressPrintJob::Style::List);
    // Email joins the four fields chosen by default, making five columns, and that no longer fits
    // on one sheet across.
    list.settings.businessFields.choose(QStringLiteral("Email"));
    ASSERT_TRUE(PrintAddressBook(data.db(), list, printer));
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_EQ(pdf.pageCount(), 2);
    const QString first = pdf.text(1);
    for (const char* text :
         {"Business Name", "Phone 1", "Fax", "Address", "Bakery", "Corner Garage", "Diner",
          "555-0100", "12 Elm Street", "Springfield, IL 62701",
          "Printed by Quilvane on Saturday, June 7, 2025 at 02:30 pm."})
        EXPECT_TRUE(first.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(first.contains(QStringLiteral("Email")));
    const QString second = pdf.text(2);
    EXPECT_TRUE(second.contains(QStringLiteral("Email")));
    EXPECT_TRUE(second.contains(QStringLiteral("garage@example.com")));
    // The overflow sheet carries only the columns that did not fit; it does not repeat the name
    // column.
    EXPECT_FALSE(second.contains(QStringLiteral("Business Name")));
}

TEST_F(AddressPrintoutTest, CardsPrintEachLineWithItsLabel) {
    AddressPrintJob cards = job(AddressPrintJob::Style::Cards);
    ASSERT_TRUE(PrintAddressBook(data.db(), cards, printer));
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text(1);
    // On cards each line is labelled with the field's name, the address parts are joined on one
    // line, and the note's lines follow each other.
    for (const char* line : {"Bakery", "Phone1: 555-0200", "Corner Garage", "Contacts: Ann",
                             "Address: 12 Elm Street, Springfield, IL 62701", "Notes: Open late",
                             "Cash only", "Printed by Quilvane"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;

    // One page per entry makes three pages from the three businesses. By name order, Corner Garage
    // lands on page 2.
    cards.settings.sections = CardSections::NewPagePerEntry;
    // The second print rewrites the same PDF, so the page count reflects only this run.
    ASSERT_TRUE(PrintAddressBook(data.db(), cards, printer));
    EXPECT_EQ(pdf.pageCount(), 3);
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("Corner Garage")));
}

TEST_F(AddressPrintoutTest, NothingToPrintOrPreview) {
    AddressPrintJob list = job(AddressPrintJob::Style::List);
    // The job carries no current business, so CurrentName finds nothing.
    list.settings.range = AddressPrintRange::CurrentName;
    EXPECT_FALSE(PrintAddressBook(data.db(), list, printer));
    // With preview set, the same empty range changes only the verb in the message.
    list.preview = true;
    EXPECT_FALSE(PrintAddressBook(data.db(), list, printer));
    list.settings.range = AddressPrintRange::Selection;
    // None of the fixture's businesses is filed under 9. This empty case gets the short message
    // without the hint about the dialog box.
    list.settings.categoryId = 9;
    EXPECT_FALSE(PrintAddressBook(data.db(), list, printer));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Sorry!  There is nothing to print. Please select one item from the "
                           "previous address-book dialog box first.",
                           "Sorry!  There is nothing to preview. Please select one item from "
                           "the previous address-book dialog box first.",
                           "Sorry!  There is nothing to preview."}));
    // When nothing is printed, no PDF file is created.
    EXPECT_FALSE(QFile::exists(pdf.file()));
}

// A PDF that cannot be written whole is told in the printout's words with
// the cause, and leaves no file.
TEST_F(AddressPrintoutTest, APrinterThatCannotBeWrittenToIsToldOf) {
    // A 16384-byte volume, too small for the card PDF, so writing runs out of space.
    SmallDisk disk(16 * 1024);
    const struct {
        const char* what;
        QString file;
        int cause;
    } cases[] = {
        {"a folder that does not exist", pdf.file() + "/no such folder/out.pdf", ENOENT},
        {"a full disk", disk.filePath(QStringLiteral("out.pdf")), ENOSPC},
    };
    // Kept so the hook is restored for later tests once the loop ends.
    const auto previous = RpPdfFileRequest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The full-disk case needs the small volume; the missing-folder case runs without it.
        if (c.cause == ENOSPC && !disk.mounted()) {
            std::cout << "[  SKIPPED ] " << c.what << ": no disk can be mounted\n";
            continue;
        }
        messages.clear();
        // Whatever name the printer proposes, the hook answers with this case's path.
        RpPdfFileRequest() = [&c](const QString&) { return c.file; };
        EXPECT_FALSE(PrintAddressBook(data.db(), job(AddressPrintJob::Style::Cards), printer));
        ASSERT_EQ(messages.texts().size(), 1);
        // The message is a fixed prefix, then "create" for a missing folder or "write" for a full
        // disk, then the path, then Qt's text for the errno.
        EXPECT_EQ(messages.texts().first(),
                  "Error in printer. Please check if there is a printer correctly connected to "
                  "your printer. Cannot " +
                      QString(c.cause == ENOENT ? "create" : "write") + " the file " + c.file +
                      ": " + qt_error_string(c.cause) + ".");
        EXPECT_FALSE(QFile::exists(c.file));
    }
    // Hidden files count too, so no partial or temporary file is left behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    RpPdfFileRequest() = previous;
}

TEST_F(AddressPrintoutTest, ThePreviewStepsThroughThePagesAndPrintsTheCurrentOne) {
    AddressPrintJob cards = job(AddressPrintJob::Style::Cards);
    cards.settings.sections = CardSections::NewPagePerEntry;
    cards.preview = true;
    // The preview form is built straight from the records, without going through PrintAddressBook.
    const AddressPrintout printout(
        cards, ReadAddressPrintRecords(data.db(), cards.settings, false).value());
    TPrintAddressForm form(printout, printer);
    auto* label = form.findChild<QLabel*>(QStringLiteral("DateShown"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("page 1 of 3"));
    auto* spin = form.findChild<TSpinButton*>(QStringLiteral("SpinButton1"));
    ASSERT_NE(spin, nullptr);
    // Four steps up from page 1 stop at the last page instead of running past it.
    for (int i = 0; i < 4; ++i)
        emit spin->upClick();
    EXPECT_EQ(label->text(), QStringLiteral("page 3 of 3"));
    emit spin->downClick();
    // One step down from the last page leaves CurrentPage at 1.
    EXPECT_EQ(form.CurrentPage(), 1);
    // The sheet is shown at screen size: the printer's pixels scaled down.
    auto* box = form.findChild<QWidget*>(QStringLiteral("PaintBox1"));
    // 10200 is the Letter width in printer pixels; the paint box is that width divided by the
    // form's scale.
    EXPECT_EQ(box->width(), int(10200 / form.Scale()));
    // Grabbing the box makes it paint the current page, running the page drawing code.
    EXPECT_NO_THROW(box->grab());

    EXPECT_FALSE(form.Printed());
    // Only the page on show is printed: page 2 in name order, which holds Corner Garage but not
    // Bakery.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BtnPrintCurrent")),
                      Qt::LeftButton);
    EXPECT_TRUE(form.Printed());
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("Corner Garage")));
    EXPECT_FALSE(pdf.text(1).contains(QStringLiteral("Bakery")));
}

} // namespace
