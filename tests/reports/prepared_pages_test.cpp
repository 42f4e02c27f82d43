/*
 * Tests for the prepared-page store, its spilling stream and its file format. TRpPageList pages
 * are built from TRpMetafile drawings and written through a TRpStream, which the tests expect to
 * move from memory to a temporary file once a size limit is passed. Saved files are checked byte
 * by byte against a layout: a header, then one record per page made of the page number, a forward
 * link, the page block and a back link. Loading is fed damaged, hand-made and non-regular files,
 * and every refused load must leave the pages already held in place.
 */
#include "faulty_disk.h"
#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "reports/pages/compression.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/page_stream.h"
#include "reports/pages/prepared_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mobrivex;

namespace {

// A Letter page at the reference resolution with a few text lines; `lines`
// makes it as large as wanted.
std::unique_ptr<TRpMetafile> makePage(int number, int lines = 3) {
    // 816 by 1056 at 96 per inch is 8.5 by 11 inches. Pages that differ only in `number` differ in
    // their bytes, so a page read back can be matched to the one written.
    auto page = std::make_unique<TRpMetafile>(816, 1056, 96);
    QPainter painter(&page->Picture());
    painter.drawRect(10, 10, 796, 1036);
    for (int i = 0; i < lines; ++i)
        painter.drawText(20, 30 + i * 12, QStringLiteral("Page %1 line %2").arg(number).arg(i));
    painter.end();
    return page;
}

QByteArray bytesOfPage(int number, int lines = 3) {
    // Used as the expected bytes: comparisons only hold if SaveToBytes gives the same output for
    // two pages drawn alike.
    return makePage(number, lines)->SaveToBytes();
}

// A store of `count` pages with its header written, as a finished run leaves it.
std::unique_ptr<TRpPageList> makeStore(int count, bool compressed, qint64 memoryLimit = 1 << 20,
                                       int lines = 3) {
    auto store = std::make_unique<TRpPageList>();
    // Below `memoryLimit` the stream stays in memory. A smaller limit forces a spill to a
    // temporary file.
    store->SetStream(std::make_unique<TRpStream>(memoryLimit));
    store->SetCompression(compressed);
    for (int n = 1; n <= count; ++n)
        store->AddPage(*makePage(n, lines));
    // Without this the header's page count is not written. The layout tests read it at offset 8.
    store->WriteHeader();
    return store;
}

QByteArray streamBytes(TRpStream& stream) {
    QByteArray bytes;
    // CopyTo hands the stream over in blocks, so the whole content is collected whether it sits in
    // memory or in a spilled file.
    stream.CopyTo([&](QByteArrayView block) { bytes += block; });
    return bytes;
}

qint32 i32At(const QByteArray& bytes, qint64 at) {
    // Every integer field in the format is read as little-endian, whatever the host order.
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

void putI32(QByteArray& bytes, qint64 at, qint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

QByteArray i32Bytes(qint32 value) {
    QByteArray b(4, '\0');
    putI32(b, 0, value);
    return b;
}

// A page file written by hand: the header and one record per data block
// (for a compressed file each block holds the byte count and the code).
QByteArray handMadeFile(const QList<QByteArray>& blocks, bool compressed) {
    // The buffer starts zeroed, so the header fields left unset stay 0, as the layout test expects
    // of a store written by the program.
    QByteArray file(TRpPageList::HeaderSize, '\0');
    qToLittleEndian<quint16>(3, file.data());
    qToLittleEndian<quint16>(207, file.data() + 2);
    putI32(file, 8, static_cast<qint32>(blocks.size()));
    file[21] = compressed ? 1 : 0;
    for (int i = 0; i < blocks.size(); ++i) {
        const qint64 start = file.size();
        // A record at `start` is laid out as number, forward link, block, back link, and takes 12
        // bytes besides the block. For example, a first block of 10 bytes at 124 gets link 146,
        // and its back link is 124.
        file += i32Bytes(i + 1) + i32Bytes(static_cast<qint32>(start + 12 + blocks[i].size())) +
                blocks[i] + i32Bytes(static_cast<qint32>(start));
    }
    return file;
}

class PageFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QString saved(int count, bool compressed) {
        const QString path =
            dir.filePath(QStringLiteral("report%1%2.RPP").arg(count).arg(compressed));
        const Result<> written = makeStore(count, compressed)->SaveToFile(path);
        EXPECT_TRUE(written) << written.failure().text.toStdString();
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST(RpPageList, OnePageStoreLayout) {
    // The clock is fixed while this object lives, so the stamp in the header can be compared
    // exactly with `Clock::now()` below.
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    auto store = makeStore(1, false);
    const QByteArray bytes = streamBytes(*store->Stream());
    const QByteArray page = bytesOfPage(1);

    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData()), 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 2), 207);
    EXPECT_EQ(i32At(bytes, 8), 1);
    double written = 0;
    // The day count is copied out as a raw double in host order, at bytes 12 to 19.
    std::memcpy(&written, bytes.constData() + 12, 8);
    EXPECT_DOUBLE_EQ(written, toDayCount(Clock::now()));
    EXPECT_EQ(bytes.at(21), 0);
    for (int unset : {4, 5, 6, 7, 20})
        EXPECT_EQ(bytes.at(unset), 0) << unset;
    // Bytes 22 up to the first record at 124 are all expected to be zero.
    EXPECT_EQ(bytes.mid(22, 102), QByteArray(102, '\0'));

    // The first record starts at 124 and its forward link is the stream's end.
    EXPECT_EQ(i32At(bytes, 124), 1);
    // With one page the forward link equals the file size, 124 + 12 + page size, since no record
    // follows.
    EXPECT_EQ(i32At(bytes, 128), bytes.size());
    EXPECT_EQ(bytes.mid(132, page.size()), page);
    // The last four bytes are the back link to the record's own start.
    EXPECT_EQ(i32At(bytes, bytes.size() - 4), 124);
    EXPECT_EQ(bytes.size(), 124 + 12 + page.size());
}

TEST(RpPageList, CompressedRecordHoldsTheCountAndTheCode) {
    auto store = makeStore(1, true);
    const QByteArray bytes = streamBytes(*store->Stream());
    const QByteArray page = bytesOfPage(1);
    EXPECT_EQ(bytes.at(21), 1);
    // In a compressed record the first four bytes of the block hold the page's uncompressed size,
    // not the size of the code.
    EXPECT_EQ(i32At(bytes, 132), page.size());

    TRpStream expected(1 << 20);
    // The expected code is built by passing the same page bytes one at a time through a fresh
    // coder. The page's code lies between offset 136 and the final 4-byte back link, hence the
    // length `size - 140`.
    TRpCompress coder(true, expected);
    for (char c : page)
        coder.Encode(static_cast<quint8>(c));
    coder.Finish();
    EXPECT_EQ(bytes.mid(136, bytes.size() - 140), streamBytes(expected));
}

TEST(RpPageList, PagesAreReadInAnyOrder) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        auto store = makeStore(5, compressed);
        // The order is mixed and pages repeat, so reading a page must not rely on the page read
        // just before it.
        for (int n : {3, 1, 2, 5, 4, 2, 4, 3}) {
            const auto page = store->GetPage(n);
            ASSERT_NE(page, nullptr) << n;
            EXPECT_EQ(page->SaveToBytes(), bytesOfPage(n)) << n;
        }
        // Page numbers start at 1, so both 0 and count + 1 are out of range and give null.
        EXPECT_EQ(store->GetPage(0), nullptr);
        EXPECT_EQ(store->GetPage(6), nullptr);
    }
}

TEST(RpPageList, AListWithoutPagesWritesItsHeaderAndSeeksNowhere) {
    TRpPageList list;
    EXPECT_FALSE(list.SeekToPage(1));
    list.SeekToFirst();
    list.SeekToLast();
    // The test expects WriteHeader to create a stream even with no pages. The result is a bare
    // header with a count of 0.
    list.WriteHeader(); // a run that ended before its first page
    ASSERT_NE(list.Stream(), nullptr);
    const QByteArray bytes = streamBytes(*list.Stream());
    EXPECT_EQ(bytes.size(), TRpPageList::HeaderSize);
    EXPECT_EQ(i32At(bytes, 8), 0);
    for (int n : {0, 1, -1})
        EXPECT_FALSE(list.SeekToPage(n)) << n;
    EXPECT_EQ(list.GetPage(1), nullptr);
}

TEST(RpPageList, PagesCanBeReadWhileTheRunAddsThem) {
    TRpPageList store;
    // No header is written here. Each page must be readable as soon as the next one is added, and
    // the last page once the loop ends.
    store.SetStream(std::make_unique<TRpStream>(TRpPageList::PreviewMemoryLimit));
    for (int n = 1; n <= 4; ++n) {
        store.AddPage(*makePage(n));
        const auto page = store.GetPage(n == 1 ? 1 : n - 1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->SaveToBytes(), bytesOfPage(n == 1 ? 1 : n - 1));
    }
    EXPECT_EQ(store.GetPage(4)->SaveToBytes(), bytesOfPage(4));
}

TEST(RpPageList, SpillsToATemporaryFileInTheMiddleOfAPage) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        // Half of one 40-line page, so the stream spills while the first page is still being
        // written.
        const qint64 limit = bytesOfPage(1, 40).size() / 2;
        auto store = makeStore(3, compressed, limit, 40);
        TRpStream& stream = *store->Stream();
        EXPECT_FALSE(stream.InMemory());
        const QString temporary = stream.TempFileName();
        // The temporary file is expected in the system temp folder, named with the RPP prefix.
        EXPECT_EQ(QFileInfo(temporary).absolutePath(),
                  QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(QStringLiteral("RPP")));
        EXPECT_TRUE(QFileInfo::exists(temporary));
        for (int n : {2, 1, 3})
            EXPECT_EQ(store->GetPage(n)->SaveToBytes(), bytesOfPage(n, 40));
        // Destroying the store is expected to delete the temporary file.
        store.reset();
        EXPECT_FALSE(QFileInfo::exists(temporary));
    }
}

TEST(RpStream, SpillingKeepsThePositionAndTheBytes) {
    TRpStream stream(10);
    // Ten bytes equal the limit of 10 and stay in memory. Only passing the limit spills.
    stream.Write("0123456789", 10);
    EXPECT_TRUE(stream.InMemory());
    stream.Seek(4, TRpStream::Origin::Beginning);
    // Writing from 4 brings the end to 12, past the limit. The stream spills, keeps position 12
    // and keeps the bytes already written.
    stream.Write("abcdefgh", 8); // 12 bytes now: spilled
    EXPECT_FALSE(stream.InMemory());
    EXPECT_EQ(stream.Position(), 12);
    stream.Write("XY", 2);
    EXPECT_EQ(stream.Size(), 14);
    char buffer[20] = {};
    // From 14, moving back 6 gives 8. A read of 20 returns only the 6 bytes left, "efghXY".
    stream.Seek(-6, TRpStream::Origin::Current);
    EXPECT_EQ(stream.Read(buffer, 20), 6);
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray("efghXY"));
    EXPECT_EQ(streamBytes(stream), QByteArray("0123abcdefghXY"));
    // A position before the start throws EStreamError instead of returning a failure.
    EXPECT_THROW(stream.Seek(-1, TRpStream::Origin::Beginning), EStreamError);
}

TEST_F(PageFiles, SaveAndLoadPlainAndCompressed) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const QString path = saved(3, compressed);
        TRpPageList loaded;
        const Result<> taken = loaded.LoadFromFile(path);
        ASSERT_TRUE(taken) << taken.failure().text.toStdString();
        EXPECT_EQ(loaded.PageCount(), 3);
        EXPECT_EQ(loaded.Compression(), compressed);
        for (int n : {3, 1, 2})
            EXPECT_EQ(loaded.GetPage(n)->SaveToBytes(), bytesOfPage(n));
    }
}

TEST_F(PageFiles, SavingOntoTheLoadedFileKeepsItWhole) {
    const QString path = saved(3, true);
    const QByteArray original = read(path);
    TRpPageList loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    // The file is written onto the path it was loaded from. It must come out byte for byte the
    // same, and page 2 must still be readable afterwards.
    ASSERT_TRUE(loaded.SaveToFile(path));
    EXPECT_EQ(read(path), original);
    EXPECT_EQ(loaded.GetPage(2)->SaveToBytes(), bytesOfPage(2));

    const Result<> written =
        loaded.SaveToFile(dir.filePath(QStringLiteral("missing/folder/x.RPP")));
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.failure().text.isEmpty());

    // A disk that fills keeps the file as it was and says so.
    test::DiskRoom full(original.size() / 2);
    const Result<> cut = loaded.SaveToFile(path);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.failure().kind, FailureKind::DiskFull);
    EXPECT_EQ(read(path), original);
}

TEST_F(PageFiles, BadFilesAreRefusedAndThePagesHeldStay) {
    const QByteArray plain = read(saved(2, false));
    const QByteArray compressed = read(saved(2, true));
    // The forward link of the first record is the offset of the second record. The first record's
    // back link sits 4 bytes before it.
    const qint64 secondPlain = i32At(plain, 128);
    const qint64 secondCompressed = i32At(compressed, 128);
    auto changed = [](QByteArray bytes, const std::function<void(QByteArray&)>& change) {
        change(bytes);
        return bytes;
    };
    const QByteArray emf = [] {
        QByteArray b(120, '\0');
        qToLittleEndian<quint32>(1, b.data());
        b.replace(40, 4, " EMF");
        return b;
    }();
    QByteArray damagedPage = bytesOfPage(1);
    damagedPage[0] = 'X';

    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } files[] = {
        {"empty", QByteArray(), "is not a prepared report"},
        {"short header", plain.left(100), "is not a prepared report"},
        {"signature", changed(plain, [](QByteArray& b) { b[0] = 4; }), "is not a prepared report"},
        {"no pages", changed(plain, [](QByteArray& b) { putI32(b, 8, 0); }), "is damaged"},
        {"too many pages", changed(plain, [](QByteArray& b) { putI32(b, 8, 1 << 30); }),
         "is damaged"},
        {"one page more", changed(plain, [](QByteArray& b) { putI32(b, 8, 3); }), "is damaged"},
        {"one page less", changed(plain, [](QByteArray& b) { putI32(b, 8, 1); }), "is damaged"},
        {"flag", changed(plain, [](QByteArray& b) { b[21] = 2; }), "is damaged"},
        {"page number", changed(plain, [](QByteArray& b) { putI32(b, 124, 7); }), "is damaged"},
        {"link backwards", changed(plain, [](QByteArray& b) { putI32(b, 128, 100); }),
         "is damaged"},
        {"link outside", changed(plain, [=](QByteArray& b) { putI32(b, 128, b.size() + 100); }),
         "is damaged"},
        {"back link", changed(plain, [=](QByteArray& b) { putI32(b, secondPlain - 4, 130); }),
         "is damaged"},
        {"truncated", plain.left(plain.size() - 1), "is damaged"},
        {"trailing byte", plain + 'x', "is damaged"},
        {"page count of a plain page", changed(plain, [](QByteArray& b) { b[21] = 1; }),
         "is damaged"},
        {"huge byte count", changed(compressed, [](QByteArray& b) { putI32(b, 132, 0x7fffffff); }),
         "is damaged"},
        {"byte count beyond the code",
         changed(compressed,
                 [=](QByteArray& b) {
                     // The code of the first page is `secondCompressed - 140` bytes long, from
                     // offset 136 to the back link. Eight bits per byte plus one makes a count
                     // larger than the code's bit count.
                     putI32(b, 132, static_cast<qint32>((secondCompressed - 140) * 8 + 1));
                 }),
         "is damaged"},
        {"byte count short of the code",
         changed(compressed, [](QByteArray& b) { putI32(b, 132, i32At(b, 132) - 1); }),
         "is damaged"},
        {"code reaching the pseudo-leaf",
         handMadeFile({i32Bytes(1) + QByteArray("\x00\x01", 2)}, true), "is damaged"},
        {"damaged page header", handMadeFile({damagedPage}, false), "is damaged"},
        {"page of the old program", handMadeFile({emf}, false), "earlier version"},
    };

    TRpPageList store;
    // Three plain pages are held before the bad loads. After each refusal they must still be
    // there, with no compression and page 2 readable.
    ASSERT_TRUE(store.LoadFromFile(saved(3, false)));
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const Result<> taken = store.LoadFromFile(write(QStringLiteral("bad.RPP"), f.bytes));
        ASSERT_FALSE(taken);
        const QString error = taken.failure().text;
        EXPECT_TRUE(error.contains(QLatin1String(f.reason))) << error.toStdString();
        EXPECT_EQ(store.PageCount(), 3);
        EXPECT_FALSE(store.Compression());
        ASSERT_NE(store.GetPage(2), nullptr);
    }
    const Result<> missing = store.LoadFromFile(dir.filePath(QStringLiteral("none.RPP")));
    ASSERT_FALSE(missing);
    const QString error = missing.failure().text;
    // For a missing file the error text must name the file.
    EXPECT_TRUE(error.contains(QLatin1String("none.RPP"))) << error.toStdString();
    EXPECT_EQ(store.PageCount(), 3);

    // What is no regular file is refused by name at once: the open of a pipe
    // with no writer would wait for good, /dev/zero would never end.
    const QString pipe = dir.filePath(QStringLiteral("pipe.RPP"));
    // A named pipe with no writer. The test expects LoadFromFile to refuse it by its kind without
    // opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path;
        const char* kind;
    } others[] = {
        {pipe, "is a named pipe, not a regular file"},
        {QStringLiteral("/dev/zero"), "is a device, not a regular file"},
        {dir.path(), "is a folder, not a regular file"},
    };
    for (const auto& other : others) {
        const Result<> refused = store.LoadFromFile(other.path);
        ASSERT_FALSE(refused) << other.kind;
        const QString text = refused.failure().text;
        // Each message must contain both the file name and the kind of file it is.
        EXPECT_TRUE(text.contains(QFileInfo(other.path).fileName()) &&
                    text.contains(QLatin1String(other.kind)))
            << text.toStdString();
        EXPECT_EQ(store.PageCount(), 3);
    }

    // A well-formed hand-made file is taken: the checks are not too strict.
    EXPECT_TRUE(store.LoadFromFile(
        write(QStringLiteral("good.RPP"), handMadeFile({bytesOfPage(9)}, false))));
    // A good load replaces the three pages held with the single page from the hand-made file.
    EXPECT_EQ(store.GetPage(1)->SaveToBytes(), bytesOfPage(9));
}

TEST(RpMetafile, DrawsStretchedOverTheTarget) {
    TRpMetafile page(100, 50, 96);
    {
        QPainter painter(&page.Picture());
        // The black square covers the top-left quarter of the 100 by 50 page.
        painter.fillRect(0, 0, 50, 25, Qt::black);
    }
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Drawn into a 200 by 100 target, the quarter is stretched to 100 by 50. So (90, 40) falls
    // inside the black and (110, 60) outside it.
    page.Draw(painter, QRect(0, 0, 200, 100));
    painter.end();
    EXPECT_EQ(image.pixelColor(90, 40), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(110, 60), QColor(Qt::white));
}
