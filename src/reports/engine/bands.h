#pragma once

#include "reports/engine/band_types.h"
#include "reports/engine/expression_evaluator.h"
#include "reports/engine/report_panel.h"
#include "reports/engine/units.h"
#include "reports/output/report_output.h"

#include <QColor>
#include <QList>
#include <functional>
#include <memory>

namespace mobrivex {

class TRpController;
class TRpReport;

// A horizontal band of the report: its type decides when a run prints it;
// it holds printables and prints them at the report's current position.
class TRpCustomBand : public TRpBasePanel {
public:
    // A new band is 40 pixels high at the reference resolution.
    static constexpr int NewBandPixels = 40;

    explicit TRpCustomBand(TRpBandType bandType);
    ~TRpCustomBand() override;

    std::function<void(TRpCustomBand& sender, bool bandPrinted)> AfterPrint;
    std::function<void(TRpCustomBand& sender, bool& printBand)> BeforePrint;
    bool AlignToBottom = false;
    QColor Color = Qt::white;
    bool Enabled = true;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    bool ParentFont = true;
    TRpBandSize Size;

    TRpBandType BandType() const { return bandType_; }
    // The type of the first band of its child chain that is not a child band.
    TRpBandType ChainType() const;
    TRpReport* ParentReport() const { return report_; }
    // The report's font unless a font of its own.
    const QFont& EffectiveFont() const;

    // The child band that follows this one (of type rbChild, linked to it).
    TRpCustomBand* ChildBand() const;
    bool HasChild() const { return ChildBand() != nullptr; }
    // True adds a child band on the report; false frees the child, linking
    // the child's own child to this band.
    void SetHasChild(bool hasChild);

    // Prints at the report's CurrentX, CurrentY; a stretching printable may
    // grow the band for this printing.
    void Print();
    // Starts a new column or page when the band does not fit.
    void MakeSpace();

    // Where a stretching printable goes on after the band grew.
    struct TRpBandMove {
        bool Moved = false; // a new column or page began
        int Top = 0;        // the band's new top
        int ShiftX = 0;     // how far the column moved
    };
    // Grows the band by `amount` tenths of a millimetre, moving it to a new
    // column or page when it no longer fits; the bands a new page prints
    // itself (page header and footer, column header) grow in place.
    TRpBandMove ExpandBand(long double amount);

    // Units of the band's size and of its printables.
    void SetUnits(TRpUnit units);
    void SetZoom(int zoom) override;
    // The band's width changed: its printables align themselves again.
    void NotifyResized();

protected:
    void SetBandType(TRpBandType bandType);
    void ParentChanged() override;
    // A link of the band changed: the report orders its bands again.
    void Relinked();

private:
    friend class TRpReport;

    // The band's area at the report's current position, as it prints now.
    void UpdatePrintArea();
    void PrintChild();
    long double NativeHeight() const { return Size.NativeValue(TRpBandSize::HeightIndex); }
    void SetNativeHeight(long double height) { Size.StoreNative(TRpBandSize::HeightIndex, height); }

    TRpBandType bandType_;
    TRpReport* report_ = nullptr;
    NativeRect printArea_;
};

// Adds the band to the list with its chain of child bands, each once;
// nothing for no band.
void AddBandChain(QList<TRpCustomBand*>& list, TRpCustomBand* band);

// A band whose type is chosen freely.
class TRpBand : public TRpCustomBand {
public:
    explicit TRpBand(TRpBandType bandType = TRpBandType::rbDetail) : TRpCustomBand(bandType) {}
    using TRpCustomBand::SetBandType;
};

// A band printed right after its parent band, whatever the parent's type.
class TRpChildBand : public TRpCustomBand {
public:
    TRpChildBand() : TRpCustomBand(TRpBandType::rbChild) {}

    TRpCustomBand* ParentBand() const { return parentBand_; }
    // A link that would close a chain on itself is refused (false).
    bool SetParentBand(TRpCustomBand* band);

private:
    friend class TRpReport;
    friend class TRpCustomBand;
    TRpCustomBand* parentBand_ = nullptr;
};

// The header of a group of records sharing the value of an expression; its
// footer band prints when the value changes.
class TRpGroup : public TRpCustomBand {
public:
    TRpGroup() : TRpCustomBand(TRpBandType::rbGroupHeader) {}

    QString Expression;
    TRpBand* FooterBand() const { return footerBand_; }
    // Makes the band a group footer.
    void SetFooterBand(TRpBand* band);
    // The report or a sub-detail band whose level the group belongs to;
    // any other panel is ignored.
    TRpBasePanel* Master() const { return master_; }
    void SetMaster(TRpBasePanel* master);

    // The run's break test.
    void PrepareGroup(const TRpDataSetList* dataSets);
    void UnprepareGroup() { evaluator_.Unprepare(); }
    // Evaluates the expression; true (and the value is kept) when it
    // differs from the value kept, or when none was.
    bool CheckBreak();
    // Keeps the current value, as when an outer group broke.
    void StoreValue();
    bool Break() const { return break_; }
    void SetBreak(bool value) { break_ = value; }

private:
    friend class TRpReport;
    TRpEvaluator evaluator_;
    TRpEvResult value_;
    bool hasValue_ = false;
    bool break_ = false;
    TRpBand* footerBand_ = nullptr;
    TRpBasePanel* master_ = nullptr;
};

// A band that walks a dataset level of its own under its master.
class TRpControllerBand : public TRpCustomBand {
public:
    explicit TRpControllerBand(TRpBandType bandType);
    ~TRpControllerBand() override;

    TRpController& Controller() const { return *controller_; }
    TRpBasePanel* Master() const;
    // The report or a controller band; a link that would close a chain of
    // masters on itself is refused, any other panel ignored (both false).
    bool SetMaster(TRpBasePanel* master);

private:
    std::unique_ptr<TRpController> controller_;
};

// A detail band over a dataset of its own, printed for every record of its
// master, with an optional header and footer band.
class TRpSubDetail : public TRpControllerBand {
public:
    TRpSubDetail() : TRpControllerBand(TRpBandType::rbSubDetail) {}

    TRpDataSet* DataSet() const;
    void SetDataSet(TRpDataSet* dataSet);
    TRpCustomBand* HeaderBand() const;
    TRpCustomBand* FooterBand() const;
    // Make the band a group header (footer).
    void SetHeaderBand(TRpBand* band);
    void SetFooterBand(TRpBand* band);
    void SetOnNeedData(std::function<void(TRpBasePanel& sender, bool& moreData)> onNeedData);
    bool PrintBefore() const;
    void SetPrintBefore(bool printBefore);
    bool PrintIfEmpty() const;
    void SetPrintIfEmpty(bool printIfEmpty);

    // The switches: true creates a header (footer) band on the report and
    // links it, false frees the linked band.
    bool HasHeader() const { return HeaderBand() != nullptr; }
    bool HasFooter() const { return FooterBand() != nullptr; }
    void SetHasHeader(bool has);
    void SetHasFooter(bool has);

private:
    void SwitchGroupBand(bool has, TRpCustomBand* linked, TRpBandType type);
};

} // namespace mobrivex
