/*
 * Holds a byte stream in a QByteArray with its own position until a write leaves it larger than
 * its memory limit, then copies it to a temporary file and serves every later call from that file.
 * A stream made by CreateFromFile works on its file from the start. Each public method takes the
 * mutex and then works through the private unlocked read and seek, so CopyTo can seek and read
 * many times under one lock. Failures are thrown as EStreamError with a message naming the file.
 */
#include "reports/pages/page_stream.h"

#include "platform/core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstring>

namespace mobrivex {

EStreamError::EStreamError(const QString& message) : std::runtime_error(message.toStdString()) {}

TRpStream::TRpStream(qint64 memoryLimit) : memoryLimit_(memoryLimit) {}

TRpStream::TRpStream(std::unique_ptr<QFile> file, qint64 memoryLimit)
    : file_(std::move(file)), memoryLimit_(memoryLimit) {}

TRpStream::~TRpStream() = default; // a spilled stream's temporary file removes itself

std::unique_ptr<TRpStream> TRpStream::CreateFromFile(const QString& fileName) {
    // A page file may come from anywhere: a pipe or a device in its place
    // would block the open or never end.
    RegularFile regular = openRegularFile(fileName);
    if (!regular.notRegular().isEmpty())
        throw EStreamError(notRegularFileText(fileName, regular.notRegular()));
    if (!regular.isOpen())
        throw EStreamError(QStringLiteral("Cannot open the file %1: %2")
                               .arg(fileName, qt_error_string(regular.error())));
    auto file = std::make_unique<QFile>(fileName);
    // The descriptor that was checked is opened, not the name again, so the file read is the one
    // found regular; AutoCloseHandle makes the QFile close it. The memory limit of 0 plays no
    // part, as the stream starts on its file.
    if (!file->open(regular.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw EStreamError(
            QStringLiteral("Cannot open the file %1: %2").arg(fileName, file->errorString()));
    return std::unique_ptr<TRpStream>(new TRpStream(std::move(file), 0));
}

qint64 TRpStream::Read(char* buffer, qint64 count) {
    std::lock_guard guard(lock_);
    return ReadUnlocked(buffer, count);
}

qint64 TRpStream::ReadUnlocked(char* buffer, qint64 count) {
    if (count <= 0)
        return 0;
    if (!file_) {
        // The position may lie past the end after a seek; the clamp then makes the read copy
        // nothing and return 0.
        const qint64 available = std::max<qint64>(0, memory_.size() - memoryPosition_);
        const qint64 n = std::min(count, available);
        if (n > 0)
            std::memcpy(buffer, memory_.constData() + memoryPosition_, static_cast<size_t>(n));
        memoryPosition_ += n;
        return n;
    }
    const qint64 n = file_->read(buffer, count);
    // QFile::read gives -1 on error and 0 at the end, so only -1 is a failure.
    if (n < 0)
        throw EStreamError(
            QStringLiteral("Cannot read %1: %2").arg(file_->fileName(), file_->errorString()));
    return n;
}

qint64 TRpStream::Write(const char* buffer, qint64 count) {
    std::lock_guard guard(lock_);
    if (count <= 0)
        return 0;
    if (file_) {
        if (file_->write(buffer, count) != count)
            throw EStreamError(
                QStringLiteral("Cannot write %1: %2").arg(file_->fileName(), file_->errorString()));
        return count;
    }
    const qint64 end = memoryPosition_ + count;
    // Writing past the end fills the gap with zero bytes: size 10, position 12 and 3 bytes give
    // size 15, with bytes 10 and 11 zero.
    if (end > memory_.size())
        memory_.append(QByteArray(end - memory_.size(), '\0'));
    std::memcpy(memory_.data() + memoryPosition_, buffer, static_cast<size_t>(count));
    memoryPosition_ = end;
    // The limit is checked once the bytes are in the buffer, so one large write is held whole in
    // memory before it moves to the file.
    if (memory_.size() > memoryLimit_)
        Spill();
    return count;
}

// The file is made in the real temporary folder, whatever its path's length.
void TRpStream::Spill() {
    auto file = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("RPPXXXXXX")));
    if (!file->open())
        throw EStreamError(QStringLiteral("Cannot create a temporary file in %1: %2")
                               .arg(QDir::tempPath(), file->errorString()));
    // The position is carried over to the file, so a caller that had sought inside the buffer goes
    // on where it was.
    if (file->write(memory_) != memory_.size() || !file->seek(memoryPosition_))
        throw EStreamError(
            QStringLiteral("Cannot write %1: %2").arg(file->fileName(), file->errorString()));
    file_ = std::move(file);
    memory_ = QByteArray();
    memoryPosition_ = 0;
}

qint64 TRpStream::Seek(qint64 offset, Origin origin) {
    std::lock_guard guard(lock_);
    qint64 base = 0;
    if (origin == Origin::Current)
        base = file_ ? file_->pos() : memoryPosition_;
    else if (origin == Origin::End)
        base = file_ ? file_->size() : memory_.size();
    return SeekUnlocked(base + offset);
}

qint64 TRpStream::SeekUnlocked(qint64 position) {
    if (position < 0)
        throw EStreamError(QStringLiteral("Invalid stream position %1").arg(position));
    if (!file_)
        return memoryPosition_ = position;
    if (!file_->seek(position))
        throw EStreamError(
            QStringLiteral("Cannot seek in %1: %2").arg(file_->fileName(), file_->errorString()));
    return position;
}

qint64 TRpStream::Position() const {
    std::lock_guard guard(lock_);
    return file_ ? file_->pos() : memoryPosition_;
}

qint64 TRpStream::Size() const {
    std::lock_guard guard(lock_);
    return file_ ? file_->size() : memory_.size();
}

void TRpStream::CopyTo(const std::function<void(QByteArrayView block)>& write) {
    std::lock_guard guard(lock_);
    // The copy starts at 0 wherever the caller left the position; it ends when a read returns 0,
    // which leaves the position at the end.
    SeekUnlocked(0);
    QByteArray block(CopyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = ReadUnlocked(block.data(), CopyBlockSize);
        if (n == 0)
            break;
        write(QByteArrayView(block.constData(), n));
    }
}

bool TRpStream::InMemory() const {
    std::lock_guard guard(lock_);
    return !file_;
}

QString TRpStream::TempFileName() const {
    std::lock_guard guard(lock_);
    // Only a spilled stream holds a QTemporaryFile; a stream from CreateFromFile holds a plain
    // QFile and so gives an empty name.
    const auto* temporary = dynamic_cast<const QTemporaryFile*>(file_.get());
    return temporary ? temporary->fileName() : QString();
}

} // namespace mobrivex
