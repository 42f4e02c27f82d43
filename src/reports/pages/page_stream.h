#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

class QFile;
class QIODevice;

namespace mobrivex {

// A failure to create, read or write a stream or file.
class EStreamError : public std::runtime_error {
public:
    explicit EStreamError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A stream of bytes that lives in memory while it is small and moves to a
// temporary file ("RPP..." in the temporary folder) once a write takes it
// past its memory limit; the file goes when the stream goes. Every
// operation holds the stream's lock.
class TRpStream {
public:
    static constexpr qint64 CopyBlockSize = 10240;
    enum class Origin { Beginning, Current, End };

    explicit TRpStream(qint64 memoryLimit);
    // An existing file, read only.
    static std::unique_ptr<TRpStream> CreateFromFile(const QString& fileName);
    ~TRpStream();
    TRpStream(const TRpStream&) = delete;
    TRpStream& operator=(const TRpStream&) = delete;

    // Bytes read: fewer than asked at the end of the stream.
    qint64 Read(char* buffer, qint64 count);
    qint64 Write(const char* buffer, qint64 count);
    // The new position; a position before the start is refused.
    qint64 Seek(qint64 offset, Origin origin);
    qint64 Position() const;
    qint64 Size() const;
    // The whole stream from its start, handed to write a block at a time; the
    // position ends at the end.
    void CopyTo(const std::function<void(QByteArrayView block)>& write);

    bool InMemory() const;
    qint64 MemoryLimit() const { return memoryLimit_; }
    // The temporary file's path once spilled; empty before.
    QString TempFileName() const;

private:
    TRpStream(std::unique_ptr<QFile> file, qint64 memoryLimit);
    qint64 ReadUnlocked(char* buffer, qint64 count);
    qint64 SeekUnlocked(qint64 position);
    void Spill();

    mutable std::mutex lock_;
    QByteArray memory_;
    qint64 memoryPosition_ = 0;
    std::unique_ptr<QFile> file_;
    qint64 memoryLimit_;
};

} // namespace mobrivex
