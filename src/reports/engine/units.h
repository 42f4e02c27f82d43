#pragma once

#include "reports/output/paper_sizes.h"
#include "reports/output/text_metrics.h"

#include <QPageSize>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace mobrivex {

class TRpBasePanel;

// Every size is kept in Native units, tenths of a millimetre, and shown in
// the report's unit.
enum class TRpUnit { MM, Inches, Pixels, Characters, Native };

// Inches where the locale measures in US units, else millimetres.
TRpUnit RpDefaultUnits();
// Millimetres per character of a font of this many points (its absolute
// value; 0 is taken as 10), across or down.
long double CharacterSize(int fontPoints, bool horizontal);

// Values in Native units, read and written in the current unit.
class TRpUnitBase {
public:
    explicit TRpUnitBase(int valueCount, long double initial = 0);
    virtual ~TRpUnitBase() = default;

    TRpUnit Units() const { return units_; }
    void SetUnits(TRpUnit units) { units_ = units; }
    int PixelsPerInch() const { return RpReferenceDpi; }
    int Zoom() const { return zoom_; }
    // Percent; only values above 0 are taken.
    void SetZoom(int zoom);
    // The report whose font sizes a character (the Characters unit).
    const TRpBasePanel* ParentReport() const { return parentReport_; }
    void SetParentReport(const TRpBasePanel* report) { parentReport_ = report; }

    long double NativeToUnits(long double native, TRpUnit unit, bool horizontal) const;
    long double UnitsToNative(long double value, TRpUnit unit, bool horizontal) const;

    virtual long double GetValue(int index) const;
    virtual void SetValue(int index, long double value);
    long double NativeValue(int index) const { return values_.at(static_cast<size_t>(index)); }
    // Stores a Native value whatever the current unit (a run works in Native).
    void StoreNative(int index, long double native);

    // Told of every stored value, with its index (the owner follows it).
    std::function<void(int index)> OnChange;

protected:
    virtual bool IsHorizontal(int index) const = 0;

private:
    int ReportFontPoints() const;

    std::vector<long double> values_;
    TRpUnit units_;
    int zoom_ = 100;
    bool updating_ = false;
    const TRpBasePanel* parentReport_ = nullptr;
};

// A band's height and width.
class TRpBandSize : public TRpUnitBase {
public:
    enum Index { HeightIndex = 0, WidthIndex = 1 };

    TRpBandSize() : TRpUnitBase(2) {}
    long double Height() const { return GetValue(HeightIndex); }
    void SetHeight(long double value) { SetValue(HeightIndex, value); }
    long double Width() const { return GetValue(WidthIndex); }
    void SetWidth(long double value) { SetValue(WidthIndex, value); }

protected:
    bool IsHorizontal(int index) const override { return index == WidthIndex; }
};

// A printable's place and size, 2 mm each until set.
class TRpPrintableSize : public TRpUnitBase {
public:
    enum Index { HeightIndex = 0, LeftIndex = 1, TopIndex = 2, WidthIndex = 3 };
    static constexpr long double InitialValue = 20;

    TRpPrintableSize() : TRpUnitBase(4, InitialValue) {}
    long double Height() const { return GetValue(HeightIndex); }
    void SetHeight(long double value) { SetValue(HeightIndex, value); }
    long double Left() const { return GetValue(LeftIndex); }
    void SetLeft(long double value) { SetValue(LeftIndex, value); }
    long double Top() const { return GetValue(TopIndex); }
    void SetTop(long double value) { SetValue(TopIndex, value); }
    long double Width() const { return GetValue(WidthIndex); }
    void SetWidth(long double value) { SetValue(WidthIndex, value); }

    // The zoom of the panel the printable stands on (0: none); values read
    // in Pixels are scaled by it as well.
    void SetPanelZoom(int zoom) { panelZoom_ = zoom; }
    long double GetValue(int index) const override;

protected:
    bool IsHorizontal(int index) const override {
        return index == LeftIndex || index == WidthIndex;
    }

private:
    int panelZoom_ = 0;
};

enum class TRpOrientation { poPortrait, poLandscape };

// The paper of a new report: the printer's paper when it is one of the
// table's, else the locale's (no printer, or PDF output, which takes any
// paper): Letter in the US and Canada, A4 elsewhere.
TRpPaperSize NewReportPaperSize(const std::optional<QPageSize>& printerPaper, bool letterPaper);

// Paper, orientation, margins and columns of a report. Width and Length
// follow the paper size and can be written only for Custom paper.
class TRpPage : public TRpUnitBase {
public:
    enum Index {
        BottomMarginIndex = 0,
        LengthIndex = 1,
        TopMarginIndex = 2,
        WidthIndex = 3,
        LeftMarginIndex = 4,
        RightMarginIndex = 5,
        ColumnSpaceIndex = 6
    };
    static constexpr int ValueCount = 7;

    // Defaults by the locale: 0.5-inch margins in US units, else 10-mm
    // margins; the paper of the current printer or of the locale
    // (NewReportPaperSize).
    TRpPage();

    void SetValue(int index, long double value) override;
    // Takes the seven Native values as a stored report holds them.
    void ReadValues(const std::array<long double, ValueCount>& native);

    long double BottomMargin() const { return GetValue(BottomMarginIndex); }
    void SetBottomMargin(long double v) { SetValue(BottomMarginIndex, v); }
    long double Length() const { return GetValue(LengthIndex); }
    void SetLength(long double v) { SetValue(LengthIndex, v); }
    long double TopMargin() const { return GetValue(TopMarginIndex); }
    void SetTopMargin(long double v) { SetValue(TopMarginIndex, v); }
    long double Width() const { return GetValue(WidthIndex); }
    void SetWidth(long double v) { SetValue(WidthIndex, v); }
    long double LeftMargin() const { return GetValue(LeftMarginIndex); }
    void SetLeftMargin(long double v) { SetValue(LeftMarginIndex, v); }
    long double RightMargin() const { return GetValue(RightMarginIndex); }
    void SetRightMargin(long double v) { SetValue(RightMarginIndex, v); }
    long double ColumnSpace() const { return GetValue(ColumnSpaceIndex); }
    void SetColumnSpace(long double v) { SetValue(ColumnSpaceIndex, v); }

    int Columns() const { return columns_; }
    // Only counts above 0 are taken.
    void SetColumns(int columns);
    TRpOrientation Orientation() const { return orientation_; }
    void SetOrientation(TRpOrientation orientation);
    TRpPaperSize PaperSize() const { return paperSize_; }
    // A size of the paper table writes its width and length (swapped in
    // landscape); Default and Custom only change the setting.
    void SetPaperSize(TRpPaperSize paperSize);
    bool Ruler = true;

protected:
    bool IsHorizontal(int index) const override { return index >= WidthIndex; }

private:
    int columns_ = 1;
    TRpOrientation orientation_ = TRpOrientation::poPortrait;
    TRpPaperSize paperSize_ = TRpPaperSize::Default;
};

// Puts a form laid out for Letter, in the page's orientation, on its paper:
// Letter on a printer, and with no printer (PDF output) the locale's paper.
// On a narrower paper (A4) the side margins give way by half the difference
// each, so the form keeps the printable width it was laid out for.
void SetFormPaper(TRpPage& page, long double leftMargin, long double rightMargin);

} // namespace mobrivex
