// Loads any bytes as a page file; a file that is taken must give every page
// back, the first as it was kept from the load, and play it as the preview
// shows it, within what a screen may spend.
#include "page_fuzz_support.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/page_stream.h"
#include "reports/pages/prepared_pages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace mobrivex;

namespace {

QString scratchFile() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("fuzz.RPP"));
}

void writeFile(const QString& path, const char* data, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data, size) != size)
        std::abort();
}

std::unique_ptr<TRpMetafile> samplePage(int number, int width = 200, int height = 260,
                                        int dpi = 96) {
    auto page = std::make_unique<TRpMetafile>(width, height, dpi);
    QPainter painter(&page->Picture());
    painter.drawRect(5, 5, 190, 250);
    painter.drawText(10, 20, QStringLiteral("Page %1").arg(number));
    painter.drawLine(10, 30, 190, 30);
    return page;
}

void writeSeeds(const QString& folder) {
    QDir().mkpath(folder);
    for (bool compressed : {false, true}) {
        for (int pages : {1, 3}) {
            TRpPageList list;
            list.SetStream(std::make_unique<TRpStream>(TRpPageList::PreviewMemoryLimit));
            list.SetCompression(compressed);
            // Pages of a report, then the largest at the lowest and the
            // highest resolution, the drawing in their corner.
            for (int n = 1; n <= pages; ++n)
                list.AddPage(n == 2   ? *samplePage(n, 5669, 5669, 72)
                             : n == 3 ? *samplePage(n, 188976, 188976, 2400)
                                      : *samplePage(n));
            list.WriteHeader();
            if (!list.SaveToFile(QDir(folder).filePath(
                    QStringLiteral("seed-%1-%2.RPP").arg(pages).arg(compressed))))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startPageFuzzing(argc, argv, writeSeeds);
    // Fonts and their caches load once, here, so that no input is blamed for them.
    QImage image(32, 32, QImage::Format_ARGB32);
    QPainter painter(&image);
    samplePage(1)->Draw(painter, QRect(0, 0, 32, 32));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = scratchFile();
    writeFile(path, reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    TRpPageList list;
    if (const Result<> taken = list.LoadFromFile(path); !taken) {
        if (taken.failure().text.isEmpty())
            std::abort();
        return 0;
    }
    const auto kept = list.GetPage(1);
    if (!kept)
        std::abort();
    const QByteArray first = kept->SaveToBytes();
    for (int n : {list.PageCount(), 1, list.PageCount() / 2 + 1}) {
        const auto page = list.GetPage(n);
        if (!page || (n == 1 && page->SaveToBytes() != first))
            std::abort();
        drawAsThePreviewShows(*page, 0, 0);
    }
    return 0;
}
