#pragma once

#include "platform/core/result.h"

#include <QString>
#include <memory>
#include <mutex>

namespace mobrivex {

class TRpMetafile;
class TRpStream;

// The prepared pages of a report run, in a stream of linked page records
// behind a fixed header: the page file format.
//
//   header (124 bytes, little-endian): u16 3, u16 207, 4 zero bytes,
//   i32 page count, 8-byte day count of writing (days since 1899-12-30),
//   a zero byte, the compressed flag (1/0), 102 zero bytes;
//   then one record per page: i32 page number, i32 position of the next
//   record, the page bytes (compressed: i32 byte count and the coded
//   bytes), i32 position of this record.
//
// A page file is outside input: loading checks it whole and refuses a bad
// one, keeping the pages already held.
class TRpPageList {
public:
    static constexpr int HeaderSize = 124;
    static constexpr qint64 PreviewMemoryLimit = 100000;

    TRpPageList();
    ~TRpPageList();
    TRpPageList(const TRpPageList&) = delete;
    TRpPageList& operator=(const TRpPageList&) = delete;

    // The stream the pages go to; a run gives a new one (owned from then on).
    void SetStream(std::unique_ptr<TRpStream> stream);
    TRpStream* Stream() const { return stream_.get(); }

    bool Compression() const { return compression_; }
    void SetCompression(bool compression) { compression_ = compression; }
    int PageCount() const { return pageCount_; }
    void Clear();

    // The header with the current page count, date and compressed flag;
    // the position is left after it.
    void WriteHeader();
    void AddPage(const TRpMetafile& page);
    // Page n (1 .. PageCount); none beyond, or when its record is unreadable.
    std::unique_ptr<TRpMetafile> GetPage(int n);
    // How many times a page was read from the stream: decoded when
    // compressed, and checked.
    int PageReads() const { return pageReads_; }

    void SeekToFirst();
    void SeekToLast();
    // False for no page of the list, or when the links do not lead to page n.
    bool SeekToPage(int n);

    // The whole store into the file, replacing it only once it is written.
    Result<> SaveToFile(const QString& fileName);
    // Takes the pages of a page file; a bad file is refused with the reason
    // and the pages held before stay.
    Result<> LoadFromFile(const QString& fileName);

private:
    // The stream, made for a preview run when none was given.
    TRpStream& EnsureStream();
    void Keep(int number, std::unique_ptr<TRpMetafile> page);

    std::mutex lock_;
    bool compression_ = false;
    int pageCount_ = 0;
    std::unique_ptr<TRpStream> stream_;
    // The page read last (page 1 once a file is loaded), kept so that a page
    // asked for again, as a loaded file's first page is by the printer and
    // the preview, is not decoded and checked again.
    int keptNumber_ = 0;
    std::unique_ptr<TRpMetafile> kept_;
    int pageReads_ = 0;
};

} // namespace mobrivex
