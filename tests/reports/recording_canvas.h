#pragma once

#include "reports/output/export_filter.h"

#include <QColor>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <memory>

namespace mobrivex {
class TRpMetafile;
}

namespace mobrivex::test {

// Records every text run a report run puts on its pages, with the page and
// the position in tenths of a millimetre: "p1 y=150 x=100 Title".
class RecordingCanvas : public TRpExportFilter {
public:
    RecordingCanvas() : TRpExportFilter(QString()) {}

    void Start(int paperWidth, int paperHeight, const QFont& font) override;
    void NewPage() override { ++page_; }
    void TextOut(long double x, long double y, const QFont& font, const QColor& bgColor,
                 TAlignment alignment, const QString& text) override;

    const QStringList& Lines() const { return lines_; }
    QString Dump() const { return lines_.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

private:
    int page_ = 0;
    QStringList lines_;
};

// A paint device that keeps the text drawn on it, with its baseline
// position in device pixels: what a prepared page shows; and the
// rectangles filled on it.
class TextRecordingDevice : public QPaintDevice {
public:
    struct Text {
        QPointF Position;
        QString Value;
    };
    struct Fill {
        QRectF Area;
        QColor Color;
        bool operator==(const Fill&) const = default;
    };

    TextRecordingDevice(int width, int height);
    ~TextRecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    const QList<Text>& Texts() const;
    const QList<Fill>& Fills() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
    int width_;
    int height_;
};

// The texts of a prepared page, in the order they were drawn.
QList<TextRecordingDevice::Text> PageTexts(const TRpMetafile& page);

} // namespace mobrivex::test
