#pragma once

#include "reports/engine/expression_evaluator.h"
#include "reports/engine/report_panel.h"
#include "reports/engine/units.h"
#include "reports/output/report_output.h"
#include "reports/output/text_metrics.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mobrivex {

class TRpCustomBand;
class TRpReport;

// What a printable is told: a record passed (its aggregates take it), or
// its band was resized (it aligns itself again).
enum class TRpNotifyOperation { RecordPassed = 0, BandResized = 2 };

// The words of a line wrapped at `width` pixels of the reference metrics: a
// word goes to a new line when the line with the word and one space would
// be wider; a word wider than the width stands alone. Two spaces in a row
// make an empty word.
QStringList WrapLine(const QString& line, RpFontMeasure& measure, qreal width);

// Anything drawn on a band or on the report when it prints: it draws once,
// into the run's output (the printer's page or an export filter).
class TRpPrintable : public TRpControl {
public:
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
    const QFont& EffectiveFont() const;
    TRpReport* ParentReport() const;
    TRpCustomBand* ParentBand() const;
    bool Prepared() const { return prepared_; }

    // Takes the run's output.
    void Prepare() override;
    void Unprepare() override;
    // Draws at the offsets (tenths of a millimetre) of its band.
    virtual void Print(int ofsX, int ofsY);
    virtual void RpNotify(TRpNotifyOperation operation);
    void SetZoom(int zoom) override;
    void SetUnits(TRpUnit units) { Size.SetUnits(units); }

protected:
    void ParentChanged() override;
    // Where the run's printing goes; none outside a run.
    ReportOutput* RunOutput() const { return output_; }
    // The area the printable covers at its band's offsets.
    NativeRect AreaAt(int ofsX, int ofsY) const;

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool alignToBand_ = false;
    // The parent by its kind, taken when it changes: asked for on every
    // printing.
    TRpCustomBand* parentBand_ = nullptr;
    TRpReport* parentReport_ = nullptr;
    bool prepared_ = false;
    ReportOutput* output_ = nullptr;
};

// A printable of text lines: the caption, or its Lines when the caption is
// empty, wrapped to its width and stretched over pages when asked.
class TRpCustomLabel : public TRpPrintable {
public:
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
    // The height of a line of the font, kept for the font it was made from.
    struct LineHeight {
        QFont Font;
        long double Height; // tenths of a millimetre
    };
    // What the formatted lines were made from.
    struct FormatKey {
        QString Caption;
        QStringList Lines;
        QFont Font;
        long double Width;
        bool AutoSize;
        bool WordWrap;
    };
    // The font's line height: the same on every device.
    long double LineHeightOf(const QFont& font);
    void PrintLines(ReportOutput& output, NativeRect area);

    QString caption_;
    QStringList lines_;
    QStringList formattedLines_;
    bool autoSize_ = true;
    bool resizing_ = false;
    std::optional<FormatKey> formattedFor_;
    std::optional<LineHeight> lineHeight_;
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
    TRpSysDataType Data = TRpSysDataType::rpsTime;
    QString Text;

    void Print(int ofsX, int ofsY) override;

private:
    QString SystemValue() const;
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
