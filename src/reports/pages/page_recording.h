#pragma once

#include "reports/pages/page_commands.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QRect;

namespace mobrivex {

class TRpMetafile;

// The paint device a page is drawn on: it keeps what is drawn as the page's
// drawing commands. Images are not kept (reports draw none), nor is
// clipping (reports clip nothing), nor drawing that lies farther than a page's
// width or height from the page.
class TRpPageCanvas : public QPaintDevice {
public:
    explicit TRpPageCanvas(TRpMetafile& page);
    ~TRpPageCanvas() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    TRpMetafile& page_;
    std::unique_ptr<Engine> engine_;
};

// What drawing a page on a screen did: the scale it was drawn at, as a share
// of the scale asked for (below 1 when a drawing at that scale would cost
// more than a screen may spend, and a smaller drawing was enlarged), and what
// the drawing cost.
struct ScreenDrawing {
    double share = 0; // 0: nothing drawn
    PageCommandReader::Spent spent;
};

// One prepared page: the drawing commands of the page drawn at a reference
// resolution, with the page's size in pixels. Its bytes are a small header
// of ours (signature, format, size, resolution, length, checksum) and the
// commands; loading checks them all before the page is taken.
class TRpMetafile {
public:
    static constexpr int HeaderSize = 28;
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;
    // The pages taken: no larger than a printer prints, at a resolution a
    // printer uses.
    static constexpr double LargestSideMm = 2000;
    static constexpr int MinDpi = 72;
    static constexpr int MaxDpi = 2400;

    TRpMetafile(int width, int height, int dpi);
    ~TRpMetafile();
    TRpMetafile(const TRpMetafile&) = delete;
    TRpMetafile& operator=(const TRpMetafile&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Dpi() const { return dpi_; }
    // Draw on it with a QPainter, as on any paint device.
    TRpPageCanvas& Picture() { return canvas_; }

    // Plays the page stretched over the target rectangle. Between slices of
    // its commands `between`, when given, is told the share played so far,
    // and stops the playing by answering false; false when it was stopped.
    bool Draw(QPainter& painter, const QRect& target,
              const std::function<bool(double played)>& between = {}) const;
    // Plays what shows of the page (the part of the target within `shown`),
    // stretched over the target, as a screen shows it: at the target's scale
    // when what shows costs no more than a screen may spend on a page, else
    // drawn at the largest scale that does and enlarged.
    ScreenDrawing DrawOnScreen(QPainter& painter, const QRect& target, const QRect& shown) const;
    // The same page, its commands shared rather than read and checked again.
    std::unique_ptr<TRpMetafile> Copy() const;

    QByteArray SaveToBytes() const;
    // The page of SaveToBytes; none for any other bytes.
    static std::unique_ptr<TRpMetafile> LoadFromBytes(const QByteArray& bytes);
    // A page of these drawing commands, checked as a loaded page's are; none
    // when they or the page's size fail.
    static std::unique_ptr<TRpMetafile> FromCommands(int width, int height, int dpi,
                                                     const QByteArray& commands);
    // Bytes that look like a page of the old program (a Windows metafile).
    static bool IsForeignMetafile(const QByteArray& bytes);

private:
    friend class TRpPageCanvas;

    // The largest share of the scale asked (the view at share 1) at which
    // what shows costs no more than a screen may spend: 1 or a step down; 0
    // when none does.
    double ShareThatFits(const std::function<ScreenView(double share)>& viewAt) const;

    int width_;
    int height_;
    int dpi_;
    QByteArray commands_;
    TRpPageCanvas canvas_;
    // The view asked for last and the share that fitted it, so that painting
    // the same view again does not check the whole page again.
    struct Fitted {
        ScreenView asked;
        double share;
    };
    mutable std::optional<Fitted> fitted_;
};

} // namespace mobrivex
