#include "shell/backup/data/backup_run.h"

#include "platform/core/database.h"
#include "platform/core/scope_guard.h"
#include "shell/backup/data/backup_database.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/pending_set.h"
#include "shell/backup/data/restore_swap.h"

#include <QDir>
#include <QFileInfo>

namespace mobrivex {

namespace {

const QString FailedText = QStringLiteral("Failed to backup database.");
const QString NoDiskText = QStringLiteral(
    "Please make sure there is an empty disk in the floppy drive and it is formatted.");

Failure fail(const QString& text) {
    return Failure{text, {}};
}

// "Failed to backup database." with its cause.
Failure failedBecause(const Failure& cause) {
    return Failure{FailedText + QLatin1Char(' ') + cause.text, cause.detail, cause.kind};
}

// The password the backup's database is to carry.
struct BackupPassword {
    BackupPasswordChoice choice = BackupPasswordChoice::None;
    QString typed;
};

// Where a run writes: the target folder (of the disk in the drive), with its
// pending folder.
struct BackupTarget {
    QString folder; // with its trailing separator
    QString pending;
    BackupPassword password;
    bool heldASet = false; // a backup was in the folder before this one
};

// A failure to write in the pending folder, told of the target it lies in:
// a full disk or one that cannot be written is the target's.
Failure writingFailure(const BackupTarget& t, const Failure& cause) {
    if (cause.kind == FailureKind::DiskFull || cause.kind == FailureKind::ReadOnly)
        return failedBecause(WriteFailureIn(t.folder, Database::fileName(), cause));
    return failedBecause(cause);
}

// Why the data folder's database is not backed up over the target's set.
Failure notBackedUp(TransferContext& c, const BackupTarget& t, const DatabaseProblem& problem) {
    const QString data = QDir::toNativeSeparators(c.folders.dataDir);
    const QString target = QDir::toNativeSeparators(t.folder);
    const QString kept = t.heldASet ? QStringLiteral(" The backup in %1 is as it was.").arg(target)
                                    : QStringLiteral(" No backup was made in %1.").arg(target);
    switch (problem.kind) {
    case DatabaseProblem::Kind::Damaged:
        return Failure{FailedText +
                           QStringLiteral(" The database in %1 is damaged, so it was not backed "
                                          "up.")
                               .arg(data) +
                           kept +
                           QStringLiteral(" Please use \"Restore\" menu item to restore your "
                                          "records from your latest backup."),
                       problem.words, FailureKind::Damaged};
    case DatabaseProblem::Kind::Foreign:
        return Failure{FailedText +
                           QStringLiteral(" The database in %1 is not as this version of the "
                                          "software makes it, so a backup of it could not be "
                                          "restored.")
                               .arg(data) +
                           kept,
                       problem.words, FailureKind::Other};
    case DatabaseProblem::Kind::NotRegular:
        return failedBecause(Failure{problem.words, problem.words});
    case DatabaseProblem::Kind::Unreadable:
    case DatabaseProblem::Kind::None:
        break;
    }
    return failedBecause(Failure{
        causeText(FailureKind::DiskIO, QDir::toNativeSeparators(t.folder)) + QLatin1Char('.'),
        problem.words, FailureKind::DiskIO});
}

// The database copied into the pending folder as it is now, carrying the
// backup's password, and checked whole; the data folder's own database is
// only read.
Result<FileFacts> copyDatabase(TransferContext& c, const BackupTarget& t,
                               const CopyProgress& progress) {
    const qint64 size = QFileInfo(Database::filePathIn(c.folders.dataDir)).size();
    const Result<> copied =
        CopyDatabaseInto(c.folders.dataDir, t.pending, c.db.busyTimeout(), [&](double part) {
            if (progress)
                progress(static_cast<qint64>(part * static_cast<double>(size)));
        });
    if (!copied && copied.failure().kind == FailureKind::Damaged)
        return notBackedUp(c, t, {DatabaseProblem::Kind::Damaged, copied.failure().detail});
    if (!copied)
        return writingFailure(t, copied.failure());
    if (t.password.choice != BackupPasswordChoice::Current) {
        const QString digest = t.password.choice == BackupPasswordChoice::Different
                                   ? BackupPasswordDigest(t.password.typed)
                                   : NoBackupPasswordDigest();
        try {
            Database copy(t.pending);
            if (Result<> set = WriteStoredBackupPassword(copy, digest); !set)
                return writingFailure(t, set.failure());
        } catch (const EDatabaseError& error) {
            return writingFailure(t, Failure{error.message(), error.message(), error.kind()});
        }
    }
    if (const DatabaseProblem problem = CheckDatabaseCopy(t.pending);
        problem.kind != DatabaseProblem::Kind::None)
        return notBackedUp(c, t, problem);
    return ReadFileFacts(Database::filePathIn(t.pending));
}

// Copies a file of the set into the pending folder: the database as above,
// every other file as it is, read back.
FileCopier copierInto(TransferContext& c, const BackupTarget& t) {
    return [&c, &t](const QString& name, const CopyProgress& progress) -> Result<FileFacts> {
        if (name == Database::fileName())
            return copyDatabase(c, t, progress);
        const Result<FileFacts> copied =
            CopyAndReadBack(c.system, c.folders.dataDir + name, t.pending + name, progress);
        if (!copied)
            return writingFailure(t, copied.failure());
        return copied;
    };
}

Result<> makeFolder(const QString& path) {
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return {};
    return fail(QStringLiteral("Cannot create directory ") + path + QStringLiteral("."));
}

// The program's and the data folder's own files are no place for a backup;
// a removable medium can hold them too (the program run from a USB stick).
Result<> notInProgramFolder(TransferContext& c, const QString& target) {
    if (IsInsideFolder(target, c.folders.exeDir))
        return fail(QStringLiteral(
            "You cannot use the executable directory or its subdirectory to back up database."));
    return {};
}

// Nor the data folder, nor the folders and file a restore works with, which
// a restore and the next start remove.
Result<> notInDataFolder(TransferContext& c, const QString& target) {
    if (IsInsideFolder(target, c.folders.dataDir))
        return fail(QStringLiteral("You cannot use a directory under ") + c.folders.dataDir +
                    QStringLiteral(" to make backup."));
    if (IsRestoreWorkPath(target, c.folders.dataDir))
        return fail(QStringLiteral("You cannot use %1 to make backup: the restoration of the "
                                   "database keeps its temporary files there.")
                        .arg(QDir::toNativeSeparators(target)));
    return {};
}

// The next disk of a set is in and has the target folder.
Result<> diskReady(TransferContext& c, const QString& target) {
    if (!c.system.mediumOf(target).mounted)
        return fail(NoDiskText);
    return makeFolder(target);
}

// The facts of the files on the disks after the first, read from the data
// folder: the sum on the first disk gives them before they are copied.
Result<> addLaterDisksFacts(TransferContext& c, const BackupGroups& groups, BackupSum& sum) {
    for (qsizetype g = 1; g < groups.size(); ++g) {
        for (const QString& name : groups.at(g)) {
            const Result<FileFacts> facts = ReadFileFacts(c.folders.dataDir + name);
            if (!facts)
                return failedBecause(facts.failure());
            sum.files.insert(name, facts.value());
        }
    }
    return {};
}

// A disk's files renamed into place; the first disk also gets the log and
// the sum, written last, which make the set whole.
Result<> commitDisk(TransferContext& c, const BackupTarget& t, const BackupGroups& groups,
                    qsizetype disk, const BackupSum& sum) {
    if (disk == 0) {
        if (Result<> written = WriteSetLists(c.system, t.folder, groups, sum); !written)
            return Failure{QStringLiteral("Cannot create log file for backup. ") +
                               WriteFailureIn(t.folder, BackupLogName, written.failure()).text,
                           written.failure().detail, written.failure().kind};
    }
    if (Result<> moved = MovePendingIntoPlace(c.system, t.folder); !moved)
        return failedBecause(moved.failure());
    return {};
}

// A later disk's copies must be what the sum on the first disk says.
Result<> asTheSumSays(const BackupTarget& t, const QStringList& names,
                      const QMap<QString, FileFacts>& copied, const BackupSum& sum) {
    for (const QString& name : names) {
        if (copied.value(name) != sum.files.value(name))
            return fail(FailedText +
                        QStringLiteral(" The file %1 changed while it was backed up to %2.")
                            .arg(name, QDir::toNativeSeparators(t.folder)));
    }
    return {};
}

// Each disk's files go to its pending folder and are renamed into place
// before the next disk is asked for; the log and the sum stay with the first.
Result<> copyGroups(TransferContext& c, const BackupTarget& t, const BackupGroups& groups) {
    QMap<QString, FileFacts> copied;
    BackupSum sum;
    const auto commitSteps = [&](qsizetype disk) -> Result<> {
        if (disk == 0) {
            for (const QString& name : groups.first())
                sum.files.insert(name, copied.value(name));
            if (Result<> later = addLaterDisksFacts(c, groups, sum); !later)
                return later;
        } else if (Result<> same = asTheSumSays(t, groups.at(disk), copied, sum); !same) {
            return same;
        }
        return commitDisk(c, t, groups, disk, sum);
    };
    // Reading the later disks' files and syncing each file and folder take
    // their time too.
    const auto commit = [&](qsizetype disk) {
        Result<> committed;
        c.dialogue.runLong([&] { committed = commitSteps(disk); });
        return committed;
    };
    const NextDisk nextDisk = [&](qsizetype disk) -> Result<> {
        if (Result<> committed = commit(disk - 2); !committed)
            return committed;
        c.dialogue.inform(QStringLiteral("Totally %1 disks are needed. ").arg(groups.size()) +
                          QStringLiteral("Please insert another empty disk (disk %1) to the "
                                         "floppy drive and click OK button.")
                              .arg(disk));
        if (Result<> ready = diskReady(c, t.folder); !ready)
            return ready;
        return PreparePendingFolder(c.system, t.folder);
    };
    const FileCopier copyFile = [&, inner = copierInto(c, t)](const QString& name,
                                                              const CopyProgress& progress) {
        Result<FileFacts> facts = inner(name, progress);
        if (facts)
            copied.insert(name, facts.value());
        return facts;
    };
    const auto sizeOf = [&c](const QString& name) {
        return QFileInfo(c.folders.dataDir + name).size();
    };
    if (Result<> done = CopyGroups(c, groups, sizeOf, copyFile, nextDisk); !done)
        return done;
    return commit(groups.size() - 1);
}

// The files a backup holds: the data folder's, but the engine's own files
// beside the database, which the database's copy makes needless.
QList<BackupFile> filesToBackUp(const QString& dataDir) {
    QList<BackupFile> files = FolderFiles(dataDir);
    files.removeIf([](const BackupFile& file) { return IsDatabaseCompanion(file.name); });
    return files;
}

// Lists, groups and copies the data folder's files into the target's pending
// folder, which replaces the target's set once whole. The new set needs room
// beside the previous one until then.
Result<> copyDataFolder(TransferContext& c, const BackupTarget& t, qint64 freeBytes,
                        BackupMedium medium) {
    const QList<BackupFile> files = filesToBackUp(c.folders.dataDir);
    const Result<BackupGroups> groups =
        GroupBackupFiles(files, freeBytes, BackupListsReserve(files), medium);
    if (!groups)
        return groups.failure();
    c.dialogue.showProgress(CopyingFilesLabel);
    ScopeExit hide([&c] { c.dialogue.hideProgress(); });
    // A set whose renames a kill cut short is finished first: it is whole.
    if (Result<> finished = FinishInterruptedBackup(c.system, t.folder); !finished)
        return failedBecause(finished.failure());
    if (Result<> prepared = PreparePendingFolder(c.system, t.folder); !prepared)
        return prepared;
    const Result<> copied = copyGroups(c, t, groups.value());
    if (!copied)
        RemoveFilesAndFolder(c.system, t.pending);
    return copied;
}

Result<> copyInto(TransferContext& c, const QString& target, const BackupPassword& password,
                  qint64 freeBytes, BackupMedium medium) {
    const QString folder = WithTrailingSeparator(target);
    const BackupTarget t{folder, PendingFolderOf(folder), password, HoldsBackupSet(folder)};
    return copyDataFolder(c, t, freeBytes, medium);
}

Result<> backUpToDisks(TransferContext& c, const QString& target, const Medium& medium,
                       const BackupPassword& password) {
    if (Result<> outside = notInProgramFolder(c, target); !outside)
        return outside;
    if (Result<> outside = notInDataFolder(c, target); !outside)
        return outside;
    c.dialogue.inform(QStringLiteral("Please insert an empty formatted disk into drive ") +
                      medium.root + QStringLiteral(" and click OK button."));
    const Medium inserted = c.system.mediumOf(target);
    if (!inserted.mounted || inserted.freeBytes < 0)
        return fail(NoDiskText);
    if (Result<> made = makeFolder(target); !made)
        return made;
    return copyInto(c, target, password, inserted.freeBytes, BackupMedium::Disks);
}

Result<> backUpToFolder(TransferContext& c, const QString& target, const Medium& medium,
                        const BackupPassword& password) {
    if (Result<> outside = notInProgramFolder(c, target); !outside)
        return outside;
    if (CanonicalPath(target) == CanonicalPath(medium.root))
        return fail(QStringLiteral(
            "Please do not use the hard drive's root directory to back up your database."));
    if (Result<> outside = notInDataFolder(c, target); !outside)
        return outside;
    if (Result<> made = makeFolder(target); !made)
        return made;
    return copyInto(c, target, password, c.system.mediumOf(target).freeBytes, BackupMedium::Folder);
}

Result<> backUpTo(TransferContext& c, const QString& typedTarget, const BackupPassword& password) {
    const QString target = typedTarget.trimmed();
    if (!IsFullPath(target))
        return fail(QStringLiteral("Please specify a correct full path to back up the database."));
    const Medium medium = c.system.mediumOf(target);
    return medium.removable ? backUpToDisks(c, target, medium, password)
                            : backUpToFolder(c, target, medium, password);
}

// The password the backup carries: none, or the one typed twice.
Result<QString> typedPassword(TransferContext& c, const BackupRequest& r) {
    if (r.password == BackupPasswordChoice::None)
        return QString();
    if (r.password1.isEmpty())
        return Failure{EnterBackupPasswordText, {}, FailureKind::Missing};
    if (r.password1 != r.password2)
        return fail(SamePasswordsText);
    const PasswordProblem problem = CheckPasswordText(r.password1);
    if (problem == PasswordProblem::IllegalCharacter)
        c.dialogue.warn(fail(QStringLiteral("Illegal character in password.")));
    if (problem != PasswordProblem::None)
        return fail(QStringLiteral(
            "Illegal password! Alphabets and numerals only! Maximum 10 characters!"));
    return r.password1;
}

} // namespace

Result<> RunBackup(TransferContext& c, const BackupRequest& request) {
    BackupPassword password{request.password, {}};
    if (request.password != BackupPasswordChoice::Current) {
        // The data folder's own password is never changed; one that cannot
        // be read tells of a database in trouble all the same.
        if (const Result<QString> stored = ReadStoredBackupPassword(c.db); !stored)
            return Failure{QStringLiteral("Cannot get original password from database. Your "
                                          "database may be corrupted."),
                           stored.failure().detail, stored.failure().kind};
        const Result<QString> typed = typedPassword(c, request);
        if (!typed)
            return typed.failure();
        password.typed = typed.value();
    }
    if (Result<> copied = backUpTo(c, request.target, password); !copied)
        return copied;
    c.dialogue.inform(QStringLiteral("Database backup is completed."));
    return {};
}

} // namespace mobrivex
