/*
 * Runs a report into printed pages, either straight to a printer or PDF file, or into a page list
 * that a preview reads and that can be saved, loaded and printed later. BeginDoc fixes the scale
 * and state, then each NewPage closes the previous page and opens the next. A page goes either on
 * the printer's own page or on a recorded metafile; only the page store keeps those recordings.
 * EndDoc or AbortDoc closes the run. TPrinterSettings reads and applies the QPrinter's paper,
 * copies and bin. Print failures wait in printFailure_ until TellPrintOutcome reports them, and
 * progress reaches the progress window as posted events.
 */
#include "reports/output/report_printer.h"

#include "platform/core/event_types.h"
#include "platform/core/rounding.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "reports/output/pdf_file.h"
#include "reports/output/text_metrics.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/page_stream.h"
#include "reports/pages/prepared_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cmath>
#include <utility>

namespace mobrivex {

namespace {

// Native units per inch, as 25.4 mm make an inch. At 600 dpi a tenth of a millimetre is 600 / 254
// ≈ 2.36 pixels.
constexpr long double NativePerInch = 254;

// Qt's paper sources in the order of the bins.
constexpr std::array<QPrinter::PaperSource, 14> binSources = {
    QPrinter::OnlyOne,  QPrinter::Upper,       QPrinter::Lower,          QPrinter::Middle,
    QPrinter::Manual,   QPrinter::Envelope,    QPrinter::EnvelopeManual, QPrinter::Auto,
    QPrinter::Tractor,  QPrinter::SmallFormat, QPrinter::LargeFormat,    QPrinter::LargeCapacity,
    QPrinter::Cassette, QPrinter::Cassette};

// A bin is its source's index in binSources. Cassette stands twice, so the first match (index 12)
// wins, and a source not in the table gives First.
TRpBin binOfSource(QPrinter::PaperSource source) {
    for (size_t i = 0; i < binSources.size(); ++i) {
        if (binSources.at(i) == source)
            return static_cast<TRpBin>(i);
    }
    return TRpBin::First;
}

// The folder of the last PDF chosen is kept under this form and key. ChooseOutputFile writes it
// and RpPdfFolder reads it.
const QString PdfSettingsForm = QStringLiteral("RpPrinter");
const QString PdfFolderKey = QStringLiteral("PdfFolder");

// The report's title as a file name: no folder separators, never empty.
QString pdfFileNameOf(const QString& title) {
    QString name = title.trimmed();
    // A title "Q1/Q2 sales" becomes "Q1-Q2 sales.pdf", and a blank title becomes "Report.pdf".
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('-');
    }
    return (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf");
}

// Millimetres to Native units, rounded. For example, 215.9 mm gives 2159.
int tenths(qreal millimetres) {
    return roundToInt(millimetres * 10);
}

// The printer a run goes to when the report names none: the one chosen in
// this session while it is installed, else the system's default (or first)
// printer unless PDF output into a file was chosen; empty for PDF output.
QString currentPrinterName() {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const TRpPrinterChoice& choice = RpPrinterChoice();
    // A printer chosen earlier counts only while it is still listed.
    if (names.contains(choice.PrinterName))
        return choice.PrinterName;
    // With no printers installed, or once a PDF file was chosen, the empty name selects PDF
    // output.
    if (names.isEmpty() || !choice.OutputFileName.isEmpty())
        return {};
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    return systemDefault.isEmpty() ? names.first() : systemDefault;
}

// FuzzyMatch lets Qt snap to a standard size close to these dimensions; ExactMatch keeps them as
// given.
QPageSize pageSizeOf(qreal widthMm, qreal lengthMm, QPageSize::SizeMatchPolicy policy) {
    return QPageSize(QSizeF(widthMm, lengthMm), QPageSize::Millimeter, QString(), policy);
}

// The printer's page of this many device pixels, stretched from a page
// drawn at another resolution.
QRect deviceRectOf(const TRpMetafile& page, int resolution) {
    // A page recorded at 100 dpi and 800 × 1100 pixels, printed at 600 dpi, scales by 6 to 4800 ×
    // 6600.
    const auto scale = static_cast<long double>(resolution) / page.Dpi();
    return QRect(0, 0, roundToInt(page.Width() * scale), roundToInt(page.Height() * scale));
}

} // namespace

ERpError::ERpError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString RpNotReadyText() {
    return QStringLiteral("RpPrinter not ready");
}

QString RpIllegalNewPageText() {
    return QStringLiteral("Illegal call to NewPage");
}

// ---- events and the application's printer ---------------------------------------

TRpPrinterEvent::TRpPrinterEvent(Kind kind, int value)
    : QEvent(EventTypes::printerNotice()), kind_(kind), value_(value) {}

// One choice per process, made on first use; callers change it through the returned reference.
TRpPrinterChoice& RpPrinterChoice() {
    static TRpPrinterChoice choice;
    return choice;
}

// No paper for PDF output, and none when the printer reports no valid default size.
std::optional<QPageSize> RpCurrentPrinterPaper() {
    const QString name = currentPrinterName();
    if (name.isEmpty())
        return std::nullopt;
    const QPageSize paper = QPrinterInfo::printerInfo(name).defaultPageSize();
    return paper.isValid() ? std::optional<QPageSize>(paper) : std::nullopt;
}

TRpPdfFileRequest& RpPdfFileRequest() {
    // By default a save dialog asks for the file, and it answers empty when cancelled. The request
    // can be replaced through the reference.
    static TRpPdfFileRequest request = [](const QString& suggested) {
        return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Print to PDF File"), suggested,
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    return request;
}

// The remembered folder is used while it still exists, then the documents folder, then the home
// folder.
QString RpPdfFolder() {
    const QString remembered = FormSettings(PdfSettingsForm).readString(PdfFolderKey);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

TRpPdfWrittenNotice& RpPdfWrittenNotice() {
    // The notice starts as a message box and may be replaced or cleared through the reference.
    static TRpPdfWrittenNotice notice = ShowPdfWritten;
    return notice;
}

void ShowPdfWritten(const QString& fileName) {
    showInformation(QStringLiteral("The report was printed to the file %1.")
                        .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}

void TellPdfWritten(const QString& fileName) {
    // Nothing is said without a notice or without a written file.
    if (const TRpPdfWrittenNotice& notice = RpPdfWrittenNotice(); notice && !fileName.isEmpty())
        notice(fileName);
}

// ---- TPrinterSettings -----------------------------------------------------------

void TPrinterSettings::SetPrinter(QPrinter* printer) {
    // Settings are read at once, so they describe the new printer. A null printer leaves the old
    // values.
    printer_ = printer;
    if (printer_)
        ReadSettings();
}

bool TPrinterSettings::IsPdf() const {
    return printer_ && printer_->outputFormat() == QPrinter::PdfFormat;
}

void TPrinterSettings::ReadSettings() {
    if (!printer_)
        return;
    // PDF output has no device or driver name, a single copy, no bins and no duplex.
    const bool pdf = IsPdf();
    const QPrinterInfo info(*printer_);
    Device = pdf ? QStringLiteral("PDF") : printer_->printerName();
    Driver = pdf ? QStringLiteral("PDF") : info.makeAndModel();
    Port = printer_->outputFileName();
    supportsCopies_ = !pdf && printer_->supportsMultipleCopies();
    copies_ = supportsCopies_ ? printer_->copyCount() : 1;
    supportsBins_ = !pdf;
    outputBin_ = supportsBins_ ? binOfSource(printer_->paperSource()) : TRpBin::First;
    duplex_ = !pdf && printer_->duplex() != QPrinter::DuplexNone;
    // Both axes take the printer's one resolution.
    pixelsPerX_ = printer_->resolution();
    pixelsPerY_ = printer_->resolution();
    const QPageLayout layout = printer_->pageLayout();
    landscape_ = layout.orientation() == QPageLayout::Landscape;
    // A page matching no table row gives Default, while its actual dimensions are still kept in
    // tenths below.
    paperSize_ = PaperOfPageSize(layout.pageSize());
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    paperWidth_ = tenths(mm.width());
    paperLength_ = tenths(mm.height());
    // PDF output takes every size. A printer takes only the table sizes it lists, and the last
    // slot follows its support for custom sizes.
    paperSupported_.fill(pdf);
    if (!pdf) {
        for (const QPageSize& size : info.supportedPageSizes()) {
            const TRpPaperSize paper = PaperOfPageSize(size);
            if (paper != TRpPaperSize::Default)
                paperSupported_.at(static_cast<size_t>(paper) - 1) = true;
        }
        paperSupported_.back() = info.supportsCustomPageSizes();
    }
}

void TPrinterSettings::ApplySettings() {
    if (!printer_)
        return;
    // Full page with zero margins makes Native coordinates start at the paper's edge.
    printer_->setFullPage(true);
    // Custom dimensions are set exactly, and a table size fuzzily so the driver's own paper of
    // that size is used. Default leaves the printer's page size as it is.
    if (paperSize_ == TRpPaperSize::Custom) {
        printer_->setPageSize(
            pageSizeOf(paperWidth_ / 10.0, paperLength_ / 10.0, QPageSize::ExactMatch));
    } else if (const auto paper = PaperDimensions(paperSize_)) {
        printer_->setPageSize(pageSizeOf(paper->Width, paper->Length, QPageSize::FuzzyMatch));
    }
    if (supportsCopies_)
        printer_->setCopyCount(copies_);
    if (supportsBins_)
        printer_->setPaperSource(binSources.at(static_cast<size_t>(outputBin_)));
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Non-positive counts, and any count on a printer without copies, are ignored.
void TPrinterSettings::SetCopies(int copies) {
    if (supportsCopies_ && copies > 0)
        copies_ = copies;
}

void TPrinterSettings::SetOutputBin(TRpBin bin) {
    if (supportsBins_)
        outputBin_ = bin;
}

// Default always counts as supported; other sizes look up their slot at enum value minus one.
bool TPrinterSettings::PaperSupported(TRpPaperSize size) const {
    if (size == TRpPaperSize::Default)
        return true;
    return paperSupported_.at(static_cast<size_t>(size) - 1);
}

void TPrinterSettings::SetPaperSize(TRpPaperSize size) {
    if (PaperSupported(size))
        paperSize_ = size;
}

// A table size gives its row, for example A4 gives 2100; Default and Custom give the stored width.
int TPrinterSettings::PaperWidth() const {
    const auto paper = PaperDimensions(paperSize_);
    return paper ? tenths(paper->Width) : paperWidth_;
}

int TPrinterSettings::PaperLength() const {
    const auto paper = PaperDimensions(paperSize_);
    return paper ? tenths(paper->Length) : paperLength_;
}

// Only Custom paper takes its own dimensions; a table size's are fixed.
void TPrinterSettings::SetPaperWidth(int width) {
    if (paperSize_ == TRpPaperSize::Custom)
        paperWidth_ = width;
}

void TPrinterSettings::SetPaperLength(int length) {
    if (paperSize_ == TRpPaperSize::Custom)
        paperLength_ = length;
}

// ---- TRpPrinter -----------------------------------------------------------------

// Until a run starts, sizes are converted for the screen, as for a preview.
TRpPrinter::TRpPrinter()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      pageList_(std::make_unique<TRpPageList>()), scale_{RpReferenceDpi / NativePerInch,
                                                         RpReferenceDpi / NativePerInch} {
    // An index of -1 picks the current printer, or PDF output when there is none.
    SetPrinterIndex(-1);
}

// A busy run is aborted, and the page list loses its stream and pages.
TRpPrinter::~TRpPrinter() {
    if (status_ != TRpStatus::Idle)
        Reset();
}

// An index outside the list falls back to the current printer. An empty name switches to PDF
// output with the file chosen in this session.
void TRpPrinter::SetPrinterIndex(int index) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const QString name =
        index >= 0 && index < names.size() ? names.at(index) : currentPrinterName();
    if (name.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(RpPrinterChoice().OutputFileName);
    } else {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(name);
    }
    settings_.SetPrinter(printer_.get());
}

void TRpPrinter::SetCompression(bool compression) {
    pageList_->SetCompression(compression);
}

bool TRpPrinter::PrinterIsPdf() const {
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

// Only PDF output needs a file. False means the dialog was cancelled and nothing changed.
bool TRpPrinter::ChooseOutputFile() {
    if (!PrinterIsPdf())
        return true;
    const QString fileName = RpPdfFileRequest()(QDir(RpPdfFolder()).filePath(pdfFileNameOf(Title)));
    if (fileName.isEmpty())
        return false;
    writtenPdf_.clear();
    FormSettings(PdfSettingsForm).writeString(PdfFolderKey, QFileInfo(fileName).absolutePath());
    // Once set, currentPrinterName keeps choosing PDF output over the system's default printer.
    RpPrinterChoice().OutputFileName = fileName;
    printer_->setOutputFileName(fileName);
    settings_.Port = fileName;
    return true;
}

// Empty text draws nothing, and the background colour is not used by the painter.
void TRpPrinter::TextOut(long double x, long double y, const QFont& font, const QColor&,
                         TAlignment alignment, const QString& text) {
    if (!text.isEmpty())
        painter_.Text(x, y, font, alignment, text);
}

void TRpPrinter::FillRect(const NativeRect& area, const QColor& color) {
    painter_.Fill(area, color);
}

void TRpPrinter::DrawFrame(const TRpFrame& frame, const NativeRect& area) {
    painter_.Frame(frame, area);
}

void TRpPrinter::DrawShape(TRpShapeType shape, const QPen& pen, const QBrush& brush,
                           const NativeRect& area) {
    painter_.Shape(shape, pen, brush, area);
}

// A loaded file's page size wins. Otherwise a true Orientation() swaps width and length.
int TRpPrinter::PageWidth() const {
    if (loadedPageSize_)
        return loadedPageSize_->width();
    return settings_.Orientation() ? settings_.PaperLength() : settings_.PaperWidth();
}

int TRpPrinter::PageLength() const {
    if (loadedPageSize_)
        return loadedPageSize_->height();
    return settings_.Orientation() ? settings_.PaperWidth() : settings_.PaperLength();
}

// Events go only to a set progress window; Qt's event queue takes ownership of each posted event.
void TRpPrinter::Post(TRpPrinterEvent::Kind kind, int value) {
    if (progressWindow_)
        QCoreApplication::postEvent(progressWindow_, new TRpPrinterEvent(kind, value));
}

void TRpPrinter::SetPageCount(int pages) {
    availablePages_ = pages;
    Post(TRpPrinterEvent::Kind::PageAvailable, pages);
}

// An unchanged value posts nothing.
void TRpPrinter::SetProgress(int progress) {
    if (progress == progress_)
        return;
    progress_ = progress;
    Post(TRpPrinterEvent::Kind::Progress, progress);
}

// Hiding the preview during a run cancels it. AfterPreview runs on every hide.
void TRpPrinter::SetShowingPreview(bool showing) {
    if (showing == showingPreview_)
        return;
    showingPreview_ = showing;
    if (!showing) {
        if (Working())
            cancelled_ = true;
        if (AfterPreview)
            AfterPreview();
    }
    emit ShowingPreviewChanged(showing);
}

// A second BeginDoc before the run is reset throws.
void TRpPrinter::BeginDoc() {
    if (status_ != TRpStatus::Idle)
        throw ERpError(RpNotReadyText());
    loadedPageSize_.reset();
    availablePages_ = 0;
    cancelled_ = false;
    progress_ = 0;
    // Unprintable margins shift only printer output; the page store draws from the paper's edge.
    scale_.TopOffset = Destination == TRpDestination::Printer ? settings_.TopOffset() : 0;
    scale_.LeftOffset = Destination == TRpDestination::Printer ? settings_.LeftOffset() : 0;
    pageNumber_ = 0;
    pageCount_ = 0;
    if (Destination == TRpDestination::Printer) {
        settings_.ApplySettings();
        // For example, at 600 dpi both factors are 600 / 254.
        scale_.XFactor = printer_->resolution() / NativePerInch;
        scale_.YFactor = scale_.XFactor;
    } else {
        // The preview gets a fresh memory-limited stream and an empty page list.
        pageList_->SetStream(std::make_unique<TRpStream>(TRpPageList::PreviewMemoryLimit));
        pageList_->Clear();
        scale_.YFactor = RpReferenceDpi / NativePerInch;
        scale_.XFactor = scale_.YFactor;
    }
    // The state is posted first, then the initial progress of 0.
    status_ = TRpStatus::Busy;
    Post(TRpPrinterEvent::Kind::StateChanged, static_cast<int>(status_));
    // Later steps are told only when they change: the window starts at 0 %.
    Post(TRpPrinterEvent::Kind::Progress, progress_);
}

// Pages outside the page range of a print run are drawn on a page of their
// own and thrown away.
bool TRpPrinter::PageInRange() const {
    // pageCount_ is the page being drawn, and a bound below 1 means no bound. With FirstPage 3 and
    // LastPage 5, page 2 fails 3 <= 2, page 4 passes, and page 6 fails 5 >= 6.
    return (LastPage < 1 || LastPage >= pageCount_) && (FirstPage < 1 || FirstPage <= pageCount_);
}

// Throws unless BeginDoc started a run.
void TRpPrinter::NewPage() {
    if (status_ != TRpStatus::Busy)
        throw ERpError(RpIllegalNewPageText());
    // The first call has no page to close. Each later close makes one more page available.
    if (pageNumber_ > 0) {
        ClosePage();
        SetPageCount(availablePages_ + 1);
    }
    ++pageCount_;
    ++pageNumber_;
    OpenPage();
}

// An in-range printer page is painted on the printer itself. Out-of-range printer pages and all
// page-store pages are recorded on a metafile sized in pixels of its dpi. ClosePage keeps the
// recording only for the page store.
void TRpPrinter::OpenPage() {
    if (Destination == TRpDestination::Printer && PageInRange()) {
        StartPrinterPage();
        return;
    }
    const int dpi =
        Destination == TRpDestination::Printer ? printer_->resolution() : RpReferenceDpi;
    page_ = std::make_unique<TRpMetafile>(XPos(PageWidth()), YPos(PageLength()), dpi);
    pagePainter_ = std::make_unique<QPainter>(&page_->Picture());
    painter_.SetCanvas(pagePainter_.get());
}

// The first in-range page begins the print job, and each later one asks the printer for a new
// sheet.
void TRpPrinter::StartPrinterPage() {
    if (printerPainter_) {
        printer_->newPage();
    } else {
        printer_->setDocName(Title);
        printerPainter_ = std::make_unique<QPainter>();
        if (!BeginPrintJob(*printerPainter_)) {
            printerPainter_.reset();
            // BeginPrintJob sets printFailure_ on every failing path; it is taken here so
            // TellPrintOutcome does not report it again.
            throw ERpError(PrintFailureText(*std::exchange(printFailure_, std::nullopt)));
        }
    }
    painter_.SetCanvas(printerPainter_.get());
}

// The printout's words for a failure, then its cause.
QString TRpPrinter::PrintFailureText(const Failure& failure, const QString& printoutText) const {
    // The caller's words win. Otherwise failedToStart_ picks "start" or "finish", and the cause is
    // appended when known.
    const QString text =
        !printoutText.isEmpty()
            ? printoutText
            : QStringLiteral("The printer could not %1 printing \"%2\".")
                  .arg(failedToStart_ ? QStringLiteral("start") : QStringLiteral("finish"),
                       Title.isEmpty() ? QStringLiteral("Report") : Title);
    return failure.text.isEmpty() ? text : text + QLatin1Char(' ') + failure.text;
}

// failedToStart_ stays true until the painter has begun. PDF output into a named file is
// redirected to a checked scratch file first.
bool TRpPrinter::BeginPrintJob(QPainter& painter) {
    printFailure_.reset();
    failedToStart_ = true;
    writtenPdf_.clear();
    const QString target = PrinterIsPdf() ? printer_->outputFileName() : QString();
    if (!target.isEmpty()) {
        auto pdf = std::make_unique<CheckedPdfFile>(target);
        Result<QString> scratch = pdf->Open();
        if (!scratch) {
            printFailure_ = scratch.failure();
            return false;
        }
        printer_->setOutputFileName(scratch.value());
        pdfFile_ = std::move(pdf);
    }
    if (painter.begin(printer_.get())) {
        failedToStart_ = false;
        return true;
    }
    // When the painter cannot begin, the printer's file name goes back to the target and the
    // scratch file is dropped.
    if (pdfFile_)
        printer_->setOutputFileName(std::exchange(pdfFile_, nullptr)->Target());
    // A failure with empty texts means no cause is known.
    printFailure_ = Failure{QString(), QString()};
    return false;
}

// Aborting comes before end, so the job is dropped rather than finished.
void TRpPrinter::EndPrintJob(QPainter& painter, bool aborted) {
    if (aborted)
        printer_->abort();
    const bool ended = painter.end();
    if (!pdfFile_) {
        // Without a PDF, only an end that fails on a job not aborted is a failure.
        if (!ended && !aborted)
            printFailure_ = Failure{QString(), QString()};
        return;
    }
    // A PDF is judged by what it holds, whatever the painter answered.
    const std::unique_ptr<CheckedPdfFile> pdf = std::move(pdfFile_);
    // The target name is restored before Place, so the next job starts from it.
    printer_->setOutputFileName(pdf->Target());
    // PDF output cannot be aborted: a cancelled job's file is dropped unseen.
    if (aborted)
        return;
    // A placed file is remembered for TellPrintOutcome's notice.
    if (Result<> placed = pdf->Place(); placed)
        writtenPdf_ = pdf->Target();
    else
        printFailure_ = placed.failure();
}

// A failure is shown and cleared, and false is returned. Otherwise a written PDF is announced
// once, since the name is cleared.
bool TRpPrinter::TellPrintOutcome(const QString& printoutText) {
    if (const std::optional<Failure> failure = std::exchange(printFailure_, std::nullopt)) {
        showFailure(
            Failure{PrintFailureText(*failure, printoutText), failure->detail, failure->kind});
        return false;
    }
    TellPdfWritten(std::exchange(writtenPdf_, QString()));
    return true;
}

// The open page's own canvas ends; a stored page goes to the page list.
void TRpPrinter::ClosePage() {
    // A printer page has no recording; its canvas is only let go.
    if (!page_) {
        painter_.SetCanvas(nullptr);
        return;
    }
    // The recording's painter ends before AddPage, so the stored picture is complete.
    pagePainter_->end();
    pagePainter_.reset();
    painter_.SetCanvas(nullptr);
    if (Destination == TRpDestination::PageStore)
        pageList_->AddPage(*page_);
    page_.reset();
}

// Nothing to end when no job began, for example when every page fell outside the range.
void TRpPrinter::EndPrinterDocument(bool aborted) {
    if (!printerPainter_)
        return;
    EndPrintJob(*printerPainter_, aborted);
    printerPainter_.reset();
}

// Runs only on a busy run. The last page is counted here, because NewPage counts a page only when
// the next one opens.
void TRpPrinter::EndDoc() {
    if (status_ != TRpStatus::Busy)
        return;
    if (Destination == TRpDestination::Printer) {
        // A printer run closes only a recorded, out-of-range page; the printer's own page ends
        // with the job.
        if (page_)
            ClosePage();
        EndPrinterDocument(false);
    } else if (pageCount_ > 0) {
        ClosePage();
    }
    painter_.SetCanvas(nullptr);
    SetPageCount(availablePages_ + 1);
    status_ = TRpStatus::Finished;
    // The page list's header is written only after all its pages.
    if (Destination == TRpDestination::PageStore && pageList_->Stream())
        pageList_->WriteHeader();
    Post(TRpPrinterEvent::Kind::StateChanged, static_cast<int>(status_));
    if (Destination == TRpDestination::Printer && AfterPrint)
        AfterPrint();
}

// The pages stored before an abandoned page stay readable, and savable.
void TRpPrinter::AbortDoc() {
    if (page_) {
        pagePainter_->end();
        pagePainter_.reset();
        page_.reset();
    }
    painter_.SetCanvas(nullptr);
    EndPrinterDocument(true);
    if (Destination == TRpDestination::PageStore && pageList_->PageCount() > 0) {
        pageList_->WriteHeader();
        pageCount_ = pageList_->PageCount();
        availablePages_ = pageCount_;
    }
    status_ = TRpStatus::Finished;
    Post(TRpPrinterEvent::Kind::StateChanged, static_cast<int>(status_));
}

// cancelled_ is set before AbortDoc, so a busy run's loop sees the cancel.
void TRpPrinter::Reset() {
    if (status_ == TRpStatus::Busy) {
        cancelled_ = true;
        AbortDoc();
    }
    pageList_->SetStream(nullptr);
    pageList_->Clear();
    status_ = TRpStatus::Idle;
}

// Pages count from 1. An idle printer or an out-of-range number gives nullptr.
std::unique_ptr<TRpMetafile> TRpPrinter::GetPage(int n) {
    if (status_ == TRpStatus::Idle || n < 1 || n > pageCount_)
        return nullptr;
    return pageList_->GetPage(n);
}

void TRpPrinter::Preview() {
    if (OnPreview)
        OnPreview(*this);
}

// A PrintCallback replaces this whole path. The guard stops a nested call from processEvents.
void TRpPrinter::PrintStoredPages() {
    if (PrintCallback) {
        PrintCallback();
        return;
    }
    if (status_ != TRpStatus::Finished || printingStoredPages_ || pageCount_ < 1)
        return;
    const auto first = GetPage(1);
    if (!first)
        return;
    // The sheet is the stored pages' own size.
    printer_->setFullPage(true);
    // Pixels to millimetres. For example, 794 pixels at 96 dpi gives 210 mm.
    printer_->setPageSize(pageSizeOf(first->Width() * 25.4 / first->Dpi(),
                                     first->Height() * 25.4 / first->Dpi(), QPageSize::FuzzyMatch));
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer_->setDocName(Title);
    cancelled_ = false;
    printingStoredPages_ = true;
    progress_ = 0;
    Post(TRpPrinterEvent::Kind::StateChanged, static_cast<int>(status_));
    Post(TRpPrinterEvent::Kind::Progress, progress_);
    printerPainter_ = std::make_unique<QPainter>();
    // When the job cannot start, the loop is skipped and printFailure_ waits for TellPrintOutcome.
    const bool started = BeginPrintJob(*printerPainter_);
    // The progress window's events run between pages and, while a page is
    // drawn, between slices of its commands: its progress moves with the
    // page and its Cancel is seen within a page.
    const auto goOn = [this](double pagesDone) {
        SetStoredPagesProgress(pagesDone);
        QCoreApplication::processEvents();
        return !cancelled_;
    };
    bool aborted = false;
    // goOn runs before each page with the pages done so far, and the new sheet comes between
    // pages. A page the list cannot return is not drawn.
    for (int n = 1; started && n <= pageCount_ && !aborted; ++n) {
        if (!goOn(n - 1)) {
            aborted = true;
            break;
        }
        if (n > 1)
            printer_->newPage();
        if (const auto page = GetPage(n))
            aborted = !page->Draw(*printerPainter_, deviceRectOf(*page, printer_->resolution()),
                                  [&goOn, n](double played) { return goOn(n - 1 + played); });
    }
    if (started) {
        if (!aborted)
            SetStoredPagesProgress(pageCount_);
        EndPrinterDocument(aborted);
    }
    printerPainter_.reset();
    printingStoredPages_ = false;
    Post(TRpPrinterEvent::Kind::StateChanged, static_cast<int>(status_));
}

// The progress window shows every fifth percent: the last one reached.
void TRpPrinter::SetStoredPagesProgress(double pagesDone) {
    // With 3 pages, 1.5 done gives 50 %, and 1 done gives 33, shown as 30.
    const int percent = int(100 * pagesDone / pageCount_);
    SetProgress(percent - percent % 5);
}

// Only a finished run, or loaded pages, can be saved.
Result<> TRpPrinter::Save(const QString& fileName) {
    if (status_ != TRpStatus::Finished)
        return Failure{QStringLiteral("There are no pages to save."), QString()};
    return pageList_->SaveToFile(fileName);
}

// The file is read into a new list, so a failed load leaves the current pages and state untouched.
Result<> TRpPrinter::Load(const QString& fileName) {
    if (printingStoredPages_)
        return Failure{QStringLiteral("The pages are being printed."), QString()};
    auto loaded = std::make_unique<TRpPageList>();
    if (Result<> taken = loaded->LoadFromFile(fileName); !taken)
        return taken;
    const auto first = loaded->GetPage(1);
    if (!first)
        return Failure{QStringLiteral("The prepared report %1 is damaged.").arg(fileName),
                       QString()};
    if (status_ != TRpStatus::Idle)
        Reset();
    pageList_ = std::move(loaded);
    // The first page's pixels back to Native units. For example, 794 pixels at 96 dpi gives 794 ×
    // 254 / 96 ≈ 2101.
    loadedPageSize_ = QSize(roundToInt(first->Width() * NativePerInch / first->Dpi()),
                            roundToInt(first->Height() * NativePerInch / first->Dpi()));
    scale_.XFactor = RpReferenceDpi / NativePerInch;
    scale_.YFactor = scale_.XFactor;
    pageCount_ = pageList_->PageCount();
    availablePages_ = pageCount_;
    pageNumber_ = 1;
    status_ = TRpStatus::Finished;
    // With the callbacks cleared, PrintStoredPages prints the loaded pages itself, and Export and
    // PrinterSetup do nothing.
    PrintCallback = nullptr;
    ExportCallback = nullptr;
    SetupCallback = nullptr;
    Post(TRpPrinterEvent::Kind::StateChanged, static_cast<int>(status_));
    return {};
}

// Exporting happens only through ExportCallback.
void TRpPrinter::Export(TRpExportFilter& filter) {
    if (ExportCallback)
        ExportCallback(filter);
}

void TRpPrinter::PrinterSetup() {
    if (SetupCallback)
        SetupCallback();
}

} // namespace mobrivex
