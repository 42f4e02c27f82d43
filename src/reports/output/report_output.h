#pragma once

class QBrush;
class QColor;
class QFont;
class QPen;
class QString;

namespace mobrivex {

class TRpFrame;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

enum class TRpShapeType {
    rpsRectangle,
    rpsCircle,
    rpsVertLine,
    rpsHorLine,
    rpsTopAndBottom,
    rpsRightAndLeft
};

// An area of a page in Native units, tenths of a millimetre.
struct NativeRect {
    long double Left = 0;
    long double Top = 0;
    long double Width = 0;
    long double Height = 0;
};

// Where a report run puts what it prints. The report, its bands and their
// printables draw once into the run's output, in Native units: the printer
// paints everything on the page it has open (a recording for the preview's
// page store, or the printer's own page), an export filter takes the text
// runs and ignores the rest. The base takes nothing.
class ReportOutput {
public:
    ReportOutput() = default;
    virtual ~ReportOutput() = default;
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    // The run: its paper (Native) and the report's font first, then each
    // page begun and ended in turn, then the end.
    virtual void Start(int paperWidth, int paperHeight, const QFont& font);
    virtual void NewPage() {}
    virtual void EndPage() {}
    virtual void Finish() {}

    // True for an output that paints pages. Text inside a painted frame
    // starts past the frame's lines; an output that paints no frame gets
    // the text where the frame would stand.
    virtual bool PaintsPages() const { return false; }

    // A line of text: X is where the alignment anchors it (its left edge,
    // right edge or middle), Y the top of the line.
    virtual void TextOut(long double x, long double y, const QFont& font, const QColor& bgColor,
                         TAlignment alignment, const QString& text);
    virtual void FillRect(const NativeRect& area, const QColor& color);
    // The frame's chosen sides, inside the area.
    virtual void DrawFrame(const TRpFrame& frame, const NativeRect& area);
    virtual void DrawShape(TRpShapeType shape, const QPen& pen, const QBrush& brush,
                           const NativeRect& area);
};

} // namespace mobrivex
