#pragma once

#include "reports/engine/band_types.h"
#include "reports/engine/expression_evaluator.h"
#include "reports/engine/report_panel.h"
#include "reports/engine/units.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPainter;
class QPaintDevice;

namespace mobrivex {

class TRpCustomBand;
class TRpPrinter;
class TRpReport;

// What a printable is told: a record passed (its aggregates take it), or
// its band was resized (it aligns itself again).
enum class TRpNotifyOperation { RecordPassed = 0, BandResized = 2 };

// Text measured as the engine measures it: the font at its size in points,
// unhinted, at the reference resolution, so that lines keep their height
// from the screen to the printer.
QFontMetricsF ReferenceMetrics(const QFont& font);
// The font to draw with on `device` for a run at `dpi` dots per inch.
QFont DeviceFont(const QFont& font, int dpi, const QPaintDevice& device);
// The height of a line of text, in pixels at the reference resolution.
qreal RpTextHeight(const QFont& font);
// The width of the text plus one pixel, at the reference resolution.
qreal RpTextWidth(const QFont& font, const QString& text);
// The words of a line wrapped at `width` reference pixels: a word goes to a
// new line when the line with the word and one space would be wider; a word
// wider than the width stands alone. Two spaces in a row make an empty word.
QStringList WrapLine(const QString& line, const QFontMetricsF& metrics, qreal width);
// A date and time by a mask of the old date patterns: d dd ddd dddd ddddd
// dddddd, m mm mmm mmmm (minutes after an hour), yy yyyy, h hh, n nn, s ss,
// z zzz, t tt, c, am/pm a/p ampm, "/" and ":" separators, quoted text.
QString FormatDateTimeMask(const QString& mask, const QDateTime& moment);

// Anything drawn on a band or on the report when it prints.
class TRpPrintable : public TRpControl {
public:
    TRpPrintable();

    bool Enabled = true;
    TRpFrame Frame;
    TRpPrintableSize Size;
    QFont Font;
    bool ParentFont = true;

    TAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TAlignment alignment);
    bool AlignToBand() const { return alignToBand_; }
    void SetAlignToBand(bool align);
    // Places the printable at the band's left, right or centre.
    void AlignIt();

    // The band's font (and through it the report's) unless a font of its own.
    QFont EffectiveFont() const;
    TRpReport* ParentReport() const;
    TRpCustomBand* ParentBand() const;
    bool Prepared() const { return prepared_; }

    void Prepare() override;
    void Unprepare() override;
    // Draws at the offsets (tenths of a millimetre) of its band.
    virtual void Print(int ofsX, int ofsY);
    virtual void RpNotify(TRpNotifyOperation operation);
    void SetZoom(int zoom) override;
    void SetUnits(TRpUnit units) { Size.SetUnits(units); }

protected:
    void ParentChanged() override;
    TRpPrinter* RunPrinter() const { return printer_; }
    // The device pixels the printable covers at its band's offsets.
    QRect DeviceRectAt(int ofsX, int ofsY) const;
    // True while the run draws pages (not only feeding an export filter).
    bool DrawsOutput() const;

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool alignToBand_ = false;
    bool prepared_ = false;
    TRpPrinter* printer_ = nullptr;
};

// A printable of text lines: the caption, or its Lines when the caption is
// empty, wrapped to its width and stretched over pages when asked.
class TRpCustomLabel : public TRpPrintable {
public:
    TRpCustomLabel();

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines);
    const QStringList& FormattedLines() const { return formattedLines_; }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool AutoStretch = false;
    bool WordWrap = true;
    bool Transparent = false;
    QColor Color = Qt::white;
    // May change the text just before it prints.
    std::function<void(TRpCustomLabel& sender, QString& value)> OnPrint;
    // Points; above 0 the font takes this size.
    void SetFontSize(int points);

    void SetAlignment(TAlignment alignment) override;
    virtual void FormatLines();
    void Print(int ofsX, int ofsY) override;

private:
    // The font at the run's resolution and the line height it gives.
    struct LineMetrics {
        QFont Font; // the printable's font the others were made from
        QFont DeviceFont;
        QFontMetricsF DeviceMetrics;
        int Dpi;
        int DeviceDpi;
        long double Height; // tenths of a millimetre
        qreal Ascent;       // device pixels
    };
    // What the formatted lines were made from.
    struct FormatKey {
        QString Caption;
        QStringList Lines;
        QFont Font;
        long double Width;
        bool AutoSize;
        bool WordWrap;
        bool operator==(const FormatKey&) const = default;
    };
    const LineMetrics& MetricsFor(const TRpPrinter& printer, const QPaintDevice& device);
    void PrintLines(long double x, long double y, long double width, long double height);
    void DrawLine(QPainter& canvas, const LineMetrics& metrics, const TRpPrinter& printer,
                  long double textX, long double lineTop, const QString& line);
    void FillBackground(QPainter& canvas, const TRpPrinter& printer, long double x, long double y,
                        long double width, long double height) const;

    QString caption_;
    QStringList lines_;
    QStringList formattedLines_;
    bool autoSize_ = true;
    bool resizing_ = false;
    std::optional<FormatKey> formattedFor_;
    std::optional<LineMetrics> metrics_;
};

// Fixed text.
class TRpLabel : public TRpCustomLabel {};

// The value of a field of a dataset, by the field's class and a mask.
class TRpDBText : public TRpCustomLabel {
public:
    TRpDataSet* DataSet = nullptr;
    // A float pattern for numbers ("#,0", "$,0.00", "0%"), a date pattern
    // for dates and times; string fields ignore it.
    QString Mask;

    const QString& DataField() const { return dataField_; }
    // Also shows the field's name as the caption.
    void SetDataField(const QString& dataField);

    void Prepare() override;
    void Unprepare() override;
    void Print(int ofsX, int ofsY) override;

private:
    QString FieldText() const;

    QString dataField_;
    int fieldIndex_ = -1;
};

// The value of an expression, with aggregates over the records of its level.
class TRpExpr : public TRpCustomLabel {
public:
    TRpExpr();

    QString Expression;
    QString Mask;
    bool ResetAfterPrint = false;
    // The report, or a sub-detail band whose records the aggregates count;
    // any other panel is ignored.
    TRpBasePanel* Master() const { return master_; }
    void SetMaster(TRpBasePanel* master);

    void Prepare() override;
    void Unprepare() override;
    void Print(int ofsX, int ofsY) override;
    void RpNotify(TRpNotifyOperation operation) override;

private:
    TRpEvaluator evaluator_;
    TRpBasePanel* master_ = nullptr;
};

enum class TRpSysDataType {
    rpsTime,
    rpsDate,
    rpsDateTime,
    rpsPageNumber,
    rpsReportTitle,
    rpsDetailCount,
    rpsDetailNo
};

// Text followed by a value of the run: the time, the date, the page number...
class TRpSysData : public TRpCustomLabel {
public:
    TRpSysData();

    TRpSysDataType Data = TRpSysDataType::rpsTime;
    QString Text;

    void Print(int ofsX, int ofsY) override;

private:
    QString SystemValue() const;
};

enum class TRpShapeType {
    rpsRectangle,
    rpsCircle,
    rpsVertLine,
    rpsHorLine,
    rpsTopAndBottom,
    rpsRightAndLeft
};

// Lines and shapes.
class TRpShape : public TRpPrintable {
public:
    TRpShape();

    TRpShapeType Shape = TRpShapeType::rpsRectangle;
    QPen Pen;
    QBrush Brush = QBrush(Qt::white);

    void Print(int ofsX, int ofsY) override;
};

} // namespace mobrivex
