#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mobrivex {

// Every file the program writes goes through here. The bytes go to a new
// file beside the target ("<name>.XXXXXX"), each write is checked, the file
// is synced to the disk and renamed over the target's name in one step, the
// folder is synced, and the size the disk then holds is compared with what
// was written. QSaveFile::commit() alone can report success for a file the
// full disk cut short, since it drops the error of its last buffered write.
//
// A failure keeps its cause: a full disk (or a file larger than the disk or
// its limits take), an I/O error, a folder or disk that cannot be written,
// with the system's own words as its detail.
class WholeFileWriter {
public:
    explicit WholeFileWriter(QString path);
    // A writer that was not committed removes its temporary file.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    Result<> open();
    Result<> write(QByteArrayView bytes);
    // Syncs, renames over the target, syncs the folder, checks the size.
    Result<> commit();
    qint64 written() const { return written_; }

private:
    Failure failure(const QString& step, int error) const;
    void discard();

    QString path_;
    QString temporary_;
    int fd_ = -1;
    qint64 written_ = 0;
};

// Replaces the file with these bytes, checked to the end.
Result<> writeWholeFile(const QString& path, QByteArrayView bytes);

// Puts the folder's entries (new names, removals) on the disk; false when
// the file system cannot.
bool syncFolder(const QString& folder);

// The kind of failure a system error number shows.
FailureKind failureKindOfError(int error);

// Whether a file name is one that WholeFileWriter gives its temporary files
// for that target name: what a kill in the middle of a write leaves behind.
bool isLeftoverOfWrite(const QString& fileName, const QString& targetName);

} // namespace mobrivex
