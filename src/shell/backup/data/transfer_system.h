#pragma once

#include "platform/core/file_writing.h"
#include "platform/core/result.h"
#include "shell/backup/data/folder_paths.h"
#include "shell/backup/data/set_lists.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace mobrivex {

// Files are read only when they are regular files (a pipe or a device in a
// set others could write is refused by name), through openRegularFile.

// The size and SHA-256 of a file as the disk gives it back; the failure
// names the file and its folder.
Result<FileFacts> ReadFileFacts(const QString& path);
// A list or state file read whole, of at most maxBytes; a larger one is
// refused (its failure of the Damaged kind), and so is a symbolic link in its
// place.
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
    // fault (the one read from, or the one written to) and its kind. A copy
    // stops once the file holds more than mostBytes: a failure of the
    // Damaged kind.
    virtual Result<FileFacts> copyFile(const QString& from, const QString& to,
                                       const CopyProgress& progress,
                                       std::optional<qint64> mostBytes);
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

// The program's own work folders (a backup's pending folder, a restore's
// staging and TmpDB folders) are never followed through a symbolic link in
// their place: the link is removed as a link, and what it names is left as
// it is. These are the one way a run removes or empties such a folder.

// Whether the path (with or without its trailing separator) is a folder
// itself, not a link to one.
bool IsOwnFolder(const QString& path);
// Removes a work folder's entries and then the folder; a symbolic link or
// anything else that is no folder in its place is removed itself. A folder
// inside it is left. True when nothing is left at the path.
bool RemoveFilesAndFolder(TransferSystem& system, const QString& folder);
// A work folder that is empty and a folder itself: whatever stood at the
// path removed as above, and a new folder made.
bool MakeEmptyFolder(TransferSystem& system, const QString& folder);

// Why a file could not be written into the folder, in a sentence: the disk
// is full, gave an I/O error, or the folder cannot be written to.
Failure WriteFailureIn(const QString& folder, const QString& name, const Failure& cause);

} // namespace mobrivex
