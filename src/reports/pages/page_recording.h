#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QString>
#include <memory>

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

// One prepared page: the drawing commands of the page drawn at a reference
// resolution, with the page's size in pixels. Its bytes are a small header
// of ours (signature, format, size, resolution, length, checksum) and the
// commands; loading checks them all before the page is taken.
class TRpMetafile {
public:
    static constexpr int HeaderSize = 28;
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    TRpMetafile(int width, int height, int dpi);
    ~TRpMetafile();
    TRpMetafile(const TRpMetafile&) = delete;
    TRpMetafile& operator=(const TRpMetafile&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Dpi() const { return dpi_; }
    // Draw on it with a QPainter, as on any paint device.
    TRpPageCanvas& Picture() { return canvas_; }

    // Plays the page stretched over the target rectangle.
    void Draw(QPainter& painter, const QRect& target) const;

    QByteArray SaveToBytes() const;
    // The page of SaveToBytes; none for any other bytes.
    static std::unique_ptr<TRpMetafile> LoadFromBytes(const QByteArray& bytes);
    // A page of these drawing commands, checked as a loaded page's are; none
    // when they fail.
    static std::unique_ptr<TRpMetafile> FromCommands(int width, int height, int dpi,
                                                     const QByteArray& commands);
    // Bytes that look like a page of the old program (a Windows metafile).
    static bool IsForeignMetafile(const QByteArray& bytes);

private:
    friend class TRpPageCanvas;

    int width_;
    int height_;
    int dpi_;
    QByteArray commands_;
    TRpPageCanvas canvas_;
};

} // namespace mobrivex
