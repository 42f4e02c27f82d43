#pragma once

#include <QByteArray>
#include <QPicture>
#include <QString>
#include <memory>

class QPainter;
class QRect;

namespace mobrivex {

// One prepared page: a QPicture recording of the page drawn at a reference
// resolution, with the page's size in pixels. Its bytes are a small header
// of ours (signature, size, resolution, length) and the recording.
class TRpMetafile {
public:
    static constexpr int HeaderSize = 24;
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    TRpMetafile(int width, int height, int dpi);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Dpi() const { return dpi_; }
    // Draw on it with a QPainter, as on any paint device.
    QPicture& Picture() { return picture_; }
    const QPicture& Picture() const { return picture_; }

    // Plays the page stretched over the target rectangle.
    void Draw(QPainter& painter, const QRect& target) const;

    QByteArray SaveToBytes() const;
    // The page of SaveToBytes; none for any other bytes.
    static std::unique_ptr<TRpMetafile> LoadFromBytes(const QByteArray& bytes);
    // Bytes that look like a page of the old program (a Windows metafile).
    static bool IsForeignMetafile(const QByteArray& bytes);

private:
    int width_;
    int height_;
    int dpi_;
    QPicture picture_;
};

} // namespace mobrivex
