/*
 * Implements a banded report: it keeps its bands ordered and sized to the page, links the report's
 * own controller to the title, detail and summary bands, and drives a run. Preview, Print and
 * ExportToFilter each install a TRpPrinter in rpPrinter_. CreateReport then clears available_ so
 * that no second run can start, switches sizes to Native and lets the controller execute. During
 * the run, bands call back NewPage, NewColumn, EndPage, PrintBand and ForceBreakFor, which move
 * currentX_ and currentY_ across columns and pages. Output() sends drawing to the export filter
 * when one is set and to rpPrinter_ otherwise. While rebuilding_ is set, nested RebuildBandList
 * and ArrangeBands calls return early.
 */
#include "reports/engine/report.h"

#include "platform/core/rounding.h"
#include "platform/core/scope_guard.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/window_wait.h"
#include "reports/engine/printables.h"
#include "reports/output/export_filter.h"
#include "reports/preview/preview.h"
#include "reports/preview/progress_window.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace mobrivex {

namespace {

// Bands of these types span margin to margin in ArrangeBands; every other band gets one column's
// width.
bool isFullWidthType(TRpBandType type) {
    return type == TRpBandType::rbTitle || type == TRpBandType::rbPageHeader ||
           type == TRpBandType::rbPageFooter || type == TRpBandType::rbSummary ||
           type == TRpBandType::rbOverlay;
}

// Sums the band's height and the heights of all its chained child bands; for example, a footer of
// 100 with a child of 50 gives 150.
long double chainHeight(const TRpCustomBand& band) {
    long double height = band.Size.NativeValue(TRpBandSize::HeightIndex);
    for (const TRpCustomBand* child = band.ChildBand(); child; child = child->ChildBand())
        height += child->Size.NativeValue(TRpBandSize::HeightIndex);
    return height;
}

// Unlike isFullWidthType, the summary is not excluded here, so a summary band can still force a
// break.
bool breaksOnForce(TRpBandType type) {
    return type != TRpBandType::rbTitle && type != TRpBandType::rbPageHeader &&
           type != TRpBandType::rbPageFooter && type != TRpBandType::rbOverlay;
}

// The band type a switch of the report names; index 5 names none.
std::optional<TRpBandType> typeOfIndex(int index) {
    switch (index) {
    case TRpReportBands::TitleIndex:
        return TRpBandType::rbTitle;
    case TRpReportBands::PageHeaderIndex:
        return TRpBandType::rbPageHeader;
    case TRpReportBands::ColumnHeaderIndex:
        return TRpBandType::rbColumnHeader;
    case TRpReportBands::DetailIndex:
        return TRpBandType::rbDetail;
    case TRpReportBands::PageFooterIndex:
        return TRpBandType::rbPageFooter;
    case TRpReportBands::SummaryIndex:
        return TRpBandType::rbSummary;
    default:
        return std::nullopt;
    }
}

// A run that fails ends with its reason shown; nothing else escapes.
template <typename Run> void runShowingFailure(Run run) {
    // Only exceptions derived from std::exception are caught; their message is read as UTF-8 for
    // showError.
    try {
        run();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

} // namespace

// ---- TRpReportBands -------------------------------------------------------------

TRpCustomBand* TRpReportBands::Band(int index) const {
    // When the index names no type, the loop matches nothing and the result is null; otherwise it
    // is the first match in bandList_ order.
    const auto type = typeOfIndex(index);
    for (TRpCustomBand* band : report_.BandList()) {
        if (type && band->BandType() == *type)
            return band;
    }
    return nullptr;
}

// An index naming no type does nothing. Turning a switch off frees only the first band of that
// type.
void TRpReportBands::SetHas(int index, bool has) {
    const auto type = typeOfIndex(index);
    if (!type)
        return;
    TRpCustomBand* band = Band(index);
    if (has && !band)
        report_.Add<TRpBand>(*type);
    else if (!has && band)
        report_.DeleteBand(*band);
}

// ---- TRpReport: set-up ----------------------------------------------------------

TRpReport::TRpReport() : bands_(*this), controller_(*this) {
    Font = QFont(QStringLiteral("Arial"), 10);
    controller_.SetParentReport(this);
    Page.SetParentReport(this);
    // Any page change re-runs ArrangeBands so band widths follow the new margins and columns; the
    // int argument is ignored.
    Page.OnChange = [this](int) { ArrangeBands(); };
}

TRpReport::~TRpReport() {
    // Page changes made during destruction no longer reach ArrangeBands.
    Page.OnChange = nullptr;
    // With the flag raised, RebuildBandList and ArrangeBands return at once while the bands are
    // torn down.
    rebuilding_ = true; // the bands go with the panel; nothing to rebuild
}

void TRpReport::SetDataSet(TRpDataSet* dataSet) {
    controller_.DataSet = dataSet;
}

// Duplicates are ignored. At the start of each run, this list is copied into allDataSets_.
void TRpReport::AddDataSet(TRpDataSet& dataSet) {
    if (!formDataSets_.contains(&dataSet))
        formDataSets_ << &dataSet;
}

void TRpReport::AddRunDataSet(TRpDataSet* dataSet) {
    // Only takes effect during a run, while available_ is false. The list is cleared when the run
    // ends, so additions never outlive it.
    if (!available_ && dataSet && !allDataSets_.contains(dataSet))
        allDataSets_ << dataSet;
}

void TRpReport::SetUnits(TRpUnit units) {
    Page.SetUnits(units);
    // Only the report's direct controls are visited; a band is tested before a printable.
    for (const auto& control : Controls()) {
        if (auto* band = dynamic_cast<TRpCustomBand*>(control.get()))
            band->SetUnits(units);
        else if (auto* printable = dynamic_cast<TRpPrintable*>(control.get()))
            printable->SetUnits(units);
    }
}

int TRpReport::RecordCount() const {
    const TRpDataSet* dataSet = DataSet();
    // With no dataset, or an inactive one, the report counts as one record.
    return dataSet && dataSet->Active() ? dataSet->RecordCount() : 1;
}

// ---- TRpReport: bands -----------------------------------------------------------

void TRpReport::AddBand(TRpCustomBand& band) {
    // Adding a band twice is a no-op, so bandList_ never holds duplicates.
    if (bandList_.contains(&band))
        return;
    // An unnamed band gets the type-name stem plus the first unused number; if stem1 and stem2 are
    // taken, it becomes stem3.
    if (band.Name.isEmpty())
        band.Name = UniqueName(BandTypeName(band.BandType()));
    // A group or controller band with no master is attached to the report's own level.
    if (auto* group = dynamic_cast<TRpGroup*>(&band); group && !group->Master())
        group->master_ = this;
    if (auto* controllerBand = dynamic_cast<TRpControllerBand*>(&band);
        controllerBand && !controllerBand->Master())
        controllerBand->Controller().SetMaster(this);
    AddBandChain(bandList_, &band);
    // Re-orders the list, re-links the report controller and re-sizes the bands.
    RebuildBandList();
}

void TRpReport::RemoveBand(TRpCustomBand& band) {
    // Links are cleared after the band leaves the list, so no controller, expression, child band
    // or group keeps a pointer to it.
    bandList_.removeAll(&band);
    ClearLinksTo(band);
    RebuildBandList();
}

void TRpReport::DeleteBand(TRpCustomBand& band) {
    RemoveControl(band);
}

void TRpReport::ClearLinksTo(const TRpCustomBand& band) {
    // Takes the link by reference to a pointer, so it can null a header, footer or parent pointer
    // of any band type in place.
    auto clear = [&band](auto*& link) {
        if (link == &band)
            link = nullptr;
    };
    clear(controller_.Header);
    clear(controller_.Detail);
    clear(controller_.Footer);
    QList<TRpPrintable*> printables;
    // Expressions are gathered from every nested panel, not only the report's direct controls.
    CollectPrintables(*this, printables);
    for (TRpPrintable* printable : printables) {
        if (auto* expr = dynamic_cast<TRpExpr*>(printable); expr && expr->Master() == &band)
            expr->SetMaster(nullptr);
    }
    // Child bands, groups and controller bands are searched only among the report's direct
    // controls.
    for (const auto& control : Controls()) {
        if (auto* child = dynamic_cast<TRpChildBand*>(control.get()))
            clear(child->parentBand_);
        if (auto* group = dynamic_cast<TRpGroup*>(control.get())) {
            clear(group->footerBand_);
            if (group->master_ == &band)
                group->master_ = nullptr;
        }
        if (auto* controllerBand = dynamic_cast<TRpControllerBand*>(control.get())) {
            TRpController& controller = controllerBand->Controller();
            clear(controller.Header);
            clear(controller.Footer);
            if (controller.Master() == &band)
                controller.SetMaster(nullptr);
        }
    }
}

// The report's own level walks the detail band between the title and the
// summary.
void TRpReport::LinkControllerBands() {
    // A band type the report lacks leaves the matching link null.
    controller_.Detail = bands_.Band(TRpReportBands::DetailIndex);
    controller_.Header = bands_.Band(TRpReportBands::TitleIndex);
    controller_.Footer = bands_.Band(TRpReportBands::SummaryIndex);
}

void TRpReport::RebuildBandList() {
    if (rebuilding_)
        return;
    {
        // The inner block limits the guard, so the ArrangeBands call below is not suppressed by
        // this rebuild.
        const FlagRaised rebuilding(rebuilding_);
        LinkControllerBands();
        controller_.BuildTree();
        // The new order is built from the old bandList_ and then replaces it.
        bandList_ = OrderedBands();
    }
    ArrangeBands();
}

// Page headers, the title, column headers, the bands of the controller tree,
// page footers, then any other band in its old order.
QList<TRpCustomBand*> TRpReport::OrderedBands() const {
    QList<TRpCustomBand*> list;
    auto addOfType = [this, &list](TRpBandType type) {
        for (TRpCustomBand* band : bandList_) {
            if (band->BandType() == type)
                AddBandChain(list, band);
        }
    };
    addOfType(TRpBandType::rbPageHeader);
    if (bands_.HasTitle())
        addOfType(TRpBandType::rbTitle);
    addOfType(TRpBandType::rbColumnHeader);
    controller_.RegisterBands(list);
    addOfType(TRpBandType::rbPageFooter);
    for (TRpCustomBand* band : bandList_)
        AddBandChain(list, band);
    return list;
}

void TRpReport::ArrangeBands() {
    if (rebuilding_)
        return;
    // For example, a page width of 2100 with margins of 100 each gives fullWidth 1900. With 2
    // columns and a column space of 100, columnWidth is (1900 − 100) / 2 = 900; the integer
    // division truncates.
    const int fullWidth = roundToInt(Page.NativeValue(TRpPage::WidthIndex) -
                                     Page.NativeValue(TRpPage::LeftMarginIndex) -
                                     Page.NativeValue(TRpPage::RightMarginIndex));
    const int columns = Page.Columns();
    const int columnWidth =
        (fullWidth - roundToInt(Page.NativeValue(TRpPage::ColumnSpaceIndex)) * (columns - 1)) /
        columns;
    for (TRpCustomBand* band : bandList_) {
        // ChainType is used, so a child band takes the width of the chain it belongs to.
        const int width = isFullWidthType(band->ChainType()) ? fullWidth : columnWidth;
        // Bands already at the right width are skipped, so NotifyResized fires only on a real
        // change.
        if (band->Size.NativeValue(TRpBandSize::WidthIndex) == width)
            continue;
        band->Size.StoreNative(TRpBandSize::WidthIndex, width);
        band->NotifyResized();
    }
}

bool TRpReport::NameInUse(const QString& name) const {
    // Checks the report's name, its direct controls, and one level of controls inside panels.
    if (Name == name)
        return true;
    for (const auto& control : Controls()) {
        if (control->Name == name)
            return true;
        if (const auto* panel = dynamic_cast<const TRpBasePanel*>(control.get())) {
            for (const auto& inner : panel->Controls()) {
                if (inner->Name == name)
                    return true;
            }
        }
    }
    return false;
}

QString TRpReport::UniqueName(const QString& stem) const {
    // Never returns a name in use; it counts up from 1 until NameInUse fails.
    for (int number = 1;; ++number) {
        const QString name = stem + QString::number(number);
        if (!NameInUse(name))
            return name;
    }
}

void TRpReport::CollectPrintables(const TRpBasePanel& panel, QList<TRpPrintable*>& out) const {
    // Printables are not searched further; only non-printable panels are recursed into.
    for (const auto& control : panel.Controls()) {
        if (auto* printable = dynamic_cast<TRpPrintable*>(control.get()))
            out << printable;
        else if (const auto* inner = dynamic_cast<const TRpBasePanel*>(control.get()))
            CollectPrintables(*inner, out);
    }
}

// ---- TRpReport: preview, print, set-up, export -----------------------------------

std::unique_ptr<TRpPrinter> TRpReport::CreateRpPrinter() {
    // Returns null during a run, which is how Preview, Print and PrinterSetup refuse to start a
    // second one.
    if (!available_)
        return nullptr;
    auto printer = std::make_unique<TRpPrinter>();
    // The report's handlers are read when the printer fires, so handlers set after this call still
    // apply.
    printer->AfterPreview = [this] {
        if (AfterPreview)
            AfterPreview();
    };
    printer->AfterPrint = [this] {
        if (AfterPrint)
            AfterPrint();
    };
    // rpPrinter_ does not own the printer; the caller holds it and must call ReleaseRpPrinter
    // before destroying it.
    rpPrinter_ = printer.get();
    return printer;
}

void TRpReport::ReleaseRpPrinter(const TRpPrinter& printer) {
    // Print or PrinterSetup started from the preview create their own printer and repoint
    // rpPrinter_; the comparison keeps a later release from clearing another printer.
    if (rpPrinter_ == &printer)
        rpPrinter_ = nullptr;
}

void TRpReport::Preview() {
    const auto printer = CreateRpPrinter();
    if (!printer)
        return;
    printer->Destination = TRpDestination::PageStore;
    // These callbacks let the preview window reprint, set up, or export through the report.
    printer->PrintCallback = [this] { Print(); };
    printer->SetupCallback = [this] { PrinterSetup(); };
    printer->ExportCallback = [this](TRpExportFilter& filter) { ExportToFilter(filter); };
    printer->Title = ReportTitle;
    // Without OnPreview, the standard preview window is used.
    printer->OnPreview = OnPreview ? OnPreview : TRpStandardPreview::Show;
    printer->Preview();
    // The preview window is laid out and painted before the run takes over.
    QCoreApplication::processEvents();
    runShowingFailure([this] { CreateReport(); });
    // What the end of the run posted (the last page, the state) reaches the
    // preview before the wait asks whether it is still open.
    QCoreApplication::processEvents();
    // Preview answers only once the window has let the printer go.
    waitWhile(printer.get(), &TRpPrinter::ShowingPreviewChanged,
              [&printer] { return printer->ShowingPreview(); });
    ReleaseRpPrinter(*printer);
}

void TRpReport::Print() {
    const auto printer = CreateRpPrinter();
    if (!printer)
        return;
    printer->Destination = TRpDestination::Printer;
    printer->Title = ReportTitle;
    printer->SetPrinterIndex(PrinterSettings.PrinterIndex);
    // When no output file is chosen, the run is skipped, but the outcome is still reported.
    if (printer->ChooseOutputFile())
        RunWithProgress(*printer);
    // Told once the progress window is gone, so that it hides nothing.
    printer->TellPrintOutcome();
    ReleaseRpPrinter(*printer);
}

void TRpReport::PrinterSetup() {
    const auto printer = CreateRpPrinter();
    if (!printer)
        return;
    // Released at once: this printer only gives access to the device and never runs, so rpPrinter_
    // must not point at it.
    ReleaseRpPrinter(*printer);
    printer->SetPrinterIndex(PrinterSettings.PrinterIndex);
    QPrinter& device = printer->PrinterDevice();
    device.setCopyCount(PrinterSettings.Copies);
    device.setPageOrientation(Page.Orientation() == TRpOrientation::poLandscape
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
    QPrintDialog dialog(&device);
    // Enables the page-range and selection choices in the dialog.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrinterSettings.Copies = device.copyCount();
    TRpPrinterChoice& choice = RpPrinterChoice();
    if (device.outputFormat() == QPrinter::NativeFormat) {
        // The index is the chosen printer's position among the installed names; indexOf gives −1
        // when the name is absent.
        PrinterSettings.PrinterIndex =
            static_cast<int>(QPrinterInfo::availablePrinterNames().indexOf(device.printerName()));
        choice = {device.printerName(), QString()};
    } else {
        // File output has no printer index; the choice keeps the file name instead.
        PrinterSettings.PrinterIndex = -1;
        choice = {QString(), device.outputFileName()};
    }
    Page.SetOrientation(device.pageLayout().orientation() == QPageLayout::Landscape
                            ? TRpOrientation::poLandscape
                            : TRpOrientation::poPortrait);
    const bool range = device.printRange() == QPrinter::PageRange;
    // Only a page range is stored; a range of 2 to 5 stores 2 and 5, and any other choice stores 0
    // and 0.
    PrinterSettings.FirstPage = range ? device.fromPage() : 0;
    PrinterSettings.LastPage = range ? device.toPage() : 0;
}

// The run's printer only carries its progress and Cancel: what prints goes
// to the filter.
void TRpReport::ExportToFilter(TRpExportFilter& filter) {
    // No export can start during a run.
    if (!available_)
        return;
    TRpPrinter printer;
    printer.Title = ReportTitle;
    // kept captures the printer in place before the swap (for example the preview's), and it is
    // restored when this method returns.
    const ScopeExit restore([this, kept = rpPrinter_] {
        exportFilter_ = nullptr;
        rpPrinter_ = kept;
    });
    exportFilter_ = &filter;
    rpPrinter_ = &printer;
    // Since exportFilter_ is set, EndRun aborts this printer's document instead of ending it.
    RunWithProgress(printer);
}

ReportOutput* TRpReport::Output() const {
    // An export filter takes precedence over the printer.
    if (exportFilter_)
        return exportFilter_;
    return rpPrinter_;
}

void TRpReport::RunWithProgress(TRpPrinter& printer) {
    // The form is local; it is detached from the printer after the run so the printer is not left
    // pointing at a destroyed window.
    TRpProgressForm progress(printer);
    if (ShowProgress)
        progress.show();
    printer.SetProgressWindow(&progress);
    runShowingFailure([this] { CreateReport(); });
    printer.SetProgressWindow(nullptr);
}

// ---- TRpReport: the run ---------------------------------------------------------

void TRpReport::CreateReport() {
    // Does nothing while a run is in progress or when no printer is set.
    if (!available_ || !rpPrinter_)
        return;
    // available_ false marks the run, which makes CreateRpPrinter, ExportToFilter and
    // AvailableSpace behave accordingly.
    available_ = false;
    finalPage_ = false;
    firstForcedColumn_ = false;
    firstForcedPage_ = false;
    allDataSets_ = formDataSets_;
    // Clears the run's datasets and reopens the report however CreateReport ends, including by
    // exception.
    const ScopeExit endOfRun([this] {
        allDataSets_.clear();
        available_ = true;
    });
    bool printReport = true;
    // BeforePrint can veto the run by setting printReport to false.
    if (BeforePrint)
        BeforePrint(*this, printReport);
    if (printReport)
        RunPages();
}

void TRpReport::RunPages() {
    const TRpUnit savedUnits = Units();
    // The sizes go back to the report's unit, and the printables and groups
    // let the run's datasets go, however the run ends.
    const auto restore = [this, savedUnits] {
        SetUnits(savedUnits);
        Unprepare();
        UnprepareGroups();
    };
    // Every size is native (tenths of a millimetre) for the whole run.
    SetUnits(TRpUnit::Native);
    try {
        SetUpPrinter();
        rpPrinter_->BeginDoc();
        currentY_ = roundToInt(Page.NativeValue(TRpPage::TopMarginIndex));
        pageNumber_ = 0;
        currentColumn_ = 1;
        // The output learns the page size and default font before any page starts.
        Output()->Start(roundToInt(Page.NativeValue(TRpPage::WidthIndex)),
                        roundToInt(Page.NativeValue(TRpPage::LengthIndex)), Font);
        ArrangeBands();
        // The footer reserve is computed after ArrangeBands, once band sizes are final.
        ComputePageFooterHeight();
        currentX_ = roundToInt(Page.NativeValue(TRpPage::LeftMarginIndex));
        LinkControllerBands();
        controller_.OnNeedData = OnNeedData;
        controller_.BuildTree();
        Prepare();
        // The first page is opened before the controller runs, so page 1 and its header exist for
        // the first band. With pageNumber_ at 0, the EndPage inside it draws no footer.
        NewPage();
        controller_.Execute();
        // Cancellation is read before the final page is closed; a cancelled run skips its last
        // footer.
        const bool cancelled = rpPrinter_->Cancelled();
        currentX_ = roundToInt(Page.NativeValue(TRpPage::LeftMarginIndex));
        finalPage_ = true;
        // With finalPage_ set, the last footer prints only when the LastPageFooter option is on.
        if (!cancelled)
            EndPage();
        Output()->Finish();
        // The success path restores sizes and datasets before the document is ended.
        restore();
        EndRun(cancelled);
    } catch (...) {
        restore();
        // A printer still busy is cancelled and its document aborted before the exception goes on
        // to runShowingFailure.
        if (rpPrinter_->Status() == TRpStatus::Busy) {
            rpPrinter_->Cancel();
            rpPrinter_->AbortDoc();
        }
        throw;
    }
}

// A cancelled run abandons its document: a print job is aborted. An export
// run drew no page.
void TRpReport::EndRun(bool cancelled) {
    if (cancelled || exportFilter_)
        rpPrinter_->AbortDoc();
    else
        rpPrinter_->EndDoc();
}

// The group evaluators name the run's datasets, which may go once it ends.
void TRpReport::UnprepareGroups() {
    // Only groups among the report's direct controls are unprepared.
    for (const auto& control : Controls()) {
        if (auto* group = dynamic_cast<TRpGroup*>(control.get()))
            group->UnprepareGroup();
    }
}

void TRpReport::SetUpPrinter() {
    TRpPrinter& printer = *rpPrinter_;
    printer.SetPrinterIndex(PrinterSettings.PrinterIndex);
    printer.SetPaperSize(Page.PaperSize());
    // Only custom paper takes its width and length from the page.
    if (printer.Settings().PaperSize() == TRpPaperSize::Custom) {
        printer.SetPaperWidth(roundToInt(Page.NativeValue(TRpPage::WidthIndex)));
        printer.SetPaperLength(roundToInt(Page.NativeValue(TRpPage::LengthIndex)));
    }
    printer.SetOrientation(Page.Orientation() == TRpOrientation::poLandscape);
    printer.SetCopies(PrinterSettings.Copies);
    printer.SetOutputBin(PrinterSettings.OutputBin);
    printer.FirstPage = PrinterSettings.FirstPage;
    printer.LastPage = PrinterSettings.LastPage;
    printer.Title = ReportTitle;
    printer.SetCompression(Options.testFlag(TRpReportOption::Compression));
}

void TRpReport::ComputePageFooterHeight() {
    pageFooterHeight_ = 0;
    for (const TRpCustomBand* band : bandList_) {
        if (band->BandType() == TRpBandType::rbPageFooter && band->Enabled)
            pageFooterHeight_ += chainHeight(*band);
    }
}

int TRpReport::PaperLengthNative() const {
    const TPrinterSettings& settings = rpPrinter_->Settings();
    // In landscape the page runs along the paper's width.
    return Page.Orientation() == TRpOrientation::poLandscape ? settings.PaperWidth()
                                                             : settings.PaperLength();
}

int TRpReport::AvailableSpace() const {
    if (available_ || !rpPrinter_)
        return 0;
    // For example, a paper length of 2970, a bottom margin of 100, a footer reserve of 150 and
    // currentY_ at 2000 give 720. The result goes below zero once currentY_ passes the footer
    // reserve.
    return roundToInt(PaperLengthNative() - Page.NativeValue(TRpPage::BottomMarginIndex) -
                      pageFooterHeight_ - currentY_);
}

void TRpReport::NewPage() {
    // Closes the previous page first; its footer is drawn only when a page is already open.
    EndPage();
    ++pageNumber_;
    Output()->NewPage();
    currentY_ = roundToInt(Page.NativeValue(TRpPage::TopMarginIndex));
    if (OnStartPage)
        OnStartPage(*this);
    TRpCustomBand* header = bands_.Band(TRpReportBands::PageHeaderIndex);
    // The page header prints from page 2 on, and on page 1 only when FirstPageHeader is set.
    if (header && (pageNumber_ > 1 || Options.testFlag(TRpReportOption::FirstPageHeader)))
        header->Print();
    // Recorded after the header, so later columns start below it.
    columnTopY_ = currentY_;
}

void TRpReport::NewColumn() {
    // From the last column, the next column is the first column of a new page.
    if (currentColumn_ >= Page.Columns()) {
        currentColumn_ = 1;
        currentX_ = roundToInt(Page.NativeValue(TRpPage::LeftMarginIndex));
        NewPage();
    } else {
        const TRpCustomBand* detail = bands_.Band(TRpReportBands::DetailIndex);
        const long double detailWidth =
            detail ? detail->Size.NativeValue(TRpBandSize::WidthIndex) : 0;
        // For example, x at 100 with a detail width of 900 and a column space of 100 moves the
        // next column to 1100.
        currentX_ += roundToInt(detailWidth + Page.NativeValue(TRpPage::ColumnSpaceIndex));
        currentY_ = columnTopY_;
        ++currentColumn_;
    }
    // The column header prints at the top of every new column, including the first column of a new
    // page.
    if (TRpCustomBand* columnHeader = bands_.Band(TRpReportBands::ColumnHeaderIndex))
        columnHeader->Print();
}

void TRpReport::EndPage() {
    if (pageNumber_ > 0) {
        if (OnEndPage)
            OnEndPage(*this);
        // The footer starts at page length minus bottom margin minus the reserve; for example,
        // 2970 − 100 − 150 = 2720.
        currentY_ = roundToInt(Page.NativeValue(TRpPage::LengthIndex) -
                               Page.NativeValue(TRpPage::BottomMarginIndex) - pageFooterHeight_);
        TRpCustomBand* footer = bands_.Band(TRpReportBands::PageFooterIndex);
        // On the final page, the footer is skipped unless LastPageFooter is set.
        if (footer && (!finalPage_ || Options.testFlag(TRpReportOption::LastPageFooter)))
            footer->Print();
        PrintReportPrintables();
    }
    // The output always closes the page, even before page 1.
    Output()->EndPage();
}

// The printables placed on the report itself, and its frame.
void TRpReport::PrintReportPrintables() {
    // Enabled printables placed directly on the report draw at offset 0,0 on every page.
    for (const auto& control : Controls()) {
        if (auto* printable = dynamic_cast<TRpPrintable*>(control.get());
            printable && printable->Enabled)
            printable->Print(0, 0);
    }
    if (!Frame.AnyFrame())
        return;
    const long double left = Page.NativeValue(TRpPage::LeftMarginIndex);
    const long double top = Page.NativeValue(TRpPage::TopMarginIndex);
    // The frame spans the area inside the margins: its width is the page width minus both side
    // margins, and its height is the page length minus the top and bottom margins.
    Output()->DrawFrame(Frame, {left, top,
                                Page.NativeValue(TRpPage::WidthIndex) -
                                    Page.NativeValue(TRpPage::RightMarginIndex) - left,
                                Page.NativeValue(TRpPage::LengthIndex) -
                                    Page.NativeValue(TRpPage::BottomMarginIndex) - top});
}

void TRpReport::PrintBand(TRpCustomBand* band) {
    if (!band)
        return;
    // A bottom-aligned band is placed just above the page footer reserve.
    if (band->AlignToBottom)
        currentY_ =
            roundToInt(PaperLengthNative() - Page.NativeValue(TRpPage::BottomMarginIndex) -
                       band->Size.NativeValue(TRpBandSize::HeightIndex) - pageFooterHeight_);
    band->Print();
}

void TRpReport::ForceBreakFor(const TRpCustomBand& band) {
    // Outside a run, or for a page-level band type, nothing happens.
    if (available_ || !breaksOnForce(band.BandType()))
        return;
    if (band.ForceNewPage) {
        // The first forced page break seen on page 1 is skipped once, so a forcing band at the
        // start does not leave page 1 empty.
        if (!firstForcedPage_ && pageNumber_ < 2) {
            firstForcedPage_ = true;
            return;
        }
        // Steps column by column until the columns wrap to 1, which only happens with a new page.
        // With 3 columns, starting at column 2 goes to 3 and then to 1 on a new page.
        do {
            NewColumn();
        } while (currentColumn_ != 1);
    } else if (band.ForceNewColumn) {
        // As with pages, the first forced column break in column 1 is skipped once.
        if (!firstForcedColumn_ && currentColumn_ < 2) {
            firstForcedColumn_ = true;
            return;
        }
        NewColumn();
    }
}

} // namespace mobrivex
