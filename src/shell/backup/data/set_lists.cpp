/*
 * Sorts a data folder's files into per-disk groups, writes Backup.log (group lines, each followed
 * by bare file names) and Backup.sum (a heading, one log line, then one size-and-SHA-256 line per
 * file), and reads both back. GroupBackupFiles picks folder or disk grouping. The reserve
 * functions give the worst-case bytes the lists can take, so callers can keep that room on the
 * first disk. The parsers accept only what the writers here produce and refuse any name that is
 * not bare. NamesTheSumDoesNotCover then reports where a parsed log and sum disagree.
 */
#include "shell/backup/data/set_lists.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace mobrivex {

namespace {

const QString TooLargeForDisk =
    QStringLiteral("The size of a single file in your database has exceeded the floppy capacity. "
                   "Please use hard drive to back it up.");
const QString NotEnoughSpace =
    QStringLiteral("Your disk does not have enough space for backing up your database.");
const QString FirstLineNotGroupOne =
    QStringLiteral("Internal error! The first line of Backup.log is not group 1.");

// The writer, the parser and BackupLogReserve all build group lines here, so their byte counts
// match: groupLine(2) is "group 2", 7 bytes.
QString groupLine(qsizetype number) {
    return QStringLiteral("group %1").arg(number);
}

bool isGroupLine(const QString& line) {
    // Any number matches, "group 01" too; the parser opens a new group per match without checking
    // the number.
    static const QRegularExpression group(QStringLiteral("^group [0-9]+$"));
    return group.match(line).hasMatch();
}

// Keeps a running total and fails as soon as it passes room. With room 100 and files of 60 and 50,
// the total reaches 110 and fails. An empty list gives one empty group.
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

// The first disk has capacity - logReserve bytes, later disks the whole capacity. With capacity
// 100, reserve 10 and files 50, 45, 30: 50 fits (room 90), 45 makes 95 > 90 and opens group 2, and
// 30 makes 75 ≤ 100 and joins it. The result is [a], [b, c].
Result<BackupGroups> groupOntoDisks(const QList<BackupFile>& files, qint64 capacity,
                                    qint64 logReserve) {
    BackupGroups groups{QStringList()};
    qint64 total = 0;
    for (const BackupFile& file : files) {
        // Checked against the whole capacity, so a file that fits only an empty later disk moves
        // on and can leave group 1 empty.
        if (file.size > capacity)
            return Failure{TooLargeForDisk, {}};
        // groups.size() == 1 means the current disk is still the first.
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

// The parser demands this exact first line.
const QByteArray SumHeading = "Mobrivex backup sum 1";
constexpr int DigestBytes = 32;

// Decimal size, one space, then the digest as lowercase hex.
QByteArray factsText(const FileFacts& facts) {
    return QByteArray::number(facts.size) + ' ' + facts.sha256.toHex();
}

// "<size> <digest hex>" at the start of the words; nullopt when malformed.
std::optional<FileFacts> parseFacts(const QList<QByteArray>& words) {
    if (words.size() < 2)
        return std::nullopt;
    bool isNumber = false;
    const qint64 size = words.at(0).toLongLong(&isNumber);
    // Hex-encoding the decoded digest again and comparing it with the lowercased word refuses odd
    // lengths and any non-hex characters; uppercase hex is accepted.
    const QByteArray digest = QByteArray::fromHex(words.at(1));
    if (!isNumber || size < 0 || digest.size() != DigestBytes ||
        digest.toHex() != words.at(1).toLower())
        return std::nullopt;
    return FileFacts{size, digest};
}

Failure badSum(const QString& why) {
    return Failure{QStringLiteral("Failed to restore database. ") + BackupSumName +
                       QStringLiteral(" is not as a backup writes it: ") + why,
                   {}};
}

} // namespace

// Into a folder there is a single group, whose room is capacity minus the log's reserve.
Result<BackupGroups> GroupBackupFiles(const QList<BackupFile>& files, qint64 capacity,
                                      qint64 logReserve, BackupMedium medium) {
    if (medium == BackupMedium::Folder)
        return groupIntoFolder(files, capacity - logReserve);
    return groupOntoDisks(files, capacity, logReserve);
}

// Assumes each file sits on its own disk: "group 1\n", then for each file its name, a newline and
// a following group line. Files "a" and "bb" give 8 + (2 + 8) + (3 + 8) = 29.
qint64 BackupLogReserve(const QList<BackupFile>& files) {
    qint64 bytes = groupLine(1).toUtf8().size() + 1;
    for (qsizetype i = 0; i < files.size(); ++i)
        bytes += files.at(i).name.toUtf8().size() + 1 + groupLine(i + 2).toUtf8().size() + 1;
    return bytes;
}

// Adds the log reserve, 64 bytes, a log facts line and one facts line plus name and newline per
// file.
qint64 BackupListsReserve(const QList<BackupFile>& files) {
    // "file <size> <digest> <name>": the size's twenty digits at most.
    constexpr qint64 FactsBytes = 5 + 20 + 1 + 64 + 1;
    qint64 bytes = BackupLogReserve(files) + 64 + FactsBytes;
    for (const BackupFile& file : files)
        bytes += FactsBytes + file.name.toUtf8().size() + 1;
    return bytes;
}

// Every line, the last included, ends in '\n', and an empty group still gets its line.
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
    // Splitting on '\n' and chopping '\r' accepts CRLF text; empty lines, including the one after
    // the final newline, are then dropped.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    lines.removeAll(QString());
    if (lines.isEmpty() || lines.first() != groupLine(1))
        return Failure{FirstLineNotGroupOne, {}};
    BackupGroups groups;
    for (const QString& line : std::as_const(lines)) {
        // The first line was checked to be "group 1", so groups.last() always has a group to
        // append to.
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

// QMap iterates by key, so file lines come out sorted by name.
QByteArray BackupSumText(const BackupSum& sum) {
    QByteArray text = SumHeading + "\nlog " + factsText(sum.log) + '\n';
    for (auto [name, facts] : sum.files.asKeyValueRange())
        text += "file " + factsText(facts) + ' ' + name.toUtf8() + '\n';
    return text;
}

Result<BackupSum> ParseBackupSum(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    // A text ending in '\n' splits into a trailing empty element; the loop below skips both it and
    // the heading.
    if (lines.value(0) != SumHeading || !lines.last().isEmpty())
        return badSum(QStringLiteral("its first or last line is wrong."));
    BackupSum sum;
    bool logSeen = false;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // With no space, left(-1) and mid(0) take the whole line, and the check below refuses it.
        const qsizetype space = line.indexOf(' ');
        const QByteArray kind = line.left(space);
        // "file <size> <digest> <name>": the name is the rest of the line.
        const QList<QByteArray> words = line.mid(space + 1).split(' ');
        const std::optional<FileFacts> facts = parseFacts(words);
        if (space < 0 || !facts)
            return badSum(QStringLiteral("line %1 is wrong.").arg(i + 1));
        // Only a first "log" line of exactly two words is taken; a second one falls through and
        // fails on its kind.
        if (kind == "log" && words.size() == 2 && !logSeen) {
            sum.log = *facts;
            logSeen = true;
            continue;
        }
        // The name is everything after the size and digest words, so names with spaces survive. In
        // "file 5 <hex> my file", the name is "my file".
        const QString name = QString::fromUtf8(
            line.mid(space + 1 + words.at(0).size() + 1 + words.at(1).size() + 1));
        // A repeated name fails here, so each bare name has one line.
        if (kind != "file" || words.size() < 3 || !IsBareFileName(name) || sum.files.contains(name))
            return badSum(QStringLiteral("line %1 is wrong.").arg(i + 1));
        sum.files.insert(name, *facts);
    }
    if (!logSeen)
        return badSum(QStringLiteral("it has no line for the log."));
    return sum;
}

// Log names missing from the sum come first, in log order (a name listed twice is reported twice),
// then sum names the log lacks, in key order. An empty result means the two lists agree.
QStringList NamesTheSumDoesNotCover(const BackupSum& sum, const BackupGroups& groups) {
    QStringList names;
    QSet<QString> listed;
    for (const QStringList& group : groups) {
        for (const QString& name : group) {
            listed.insert(name);
            if (!sum.files.contains(name))
                names << name;
        }
    }
    for (const QString& name : sum.files.keys()) {
        if (!listed.contains(name))
            names << name;
    }
    return names;
}

// Rules out both separators and NUL.
bool IsBareFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

} // namespace mobrivex
