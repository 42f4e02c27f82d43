#include "access_keys.h"
#include "outside_text.h"
#include "platform/core/rounding.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "report_fixture.h"
#include "reports/output/report_printer.h"
#include "reports/pages/page_commands.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/page_stream.h"
#include "reports/pages/prepared_pages.h"
#include "reports/preview/preview.h"
#include "reports/preview/progress_gauge.h"
#include "reports/preview/progress_window.h"
#include "sample_report.h"
#include "window_waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

QToolButton* button(TRpStandardPreview& window, const char* name) {
    return window.findChild<QToolButton*>(QLatin1String(name));
}

// Runs the report's preview; once the run has finished, `whileShown` acts
// on the window as a user would, and the window is closed.
void withFinishedPreview(TRpReport& report,
                         const std::function<void(TRpStandardPreview&)>& whileShown) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TRpStandardPreview* window = VisiblePreviewWindow();
        const TRpPrinter* printer = window ? window->Preview().Printer() : nullptr;
        if (!printer || printer->Status() != TRpStatus::Finished || printer->Working())
            return;
        poll.stop();
        QCoreApplication::processEvents();
        whileShown(*window);
        window->close();
    });
    poll.start(1);
    report.Preview();
}

// Acts on the preview window as the run begins page `page`.
void atStartOfPage(TRpReport& report, int page,
                   const std::function<void(TRpStandardPreview&)>& act) {
    report.OnStartPage = [page, act](TRpReport& sender) {
        if (TRpStandardPreview* window = VisiblePreviewWindow();
            window && sender.PageNumber() == page)
            act(*window);
    };
}

// Clicks Cancel on the progress window through the window system, as a
// user does: a click that a modal window blocks is lost.
void clickProgressCancel() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TRpProgressForm*>(window);
        if (!form || !form->isVisible())
            continue;
        const QPushButton* cancel = form->CancelButton();
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          cancel->mapTo(form, cancel->rect().center()));
    }
}

int widthZoom(const TRpPreview& preview) {
    const TRpPrinter& printer = *preview.Printer();
    return roundToInt(preview.maximumViewportSize().width() * 90.0 /
                      printer.XSize(printer.PageWidth()));
}

class Preview : public ::testing::Test {
protected:
    void Build(int rowCount) {
        rows = SampleRows(rowCount);
        BuildSampleReport(report, *rows);
        report.ShowProgress = false;
    }

    TRpReport report;
    std::unique_ptr<FakeDataSet> rows;
};

TEST_F(Preview, FirstPageAppearsAtPageWidthWhileTheRunGoesOn) {
    Build(200); // 5 pages
    struct Seen {
        bool hasPage = false;
        int page = 0;
        int zoom = 0;
        int widthZoom = 0;
        bool printEnabled = true;
        QString status;
    } seen;
    atStartOfPage(report, 3, [&](TRpStandardPreview& window) {
        const TRpPreview& preview = window.Preview();
        seen = {preview.Image().HasPage(),
                preview.PageNumber(),
                preview.Zoom(),
                widthZoom(preview),
                button(window, "Print")->isEnabled(),
                window.StatusText()};
    });
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        EXPECT_EQ(window.StatusText(), QStringLiteral("Page 1 of 5"));
        EXPECT_TRUE(button(window, "Print")->isEnabled());
        const TRpPreview& preview = window.Preview();
        EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Width);
        // Narrower than the window: centred.
        const QWidget& image = preview.Image();
        EXPECT_NEAR(image.x(), (preview.viewport()->width() - image.width()) / 2, 1);
    });
    EXPECT_TRUE(seen.hasPage);
    EXPECT_EQ(seen.page, 1);
    EXPECT_EQ(seen.zoom, seen.widthZoom);
    EXPECT_NE(seen.zoom, TRpStandardPreview::StoredZoom);
    EXPECT_FALSE(seen.printEnabled); // no printing while the pages are produced
    EXPECT_EQ(seen.status, QStringLiteral("Page 1 of 2"));
}

// Last page while the third page is drawn: page 3 stays blank until it is
// finished, then shows at the page width.
TEST_F(Preview, APageAskedForWhileItIsDrawnShowsOnceFinished) {
    Build(200);
    struct Seen {
        int page = 0;
        bool hasPage = true;
        QString status;
    } seen;
    atStartOfPage(report, 3, [&](TRpStandardPreview& window) {
        window.Preview().SetZoom(100);
        button(window, "LastPage")->click();
        seen = {window.Preview().PageNumber(), window.Preview().Image().HasPage(),
                window.StatusText()};
    });
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        const TRpPreview& preview = window.Preview();
        EXPECT_EQ(preview.PageNumber(), 3);
        EXPECT_TRUE(preview.Image().HasPage());
        EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Width);
        EXPECT_EQ(preview.Zoom(), widthZoom(preview));
    });
    EXPECT_EQ(seen.page, 3);
    EXPECT_FALSE(seen.hasPage);
    EXPECT_EQ(seen.status, QStringLiteral("Page 3 of 3"));
}

TEST_F(Preview, PageKeysWalkThePagesAndStopAtTheEnds) {
    Build(200);
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        TRpPreview& preview = window.Preview();
        QTest::keyClick(&preview, Qt::Key_PageUp);
        EXPECT_EQ(preview.PageNumber(), 1);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.PageNumber(), 2);
        QTest::keyClick(&preview, Qt::Key_End);
        EXPECT_EQ(preview.PageNumber(), 5);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.PageNumber(), 5);
        EXPECT_TRUE(preview.Image().HasPage());
        EXPECT_EQ(window.StatusText(), QStringLiteral("Page 5 of 5"));
        QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(preview.PageNumber(), 1);
        QTest::keyClick(&preview, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(preview.PageNumber(), 5);
        QTest::keyClick(&preview, Qt::Key_Home);
        EXPECT_EQ(preview.PageNumber(), 1);
    });
}

// Escape closes the window from the page or from a button of its toolbar,
// and the report's Preview returns.
TEST_F(Preview, EscapeClosesTheWindowWhereverTheFocusIs) {
    Build(20);
    for (const char* focused : {"", "Print"}) {
        SCOPED_TRACE(focused);
        bool closed = false;
        withFinishedPreview(report, [&](TRpStandardPreview& window) {
            EXPECT_EQ(accessKeyClashes(window), QStringList());
            QWidget* target = *focused ? static_cast<QWidget*>(button(window, focused))
                                       : static_cast<QWidget*>(&window.Preview());
            QTest::keyClick(target, Qt::Key_Escape);
            closed = !window.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(VisiblePreviewWindow(), nullptr);
    }
}

TEST_F(Preview, ZoomKeepsWithinItsLimitsAndFitShowsTheWholePage) {
    Build(10);
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        TRpPreview& preview = window.Preview();
        button(window, "ZoomTo100")->click();
        EXPECT_EQ(preview.Zoom(), 100);
        EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Fixed);
        preview.SetZoom(1);
        preview.SetZoom(2001);
        EXPECT_EQ(preview.Zoom(), 100);
        button(window, "ZoomToFit")->click();
        EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Fit);
        for (const QSize size : {QSize(700, 500), QSize(500, 700)}) {
            window.resize(size); // the whole page stays in sight
            const QSize room = preview.maximumViewportSize();
            EXPECT_LE(preview.Image().width(), room.width());
            EXPECT_LE(preview.Image().height(), room.height());
            const double filled = std::max((preview.Image().width() - 4.0) / room.width(),
                                           (preview.Image().height() - 4.0) / room.height());
            EXPECT_NEAR(filled, 0.95, 0.01);
        }
        // Larger than the window: the page starts at the top left.
        preview.SetZoom(400);
        EXPECT_EQ(preview.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(preview.verticalScrollBar()->value(), 0);
        EXPECT_EQ(preview.Image().pos(), QPoint(0, 0));
    });
}

// A report's pages cost a screen little wherever they show: they are drawn
// as they are at every zoom, never enlarged from a smaller drawing.
TEST_F(Preview, AReportsPagesShowAsTheyAreAtEveryZoom) {
    Build(100);
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        TRpPreview& preview = window.Preview();
        test::waitForExposed(&window);
        for (const int zoom : {TRpPreview::MinZoom, 100, 400, TRpPreview::MaxZoom}) {
            SCOPED_TRACE(zoom);
            preview.SetZoom(zoom);
            preview.horizontalScrollBar()->setValue(preview.horizontalScrollBar()->maximum() / 3);
            preview.verticalScrollBar()->setValue(preview.verticalScrollBar()->maximum() / 5);
            preview.Image().repaint();
            EXPECT_EQ(preview.Image().LastDrawing().share, 1);
            EXPECT_GT(preview.Image().LastDrawing().spent.painted, 0);
        }
    });
}

TEST_F(Preview, LoadOfAMissingFileShowsFileDoesNotExistAndKeepsThePages) {
    Build(100);
    MessageRecorder messages;
    withFinishedPreview(report, [&](TRpStandardPreview& window) {
        window.OpenDialog = [](QWidget*, const QString& filter) {
            EXPECT_EQ(filter, QStringLiteral("Prepared report (*.RPP)"));
            return QStringLiteral("/no/such/folder/report.RPP");
        };
        button(window, "Load")->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("File does not exist")});
        EXPECT_EQ(window.Preview().Printer()->PageCount(), 3);
        EXPECT_TRUE(window.Preview().Image().HasPage());
    });
}

// A page file's path is quoted as it is: a folder named "<img src=" makes
// the rest of the path a file that a message taken for markup would read.
TEST(PreviewMessages, APageFilePathIsQuotedAsItIs) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("<img src="));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/dev")));
    const QString file = folder + QStringLiteral("/dev/zero>.RPP");
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a page file");
    junk.close();
    expectWithinMemoryBound([&file] {
        TRpPrinter printer;
        TRpStandardPreview window(printer);
        window.OpenDialog = [&file](QWidget*, const QString&) { return file; };
        window.show();
        ShownMessageBoxes shown;
        button(window, "Load")->click();
        ASSERT_EQ(shown.boxes().size(), 1);
        EXPECT_TRUE(shown.boxes().first().text.contains(file))
            << shown.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.boxes().first().plain);
    });
}

TEST_F(Preview, SavedPagesLoadBackAndTheTextFilterExportsTheReport) {
    Build(100);
    QTemporaryDir dir;
    const QString pages = dir.filePath(QStringLiteral("listing.RPP"));
    const QString text = dir.filePath(QStringLiteral("listing.TXT"));
    withFinishedPreview(report, [&](TRpStandardPreview& window) {
        int answer = 0;
        window.SaveDialog = [&](QWidget*, const QStringList& filters, int& index) {
            EXPECT_EQ(filters, QStringList({QStringLiteral("Prepared report (*.RPP)"),
                                            QStringLiteral("Text file (*.TXT)")}));
            index = answer;
            return answer == 0 ? pages : text;
        };
        button(window, "Save")->click();
        answer = 1;
        button(window, "Save")->click();
        window.OpenDialog = [&](QWidget*, const QString&) { return pages; };
        window.Preview().SetPageNumber(3);
        button(window, "Load")->click();
        EXPECT_EQ(window.Preview().PageNumber(), 1);
        EXPECT_TRUE(window.Preview().Image().HasPage());
        EXPECT_EQ(window.StatusText(), QStringLiteral("Page 1 of 3"));
    });
    QFile exported(text);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(exported.readAll());
    EXPECT_TRUE(lines.contains(QLatin1String("Item 1")));
    EXPECT_TRUE(lines.contains(QLatin1String("$125.00")));
}

// A report whose BeforePrint says no leaves the preview without pages: Save
// tells the user so rather than seem to have saved a file.
TEST_F(Preview, SaveWithNoPagesSaysThereIsNothingToSave) {
    Build(3);
    bool asked = false;
    report.BeforePrint = [&](TRpReport&, bool& printReport) {
        asked = true;
        printReport = false;
    };
    QTemporaryDir dir;
    const QString pages = dir.filePath(QStringLiteral("listing.RPP"));
    MessageRecorder messages;
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TRpStandardPreview* window = VisiblePreviewWindow();
        if (!window || !asked)
            return;
        poll.stop();
        window->SaveDialog = [&](QWidget*, const QStringList&, int& index) {
            index = 0;
            return pages;
        };
        button(*window, "Save")->click();
        clicked = true;
        window->close();
    });
    poll.start(1);
    report.Preview();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("There are no pages to save.")});
    EXPECT_FALSE(QFile::exists(pages));
}

// Print pressed after the run runs the report again onto the printer,
// while the preview keeps its pages.
TEST_F(Preview, PrintAfterTheRunPrintsTheReportAgain) {
    Build(100);
    PdfOutput output;
    int printed = 0;
    report.AfterPrint = [&] { ++printed; };
    withFinishedPreview(report, [&](TRpStandardPreview& window) {
        button(window, "Print")->click();
        EXPECT_EQ(printed, 1);
        EXPECT_TRUE(QFile::exists(output.file));
        EXPECT_EQ(window.Preview().Printer()->PageCount(), 3);
        EXPECT_TRUE(window.Preview().Image().HasPage());
    });
}

// A print to PDF is offered the user's documents folder, and then the folder
// the last PDF went to, kept in the settings; the user is told where it went.
TEST_F(Preview, PrintToPdfOffersTheDocumentsFolderThenTheLastAndTellsWhere) {
    Build(10);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents/Taxes")));
    FormSettings(QStringLiteral("RpPrinter")).remove(QStringLiteral("PdfFolder"));
    const TRpPdfFileRequest previousRequest = RpPdfFileRequest();
    const TRpPdfWrittenNotice previousNotice = RpPdfWrittenNotice();
    RpPdfWrittenNotice() = ShowPdfWritten;
    QStringList offered;
    QString answer; // empty: the file offered
    RpPdfFileRequest() = [&](const QString& suggested) {
        offered << suggested;
        return answer.isEmpty() ? suggested : answer;
    };
    MessageRecorder messages;
    const QString documents = home.filePath(QStringLiteral("Documents"));
    withFinishedPreview(report, [&](TRpStandardPreview& window) {
        button(window, "Print")->click();
        answer = documents + QStringLiteral("/Taxes/listing.pdf");
        button(window, "Print")->click();
    });
    // A later print of any report, even in another run of the program.
    withFinishedPreview(report, [&](TRpStandardPreview& window) {
        answer.clear();
        button(window, "Print")->click();
    });
    RpPdfFileRequest() = previousRequest;
    RpPdfWrittenNotice() = previousNotice;
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);

    EXPECT_EQ(offered, (QStringList{documents + QStringLiteral("/Sample listing.pdf"),
                                    documents + QStringLiteral("/Sample listing.pdf"),
                                    documents + QStringLiteral("/Taxes/Sample listing.pdf")}));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Sample listing.pdf")));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Taxes/listing.pdf")));
    EXPECT_EQ(
        messages.texts(),
        (QStringList{"The report was printed to the file " + documents + "/Sample listing.pdf.",
                     "The report was printed to the file " + documents + "/Taxes/listing.pdf.",
                     "The report was printed to the file " + documents +
                         "/Taxes/Sample listing.pdf."}));
    EXPECT_EQ(FormSettings(QStringLiteral("RpPrinter")).readString(QStringLiteral("PdfFolder")),
              documents + QStringLiteral("/Taxes"));
}

// The preview is application-modal; the progress window of the print it
// asks for still takes Cancel.
TEST_F(Preview, CancelOnTheProgressWindowOfAPrintFromThePreviewAbortsIt) {
    Build(500);
    PdfOutput output;
    int printed = 0;
    report.AfterPrint = [&] { ++printed; };
    withFinishedPreview(report, [&](TRpStandardPreview& window) {
        report.ShowProgress = true;
        report.OnStartPage = [](TRpReport& sender) {
            if (sender.PageNumber() == 2)
                QTimer::singleShot(0, clickProgressCancel);
        };
        button(window, "Print")->click();
    });
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(QFile::exists(output.file));
}

TEST_F(Preview, ClosingDuringTheRunCancelsItAndPreviewReturns) {
    Build(0);
    report.SetDataSet(nullptr);
    int records = 0;
    report.OnNeedData = [&](TRpBasePanel&, bool& moreData) {
        moreData = ++records < 100000; // endless for a user; the bound only guards the test
    };
    report.OnStartPage = [](TRpReport& sender) {
        if (sender.PageNumber() == 3)
            QTimer::singleShot(0, [] {
                if (TRpStandardPreview* window = VisiblePreviewWindow())
                    window->close();
            });
    };
    int afterPreview = 0;
    report.AfterPreview = [&] { ++afterPreview; };
    report.Preview();
    EXPECT_LT(records, 200);
    EXPECT_EQ(afterPreview, 1);
    EXPECT_TRUE(report.Available());
    EXPECT_EQ(report.RpPrinter(), nullptr);
    EXPECT_EQ(VisiblePreviewWindow(), nullptr);
}

TEST_F(Preview, ProgressGaugeShowsOnlyBetweenTheEnds) {
    Build(10);
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        TRpPreview& preview = window.Preview();
        for (const int progress : {0, 40, 100}) {
            TRpPrinterEvent event(TRpPrinterEvent::Kind::Progress, progress);
            QCoreApplication::sendEvent(&preview, &event);
            EXPECT_EQ(window.Gauge().isVisibleTo(&window), progress == 40) << progress;
        }
    });
}

TEST_F(Preview, ToolButtonsCarryTheirHints) {
    Build(1);
    withFinishedPreview(report, [](TRpStandardPreview& window) {
        const QList<std::pair<const char*, const char*>> hints = {
            {"ZoomToFit", "Zoom to fit"},
            {"ZoomTo100", "Zoom to 100%"},
            {"ZoomToWidth", "Zoom to page width"},
            {"FirstPage", "First Page"},
            {"PrevPage", "Previous page"},
            {"NextPage", "Next page"},
            {"LastPage", "Last page"},
            {"PrintSetup", "Printer setup"},
            {"Print", "Print"},
            {"Save", "Save"},
            {"Load", "Load"}};
        for (const auto& [name, hint] : hints)
            EXPECT_EQ(button(window, name)->toolTip(), QLatin1String(hint)) << name;
        // The buttons that act on the whole report say what they do.
        for (const char* name : {"PrintSetup", "Print", "Save", "Load"}) {
            EXPECT_EQ(button(window, name)->text(), button(window, name)->toolTip()) << name;
            EXPECT_EQ(button(window, name)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon)
                << name;
            EXPECT_GT(button(window, name)->width(), button(window, "ZoomToFit")->width()) << name;
        }
        EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Exit"))->text(),
                  QStringLiteral("&Close"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Sample listing"));
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    });
}

// Page files made for the preview, in a folder of their own.
class PageFilePreview : public ::testing::Test {
protected:
    // A page file of `pages` pages of these commands on a page of this size.
    QString PageFile(int side, int dpi, const QByteArray& commands, int pages = 1,
                     bool compressed = false) {
        TRpPageList list;
        list.SetStream(std::make_unique<TRpStream>(TRpPageList::PreviewMemoryLimit));
        list.SetCompression(compressed);
        const auto page = TRpMetafile::FromCommands(side, side, dpi, commands);
        EXPECT_TRUE(page);
        for (int n = 0; n < pages && page; ++n)
            list.AddPage(*page);
        list.WriteHeader();
        const QString path = dir.filePath(QStringLiteral("page%1.RPP").arg(++files));
        EXPECT_TRUE(list.SaveToFile(path));
        return path;
    }

    QTemporaryDir dir;
    int files = 0;
};

// The largest page at the lowest resolution, antialiased zigzags packed where
// the preview shows its top left corner at the largest zoom; as many as the
// page takes.
QByteArray zigzagsInTheCorner(int side, int dpi) {
    const double scale = 96.0 / dpi * TRpPreview::MaxZoom / 100;
    QList<QPointF> points;
    for (int i = 0; i < 1024; ++i)
        points << QPointF(i % 2 ? 1000 / scale : 0, 800 / scale * i / 1024);
    const QByteArray zigzag =
        PageCommands::polygon(points.constData(), points.size(), QPaintEngine::WindingMode);
    QByteArray commands = PageCommands::hints(QPainter::Antialiasing) +
                          PageCommands::pen(Qt::NoPen) + PageCommands::brush(Qt::darkBlue);
    while (TRpMetafile::FromCommands(side, side, dpi, commands + zigzag))
        commands += zigzag;
    return commands;
}

TEST_F(PageFilePreview, APageFileLoadedIsReadOnceForThePrinterAndThePreview) {
    QByteArray commands = PageCommands::pen(QPen(Qt::black, 0));
    for (int i = 0; i < 200; ++i)
        commands += PageCommands::lines(std::array{QLineF(10, i, 700, 900 - i)}.data(), 1);
    const QString file = PageFile(816, 96, commands, 3, true);
    TRpPrinter printer;
    TRpStandardPreview window(printer);
    window.OpenDialog = [&](QWidget*, const QString&) { return file; };
    button(window, "Load")->click();
    ASSERT_EQ(printer.PageCount(), 3);
    EXPECT_TRUE(window.Preview().Image().HasPage());
    EXPECT_EQ(printer.PageList().PageReads(), 3) << "each page decoded once, the first kept";
    button(window, "LastPage")->click();
    button(window, "FirstPage")->click();
    EXPECT_EQ(printer.PageList().PageReads(), 5) << "pages shown later are read as they are shown";
}

// A page of the largest size shows whole whatever the preview's size: the
// zoom commands reach the zoom that shows it, within the zoom's limits.
TEST_F(PageFilePreview, TheZoomCommandsShowTheWholeOfAHugePageOrATinyOne) {
    const int largest = static_cast<int>(TRpMetafile::LargestSideMm / 25.4 * 72);
    for (const auto& [side, dpi] : {std::pair{largest, 72}, std::pair{1, 2400}}) {
        SCOPED_TRACE(side);
        const QByteArray line = PageCommands::lines(std::array{QLineF(0, 0, side, side)}.data(), 1);
        TRpPrinter printer;
        ASSERT_TRUE(printer.Load(PageFile(side, dpi, line)));
        TRpPreview preview;
        preview.SetPrinter(&printer);
        for (const QSize size : {QSize(1, 1), QSize(200, 200), QSize(230, 500), QSize(900, 300)}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            preview.resize(size);
            const QSize room = preview.maximumViewportSize();
            preview.ZoomToFit();
            EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Fit);
            EXPECT_LE(preview.Image().width(), room.width());
            EXPECT_LE(preview.Image().height(), room.height());
            EXPECT_EQ(preview.Zoom(), side == 1 ? TRpPreview::MaxZoom : preview.Zoom());
            preview.SetZoom(100);
            preview.ZoomToWidth();
            EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Width);
            EXPECT_LE(preview.Image().width(), room.width());
            EXPECT_NE(preview.Zoom(), 100);
        }
    }
}

// The preview at its largest zoom on the corner where a made-up page packs
// its drawing: the drawing is charged where it shows, at the scale it shows
// at, and kept within what a screen may spend; a report's pages show as they
// are at every zoom.
TEST_F(PageFilePreview, AtTheLargestZoomWhatShowsCostsNoMoreThanAScreenMaySpend) {
    TRpPrinter printer;
    const int largest = static_cast<int>(TRpMetafile::LargestSideMm / 25.4 * 72);
    ASSERT_TRUE(printer.Load(PageFile(largest, 72, zigzagsInTheCorner(largest, 72))));
    TRpPreview preview;
    preview.resize(1000, 800);
    preview.SetPrinter(&printer);
    preview.show();
    test::waitForExposed(&preview);
    preview.SetZoom(TRpPreview::MaxZoom);
    preview.Image().repaint();
    const ScreenDrawing drawn = preview.Image().LastDrawing();
    const PageCommandReader::Spent most = PageCommandReader::ScreenBudget();
    EXPECT_GT(drawn.share, 0);
    EXPECT_LT(drawn.share, 1) << "drawn smaller and enlarged";
    EXPECT_GT(drawn.spent.work, 0);
    EXPECT_LE(drawn.spent.work, most.work);
    EXPECT_LE(drawn.spent.painted, most.painted);
}

// The paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A page file loaded into the preview shows at the preview's zoom for its own
// page size (here the page width), painted once: a heavy page costs its
// drawing once, not once for the size the preview had and again for its own.
TEST_F(PageFilePreview, APageFileLoadedShowsAtThePreviewsZoomPaintedOnce) {
    const QByteArray line = PageCommands::lines(std::array{QLineF(0, 0, 2000, 3000)}.data(), 1);
    const QString file = PageFile(3000, 96, line);
    TRpPrinter printer;
    TRpStandardPreview window(printer);
    window.OpenDialog = [&](QWidget*, const QString&) { return file; };
    window.resize(900, 700);
    window.show();
    test::waitForExposed(&window);
    button(window, "ZoomToWidth")->click();
    QCoreApplication::processEvents();
    const PaintCount count(window.Preview().Image());
    button(window, "Load")->click();
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, 1);
    TRpPreview& preview = window.Preview();
    EXPECT_EQ(preview.ZoomMode(), TRpPreview::TRpZoomMode::Width);
    const int zoom = preview.Zoom();
    const QSize shown = preview.Image().size();
    preview.ZoomToWidth();
    EXPECT_EQ(preview.Zoom(), zoom) << "the zoom of the page width of the page loaded";
    EXPECT_EQ(preview.Image().size(), shown);
}

// Presses Cancel, or Escape, on the progress window the first time it shows
// progress within a page (above 0 % and below 100 % of a page file of one
// page), as a user would while the page is being printed.
class CancelWithinThePage : public QObject {
public:
    explicit CancelWithinThePage(bool escape) : escape_(escape) { qApp->installEventFilter(this); }
    ~CancelWithinThePage() override { qApp->removeEventFilter(this); }

    int progress = -1; // shown when cancelled
    QString caption;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* form = qobject_cast<TRpProgressForm*>(watched);
        const auto* notice = dynamic_cast<TRpPrinterEvent*>(event);
        if (!form || !notice || progress >= 0 ||
            notice->EventKind() != TRpPrinterEvent::Kind::Progress || notice->Value() <= 0 ||
            notice->Value() >= 100 || !form->isVisible())
            return false;
        progress = notice->Value();
        caption = form->windowTitle();
        if (escape_)
            QTest::keyClick(form, Qt::Key_Escape);
        else
            form->CancelButton()->click();
        return false;
    }

private:
    bool escape_;
};

// A page file printed from the preview shows the progress window while each
// page is drawn, and a Cancel there is taken within the page: the print
// stops and leaves no file.
TEST_F(PageFilePreview, ACancelWithinAStoredPageLeavesNoFile) {
    QList<QLineF> lines;
    for (int i = 0; i < 4096; ++i)
        lines << QLineF(i % 900, i % 1000, i % 900 + 10, i % 1000);
    QByteArray commands = PageCommands::pen(QPen(Qt::black, 0));
    for (int slice = 0; slice < 8; ++slice)
        commands += PageCommands::lines(lines.constData(), lines.size());
    ASSERT_GT(commands.size(), 4 * PageCommandReader::SliceBytes) << "a page of several slices";
    const QString file = PageFile(1000, 96, commands);
    MessageRecorder messages;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        PdfOutput output;
        TRpPrinter printer;
        TRpStandardPreview window(printer);
        window.OpenDialog = [&](QWidget*, const QString&) { return file; };
        button(window, "Load")->click();
        ASSERT_EQ(printer.PageCount(), 1);
        const CancelWithinThePage cancel(escape);
        button(window, "Print")->click();
        EXPECT_GT(cancel.progress, 0) << "cancelled while the page was drawn";
        EXPECT_EQ(cancel.caption, QStringLiteral("Printing progress"));
        EXPECT_FALSE(printer.Working());
        EXPECT_FALSE(QFile::exists(output.file));
        EXPECT_EQ(QDir(output.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        EXPECT_TRUE(button(window, "Print")->isEnabled());
    }
    EXPECT_EQ(messages.texts(), QStringList{});
}

} // namespace
