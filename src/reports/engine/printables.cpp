#include "reports/engine/printables.h"

#include "platform/core/clock.h"
#include "platform/core/locale_provider.h"
#include "reports/engine/bands.h"
#include "reports/engine/report.h"
#include "reports/engine/value_formats.h"
#include "reports/output/export_filter.h"
#include "reports/output/report_printer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace mobrivex {

namespace {

constexpr long double NativePerInch = 254;
constexpr long double NativePerPoint = NativePerInch / 72;
constexpr int FallbackFontPoints = 10;
constexpr int NewShapePixels = 65;

long double pixelsToNative(long double pixels) {
    return pixels * NativePerInch / RpReferenceDpi;
}

int nativeToPixels(long double native) {
    return static_cast<int>(std::nearbyint(native * RpReferenceDpi / NativePerInch));
}

QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// ---- date masks -----------------------------------------------------------------

QString intl(const char* key, const char* fallback) {
    return LocaleProvider::current().intlValue(QString::fromLatin1(key),
                                               QString::fromLatin1(fallback));
}

QString nameAt(const QStringList& names, int index, const QString& fallback) {
    return index >= 0 && index < names.size() ? names.at(index) : fallback;
}

QString padded(int value, int digits) {
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

int runLength(const QString& mask, int at) {
    const QChar letter = mask.at(at).toLower();
    int end = at;
    while (end < mask.size() && mask.at(end).toLower() == letter)
        ++end;
    return end - at;
}

bool startsWithAt(const QString& mask, int at, const char* word) {
    return mask.mid(at).startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

struct DateMaskWriter {
    const QDateTime& moment;
    bool twelveHour;
    QString out;
    bool afterHour = false;

    void day(int count) {
        const QDate date = moment.date();
        const LocaleValues& locale = LocaleProvider::current();
        const int weekday = date.dayOfWeek() % 7; // Sunday first
        if (count == 1)
            out += QString::number(date.day());
        else if (count == 2)
            out += padded(date.day(), 2);
        else if (count == 3)
            out += nameAt(locale.shortDayNames, weekday,
                          QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat));
        else if (count == 4)
            out += nameAt(locale.longDayNames, weekday, QLocale().dayName(date.dayOfWeek()));
        else if (count == 5)
            out += ShortDateText(date);
        else
            out += QLocale().toString(date, QLocale::LongFormat);
    }

    void month(int count) {
        const QDate date = moment.date();
        const LocaleValues& locale = LocaleProvider::current();
        const int index = date.month() - 1;
        if (count == 1)
            out += QString::number(date.month());
        else if (count == 2)
            out += padded(date.month(), 2);
        else if (count == 3)
            out += nameAt(locale.shortMonthNames, index,
                          QLocale().monthName(date.month(), QLocale::ShortFormat));
        else
            out += nameAt(locale.longMonthNames, index, QLocale().monthName(date.month()));
    }

    void hour(int count) {
        int h = moment.time().hour();
        if (twelveHour) {
            h %= 12;
            if (h == 0)
                h = 12;
        }
        out += count >= 2 ? padded(h, 2) : QString::number(h);
    }

    // Returns the characters used.
    int amPm(const QString& mask, int at) {
        const bool morning = moment.time().hour() < 12;
        if (startsWithAt(mask, at, "am/pm")) {
            const QString text = morning ? QStringLiteral("am") : QStringLiteral("pm");
            out += mask.at(at).isUpper() ? text.toUpper() : text;
            return 5;
        }
        if (startsWithAt(mask, at, "a/p")) {
            const QString text = morning ? QStringLiteral("a") : QStringLiteral("p");
            out += mask.at(at).isUpper() ? text.toUpper() : text;
            return 3;
        }
        if (startsWithAt(mask, at, "ampm")) {
            out += morning ? intl("s1159", "AM") : intl("s2359", "PM");
            return 4;
        }
        out += mask.at(at);
        return 1;
    }

    // Returns the characters used by the element at `at`.
    int element(const QString& mask, int at) {
        const QChar c = mask.at(at);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = mask.indexOf(c, at + 1);
            const qsizetype end = close < 0 ? mask.size() : close;
            out += mask.mid(at + 1, end - at - 1);
            return static_cast<int>(end - at + (close < 0 ? 0 : 1));
        }
        if (lower == QLatin1Char('a'))
            return amPm(mask, at);
        const int count = runLength(mask, at);
        const bool wasAfterHour = afterHour;
        afterHour = false;
        switch (lower.unicode()) {
        case 'c':
            out += DateTimeText(moment);
            return 1;
        case 'd':
            day(std::min(count, 6));
            return std::min(count, 6);
        case 'm':
            if (wasAfterHour && count <= 2)
                out += count == 2 ? padded(moment.time().minute(), 2)
                                  : QString::number(moment.time().minute());
            else
                month(std::min(count, 4));
            return std::min(count, 4);
        case 'y':
            out += count <= 2 ? padded(moment.date().year() % 100, 2)
                              : padded(moment.date().year(), 4);
            return count <= 2 ? count : std::min(count, 4);
        case 'h':
            hour(count);
            afterHour = true;
            return std::min(count, 2);
        case 'n':
            out += count >= 2 ? padded(moment.time().minute(), 2)
                              : QString::number(moment.time().minute());
            return std::min(count, 2);
        case 's':
            out += count >= 2 ? padded(moment.time().second(), 2)
                              : QString::number(moment.time().second());
            return std::min(count, 2);
        case 'z':
            out += count >= 3 ? padded(moment.time().msec(), 3)
                              : QString::number(moment.time().msec());
            return count >= 3 ? 3 : 1;
        case 't':
            out += count >= 2 ? LongTimeText(moment.time()) : ShortTimeText(moment.time());
            return std::min(count, 2);
        case '/':
            out += intl("sDate", "/");
            afterHour = wasAfterHour;
            return 1;
        case ':':
            out += intl("sTime", ":");
            afterHour = wasAfterHour;
            return 1;
        default:
            out += c;
            afterHour = wasAfterHour && c.isSpace();
            return 1;
        }
    }
};

} // namespace

QString FormatDateTimeMask(const QString& mask, const QDateTime& moment) {
    const bool twelveHour = mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                            mask.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    DateMaskWriter writer{moment, twelveHour, QString()};
    for (int at = 0; at < mask.size();)
        at += writer.element(mask, at);
    return writer.out;
}

// ---- measuring ------------------------------------------------------------------

namespace {

int fontPoints(const QFont& font) {
    const int points = FontSizePoints(font);
    return std::abs(points == 0 ? FallbackFontPoints : points);
}

// A device of the reference resolution to measure on.
const QPaintDevice& referenceDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::nearbyint(RpReferenceDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// The font as the engine measures it: its size in points, unhinted, so
// that its metrics scale exactly from the screen to any printer.
QFont measuredFont(const QFont& font) {
    QFont measured(font);
    measured.setPointSizeF(fontPoints(font));
    measured.setHintingPreference(QFont::PreferNoHinting);
    return measured;
}

} // namespace

QFontMetricsF ReferenceMetrics(const QFont& font) {
    return QFontMetricsF(measuredFont(font), &referenceDevice());
}

QFont DeviceFont(const QFont& font, int dpi, const QPaintDevice& device) {
    QFont sized = measuredFont(font);
    sized.setPointSizeF(fontPoints(font) * static_cast<double>(dpi) / device.logicalDpiY());
    return sized;
}

qreal RpTextHeight(const QFont& font) {
    return ReferenceMetrics(font).height();
}

qreal RpTextWidth(const QFont& font, const QString& text) {
    return ReferenceMetrics(font).horizontalAdvance(text) + 1;
}

QStringList WrapLine(const QString& line, const QFontMetricsF& metrics, qreal width) {
    QStringList wrapped;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        const QString measured = current + word + QLatin1Char(' ');
        if (metrics.horizontalAdvance(measured) + 1 > width && !current.isEmpty()) {
            wrapped << current;
            current.clear();
        }
        if (!current.isEmpty())
            current += QLatin1Char(' ');
        current += word;
    }
    if (!current.isEmpty() || wrapped.isEmpty())
        wrapped << current;
    return wrapped;
}

// ---- TRpPrintable ---------------------------------------------------------------

TRpPrintable::TRpPrintable() = default;

TRpReport* TRpPrintable::ParentReport() const {
    if (auto* report = dynamic_cast<TRpReport*>(Parent()))
        return report;
    const TRpCustomBand* band = ParentBand();
    return band ? band->ParentReport() : nullptr;
}

TRpCustomBand* TRpPrintable::ParentBand() const {
    return dynamic_cast<TRpCustomBand*>(Parent());
}

QFont TRpPrintable::EffectiveFont() const {
    if (!ParentFont)
        return Font;
    if (const TRpCustomBand* band = ParentBand())
        return band->EffectiveFont();
    if (const TRpReport* report = ParentReport())
        return report->Font;
    return Font;
}

void TRpPrintable::ParentChanged() {
    if (const TRpCustomBand* band = ParentBand()) {
        Size.SetUnits(band->Size.Units());
        Size.SetParentReport(band->ParentReport());
        Size.SetZoom(band->ParentReport() ? band->ParentReport()->Zoom() : band->Zoom());
    } else if (const TRpReport* report = ParentReport()) {
        Size.SetUnits(report->Units());
        Size.SetParentReport(report);
        Size.SetZoom(report->Zoom());
    }
    AlignIt();
}

void TRpPrintable::SetZoom(int zoom) {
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
    if (!alignToBand_ || !band)
        return;
    const long double bandWidth = band->Size.NativeValue(TRpBandSize::WidthIndex);
    const long double width = Size.NativeValue(TRpPrintableSize::WidthIndex);
    long double left = 0;
    if (alignment_ == TAlignment::taRightJustify)
        left = bandWidth - width;
    else if (alignment_ == TAlignment::taCenter)
        left = std::floor((bandWidth - width) / 2);
    Size.StoreNative(TRpPrintableSize::LeftIndex, left);
}

void TRpPrintable::RpNotify(TRpNotifyOperation operation) {
    if (operation == TRpNotifyOperation::BandResized)
        AlignIt();
}

void TRpPrintable::Prepare() {
    prepared_ = true;
    const TRpReport* report = ParentReport();
    printer_ = report ? report->RpPrinter() : nullptr;
}

void TRpPrintable::Unprepare() {
    prepared_ = false;
    printer_ = nullptr;
}

bool TRpPrintable::DrawsOutput() const {
    const TRpReport* report = ParentReport();
    return report && report->DrawOutput() && printer_ && printer_->Canvas();
}

void TRpPrintable::Print(int ofsX, int ofsY) {
    if (!DrawsOutput() || !Frame.AnyFrame())
        return;
    const TRpPrinter& printer = *printer_;
    Frame.PaintIt(*printer.Canvas(), DeviceRectAt(ofsX, ofsY), printer.XFactor(),
                  printer.YFactor());
}

QRect TRpPrintable::DeviceRectAt(int ofsX, int ofsY) const {
    return printer_->DeviceRect(ofsX + Size.NativeValue(TRpPrintableSize::LeftIndex),
                                ofsY + Size.NativeValue(TRpPrintableSize::TopIndex),
                                Size.NativeValue(TRpPrintableSize::WidthIndex),
                                Size.NativeValue(TRpPrintableSize::HeightIndex));
}

// ---- TRpCustomLabel -------------------------------------------------------------

TRpCustomLabel::TRpCustomLabel() = default;

void TRpCustomLabel::SetCaption(const QString& caption) {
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
    if (points <= 0)
        return;
    Font = EffectiveFont();
    Font.setPointSize(points);
    ParentFont = false;
    FormatLines();
}

void TRpCustomLabel::SetAlignment(TAlignment alignment) {
    if (alignment != TAlignment::taLeftJustify)
        autoSize_ = false;
    TRpPrintable::SetAlignment(alignment);
    FormatLines();
}

void TRpCustomLabel::FormatLines() {
    if (!Parent())
        return;
    const QFont font = EffectiveFont();
    const long double width = Size.NativeValue(TRpPrintableSize::WidthIndex);
    const FormatKey key{caption_, lines_, font, width, autoSize_, WordWrap};
    if (formattedFor_ && *formattedFor_ == key)
        return;
    const QFontMetricsF metrics = ReferenceMetrics(font);
    const QStringList sources = caption_.isEmpty() ? lines_ : QStringList{caption_};
    if (!autoSize_ && WordWrap) {
        formattedLines_.clear();
        for (const QString& source : sources)
            formattedLines_ << WrapLine(source, metrics, nativeToPixels(width));
    } else {
        formattedLines_ = sources;
    }
    const long double lineHeight = pixelsToNative(metrics.height());
    if (autoSize_ && !resizing_) {
        resizing_ = true;
        qreal widest = 0;
        for (const QString& line : formattedLines_)
            widest = std::max(widest, metrics.horizontalAdvance(line) + 1);
        widest += (Frame.DrawLeft ? Frame.Width : 0) + (Frame.DrawRight ? Frame.Width : 0);
        Size.StoreNative(TRpPrintableSize::WidthIndex, pixelsToNative(widest));
        if (lines_.isEmpty())
            Size.StoreNative(TRpPrintableSize::HeightIndex, lineHeight);
        resizing_ = false;
    } else if (!autoSize_ && Size.NativeValue(TRpPrintableSize::HeightIndex) < lineHeight) {
        Size.StoreNative(TRpPrintableSize::HeightIndex, lineHeight);
    }
    formattedFor_ =
        FormatKey{caption_,  lines_,  font, Size.NativeValue(TRpPrintableSize::WidthIndex),
                  autoSize_, WordWrap};
}

// The line height is the same on every device: the font's own, in Native.
const TRpCustomLabel::LineMetrics& TRpCustomLabel::MetricsFor(const TRpPrinter& printer,
                                                              const QPaintDevice& device) {
    const int dpi = static_cast<int>(std::nearbyint(printer.YFactor() * NativePerInch));
    const QFont font = EffectiveFont();
    if (metrics_ && metrics_->Dpi == dpi && metrics_->DeviceDpi == device.logicalDpiY() &&
        metrics_->Font == font)
        return *metrics_;
    const QFontMetricsF reference = ReferenceMetrics(font);
    const QFont deviceFont = DeviceFont(font, dpi, device);
    metrics_.emplace(LineMetrics{font, deviceFont, QFontMetricsF(deviceFont, &device), dpi,
                                 device.logicalDpiY(), pixelsToNative(reference.height()),
                                 reference.ascent() * dpi / RpReferenceDpi});
    return *metrics_;
}

void TRpCustomLabel::Print(int ofsX, int ofsY) {
    if (!RunPrinter() || !ParentReport())
        return;
    const long double x = ofsX + Size.NativeValue(TRpPrintableSize::LeftIndex);
    const long double y = ofsY + Size.NativeValue(TRpPrintableSize::TopIndex);
    const long double width = Size.NativeValue(TRpPrintableSize::WidthIndex);
    const long double height = Size.NativeValue(TRpPrintableSize::HeightIndex);
    QString value = caption_;
    if (!caption_.isEmpty() && OnPrint)
        OnPrint(*this, value);
    if (value != caption_) {
        const QString kept = caption_;
        SetCaption(value);
        PrintLines(x, y, width, height);
        SetCaption(kept);
    } else {
        FormatLines();
        PrintLines(x, y, width, height);
    }
    TRpPrintable::Print(ofsX, ofsY);
}

void TRpCustomLabel::FillBackground(QPainter& canvas, const TRpPrinter& printer, long double x,
                                    long double y, long double width, long double height) const {
    canvas.fillRect(printer.DeviceRect(x, y, width, height), Color);
}

void TRpCustomLabel::DrawLine(QPainter& canvas, const LineMetrics& metrics,
                              const TRpPrinter& printer, long double textX, long double lineTop,
                              const QString& line) {
    qreal x = printer.XPos(textX);
    if (Alignment() == TAlignment::taRightJustify)
        x -= metrics.DeviceMetrics.horizontalAdvance(line);
    else if (Alignment() == TAlignment::taCenter)
        x -= metrics.DeviceMetrics.horizontalAdvance(line) / 2;
    canvas.drawText(QPointF(x, printer.YPos(lineTop) + metrics.Ascent), line);
}

void TRpCustomLabel::PrintLines(long double x, long double y, long double width,
                                long double height) {
    TRpPrinter& printer = *RunPrinter();
    TRpReport& report = *ParentReport();
    const bool draw = DrawsOutput();
    QPainter* canvas = printer.Canvas();
    const LineMetrics* metrics = nullptr;
    auto takeCanvas = [&] {
        canvas = printer.Canvas();
        if (!draw || !canvas) {
            metrics = &MetricsFor(printer, referenceDevice());
            return;
        }
        metrics = &MetricsFor(printer, *canvas->device());
        // A picture records every change of state: only real changes are made.
        if (canvas->font() != metrics->DeviceFont)
            canvas->setFont(metrics->DeviceFont);
        if (canvas->pen() != QPen(Qt::black))
            canvas->setPen(Qt::black);
    };
    takeCanvas();
    if (draw && !Transparent)
        FillBackground(*canvas, printer, x, y, width, height);
    long double left = x;
    long double top = y;
    if (draw && Frame.AnyFrame()) {
        const long double inset = Frame.Width * NativePerPoint;
        left += Frame.DrawLeft ? inset : 0;
        top += Frame.DrawTop ? inset : 0;
    }
    long double textX = left;
    if (Alignment() == TAlignment::taRightJustify)
        textX = x + width;
    else if (Alignment() == TAlignment::taCenter)
        textX = x + width * 0.5L;
    long double bottomLimit = y + height + 1;
    long double lineTop = top;
    for (const QString& line : formattedLines_) {
        if (lineTop + metrics->Height > bottomLimit) {
            TRpCustomBand* band = ParentBand();
            if (!AutoStretch || !band || rightTrimmed(line).isEmpty())
                break;
            const TRpCustomBand::TRpBandMove move = band->ExpandBand(metrics->Height);
            if (move.Moved) {
                takeCanvas();
                lineTop = move.Top;
                textX += move.ShiftX;
                x += move.ShiftX;
            }
            bottomLimit = lineTop + metrics->Height;
            if (draw && canvas && !Transparent)
                FillBackground(*canvas, printer, x, lineTop, width, metrics->Height);
        }
        if (draw && canvas && !line.isEmpty())
            DrawLine(*canvas, *metrics, printer, textX, lineTop, line);
        if (report.UseFilter())
            report.ExportFilter()->TextOut(textX, lineTop, metrics->Font, Color, Alignment(), line);
        lineTop += metrics->Height;
    }
}

// ---- TRpDBText ------------------------------------------------------------------

void TRpDBText::SetDataField(const QString& dataField) {
    dataField_ = dataField;
    SetCaption(dataField);
}

void TRpDBText::Prepare() {
    TRpCustomLabel::Prepare();
    fieldIndex_ = DataSet ? DataSet->FindField(dataField_) : -1;
    if (fieldIndex_ >= 0 && DataSet->FieldType(fieldIndex_) == TRpFieldType::Memo)
        SetCaption(QString());
}

void TRpDBText::Unprepare() {
    fieldIndex_ = -1;
    TRpCustomLabel::Unprepare();
    SetCaption(dataField_.isEmpty() ? Name : dataField_);
}

// NULL prints nothing, with or without a mask.
QString TRpDBText::FieldText() const {
    const TRpField field = DataSet->Field(fieldIndex_);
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

TRpExpr::TRpExpr() = default;

void TRpExpr::SetMaster(TRpBasePanel* master) {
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
    if (auto* masterReport = dynamic_cast<TRpReport*>(master_))
        masterReport->AddNotifyClient(*this);
    else if (auto* subDetail = dynamic_cast<TRpSubDetail*>(master_))
        subDetail->Controller().AddNotifyClient(*this);
    else if (!master_ && evaluator_.IsAggreg())
        report->AddNotifyClient(*this);
    evaluator_.Reset();
}

void TRpExpr::Unprepare() {
    evaluator_.SetDataSets(nullptr);
    evaluator_.Unprepare();
    TRpCustomLabel::Unprepare();
    SetCaption(Expression.isEmpty() ? QStringLiteral("(none)") : Expression);
}

void TRpExpr::RpNotify(TRpNotifyOperation operation) {
    TRpCustomLabel::RpNotify(operation);
    if (operation != TRpNotifyOperation::RecordPassed)
        return;
    evaluator_.SetAggregate(true);
    evaluator_.Value();
    evaluator_.SetAggregate(false);
}

void TRpExpr::Print(int ofsX, int ofsY) {
    const TRpEvResult value = evaluator_.Value();
    switch (value.Kind) {
    case TRpEvKind::Integer:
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
        SetCaption(Expression);
        break;
    }
    TRpCustomLabel::Print(ofsX, ofsY);
    if (ResetAfterPrint)
        evaluator_.Reset();
}

// ---- TRpSysData -----------------------------------------------------------------

TRpSysData::TRpSysData() = default;

QString TRpSysData::SystemValue() const {
    const TRpReport* report = ParentReport();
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
    SetCaption(Text + SystemValue());
    TRpCustomLabel::Print(ofsX, ofsY);
}

// ---- TRpShape -------------------------------------------------------------------

TRpShape::TRpShape() {
    Size.StoreNative(TRpPrintableSize::WidthIndex, pixelsToNative(NewShapePixels));
    Size.StoreNative(TRpPrintableSize::HeightIndex, pixelsToNative(NewShapePixels));
}

void TRpShape::Print(int ofsX, int ofsY) {
    if (!DrawsOutput()) {
        TRpPrintable::Print(ofsX, ofsY);
        return;
    }
    const TRpPrinter& printer = *RunPrinter();
    QPainter& canvas = *printer.Canvas();
    // The outline keeps inside the area, as the old platform drew it.
    const QRect area = DeviceRectAt(ofsX, ofsY).adjusted(0, 0, -1, -1);
    const int l = area.left();
    const int t = area.top();
    const int r = area.right();
    const int b = area.bottom();
    const int middleX = printer.XPos(ofsX + Size.NativeValue(TRpPrintableSize::LeftIndex) +
                                     Size.NativeValue(TRpPrintableSize::WidthIndex) * 0.5L);
    const int middleY = printer.YPos(ofsY + Size.NativeValue(TRpPrintableSize::TopIndex) +
                                     Size.NativeValue(TRpPrintableSize::HeightIndex) * 0.5L);
    canvas.setPen(Pen);
    canvas.setBrush(Brush);
    switch (Shape) {
    case TRpShapeType::rpsRectangle:
        canvas.drawRect(area);
        break;
    case TRpShapeType::rpsCircle:
        canvas.drawEllipse(area);
        break;
    case TRpShapeType::rpsVertLine:
        canvas.drawLine(middleX, t, middleX, b);
        break;
    case TRpShapeType::rpsHorLine:
        canvas.drawLine(l, middleY, r, middleY);
        break;
    case TRpShapeType::rpsTopAndBottom:
        canvas.drawLine(l, t, r, t);
        canvas.drawLine(l, b, r, b);
        break;
    case TRpShapeType::rpsRightAndLeft:
        canvas.drawLine(l, t, l, b);
        canvas.drawLine(r, t, r, b);
        break;
    }
    canvas.setBrush(Qt::NoBrush);
    TRpPrintable::Print(ofsX, ofsY);
}

} // namespace mobrivex
