#pragma once

#include "reports/engine/band_types.h"
#include "reports/engine/bands.h"
#include "reports/engine/report_controller.h"
#include "reports/engine/report_dataset.h"
#include "reports/engine/report_panel.h"
#include "reports/engine/units.h"
#include "reports/output/report_printer.h"

#include <QFlags>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace mobrivex {

class TRpExportFilter;
class TRpPrintable;
class TRpReport;

enum class TRpReportOption { FirstPageHeader = 1, LastPageFooter = 2, Compression = 4 };
Q_DECLARE_FLAGS(TRpReportOptions, TRpReportOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TRpReportOptions)

// The band switches of a report: each reads true when the report holds a
// band of that type; setting one makes or frees the band.
class TRpReportBands {
public:
    enum Index {
        TitleIndex = 1,
        PageHeaderIndex = 2,
        ColumnHeaderIndex = 3,
        DetailIndex = 4,
        PageFooterIndex = 6,
        SummaryIndex = 7
    };

    explicit TRpReportBands(TRpReport& report) : report_(report) {}

    // The first band of the index's type; none for an index naming no band.
    TRpCustomBand* Band(int index) const;
    bool Has(int index) const { return Band(index) != nullptr; }
    void SetHas(int index, bool has);

    bool HasTitle() const { return Has(TitleIndex); }
    void SetHasTitle(bool has) { SetHas(TitleIndex, has); }
    bool HasPageHeader() const { return Has(PageHeaderIndex); }
    void SetHasPageHeader(bool has) { SetHas(PageHeaderIndex, has); }
    bool HasColumnHeader() const { return Has(ColumnHeaderIndex); }
    void SetHasColumnHeader(bool has) { SetHas(ColumnHeaderIndex, has); }
    bool HasDetail() const { return Has(DetailIndex); }
    void SetHasDetail(bool has) { SetHas(DetailIndex, has); }
    bool HasPageFooter() const { return Has(PageFooterIndex); }
    void SetHasPageFooter(bool has) { SetHas(PageFooterIndex, has); }
    bool HasSummary() const { return Has(SummaryIndex); }
    void SetHasSummary(bool has) { SetHas(SummaryIndex, has); }

private:
    TRpReport& report_;
};

// A banded report over one dataset: a report form builds its bands and
// printables in code, sets captions and fields at run time and calls
// Preview or Print. Sizes are in the report's Units (tenths of a
// millimetre, Native, while a run is in progress).
class TRpReport : public TRpBasePanel {
public:
    TRpReport();
    ~TRpReport() override;

    std::function<void()> AfterPrint;
    std::function<void()> AfterPreview;
    std::function<void(TRpReport& sender, bool& printReport)> BeforePrint;
    std::function<void(TRpReport& sender)> OnEndPage;
    std::function<void(TRpReport& sender)> OnStartPage;
    std::function<void(TRpBasePanel& sender, bool& moreData)> OnNeedData;
    // Replaces the standard preview window.
    std::function<void(TRpPrinter& printer)> OnPreview;

    QStringList Description;
    TRpReportOptions Options = {TRpReportOption::FirstPageHeader, TRpReportOption::LastPageFooter};
    TRpPage Page;
    TRpPrinterSettings PrinterSettings;
    QString ReportTitle;
    bool ShowProgress = true;
    bool SnapToGrid = true;

    TRpReportBands& Bands() { return bands_; }
    TRpDataSet* DataSet() const { return controller_.DataSet; }
    void SetDataSet(TRpDataSet* dataSet);
    bool PrintIfEmpty() const { return controller_.PrintIfEmpty; }
    void SetPrintIfEmpty(bool printIfEmpty) { controller_.PrintIfEmpty = printIfEmpty; }
    // A dataset whose fields expressions may name (besides those the
    // report and its sub-details walk).
    void AddDataSet(TRpDataSet& dataSet);
    TRpUnit Units() const { return Page.Units(); }
    // The unit of the page, the bands and every printable.
    void SetUnits(TRpUnit units);

    // Runs into the prepared-page store and shows the preview; returns
    // when the preview window closes.
    void Preview();
    // Runs onto the printer (PDF output when none is installed), with the
    // progress window.
    void Print();
    void PrinterSetup();
    // Runs the report into the filter only.
    void ExportToFilter(TRpExportFilter& filter);

    // ---- the run -----------------------------------------------------------
    bool Available() const { return available_; }
    TRpPrinter* RpPrinter() const { return rpPrinter_; }
    int CurrentX() const { return currentX_; }
    void SetCurrentX(int x) { currentX_ = x; }
    int CurrentY() const { return currentY_; }
    void SetCurrentY(int y) { currentY_ = y; }
    int ColumnTopY() const { return columnTopY_; }
    int CurrentColumn() const { return currentColumn_; }
    int PageNumber() const { return pageNumber_; }
    long double PageFooterHeight() const { return pageFooterHeight_; }
    bool FinalPage() const { return finalPage_; }
    // Where the run's bands and printables draw: the export filter of an
    // export run, else the printer; none outside a run.
    ReportOutput* Output() const;
    const TRpDataSetList& AllDataSets() const { return allDataSets_; }
    void AddRunDataSet(TRpDataSet* dataSet);

    void NewPage();
    void NewColumn();
    void EndPage();
    // Tenths of a millimetre left above the page footer; 0 outside a run.
    int AvailableSpace() const;
    void PrintBand(TRpCustomBand* band);
    // Breaks a band with ForceNewPage or ForceNewColumn asks for.
    void ForceBreakFor(const TRpCustomBand& band);
    void AddNotifyClient(TRpPrintable& client) { controller_.AddNotifyClient(client); }
    int RecordCount() const;

    // ---- bands -------------------------------------------------------------
    TRpController& Controller() { return controller_; }
    const TRpController& Controller() const { return controller_; }
    const QList<TRpCustomBand*>& BandList() const { return bandList_; }
    void AddBand(TRpCustomBand& band);
    void RemoveBand(TRpCustomBand& band);
    void RebuildBandList();
    void ArrangeBands();
    // Takes the band off the report, clears every link to it, frees it.
    void DeleteBand(TRpCustomBand& band);
    // The stem followed by the first number from 1 that no band or printable uses.
    QString UniqueName(const QString& stem) const;

private:
    friend class TRpCustomBand;

    // The printer of a Preview, Print or PrinterSetup; none while a run is
    // in progress.
    std::unique_ptr<TRpPrinter> CreateRpPrinter();
    void ReleaseRpPrinter(const TRpPrinter& printer);
    // Runs the report with the progress window reporting the printer's run.
    void RunWithProgress(TRpPrinter& printer);
    void LinkControllerBands();
    QList<TRpCustomBand*> OrderedBands() const;
    void CreateReport();
    void RunPages();
    void SetUpPrinter();
    void EndRun(bool cancelled);
    void ComputePageFooterHeight();
    void PrintReportPrintables();
    int PaperLengthNative() const;
    bool NameInUse(const QString& name) const;
    void ClearLinksTo(const TRpCustomBand& band);
    void CollectPrintables(const TRpBasePanel& panel, QList<TRpPrintable*>& out) const;
    void UnprepareGroups();

    TRpReportBands bands_;
    TRpController controller_;
    QList<TRpCustomBand*> bandList_;
    TRpDataSetList formDataSets_;
    TRpDataSetList allDataSets_;
    TRpPrinter* rpPrinter_ = nullptr;
    TRpExportFilter* exportFilter_ = nullptr;
    bool available_ = true;
    bool finalPage_ = false;
    bool firstForcedPage_ = false;
    bool firstForcedColumn_ = false;
    bool rebuilding_ = false;
    int currentX_ = 0;
    int currentY_ = 0;
    int columnTopY_ = 0;
    int currentColumn_ = 1;
    int pageNumber_ = 0;
    long double pageFooterHeight_ = 0;
};

} // namespace mobrivex
