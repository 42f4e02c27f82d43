#pragma once

#include "platform/core/result.h"
#include "shell/backup/data/transfer_system.h"

#include <QString>
#include <functional>
#include <optional>

namespace mobrivex {

class Database;

// What a backup or a restore asks of the person while it runs: the forms
// answer with message boxes and the progress window, tests with a script.
class TransferDialogue {
public:
    virtual ~TransferDialogue() = default;
    // A message on the way to the one that ends the run.
    virtual void warn(const Failure& failure) = 0;
    // Information with OK: insert a disk, done.
    virtual void inform(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    // Shows the progress window with the label at 0 %, or gives the one shown
    // that label and sets it back to 0 %.
    virtual void showProgress(const QString& label) = 0;
    // May be called from a step that runLong runs.
    virtual void setProgress(int percent) = 0;
    virtual void hideProgress() = 0;
    // Runs a step that can take long (copying, checking a database, deriving
    // a password's digest) so that the windows keep answering meanwhile. The
    // step opens its own connections, asks nothing and tells nothing but its
    // progress; an exception it raises comes out of runLong.
    virtual void runLong(const std::function<void()>& step) { step(); }
};

struct TransferFolders {
    QString exeDir; // with trailing separators
    QString rootDir;
    QString dataDir;
};

// Everything a run works on. The database is the program's one connection
// to the data folder: closed while files are copied or moved, open after.
struct TransferContext {
    Database& db;
    TransferFolders folders;
    TransferSystem& system;
    TransferDialogue& dialogue;
};

// The labels of the progress window while files are copied, and while a
// restore checks the backup it copied.
inline const QString CopyingFilesLabel = QStringLiteral("Copying files ...");
inline const QString CheckingBackupLabel = QStringLiteral("Checking the backup ...");
inline const QString SamePasswordsText =
    QStringLiteral("Please type the same passwords for both boxes.");
// The close of a restore's failure that left the data folder as it was.
inline const QString DatabaseUnchangedText =
    QStringLiteral("Your current database has not been changed.");

// A full path is an absolute one.
bool IsFullPath(const QString& path);

// Asked before each group of files but the first, with the group's number
// (from 1): the disk that holds it is to be put in. A failure stops the copy.
using NextDisk = std::function<Result<>(qsizetype group)>;

// Copies one file of a set, by its bare name, telling the bytes copied so far;
// gives the size and digest of the copy. Runs in a long step.
using FileCopier =
    std::function<Result<FileFacts>(const QString& name, const CopyProgress& progress)>;

// Copies the files of each group, a group at a time in a long step, telling
// the progress window how far it is by the files' sizes (`sizeOf`). The first
// failure stops the copy and is handed back as the copier gave it.
Result<> CopyGroups(TransferContext& context, const BackupGroups& groups,
                    const std::function<qint64(const QString&)>& sizeOf, const FileCopier& copy,
                    const NextDisk& nextDisk);

// Copies a file and reads the copy back: the copy must hold what was read.
// A file of more than mostBytes is refused as TransferSystem::copyFile says.
Result<FileFacts> CopyAndReadBack(TransferSystem& system, const QString& from, const QString& to,
                                  const CopyProgress& progress,
                                  std::optional<qint64> mostBytes = std::nullopt);

// Opens the closed database again; a failure when it cannot be opened.
Result<> ReopenDatabase(Database& db);

} // namespace mobrivex
