/*
 * Tests the report printer engine and the print path built on it. The tests drive a TRpPrinter by
 * hand through BeginDoc, NewPage and EndDoc, check its paper and page-range settings, save and
 * load its stored pages and exercise the progress window. They also print whole reports to PDF
 * through TRpReport::Print. PdfOutput supplies the file a print lands in, and PdfPageCount and
 * PdfText read it back. Dialogs and top-level windows are reached through QTimer::singleShot(0,
 * ...), which fires once the blocking call under test runs the event loop. Global hooks such as
 * RpPdfFileRequest and TMPDIR are changed inside a test and reset before it returns.
 */
#include "faulty_disk.h"
#include "platform/ui/message_dialogs.h"
#include "recording_canvas.h"
#include "report_fixture.h"
#include "reports/output/report_printer.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/prepared_pages.h"
#include "reports/preview/progress_gauge.h"
#include "reports/preview/progress_window.h"
#include "sample_report.h"
#include "small_disk.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A run of `count` pages, each showing "Page n", to the printer's destination.
void runPages(TRpPrinter& printer, int count) {
    // BeginDoc opens the run; calling NewPage without it throws, as the next test shows.
    printer.BeginDoc();
    for (int n = 1; n <= count; ++n) {
        printer.NewPage();
        QPainter& canvas = *printer.Canvas();
        canvas.setFont(QFont(QStringLiteral("Arial"), 12));
        canvas.drawText(printer.XPos(200), printer.YPos(300), QStringLiteral("Page %1").arg(n));
    }
    // EndDoc closes the last page; PageCount then counts every page drawn, including pages outside
    // a page range.
    printer.EndDoc();
}

// Wrong call order is reported by throwing ERpError with a message. Both directions are checked:
// NewPage while idle, and a second BeginDoc while a run is open.
TEST(RpPrinter, MisusedRunRaisesTheEnginesError) {
    TRpPrinter printer;
    try {
        printer.NewPage();
        FAIL() << "NewPage before BeginDoc";
    } catch (const ERpError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Illegal call to NewPage"));
    }
    printer.BeginDoc();
    try {
        printer.BeginDoc();
        FAIL() << "BeginDoc while busy";
    } catch (const ERpError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("RpPrinter not ready"));
    }
}

// Page dimensions are in tenths of a millimetre: A4, 210 × 297 mm, gives 2100 × 2970, and
// landscape swaps them.
TEST(RpPrinter, PaperSizeFollowsTheTableAndTheOrientation) {
    TRpPrinter printer;
    printer.SetPaperSize(TRpPaperSize::A4);
    EXPECT_EQ(printer.PageWidth(), 2100);
    EXPECT_EQ(printer.PageLength(), 2970);
    printer.SetOrientation(true);
    EXPECT_EQ(printer.PageWidth(), 2970);
    EXPECT_EQ(printer.PageLength(), 2100);
    // Without a printer every paper counts as supported.
    EXPECT_TRUE(printer.Settings().PaperSupported(TRpPaperSize::Env14));
}

// Paper sizes are in tenths of a millimetre, so 1000 × 2000 must reach the QPrinter as 100 × 200
// mm.
TEST(RpPrinter, CustomPaperReachesThePrinterInTenthsOfAMillimetre) {
    TRpPrinter printer;
    printer.SetPaperWidth(1000); // not custom yet: no effect
    EXPECT_NE(printer.Settings().PaperWidth(), 1000);
    printer.SetPaperSize(TRpPaperSize::Custom);
    printer.SetPaperWidth(1000);
    printer.SetPaperLength(2000);
    // The sizes are held by the settings until ApplySettings passes them to the printer device, so
    // the page layout is read only after it.
    printer.Settings().ApplySettings();
    // The page size is read in millimetres, and the 0.01 tolerance allows for rounding between
    // units.
    const QSizeF size = printer.PrinterDevice().pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(size.width(), 100, 0.01);
    EXPECT_NEAR(size.height(), 200, 0.01);
}

// With FirstPage 2 and LastPage 3 of four pages, all four are drawn and counted, but only two are
// written to the PDF.
TEST(RpPrinter, PageRangePrintsOnlyItsPagesAndDrawsTheOthersAway) {
    PdfOutput output;
    TRpPrinter printer;
    printer.Destination = TRpDestination::Printer;
    // With Printer as destination, the output goes to the file PdfOutput names; if no file is
    // chosen, the test stops here.
    ASSERT_TRUE(printer.ChooseOutputFile());
    printer.FirstPage = 2;
    printer.LastPage = 3;
    runPages(printer, 4);
    EXPECT_EQ(printer.PageCount(), 4);
    EXPECT_EQ(PdfPageCount(output.file), 2);
    // The pages outside the range must leave no text in the file, which rules out their being
    // written blank.
    const QString text = PdfText(output.file);
    EXPECT_TRUE(text.contains(QLatin1String("Page 2")));
    EXPECT_TRUE(text.contains(QLatin1String("Page 3")));
    EXPECT_FALSE(text.contains(QLatin1String("Page 1")));
    EXPECT_FALSE(text.contains(QLatin1String("Page 4")));
}

// A run held in memory is saved as an RPP page file and loaded into a second printer, which then
// behaves as a finished run of three pages.
TEST(RpPrinter, StoredPagesAreSavedLoadedAndPrintedButNotExported) {
    PdfOutput output;
    const QString pageFile = output.dir.filePath(QStringLiteral("pages.RPP"));
    {
        TRpPrinter printer;
        runPages(printer, 3);
        ASSERT_TRUE(printer.Save(pageFile));
    }
    TRpPrinter loaded;
    bool exported = false;
    // The flag records whether ExportCallback fires; exporting loaded pages to a canvas must not
    // call it.
    loaded.ExportCallback = [&](TRpExportFilter&) { exported = true; };
    ASSERT_TRUE(loaded.Load(pageFile));
    EXPECT_EQ(loaded.Status(), TRpStatus::Finished);
    EXPECT_EQ(loaded.PageCount(), 3);
    RecordingCanvas canvas;
    loaded.Export(canvas);
    EXPECT_FALSE(exported);
    ASSERT_TRUE(loaded.ChooseOutputFile());
    // PrintStoredPages replays the loaded pages to the chosen file; the "-f 3" option makes
    // PdfText read from page 3 onward.
    loaded.PrintStoredPages();
    EXPECT_EQ(PdfPageCount(output.file), 3);
    EXPECT_TRUE(PdfText(output.file, {QStringLiteral("-f"), QStringLiteral("3")})
                    .contains(QLatin1String("Page 3")));
}

TEST(RpPrinter, PrintingStoredPagesStopsWhenCancelled) {
    PdfOutput output;
    TRpPrinter printer;
    runPages(printer, 5);
    ASSERT_TRUE(printer.ChooseOutputFile());
    // The zero timer fires only once PrintStoredPages processes events, so the cancel arrives in
    // the middle of the run; afterwards no partial file may exist.
    QTimer::singleShot(0, [&] { printer.Cancel(); });
    printer.PrintStoredPages();
    EXPECT_FALSE(printer.Working());
    EXPECT_FALSE(QFile::exists(output.file)); // no partial document
}

TEST(RpPrinter, PagesOfAnAbandonedRunCanBeSavedAndLoaded) {
    QTemporaryDir dir;
    const QString pageFile = dir.filePath(QStringLiteral("pages.RPP"));
    TRpPrinter printer;
    printer.BeginDoc();
    // Each NewPage closes the page before it, so after three calls two pages are closed and the
    // third is open.
    for (int n = 1; n <= 3; ++n)
        printer.NewPage();
    printer.AbortDoc(); // page 3 was open and is dropped
    EXPECT_EQ(printer.PageCount(), 2);
    ASSERT_TRUE(printer.Save(pageFile));
    TRpPrinter loaded;
    ASSERT_TRUE(loaded.Load(pageFile));
    EXPECT_EQ(loaded.PageCount(), 2);
}

// A file that is not a page file makes Load return a failed Result naming the cause, and the pages
// of the earlier run are kept.
TEST(RpPrinter, ABadPageFileIsRefusedAndThePagesHeldStay) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.RPP"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a report");
    file.close();
    TRpPrinter printer;
    runPages(printer, 2);
    const Result<> loaded = printer.Load(bad);
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.failure().text.contains(QLatin1String("is not a prepared report")));
    EXPECT_EQ(printer.PageCount(), 2);
    // The earlier pages must still be reachable through GetPage after the failed load.
    EXPECT_NE(printer.GetPage(2), nullptr);
}

// A page drawn on a device of another resolution covers the target exactly.
TEST(RpPrinter, StoredPageDrawsAtTheTargetSizeOnAnyResolution) {
    // A 100 × 50 page at the reference resolution, whose top-left quarter is painted black.
    TRpMetafile page(100, 50, RpReferenceDpi);
    {
        QPainter painter(&page.Picture());
        painter.fillRect(0, 0, 50, 25, Qt::black);
    }
    QImage image(600, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622); // 600 dpi
    image.setDotsPerMeterY(23622);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Draw scales the page onto the 600 × 300 target, so the black quarter covers 0..300 × 0..150.
    // Point (290, 140) lies inside it and (310, 160) outside.
    page.Draw(painter, QRect(0, 0, 600, 300));
    painter.end();
    EXPECT_EQ(image.pixelColor(290, 140), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(310, 160), QColor(Qt::white));
}

// Progress events are sent to the form directly. The label only changes on multiples of five, so
// 10 is shown and 13 leaves "10%". The cancel button and the Escape key must each cancel the
// printer.
TEST(RpProgressForm, ShowsEveryFifthPercentAndCancelsThePrinter) {
    TRpPrinter printer;
    TRpProgressForm form(printer);
    EXPECT_EQ(form.objectName(), QStringLiteral("RpProgressForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Printing progress"));
    TRpPrinterEvent ten(TRpPrinterEvent::Kind::Progress, 10);
    QCoreApplication::sendEvent(&form, &ten);
    EXPECT_EQ(form.Info()->text(), QStringLiteral("10%  Completed"));
    EXPECT_EQ(form.Gauge()->value(), 10);
    TRpPrinterEvent thirteen(TRpPrinterEvent::Kind::Progress, 13);
    QCoreApplication::sendEvent(&form, &thirteen);
    EXPECT_EQ(form.Info()->text(), QStringLiteral("10%  Completed"));
    form.CancelButton()->click();
    EXPECT_TRUE(printer.Cancelled());
    TRpPrinter closed;
    TRpProgressForm closedForm(closed);
    // The second form is shown before Escape is clicked on it; the test reads Escape as a cancel.
    closedForm.show();
    QTest::keyClick(&closedForm, Qt::Key_Escape);
    EXPECT_TRUE(closed.Cancelled());
}

// The whole sample report of 10,000 rows is printed to PDF without a progress window. AfterPrint
// must run exactly once.
TEST(ReportPrint, TenThousandRowsPrintToPdf) {
    PdfOutput output;
    const auto rows = SampleRows(10000);
    TRpReport report;
    BuildSampleReport(report, *rows);
    report.ShowProgress = false;
    int printed = 0;
    report.AfterPrint = [&] { ++printed; };
    report.Print();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(PdfPageCount(output.file), 213);
    const QString first = PdfText(output.file, {QStringLiteral("-l"), QStringLiteral("1")});
    EXPECT_TRUE(first.contains(QLatin1String("Sample listing")));
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("Number +Name +Date +Amount"))));
    // Row 1 is dated 2024-01-01 plus 1 % 366 days, which gives 1/2/24, and its amount is 1 × 1.25.
    EXPECT_TRUE(
        first.contains(QRegularExpression(QStringLiteral("\\b1 +Item 1 +1/2/24 +\\$1\\.25"))));
    const QString last = PdfText(output.file, {QStringLiteral("-f"), QStringLiteral("213")});
    // For row 10,000, 10000 % 366 = 118 days after 2024-01-01 is 28 April, and the amount is 10000
    // × 1.25 = 12,500.00.
    EXPECT_TRUE(last.contains(
        QRegularExpression(QStringLiteral("10,000 +Item 10000 +4/28/24 +\\$12,500\\.00"))));
    // The summary shows COUNT = 10,000 and SUM = 1.25 × (1 + … + 10000) = 1.25 × 50,005,000 =
    // 62,506,250.00.
    EXPECT_TRUE(
        last.contains(QRegularExpression(QStringLiteral("10,000 +rows +\\$62,506,250\\.00"))));
    EXPECT_TRUE(last.contains(QLatin1String("Page 213")));
}

// The first rows of a long report are 0 %: the window says so from the start.
TEST(ReportPrint, ProgressWindowShowsZeroPercentAtTheStart) {
    // ShowProgress keeps its default here, so a progress form exists; OnStartPage finds it among
    // the top-level widgets on page 2 and keeps its text.
    PdfOutput output;
    const auto rows = SampleRows(2000);
    TRpReport report;
    BuildSampleReport(report, *rows);
    QString atPageTwo;
    report.OnStartPage = [&](TRpReport& sender) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TRpProgressForm*>(window);
                form && sender.PageNumber() == 2)
                atPageTwo = form->Info()->text();
        }
    };
    report.Print();
    EXPECT_EQ(atPageTwo, QStringLiteral("0%  Completed"));
}

// The run is cancelled from page 2 through the progress form's CancelButton, which is found by
// object name. After that, AfterPrint must not run, no file may exist, and the report must be
// available again.
TEST(ReportPrint, CancelledRunAbortsThePrintJob) {
    PdfOutput output;
    const auto rows = SampleRows(500);
    TRpReport report;
    BuildSampleReport(report, *rows);
    report.OnStartPage = [](TRpReport& sender) {
        if (sender.PageNumber() != 2)
            return;
        // The click is posted rather than made at once, so it happens after OnStartPage returns,
        // while the run is processing events.
        QTimer::singleShot(0, [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == QLatin1String("RpProgressForm"))
                    window->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            }
        });
    };
    int printed = 0;
    report.AfterPrint = [&] { ++printed; };
    report.Print();
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(QFile::exists(output.file));
    EXPECT_TRUE(report.Available());
}

// A PDF the disk cannot hold whole, which Qt's PDF output says it has
// written (cut short, without its trailer): the user reads the failure with
// its cause, and the file named holds what it held before, no part of the
// new one; nothing is left beside it or in the temporary folder.
TEST(ReportPrint, APdfTheDiskCannotHoldIsReportedWithItsCauseAndNoPartOfItIsLeft) {
    // A small earlier PDF; the case that writes over it checks that its bytes survive unchanged.
    const QByteArray before = "%PDF-1.4\n% printed before\n%%EOF\n";
    // Each case says where the file and the temporary folder live, sets a byte limit per written
    // file, says whether a PDF exists beforehand and gives the errno whose text the message must
    // contain.
    const struct {
        const char* what;
        bool fileOnSmallDisk;
        bool temporaryOnSmallDisk;
        qint64 room; // for any one file the process writes; -1: no bound
        bool printedBefore;
        int cause;
    } cases[] = {
        {"the file's disk full", true, false, -1, false, ENOSPC},
        {"the same over a PDF printed before", true, false, -1, true, ENOSPC},
        {"the temporary folder's disk full", false, true, -1, false, ENOSPC},
        {"a file larger than the system lets one be", false, false, 8192, false, EFBIG},
    };
    const auto rows = SampleRows(200);
    TRpReport report;
    BuildSampleReport(report, *rows);
    report.ShowProgress = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A 16 KiB disk. Cases that put the file or the temporary folder on it are skipped when it
        // cannot be mounted; the size-limit case runs without it.
        SmallDisk disk(16 * 1024);
        if ((c.fileOnSmallDisk || c.temporaryOnSmallDisk) && !disk.mounted()) {
            std::cout << "[  SKIPPED ] " << c.what << ": no disk can be mounted\n";
            continue;
        }
        QTemporaryDir elsewhere;
        const QString folder = c.fileOnSmallDisk ? disk.path() : elsewhere.path();
        const QString file = QDir(folder).filePath(QStringLiteral("listing.pdf"));
        if (c.printedBefore) {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(before);
        }
        // TMPDIR is kept and put back right after Print, so pointing the temporary folder at the
        // small disk lasts for one case only.
        const QByteArray temporaryFolder = qgetenv("TMPDIR");
        if (c.temporaryOnSmallDisk)
            qputenv("TMPDIR", QFile::encodeName(disk.path()));
        // The file-name request is answered with this case's path, so Print opens no dialog; the
        // lambda refers to the loop's file variable, which is reassigned each case.
        RpPdfFileRequest() = [&file](const QString&) { return file; };
        MessageRecorder messages;
        {
            // The DiskRoom limit exists only within this scope, so it bounds the files written by
            // Print and not the checks after it.
            std::optional<DiskRoom> room;
            if (c.room >= 0)
                room.emplace(c.room);
            report.Print();
        }
        qputenv("TMPDIR", temporaryFolder);

        // Exactly one error message is expected. It opens with the report title and contains the
        // system text for the case's errno.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
        const QString text = messages.texts().first();
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("The printer could not finish printing \"Sample listing\". ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(qt_error_string(c.cause))) << text.toStdString();
        // A file that existed before must keep its old bytes, and a new file must not exist at
        // all.
        QFile left(file);
        if (c.printedBefore) {
            ASSERT_TRUE(left.open(QIODevice::ReadOnly));
            EXPECT_EQ(left.readAll(), before);
        } else {
            EXPECT_FALSE(left.exists());
        }
        // Hidden files are listed too, so a leftover temporary or partial file beside the target
        // would fail the check.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  c.printedBefore ? QStringList{"listing.pdf"} : QStringList{});
        if (c.temporaryOnSmallDisk) {
            EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
    }
    // The hook is cleared so that later tests get the default file request.
    RpPdfFileRequest() = {};
}

TEST(ReportPrint, NoFileChosenPrintsNothing) {
    // The current hook is kept so it can be put back once the test ends.
    const TRpPdfFileRequest previous = RpPdfFileRequest();
    // An empty name stands for no file being chosen, and the print must stop before BeforePrint
    // runs.
    RpPdfFileRequest() = [](const QString&) { return QString(); };
    const auto rows = SampleRows(3);
    TRpReport report;
    BuildSampleReport(report, *rows);
    bool started = false;
    report.BeforePrint = [&](TRpReport&, bool&) { started = true; };
    report.Print();
    EXPECT_FALSE(started);
    RpPdfFileRequest() = previous;
}

// The printer dialog's copies, page range and orientation reach the
// report's settings.
TEST(ReportPrint, PrinterSetupTakesTheDialogsChoices) {
    // Landscape is set first, so the check after setup shows that the dialog leaves the
    // orientation as it was.
    TRpReport report;
    report.Page.SetOrientation(TRpOrientation::poLandscape);
    bool shown = false;
    // The zero timer runs while PrinterSetup's modal dialog is open. It fills the Qt print
    // dialog's widgets, found by object name, and accepts it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->findChild<QRadioButton*>(QStringLiteral("printRange"))->click();
        dialog->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
        dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
        dialog->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
        dialog->accept();
    });
    report.PrinterSetup();
    EXPECT_TRUE(shown);
    EXPECT_EQ(report.PrinterSettings.Copies, 2);
    EXPECT_EQ(report.PrinterSettings.FirstPage, 2);
    EXPECT_EQ(report.PrinterSettings.LastPage, 3);
    // After setup the printer index is -1, and no printer object has been created for the report.
    EXPECT_EQ(report.PrinterSettings.PrinterIndex, -1);
    EXPECT_EQ(report.Page.Orientation(), TRpOrientation::poLandscape);
    EXPECT_EQ(report.RpPrinter(), nullptr);

    // Any other range clears the pages.
    QTimer::singleShot(0, [] {
        // Choosing printAll resets FirstPage and LastPage to 0.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->findChild<QRadioButton*>(QStringLiteral("printAll"))->click();
            dialog->accept();
        }
    });
    report.PrinterSetup();
    EXPECT_EQ(report.PrinterSettings.FirstPage, 0);
    EXPECT_EQ(report.PrinterSettings.LastPage, 0);
}

} // namespace
