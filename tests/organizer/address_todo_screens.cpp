/*
 * Fills a database with its own to-do and address rows and opens each to-do and address-book page,
 * window and dialog. Each one is saved through SaveScreenShot into the given folder. It then
 * writes the address list, the address cards and the to-do report as PDF files beside the images.
 * Each form lives in its own block and is destroyed before the next one opens. Results are
 * combined with &=, so one failed capture or print makes the function return false without
 * stopping the rest. A FixedClock holds today for the whole run, so due dates and the report range
 * match the rows.
 */
#include "address_todo_screens.h"

#include "organizer/data/address_print_records.h"
#include "organizer/data/todo_list.h"
#include "organizer/printouts/address_printout.h"
#include "organizer/printouts/print_address_form.h"
#include "organizer/printouts/todo_report.h"
#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/address_book_page.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "organizer/ui/todo_dialog.h"
#include "organizer/ui/todo_list_page.h"
#include "organizer/ui/todo_list_window.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "reports/output/report_printer.h"
#include "screen_shots.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <cstdio>

namespace mobrivex::test {

namespace {

// Category 12 is added as a user-defined choice. The to-do rows use CategoryNo 0, 3, 12 and -1;
// one row is done, and ModType and EditType vary. The businesses include a lowercase name, a
// doubled quote in "Nina''s" (the SQL form of an apostrophe), and opening hours that break across
// a line inside the string literal.
const char* const FixtureRows = R"sql(
INSERT INTO Choices (ChoiceID, ComponentID, ItemName, UserDefined) VALUES (12, 11, 'Boat club', 1);
INSERT INTO TODO01 (CategoryNo, Description, Due, ModType, Eventid, Alarmid, Done, EditType) VALUES
 (0, 'Maint. due for Family car: Oil and filter change', '2025-05-28 00:00:00', 120, 0, 0, 0, 0),
 (0, 'Maint. due for Family car: Tyre rotation', '2025-06-07 00:00:00', 120, 0, 0, 1, 0),
 (3, 'Safe Ins, P-77 insurance premium due 6/30/2025.', '2025-06-30 00:00:00', 120, 0, 0, 0, 0),
 (12, 'Paint the hull of the boat before the season starts and book the crane at the harbour', '2025-06-20 00:00:00', 132, 0, 0, 0, 1),
 (-1, 'Renew the driving licence', '2025-06-12 00:00:00', 132, 0, 0, 0, 1);
INSERT INTO BizAddr (BusinessName, CategoryNo, Contacts, Addr, City, State, Zip, Country, Phone1,
    Fax, Email, WebURL, OpHours, Note) VALUES
 ('Corner Garage', 0, 'Ann Miller', '12 Elm Street', 'Springfield', 'IL', '62701', 'USA',
  '555-0100', '555-0101', 'service@garage.example', 'garage.example', 'Mon-Fri 8-5
Sat 9-12', 'Ask for Sam'),
 ('Safe Insurance', 3, 'Bea Jones', '400 Main Street, Suite 12', 'Springfield', 'IL', '62704', '',
  '555-0200', '', 'bea@safe.example', '', '', ''),
 ('Harbour Marina', 12, '', '1 Quay Road', 'Port Town', 'ME', '04101', '', '555-0300', '', '', '',
  '', 'Crane bookings in spring'),
 ('carwash express', 0, '', '7 Oak Avenue', 'Springfield', 'IL', '62702', '', '555-0400', '', '',
  '', '', ''),
 ('Nina''s Bakery', 4, '', '3 Market Square', 'Springfield', 'IL', '62701', '', '555-0500', '', '',
  '', 'Daily 6-14', '');
)sql";

// This builds the same kind of job as the printout tests' helper, but takes the card size from
// CardPrintoutSizeAt(1) and marks the job as a preview.
AddressPrintJob previewJob(TRpPrinter& printer, AddressPrintJob::Style style) {
    AddressPrintJob job;
    job.style = style;
    job.printer = ReadPrinterMetrics(printer.PrinterDevice());
    const Margins margins = ReadMargins(job.settings, job.printer.logPixelsY).margins;
    const CardPrintoutSize& size = CardPrintoutSizeAt(1);
    job.area = style == AddressPrintJob::Style::List
                   ? ReportPrintRect(job.printer, margins)
                   : CardPrintRect(job.printer, margins,
                                   InchesToPixels(size.widthInches, job.printer.logPixelsY),
                                   InchesToPixels(size.heightInches, job.printer.logPixelsY));
    // Email joins the four default fields.
    job.settings.businessFields.choose(QStringLiteral("Email"));
    job.preview = true;
    return job;
}

} // namespace

bool SaveAddressAndTodoScreens(Database& db, const QDir& out) {
    db.executeScript(QString::fromUtf8(FixtureRows));
    // The clock lives until the function returns, so every form and both reports see the same
    // today.
    FixedClock clock(QDateTime(QDate(2025, 6, 7), QTime(14, 30)));

    bool ok = true;
    {
        TFormToDoList page(db);
        page.resize(800, 540);
        ok &= SaveScreenShot(page, out, QStringLiteral("todo_list_page"));
    }
    {
        TTodoListForm list(db, 0);
        list.show();
        auto* category = list.findChild<QComboBox*>(QStringLiteral("CBCategory"));
        // Setting the index from code does not emit activated in Qt, so the signal is emitted by
        // hand to make the window load that category.
        category->setCurrentIndex(0);
        emit category->activated(0);
        ok &= SaveScreenShot(list, out, QStringLiteral("todo_list_window"));
    }
    {
        TDlgATodoForm add(db, 0);
        ok &= SaveScreenShot(add, out, QStringLiteral("todo_dialog_add"));
        TDlgATodoForm edit(db, 4);
        ok &= SaveScreenShot(edit, out, QStringLiteral("todo_dialog_edit"));
    }
    {
        TFormAddrBook page(db);
        page.resize(800, 540);
        ok &= SaveScreenShot(page, out, QStringLiteral("address_book_page"));
    }
    {
        TDlgBizAddrBook book(db);
        book.SetProductMode(0);
        // The dialog is captured twice: once as built, and once after All Categories is chosen and
        // applied the way a user's pick would be.
        ok &= SaveScreenShot(book, out, QStringLiteral("address_book_dialog"));
        book.show();
        auto* category = book.findChild<QComboBox*>(QStringLiteral("CBCategory"));
        category->setCurrentIndex(category->findText(QStringLiteral("All Categories")));
        emit category->activated(category->currentIndex());
        ok &= SaveScreenShot(book, out, QStringLiteral("address_book_dialog_all"));
    }
    {
        TDlgSelectFields fields(db);
        ok &= SaveScreenShot(fields, out, QStringLiteral("select_fields_dialog"));
    }
    {
        TDlgBizAddrSearch search(db);
        search.show();
        auto* field = search.findChild<QComboBox*>(QStringLiteral("CBField"));
        // Two of the fixture addresses contain "Street". FindNowClick runs the search so the
        // results appear in the shot.
        field->setCurrentIndex(field->findText(QStringLiteral("Street Address")));
        search.findChild<QLineEdit*>(QStringLiteral("ContainEdit"))
            ->setText(QStringLiteral("street"));
        search.FindNowClick();
        ok &= SaveScreenShot(search, out, QStringLiteral("address_search_dialog"));
    }
    {
        // The report dialog opens on category 12 and business key 1; the card dialog opens with no
        // category (-1).
        TAddrRptStyleDlg report(db, {AddressPrintType::Business, 0, 12, 1, 0});
        ok &= SaveScreenShot(report, out, QStringLiteral("report_style_dialog"));
        TAddrCardStyleDlg card(db, {AddressPrintType::Business, 0, -1, 1, 0});
        ok &= SaveScreenShot(card, out, QStringLiteral("card_style_dialog"));
    }
    TRpPrinter printer;
    printer.PrinterDevice().setPageSize(QPageSize(QPageSize::Letter));
    RpPdfWrittenNotice() = {}; // the files are named on standard output instead
    // For each style, the preview form is captured and then every page of the same printout is
    // printed to its own PDF.
    for (const auto style : {AddressPrintJob::Style::List, AddressPrintJob::Style::Cards}) {
        const bool list = style == AddressPrintJob::Style::List;
        const AddressPrintJob job = previewJob(printer, style);
        const AddressPrintout printout(job,
                                       ReadAddressPrintRecords(db, job.settings, false).value());
        TPrintAddressForm form(printout, printer);
        form.resize(1000, 800);
        ok &= SaveScreenShot(form, out,
                             list ? QStringLiteral("address_preview_list")
                                  : QStringLiteral("address_preview_cards"));
        const QString file = out.filePath(list ? QStringLiteral("address_list.pdf")
                                               : QStringLiteral("address_cards.pdf"));
        // The hook answers every file request with this fixed path.
        RpPdfFileRequest() = [file](const QString&) { return file; };
        QList<int> pages;
        // Pages are passed as indexes from 0 to PageCount() - 1.
        for (int p = 0; p < printout.PageCount(); ++p)
            pages << p;
        ok &= PrintAddressPages(printout, printer, pages);
    }
    {
        // This is the fixed clock's day, because the FixedClock above is still alive.
        const QDate today = Clock::today();
        const QString file = out.filePath(QStringLiteral("todo_report.pdf"));
        RpPdfFileRequest() = [file](const QString&) { return file; };
        // The report is filled for every range, with no single category (-1), and with names for
        // the three CategoryNo values used in the rows.
        ok &= FillSvRept(db, RangeAll, -1, today,
                         {{0, QStringLiteral("Automobile")},
                          {3, QStringLiteral("Financial & business")},
                          {12, QStringLiteral("Boat club")}})
                  .ok();
        ok &= ShowTodoReport(db, ReportRangeCaption(RangeAll, today), false).ok();
        // The file path is printed here because RpPdfWrittenNotice was cleared above.
        std::printf("wrote %s\n", qPrintable(file));
    }
    return ok;
}

} // namespace mobrivex::test
