#include "shell/backup/data/restore_run.h"

#include "platform/core/database.h"
#include "platform/core/scope_guard.h"
#include "shell/backup/data/backup_database.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/pending_set.h"
#include "shell/backup/data/restore_swap.h"
#include "shell/backup/data/set_lists.h"
#include "shell/data/data_folder_check.h"
#include "shell/data/schema_upgrade.h"
#include "shell/data/shared_stores.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace mobrivex {

namespace {

const QString WrongSourceText =
    QStringLiteral("Failed to restore database. Wrong source to restore.");
const QString NoTmpFolderText =
    QStringLiteral("Cannot create a temporary directory to hold the current database.");
const QString CopyFailedText = QStringLiteral("Failed to restore database!");
// Where the progress window stands once the staged database's pages are
// checked and its password is yet to be.
constexpr int PagesCheckedPercent = 80;

Failure fail(const QString& text) {
    return Failure{text, {}};
}

// A version must be "1"; a missing version row counts as an old one.
Result<> versionIsOurs(const QString& version) {
    const int order = QString::compare(version, QStringLiteral("1"));
    if (order < 0)
        return fail(QStringLiteral(
            "Your database source is from an old version of the software. Please use the "
            "\"import\" menu item to convert it for the new software."));
    if (order > 0)
        return fail(QStringLiteral("Your database source is from a new version of the software. "
                                   "It cannot be used by this version of the software."));
    return {};
}

// A source that passed the checks: its folder, its log and sum, and whether
// it is a set of removable disks.
struct RestorePlan {
    QString source;
    SetLists lists;
    bool disks = false;
};

// A source must hold a database of version "1"; the message says why not,
// then the run fails as a wrong source.
Result<> checkVersion(TransferContext& c, const QString& version) {
    if (Result<> checked = versionIsOurs(version); !checked) {
        c.dialogue.warn(checked.failure());
        return fail(WrongSourceText);
    }
    return {};
}

// why: the database's words on the damage, with their kind.
Failure damaged(const QString& source, const QString& why,
                FailureKind kind = FailureKind::Damaged) {
    return Failure{QStringLiteral("Failed to restore database. The backup in ") + source +
                       QStringLiteral(" is damaged, so it cannot be restored. ") +
                       DatabaseUnchangedText,
                   why, kind};
}

// A write another program did not finish: its journal beside the backup's
// database holds what the database lacks.
Failure unfinished(const QString& source, const QString& journal, const QString& why) {
    return Failure{QStringLiteral("Failed to restore database. The database of the backup in %1 "
                                  "holds a write that another program did not finish (its "
                                  "journal %2 lies beside it), so it cannot be restored. ")
                           .arg(source, journal) +
                       DatabaseUnchangedText,
                   why, FailureKind::Unfinished};
}

Failure notOurs(const QString& source, const QString& why) {
    return Failure{QStringLiteral("Failed to restore database. The database of the backup in ") +
                       source +
                       QStringLiteral(" is not as this version of the software makes it, so it "
                                      "cannot be restored. ") +
                       DatabaseUnchangedText,
                   why, FailureKind::Other};
}

Failure unreadable(const QString& source, const QString& why) {
    return Failure{QStringLiteral("Failed to restore database. The backup in ") + source +
                       QStringLiteral(" cannot be read: the disk that holds it gave a read "
                                      "error. ") +
                       DatabaseUnchangedText,
                   why, FailureKind::DiskIO};
}

// A failure of the engine on a backup's database, told by its cause.
Failure refusedFor(const QString& source, const Failure& cause) {
    switch (cause.kind) {
    case FailureKind::Unfinished:
        return unfinished(source, Database::fileName() + QStringLiteral("-journal"), cause.detail);
    case FailureKind::DiskIO:
        return unreadable(source, cause.detail);
    default:
        return damaged(source, cause.detail, cause.kind);
    }
}

// What is wrong with a backup's database, told as the failure of the restore.
Failure refused(const QString& source, const DatabaseProblem& problem) {
    switch (problem.kind) {
    case DatabaseProblem::Kind::Foreign:
        return notOurs(source, problem.words);
    case DatabaseProblem::Kind::Unreadable:
        return unreadable(source, problem.words);
    case DatabaseProblem::Kind::NotRegular:
        return Failure{QStringLiteral("Failed to restore database. ") + problem.words +
                           QLatin1Char(' ') + DatabaseUnchangedText,
                       problem.words};
    case DatabaseProblem::Kind::Damaged:
    case DatabaseProblem::Kind::None:
        break;
    }
    return damaged(source, problem.words);
}

Failure notABackup(bool disks) {
    return fail(disks ? QStringLiteral("Failed to restore database. Please make sure the "
                                       "floppy disk really contains a database backup.")
                      : QStringLiteral("Failed to restore database. Please make sure the "
                                       "restoration directory really contains a database "
                                       "backup."));
}

// The version of a source, then its log and sum. A database kept with a
// write-ahead log is refused before it is opened; a disk set whose first disk
// holds no database has its version checked once the database is copied.
Result<RestorePlan> checkBackup(TransferContext& c, const QString& folder, bool disks) {
    RestorePlan plan{WithTrailingSeparator(folder), {}, disks};
    // Anything in the database's place is looked at: a pipe or a device
    // there is refused by name.
    if (QFileInfo::exists(Database::filePathIn(plan.source))) {
        if (const DatabaseProblem header = CheckDatabaseHeader(plan.source);
            header.kind != DatabaseProblem::Kind::None)
            return refused(plan.source, header);
        const Result<QString> version = ReadGenericString(plan.source);
        if (!version)
            return refusedFor(plan.source, version.failure());
        if (Result<> checked = checkVersion(c, version.value()); !checked)
            return checked.failure();
    } else if (!disks) {
        // A folder without a database has no version: an old one.
        if (Result<> checked = checkVersion(c, QString()); !checked)
            return checked.failure();
    }
    Result<SetLists> lists = ReadSetLists(plan.source, notABackup(disks));
    if (!lists)
        return lists.failure();
    plan.lists = lists.value();
    return plan;
}

// The program's and the data folder's own files are no backup; a removable
// medium can hold them too (the program run from a USB stick).
Result<> notInProgramFolder(TransferContext& c, const QString& source) {
    if (IsInsideFolder(source, c.folders.exeDir))
        return fail(QStringLiteral(
            "You cannot restore database from the executable directory or its subdirectory."));
    return {};
}

// Nor the folders a restore works in, which it empties.
Result<> notInDataFolder(TransferContext& c, const QString& source) {
    if (IsInsideFolder(source, c.folders.dataDir))
        return fail(QStringLiteral("You cannot use a directory under ") + c.folders.dataDir +
                    QStringLiteral(" to restore database backup."));
    if (IsRestoreWorkPath(source, c.folders.dataDir))
        return fail(QStringLiteral("You cannot restore database from %1: the restoration of the "
                                   "database keeps its temporary files there.")
                        .arg(QDir::toNativeSeparators(source)));
    return {};
}

Result<> folderExists(const QString& source) {
    if (!QFileInfo(source).isDir())
        return fail(QStringLiteral("There is no such directory ") + source + QStringLiteral("."));
    return {};
}

Result<RestorePlan> checkDiskSource(TransferContext& c, const QString& source,
                                    const Medium& medium) {
    if (Result<> outside = notInProgramFolder(c, source); !outside)
        return outside.failure();
    if (Result<> outside = notInDataFolder(c, source); !outside)
        return outside.failure();
    c.dialogue.inform(QStringLiteral("Please insert the database disk into drive ") + medium.root +
                      QStringLiteral(" and click OK button."));
    if (Result<> exists = folderExists(source); !exists)
        return exists.failure();
    return checkBackup(c, source, true);
}

Result<RestorePlan> checkFolderSource(TransferContext& c, const QString& source,
                                      const Medium& medium) {
    if (Result<> outside = notInProgramFolder(c, source); !outside)
        return outside.failure();
    if (CanonicalPath(source) == CanonicalPath(medium.root))
        return fail(QStringLiteral(
            "The restoration process does not accept a database in a hard drive's root "
            "directory."));
    if (Result<> exists = folderExists(source); !exists)
        return exists.failure();
    if (Result<> outside = notInDataFolder(c, source); !outside)
        return outside.failure();
    return checkBackup(c, source, false);
}

// The staging folder, empty, for the backup's files.
Result<QString> prepareStaging(TransferContext& c, const QString& workDir) {
    const QString staging = StagingFolderIn(workDir);
    if (!MakeEmptyFolder(c.system, staging))
        return fail(QStringLiteral("Cannot create directory ") + staging + QStringLiteral("."));
    return staging;
}

// The size of a file of the set: as its sum recorded it (a copy stops
// there), else as the disk gives it.
qint64 setFileSize(const RestorePlan& plan, const QString& name) {
    if (plan.lists.sum)
        return plan.lists.sum->files.value(name).size;
    return QFileInfo(plan.source + name).size();
}

// The files of the first disk, or of the folder, must fit beside the data
// folder next to the current database; a later disk's copy that fails for
// want of room says so.
Result<> roomForStaging(TransferContext& c, const RestorePlan& plan, const QString& workDir,
                        const QString& staging) {
    qint64 needed = 0;
    for (const QString& name : plan.lists.groups.value(0))
        needed += setFileSize(plan, name);
    const qint64 free = c.system.mediumOf(staging).freeBytes;
    if (free >= 0 && free < needed)
        return fail(QStringLiteral("Failed to restore database. The disk that holds ") + workDir +
                    QStringLiteral(" does not have enough free space for the backup. ") +
                    DatabaseUnchangedText);
    return {};
}

// Copies a file of the set into the staging folder; with a sum, the copy
// must be the file the backup recorded, read from where the backup left it.
FileCopier copierInto(TransferContext& c, const RestorePlan& plan, const QString& staging) {
    return [&c, &plan, staging](const QString& name,
                                const CopyProgress& progress) -> Result<FileFacts> {
        const std::optional<BackupSum>& sum = plan.lists.sum;
        // A copy stops at the size the sum recorded.
        const std::optional<qint64> mostBytes =
            sum ? std::optional<qint64>(sum->files.value(name).size) : std::nullopt;
        std::optional<Result<FileFacts>> last;
        for (const QString& from : SetFileCandidates(plan.source, name, sum)) {
            last = CopyAndReadBack(c.system, from, staging + name, progress, mostBytes);
            if (*last && (!sum || last->value() == sum->files.value(name)))
                return *last;
        }
        if (!*last && last->failure().kind == FailureKind::Damaged)
            return FileNotAsMade(name, plan.source, last->failure().detail);
        if (!*last)
            return Failure{CopyFailedText + QLatin1Char(' ') + last->failure().text,
                           last->failure().detail, last->failure().kind};
        return FileNotAsMade(name, plan.source, last->value(), sum->files.value(name));
    };
}

Result<> copyBackupIn(TransferContext& c, const RestorePlan& plan, const QString& staging) {
    const NextDisk nextDisk = [&c](qsizetype disk) -> Result<> {
        c.dialogue.inform(
            QStringLiteral("Please insert the disk of your database backup ") +
            QStringLiteral("(disk %1) to the floppy drive and click OK button.").arg(disk));
        return {};
    };
    const auto sizeOf = [&plan](const QString& name) { return setFileSize(plan, name); };
    return CopyGroups(c, plan.lists.groups, sizeOf, copierInto(c, plan, staging),
                      plan.disks ? nextDisk : NextDisk());
}

// A journal beside a database belongs to an unfinished write of another
// program: its name, or "" when there is none.
QString journalBeside(const QString& folder) {
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo::exists(Database::filePathIn(folder) + QLatin1String(suffix)))
            return Database::fileName() + QLatin1String(suffix);
    }
    return QString();
}

// What the checks of the staged database found: the database's problem, its
// version, and whether it answers to the typed password (the engine's
// failure to tell when it cannot be read).
struct StagedFindings {
    DatabaseProblem problem;
    std::optional<Failure> failure;
    QString version;
    bool passwordMatches = false;
};

// Checks the staged database whole; the password's digest is derived here,
// which can take the better part of a second. The progress window moves on
// once the pages are checked.
StagedFindings examineStaged(TransferDialogue& dialogue, const QString& staging,
                             const QString& password) {
    StagedFindings found;
    found.problem = CheckDatabaseCopy(staging);
    if (found.problem.kind != DatabaseProblem::Kind::None)
        return found;
    dialogue.setProgress(PagesCheckedPercent);
    try {
        Database staged(staging, Database::Access::ReadOnly);
        const Result<QString> version = ReadGenericString(staged);
        if (!version) {
            found.failure = version.failure();
            return found;
        }
        found.version = version.value();
        if (versionIsOurs(found.version)) {
            const Result<bool> matches = CheckBackupPassword(staged, password);
            if (!matches)
                found.failure = matches.failure();
            else
                found.passwordMatches = matches.value();
        }
    } catch (const EDatabaseError& error) {
        found.failure = Failure{error.message(), error.message(), error.kind()};
    }
    return found;
}

// The staged backup as a whole: a database, sound in every page and
// constraint, made as the program makes it, in the program's journal mode,
// of version "1", answering to the typed password.
Result<> checkStaged(TransferContext& c, const RestorePlan& plan, const QString& staging,
                     const QString& password) {
    if (!Database::existsIn(staging))
        return checkVersion(c, QString());
    if (const QString journal = journalBeside(staging); !journal.isEmpty())
        return unfinished(plan.source, journal,
                          QStringLiteral("The backup holds a journal of an unfinished write."));
    c.dialogue.showProgress(CheckingBackupLabel);
    StagedFindings found;
    c.dialogue.runLong([&] { found = examineStaged(c.dialogue, staging, password); });
    c.dialogue.setProgress(100);
    if (found.problem.kind != DatabaseProblem::Kind::None)
        return refused(plan.source, found.problem);
    if (found.failure)
        return refusedFor(plan.source, *found.failure);
    if (Result<> checked = checkVersion(c, found.version); !checked)
        return checked;
    if (!found.passwordMatches)
        return fail(QStringLiteral(
            "The password you entered is not correct. Database restoration failed."));
    return {};
}

// The backup copied beside the data folder and checked there; the data
// folder is not touched.
Result<QString> stageBackup(TransferContext& c, const RestorePlan& plan, const QString& workDir,
                            const QString& password) {
    const Result<QString> staging = prepareStaging(c, workDir);
    if (!staging)
        return staging;
    Result<> staged = roomForStaging(c, plan, workDir, staging.value());
    if (staged)
        staged = copyBackupIn(c, plan, staging.value());
    if (staged)
        staged = checkStaged(c, plan, staging.value(), password);
    if (staged)
        return staging;
    RemoveStagingFolder(c.system, workDir);
    return staged.failure();
}

// The first free TmpDB folder, or why there is none.
Result<QString> asideFolder(const QString& workDir) {
    const QString tmp = ChooseTmpFolder(workDir);
    if (tmp.isEmpty())
        return fail(NoTmpFolderText + QStringLiteral(" The folders TmpDB0 to TmpDB9 in ") +
                    workDir + QStringLiteral(" all hold files: please move them elsewhere."));
    return tmp;
}

// The swap renames files between the work folder's folders and the data
// folder: a data folder that is itself a file system mounted there cannot
// take part.
Result<> dataFolderBesideItsWorkFolder(TransferContext& c, const QString& workDir) {
    if (c.system.oneFileSystem(workDir, c.folders.dataDir))
        return {};
    return fail(QStringLiteral("Failed to restore database. The data folder ") + c.folders.dataDir +
                QStringLiteral(" is on another disk than ") + workDir +
                QStringLiteral(", where the restoration keeps its temporary folders. ") +
                DatabaseUnchangedText);
}

// With the program's connection closed: no other program holds the
// database, a write a kill cut short is rolled back and a journal the engine
// ignores is gone, then the staged files go in. The upgrade of an older
// database runs on a connection of its own.
Result<> swapIn(TransferContext& c, const QString& workDir, const QString& staging,
                const QString& aside) {
    Result<> settled;
    const int busyTimeoutMs = c.db.busyTimeout();
    c.dialogue.runLong([&] { settled = RemoveStaleJournal(c.folders.dataDir, busyTimeoutMs); });
    if (!settled) {
        RemoveStagingFolder(c.system, workDir);
        if (settled.failure().kind == FailureKind::InUse)
            return fail(QStringLiteral("The database in ") + c.folders.dataDir +
                        QStringLiteral(" is in use by another program. Please close the other "
                                       "program, then restore again."));
        return settled;
    }
    Result<> swapped;
    c.dialogue.runLong([&] {
        swapped = SwapInStagedFiles(c.system, {workDir, c.folders.dataDir, staging, aside});
    });
    for (const Notice& notice : swapped.notices())
        c.dialogue.warn(Failure{notice.text, notice.detail});
    if (!swapped)
        return swapped;
    // A backup of an older database is brought up to the present schema; one
    // that cannot be is kept as restored, and reads as it did.
    Result<> upgraded;
    c.dialogue.runLong([&] {
        upgraded = guardDatabaseAs(
            [&](const EDatabaseError& error) {
                return databaseFailure(c.folders.dataDir, QStringLiteral("update the database"),
                                       error);
            },
            [&] {
                Database restored(c.folders.dataDir);
                return UpgradeDatabase(restored);
            });
    });
    if (!upgraded)
        c.dialogue.warn(upgraded.failure());
    return {};
}

Result<> restoreFrom(TransferContext& c, const RestorePlan& plan, const QString& password) {
    const QString workDir = RestoreWorkFolder(c.folders.dataDir);
    if (Result<> beside = dataFolderBesideItsWorkFolder(c, workDir); !beside)
        return beside;
    const Result<QString> aside = asideFolder(workDir);
    if (!aside)
        return aside.failure();
    c.dialogue.showProgress(CopyingFilesLabel);
    ScopeExit hide([&c] { c.dialogue.hideProgress(); });
    const Result<QString> staging = stageBackup(c, plan, workDir, password);
    if (!staging)
        return staging.failure();
    c.db.close();
    const Result<> swapped = swapIn(c, workDir, staging.value(), aside.value());
    const Result<> reopened = ReopenDatabase(c.db);
    if (!swapped)
        return swapped;
    if (!reopened)
        return reopened;
    c.dialogue.hideProgress();
    c.dialogue.inform(QStringLiteral("Database restoration is completed."));
    return {};
}

} // namespace

Result<> RunRestore(TransferContext& c, const RestoreRequest& request) {
    if (request.password1 != request.password2)
        return fail(SamePasswordsText);
    if (!c.dialogue.askYesNo(QStringLiteral("Current database will be removed and replaced by "
                                            "the one you restore. Are you sure you want to do "
                                            "this?")))
        return fail(QString());
    const QString source = request.source.trimmed();
    if (!IsFullPath(source))
        return fail(QStringLiteral("Please specify a correct full path to restore the database."));
    const Medium medium = c.system.mediumOf(source);
    const Result<RestorePlan> plan = medium.removable ? checkDiskSource(c, source, medium)
                                                      : checkFolderSource(c, source, medium);
    if (!plan)
        return plan.failure();
    return restoreFrom(c, plan.value(), request.password1);
}

} // namespace mobrivex
