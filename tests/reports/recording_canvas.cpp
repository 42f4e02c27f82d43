/*
 * Two recorders for tests of report output. RecordingCanvas is an export filter that turns each
 * text output into one line of page, y, x, an optional alignment word and the text.
 * TextRecordingDevice is a QPaintDevice whose private engine stores the text items and filled
 * rectangles painted on it and ignores all other drawing. PageTexts draws one prepared page on
 * such a device and hands back the texts in drawing order.
 */
#include "recording_canvas.h"

#include "platform/core/rounding.h"
#include "reports/output/text_metrics.h"
#include "reports/pages/page_recording.h"

#include <QPaintEngine>
#include <QPainter>

namespace mobrivex::test {

namespace {

// The value is rounded to tenths with ties to even and printed with up to 12 significant digits,
// so whole values lose their ".0". For example 150.25 becomes 1502.5, then 1502, then "150.2", and
// 150.0 prints as "150".
QString tenths(long double value) {
    return QString::number(static_cast<double>(roundHalfEven(value * 10) / 10), 'g', 12);
}

} // namespace

// Each run starts again from page 0 with no lines. Since NewPage adds one, texts on the first page
// read "p1".
void RecordingCanvas::Start(int, int, const QFont&) {
    page_ = 0;
    lines_.clear();
}

void RecordingCanvas::TextOut(long double x, long double y, const QFont&, const QColor&,
                              TAlignment alignment, const QString& text) {
    // Every alignment other than right and centre, left included, adds no word.
    const char* anchor = alignment == TAlignment::taRightJustify ? " right"
                         : alignment == TAlignment::taCenter     ? " centre"
                                                                 : "";
    // The page fills %1 first. The other four values then go in with a single multi-argument arg
    // call, so a "%" in the text is not substituted a second time.
    lines_ << QStringLiteral("p%1 y=%2 x=%3%4 %5")
                  .arg(page_)
                  .arg(tenths(y), tenths(x), QLatin1String(anchor), text);
}

// Declaring every feature keeps QPainter from emulating operations itself, so drawing calls reach
// these overrides.
class TextRecordingDevice::Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // The point is mapped through the painter's combined transform, so it is recorded in device
    // pixels; it is the text's baseline.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts << Text{painter()->combinedTransform().map(p), item.text()};
    }
    // Each rectangle is stored with the current brush colour. The integer overload turns its
    // rectangles into QRectF, so both overloads record alike.
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            fills << Fill{QRectF(rects[i]), painter()->brush().color()};
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            fills << Fill{rects[i], painter()->brush().color()};
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Text> texts;
    QList<Fill> fills;
};

TextRecordingDevice::TextRecordingDevice(int width, int height)
    : engine_(std::make_unique<Engine>()), width_(width), height_(height) {}

// Defaulted here, where Engine is a complete type, so the unique_ptr can delete it.
TextRecordingDevice::~TextRecordingDevice() = default;

// Every painter opened on this device draws through the same engine, so recordings from several
// painters pile up in one list.
QPaintEngine* TextRecordingDevice::paintEngine() const {
    return engine_.get();
}

const QList<TextRecordingDevice::Text>& TextRecordingDevice::Texts() const {
    return engine_->texts;
}

const QList<TextRecordingDevice::Fill>& TextRecordingDevice::Fills() const {
    return engine_->fills;
}

// Logical and physical resolution both report RpReferenceDpi, so fonts and page units map to
// pixels at that one resolution. The size is the one given to the constructor.
int TextRecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return RpReferenceDpi;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

// painter.end() closes the painting on the device before the recorded texts are copied out and
// returned.
QList<TextRecordingDevice::Text> PageTexts(const TRpMetafile& page) {
    TextRecordingDevice device(page.Width(), page.Height());
    QPainter painter(&device);
    page.Draw(painter, QRect(0, 0, page.Width(), page.Height()));
    painter.end();
    return device.Texts();
}

} // namespace mobrivex::test
