#include "shell/data/backup_media.h"

#include "platform/core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrivex {

namespace {

constexpr qint64 CopyChunk = 1 << 20;

// Where desktops mount removable media: /media/<user>/<label>, /run/media/<user>/<label>.
const QStringList MediaFolders = {QStringLiteral("/media/"), QStringLiteral("/run/media/")};

// Below a media folder, a path lies on a removable medium.
bool inMediaFolder(const QString& canonical) {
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
        return parts.size() < 2 ? canonical : base + parts.at(0) + QLatin1Char('/') + parts.at(1);
    }
    return canonical;
}

// The kernel's word on the device behind a mount: /sys/class/block/<dev>/removable,
// or its whole disk's for a partition.
bool deviceIsRemovable(const QByteArray& device) {
    if (!device.startsWith("/dev/"))
        return false;
    const QString name =
        QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    for (int level = 0; level < 2 && !node.isEmpty(); ++level) {
        QFile flag(node + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        node = QFileInfo(node).path();
    }
    return false;
}

QString nearestExisting(QString path) {
    while (!QFileInfo::exists(path) && path != QDir::rootPath())
        path = QFileInfo(path).path();
    return path;
}

} // namespace

QString CanonicalPath(const QString& path) {
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = existing;
    if (!rest.isEmpty())
        canonical += QLatin1Char('/') + rest.join(QLatin1Char('/'));
    return QDir::cleanPath(canonical);
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString inner = CanonicalPath(path);
    const QString outer = CanonicalPath(folder);
    return inner == outer || inner.startsWith(WithTrailingSeparator(outer));
}

QString WithTrailingSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QList<BackupFile> FolderFiles(const QString& folder) {
    QList<BackupFile> files;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        files.append({entry.fileName(), entry.size()});
    // The database first, so that the first disk of a set holds it.
    std::stable_partition(files.begin(), files.end(),
                          [](const BackupFile& f) { return f.name == Database::fileName(); });
    return files;
}

Medium MediumAt(const QString& canonical, const QString& mountRoot, qint64 freeBytes,
                bool removableDevice) {
    Medium medium{removableDevice, true, mountRoot, freeBytes};
    if (inMediaFolder(canonical)) {
        // A medium is in when a file system is mounted below the media
        // folder (/media/<user>/<label>, or /media/usb0 from the system's
        // own table); else the path lies on the folder a medium goes on.
        medium.removable = true;
        medium.mounted = inMediaFolder(mountRoot);
        if (!medium.mounted) {
            medium.root = expectedMountPoint(canonical);
            medium.freeBytes = -1;
        }
    }
    return medium;
}

Medium TransferSystem::mediumOf(const QString& path) const {
    const QString canonical = CanonicalPath(path);
    const QStorageInfo storage(nearestExisting(canonical));
    const bool readable = storage.isValid() && storage.isReady();
    return MediumAt(canonical, CanonicalPath(storage.rootPath()),
                    readable ? storage.bytesAvailable() : -1, deviceIsRemovable(storage.device()));
}

bool TransferSystem::copyFile(const QString& from, const QString& to,
                              const CopyProgress& progress) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    qint64 copied = 0;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunk);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
        copied += chunk.size();
        if (progress)
            progress(copied);
    }
    // The commit syncs the file to the disk, so a medium taken out after the
    // backup holds all of it.
    return target.commit();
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
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) &&
           copyFile(from, to, CopyProgress());
}

bool TransferSystem::writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // The new name on the disk too; a file system that cannot sync folders
    // still has the file.
    SyncFolder(QFileInfo(path).path());
    return true;
}

bool TransferSystem::makeFolder(const QString& path) {
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

bool TransferSystem::removeFolder(const QString& path) {
    return QDir().rmdir(path);
}

bool TransferSystem::oneFileSystem(const QString& a, const QString& b) const {
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return true;
    return first.st_dev == second.st_dev;
}

bool RemoveFilesAndFolder(TransferSystem& system, const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return true;
    bool removed = true;
    for (const BackupFile& file : FolderFiles(folder))
        removed = system.removeFile(WithTrailingSeparator(folder) + file.name) && removed;
    return removed && system.removeFolder(folder);
}

bool SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace mobrivex
