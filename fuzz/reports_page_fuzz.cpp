// Mutates the drawing commands of prepared pages and fixes their length and
// checksum, so that damage reaches the command checks, and now and then the
// page's declared size and resolution: a page that loads must save back to
// the same bytes and draw, at its own size and as the preview shows it,
// within what a screen may spend; libFuzzer's -timeout bounds the time.
#include "page_fuzz_support.h"
#include "reports/pages/page_commands.h"
#include "reports/pages/page_recording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace mobrivex;

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr size_t headerSize = TRpMetafile::HeaderSize;

PageTally tally;

void drawSample(QPainter& p, int variant) {
    p.fillRect(QRectF(10, 10, 180, 20), QColor(230, 230, 250));
    p.setPen(QPen(Qt::darkBlue, 1 + variant, static_cast<Qt::PenStyle>(1 + variant % 5)));
    p.drawLine(10, 35, 190, 35);
    p.setBrush(QBrush(Qt::red, static_cast<Qt::BrushStyle>(variant % 15)));
    p.drawRect(QRectF(20, 40, 60, 30));
    p.drawEllipse(QRectF(100, 40, 60, 30));
    const QPointF triangle[] = {{20, 80}, {60, 120}, {20, 120}};
    p.drawPolygon(triangle, 3);
    p.drawPolyline(triangle, 3);
    p.drawPoints(triangle, 3);
    QPainterPath path;
    path.moveTo(100, 80);
    path.cubicTo(160, 80, 100, 120, 180, 120);
    p.setRenderHint(QPainter::Antialiasing, variant % 2);
    p.drawPath(path);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8 + variant);
    font.setBold(variant % 2);
    font.setUnderline(variant == 1);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(20, 150), QStringLiteral("Oil change %1").arg(variant));
    p.translate(5, 5);
    p.scale(1.5, 1.5);
    p.drawText(QPointF(20, 120), QStringLiteral("$1,234.56"));
}

void writeSeeds(const QString& folder) {
    QDir().mkpath(folder);
    // The sample drawn small on the largest page at the lowest and the
    // highest resolution: all of it where the preview shows the corner.
    const struct {
        int width, height, dpi;
    } sizes[] = {{200, 260, 96}, {200, 260, 96}, {5669, 5669, 72}, {188976, 100000, 2400}};
    for (int variant = 0; variant < 4; ++variant) {
        TRpMetafile page(sizes[variant].width, sizes[variant].height, sizes[variant].dpi);
        {
            QPainter painter(&page.Picture());
            drawSample(painter, variant);
        }
        QFile file(QDir(folder).filePath(QStringLiteral("page-%1").arg(variant)));
        if (!file.open(QIODevice::WriteOnly) || file.write(page.SaveToBytes()) < 0)
            std::abort();
    }
}

// Declares another size and resolution: around the resolutions taken and
// beyond, and sides from a pixel to just past the largest a page may have.
void redeclare(std::uint8_t* data, unsigned int seed) {
    const quint32 resolutions[] = {1, 71, 72, 96, 150, 300, 600, 1200, 2400, 2401, 100000};
    const quint32 dpi = resolutions[(seed >> 4) % std::size(resolutions)];
    const double largest = TRpMetafile::LargestSideMm / 25.4 * dpi;
    const auto side = [largest](unsigned int bits) {
        const double past = bits & 32 ? 1.001 : 1;
        return static_cast<quint32>(
            std::max(1.0, largest * std::pow(2.0, -double(bits % 24)) * past));
    };
    qToLittleEndian(side(seed >> 8), data + 8);
    qToLittleEndian(side(seed >> 16), data + 12);
    qToLittleEndian(dpi, data + 16);
}

// Makes the header tell the truth about the commands behind it.
void fixHeader(std::uint8_t* data, size_t size) {
    const QByteArray commands(reinterpret_cast<const char*>(data) + headerSize,
                              static_cast<qsizetype>(size - headerSize));
    qToLittleEndian(static_cast<quint32>(commands.size()), data + 20);
    qToLittleEndian(PageCommands::checksum(commands), data + 24);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startPageFuzzing(argc, argv, writeSeeds);
    // Fonts and their caches load once, here, so that no input is blamed for them.
    QImage image(64, 64, QImage::Format_ARGB32);
    TRpMetafile page(200, 260, 96);
    {
        QPainter painter(&page.Picture());
        drawSample(painter, 0);
    }
    QPainter painter(&image);
    page.Draw(painter, image.rect());
    return 0;
}

// Mostly the commands change, under a true header; now and then the declared
// size and resolution do, or anything does.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    if (size < headerSize || maxSize <= headerSize || seed % 16 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 16 == 1) {
        redeclare(data, seed);
        return size;
    }
    const size_t commands =
        LLVMFuzzerMutate(data + headerSize, size - headerSize, maxSize - headerSize);
    fixHeader(data, headerSize + commands);
    return headerSize + commands;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto page = TRpMetafile::LoadFromBytes(bytes);
    if (!page) {
        ++tally.refused;
        return 0;
    }
    if (page->SaveToBytes() != bytes)
        std::abort();
    // As the preview shows a page, in its corner and where the checksum
    // says; and at its own size.
    QElapsedTimer timer;
    timer.start();
    drawAsThePreviewShows(*page, 0, 0);
    const quint32 crc = qFromLittleEndian<quint32>(data + 24);
    drawAsThePreviewShows(*page, (crc & 0xFF) / 255.0, (crc >> 8 & 0xFF) / 255.0);
    if (page->Width() <= 2000 && page->Height() <= 2000) {
        QImage full(page->Width(), page->Height(), QImage::Format_ARGB32);
        QPainter painter(&full);
        page->Draw(painter, full.rect());
    }
    tally.drawnIn(timer.nsecsElapsed(), data, size);
    return 0;
}
