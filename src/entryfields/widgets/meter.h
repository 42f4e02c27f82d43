#pragma once

#include "entryfields/widgets/entry_field.h"
#include "entryfields/widgets/field_controller.h"

#include <QColor>
#include <QSize>

namespace mobrivex {

enum class TMeterOrientation : unsigned char { moHorizontal, moVertical };

// Where the parts of a meter lie along its length (the width of a
// horizontal meter, the height of a vertical one). A horizontal meter fills
// from the left, a vertical one from the bottom; a one-pixel divider stands
// between the used and unused parts when both show.
struct FldMeterLayout {
    int length = 0;
    int used = 0;         // 0: no used part
    int unused = 0;       // 0: no unused part
    bool divider = false; // at `used` from the left, or `unused` from the top
    int shadow = 1;       // the width of the parts' shadow edges
};
// A used part shorter than 3 pixels is not drawn, and one short of the whole
// length by less than 3 is shortened so that the unused part stays visible.
FldMeterLayout MeterLayout(int percent, const QSize& size, TMeterOrientation orientation);

// A percentage bar, custom painted: the used part in UsedColor with a shadow
// edge, a divider, the unused part in UnusedColor; with ShowPercent the
// percentage centred over it.
class TFldCustomMeter : public TFldBase {
    Q_OBJECT
public:
    explicit TFldCustomMeter(QWidget* parent = nullptr);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    QColor DividerColor() const { return dividerColor_; }
    void SetDividerColor(const QColor& color);
    TMeterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TMeterOrientation orientation);
    // 0 .. 100; more is taken as 100.
    int Percent() const { return percent_; }
    void SetPercent(int percent);
    bool ShowPercent() const { return showPercent_; }
    void SetShowPercent(bool on);
    QColor UsedColor() const { return usedColor_; }
    void SetUsedColor(const QColor& color);
    QColor UsedShadow() const { return usedShadow_; }
    void SetUsedShadow(const QColor& color);
    QColor UnusedColor() const { return unusedColor_; }
    void SetUnusedColor(const QColor& color);
    QColor UnusedShadow() const { return unusedShadow_; }
    void SetUnusedShadow(const QColor& color);
    // The percentage as text: "33%".
    const QString& Caption() const { return caption_; }

    QSize sizeHint() const override { return {200, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setColor(QColor& member, const QColor& color);
    QRect barRect() const;

    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    QColor dividerColor_;
    TMeterOrientation orientation_ = TMeterOrientation::moHorizontal;
    int percent_ = 33;
    bool showPercent_ = false;
    QColor usedColor_;
    QColor usedShadow_;
    QColor unusedColor_;
    QColor unusedShadow_;
    QString caption_;
};

class TFldMeter : public TFldCustomMeter {
    Q_OBJECT
public:
    using TFldCustomMeter::TFldCustomMeter;
};

} // namespace mobrivex
