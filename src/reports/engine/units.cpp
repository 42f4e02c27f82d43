/*
 * Converts sizes between Native units (tenths of a millimetre) and the current unit: millimetres,
 * inches, zoomed pixels, or characters of the report font. Values are always stored in Native, and
 * each store calls OnChange unless one is already running. TRpPage adds locale defaults for
 * margins and paper. It allows Width and Length to be written only for Custom paper, so
 * SetPaperSize marks the page Custom for a moment to write a table size. SetFormPaper fits a form
 * laid out for Letter onto the chosen paper.
 */
#include "reports/engine/units.h"

#include "platform/core/locale_provider.h"
#include "platform/core/scope_guard.h"
#include "reports/engine/report_panel.h"
#include "reports/output/paper_sizes.h"
#include "reports/output/report_printer.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mobrivex {

namespace {

// An inch is 25.4 mm, so 254 Native.
constexpr long double InchToNative = 254;
constexpr long double InchesPerCentimetre = 0.3937007874015748L;
// Half of 254 Native.
constexpr long double UsMargin = 127;     // half an inch
// 100 tenths of a millimetre.
constexpr long double MetricMargin = 100; // ten millimetres

} // namespace

TRpUnit RpDefaultUnits() {
    return LocaleProvider::current().measurement == QLatin1String("1") ? TRpUnit::Inches
                                                                       : TRpUnit::MM;
}

long double CharacterSize(int fontPoints, bool horizontal) {
    // Zero points take the fallback size, and negative sizes count by their absolute value; at 10
    // points across, 80/10 × 0.3937 ≈ 3.15 mm per character.
    const int points = fontPoints == 0 ? RpFallbackFontPoints : std::abs(fontPoints);
    return (horizontal ? 80.0L : 145.3L) / points * InchesPerCentimetre;
}

// ---- TRpUnitBase ----------------------------------------------------------------

TRpUnitBase::TRpUnitBase(int valueCount, long double initial)
    : values_(static_cast<size_t>(valueCount), initial), units_(RpDefaultUnits()) {}

void TRpUnitBase::SetZoom(int zoom) {
    // A zoom of zero or below is ignored, which keeps the divisor in the Pixels conversion
    // nonzero.
    if (zoom > 0)
        zoom_ = zoom;
}

long double TRpUnitBase::NativeToUnits(long double native, TRpUnit unit, bool horizontal) const {
    switch (unit) {
    case TRpUnit::MM:
        // 254 Native reads as 25.4 mm.
        return native * 0.1L;
    case TRpUnit::Inches:
        return native * (1.0L / InchToNative);
    case TRpUnit::Pixels:
        // Native per pixel is 254 divided by PixelsPerInch, then scaled by the zoom percent, so
        // zoom 200 reads twice as many pixels.
        return native / (InchToNative / PixelsPerInch()) * zoom_ * 0.01L;
    case TRpUnit::Characters:
        // Dividing by millimetres per character and then by 10 gives characters: about 31.5 Native
        // is one character at 10 points.
        return native / CharacterSize(ReportFontPoints(), horizontal) * 0.1L;
    case TRpUnit::Native:
        break;
    }
    return native;
}

long double TRpUnitBase::UnitsToNative(long double value, TRpUnit unit, bool horizontal) const {
    switch (unit) {
    case TRpUnit::MM:
        return value * 10;
    case TRpUnit::Inches:
        return value * InchToNative;
    case TRpUnit::Pixels:
        // The inverse of the Pixels case in NativeToUnits.
        return value * (InchToNative / PixelsPerInch()) / zoom_ * 100;
    case TRpUnit::Characters:
        return CharacterSize(ReportFontPoints(), horizontal) * value * 10;
    case TRpUnit::Native:
        break;
    }
    return value;
}

int TRpUnitBase::ReportFontPoints() const {
    // With no parent report this is 0 points, which CharacterSize takes as the fallback size.
    return parentReport_ ? FontSizePoints(parentReport_->Font) : 0;
}

long double TRpUnitBase::GetValue(int index) const {
    return NativeToUnits(NativeValue(index), units_, IsHorizontal(index));
}

void TRpUnitBase::SetValue(int index, long double value) {
    StoreNative(index, UnitsToNative(value, units_, IsHorizontal(index)));
}

void TRpUnitBase::StoreNative(int index, long double native) {
    values_.at(static_cast<size_t>(index)) = native;
    if (OnChange && !updating_) {
        // updating_ is raised around the call, so values that the handler itself stores do not
        // call OnChange again.
        const FlagRaised updating(updating_);
        OnChange(index);
    }
}

long double TRpPrintableSize::GetValue(int index) const {
    const long double value = TRpUnitBase::GetValue(index);
    // Pixel values are also scaled by the panel's zoom: at 150 they read 1.5 times larger.
    if (Units() == TRpUnit::Pixels && panelZoom_ > 0)
        return value * panelZoom_ * 0.01L;
    return value;
}

// ---- TRpPage --------------------------------------------------------------------

TRpPaperSize NewReportPaperSize(const std::optional<QPageSize>& printerPaper, bool letterPaper) {
    // No printer, or a paper not in the table, falls through to the locale's paper.
    const TRpPaperSize paper =
        printerPaper ? PaperOfPageSize(*printerPaper) : TRpPaperSize::Default;
    if (paper != TRpPaperSize::Default)
        return paper;
    return letterPaper ? TRpPaperSize::Letter : TRpPaperSize::A4;
}

void SetFormPaper(TRpPage& page, long double leftMargin, long double rightMargin) {
    // Letter whenever a printer paper is known, or when the locale uses Letter.
    const bool letter = RpCurrentPrinterPaper() || LocaleProvider::current().letterPaper;
    page.SetPaperSize(letter ? TRpPaperSize::Letter : TRpPaperSize::A4);
    const TRpPaperDimensions letterPaper = *PaperDimensions(TRpPaperSize::Letter);
    const long double letterWidth =
        page.Orientation() == TRpOrientation::poLandscape ? letterPaper.Length : letterPaper.Width;
    // The Letter width in page units minus the page width; for portrait A4 in millimetres this is
    // 215.9 − 210 = 5.9, so each margin gives 2.95, and on Letter nothing is given. Margins never
    // go below 0.
    const long double narrower =
        page.NativeToUnits(letterWidth * 10, page.Units(), true) - page.Width();
    const long double give = std::max<long double>(0, narrower / 2);
    page.SetLeftMargin(std::max<long double>(0, leftMargin - give));
    page.SetRightMargin(std::max<long double>(0, rightMargin - give));
}

TRpPage::TRpPage() : TRpUnitBase(ValueCount) {
    const bool us = Units() == TRpUnit::Inches;
    const long double margin = us ? UsMargin : MetricMargin;
    // Margins are stored in Native, so they do not depend on the unit chosen by the locale.
    for (int index : {BottomMarginIndex, TopMarginIndex, LeftMarginIndex, RightMarginIndex})
        StoreNative(index, margin);
    SetPaperSize(
        NewReportPaperSize(RpCurrentPrinterPaper(), LocaleProvider::current().letterPaper));
}

void TRpPage::SetValue(int index, long double value) {
    // Writes to Width or Length are dropped unless the paper is Custom.
    if ((index == LengthIndex || index == WidthIndex) && paperSize_ != TRpPaperSize::Custom)
        return;
    TRpUnitBase::SetValue(index, value);
}

void TRpPage::ReadValues(const std::array<long double, ValueCount>& native) {
    for (int index = 0; index < ValueCount; ++index)
        StoreNative(index, native.at(static_cast<size_t>(index)));
}

void TRpPage::SetColumns(int columns) {
    if (columns > 0)
        columns_ = columns;
}

void TRpPage::SetOrientation(TRpOrientation orientation) {
    orientation_ = orientation;
    // The paper size is applied again, so Width and Length swap with the orientation.
    SetPaperSize(paperSize_);
}

void TRpPage::SetPaperSize(TRpPaperSize paperSize) {
    if (const auto paper = PaperDimensions(paperSize)) {
        // The table gives millimetres, so the unit switches to MM and the page is briefly Custom
        // to pass the SetValue guard; the unit and the requested size are then restored. Default
        // and Custom have no table entry and only change the setting.
        const TRpUnit kept = Units();
        SetUnits(TRpUnit::MM);
        paperSize_ = TRpPaperSize::Custom;
        const bool landscape = orientation_ == TRpOrientation::poLandscape;
        SetWidth(landscape ? paper->Length : paper->Width);
        SetLength(landscape ? paper->Width : paper->Length);
        SetUnits(kept);
    }
    paperSize_ = paperSize;
}

} // namespace mobrivex
