#include "shell/data/restore_run.h"

#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/scope_guard.h"
#include "shell/data/backup_log.h"
#include "shell/data/backup_password.h"
#include "shell/data/restore_swap.h"
#include "shell/data/schema_upgrade.h"
#include "shell/data/shared_stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mobrivex {

namespace {

const QString WrongSourceText =
    QStringLiteral("Failed to restore database. Wrong source to restore.");
const QString NoTmpFolderText =
    QStringLiteral("Cannot create a temporary directory to hold the current database.");
const QString UnchangedText = QStringLiteral("Your current database has not been changed.");
constexpr int TmpFolders = 10;
// Every table of the shipped database: a backup must hold them all.
const QStringList RequiredTables = QStringLiteral(MOBRIVEX_SCHEMA_TABLES).split(u',');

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

// A source that passed the checks: its folder, its groups of files, and
// whether it is a set of removable disks.
struct RestorePlan {
    QString source;
    BackupGroups groups;
    bool disks = false;
};

Result<BackupGroups> readBackupLog(const QString& source, bool disks) {
    QFile log(source + BackupLogName);
    if (!log.open(QIODevice::ReadOnly))
        return fail(disks ? QStringLiteral("Failed to restore database. Please make sure the "
                                           "floppy disk really contains a database backup.")
                          : QStringLiteral("Failed to restore database. Please make sure the "
                                           "restoration directory really contains a database "
                                           "backup."));
    const QByteArray text = log.readAll();
    if (log.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Failed to restore database."));
    return ParseBackupLog(QString::fromUtf8(text));
}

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
                       QStringLiteral(" is damaged, so it cannot be restored. ") + UnchangedText,
                   why, kind};
}

Failure damaged(const QString& source, const Failure& cause) {
    return damaged(source, cause.detail, cause.kind);
}

// The version of a source, then its log. A disk set whose first disk holds
// no database has its version checked once the database is copied.
Result<RestorePlan> checkBackup(TransferContext& c, const QString& folder, bool disks) {
    RestorePlan plan{WithTrailingSeparator(folder), {}, disks};
    if (Database::existsIn(plan.source)) {
        const Result<QString> version = ReadGenericString(plan.source);
        if (!version)
            return damaged(plan.source, version.failure());
        if (Result<> checked = checkVersion(c, version.value()); !checked)
            return checked.failure();
    } else if (!disks) {
        // A folder without a database has no version: an old one.
        if (Result<> checked = checkVersion(c, QString()); !checked)
            return checked.failure();
    }
    Result<BackupGroups> groups = readBackupLog(plan.source, disks);
    if (!groups)
        return groups.failure();
    plan.groups = groups.value();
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

Result<> notInDataFolder(TransferContext& c, const QString& source) {
    if (IsInsideFolder(source, c.folders.dataDir))
        return fail(QStringLiteral("You cannot use a directory under ") + c.folders.dataDir +
                    QStringLiteral(" to restore database backup."));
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
Result<QString> prepareStaging(TransferContext& c) {
    const QString staging = StagingFolderIn(c.folders.rootDir);
    if (!RemoveStagingFolder(c.system, c.folders.rootDir) || !c.system.makeFolder(staging))
        return fail(QStringLiteral("Cannot create directory ") + staging + QStringLiteral("."));
    return staging;
}

// The files of the first disk, or of the folder, must fit beside the data
// folder next to the current database; a later disk's copy that fails for
// want of room says so.
Result<> roomForStaging(TransferContext& c, const RestorePlan& plan, const QString& staging) {
    qint64 needed = 0;
    for (const QString& name : plan.groups.value(0))
        needed += QFileInfo(plan.source + name).size();
    const qint64 free = c.system.mediumOf(staging).freeBytes;
    if (free >= 0 && free < needed)
        return fail(
            QStringLiteral("Failed to restore database. The disk that holds ") + c.folders.rootDir +
            QStringLiteral(" does not have enough free space for the backup. ") + UnchangedText);
    return {};
}

Result<> copyBackupIn(TransferContext& c, const RestorePlan& plan, const QString& staging) {
    c.dialogue.showProgress(CopyingFilesLabel);
    ScopeExit hide([&c] { c.dialogue.hideProgress(); });
    const NextDisk nextDisk = [&c](qsizetype disk) -> Result<> {
        c.dialogue.inform(
            QStringLiteral("Please insert the disk of your database backup ") +
            QStringLiteral("(disk %1) to the floppy drive and click OK button.").arg(disk));
        return {};
    };
    return CopyGroups(c, plan.groups, plan.source, staging, plan.disks ? nextDisk : NextDisk(),
                      {QStringLiteral("Failed to restore database!"), c.folders.rootDir});
}

// The engine's own check of every page, and every table the program keeps.
QString damageIn(Database& staged) {
    Query check(staged, QStringLiteral("PRAGMA integrity_check(5)"));
    check.open();
    QStringList problems;
    for (; !check.eof(); check.next())
        problems << check.field(QStringLiteral("integrity_check")).asString();
    if (problems != QStringList{QStringLiteral("ok")})
        return problems.join(u'\n');
    for (const QString& table : RequiredTables) {
        if (!staged.tableExists(table))
            return QStringLiteral("The table %1 is missing.").arg(table);
    }
    return QString();
}

// A journal beside a database belongs to an unfinished write of another program.
bool hasJournal(const QString& folder) {
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo::exists(Database::filePathIn(folder) + QLatin1String(suffix)))
            return true;
    }
    return false;
}

// The staged backup as a whole: a database, sound in every page, with the
// program's tables, of version "1", answering to the typed password.
Result<> checkStaged(TransferContext& c, const RestorePlan& plan, const QString& staging,
                     const QString& password) {
    if (!Database::existsIn(staging))
        return checkVersion(c, QString());
    if (hasJournal(staging))
        return damaged(plan.source,
                       QStringLiteral("The backup holds a journal of an unfinished write."));
    try {
        Database staged(staging, Database::Access::ReadOnly);
        if (const QString damage = damageIn(staged); !damage.isEmpty())
            return damaged(plan.source, damage);
        const Result<QString> version = ReadGenericString(staged);
        if (!version)
            return damaged(plan.source, version.failure());
        if (Result<> checked = checkVersion(c, version.value()); !checked)
            return checked;
        const Result<bool> matches = CheckBackupPassword(staged, password);
        if (!matches)
            return damaged(plan.source, matches.failure());
        if (!matches.value())
            return fail(QStringLiteral(
                "The password you entered is not correct. Database restoration failed."));
    } catch (const EDatabaseError& error) {
        return damaged(plan.source, error.message(), error.kind());
    }
    return {};
}

// The backup copied beside the data folder and checked there; the data
// folder is not touched.
Result<QString> stageBackup(TransferContext& c, const RestorePlan& plan, const QString& password) {
    const Result<QString> staging = prepareStaging(c);
    if (!staging)
        return staging;
    Result<> staged = roomForStaging(c, plan, staging.value());
    if (staged)
        staged = copyBackupIn(c, plan, staging.value());
    if (staged)
        staged = checkStaged(c, plan, staging.value(), password);
    if (staged)
        return staging;
    RemoveStagingFolder(c.system, c.folders.rootDir);
    return staged.failure();
}

// The first free TmpDB folder, or why there is none.
Result<QString> asideFolder(TransferContext& c) {
    const QString tmp = ChooseTmpFolder(c.folders.rootDir);
    if (tmp.isEmpty())
        return fail(NoTmpFolderText + QStringLiteral(" The folders TmpDB0 to TmpDB9 in ") +
                    c.folders.rootDir +
                    QStringLiteral(" all hold files: please move them elsewhere."));
    return tmp;
}

// The swap renames files between the folders beside the data folder and
// the data folder: a data folder on a disk of its own cannot take part.
Result<> dataFolderBesideItsRoot(TransferContext& c) {
    if (c.system.oneFileSystem(c.folders.rootDir, c.folders.dataDir))
        return {};
    return fail(QStringLiteral("Failed to restore database. The data folder ") + c.folders.dataDir +
                QStringLiteral(" is on another disk than ") + c.folders.rootDir +
                QStringLiteral(", where the restoration keeps its temporary folders. ") +
                UnchangedText);
}

Result<> restoreFrom(TransferContext& c, const RestorePlan& plan, const QString& password) {
    if (Result<> beside = dataFolderBesideItsRoot(c); !beside)
        return beside;
    const Result<QString> aside = asideFolder(c);
    if (!aside)
        return aside.failure();
    const Result<QString> staging = stageBackup(c, plan, password);
    if (!staging)
        return staging.failure();
    c.db.close();
    if (hasJournal(c.folders.dataDir)) {
        RemoveStagingFolder(c.system, c.folders.rootDir);
        if (Result<> reopened = ReopenDatabase(c.db); !reopened)
            return reopened;
        return fail(QStringLiteral("The database in ") + c.folders.dataDir +
                    QStringLiteral(" is in use by another program. Please close the other "
                                   "program, then restore again."));
    }
    const Result<> swapped = SwapInStagedFiles(
        c.system, {c.folders.rootDir, c.folders.dataDir, staging.value(), aside.value()});
    const Result<> reopened = ReopenDatabase(c.db);
    for (const Notice& notice : swapped.notices())
        c.dialogue.warn(Failure{notice.text, notice.detail});
    if (!swapped)
        return swapped;
    if (!reopened)
        return reopened;
    // A backup of an older database is brought up to the present schema; one
    // that cannot be is kept as restored, and reads as it did.
    if (const Result<> upgraded = UpgradeDatabase(c.db); !upgraded)
        c.dialogue.warn(upgraded.failure());
    c.dialogue.inform(QStringLiteral("Database restoration is completed."));
    return {};
}

} // namespace

QString ChooseTmpFolder(const QString& rootDir) {
    for (int n = 0; n < TmpFolders; ++n) {
        const QString path = rootDir + QStringLiteral("TmpDB%1").arg(n);
        const QFileInfo info(path);
        if (!info.exists() ||
            (info.isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot)))
            return path + QLatin1Char('/');
    }
    return QString();
}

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
