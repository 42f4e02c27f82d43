#pragma once

#include "platform/core/result.h"
#include "reports/output/page_painter.h"
#include "reports/output/paper_sizes.h"
#include "reports/output/report_output.h"

#include <QEvent>
#include <QObject>
#include <QPageSize>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QPainter;
class QPrinter;

namespace mobrivex {

class CheckedPdfFile;
class TRpExportFilter;
class TRpMetafile;
class TRpPageList;

// The one exception of the report engine: misuse of the printer.
class ERpError : public std::runtime_error {
public:
    explicit ERpError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

QString RpNotReadyText();       // "RpPrinter not ready"
QString RpIllegalNewPageText(); // "Illegal call to NewPage"

// Paper bins, in the order of their printer codes.
enum class TRpBin {
    First,
    Upper,
    Lower,
    Middle,
    Manual,
    Envelope,
    EnvManual,
    Auto,
    Tractor,
    SmallFormat,
    LargeFormat,
    LargeCapacity,
    Cassette,
    Last
};

// What a run tells the window linked to its printer: a page finished (with
// the count of finished pages), the progress in percent, or that the run
// started or ended. Its type is the program's printerNotice event.
class TRpPrinterEvent : public QEvent {
public:
    enum class Kind { PageAvailable, Progress, StateChanged };

    TRpPrinterEvent(Kind kind, int value);
    Kind EventKind() const { return kind_; }
    int Value() const { return value_; }

private:
    Kind kind_;
    int value_;
};

// The printer the application has chosen, as the printer dialog leaves it:
// a named printer, or PDF output into a file when no printer is installed
// (or the user chose to print to a file).
struct TRpPrinterChoice {
    QString PrinterName;
    QString OutputFileName;
};
TRpPrinterChoice& RpPrinterChoice();
// The default paper of the printer a run goes to when the report names none;
// none when PDF output is the printer, which takes any paper.
std::optional<QPageSize> RpCurrentPrinterPaper();
// Asks where PDF output goes, with a suggested name; an empty answer
// cancels. Replaceable, so that tests answer without a dialog.
using TRpPdfFileRequest = std::function<QString(const QString& suggested)>;
TRpPdfFileRequest& RpPdfFileRequest();
// The folder PDF output is offered in: the one the last PDF went to (kept in
// the settings) while it exists, else the user's documents folder, else home.
QString RpPdfFolder();
// Tells the user where a PDF was written, by its full path. Replaceable; the
// test programs keep it quiet unless a test asks for it.
using TRpPdfWrittenNotice = std::function<void(const QString& fileName)>;
TRpPdfWrittenNotice& RpPdfWrittenNotice();
// The notice itself: a message naming the file.
void ShowPdfWritten(const QString& fileName);
// Gives the notice, when there is one, after a PDF was written (a file name
// that is not empty).
void TellPdfWritten(const QString& fileName);

// The device settings of one printer: paper, bin, copies, orientation,
// duplex and resolution, read from and written to a QPrinter. The printer
// paints the whole sheet (full-page mode), so its offsets are 0.
class TPrinterSettings {
public:
    static constexpr int PaperCount = static_cast<int>(TRpPaperSize::Custom); // Letter .. Custom

    TPrinterSettings() = default;

    QString Device;
    QString Driver;
    QString Port;

    QPrinter* Printer() const { return printer_; }
    // Reads the printer's settings when there is one.
    void SetPrinter(QPrinter* printer);
    void ReadSettings();
    void ApplySettings();

    int Copies() const { return copies_; }
    void SetCopies(int copies);
    bool Duplex() const { return duplex_; }
    bool Orientation() const { return landscape_; } // true: landscape
    void SetOrientation(bool landscape) { landscape_ = landscape; }
    TRpBin OutputBin() const { return outputBin_; }
    void SetOutputBin(TRpBin bin);
    TRpPaperSize PaperSize() const { return paperSize_; }
    // A supported size, or Default; any other leaves the setting unchanged.
    void SetPaperSize(TRpPaperSize size);
    bool PaperSupported(TRpPaperSize size) const;
    // Tenths of a millimetre: from the paper table, or the stored values
    // for Default and Custom paper (which only Custom paper can change).
    int PaperWidth() const;
    int PaperLength() const;
    void SetPaperWidth(int width);
    void SetPaperLength(int length);
    int PixelsPerX() const { return pixelsPerX_; }
    int PixelsPerY() const { return pixelsPerY_; }
    int TopOffset() const { return 0; }
    int LeftOffset() const { return 0; }

private:
    bool IsPdf() const;

    QPrinter* printer_ = nullptr;
    int copies_ = 1;
    bool supportsCopies_ = false;
    bool duplex_ = false;
    bool landscape_ = false;
    TRpBin outputBin_ = TRpBin::First;
    bool supportsBins_ = false;
    TRpPaperSize paperSize_ = TRpPaperSize::A4;
    std::array<bool, PaperCount> paperSupported_{};
    int paperWidth_ = 0;
    int paperLength_ = 0;
    int pixelsPerX_ = 0;
    int pixelsPerY_ = 0;
};

// What a report keeps of its printer settings.
struct TRpPrinterSettings {
    int Copies = 1;
    bool Duplex = false;
    int FirstPage = 0;
    int LastPage = 0;
    TRpBin OutputBin = TRpBin::First;
    int PrinterIndex = -1; // the application's chosen printer
};

enum class TRpStatus { Idle, Busy, Finished };
enum class TRpDestination { PageStore, Printer };

// The output device of one report run: pages go to the printer or, for the
// preview, into a store of prepared pages. As the output of a run that
// draws, it paints what it is given on the page it has open; positions come
// in tenths of a millimetre and are turned into device pixels here.
class TRpPrinter : public QObject, public ReportOutput {
    Q_OBJECT
public:
    TRpPrinter();
    ~TRpPrinter() override;

    // Callbacks the report and the preview wire up.
    std::function<void()> AfterPrint;
    std::function<void()> AfterPreview;
    std::function<void()> PrintCallback;
    std::function<void(TRpExportFilter&)> ExportCallback;
    // Shows the run's pages: the report gives its own handler or the
    // standard preview window.
    std::function<void(TRpPrinter&)> OnPreview;
    std::function<void()> SetupCallback;

    QString Title;
    TRpDestination Destination = TRpDestination::PageStore;
    int FirstPage = 0;
    int LastPage = 0;

    TPrinterSettings& Settings() { return settings_; }
    const TPrinterSettings& Settings() const { return settings_; }
    TRpStatus Status() const { return status_; }
    // A run producing pages, or stored pages being printed.
    bool Working() const { return status_ == TRpStatus::Busy || printingStoredPages_; }
    bool Cancelled() const { return cancelled_; }
    int PageCount() const { return pageCount_; }
    int PageNumber() const { return pageNumber_; }
    int AvailablePages() const { return availablePages_; }
    int Progress() const { return progress_; }
    long double XFactor() const { return scale_.XFactor; }
    long double YFactor() const { return scale_.YFactor; }
    int TopOffset() const { return scale_.TopOffset; }
    int LeftOffset() const { return scale_.LeftOffset; }
    // The canvas of the page being drawn; none outside a page.
    QPainter* Canvas() { return painter_.Canvas(); }
    TRpPageList& PageList() { return *pageList_; }
    // The device pages print on (the printer dialog edits it).
    QPrinter& PrinterDevice() { return *printer_; }

    QObject* ProgressWindow() const { return progressWindow_; }
    void SetProgressWindow(QObject* window) { progressWindow_ = window; }
    bool ShowingPreview() const { return showingPreview_; }
    // Letting the preview go cancels a run still in progress.
    void SetShowingPreview(bool showing);

    void BeginDoc();
    // Closes the open page (a page ends when the next begins or the
    // document ends) and opens the next.
    void NewPage() override;
    void EndDoc();
    void AbortDoc();
    void Cancel() { cancelled_ = true; }

    // What a run draws, painted on the open page.
    bool PaintsPages() const override { return true; }
    // Empty lines leave nothing on a page.
    void TextOut(long double x, long double y, const QFont& font, const QColor& bgColor,
                 TAlignment alignment, const QString& text) override;
    void FillRect(const NativeRect& area, const QColor& color) override;
    void DrawFrame(const TRpFrame& frame, const NativeRect& area) override;
    void DrawShape(TRpShapeType shape, const QPen& pen, const QBrush& brush,
                   const NativeRect& area) override;

    int XPos(long double x) const { return scale_.XPos(x); }
    int YPos(long double y) const { return scale_.YPos(y); }
    int XSize(long double width) const { return scale_.XSize(width); }
    int YSize(long double height) const { return scale_.YSize(height); }
    // Tenths of a millimetre, following the paper and the orientation (the
    // pages' own size for a loaded page file).
    int PageWidth() const;
    int PageLength() const;

    void SetCopies(int copies) { settings_.SetCopies(copies); }
    void SetOutputBin(TRpBin bin) { settings_.SetOutputBin(bin); }
    void SetOrientation(bool landscape) { settings_.SetOrientation(landscape); }
    void SetPaperSize(TRpPaperSize size) { settings_.SetPaperSize(size); }
    void SetPaperWidth(int width) { settings_.SetPaperWidth(width); }
    void SetPaperLength(int length) { settings_.SetPaperLength(length); }
    // -1: the application's chosen printer.
    void SetPrinterIndex(int index);
    void SetCompression(bool compression);
    // True when output can go out: asks for the PDF file when there is no
    // printer to print on; false when the user cancels.
    bool ChooseOutputFile();
    // A print job on the device with this painter (a report's run, stored
    // pages, any printout drawn on the device): PDF output goes to a file
    // that is checked whole and put in place once the job ends; an aborted
    // job leaves no file. False when the job could not start, why kept.
    bool BeginPrintJob(QPainter& painter);
    void EndPrintJob(QPainter& painter, bool aborted);
    // After a job, once its progress window is gone: why it failed (to start,
    // or to write its PDF whole), in the printout's words (by default the
    // printer's: "The printer could not start printing" or "finish
    // printing" and the title) followed by the cause, and false; or where
    // its PDF was written, and true.
    bool TellPrintOutcome(const QString& printoutText = QString());

    // Page n of the run (the caller owns it), while busy or finished.
    std::unique_ptr<TRpMetafile> GetPage(int n);
    void SetProgress(int progress);

    // Shows the run's pages through OnPreview.
    void Preview();
    // Prints the pages of a loaded page file to the output chosen (a
    // report's preview runs the report again instead). Progress goes to the
    // progress window linked while a page is drawn, and Cancel is seen
    // between slices of a page. The caller tells the outcome.
    void PrintStoredPages();
    Result<> Save(const QString& fileName);
    // Takes the pages of a page file; a bad file is refused with the reason
    // and the pages held before stay.
    Result<> Load(const QString& fileName);
    void Export(TRpExportFilter& filter);
    void PrinterSetup();

signals:
    void ShowingPreviewChanged(bool showing);

private:
    bool PageInRange() const;
    bool PrinterIsPdf() const;
    void OpenPage();
    void ClosePage();
    void StartPrinterPage();
    void SetPageCount(int pages);
    void Post(TRpPrinterEvent::Kind kind, int value);
    void EndPrinterDocument(bool aborted);
    void Reset();
    QString PrintFailureText(const Failure& failure, const QString& printoutText = QString()) const;
    // Progress of a print of stored pages: pages done, the page drawn's share.
    void SetStoredPagesProgress(double pagesDone);

    std::unique_ptr<QPrinter> printer_;
    TPrinterSettings settings_;
    std::unique_ptr<TRpPageList> pageList_;
    std::unique_ptr<TRpMetafile> page_;
    std::unique_ptr<QPainter> pagePainter_;
    std::unique_ptr<QPainter> printerPainter_;
    DeviceScale scale_;
    PagePainter painter_{scale_};
    QPointer<QObject> progressWindow_;
    TRpStatus status_ = TRpStatus::Idle;
    bool cancelled_ = false;
    bool showingPreview_ = false;
    bool printingStoredPages_ = false;
    std::unique_ptr<CheckedPdfFile> pdfFile_;
    QString writtenPdf_;
    std::optional<Failure> printFailure_;
    bool failedToStart_ = false;
    int availablePages_ = 0;
    int pageCount_ = 0;
    int pageNumber_ = 0;
    int progress_ = 0;
    // The size of the pages of a loaded page file, tenths of a millimetre.
    std::optional<QSize> loadedPageSize_;
};

} // namespace mobrivex
