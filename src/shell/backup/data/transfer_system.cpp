/*
 * Does the file work of backup and restore with Qt and POSIX calls. It finds the medium under a
 * path (mount root, free bytes, and whether it is removable, from a media folder or sysfs). It
 * copies a file in chunks while hashing it with SHA-256, reads a file's facts or a small file
 * whole, and moves, links, removes and creates files and folders. SourceFile opens only regular
 * files and turns errno values into messages naming the file and its folder. readThrough is the
 * one read loop, with an optional byte cap, behind copyFile, ReadFileFacts and ReadSmallFile.
 * RemoveFilesAndFolder clears a folder one level deep and never descends into a subfolder.
 */
#include "shell/backup/data/transfer_system.h"

#include "platform/core/database.h"
#include "platform/core/regular_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrivex {

namespace {

// Both the read buffer's size and the most one read takes.
constexpr qint64 CopyChunk = 1 << 20;

// Where desktops mount removable media: /media/<user>/<label>, /run/media/<user>/<label>.
const QStringList MediaFolders = {QStringLiteral("/media/"), QStringLiteral("/run/media/")};

// Below a media folder, a path lies on a removable medium.
bool inMediaFolder(const QString& canonical) {
    // The path must lie strictly below the base: "/media/" itself does not count.
    for (const QString& base : MediaFolders) {
        if (canonical.startsWith(base) && canonical.size() > base.size())
            return true;
    }
    return false;
}

// The folder a medium would be mounted on for a path below a media folder
// with nothing mounted: /media/<user>/<label> as desktops mount them.
QString expectedMountPoint(const QString& canonical) {
    for (const QString& base : MediaFolders) {
        if (!canonical.startsWith(base))
            continue;
        const QStringList parts = canonical.mid(base.size()).split(QLatin1Char('/'));
        // /media/u/L/x gives /media/u/L; with fewer than two parts below the base, as in /media/u,
        // the path is given back as it is.
        return parts.size() < 2 ? canonical : base + parts.at(0) + QLatin1Char('/') + parts.at(1);
    }
    return canonical;
}

// The kernel's word on the device behind a mount: /sys/class/block/<dev>/removable,
// or its whole disk's for a partition.
bool deviceIsRemovable(const QByteArray& device) {
    // Devices not under /dev, such as tmpfs or network mounts, count as fixed.
    if (!device.startsWith("/dev/"))
        return false;
    const QString name =
        QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // Level 0 reads the device's own flag; level 1 reads its parent node's, which for a partition
    // is the whole disk.
    for (int level = 0; level < 2 && !node.isEmpty(); ++level) {
        QFile flag(node + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        node = QFileInfo(node).path();
    }
    return false;
}

// A file read as it is on the disk, if it is a regular file; its failures
// name the file and its folder.
class SourceFile {
public:
    // Follows a final link by default; ReadSmallFile passes Refuse.
    explicit SourceFile(const QString& path, LastLink link = LastLink::Follow)
        : info_(path), link_(link) {}

    Result<> open() {
        file_ = openRegularFile(info_.filePath(), link_);
        // A non-empty notRegular means something other than a regular file was found there, and it
        // is refused before any read.
        if (!file_.notRegular().isEmpty())
            return Failure{notRegularFileText(info_.filePath(), file_.notRegular()),
                           file_.notRegular(), FailureKind::Other};
        if (!file_.isOpen())
            return failure(file_.error());
        return {};
    }
    // The bytes read into the buffer; 0 at the end.
    Result<qint64> read(QByteArray& buffer) {
        // A read cut short by a signal (EINTR) is retried; any other error becomes a failure.
        for (;;) {
            const ssize_t n =
                ::read(file_.descriptor(), buffer.data(), static_cast<size_t>(buffer.size()));
            if (n >= 0)
                return qint64(n);
            if (errno != EINTR)
                return failure(errno);
        }
    }
    Failure failure(int error) const {
        const QString folder = QDir::toNativeSeparators(WithTrailingSeparator(info_.path()));
        const QString cause = qt_error_string(error);
        // Missing and EIO errors get their own kinds so callers can tell them apart; every other
        // errno gets the generic cannot-be-read text.
        if (error == ENOENT)
            return Failure{
                QStringLiteral("The file %1 is missing from %2.").arg(info_.fileName(), folder),
                cause, FailureKind::Missing};
        if (error == EFBIG)
            return Failure{QStringLiteral("The file %1 in %2 is larger than such a file can be.")
                               .arg(info_.fileName(), folder),
                           cause, FailureKind::Other};
        return Failure{QStringLiteral("The file %1 in %2 cannot be read: %3.")
                           .arg(info_.fileName(), folder, cause),
                       cause, error == EIO ? FailureKind::DiskIO : FailureKind::Other};
    }
    // A file that holds more than it was to hold.
    Failure longerThan(qint64 mostBytes) const {
        const QString folder = QDir::toNativeSeparators(WithTrailingSeparator(info_.path()));
        return Failure{QStringLiteral("The file %1 in %2 holds more than %3 bytes.")
                           .arg(info_.fileName(), folder)
                           .arg(mostBytes),
                       QStringLiteral("It holds more than %1 bytes.").arg(mostBytes),
                       FailureKind::Damaged};
    }

private:
    QFileInfo info_;
    LastLink link_;
    RegularFile file_;
};

// Reads the file to its end, a chunk at a time, into `take`; the first
// failure of either stops it, and so do more bytes than mostBytes.
Result<> readThrough(SourceFile& source, std::optional<qint64> mostBytes,
                     const std::function<Result<>(QByteArrayView)>& take) {
    QByteArray chunk(CopyChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const Result<qint64> read = source.read(chunk);
        if (!read)
            return read.failure();
        if (read.value() == 0)
            return {};
        total += read.value();
        if (mostBytes && total > *mostBytes)
            return source.longerThan(*mostBytes);
        if (Result<> taken = take(QByteArrayView(chunk.constData(), read.value())); !taken)
            return taken;
    }
}

QString withoutTrailingSeparator(const QString& path) {
    // A lone "/" is kept, so the root never becomes empty.
    return path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

QString nearestExisting(QString path) {
    // Climbs to an existing ancestor, because QStorageInfo needs a real path for a folder not yet
    // made; the loop stops at the root.
    while (!QFileInfo::exists(path) && path != QDir::rootPath())
        path = QFileInfo(path).path();
    return path;
}

} // namespace

Medium MediumAt(const QString& canonical, const QString& mountRoot, qint64 freeBytes,
                bool removableDevice) {
    // The default comes from the mount found. A path in a media folder is then marked removable
    // whatever the device says, and counts as mounted only when its mount root itself lies in a
    // media folder.
    Medium medium{removableDevice, true, mountRoot, freeBytes};
    if (inMediaFolder(canonical)) {
        // A medium is in when a file system is mounted below the media
        // folder (/media/<user>/<label>, or /media/usb0 from the system's
        // own table); else the path lies on the folder a medium goes on.
        medium.removable = true;
        medium.mounted = inMediaFolder(mountRoot);
        if (!medium.mounted) {
            // For /media/u/L/b resolved to the root file system, the medium is not mounted, its
            // root is given as /media/u/L, and its free bytes as -1.
            medium.root = expectedMountPoint(canonical);
            medium.freeBytes = -1;
        }
    }
    return medium;
}

Medium TransferSystem::mediumOf(const QString& path) const {
    const QString canonical = CanonicalPath(path);
    const QStorageInfo storage(nearestExisting(canonical));
    // Free bytes are -1 when the storage cannot be read.
    const bool readable = storage.isValid() && storage.isReady();
    return MediumAt(canonical, CanonicalPath(storage.rootPath()),
                    readable ? storage.bytesAvailable() : -1, deviceIsRemovable(storage.device()));
}

// The source opens first, so a missing or irregular source fails before any target is created.
Result<FileFacts> TransferSystem::copyFile(const QString& from, const QString& to,
                                           const CopyProgress& progress,
                                           std::optional<qint64> mostBytes) {
    const QFileInfo target(to);
    SourceFile source(from);
    if (Result<> opened = source.open(); !opened)
        return opened.failure();
    WholeFileWriter writer(to);
    if (Result<> opened = writer.open(); !opened)
        return WriteFailureIn(target.path(), target.fileName(), opened.failure());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash sees exactly the bytes handed to the writer, and progress gets this file's bytes
    // written so far.
    const Result<> copied = readThrough(source, mostBytes, [&](QByteArrayView bytes) -> Result<> {
        hash.addData(bytes);
        if (Result<> wrote = writer.write(bytes); !wrote)
            return WriteFailureIn(target.path(), target.fileName(), wrote.failure());
        if (progress)
            progress(writer.written());
        return {};
    });
    if (!copied)
        return copied.failure();
    // The commit syncs the file to the disk, so a medium taken out after the
    // backup holds all of it.
    if (Result<> committed = writer.commit(); !committed)
        return WriteFailureIn(target.path(), target.fileName(), committed.failure());
    // The size is what the writer took, matching the hashed bytes.
    return FileFacts{writer.written(), hash.result()};
}

bool TransferSystem::moveFile(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target and may copy across disks:
    // neither is one step.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool TransferSystem::removeFile(const QString& path) {
    return QFile::remove(path);
}

bool TransferSystem::linkFile(const QString& from, const QString& to) {
    // A hard link first. Only where links are refused (EPERM, EOPNOTSUPP) or the two paths lie on
    // different file systems (EXDEV) is a full copy made; other errors, such as an existing
    // target, give false.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) &&
           copyFile(from, to, CopyProgress(), std::nullopt).ok();
}

Result<> TransferSystem::writeFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (Result<> written = writeWholeFile(path, bytes); !written)
        return WriteFailureIn(target.path(), target.fileName(), written.failure());
    return {};
}

bool TransferSystem::makeFolder(const QString& path) {
    // An existing folder counts as made; mkpath also creates missing parents.
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

bool TransferSystem::removeFolder(const QString& path) {
    // rmdir removes only an empty folder.
    return QDir().rmdir(path);
}

bool TransferSystem::oneFileSystem(const QString& a, const QString& b) const {
    struct stat first {};
    struct stat second {};
    // If either path cannot be stat'ed, the answer is true.
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return true;
    return first.st_dev == second.st_dev;
}

bool IsOwnFolder(const QString& path) {
    struct stat facts {};
    // lstat does not follow a link, so a link to a folder is not an own folder; the trailing slash
    // is dropped first, since it would make the call resolve the link.
    return ::lstat(QFile::encodeName(withoutTrailingSeparator(path)).constData(), &facts) == 0 &&
           S_ISDIR(facts.st_mode);
}

bool RemoveFilesAndFolder(TransferSystem& system, const QString& folder) {
    const QString path = withoutTrailingSeparator(folder);
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(facts.st_mode))
        return system.removeFile(path);
    bool removed = true;
    // Every entry, pipes and links among them, in the order of a folder's files.
    QStringList names = QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The database file is taken first; the rest keep name order.
    std::stable_partition(names.begin(), names.end(),
                          [](const QString& name) { return name == Database::fileName(); });
    for (const QString& name : names) {
        const QString entry = path + QLatin1Char('/') + name;
        // A subfolder is never removed and makes the result false. removed is evaluated last, so
        // every entry is still tried after a failure, and the final rmdir is then skipped.
        removed = !IsOwnFolder(entry) && system.removeFile(entry) && removed;
    }
    return removed && system.removeFolder(path);
}

bool MakeEmptyFolder(TransferSystem& system, const QString& folder) {
    // The last check makes sure the result is a real folder and not a link to one.
    return RemoveFilesAndFolder(system, folder) && system.makeFolder(folder) && IsOwnFolder(folder);
}

Failure WriteFailureIn(const QString& folder, const QString& name, const Failure& cause) {
    const QString where = QDir::toNativeSeparators(WithTrailingSeparator(folder));
    QString text;
    // Full-disk and I/O failures describe the folder, read-only ones say the folder cannot be
    // written, and all others name the file and the cause's detail; the detail and kind are kept
    // as they are.
    switch (cause.kind) {
    case FailureKind::DiskFull:
    case FailureKind::DiskIO:
        text = causeText(cause.kind, where) + QLatin1Char('.');
        break;
    case FailureKind::ReadOnly:
        text = QStringLiteral("The folder %1 cannot be written to.").arg(where);
        break;
    default:
        text = QStringLiteral("The file %1 cannot be written to %2: %3.")
                   .arg(name, where, cause.detail);
        break;
    }
    return Failure{text, cause.detail, cause.kind};
}

Result<FileFacts> ReadFileFacts(const QString& path) {
    SourceFile source(path);
    if (Result<> opened = source.open(); !opened)
        return opened.failure();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    // No cap: the whole file is hashed and counted.
    const Result<> read = readThrough(source, std::nullopt, [&](QByteArrayView bytes) -> Result<> {
        hash.addData(bytes);
        size += bytes.size();
        return {};
    });
    if (!read)
        return read.failure();
    return FileFacts{size, hash.result()};
}

Result<QByteArray> ReadSmallFile(const QString& path, qint64 maxBytes) {
    // A final link is refused, and past maxBytes the read stops with a Damaged failure.
    SourceFile source(path, LastLink::Refuse);
    if (Result<> opened = source.open(); !opened)
        return opened.failure();
    QByteArray bytes;
    const Result<> read = readThrough(source, maxBytes, [&](QByteArrayView chunk) -> Result<> {
        bytes.append(chunk);
        return {};
    });
    if (!read)
        return read.failure();
    return bytes;
}

} // namespace mobrivex
