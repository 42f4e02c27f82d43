#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPaintDevice;

// How the engine measures text: every font at its size in points, unhinted,
// on a device of a fixed reference resolution, so that a line keeps its
// height and width from the screen to any printer, with or without a screen.
namespace mobrivex {

// The reference resolution, dots per inch.
constexpr int RpReferenceDpi = 96;

// The size taken for a font that has none.
constexpr int RpFallbackFontPoints = 10;

// A font's size in whole points (from its pixel size at the reference
// resolution when it has one); 0 when it has none.
int FontSizePoints(const QFont& font);
// The points the engine measures a font at: the absolute value of its size,
// or the fallback when it has none.
int RpFontPoints(const QFont& font);

QFontMetricsF ReferenceMetrics(const QFont& font);
// The font to draw with on `device` for a page of `dpi` dots per inch.
QFont DeviceFont(const QFont& font, int dpi, const QPaintDevice& device);
// A device of the reference resolution, for measuring where no page is drawn.
const QPaintDevice& ReferenceDevice();

// The height of a line of text, in pixels at the reference resolution.
qreal RpTextHeight(const QFont& font);
// The width of the text plus one pixel, at the reference resolution.
qreal RpTextWidth(const QFont& font, const QString& text);

} // namespace mobrivex
