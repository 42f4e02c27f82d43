#include "reports/output/text_metrics.h"

#include "platform/core/rounding.h"

#include <QImage>
#include <cstdlib>

namespace mobrivex {

namespace {

// The font at its size in points, unhinted, so that its metrics scale
// exactly from the reference resolution to any device.
QFont measuredFont(const QFont& font) {
    QFont measured(font);
    measured.setPointSizeF(RpFontPoints(font));
    measured.setHintingPreference(QFont::PreferNoHinting);
    return measured;
}

} // namespace

int FontSizePoints(const QFont& font) {
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return roundToInt(font.pixelSize() * 72.0 / RpReferenceDpi);
    return 0;
}

int RpFontPoints(const QFont& font) {
    const int points = FontSizePoints(font);
    return std::abs(points == 0 ? RpFallbackFontPoints : points);
}

const QPaintDevice& ReferenceDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = roundToInt(RpReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF ReferenceMetrics(const QFont& font) {
    return QFontMetricsF(measuredFont(font), &ReferenceDevice());
}

QFont DeviceFont(const QFont& font, int dpi, const QPaintDevice& device) {
    QFont sized = measuredFont(font);
    sized.setPointSizeF(RpFontPoints(font) * static_cast<double>(dpi) / device.logicalDpiY());
    return sized;
}

qreal RpTextHeight(const QFont& font) {
    return ReferenceMetrics(font).height();
}

qreal RpTextWidth(const QFont& font, const QString& text) {
    return ReferenceMetrics(font).horizontalAdvance(text) + 1;
}

} // namespace mobrivex
