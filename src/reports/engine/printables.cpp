/*
 * Implements the printable elements of a report: placement and alignment on a band, text labels
 * that wrap, grow and stretch over bands, labels fed by a dataset field, an expression or a value
 * of the run, and shapes. A run calls Prepare, which takes the report's output and, for
 * expressions, registers for notifications, then Print at each printing, then Unprepare, which
 * restores the design caption. Each label kind's Print sets the caption from its source and then
 * calls TRpCustomLabel::Print, which reformats only when its inputs changed and draws through
 * PrintLines. TRpPrintable::Print draws the frame last. Sizes are kept in native units, tenths of
 * a millimetre, converted from pixels at the reference DPI.
 */
#include "reports/engine/printables.h"

#include "platform/core/clock.h"
#include "platform/core/rounding.h"
#include "platform/core/scope_guard.h"
#include "reports/engine/bands.h"
#include "reports/engine/report.h"
#include "reports/engine/value_formats.h"

#include <cmath>

namespace mobrivex {

namespace {

// 25.4 mm per inch, so 254 tenths of a millimetre; a point is 1/72 inch, about 3.53 native units,
// which is used for frame insets.
constexpr long double NativePerInch = 254;
constexpr long double NativePerPoint = NativePerInch / 72;
constexpr int NewShapePixels = 65;

// One inch of pixels at RpReferenceDpi gives 254 native units; the result is not rounded.
long double pixelsToNative(long double pixels) {
    return pixels * NativePerInch / RpReferenceDpi;
}

// Rounds to a whole pixel, so a width converted back and forth can differ by a fraction of a
// pixel.
int nativeToPixels(long double native) {
    return roundToInt(native * RpReferenceDpi / NativePerInch);
}

// Only trailing whitespace goes; PrintLines uses this to tell whether an overflowing line holds
// anything worth stretching the band for.
QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QStringList WrapLine(const QString& line, RpFontMeasure& measure, qreal width) {
    // A word wraps when its measure plus one pixel passes the width.
    auto fits = [&measure, width](const QString& text) {
        // SurelyFits is a cheap test against width - 1; only when it fails is the exact advance
        // measured. Both mean the same rule: advance + 1 <= width.
        return measure.SurelyFits(text, width - 1) ||
               measure.Metrics().horizontalAdvance(text) + 1 <= width;
    };
    // Most lines fit whole. Every text measured below is made of this one's
    // characters and a space, or fewer, so none of them can be wider: the
    // line is kept as the words would join it again, without leading blanks.
    const std::optional<qreal> lineBound = measure.WidthBound(line);
    const std::optional<qreal> spaceBound = measure.WidthBound(u" ");
    // The line's bound plus one space's bound is at least as wide as any text the loop would
    // measure, so when that fits, the loop cannot break the line.
    if (lineBound && spaceBound && *lineBound + *spaceBound <= width - 1) {
        qsizetype first = 0;
        // The loop below drops leading spaces, because their empty words never start a line, so
        // this path drops them too.
        while (first < line.size() && line.at(first) == QLatin1Char(' '))
            ++first;
        return {first == 0 ? line : line.mid(first)};
    }
    QStringList wrapped;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        // The test measures the current line, the word and one trailing space. A word on an empty
        // current line is never tested, so a too-wide word still takes a line of its own.
        if (!current.isEmpty() && !fits(current + word + QLatin1Char(' '))) {
            wrapped << current;
            current.clear();
        }
        if (!current.isEmpty())
            current += QLatin1Char(' ');
        current += word;
    }
    // An empty source line still yields one empty line, so a blank line keeps its place and
    // height.
    if (!current.isEmpty() || wrapped.isEmpty())
        wrapped << current;
    return wrapped;
}

// ---- TRpPrintable ---------------------------------------------------------------

TRpReport* TRpPrintable::ParentReport() const {
    // A report set directly as parent wins; otherwise the report is found through the band, and it
    // is null when there is neither.
    if (parentReport_)
        return parentReport_;
    return parentBand_ ? parentBand_->ParentReport() : nullptr;
}

TRpCustomBand* TRpPrintable::ParentBand() const {
    return parentBand_;
}

const QFont& TRpPrintable::EffectiveFont() const {
    // With ParentFont off the own Font is used. Otherwise the band's effective font is tried
    // first, then the report's font, and the own Font serves as the last fallback.
    if (!ParentFont)
        return Font;
    if (const TRpCustomBand* band = ParentBand())
        return band->EffectiveFont();
    if (const TRpReport* report = ParentReport())
        return report->Font;
    return Font;
}

void TRpPrintable::ParentChanged() {
    // Both casts run on every parent change, so at most one of them is non-null and a parent of
    // any other kind clears both.
    parentBand_ = dynamic_cast<TRpCustomBand*>(Parent());
    parentReport_ = dynamic_cast<TRpReport*>(Parent());
    if (const TRpCustomBand* band = ParentBand()) {
        Size.SetUnits(band->Size.Units());
        Size.SetParentReport(band->ParentReport());
        // The report's zoom is preferred over the band's when the band has a report.
        Size.SetZoom(band->ParentReport() ? band->ParentReport()->Zoom() : band->Zoom());
    } else if (const TRpReport* report = ParentReport()) {
        Size.SetUnits(report->Units());
        Size.SetParentReport(report);
        Size.SetZoom(report->Zoom());
    }
    // Realigns because the new band may have a different width.
    AlignIt();
}

void TRpPrintable::SetZoom(int zoom) {
    // Only the panel zoom changes; the report zoom set in ParentChanged stays.
    Size.SetPanelZoom(zoom);
}

void TRpPrintable::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    AlignIt();
}

void TRpPrintable::SetAlignToBand(bool align) {
    alignToBand_ = align;
    AlignIt();
}

void TRpPrintable::AlignIt() {
    const TRpCustomBand* band = ParentBand();
    // Without AlignToBand or a band, Left is left as it is.
    if (!alignToBand_ || !band)
        return;
    const long double bandWidth = band->Size.NativeValue(TRpBandSize::WidthIndex);
    const long double width = Size.NativeValue(TRpPrintableSize::WidthIndex);
    // Left justify puts the printable at 0. Centring floors: a band 1000 wide with a printable 301
    // wide gives floor(349.5) = 349.
    long double left = 0;
    if (alignment_ == TAlignment::taRightJustify)
        left = bandWidth - width;
    else if (alignment_ == TAlignment::taCenter)
        left = std::floor((bandWidth - width) / 2);
    Size.StoreNative(TRpPrintableSize::LeftIndex, left);
}

void TRpPrintable::RpNotify(TRpNotifyOperation operation) {
    // RecordPassed is ignored here; TRpExpr handles it.
    if (operation == TRpNotifyOperation::BandResized)
        AlignIt();
}

void TRpPrintable::Prepare() {
    prepared_ = true;
    const TRpReport* report = ParentReport();
    // Without a report the output stays null, and Print then draws nothing.
    output_ = report ? report->Output() : nullptr;
}

void TRpPrintable::Unprepare() {
    prepared_ = false;
    output_ = nullptr;
}

void TRpPrintable::Print(int ofsX, int ofsY) {
    // The frame is drawn only during a run and only when at least one side is set.
    if (output_ && Frame.AnyFrame())
        output_->DrawFrame(Frame, AreaAt(ofsX, ofsY));
}

NativeRect TRpPrintable::AreaAt(int ofsX, int ofsY) const {
    return {ofsX + Size.NativeValue(TRpPrintableSize::LeftIndex),
            ofsY + Size.NativeValue(TRpPrintableSize::TopIndex),
            Size.NativeValue(TRpPrintableSize::WidthIndex),
            Size.NativeValue(TRpPrintableSize::HeightIndex)};
}

// ---- TRpCustomLabel -------------------------------------------------------------

void TRpCustomLabel::SetCaption(const QString& caption) {
    // Every setter reformats at once, so FormattedLines matches the new state; FormatLines returns
    // early when nothing that affects layout has changed.
    caption_ = caption;
    FormatLines();
}

void TRpCustomLabel::SetLines(const QStringList& lines) {
    lines_ = lines;
    FormatLines();
}

void TRpCustomLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FormatLines();
}

void TRpCustomLabel::SetFontSize(int points) {
    // Sizes of zero or below are ignored.
    if (points <= 0)
        return;
    // The effective font is copied first, so the family and style inherited from the band or
    // report are kept; the label then stops following its parent's font.
    Font = EffectiveFont();
    Font.setPointSize(points);
    ParentFont = false;
    FormatLines();
}

void TRpCustomLabel::SetAlignment(TAlignment alignment) {
    // Auto size grows the width from the left edge, so any other alignment turns it off.
    if (alignment != TAlignment::taLeftJustify)
        autoSize_ = false;
    TRpPrintable::SetAlignment(alignment);
    FormatLines();
}

void TRpCustomLabel::FormatLines() {
    // Without a parent there is no font or band to measure against.
    if (!Parent())
        return;
    const QFont& font = EffectiveFont();
    const long double width = Size.NativeValue(TRpPrintableSize::WidthIndex);
    // Called for every printing: the lines usually stand.
    if (formattedFor_ && formattedFor_->Caption == caption_ && formattedFor_->Lines == lines_ &&
        formattedFor_->Font == font && formattedFor_->Width == width &&
        formattedFor_->AutoSize == autoSize_ && formattedFor_->WordWrap == WordWrap)
        return;
    RpFontMeasure& measure = ReferenceMeasure(font);
    const QFontMetricsF& metrics = measure.Metrics();
    // A non-empty caption wins over Lines.
    const QStringList sources = caption_.isEmpty() ? lines_ : QStringList{caption_};
    // Wrapping happens only for fixed-width labels; an auto-sized label keeps its lines whole and
    // grows to fit them.
    if (!autoSize_ && WordWrap) {
        formattedLines_.clear();
        for (const QString& source : sources)
            formattedLines_ << WrapLine(source, measure, nativeToPixels(width));
    } else {
        formattedLines_ = sources;
    }
    const long double lineHeight = pixelsToNative(measure.Height());
    if (autoSize_ && !resizing_) {
        // resizing_ stays raised while the width is stored, so a FormatLines reached during the
        // resize does not resize again.
        const FlagRaised resizing(resizing_);
        qreal widest = 0;
        for (const QString& line : formattedLines_)
            widest = std::max(widest, metrics.horizontalAdvance(line) + 1);
        // Frame widths count only for the left and right sides that are drawn.
        widest += (Frame.DrawLeft ? Frame.Width : 0) + (Frame.DrawRight ? Frame.Width : 0);
        Size.StoreNative(TRpPrintableSize::WidthIndex, pixelsToNative(widest));
        // The height is set to one line only for a caption; with Lines the height is left alone.
        if (lines_.isEmpty())
            Size.StoreNative(TRpPrintableSize::HeightIndex, lineHeight);
    } else if (!autoSize_ && Size.NativeValue(TRpPrintableSize::HeightIndex) < lineHeight) {
        Size.StoreNative(TRpPrintableSize::HeightIndex, lineHeight);
    }
    // The key stores the width after any auto size change, so the next call with the same state
    // returns early.
    formattedFor_ =
        FormatKey{caption_,  lines_,  font, Size.NativeValue(TRpPrintableSize::WidthIndex),
                  autoSize_, WordWrap};
}

long double TRpCustomLabel::LineHeightOf(const QFont& font) {
    // Only one font's height is kept; a new font recomputes it.
    if (!lineHeight_ || lineHeight_->Font != font)
        lineHeight_ = LineHeight{font, pixelsToNative(ReferenceMeasure(font).Height())};
    return lineHeight_->Height;
}

void TRpCustomLabel::Print(int ofsX, int ofsY) {
    ReportOutput* output = RunOutput();
    if (!output || !ParentReport())
        return;
    const NativeRect area = AreaAt(ofsX, ofsY);
    QString value = caption_;
    // OnPrint runs only for a non-empty caption, so memo Lines are never passed to it.
    if (!caption_.isEmpty() && OnPrint)
        OnPrint(*this, value);
    if (value != caption_) {
        // A changed value is printed through a temporary caption, and the old caption is then set
        // back so the label's own text survives the printing.
        const QString kept = caption_;
        SetCaption(value);
        PrintLines(*output, area);
        SetCaption(kept);
    } else {
        FormatLines();
        PrintLines(*output, area);
    }
    TRpPrintable::Print(ofsX, ofsY);
}

// Lines that do not fit stop the printing, or stretch the band over columns
// and pages when the label stretches.
void TRpCustomLabel::PrintLines(ReportOutput& output, NativeRect area) {
    const QFont& font = EffectiveFont();
    const long double lineHeight = LineHeightOf(font);
    if (!Transparent)
        output.FillRect(area, Color);
    long double left = area.Left;
    long double top = area.Top;
    // The frame inset applies only when the output paints pages.
    if (output.PaintsPages() && Frame.AnyFrame()) {
        const long double inset = Frame.Width * NativePerPoint;
        left += Frame.DrawLeft ? inset : 0;
        top += Frame.DrawTop ? inset : 0;
    }
    long double textX = left;
    // Right alignment anchors text at the right edge and centring at the middle; both ignore the
    // inset, while left alignment uses it.
    if (Alignment() == TAlignment::taRightJustify)
        textX = area.Left + area.Width;
    else if (Alignment() == TAlignment::taCenter)
        textX = area.Left + area.Width * 0.5L;
    // One native unit of tolerance lets a line that ends exactly at the bottom still print.
    long double bottomLimit = area.Top + area.Height + 1;
    long double lineTop = top;
    for (const QString& line : formattedLines_) {
        if (lineTop + lineHeight > bottomLimit) {
            TRpCustomBand* band = ParentBand();
            // An overflowing line ends the printing unless the label stretches, has a band and the
            // line holds more than blanks.
            if (!AutoStretch || !band || rightTrimmed(line).isEmpty())
                break;
            // When the band moves to a new column or page, the text continues at the new top and
            // is shifted by the move's horizontal offset.
            const TRpCustomBand::TRpBandMove move = band->ExpandBand(lineHeight);
            if (move.Moved) {
                lineTop = move.Top;
                textX += move.ShiftX;
                area.Left += move.ShiftX;
            }
            // The limit becomes exactly one line, so each further line expands the band again.
            bottomLimit = lineTop + lineHeight;
            if (!Transparent)
                output.FillRect({area.Left, lineTop, area.Width, lineHeight}, Color);
        }
        output.TextOut(textX, lineTop, font, Color, Alignment(), line);
        lineTop += lineHeight;
    }
}

// ---- TRpDBText ------------------------------------------------------------------

void TRpDBText::SetDataField(const QString& dataField) {
    dataField_ = dataField;
    // At design time the field's name stands in as the caption.
    SetCaption(dataField);
}

void TRpDBText::Prepare() {
    TRpCustomLabel::Prepare();
    // The index is found once per run; with no dataset or an unknown name it is -1 and Print
    // prints nothing.
    fieldIndex_ = DataSet ? DataSet->FindField(dataField_) : -1;
    if (fieldIndex_ >= 0 && DataSet->FieldType(fieldIndex_) == TRpFieldType::Memo)
        SetCaption(QString());
}

void TRpDBText::Unprepare() {
    fieldIndex_ = -1;
    TRpCustomLabel::Unprepare();
    // After a run the caption shows the field name, or the component's Name when there is no
    // field.
    SetCaption(dataField_.isEmpty() ? Name : dataField_);
}

// NULL prints nothing, with or without a mask.
QString TRpDBText::FieldText() const {
    const TRpField field = DataSet->Field(fieldIndex_);
    // A null field, or a Boolean or Memo with a mask, gives an empty text.
    if (field.IsNull())
        return {};
    if (Mask.isEmpty())
        return field.DisplayText();
    switch (field.Type()) {
    case TRpFieldType::String:
        return field.DisplayText();
    case TRpFieldType::Integer:
        return FormatFloat(Mask, static_cast<double>(field.AsInteger()),
                           TRpRounding::HalfAwayFromZero);
    case TRpFieldType::Float:
    case TRpFieldType::Currency:
        return FormatFloat(Mask, field.AsFloat(), TRpRounding::HalfAwayFromZero);
    case TRpFieldType::Date:
    case TRpFieldType::DateTime:
    case TRpFieldType::Time:
        return FormatDateTimeMask(Mask, field.AsDateTime());
    case TRpFieldType::Boolean:
    case TRpFieldType::Memo:
        break;
    }
    return {};
}

void TRpDBText::Print(int ofsX, int ofsY) {
    // The bounds and Active checks guard against a dataset that changed or closed after Prepare.
    const bool found =
        fieldIndex_ >= 0 && DataSet && DataSet->Active() && fieldIndex_ < DataSet->FieldCount();
    if (found && DataSet->FieldType(fieldIndex_) == TRpFieldType::Memo) {
        SetCaption(QString());
        SetLines(DataSet->Field(fieldIndex_).AsLines());
    } else {
        SetCaption(found ? FieldText() : QString());
    }
    TRpCustomLabel::Print(ofsX, ofsY);
}

// ---- TRpExpr --------------------------------------------------------------------

void TRpExpr::SetMaster(TRpBasePanel* master) {
    // A null master clears it; a panel that is neither a report nor a sub-detail is ignored and
    // the previous master stays.
    if (!master || dynamic_cast<TRpReport*>(master) || dynamic_cast<TRpSubDetail*>(master))
        master_ = master;
}

void TRpExpr::Prepare() {
    TRpCustomLabel::Prepare();
    TRpReport* report = ParentReport();
    if (!report)
        return;
    evaluator_.SetDataSets(&report->AllDataSets());
    evaluator_.Prepare(Expression);
    // Notifications come from the master report, from a sub-detail's controller, or, with no
    // master, from the parent report, but only when the expression has aggregates.
    if (auto* masterReport = dynamic_cast<TRpReport*>(master_))
        masterReport->AddNotifyClient(*this);
    else if (auto* subDetail = dynamic_cast<TRpSubDetail*>(master_))
        subDetail->Controller().AddNotifyClient(*this);
    else if (!master_ && evaluator_.IsAggreg())
        report->AddNotifyClient(*this);
    // Aggregates start from zero at every run.
    evaluator_.Reset();
}

void TRpExpr::Unprepare() {
    evaluator_.SetDataSets(nullptr);
    evaluator_.Unprepare();
    TRpCustomLabel::Unprepare();
    // Restores a design caption: the expression text, or "(none)".
    SetCaption(Expression.isEmpty() ? QStringLiteral("(none)") : Expression);
}

void TRpExpr::RpNotify(TRpNotifyOperation operation) {
    TRpCustomLabel::RpNotify(operation);
    if (operation != TRpNotifyOperation::RecordPassed)
        return;
    // Evaluating in aggregate mode lets aggregate functions take the current record; Print's later
    // evaluation then only reads the totals.
    evaluator_.SetAggregate(true);
    evaluator_.Value();
    evaluator_.SetAggregate(false);
}

void TRpExpr::Print(int ofsX, int ofsY) {
    const TRpEvResult value = evaluator_.Value();
    switch (value.Kind) {
    case TRpEvKind::Integer:
        // Integers go through the float mask as well, with halves rounded away from zero.
        SetCaption(FormatFloat(Mask, value.IntegerValue, TRpRounding::HalfAwayFromZero));
        break;
    case TRpEvKind::Float:
        SetCaption(FormatFloat(Mask, value.FloatValue, TRpRounding::HalfAwayFromZero));
        break;
    case TRpEvKind::String:
        SetCaption(value.StringValue);
        break;
    case TRpEvKind::Boolean:
        SetCaption(value.BooleanValue ? QStringLiteral("True") : QStringLiteral("False"));
        break;
    case TRpEvKind::Error:
        // An error shows the expression text itself.
        SetCaption(Expression);
        break;
    }
    TRpCustomLabel::Print(ofsX, ofsY);
    if (ResetAfterPrint)
        evaluator_.Reset();
}

// ---- TRpSysData -----------------------------------------------------------------

QString TRpSysData::SystemValue() const {
    const TRpReport* report = ParentReport();
    // Without a report, page number, detail count and detail number print 0 and the title is
    // empty; an unlisted kind gives an empty text.
    switch (Data) {
    case TRpSysDataType::rpsTime:
        return ShortTimeText(Clock::now().time());
    case TRpSysDataType::rpsDate:
        return DateTimeText(Clock::today().startOfDay());
    case TRpSysDataType::rpsDateTime:
        return DateTimeText(Clock::now());
    case TRpSysDataType::rpsPageNumber:
        return QString::number(report ? report->PageNumber() : 0);
    case TRpSysDataType::rpsReportTitle:
        return report ? report->ReportTitle : QString();
    case TRpSysDataType::rpsDetailCount:
        return QString::number(report ? report->RecordCount() : 0);
    case TRpSysDataType::rpsDetailNo:
        return QString::number(report ? report->Controller().DetailNumber() : 0);
    }
    return {};
}

void TRpSysData::Print(int ofsX, int ofsY) {
    // Text is a fixed prefix printed before the value.
    SetCaption(Text + SystemValue());
    TRpCustomLabel::Print(ofsX, ofsY);
}

// ---- TRpShape -------------------------------------------------------------------

TRpShape::TRpShape() {
    // A new shape starts as a square of 65 reference pixels.
    Size.StoreNative(TRpPrintableSize::WidthIndex, pixelsToNative(NewShapePixels));
    Size.StoreNative(TRpPrintableSize::HeightIndex, pixelsToNative(NewShapePixels));
}

void TRpShape::Print(int ofsX, int ofsY) {
    // The shape is drawn first and the frame over it.
    if (ReportOutput* output = RunOutput())
        output->DrawShape(Shape, Pen, Brush, AreaAt(ofsX, ofsY));
    TRpPrintable::Print(ofsX, ofsY);
}

} // namespace mobrivex
