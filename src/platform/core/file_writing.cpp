/*
 * Replaces a whole file by writing a sibling with a random suffix, syncing and closing it,
 * renaming it over the target, then syncing the folder, so the target holds either its old bytes
 * or all the new ones. WholeFileWriter keeps the descriptor, the temporary name and the count of
 * bytes written. open(), write() and commit() must come in that order; discard(), also run by the
 * destructor, removes an uncommitted temporary file. POSIX error numbers map to FailureKind
 * values, and isLeftoverOfWrite recognises temporaries a cut-short write left behind.
 */
#include "platform/core/file_writing.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrivex {

namespace {

constexpr int SuffixLength = 6;
const char SuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Six characters drawn from 62 letters and digits; sizeof counts the string's trailing NUL, hence
// the minus one.
QString randomSuffix() {
    QString suffix;
    for (int i = 0; i < SuffixLength; ++i)
        suffix += QLatin1Char(SuffixCharacters[QRandomGenerator::global()->bounded(
            int(sizeof SuffixCharacters) - 1)]);
    return suffix;
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

int closeChecked(int fd) {
    // A close interrupted by a signal has closed the file all the same.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

} // namespace

FailureKind failureKindOfError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // the disk or its limits take no more of this file
        return FailureKind::DiskFull;
    case EIO:
        return FailureKind::DiskIO;
    case EROFS:
    case EACCES:
    case EPERM:
        return FailureKind::ReadOnly;
    case ENOENT:
        return FailureKind::Missing;
    default:
        return FailureKind::Other;
    }
}

WholeFileWriter::WholeFileWriter(QString path) : path_(std::move(path)) {}

WholeFileWriter::~WholeFileWriter() {
    discard();
}

Failure WholeFileWriter::failure(const QString& step, int error) const {
    const QString cause = qt_error_string(error);
    return Failure{QStringLiteral("Cannot %1 the file %2: %3.").arg(step, path_, cause), cause,
                   failureKindOfError(error)};
}

void WholeFileWriter::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(encoded(temporary_).constData());
    temporary_.clear();
}

Result<> WholeFileWriter::open() {
    discard();
    written_ = 0;
    // The file it replaces keeps its permissions; a new one gets the user's usual ones.
    struct stat existing {};
    // Taken before the temporary exists, so the mode copied below is the target's own.
    const bool replaces = ::stat(encoded(path_).constData(), &existing) == 0;
    // O_EXCL fails when the name is taken: a taken name is retried with a new suffix, up to 100
    // times, while any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = path_ + QLatin1Char('.') + randomSuffix();
        const int fd =
            ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return failure(QStringLiteral("create"), errno);
        fd_ = fd;
        temporary_ = name;
        if (replaces)
            ::fchmod(fd_, existing.st_mode & 07777);
        return {};
    }
    return failure(QStringLiteral("create"), EEXIST);
}

Result<> WholeFileWriter::write(QByteArrayView bytes) {
    const char* at = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, static_cast<size_t>(left));
        // An interrupted write is retried, and a partial write continues from where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing has no room left.
        if (n <= 0)
            return failure(QStringLiteral("write"), n < 0 ? errno : ENOSPC);
        at += n;
        left -= n;
        written_ += n;
    }
    return {};
}

Result<> WholeFileWriter::commit() {
    if (fd_ < 0)
        return failure(QStringLiteral("write"), EBADF);
    // Some file systems only find out at the sync that the disk is full.
    if (::fsync(fd_) != 0)
        return failure(QStringLiteral("write"), errno);
    // The descriptor is forgotten even when close fails, since it cannot be closed again.
    const int closed = closeChecked(fd_);
    fd_ = -1;
    if (closed != 0)
        return failure(QStringLiteral("write"), closed);
    // The temporary file sits in the target's folder, so rename replaces the target in one step.
    if (::rename(encoded(temporary_).constData(), encoded(path_).constData()) != 0)
        return failure(QStringLiteral("replace"), errno);
    temporary_.clear();
    // Makes the rename itself durable; the result is ignored.
    syncFolder(QFileInfo(path_).path());
    struct stat onDisk {};
    if (::stat(encoded(path_).constData(), &onDisk) != 0)
        return failure(QStringLiteral("read back"), errno);
    // The size read back must equal every byte passed to write() since open().
    if (onDisk.st_size != written_)
        return Failure{QStringLiteral("The file %1 holds %2 bytes, not the %3 written to it.")
                           .arg(path_)
                           .arg(qint64(onDisk.st_size))
                           .arg(written_),
                       {},
                       FailureKind::DiskIO};
    return {};
}

Result<> writeWholeFile(const QString& path, QByteArrayView bytes) {
    WholeFileWriter writer(path);
    if (Result<> opened = writer.open(); !opened)
        return opened;
    if (Result<> wrote = writer.write(bytes); !wrote)
        return wrote;
    return writer.commit();
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool isLeftoverOfWrite(const QString& fileName, const QString& targetName) {
    // Example: the target "mobrivex.db" (11 characters) matches "mobrivex.db.aB3xQ9" (18), and
    // nothing longer or shorter.
    if (fileName.size() != targetName.size() + 1 + SuffixLength ||
        !fileName.startsWith(targetName + QLatin1Char('.')))
        return false;
    for (QChar c : fileName.right(SuffixLength)) {
        // Limits the suffix to ASCII letters and digits, the set randomSuffix draws from.
        if (c.unicode() > 127 || !QChar::isLetterOrNumber(c.unicode()))
            return false;
    }
    return true;
}

} // namespace mobrivex
