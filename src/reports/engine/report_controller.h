#pragma once

#include "reports/engine/report_dataset.h"
#include "reports/engine/report_panel.h"

#include <QList>
#include <functional>

namespace mobrivex {

class TRpCustomBand;
class TRpGroup;
class TRpPrintable;
class TRpReport;

// One dataset level of a run: walks its dataset (or asks OnNeedData),
// printing its header, a detail band per record with its groups and
// sub-details, and its footer.
class TRpController {
public:
    explicit TRpController(TRpBasePanel& parent) : parent_(parent) {}

    TRpDataSet* DataSet = nullptr;
    TRpCustomBand* Header = nullptr;
    TRpCustomBand* Detail = nullptr;
    TRpCustomBand* Footer = nullptr;
    std::function<void(TRpBasePanel& sender, bool& moreData)> OnNeedData;
    bool PrintBefore = false;
    bool PrintIfEmpty = false;

    // The report or the band that owns the controller.
    TRpBasePanel& Parent() const { return parent_; }
    // The report, or a controller band above this level.
    TRpBasePanel* Master() const { return master_; }
    void SetMaster(TRpBasePanel* master) { master_ = master; }
    TRpReport* ParentReport() const { return report_; }
    void SetParentReport(TRpReport* report) { report_ = report; }
    int DetailNumber() const { return detailNumber_; }
    const QList<TRpGroup*>& Groups() const { return groups_; }

    void Execute();
    // Gathers the groups and sub-details of this level (and theirs).
    void BuildTree();
    void RegisterBands(QList<TRpCustomBand*>& list) const;
    void AddNotifyClient(TRpPrintable& client) { notifyClients_ << &client; }

private:
    bool LetEventsRun() const;
    void PrintEmpty();
    void PrintRecord();
    bool NextRecord();
    bool CheckGroups();
    void PrintGroupFooters();
    void MakeSpaceAndPrint(TRpCustomBand* band) const;
    void RunSubDetails(const QList<TRpController*>& controllers) const;
    bool WalksReportDataSet() const;

    TRpBasePanel& parent_;
    TRpBasePanel* master_ = nullptr;
    TRpReport* report_ = nullptr;
    int detailNumber_ = 0;
    int recordCount_ = 0;
    QList<TRpGroup*> groups_;
    QList<TRpController*> before_;
    QList<TRpController*> after_;
    QList<TRpPrintable*> notifyClients_;
};

} // namespace mobrivex
