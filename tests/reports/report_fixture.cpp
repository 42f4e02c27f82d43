/*
 * Helpers shared by the report tests. They set up pages, bands and fields, and capture a run
 * either as a text dump or as prepared pages. They also send PDF output to a temporary file and
 * press the preview window's Print button. PDFs are read with the command-line tools pdfinfo and
 * pdftotext, and dumps are compared with stored reference files. PreparedPages and PreviewPrinter
 * rely on a running Qt event loop, since they poll with a QTimer until the printer's status is
 * Finished.
 */
#include "report_fixture.h"

#include "recording_canvas.h"
#include "reports/pages/page_recording.h"
#include "reports/preview/preview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

namespace mobrivex::test {

namespace {

// The wait has no time limit, and only standard output is kept, decoded as UTF-8. If the program
// cannot start, the result is empty.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Takes the first visible preview among the top-level windows, or null when none is shown.
TRpStandardPreview* VisiblePreviewWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<TRpStandardPreview*>(window);
            preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

// The timer fires every 5 ms, but only while an event loop runs, such as the one the preview
// window's run provides.
PreviewPrinter::PreviewPrinter() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
    poll_.start(5);
}

PreviewPrinter::~PreviewPrinter() = default;

// The Print button is clicked only once the window's run is Finished and no longer working.
// Polling stops while the page prints and the window closes, then restarts for the next preview.
// The old file is removed first, so the text read back comes from this print alone.
void PreviewPrinter::poll() {
    TRpStandardPreview* window = VisiblePreviewWindow();
    const TRpPrinter* printer = window ? window->Preview().Printer() : nullptr;
    if (!printer || printer->Status() != TRpStatus::Finished || printer->Working())
        return;
    poll_.stop();
    QFile::remove(output_.file);
    if (auto* print = window->findChild<QToolButton*>(QStringLiteral("Print")))
        print->click();
    printed_ << PdfText(output_.file);
    window->close();
    poll_.start(5);
}

namespace {

// The value of a line of pdfinfo's answer.
QString pdfInfo(const QString& file, const QString& key) {
    // pdfinfo runs again on each call. The first line that starts with the key gives the rest of
    // that line, trimmed, and a key that is not found gives an empty string.
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed();
    }
    return QString();
}

} // namespace

int PdfPageCount(const QString& file) {
    const QString pages = pdfInfo(file, QStringLiteral("Pages:"));
    // Unread output gives -1; a value that is not a number converts to 0.
    return pages.isEmpty() ? -1 : pages.toInt();
}

QString PdfPageSize(const QString& file) {
    return pdfInfo(file, QStringLiteral("Page size:"));
}

QString PdfText(const QString& file, const QStringList& range) {
    // The range goes before the file name, and "-" as the output file makes pdftotext write to
    // standard output, which runTool captures.
    return runTool(QStringLiteral("pdftotext"), QStringList{QStringLiteral("-layout")} + range +
                                                    QStringList{file, QStringLiteral("-")});
}

void SetUpPage(TRpReport& report, int width, int length) {
    // The units are set to Native first, so the sizes and margins that follow are read as tenths
    // of a millimetre.
    report.SetUnits(TRpUnit::Native);
    report.ShowProgress = false;
    report.Page.SetPaperSize(TRpPaperSize::Custom);
    report.Page.SetWidth(width);
    report.Page.SetLength(length);
    report.Page.SetTopMargin(100);
    report.Page.SetBottomMargin(100);
    report.Page.SetLeftMargin(100);
    report.Page.SetRightMargin(100);
}

TRpBand& AddLabelBand(TRpReport& report, TRpBandType type, int height, const QString& caption) {
    auto& band = report.Add<TRpBand>(type);
    band.Size.SetHeight(height);
    auto& label = band.Add<TRpLabel>();
    label.Size.SetLeft(0);
    label.Size.SetTop(0);
    label.SetCaption(caption);
    return band;
}

TRpDBText& AddField(TRpCustomBand& band, TRpDataSet& dataSet, const QString& field, int left) {
    auto& text = band.Add<TRpDBText>();
    // The dataset is set before the data field is named.
    text.DataSet = &dataSet;
    text.SetDataField(field);
    text.Size.SetLeft(left);
    text.Size.SetTop(0);
    return text;
}

// dir is declared before file, so the folder exists when the path is built. The earlier request
// handler is saved before the replacement, and the new one ignores the suggested name and always
// returns file.
PdfOutput::PdfOutput()
    : file(dir.filePath(QStringLiteral("out.pdf"))), previous_(RpPdfFileRequest()) {
    RpPdfFileRequest() = [this](const QString&) { return file; };
}

PdfOutput::~PdfOutput() {
    // The saved handler is put back, so nested PdfOutput objects unwind correctly when destroyed
    // in reverse order.
    RpPdfFileRequest() = previous_;
}

QString RecordRun(TRpReport& report) {
    RecordingCanvas canvas;
    report.ExportToFilter(canvas);
    return canvas.Dump();
}

std::vector<std::unique_ptr<TRpMetafile>> PreparedPages(TRpReport& report) {
    std::vector<std::unique_ptr<TRpMetafile>> pages;
    QTimer poll;
    // The hook and its timer capture pages and poll by reference, so they must finish before this
    // function returns. The timer ticks at 0 ms until the run is Finished, copies pages 1 to
    // PageCount, and then stops showing the preview.
    report.OnPreview = [&](TRpPrinter& printer) {
        printer.SetShowingPreview(true);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (printer.Status() != TRpStatus::Finished)
                return;
            poll.stop();
            for (int n = 1; n <= printer.PageCount(); ++n)
                pages.push_back(printer.GetPage(n));
            printer.SetShowingPreview(false);
        });
        poll.start(0);
    };
    report.Preview();
    // The hook is cleared because it refers to locals that are about to go out of scope.
    report.OnPreview = nullptr;
    return pages;
}

::testing::AssertionResult MatchesRun(const QString& dump, const QString& name) {
    // The folder comes from a compile-time macro joined to the literal, giving for example "<runs
    // dir>/name.txt".
    const QString path =
        QStringLiteral(MOBRIVEX_REPORT_RUNS_DIR "/") + name + QStringLiteral(".txt");
    QFile file(path);
    // In update mode the dump overwrites the reference, and the result is a success whenever the
    // file can be written.
    if (qEnvironmentVariableIsSet("MOBRIVEX_UPDATE_RUNS")) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        file.write(dump.toUtf8());
        return ::testing::AssertionSuccess();
    }
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no reference " << path.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    // The comparison is exact, down to the final newline that Dump adds.
    if (expected == dump)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "run differs from " << path.toStdString() << "\n--- expected\n"
           << expected.toStdString() << "--- actual\n"
           << dump.toStdString();
}

} // namespace mobrivex::test
