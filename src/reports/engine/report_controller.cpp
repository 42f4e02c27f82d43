/*
 * Runs one dataset level of a report. Execute starts the dataset, or asks OnNeedData for a first
 * record, and prints the header. It then loops over the records, printing the broken group
 * headers, the sub-detail controllers, the detail band and any group footers. It ends with the
 * footers. BuildTree must run before Execute: it fills the group and sub-detail lists from the
 * report's controls whose master is this level's parent, and recurses into each sub-controller.
 * RegisterBands lists the bands in the order they print. Pending events run before each record, so
 * a cancelled printer stops the walk.
 */
#include "reports/engine/report_controller.h"

#include "reports/engine/bands.h"
#include "reports/engine/printables.h"
#include "reports/engine/report.h"

#include <QCoreApplication>

namespace mobrivex {

// The preview shows each page as it is finished, and a click on Cancel (or
// the preview closing) is seen, only if pending window messages run between
// records.
bool TRpController::LetEventsRun() const {
    QCoreApplication::processEvents();
    const TRpPrinter* printer = report_->RpPrinter();
    return !(printer && printer->Cancelled());
}

bool TRpController::WalksReportDataSet() const {
    // Only when this level walks the report's own dataset does Execute take the record count and
    // report progress.
    return DataSet && DataSet == report_->DataSet();
}

void TRpController::MakeSpaceAndPrint(TRpCustomBand* band) const {
    // A missing header, detail or footer is skipped here, so callers need not check for it.
    if (!band)
        return;
    band->MakeSpace();
    report_->PrintBand(band);
}

void TRpController::RunSubDetails(const QList<TRpController*>& controllers) const {
    for (TRpController* controller : controllers)
        controller->Execute();
}

void TRpController::PrintEmpty() {
    // Prints the layout once with no record, in the same order that PrintRecord uses.
    MakeSpaceAndPrint(Header);
    RunSubDetails(before_);
    MakeSpaceAndPrint(Detail);
    RunSubDetails(after_);
    MakeSpaceAndPrint(Footer);
}

void TRpController::Execute() {
    const bool active = DataSet && DataSet->Active();
    // With no open dataset and no data callback, or with no report, nothing is walked; the empty
    // layout prints only when PrintIfEmpty is set and a report exists.
    if ((!active && !OnNeedData) || !report_) {
        if (PrintIfEmpty && report_)
            PrintEmpty();
        return;
    }
    bool moreData = true;
    if (active) {
        DataSet->First();
        // Eof right after First means there are no records; the empty layout may print here, and
        // the check below then returns before the header.
        moreData = !DataSet->Eof();
        if (WalksReportDataSet())
            recordCount_ = report_->RecordCount();
        if (!moreData && PrintIfEmpty)
            PrintEmpty();
    } else {
        // The callback says whether a first record exists by setting moreData.
        OnNeedData(parent_, moreData);
    }
    detailNumber_ = 0;
    // Groups are checked against the first record before the loop, so their Break flags are set
    // before PrintRecord reads them.
    CheckGroups();
    if (!moreData || !LetEventsRun())
        return;
    MakeSpaceAndPrint(Header);
    // The column header prints only on page 1, and only at the top level, where the parent is the
    // report itself.
    if (report_->PageNumber() == 1 && &parent_ == report_)
        report_->PrintBand(report_->Bands().Band(TRpReportBands::ColumnHeaderIndex));
    while (moreData) {
        if (!LetEventsRun())
            return;
        PrintRecord();
        moreData = NextRecord();
        // When a group broke on the new record, the dataset steps back so the footers print with
        // the last record of the finished group, then steps forward again; data from OnNeedData is
        // not stepped.
        if (CheckGroups()) {
            if (active)
                DataSet->Prior();
            PrintGroupFooters();
            if (active)
                DataSet->Next();
        }
        // Progress is a percentage by integer division: 50 of 200 records gives 25.
        if (WalksReportDataSet() && recordCount_ != 0)
            report_->RpPrinter()->SetProgress(detailNumber_ * 100 / recordCount_);
    }
    // Each group's Break flag is inverted, so the call below prints the footers of groups whose
    // flag was clear after the last check.
    for (TRpGroup* group : groups_)
        group->SetBreak(!group->Break());
    PrintGroupFooters();
    MakeSpaceAndPrint(Footer);
}

void TRpController::PrintRecord() {
    // Counts the records printed at this level; this count feeds the progress.
    ++detailNumber_;
    for (TRpGroup* group : groups_) {
        if (group->Break())
            MakeSpaceAndPrint(group);
    }
    RunSubDetails(before_);
    if (Detail)
        Detail->MakeSpace();
    for (TRpPrintable* client : notifyClients_)
        client->RpNotify(TRpNotifyOperation::RecordPassed);
    report_->PrintBand(Detail);
    RunSubDetails(after_);
}

bool TRpController::NextRecord() {
    // With an open dataset, Next and Eof decide; otherwise the callback decides, and with no
    // callback the data ends.
    if (DataSet && DataSet->Active()) {
        DataSet->Next();
        return !DataSet->Eof();
    }
    bool moreData = false;
    if (OnNeedData)
        OnNeedData(parent_, moreData);
    return moreData;
}

// The first group whose value changed breaks, and every group after it.
bool TRpController::CheckGroups() {
    // Once one group breaks, the groups after it only store their value and are not checked.
    bool broke = false;
    for (TRpGroup* group : groups_) {
        if (broke)
            group->StoreValue();
        else
            broke = group->CheckBreak();
    }
    return broke;
}

void TRpController::PrintGroupFooters() {
    // Footers print in reverse list order, so the last group's footer comes first.
    for (auto it = groups_.crbegin(); it != groups_.crend(); ++it) {
        TRpGroup* group = *it;
        if (group->Break() && group->FooterBand())
            MakeSpaceAndPrint(group->FooterBand());
    }
}

void TRpController::BuildTree() {
    // The lists are cleared first, so calling this again does not add duplicates.
    groups_.clear();
    before_.clear();
    after_.clear();
    notifyClients_.clear();
    if (!report_)
        return;
    if (DataSet && DataSet->Active())
        report_->AddRunDataSet(DataSet);
    for (const auto& control : report_->Controls()) {
        if (auto* band = dynamic_cast<TRpControllerBand*>(control.get())) {
            TRpController& controller = band->Controller();
            // Only bands whose master is this level's parent belong here; deeper levels are
            // gathered by the recursive call below.
            if (controller.Master() != &parent_)
                continue;
            controller.SetParentReport(report_);
            (controller.PrintBefore ? before_ : after_) << &controller;
            controller.BuildTree();
        } else if (auto* group = dynamic_cast<TRpGroup*>(control.get())) {
            if (group->Master() == &parent_)
                groups_ << group;
        }
    }
    if (report_->Available())
        return;
    for (TRpGroup* group : groups_)
        group->PrepareGroup(&report_->AllDataSets());
}

void TRpController::RegisterBands(QList<TRpCustomBand*>& list) const {
    // Bands are added in print order: header, groups, sub-details before, detail, sub-details
    // after, footers in reverse, footer.
    AddBandChain(list, Header);
    for (TRpGroup* group : groups_)
        AddBandChain(list, group);
    for (const TRpController* controller : before_)
        controller->RegisterBands(list);
    AddBandChain(list, Detail);
    for (const TRpController* controller : after_)
        controller->RegisterBands(list);
    for (auto it = groups_.crbegin(); it != groups_.crend(); ++it)
        AddBandChain(list, (*it)->FooterBand());
    AddBandChain(list, Footer);
}

} // namespace mobrivex
