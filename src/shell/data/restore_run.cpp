#include "shell/data/restore_run.h"

#include "platform/core/database.h"
#include "platform/core/scope_guard.h"
#include "shell/data/backup_log.h"
#include "shell/data/backup_password.h"
#include "shell/data/shared_stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mobrivex {

namespace {

const QString WrongSourceText =
    QStringLiteral("Failed to restore database. Wrong source to restore.");
const QString OriginalKeptText =
    QStringLiteral("Error occurred during the restoration. Original database will be used.");
const QString NoTmpFolderText =
    QStringLiteral("Cannot create a temporary directory to hold the current database.");
constexpr int TmpFolders = 10;

Failure fail(const QString& text) {
    return Failure{text, {}};
}

// When the current database could not be put back, or its temporary folder
// not removed, the person is told what to do by hand.
Failure renameByHand(const TransferContext& c, const QString& tmp) {
    return fail(QStringLiteral("Please rename ") + tmp + QStringLiteral(" to ") +
                c.folders.dataDir + QStringLiteral(" to restore the current database."));
}

Failure deleteByHand(const QString& tmp) {
    return fail(QStringLiteral("Please delete the temporary directory ") + tmp +
                QStringLiteral(" and all files under it."));
}

// A version must be "1"; one that cannot be read counts as an old one, as a
// missing version row does.
Result<> versionIsOurs(const Result<QString>& version) {
    const int order = QString::compare(version.valueOr(QString()), QStringLiteral("1"));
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
Result<> checkVersion(TransferContext& c, const Result<QString>& version) {
    if (Result<> checked = versionIsOurs(version); !checked) {
        c.dialogue.warn(checked.failure());
        return fail(WrongSourceText);
    }
    return {};
}

// The version of a source, then its log. A disk set whose first disk holds
// no database has its version checked once the database is copied.
Result<RestorePlan> checkBackup(TransferContext& c, const QString& folder, bool disks) {
    RestorePlan plan{WithTrailingSeparator(folder), {}, disks};
    if (!disks || Database::existsIn(plan.source)) {
        if (Result<> version = checkVersion(c, ReadGenericString(plan.source)); !version)
            return version.failure();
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

bool moveFiles(TransferSystem& system, const QString& from, const QString& to) {
    for (const BackupFile& file : FolderFiles(from)) {
        if (!system.moveFile(from + file.name, to + file.name))
            return false;
    }
    return true;
}

bool removeFiles(TransferSystem& system, const QString& folder) {
    bool removed = true;
    for (const BackupFile& file : FolderFiles(folder))
        removed = system.removeFile(folder + file.name) && removed;
    return removed;
}

bool removeTmpFolder(TransferSystem& system, const QString& tmp) {
    return removeFiles(system, tmp) && QDir().rmdir(tmp);
}

// Moves the data folder's files into a temporary folder; on failure every
// file goes back. The failure's text, when it has one, comes first.
Result<QString> moveDatabaseToTmp(TransferContext& c) {
    const QString tmp = ChooseTmpFolder(c.folders.rootDir);
    if (tmp.isEmpty() || !QDir().mkpath(tmp))
        return fail(NoTmpFolderText);
    if (moveFiles(c.system, c.folders.dataDir, tmp))
        return tmp;
    if (moveFiles(c.system, tmp, c.folders.dataDir) && QDir().rmdir(tmp))
        return fail(QString());
    return renameByHand(c, tmp);
}

Result<> copyBackupIn(TransferContext& c, const RestorePlan& plan) {
    if (!QDir().mkpath(c.folders.dataDir))
        return fail(QString());
    c.dialogue.showProgress(CopyingFilesLabel);
    ScopeExit hide([&c] { c.dialogue.hideProgress(); });
    const NextDisk nextDisk = [&c](qsizetype disk) -> Result<> {
        c.dialogue.inform(
            QStringLiteral("Please insert the disk of your database backup ") +
            QStringLiteral("(disk %1) to the floppy drive and click OK button.").arg(disk));
        return {};
    };
    return CopyGroups(c, plan.groups, plan.source, c.folders.dataDir,
                      plan.disks ? nextDisk : NextDisk(),
                      QStringLiteral("Failed to restore database!"));
}

// Opens the program's connection on the restored files: their version must
// be "1" and the typed password theirs.
Result<> checkRestored(TransferContext& c, const QString& password) {
    const Result<> opened = ReopenDatabase(c.db);
    const Result<QString> version =
        opened ? ReadGenericString(c.db) : Result<QString>(opened.failure());
    if (Result<> checked = checkVersion(c, version); !checked)
        return checked;
    const Failure wrongPassword = fail(
        QStringLiteral("The password you entered is not correct. Database restoration failed."));
    const Result<bool> matches = CheckBackupPassword(c.db, password);
    if (!matches)
        return Failure{wrongPassword.text, matches.failure().detail};
    if (!matches.value())
        return wrongPassword;
    return {};
}

// Puts the moved-aside files back in place of whatever the restore copied.
Result<> rollBack(TransferContext& c, const QString& tmp, const Failure& failure) {
    if (!failure.text.isEmpty())
        c.dialogue.warn(failure);
    c.db.close();
    const bool back =
        removeFiles(c.system, c.folders.dataDir) && moveFiles(c.system, tmp, c.folders.dataDir);
    const bool tmpRemoved = back && removeTmpFolder(c.system, tmp);
    const Result<> reopened = ReopenDatabase(c.db);
    if (!back) {
        c.dialogue.warn(fail(OriginalKeptText));
        return renameByHand(c, tmp);
    }
    if (!tmpRemoved) {
        c.dialogue.warn(fail(OriginalKeptText));
        return deleteByHand(tmp);
    }
    if (!reopened) {
        c.dialogue.warn(fail(OriginalKeptText));
        return reopened;
    }
    return fail(OriginalKeptText);
}

Result<> restoreFrom(TransferContext& c, const RestorePlan& plan, const QString& password) {
    c.db.close();
    const Result<QString> tmp = moveDatabaseToTmp(c);
    if (!tmp) {
        const Result<> reopened = ReopenDatabase(c.db);
        if (!tmp.failure().text.isEmpty())
            c.dialogue.warn(tmp.failure());
        if (!reopened)
            c.dialogue.warn(reopened.failure());
        return fail(QStringLiteral(
            "Failed to restore database. Cannot temporarily rename the current database "
            "directory."));
    }
    Result<> restored = copyBackupIn(c, plan);
    if (restored)
        restored = checkRestored(c, password);
    if (!restored)
        return rollBack(c, tmp.value(), restored.failure());
    if (!removeTmpFolder(c.system, tmp.value()))
        c.dialogue.warn(deleteByHand(tmp.value()));
    c.dialogue.inform(QStringLiteral("Database restoration is completed."));
    return {};
}

} // namespace

Result<> CheckSourceVersion(const QString& source) {
    return versionIsOurs(ReadGenericString(source));
}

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
