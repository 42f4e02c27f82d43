/*
 * Test fixtures for backup and restore runs. ScriptedDialogue answers questions from a list and
 * records what a run shows. FaultySystem wraps the real transfer system with counted faults: a
 * failing n-th operation, an interruption at step n, a disk that fills up. ProgramFolders builds a
 * program folder with a real database in it. The free helpers read folders back as name-to-bytes
 * maps, rebuild a set's sum, and seed databases so that two states can be told apart.
 */
#include "transfer_fixture.h"

#include "fault_sweep.h"
#include "platform/core/query.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/pending_set.h"
#include "test_support.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mobrivex::test {

void ScriptedDialogue::warn(const Failure& failure) {
    messages << QStringLiteral("warn: ") + failure.text;
}

void ScriptedDialogue::inform(const QString& text) {
    messages << QStringLiteral("inform: ") + text;
    if (onInform)
        onInform(text);
}

bool ScriptedDialogue::askYesNo(const QString& text) {
    messages << QStringLiteral("ask: ") + text;
    // Each answer is used once, in order; an empty list answers yes.
    return answers.isEmpty() ? true : answers.takeFirst();
}

void ScriptedDialogue::showProgress(const QString& label) {
    progressShown = true;
    messages << QStringLiteral("progress: ") + label;
}

void ScriptedDialogue::setProgress(int percent) {
    percents << percent;
}

void ScriptedDialogue::hideProgress() {
    // Only the flag is cleared; the recorded labels and percents stay for the test to check.
    progressShown = false;
}

Medium FaultySystem::mediumOf(const QString& path) const {
    // Comparing with a trailing separator added makes the disk folder itself count as on the disk.
    if (diskFolder.isEmpty() || !WithTrailingSeparator(path).startsWith(diskFolder))
        return TransferSystem::mediumOf(path);
    Medium medium;
    medium.removable = diskRemovable;
    medium.mounted = diskIn;
    medium.root = diskFolder;
    qint64 used = 0;
    for (const BackupFile& file : FolderFiles(diskFolder))
        used += file.size;
    // Free room is the disk size less the bytes of the files in the folder: 1000 bytes with 300
    // used gives 700. A disk that is not in reports -1.
    medium.freeBytes = diskIn ? diskBytes - used : -1;
    return medium;
}

void FaultySystem::step() {
    // Counts first and throws before the operation, so an interruption at step n leaves n-1 steps
    // done. interruptAt 0 never matches, since the count starts at 1.
    if (++steps == interruptAt)
        throw Interrupted{};
}

// The file being written when the disk fills gets half its room; those
// after it, none.
void FaultySystem::beforeWrite(qint64 bytes) {
    // Once the disk has filled, every later write gets no room. Until then, only the
    // fillDiskAtWrite-th write gets room for half its bytes.
    ++writes;
    if (room_)
        room_->set(0);
    else if (writes == fillDiskAtWrite)
        room_.emplace(bytes / 2);
}

Result<FileFacts> FaultySystem::copyFile(const QString& from, const QString& to,
                                         const CopyProgress& progress,
                                         std::optional<qint64> mostBytes) {
    step();
    if (onCopy)
        onCopy();
    // A failed copy still counts as a step and a copy, but not as a write, since the failure comes
    // before beforeWrite.
    if (++copies == failCopyAt)
        return Failure{QStringLiteral("The copy of %1 failed.").arg(from), {}};
    // The room is set from the source file's size before the real copy runs.
    beforeWrite(QFileInfo(from).size());
    return TransferSystem::copyFile(from, to, progress, mostBytes);
}

bool FaultySystem::moveFile(const QString& from, const QString& to) {
    step();
    ++moves;
    // failMoveAt fails one move; failMovesFrom fails that move and every one after. Zero disables
    // either.
    if (moves == failMoveAt || (failMovesFrom > 0 && moves >= failMovesFrom))
        return false;
    return TransferSystem::moveFile(from, to);
}

bool FaultySystem::removeFile(const QString& path) {
    step();
    if (++removes == failRemoveAt)
        return false;
    return TransferSystem::removeFile(path);
}

bool FaultySystem::linkFile(const QString& from, const QString& to) {
    step();
    if (++links == failLinkAt)
        return false;
    return TransferSystem::linkFile(from, to);
}

Result<> FaultySystem::writeFile(const QString& path, const QByteArray& bytes) {
    step();
    beforeWrite(bytes.size());
    return TransferSystem::writeFile(path, bytes);
}

bool FaultySystem::makeFolder(const QString& path) {
    step();
    return TransferSystem::makeFolder(path);
}

bool FaultySystem::removeFolder(const QString& path) {
    step();
    return TransferSystem::removeFolder(path);
}

bool FaultySystem::oneFileSystem(const QString& a, const QString& b) const {
    // A separate data disk makes every pair of paths count as two file systems.
    return !dataOnItsOwnDisk && TransferSystem::oneFileSystem(a, b);
}

ProgramFolders::ProgramFolders(const QString& dataElsewhere) {
    QDir(dir_.path()).mkpath(QStringLiteral("bin"));
    // root/db is made by the link below or, with no folder elsewhere, by the database scripts.
    const QString data = root() + QStringLiteral("db");
    if (!dataElsewhere.isEmpty()) {
        const QString target = QDir(dataElsewhere).filePath(QStringLiteral("db"));
        QDir().mkpath(target);
        // A symbolic link at root/db pointing at the data folder made elsewhere, so that
        // everything written below goes through the link.
        QFile::link(target, data);
    }
    Database::createFromScripts(data,
                                {QDir(sourceDbFolder()).filePath(QStringLiteral("schema.sql")),
                                 QDir(sourceDbFolder()).filePath(QStringLiteral("rows.sql"))});
    writeFile(data + QStringLiteral("/help.rtf"), QByteArray("{\\rtf1 How to use Mobrivex}"));
    // The database is opened last, on the files just built, as the program keeps it open.
    db_ = std::make_unique<Database>(data);
}

TransferFolders ProgramFolders::folders() const {
    // Program folder, root and data folder, in that order, each with a trailing separator.
    return {root() + QStringLiteral("bin/"), root(), root() + QStringLiteral("db/")};
}

QMap<QString, QByteArray> ProgramFolders::dataFiles() const {
    return filesOf(folders().dataDir);
}

QStringList ProgramFolders::tmpFolders() const {
    return QDir(root()).entryList({QStringLiteral("TmpDB*")},
                                  QDir::Dirs | QDir::Files | QDir::Hidden);
}

QMap<QString, QByteArray> filesOf(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Only files directly in the folder, hidden ones included. A file that cannot be opened is
    // left out, and entries are keyed by file name.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            files.insert(info.fileName(), file.readAll());
    }
    return files;
}

QMap<QString, QByteArray> wholeSetFiles(const QString& folder) {
    // A missing or unreadable list, or one without a sum, counts as a set that is not whole.
    const Result<SetLists> lists = ReadSetLists(folder, Failure{QString(), QString()});
    if (!lists || !lists.value().sum)
        return {};
    QMap<QString, QByteArray> files;
    for (const QStringList& group : lists.value().groups) {
        for (const QString& name : group) {
            // Candidates are tried in order; the first whose size and SHA-256 match the sum's
            // record for that name is taken. An unreadable candidate counts as empty bytes.
            for (const QString& path : SetFileCandidates(folder, name, lists.value().sum)) {
                QFile file(path);
                const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "";
                const FileFacts facts{bytes.size(),
                                      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
                if (facts == lists.value().sum->files.value(name)) {
                    files.insert(name, bytes);
                    break;
                }
            }
            // One file without a matching candidate makes the whole set count as not whole.
            if (!files.contains(name))
                return {};
        }
    }
    return files;
}

void resum(const QString& folder) {
    const QString dir = WithTrailingSeparator(folder);
    QFile logFile(dir + BackupLogName);
    // Without a log there is nothing to sum, and no sum file is written.
    if (!logFile.open(QIODevice::ReadOnly))
        return;
    const QByteArray log = logFile.readAll();
    // The sum covers the log's own bytes first, then each file the log names.
    BackupSum sum{{log.size(), QCryptographicHash::hash(log, QCryptographicHash::Sha256)}, {}};
    const BackupGroups groups = ParseBackupLog(QString::fromUtf8(log)).value();
    for (const QStringList& group : groups) {
        for (const QString& name : group) {
            // A file named in the log but absent is summed as empty bytes, size 0.
            const QByteArray bytes = filesOf(dir).value(name);
            sum.files.insert(
                name, {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)});
        }
    }
    writeFile(dir + BackupSumName, BackupSumText(sum));
}

QStringList tablesIn(const QString& folder) {
    Database db(folder, Database::Access::ReadOnly);
    return dumpTables(db);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A file that cannot be opened is skipped without any report.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

bool storeCheapNoPassword(Database& db) {
    // An empty password with a fixed 16-byte salt and one round, so the stored digest is quick to
    // check.
    return WriteStoredBackupPassword(db, BackupPasswordDigest(QString(), QByteArray(16, 's'), 1))
        .ok();
}

void addVehicle(Database& db, const QString& name) {
    LiveQuery q(db, QStringLiteral("vehicle"));
    q.append();
    q.field(QStringLiteral("VehName")).setString(name);
    q.post();
}

QStringList vehicleNames(Database& db) {
    // Ordered by VRecKey, so names come back in the order their rows were keyed.
    Query q(db, QStringLiteral("SELECT VehName FROM vehicle ORDER BY VRecKey"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.field(QStringLiteral("VehName")).asString();
    return names;
}

} // namespace mobrivex::test
