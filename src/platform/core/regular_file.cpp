/*
 * Opens a path read-only and keeps the descriptor only when fstat on the opened descriptor shows a
 * regular file; otherwise it records what kind of object lies there, or the errno, and closes it
 * again. The open does not block, so a named pipe with no writer cannot hold it up, and blocking
 * reads are turned back on only after the check passes. RegularFile owns the descriptor: it closes
 * it on destruction, hands it over on a move, and gives it up through release. notRegularFileText
 * turns the recorded kind into a message.
 */
#include "platform/core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mobrivex {

namespace {

// Any mode that none of the tests match falls through to "a special file".
QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

} // namespace

RegularFile::~RegularFile() {
    close();
}

// The source is left with -1, so its destructor closes nothing.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), error_(other.error_),
      notRegular_(std::move(other.notRegular_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this check, a self-move would close the descriptor it is about to take back.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        error_ = other.error_;
        notRegular_ = std::move(other.notRegular_);
    }
    return *this;
}

// After release, the destructor no longer closes the descriptor.
int RegularFile::release() {
    return std::exchange(fd_, -1);
}

void RegularFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Resetting to -1 keeps a second close from shutting a number the system may have reused.
    fd_ = -1;
}

RegularFile openRegularFile(const QString& path, LastLink link) {
    RegularFile file;
    // O_NOCTTY keeps an opened terminal device from becoming the controlling terminal.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (link == LastLink::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        // O_NOFOLLOW fails with ELOOP on a link in the last place, which is reported as a
        // non-regular kind with error() left at 0.
        if (errno == ELOOP && link == LastLink::Refuse)
            file.notRegular_ = QStringLiteral("a symbolic link");
        else
            file.error_ = errno;
        return file;
    }
    file.fd_ = fd;
    struct stat facts {};
    // fstat checks the object actually opened, not whatever the path names by now.
    if (::fstat(fd, &facts) != 0) {
        file.error_ = errno;
        file.close();
        return file;
    }
    if (!S_ISREG(facts.st_mode)) {
        file.notRegular_ = kindOf(facts.st_mode);
        file.close();
        return file;
    }
    // A regular file's reads wait for the disk as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        file.error_ = errno;
        file.close();
        return file;
    }
    file.size_ = facts.st_size;
    return file;
}

// For example, "/home/u/set.ini" with "a named pipe" gives "The file set.ini in /home/u/ is a
// named pipe, …"; a separator is added only when the folder lacks one.
QString notRegularFileText(const QString& path, const QString& what) {
    const QFileInfo info(path);
    QString folder = QDir::toNativeSeparators(info.path());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return QStringLiteral("The file %1 in %2 is %3, not a regular file, so it is not read.")
        .arg(info.fileName(), folder, what);
}

} // namespace mobrivex
