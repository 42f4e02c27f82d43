#pragma once

#include "platform/core/file_writing.h"
#include "platform/core/result.h"
#include "shell/data/backup_log.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace mobrivex {

// The path with its symbolic links resolved as far as it exists, the rest
// cleaned of "." and "..", without a trailing separator (but "/").
QString CanonicalPath(const QString& path);
// The folder itself or any folder below it, compared by canonical path.
bool IsInsideFolder(const QString& path, const QString& folder);
// The path with one trailing separator.
QString WithTrailingSeparator(const QString& path);
// The files of a folder (not its sub-folders), hidden ones too, by name with
// the database first; their sizes as they are now.
QList<BackupFile> FolderFiles(const QString& folder);
// The engine's own files beside the database (its journal, its write-ahead
// log and that log's index): never part of a backup.
bool IsDatabaseCompanion(const QString& name);

// The size and SHA-256 of a file as the disk gives it back; the failure
// names the file and its folder.
Result<FileFacts> ReadFileFacts(const QString& path);
// A file read whole, of at most maxBytes; a larger one is refused.
Result<QByteArray> ReadSmallFile(const QString& path, qint64 maxBytes);

// Where a path lies: on a removable medium (whose folder may be empty while
// no medium is in), or on a fixed file system.
struct Medium {
    bool removable = false;
    bool mounted = true;   // a medium is in: its files can be read and written
    QString root;          // the medium's or file system's top folder
    qint64 freeBytes = -1; // -1 when it cannot be read
};

// Where a path (canonical) lies, given the file system that holds it: the
// folder it is mounted on, its free bytes (-1 when unknown) and whether the
// kernel calls its device removable.
Medium MediumAt(const QString& canonical, const QString& mountRoot, qint64 freeBytes,
                bool removableDevice);

// Called with the bytes copied so far of the file being copied.
using CopyProgress = std::function<void(qint64)>;

// What backup and restore do to disks and files; tests put media and
// failures of their own in its place.
class TransferSystem {
public:
    virtual ~TransferSystem() = default;
    virtual Medium mediumOf(const QString& path) const;
    // Replaces a file of that name, checked to the end and on the disk when
    // it succeeds, giving the size and digest of what it wrote. The failure's
    // text is its cause in a sentence that names the file and the folder at
    // fault (the one read from, or the one written to) and its kind.
    virtual Result<FileFacts> copyFile(const QString& from, const QString& to,
                                       const CopyProgress& progress);
    // Renames over a file of that name in one step.
    virtual bool moveFile(const QString& from, const QString& to);
    virtual bool removeFile(const QString& path);
    // A second name for the file (a hard link), or a copy on the disk where
    // the file system has no links.
    virtual bool linkFile(const QString& from, const QString& to);
    // Replaces the file in one step with these bytes, checked to the end; the
    // failure as copyFile's.
    virtual Result<> writeFile(const QString& path, const QByteArray& bytes);
    // Makes a folder with its parents; true when it is there.
    virtual bool makeFolder(const QString& path);
    // Removes an empty folder.
    virtual bool removeFolder(const QString& path);
    // Whether a file can be renamed from one folder into the other: both on
    // one file system. True when either cannot be looked at.
    virtual bool oneFileSystem(const QString& a, const QString& b) const;
};

// Removes a folder's files and then the folder; true when it is gone (or
// was never there).
bool RemoveFilesAndFolder(TransferSystem& system, const QString& folder);

// Why a file could not be written into the folder, in a sentence: the disk
// is full, gave an I/O error, or the folder cannot be written to.
Failure WriteFailureIn(const QString& folder, const QString& name, const Failure& cause);

} // namespace mobrivex
