#pragma once

#include "platform/core/result.h"
#include "shell/data/backup_media.h"

#include <QString>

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

// Tells the progress window how far the copying of a list of files is,
// counting each file's bytes, and only when the percentage changes.
class CopyMeter {
public:
    CopyMeter(TransferDialogue& dialogue, qsizetype files);
    // The progress of the next file, of that many bytes.
    CopyProgress next(qint64 size);
    void fileDone();

private:
    void show(double filesDone);
    TransferDialogue& dialogue_;
    qsizetype files_;
    qsizetype done_ = 0;
    int shown_ = 0;
};

// Opens the closed database again; a failure when it cannot be opened.
Result<> ReopenDatabase(Database& db);

} // namespace mobrivex
