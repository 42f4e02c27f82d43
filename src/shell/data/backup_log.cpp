/*
 * Splits the data folder's files into groups, one per backup disk or a single group for a folder,
 * and turns those groups into the text of Backup.log and back again. GroupBackupFiles chooses the
 * folder rule or the disk rule. Both rules take the room that BackupLogReserve sets aside for the
 * log out of the space; the disk rule takes it only from the first disk, which holds the log.
 * BackupLogText writes a "group N" line before each group's names, and ParseBackupLog reads that
 * layout back, accepting only bare file names under the group lines.
 */
#include "shell/data/backup_log.h"

#include <QRegularExpression>

namespace mobrivex {

namespace {

const QString TooLargeForDisk =
    QStringLiteral("The size of a single file in your database has exceeded the floppy capacity. "
                   "Please use hard drive to back it up.");
const QString NotEnoughSpace =
    QStringLiteral("Your disk does not have enough space for backing up your database.");
const QString FirstLineNotGroupOne =
    QStringLiteral("Internal error! The first line of Backup.log is not group 1.");

QString groupLine(qsizetype number) {
    return QStringLiteral("group %1").arg(number);
}

bool isGroupLine(const QString& line) {
    static const QRegularExpression group(QStringLiteral("^group [0-9]+$"));
    return group.match(line).hasMatch();
}

// Keeps every file in one group and fails as soon as the running total passes the room. An empty
// list yields one empty group, and a negative room fails on the first file.
Result<BackupGroups> groupIntoFolder(const QList<BackupFile>& files, qint64 room) {
    qint64 total = 0;
    QStringList names;
    for (const BackupFile& file : files) {
        total += file.size;
        if (total > room)
            return Failure{NotEnoughSpace, {}};
        names << file.name;
    }
    return BackupGroups{names};
}

Result<BackupGroups> groupOntoDisks(const QList<BackupFile>& files, qint64 capacity,
                                    qint64 logReserve) {
    BackupGroups groups{QStringList()};
    qint64 total = 0;
    for (const BackupFile& file : files) {
        // A file bigger than a whole disk can never fit, whichever disk it starts on.
        if (file.size > capacity)
            return Failure{TooLargeForDisk, {}};
        // Only the first group, which shares its disk with the log, loses the reserve. A file that
        // overflows the current group starts a new one, whose running total is that file's size.
        const qint64 room = groups.size() == 1 ? capacity - logReserve : capacity;
        if (total + file.size > room) {
            groups.append(QStringList());
            total = file.size;
        } else {
            total += file.size;
        }
        groups.last() << file.name;
    }
    return groups;
}

} // namespace

Result<BackupGroups> GroupBackupFiles(const QList<BackupFile>& files, qint64 capacity,
                                      qint64 logReserve, BackupMedium medium) {
    if (medium == BackupMedium::Folder)
        return groupIntoFolder(files, capacity - logReserve);
    return groupOntoDisks(files, capacity, logReserve);
}

qint64 BackupLogReserve(const QList<BackupFile>& files) {
    // Sizes each line with its newline as though every file began a group of its own. For files
    // "a" and "bc" the reserve is 8 + (1+1+7+1) + (2+1+7+1) = 29 bytes.
    qint64 bytes = groupLine(1).toUtf8().size() + 1;
    for (qsizetype i = 0; i < files.size(); ++i)
        bytes += files.at(i).name.toUtf8().size() + 1 + groupLine(i + 2).toUtf8().size() + 1;
    return bytes;
}

QString BackupLogText(const BackupGroups& groups) {
    QString text;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        text += groupLine(g + 1) + QLatin1Char('\n');
        for (const QString& name : groups.at(g))
            text += name + QLatin1Char('\n');
    }
    return text;
}

Result<BackupGroups> ParseBackupLog(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Drops blank lines, including the empty piece after a final newline, before the first line is
    // checked.
    lines.removeAll(QString());
    if (lines.isEmpty() || lines.first() != groupLine(1))
        return Failure{FirstLineNotGroupOne, {}};
    BackupGroups groups;
    for (const QString& line : std::as_const(lines)) {
        if (isGroupLine(line)) {
            groups.append(QStringList());
        } else if (IsBareFileName(line)) {
            groups.last() << line;
        } else {
            return Failure{
                QStringLiteral("Failed to restore database. Backup.log names a file outside the "
                               "backup: ") +
                    line + QStringLiteral("."),
                {}};
        }
    }
    return groups;
}

bool IsBareFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

} // namespace mobrivex
