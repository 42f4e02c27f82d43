/*
 * Implements the report's bands: how a band joins and leaves its report, prints its printables at
 * the report's current position, grows onto a new column, and links to child, group header and
 * footer and sub-detail bands. A band learns its report only through ParentChanged, which also
 * hands it the report's zoom and units. Every link change calls Relinked, which does nothing while
 * the band has no report. Groups keep the last evaluated value of their expression to detect
 * breaks. A sub-detail keeps its settings in its controller and only forwards them.
 */
#include "reports/engine/bands.h"

#include "platform/core/rounding.h"
#include "reports/engine/printables.h"
#include "reports/engine/report.h"

namespace mobrivex {

namespace {

// Results of different kinds never match, so Integer 3 against Float 3.0 counts as a change; two
// Error results count as equal.
bool sameValue(const TRpEvResult& a, const TRpEvResult& b) {
    if (a.Kind != b.Kind)
        return false;
    switch (a.Kind) {
    case TRpEvKind::Integer:
        return a.IntegerValue == b.IntegerValue;
    case TRpEvKind::Float:
        return a.FloatValue == b.FloatValue;
    case TRpEvKind::String:
        return a.StringValue == b.StringValue;
    case TRpEvKind::Boolean:
        return a.BooleanValue == b.BooleanValue;
    case TRpEvKind::Error:
        break;
    }
    return true;
}

// Links a band to a group's or sub-detail's slot, giving it the slot's type.
template <typename Slot> void linkTyped(Slot& slot, TRpBand* band, TRpBandType type) {
    slot = band;
    // A null band only clears the slot; no band's type changes.
    if (band)
        band->SetBandType(type);
}

// Bands that a new page or column prints itself: moving one of them on
// would print it again on the next page, without end.
bool printedByPageStart(TRpBandType type) {
    return type == TRpBandType::rbPageHeader || type == TRpBandType::rbPageFooter ||
           type == TRpBandType::rbColumnHeader;
}

// Only the report itself or a controller band, such as a sub-detail, may act as a master.
bool isMasterKind(const TRpBasePanel* panel) {
    return dynamic_cast<const TRpReport*>(panel) || dynamic_cast<const TRpControllerBand*>(panel);
}

} // namespace

// ---- TRpCustomBand --------------------------------------------------------------

TRpCustomBand::TRpCustomBand(TRpBandType bandType) : bandType_(bandType) {
    // A new band starts NewBandPixels high, converted once into native units.
    Size.StoreNative(TRpBandSize::HeightIndex,
                     Size.UnitsToNative(NewBandPixels, TRpUnit::Pixels, false));
}

TRpCustomBand::~TRpCustomBand() = default;

void TRpCustomBand::ParentChanged() {
    auto* report = dynamic_cast<TRpReport*>(Parent());
    // report_ is cleared before RemoveBand, so the band no longer names the old report as its own
    // while it is removed.
    if (report_ && report_ != report) {
        TRpReport* old = report_;
        report_ = nullptr;
        old->RemoveBand(*this);
    }
    // The band takes the report's zoom and units, for itself and its printables, before the report
    // adds it.
    if (report && report_ != report) {
        report_ = report;
        Size.SetParentReport(report);
        Size.SetZoom(report->Zoom());
        SetUnits(report->Units());
        report->AddBand(*this);
    }
}

void TRpCustomBand::SetBandType(TRpBandType bandType) {
    // Setting the same type again leaves the report's band list as it is.
    if (bandType == bandType_)
        return;
    bandType_ = bandType;
    Relinked();
}

void TRpCustomBand::Relinked() {
    if (report_)
        report_->RebuildBandList();
}

const QFont& TRpCustomBand::EffectiveFont() const {
    // With ParentFont set but no report yet, the band's own Font is used.
    return ParentFont && report_ ? report_->Font : Font;
}

void TRpCustomBand::SetUnits(TRpUnit units) {
    Size.SetUnits(units);
    for (const auto& control : Controls()) {
        if (auto* printable = dynamic_cast<TRpPrintable*>(control.get()))
            printable->SetUnits(units);
    }
}

void TRpCustomBand::SetZoom(int zoom) {
    TRpBasePanel::SetZoom(zoom);
    Size.SetZoom(zoom);
}

void TRpCustomBand::NotifyResized() {
    for (const auto& control : Controls()) {
        if (auto* printable = dynamic_cast<TRpPrintable*>(control.get()))
            printable->RpNotify(TRpNotifyOperation::BandResized);
    }
}

// Climbs parent links from child bands to the first band that is not a child: a child of a child
// of a page footer answers rbPageFooter, and a child band with no parent answers rbChild.
TRpBandType TRpCustomBand::ChainType() const {
    const TRpCustomBand* current = this;
    // Chains are acyclic (a closing link is refused); the guard only bounds the walk.
    for (int guard = 0; guard < 1000; ++guard) {
        const auto* child = dynamic_cast<const TRpChildBand*>(current);
        if (!child || !child->ParentBand())
            break;
        current = child->ParentBand();
    }
    return current->BandType();
}

// Answers the first control of the report that is a child band naming this band as its parent; a
// band outside a report has no child.
TRpCustomBand* TRpCustomBand::ChildBand() const {
    if (!report_)
        return nullptr;
    for (const auto& control : report_->Controls()) {
        if (auto* child = dynamic_cast<TRpChildBand*>(control.get());
            child && child->ParentBand() == this)
            return child;
    }
    return nullptr;
}

void TRpCustomBand::SetHasChild(bool hasChild) {
    TRpCustomBand* child = ChildBand();
    // Nothing happens without a report or when the band already is in the requested state.
    if (!report_ || hasChild == (child != nullptr))
        return;
    if (hasChild) {
        report_->Add<TRpChildBand>().SetParentBand(this);
        return;
    }
    // The child's own child is linked straight to this band before the child is deleted, so a
    // chain A, B, C becomes A, C; parentBand_ is set directly, without the loop check or Relinked.
    if (auto* grandChild = dynamic_cast<TRpChildBand*>(child->ChildBand()))
        grandChild->parentBand_ = this;
    report_->DeleteBand(*child);
}

// Requires a report, whose current position gives the area's corner; the width and height come
// from the band's size in native units.
void TRpCustomBand::UpdatePrintArea() {
    printArea_ = {static_cast<long double>(report_->CurrentX()),
                  static_cast<long double>(report_->CurrentY()),
                  Size.NativeValue(TRpBandSize::WidthIndex), NativeHeight()};
}

void TRpCustomBand::Print() {
    ReportOutput* output = report_ ? report_->Output() : nullptr;
    if (!output)
        return;
    TRpReport& report = *report_;
    bool printBand = Enabled;
    // BeforePrint may veto the printing by clearing printBand; AfterPrint still runs and is told
    // whether the band printed.
    if (printBand && BeforePrint)
        BeforePrint(*this, printBand);
    if (printBand) {
        report.ForceBreakFor(*this);
        UpdatePrintArea();
        output->FillRect(printArea_, Color);
        // Printables may stretch the band while they print; CurrentY advances by the stretched
        // height, then the stored height is put back so the stretch lasts for this printing only.
        const long double savedHeight = NativeHeight();
        for (const auto& control : Controls()) {
            if (auto* printable = dynamic_cast<TRpPrintable*>(control.get());
                printable && printable->Enabled)
                printable->Print(report.CurrentX(), report.CurrentY());
        }
        if (Frame.AnyFrame())
            output->DrawFrame(Frame, printArea_);
        report.SetCurrentY(report.CurrentY() + roundToInt(NativeHeight()));
        SetNativeHeight(savedHeight);
    }
    if (AfterPrint)
        AfterPrint(*this, printBand);
    // The child chain prints even when this band was disabled or vetoed.
    PrintChild();
}

// A child of a page footer prints as part of the page footer area.
void TRpCustomBand::PrintChild() {
    TRpCustomBand* child = ChildBand();
    if (!child)
        return;
    // The child takes the page footer type while it prints, so MakeSpace starts no new column for
    // it; it returns to rbChild afterwards.
    if (bandType_ == TRpBandType::rbPageFooter)
        child->bandType_ = TRpBandType::rbPageFooter;
    child->MakeSpace();
    report_->PrintBand(child);
    child->bandType_ = TRpBandType::rbChild;
}

void TRpCustomBand::MakeSpace() {
    if (!report_ || report_->Available() || bandType_ == TRpBandType::rbPageFooter)
        return;
    // A band needing at least the space left starts a new column: with 500 units left, a 500-unit
    // band moves on.
    if (report_->AvailableSpace() <= roundToInt(NativeHeight()))
        report_->NewColumn();
}

TRpCustomBand::TRpBandMove TRpCustomBand::ExpandBand(long double amount) {
    TRpBandMove move;
    if (!report_ || report_->Available())
        return move;
    TRpReport& report = *report_;
    const long double height = NativeHeight();
    // A page header, page footer or column header grows where it stands.
    const bool staysPut = printedByPageStart(ChainType());
    // The part already on the page gets its frame before the band moves on.
    if (!staysPut && report.AvailableSpace() < roundToInt(height + amount) && Frame.AnyFrame())
        report.Output()->DrawFrame(Frame, printArea_);
    SetNativeHeight(height + amount);
    UpdatePrintArea();
    // The band keeps the grown height if it fits or stays put; otherwise it moves on with only the
    // new `amount` as its height. E.g. height 300 grown by 200 with 400 left: 500 > 400, so a new
    // column starts and the band is 200 high there.
    if (staysPut || roundToInt(NativeHeight()) <= report.AvailableSpace())
        return move;
    const int oldX = report.CurrentX();
    report.NewColumn();
    SetNativeHeight(amount);
    UpdatePrintArea();
    move.Moved = true;
    move.Top = report.CurrentY();
    // Top is the report's new CurrentY, and ShiftX is how far the new column's x lies from the old
    // one.
    move.ShiftX = report.CurrentX() - oldX;
    return move;
}

void AddBandChain(QList<TRpCustomBand*>& list, TRpCustomBand* band) {
    // The contains test stops the walk at a band already listed, so no band is added twice and a
    // looping chain ends.
    for (; band && !list.contains(band); band = band->ChildBand())
        list << band;
}

// ---- TRpChildBand ---------------------------------------------------------------

bool TRpChildBand::SetParentBand(TRpCustomBand* band) {
    // Climbs from the proposed parent through parent links; meeting this band refuses the link.
    // E.g. if C's child is D, C.SetParentBand(D) finds C above D and answers false. A null parent
    // unlinks the band and is accepted.
    for (const TRpCustomBand* link = band; link;) {
        if (link == this)
            return false;
        const auto* child = dynamic_cast<const TRpChildBand*>(link);
        link = child ? child->parentBand_ : nullptr;
    }
    parentBand_ = band;
    Relinked();
    return true;
}

// ---- TRpGroup -------------------------------------------------------------------

void TRpGroup::SetFooterBand(TRpBand* band) {
    linkTyped(footerBand_, band, TRpBandType::rbGroupFooter);
    Relinked();
}

void TRpGroup::SetMaster(TRpBasePanel* master) {
    // A panel of another kind is ignored; null clears the master.
    if (master && !isMasterKind(master))
        return;
    master_ = master;
    Relinked();
}

void TRpGroup::PrepareGroup(const TRpDataSetList* dataSets) {
    evaluator_.SetDataSets(dataSets);
    evaluator_.Prepare(Expression);
    hasValue_ = false;
    break_ = false;
}

bool TRpGroup::CheckBreak() {
    // The first call after PrepareGroup always breaks, since no value is kept yet: the values 1,
    // 1, 2 give true, false, true.
    break_ = false;
    const TRpEvResult value = evaluator_.Value();
    if (!hasValue_ || !sameValue(value, value_)) {
        value_ = value;
        hasValue_ = true;
        break_ = true;
    }
    return break_;
}

void TRpGroup::StoreValue() {
    // Unlike CheckBreak, it marks a break whatever the value.
    value_ = evaluator_.Value();
    hasValue_ = true;
    break_ = true;
}

// ---- TRpControllerBand and TRpSubDetail -------------------------------------------

TRpControllerBand::TRpControllerBand(TRpBandType bandType)
    : TRpCustomBand(bandType), controller_(std::make_unique<TRpController>(*this)) {
    controller_->Detail = this;
}

TRpControllerBand::~TRpControllerBand() = default;

TRpBasePanel* TRpControllerBand::Master() const {
    return controller_->Master();
}

// A master of another kind is refused before the chain is walked.
bool TRpControllerBand::SetMaster(TRpBasePanel* master) {
    if (master && !isMasterKind(master))
        return false;
    // Climbs the masters from the proposed one; finding this band refuses the link. E.g. if A's
    // master is B and B's master is this band, this band's SetMaster(A) answers false.
    for (const TRpBasePanel* link = master; link;) {
        if (link == this)
            return false;
        const auto* band = dynamic_cast<const TRpControllerBand*>(link);
        link = band ? band->Master() : nullptr;
    }
    controller_->SetMaster(master);
    Relinked();
    return true;
}

// The linked bands, the dataset and the flags live in the controller. The setters of the header
// and footer bands and of PrintBefore call Relinked; SetDataSet, SetOnNeedData and SetPrintIfEmpty
// do not.
TRpDataSet* TRpSubDetail::DataSet() const {
    return Controller().DataSet;
}

void TRpSubDetail::SetDataSet(TRpDataSet* dataSet) {
    Controller().DataSet = dataSet;
}

TRpCustomBand* TRpSubDetail::HeaderBand() const {
    return Controller().Header;
}

TRpCustomBand* TRpSubDetail::FooterBand() const {
    return Controller().Footer;
}

void TRpSubDetail::SetHeaderBand(TRpBand* band) {
    // The linked band becomes a group header, even when it was made as a detail band.
    linkTyped(Controller().Header, band, TRpBandType::rbGroupHeader);
    Relinked();
}

void TRpSubDetail::SetFooterBand(TRpBand* band) {
    linkTyped(Controller().Footer, band, TRpBandType::rbGroupFooter);
    Relinked();
}

void TRpSubDetail::SetOnNeedData(
    std::function<void(TRpBasePanel& sender, bool& moreData)> onNeedData) {
    Controller().OnNeedData = std::move(onNeedData);
}

bool TRpSubDetail::PrintBefore() const {
    return Controller().PrintBefore;
}

void TRpSubDetail::SetPrintBefore(bool printBefore) {
    Controller().PrintBefore = printBefore;
    Relinked();
}

bool TRpSubDetail::PrintIfEmpty() const {
    return Controller().PrintIfEmpty;
}

void TRpSubDetail::SetPrintIfEmpty(bool printIfEmpty) {
    Controller().PrintIfEmpty = printIfEmpty;
}

void TRpSubDetail::SetHasHeader(bool has) {
    SwitchGroupBand(has, HeaderBand(), TRpBandType::rbGroupHeader);
}

void TRpSubDetail::SetHasFooter(bool has) {
    SwitchGroupBand(has, FooterBand(), TRpBandType::rbGroupFooter);
}

void TRpSubDetail::SwitchGroupBand(bool has, TRpCustomBand* linked, TRpBandType type) {
    TRpReport* report = ParentReport();
    // Nothing happens without a report or when the band is already on or off as asked.
    if (!report || has == (linked != nullptr))
        return;
    if (!has) {
        report->DeleteBand(*linked);
        return;
    }
    // A new TRpBand of the requested type is added to the report, then linked through the setter,
    // which also calls Relinked.
    TRpBand& band = report->Add<TRpBand>(type);
    if (type == TRpBandType::rbGroupHeader)
        SetHeaderBand(&band);
    else
        SetFooterBand(&band);
}

} // namespace mobrivex
