#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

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

// A font's metrics, and the advances of the characters it has measured,
// for telling that a text fits without laying it out: laying out (shaping)
// is the costly part of measuring, and most texts fit with room to spare.
class RpFontMeasure {
public:
    // The font measured on the device.
    RpFontMeasure(const QFont& font, const QPaintDevice* device);

    const QFontMetricsF& Metrics() const { return metrics_; }
    // The metrics' line height, kept.
    qreal Height() const { return height_; }
    // A width no text can exceed once laid out: the characters' own
    // advances plus room for kerning between each pair. None for a text
    // whose characters lay out other than one after another (controls,
    // tabs, combining marks, scripts beyond Latin).
    std::optional<qreal> WidthBound(QStringView text);
    bool SurelyFits(QStringView text, qreal width);
    // Where the text's glyphs can mark, from its pen position on the
    // baseline; none where WidthBound has none.
    std::optional<QRectF> InkBound(QStringView text);

private:
    // Latin, Latin-1 and the Latin extensions.
    static constexpr int Measured = 0x300;
    struct CharMeasure {
        qreal Advance = -1;
        std::optional<QRectF> Ink;
    };
    // The character's measure, or none for one that does not simply follow
    // the one before it.
    CharMeasure* Measure(QChar c);

    QFontMetricsF metrics_;
    qreal height_;
    bool simple_;
    qreal slack_;
    std::array<CharMeasure, Measured> chars_;
};

// The measure of a font at the reference resolution, made once per font
// and kept.
RpFontMeasure& ReferenceMeasure(const QFont& font);
const QFontMetricsF& ReferenceMetrics(const QFont& font);
// The font to draw with on `device` for a page of `dpi` dots per inch.
QFont DeviceFont(const QFont& font, int dpi, const QPaintDevice& device);
// A device of the reference resolution, for measuring where no page is drawn.
const QPaintDevice& ReferenceDevice();

// The height of a line of text, in pixels at the reference resolution.
qreal RpTextHeight(const QFont& font);
// The width of the text plus one pixel, at the reference resolution.
qreal RpTextWidth(const QFont& font, const QString& text);

} // namespace mobrivex
