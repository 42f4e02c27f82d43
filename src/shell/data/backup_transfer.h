#pragma once

#include "platform/core/result.h"
#include "shell/data/backup_media.h"

#include <QString>
#include <functional>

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
    virtual void showProgress(const QString& label) = 0; // at 0 %
    virtual void setProgress(int percent) = 0;
    virtual void hideProgress() = 0;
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

// The label of the progress window while files are copied.
inline const QString CopyingFilesLabel = QStringLiteral("Copying files ...");
inline const QString SamePasswordsText =
    QStringLiteral("Please type the same passwords for both boxes.");

// A full path is an absolute one.
bool IsFullPath(const QString& path);

// Asked before each group of files but the first, with the group's number
// (from 1): the disk that holds it is to be put in. A failure stops the copy.
using NextDisk = std::function<Result<>(qsizetype group)>;

// What a copy that failed says: its text, and that the disk holding the
// named folder is full when it has no room for the file.
struct CopyFailureText {
    QString text;
    QString folder;
};

// Copies the files of each group from one folder into another, telling the
// progress window how far it is. A copy that fails stops with its text.
Result<> CopyGroups(TransferContext& context, const BackupGroups& groups, const QString& from,
                    const QString& to, const NextDisk& nextDisk, const CopyFailureText& failed);

// Opens the closed database again; a failure when it cannot be opened.
Result<> ReopenDatabase(Database& db);

} // namespace mobrivex
