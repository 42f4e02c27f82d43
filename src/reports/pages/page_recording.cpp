#include "reports/pages/page_recording.h"

#include <QPainter>
#include <QRect>
#include <QtEndian>

namespace mobrivex {

namespace {

const char signature[4] = {'M', 'R', 'P', 'G'};
constexpr quint16 formatVersion = 1;
constexpr int maxSide = 1000000; // pixels; a metre at 25000 dpi
constexpr int maxDpi = 100000;

void putU16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

quint16 u16At(const QByteArray& in, int at) {
    return qFromLittleEndian<quint16>(in.constData() + at);
}

quint32 u32At(const QByteArray& in, int at) {
    return qFromLittleEndian<quint32>(in.constData() + at);
}

} // namespace

TRpMetafile::TRpMetafile(int width, int height, int dpi)
    : width_(width), height_(height), dpi_(dpi) {}

void TRpMetafile::Draw(QPainter& painter, const QRect& target) const {
    if (width_ <= 0 || height_ <= 0)
        return;
    // A picture plays at its own physical size on the device, scaled by the
    // device's resolution over the picture's: that scale is taken back out.
    const QPaintDevice* device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : picture_.logicalDpiX();
    const double dpiY = device ? device->logicalDpiY() : picture_.logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(static_cast<double>(target.width()) / width_ * picture_.logicalDpiX() / dpiX,
                  static_cast<double>(target.height()) / height_ * picture_.logicalDpiY() / dpiY);
    painter.drawPicture(0, 0, picture_);
    painter.restore();
}

QByteArray TRpMetafile::SaveToBytes() const {
    QByteArray out;
    out.append(signature, 4);
    putU16(out, formatVersion);
    putU16(out, HeaderSize);
    putU32(out, static_cast<quint32>(width_));
    putU32(out, static_cast<quint32>(height_));
    putU32(out, static_cast<quint32>(dpi_));
    putU32(out, picture_.size());
    out.append(picture_.data(), picture_.size());
    return out;
}

bool TRpMetafile::IsForeignMetafile(const QByteArray& bytes) {
    // An enhanced metafile opens with its header record (type 1) and " EMF" at 40.
    return bytes.size() >= 44 && u32At(bytes, 0) == 1 &&
           bytes.mid(40, 4) == QByteArrayLiteral(" EMF");
}

std::unique_ptr<TRpMetafile> TRpMetafile::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.size() < HeaderSize || !bytes.startsWith(QByteArray(signature, 4)) ||
        u16At(bytes, 4) != formatVersion || u16At(bytes, 6) != HeaderSize)
        return nullptr;
    const quint32 width = u32At(bytes, 8);
    const quint32 height = u32At(bytes, 12);
    const quint32 dpi = u32At(bytes, 16);
    const quint32 length = u32At(bytes, 20);
    if (width < 1 || width > maxSide || height < 1 || height > maxSide || dpi < 1 || dpi > maxDpi ||
        length != static_cast<quint32>(bytes.size() - HeaderSize))
        return nullptr;
    auto page = std::make_unique<TRpMetafile>(static_cast<int>(width), static_cast<int>(height),
                                              static_cast<int>(dpi));
    page->picture_.setData(bytes.constData() + HeaderSize, length);
    return page;
}

} // namespace mobrivex
