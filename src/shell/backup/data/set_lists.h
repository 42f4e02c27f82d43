#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mobrivex {

// A backup set is every file of the data folder plus "Backup.log", which
// lists the files disk by disk: "group 1", its files' bare names, "group 2",
// and so on. A backup into a folder has one group.

inline const QString BackupLogName = QStringLiteral("Backup.log");

struct BackupFile {
    QString name; // bare file name
    qint64 size = 0;
};

// The files of each disk, disk 1 first.
using BackupGroups = QList<QStringList>;

enum class BackupMedium { Folder, Disks };

// Puts the files, in their order, onto disks of `capacity` bytes; the first
// disk keeps `logReserve` bytes for the log. A file that would overfill the
// current disk opens the next one. Into a folder, everything must fit at once.
Result<BackupGroups> GroupBackupFiles(const QList<BackupFile>& files, qint64 capacity,
                                      qint64 logReserve, BackupMedium medium);

// The most room the log of these files can need: every file on a disk of its own.
qint64 BackupLogReserve(const QList<BackupFile>& files);
// The most room the log and the sum of these files can need together.
qint64 BackupListsReserve(const QList<BackupFile>& files);

QString BackupLogText(const BackupGroups& groups);

// Reads a log back. It must open with "group 1", and every other line that
// is not a group line must be the bare name of a file: a name with a path in
// it could make a restore write outside the data folder.
Result<BackupGroups> ParseBackupLog(const QString& text);

// A file's own name: not empty, not "." or "..", no folder separator.
bool IsBareFileName(const QString& name);

// "Backup.sum", beside the log on the first disk: the size and SHA-256 of the
// log and of every file it lists, so that a restore takes a set only as it was
// made. A set is complete once its sum is in place: it is written last.
inline const QString BackupSumName = QStringLiteral("Backup.sum");

// The most bytes a log or a sum may have: a restore reads them whole.
constexpr qint64 MostBackupListBytes = 1 << 20;

struct FileFacts {
    qint64 size = 0;
    QByteArray sha256; // raw bytes
    bool operator==(const FileFacts&) const = default;
};

struct BackupSum {
    FileFacts log;
    QMap<QString, FileFacts> files; // by bare name
};

QByteArray BackupSumText(const BackupSum& sum);
// Reads a sum back: its heading, the log's line, and one line per file of a
// bare name, each once.
Result<BackupSum> ParseBackupSum(const QByteArray& text);
// The names of the log that the sum has no line for, and those it has a line
// for but the log does not list.
QStringList NamesTheSumDoesNotCover(const BackupSum& sum, const BackupGroups& groups);

} // namespace mobrivex
