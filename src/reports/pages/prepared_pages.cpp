/*
 * Keeps a report's prepared pages as one stream: a header, then one record per page. Each record
 * holds the page number, a link to the next record, the page's bytes (coded by TRpCompress after
 * their uncoded length when the header's flag is set) and a link back to its own start, so a
 * reader can step forward or back from any record. AddPage appends records, and GetPage walks the
 * links to a page and keeps the last page read, so a repeat needs no reading. SaveToFile copies
 * the stream as it is. LoadFromFile checks every record of a file without the lock and takes it
 * only to swap the checked stream in.
 */
#include "reports/pages/prepared_pages.h"

#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/core/file_writing.h"
#include "reports/pages/compression.h"
#include "reports/pages/page_recording.h"
#include "reports/pages/page_stream.h"

#include <QDir>
#include <QtEndian>
#include <cstring>
#include <limits>
#include <optional>

namespace mobrivex {

namespace {

// A stream must begin with these two 16-bit values; LoadFromFile refuses any other file as not a
// report.
constexpr quint16 firstSignature = 3;
constexpr quint16 secondSignature = 207;
// Byte offsets in the header: the 32-bit page count, the 8-byte write date and the one-byte
// compression flag.
constexpr int countOffset = 8;
constexpr int dateOffset = 12;
constexpr int flagOffset = 21;
constexpr qint64 recordOverhead = 12; // page number, forward link, backward link

// Numbers, offsets and lengths are stored as signed 32-bit little-endian, so a value outside 0 to
// the qint32 maximum stops the writing with an error rather than wrapping.
void writeI32(TRpStream& stream, qint64 value) {
    if (value < 0 || value > std::numeric_limits<qint32>::max())
        throw EStreamError(QStringLiteral("The prepared report is too large."));
    char b[4];
    qToLittleEndian(static_cast<qint32>(value), b);
    stream.Write(b, 4);
}

void readExact(TRpStream& stream, char* buffer, qint64 count) {
    if (stream.Read(buffer, count) != count)
        throw EStreamError(QStringLiteral("Unexpected end of the prepared report."));
}

qint32 readI32(TRpStream& stream) {
    char b[4];
    readExact(stream, b, 4);
    return qFromLittleEndian<qint32>(b);
}

struct Record {
    qint64 next = 0;
    QByteArray bytes;
};

QByteArray decodePage(TRpStream& stream, qint64 count) {
    QByteArray bytes(count, Qt::Uninitialized);
    TRpCompress decoder(false, stream);
    for (qint64 i = 0; i < count; ++i) {
        quint8 symbol = 0;
        if (!decoder.Decode(symbol))
            throw EStreamError(QStringLiteral("Broken page code."));
        bytes[i] = static_cast<char>(symbol);
    }
    return bytes;
}

// The record of page `number` at `start`, checked: its links stay inside
// the stream and point back to it, and its lengths fit the record. The
// position is left at the next record.
std::optional<Record> readRecord(TRpStream& stream, qint64 start, int number, bool compressed) {
    // A record takes at least 12 bytes and cannot start inside the header.
    const qint64 size = stream.Size();
    if (start < TRpPageList::HeaderSize || start + recordOverhead > size)
        return std::nullopt;
    stream.Seek(start, TRpStream::Origin::Beginning);
    if (readI32(stream) != number)
        return std::nullopt;
    Record record;
    record.next = readI32(stream);
    // The forward link is the offset just past this record, and the payload length follows from
    // it: a record at 100 linking to 162 holds 50 bytes.
    if (record.next < start + recordOverhead || record.next > size)
        return std::nullopt;
    const qint64 length = record.next - start - recordOverhead;
    if (compressed) {
        if (length < 4)
            return std::nullopt;
        // The coded payload begins with the uncoded byte count. With 20 payload bytes, 16 are
        // code, 128 bits, so at most 128 page bytes can be claimed; a larger count is refused
        // before memory is taken for it.
        const qint64 count = readI32(stream);
        // Every byte costs at least one bit of code.
        if (count < 0 || count > TRpMetafile::MaxBytes || count > (length - 4) * 8)
            return std::nullopt;
        record.bytes = decodePage(stream, count);
        // The code must end exactly where the back link starts, 4 bytes before the next record.
        if (stream.Position() != record.next - 4)
            return std::nullopt;
    } else {
        if (length > TRpMetafile::MaxBytes)
            return std::nullopt;
        record.bytes = QByteArray(length, Qt::Uninitialized);
        readExact(stream, record.bytes.data(), length);
    }
    // The back link must name this record's start, which is what SeekToPage's backward steps rely
    // on.
    if (readI32(stream) != start)
        return std::nullopt;
    return record;
}

Failure refused(const QString& text) {
    return Failure{text, QString()};
}

QString notAReportText(const QString& fileName) {
    return QStringLiteral("The file %1 is not a prepared report.")
        .arg(QDir::toNativeSeparators(fileName));
}

QString damagedText(const QString& fileName) {
    return QStringLiteral("The prepared report %1 is damaged.")
        .arg(QDir::toNativeSeparators(fileName));
}

QString olderProgramText(const QString& fileName) {
    return QStringLiteral("The prepared report %1 was made by an earlier version of the program "
                          "and cannot be read.")
        .arg(QDir::toNativeSeparators(fileName));
}

} // namespace

TRpPageList::TRpPageList() = default;
TRpPageList::~TRpPageList() = default;

void TRpPageList::SetStream(std::unique_ptr<TRpStream> stream) {
    std::lock_guard guard(lock_);
    stream_ = std::move(stream);
    Keep(0, nullptr);
}

void TRpPageList::Clear() {
    std::lock_guard guard(lock_);
    pageCount_ = 0;
    Keep(0, nullptr);
}

void TRpPageList::Keep(int number, std::unique_ptr<TRpMetafile> page) {
    // Page numbers start at 1, so keptNumber_ 0 marks that no page is kept and never matches a
    // request.
    keptNumber_ = page ? number : 0;
    kept_ = std::move(page);
}

void TRpPageList::WriteHeader() {
    TRpStream& stream = EnsureStream();
    QByteArray header(HeaderSize, '\0');
    qToLittleEndian(firstSignature, header.data());
    qToLittleEndian(secondSignature, header.data() + 2);
    qToLittleEndian(static_cast<qint32>(pageCount_), header.data() + countOffset);
    // The write time goes into the header as the raw bits of the double, little-endian like the
    // other fields.
    const double written = toDayCount(Clock::now());
    quint64 bits = 0;
    std::memcpy(&bits, &written, sizeof bits);
    qToLittleEndian(bits, header.data() + dateOffset);
    header[flagOffset] = compression_ ? 1 : 0;
    stream.Seek(0, TRpStream::Origin::Beginning);
    stream.Write(header.constData(), header.size());
}

TRpStream& TRpPageList::EnsureStream() {
    if (!stream_)
        stream_ = std::make_unique<TRpStream>(PreviewMemoryLimit);
    return *stream_;
}

void TRpPageList::AddPage(const TRpMetafile& page) {
    std::lock_guard guard(lock_);
    TRpStream& stream = EnsureStream();
    const QByteArray bytes = page.SaveToBytes();
    // The count is raised first, so the header written for the first page records 1.
    ++pageCount_;
    if (pageCount_ == 1)
        WriteHeader();
    const qint64 start = stream.Seek(0, TRpStream::Origin::End);
    writeI32(stream, pageCount_);
    // The forward link is known only once the page is written, so a 0 holds its place until it is
    // patched.
    const qint64 link = stream.Position();
    writeI32(stream, 0);
    if (compression_) {
        writeI32(stream, bytes.size());
        TRpCompress coder(true, stream);
        for (char byte : bytes)
            coder.Encode(static_cast<quint8>(byte));
        coder.Finish();
    } else {
        stream.Write(bytes.constData(), bytes.size());
    }
    writeI32(stream, start);
    // A record at 100 with 50 uncoded bytes has its number at 100, link at 104, bytes at 108 to
    // 157 and back link at 158; it ends at 162, which is patched into 104, and the position
    // returns to 162.
    const qint64 end = stream.Position();
    stream.Seek(link, TRpStream::Origin::Beginning);
    writeI32(stream, end);
    stream.Seek(end, TRpStream::Origin::Beginning);
}

std::unique_ptr<TRpMetafile> TRpPageList::GetPage(int n) {
    std::lock_guard guard(lock_);
    if (kept_ && n == keptNumber_ && n <= pageCount_)
        return kept_->Copy();
    try {
        // SeekToPage fails when there is no stream, so stream_ is set when readRecord runs; it
        // leaves the position at the record's start.
        if (!SeekToPage(n))
            return nullptr;
        const auto record = readRecord(*stream_, stream_->Position(), n, compression_);
        if (!record)
            return nullptr;
        ++pageReads_;
        auto page = TRpMetafile::LoadFromBytes(record->bytes);
        if (!page)
            return nullptr;
        // A copy is kept while the caller gets the page itself; the two share the commands.
        Keep(n, page->Copy());
        return page;
    } catch (const EStreamError&) {
        return nullptr;
    }
}

void TRpPageList::SeekToFirst() {
    if (stream_)
        stream_->Seek(HeaderSize, TRpStream::Origin::Beginning);
}

void TRpPageList::SeekToLast() {
    if (!stream_)
        return;
    // The stream's last 4 bytes are the last record's back link, which is that record's start.
    stream_->Seek(-4, TRpStream::Origin::End);
    stream_->Seek(readI32(*stream_), TRpStream::Origin::Beginning);
}

// Walks the links from the current record: forward while the page wanted
// lies ahead, back while it lies behind.
bool TRpPageList::SeekToPage(int n) {
    if (!stream_ || n < 1 || n > pageCount_)
        return false;
    if (n == 1) {
        SeekToFirst();
        return true;
    }
    if (n == pageCount_) {
        SeekToLast();
        return true;
    }
    TRpStream& stream = *stream_;
    // A read leaves the position just past its record; at the stream's end no record lies there,
    // so the walk starts from the last one.
    if (stream.Position() >= stream.Size())
        SeekToLast();
    // The walk takes at most pageCount_ + 1 steps, forward links must grow and back links shrink,
    // so damaged links end it rather than loop.
    for (int steps = 0; steps <= pageCount_; ++steps) {
        const qint64 at = stream.Position();
        const qint32 number = readI32(stream);
        if (number == n) {
            stream.Seek(at, TRpStream::Origin::Beginning);
            return true;
        }
        if (n > number) {
            const qint32 next = readI32(stream);
            if (next <= at)
                return false;
            stream.Seek(next, TRpStream::Origin::Beginning);
        } else {
            // The previous record's back link sits in the 4 bytes just before this record.
            // Standing at page 5 and wanting 3, it reads page 4's start there, moves to it, then
            // on to page 3.
            if (at < HeaderSize + 4)
                return false;
            stream.Seek(at - 4, TRpStream::Origin::Beginning);
            const qint32 previous = readI32(stream);
            if (previous >= at)
                return false;
            stream.Seek(previous, TRpStream::Origin::Beginning);
        }
    }
    return false;
}

Result<> TRpPageList::SaveToFile(const QString& fileName) {
    std::lock_guard guard(lock_);
    const QString shown = QDir::toNativeSeparators(fileName);
    if (!stream_ || pageCount_ == 0)
        return refused(QStringLiteral("There are no pages to save."));
    const auto cannotSave = [&](const QString& cause, FailureKind kind) {
        return Failure{
            QStringLiteral("Cannot save the prepared report to %1: %2").arg(shown, cause), cause,
            kind};
    };
    WholeFileWriter file(fileName);
    Result<> step = file.open();
    try {
        if (step)
            stream_->CopyTo([&](QByteArrayView block) {
                // After a failed write the remaining blocks are still read but not written, so the
                // first failure is the one reported.
                if (step)
                    step = file.write(block);
            });
    } catch (const EStreamError& e) {
        return cannotSave(e.message(), FailureKind::Other);
    }
    if (step)
        step = file.commit();
    if (!step)
        return cannotSave(step.failure().detail, step.failure().kind);
    return {};
}

Result<> TRpPageList::LoadFromFile(const QString& fileName) {
    std::unique_ptr<TRpStream> stream;
    std::unique_ptr<TRpMetafile> first;
    int count = 0;
    bool compressed = false;
    try {
        stream = TRpStream::CreateFromFile(fileName);
        const qint64 size = stream->Size();
        QByteArray header(HeaderSize, '\0');
        if (size < HeaderSize || stream->Read(header.data(), HeaderSize) != HeaderSize ||
            qFromLittleEndian<quint16>(header.constData()) != firstSignature ||
            qFromLittleEndian<quint16>(header.constData() + 2) != secondSignature)
            return refused(notAReportText(fileName));
        count = qFromLittleEndian<qint32>(header.constData() + countOffset);
        const char flag = header.at(flagOffset);
        if (flag != 0 && flag != 1)
            return refused(damagedText(fileName));
        compressed = flag == 1;
        // Each record takes at least 12 bytes, so 120 bytes after the header hold at most 10
        // pages; the check bounds the loop before any record is read.
        if (count < 1 || count > (size - HeaderSize) / recordOverhead)
            return refused(damagedText(fileName));
        qint64 start = HeaderSize;
        // Every page is read, decoded and loaded once here, so damage anywhere is found before the
        // list is replaced.
        for (int page = 1; page <= count; ++page) {
            const auto record = readRecord(*stream, start, page, compressed);
            if (!record)
                return refused(damagedText(fileName));
            if (TRpMetafile::IsForeignMetafile(record->bytes))
                return refused(olderProgramText(fileName));
            ++pageReads_;
            auto taken = TRpMetafile::LoadFromBytes(record->bytes);
            if (!taken)
                return refused(damagedText(fileName));
            if (page == 1)
                first = std::move(taken);
            start = record->next;
        }
        // The records must fill the file exactly; bytes after the last one mean damage.
        if (start != size)
            return refused(damagedText(fileName));
        stream->Seek(HeaderSize, TRpStream::Origin::Beginning);
    } catch (const EStreamError& e) {
        // With no stream the open itself failed and its own message is shown; any later stream
        // error means damage.
        return refused(stream ? damagedText(fileName) : e.message());
    }
    std::lock_guard guard(lock_);
    stream_ = std::move(stream);
    pageCount_ = count;
    compression_ = compressed;
    // The first page, already loaded, becomes the kept page, so showing it needs no second read.
    Keep(1, std::move(first));
    return {};
}

} // namespace mobrivex
