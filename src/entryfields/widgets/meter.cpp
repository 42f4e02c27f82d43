/*
 * Draws a percentage bar. MeterLayout turns a percent and the bar's size into the lengths of the
 * used part, the divider and the unused part, and paintEvent fills those spans inside an optional
 * two-pixel frame. The colour setters and SetPercent repaint only when the value actually changes;
 * the other setters always repaint. The caption is rebuilt on every percent change, so it matches
 * Percent.
 */
#include "entryfields/widgets/meter.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace mobrivex {

namespace {

// Below this many pixels the used part is left out. A used part is also kept at least this far
// short of the full length.
constexpr int SmallestUsedPart = 3;
constexpr int BorderWidth = 2;

QString percentText(int percent) {
    return QStringLiteral("%1%").arg(percent);
}

} // namespace

FldMeterLayout MeterLayout(int percent, const QSize& size, TMeterOrientation orientation) {
    FldMeterLayout layout;
    layout.length =
        std::max(0, orientation == TMeterOrientation::moVertical ? size.height() : size.width());
    // Shadow edges are two pixels thick only when both sides exceed 5 pixels, otherwise one.
    layout.shadow = size.width() > 5 && size.height() > 5 ? 2 : 1;
    // Example: a 196-pixel bar at 33% gives used = 64, unused = 196 - 64 - 1 = 131, and a divider
    // at 64. At 99% of 100 pixels, used 99 is cut to 97, leaving 2 unused pixels. At 1% of 200
    // pixels, used is 2, so the whole length is unused.
    const int used = std::clamp(percent, 0, 100) * layout.length / 100;
    if (used < SmallestUsedPart) {
        layout.unused = layout.length;
    } else if (used == layout.length) {
        layout.used = layout.length;
    } else {
        layout.used = std::min(used, layout.length - SmallestUsedPart);
        layout.unused = layout.length - layout.used - 1;
        layout.divider = true;
    }
    return layout;
}

// percent_ is declared before caption_, so the caption starts as "33%". The unused colours are
// read from the application palette once, here.
TFldCustomMeter::TFldCustomMeter(QWidget* parent)
    : TFldBase(parent), dividerColor_(Qt::black), usedColor_(0, 255, 0), usedShadow_(0, 128, 0),
      unusedColor_(QApplication::palette().color(QPalette::Base)),
      unusedShadow_(QApplication::palette().color(QPalette::Shadow)),
      caption_(percentText(percent_)) {
    resize(sizeHint());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TFldCustomMeter::setColor(QColor& member, const QColor& color) {
    if (member == color)
        return;
    member = color;
    update();
}

void TFldCustomMeter::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    update();
}

void TFldCustomMeter::SetDividerColor(const QColor& color) {
    setColor(dividerColor_, color);
}

void TFldCustomMeter::SetOrientation(TMeterOrientation orientation) {
    orientation_ = orientation;
    update();
}

void TFldCustomMeter::SetPercent(int percent) {
    // Negative values become 0 as well.
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_)
        return;
    percent_ = percent;
    caption_ = percentText(percent_);
    update();
}

void TFldCustomMeter::SetShowPercent(bool on) {
    showPercent_ = on;
    update();
}

void TFldCustomMeter::SetUsedColor(const QColor& color) {
    setColor(usedColor_, color);
}

void TFldCustomMeter::SetUsedShadow(const QColor& color) {
    setColor(usedShadow_, color);
}

void TFldCustomMeter::SetUnusedColor(const QColor& color) {
    setColor(unusedColor_, color);
}

void TFldCustomMeter::SetUnusedShadow(const QColor& color) {
    setColor(unusedShadow_, color);
}

QRect TFldCustomMeter::barRect() const {
    // A single border takes BorderWidth pixels on every side, which is the width of the sunken
    // panel that paintEvent draws.
    const int inset = borderStyle_ == TBorderStyle::bsSingle ? BorderWidth : 0;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TFldCustomMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (borderStyle_ == TBorderStyle::bsSingle)
        qDrawWinPanel(&painter, rect(), palette(), true);
    const QRect bar = barRect();
    const FldMeterLayout layout = MeterLayout(percent_, bar.size(), orientation_);
    const int s = layout.shadow;
    painter.translate(bar.topLeft());
    if (orientation_ == TMeterOrientation::moHorizontal) {
        const int h = bar.height();
        // The unused part starts one pixel past the used part when a divider sits between them,
        // and at 0 when there is no used part.
        const int unusedLeft = layout.used > 0 ? layout.used + (layout.divider ? 1 : 0) : 0;
        if (layout.used > 0) {
            painter.fillRect(0, 0, layout.used, h, usedColor_);
            painter.fillRect(0, 0, layout.used, s, usedShadow_);
            painter.fillRect(0, 0, s, h, usedShadow_);
        }
        if (layout.divider)
            painter.fillRect(layout.used, 0, 1, h, dividerColor_);
        if (layout.unused > 0) {
            painter.fillRect(unusedLeft, 0, layout.unused, h, unusedColor_);
            painter.fillRect(unusedLeft, 0, layout.unused, s, unusedShadow_);
        }
    } else {
        const int w = bar.width();
        // A vertical meter puts the unused part on top. For example, a 20-pixel bar at 50% gives
        // unused rows 0..8, the divider at row 9, and used rows 10..19, so the used part reaches
        // the bottom.
        const int usedTop = layout.unused > 0 ? layout.unused + (layout.divider ? 1 : 0) : 0;
        if (layout.unused > 0) {
            painter.fillRect(0, 0, w, layout.unused, unusedColor_);
            painter.fillRect(0, 0, w, s, unusedShadow_);
            painter.fillRect(0, 0, s, layout.unused, unusedShadow_);
        }
        if (layout.divider)
            painter.fillRect(0, layout.unused, w, 1, dividerColor_);
        if (layout.used > 0) {
            painter.fillRect(0, usedTop, w, layout.used, usedColor_);
            painter.fillRect(0, usedTop, s, layout.used, usedShadow_);
        }
    }
    if (showPercent_) {
        painter.setPen(palette().color(QPalette::WindowText));
        // The caption is centred over the whole bar and drawn last, so it lies over both parts.
        painter.drawText(QRect(QPoint(0, 0), bar.size()), Qt::AlignCenter, caption_);
    }
}

} // namespace mobrivex
