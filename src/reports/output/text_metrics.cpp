#include "reports/output/text_metrics.h"

#include "platform/core/rounding.h"

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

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

// Kerning in common fonts moves a pair apart by at most a sixteenth of the
// line height; twice that is allowed for.
constexpr qreal KerningShare = 1.0 / 8;

RpFontMeasure::RpFontMeasure(const QFont& font, const QPaintDevice* device)
    : metrics_(font, device), height_(metrics_.height()), slack_(height_ * KerningShare) {
    // Spacing and capitals change what a line lays out to.
    simple_ = font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
              font.capitalization() == QFont::MixedCase;
}

RpFontMeasure::CharMeasure* RpFontMeasure::Measure(QChar c) {
    const char16_t code = c.unicode();
    if (!simple_ || code >= Measured || code < 0x20 || (code >= 0x7f && code < 0xa0))
        return nullptr;
    CharMeasure& measure = chars_[code];
    if (measure.Advance < 0)
        measure.Advance = metrics_.horizontalAdvance(c);
    return &measure;
}

std::optional<qreal> RpFontMeasure::WidthBound(QStringView text) {
    qreal width = 0;
    for (const QChar c : text) {
        const CharMeasure* measure = Measure(c);
        if (!measure)
            return std::nullopt;
        width += measure->Advance + slack_;
    }
    return width;
}

bool RpFontMeasure::SurelyFits(QStringView text, qreal width) {
    const std::optional<qreal> bound = WidthBound(text);
    return bound && *bound <= width;
}

// Kerning moves a glyph by less than the slack of each character before it:
// no glyph lies right of where it would with the slack, nor left of the
// start by more than one slack.
std::optional<QRectF> RpFontMeasure::InkBound(QStringView text) {
    qreal left = 0;
    qreal right = 0;
    qreal top = 0;
    qreal bottom = 0;
    qreal pen = 0;
    for (const QChar c : text) {
        CharMeasure* measure = Measure(c);
        if (!measure)
            return std::nullopt;
        if (!measure->Ink)
            measure->Ink = metrics_.boundingRect(c);
        const QRectF& glyph = *measure->Ink;
        left = std::min(left, pen + glyph.left());
        right = std::max(right, pen + glyph.right());
        top = std::min(top, glyph.top());
        bottom = std::max(bottom, glyph.bottom());
        pen += measure->Advance + slack_;
    }
    return QRectF(QPointF(left - slack_, top), QPointF(right, bottom));
}

RpFontMeasure& ReferenceMeasure(const QFont& font) {
    struct Known {
        QFont Font;
        std::unique_ptr<RpFontMeasure> Measure;
    };
    // The program's reports use a handful of fonts: each is kept.
    thread_local std::vector<Known> known;
    for (Known& entry : known) {
        if (entry.Font == font)
            return *entry.Measure;
    }
    known.push_back(
        {font, std::make_unique<RpFontMeasure>(measuredFont(font), &ReferenceDevice())});
    return *known.back().Measure;
}

const QFontMetricsF& ReferenceMetrics(const QFont& font) {
    return ReferenceMeasure(font).Metrics();
}

QFont DeviceFont(const QFont& font, int dpi, const QPaintDevice& device) {
    QFont sized = measuredFont(font);
    sized.setPointSizeF(RpFontPoints(font) * static_cast<double>(dpi) / device.logicalDpiY());
    return sized;
}

qreal RpTextHeight(const QFont& font) {
    return ReferenceMeasure(font).Height();
}

qreal RpTextWidth(const QFont& font, const QString& text) {
    return ReferenceMetrics(font).horizontalAdvance(text) + 1;
}

} // namespace mobrivex
