#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace mobrivex {

// The lines drawn round a band, the report or a printable.
class TRpFrame {
public:
    QColor Color = Qt::black;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    Qt::PenStyle Style = Qt::SolidLine;
    int Width = 1; // points

    bool AnyFrame() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
    // Device pixels of a line of `width` points at `factor` device pixels per
    // tenth of a millimetre; at least 1 for any width but 0.
    static int LineThickness(int width, long double factor);
    // Draws the chosen sides inside the rectangle, whose right() and bottom()
    // are its right and bottom edges in device pixels.
    void PaintIt(QPainter& canvas, const QRect& rect, long double xFactor,
                 long double yFactor) const;
};

} // namespace mobrivex
