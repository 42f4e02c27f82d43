#include "shell/backup/data/restore_swap.h"

#include "platform/core/database.h"
#include "platform/core/file_writing.h"
#include "shell/backup/data/set_lists.h"
#include "shell/backup/data/transfer_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace mobrivex {

namespace {

const QString Building = QStringLiteral("building");
const QString Aside = QStringLiteral("aside");
const QString Done = QStringLiteral("done");

QString statePath(const QString& workDir) {
    return workDir + RestoreStateName;
}

constexpr int AsideFolders = 10;

QString asideName(int n) {
    return QStringLiteral("TmpDB%1").arg(n);
}

QStringList fileNames(const QString& folder) {
    QStringList names;
    for (const BackupFile& file : FolderFiles(folder))
        names << file.name;
    return names;
}

Result<> writeState(TransferSystem& system, const QString& workDir, const RestoreState& state) {
    return system.writeFile(statePath(workDir), RestoreStateText(state));
}

// What the state file holds: nothing (no file), or what its bytes say. A
// file that cannot be read, that is no regular file or larger than any state
// a restore writes, says nothing a restore wrote.
struct ReadState {
    bool present = false;
    RestoreStateReading reading;
};

ReadState readState(const QString& workDir) {
    const Result<QByteArray> bytes = ReadSmallFile(statePath(workDir), MostBackupListBytes);
    if (!bytes && bytes.failure().kind == FailureKind::Missing)
        return {};
    return {true, bytes ? ParseRestoreState(bytes.value()) : RestoreStateReading{}};
}

// Keeps every current file in the aside folder under its name.
bool keepCurrentFiles(TransferSystem& system, const SwapFolders& f, const QStringList& names) {
    if (!MakeEmptyFolder(system, f.aside))
        return false;
    for (const QString& name : names) {
        if (!system.linkFile(f.dataDir + name, f.aside + name))
            return false;
    }
    return true;
}

// The data folder made to hold exactly the named files: each one there in
// `from` renamed over its name, then away with the others. Safe to run again
// after a kill: a file already moved is not in `from` any more.
bool holdOnly(TransferSystem& system, const QString& from, const QStringList& names,
              const QString& dataDir) {
    // Files are never moved through a link in place of a work folder.
    if (!IsOwnFolder(from) || !system.makeFolder(dataDir))
        return false;
    for (const QString& name : names) {
        if (QFileInfo::exists(from + name) && !system.moveFile(from + name, dataDir + name))
            return false;
    }
    const QSet<QString> wanted(names.begin(), names.end());
    for (const QString& name : fileNames(dataDir)) {
        if (!wanted.contains(name) && !system.removeFile(dataDir + name))
            return false;
    }
    syncFolder(dataDir);
    return true;
}

// Each staged file over its name, then away with what the backup lacks.
bool moveStagedFilesIn(TransferSystem& system, const SwapFolders& f) {
    return holdOnly(system, f.staging, fileNames(f.staging), f.dataDir);
}

// The kept files back under their names, and away with the restored ones.
bool putKeptFilesBack(TransferSystem& system, const SwapFolders& f, const QStringList& names) {
    return holdOnly(system, f.aside, names, f.dataDir);
}

// Once the state file says where things are, the folders and the state file go.
bool tidyUp(TransferSystem& system, const SwapFolders& f) {
    const bool aside = RemoveFilesAndFolder(system, f.aside);
    const bool staging = RemoveFilesAndFolder(system, f.staging);
    return aside && staging && system.removeFile(statePath(f.workDir));
}

SwapFolders swapFolders(const QString& workDir, const QString& dataDir, const QString& asideName) {
    return {workDir, dataDir, StagingFolderIn(workDir),
            asideName.isEmpty() ? QString() : workDir + asideName + QLatin1Char('/')};
}

// What a write of the state file that a kill interrupted left: gone.
void removeLeftoverStateWrites(TransferSystem& system, const QString& workDir) {
    for (const BackupFile& file : FolderFiles(workDir)) {
        if (isLeftoverOfWrite(file.name, RestoreStateName))
            system.removeFile(workDir + file.name);
    }
}

// A link in place of a TmpDB folder is removed as a link: nothing is ever
// kept in or put back from what it names.
void removeLinksToTmpFolders(TransferSystem& system, const QString& workDir) {
    for (int n = 0; n < AsideFolders; ++n) {
        if (QFileInfo(workDir + asideName(n)).isSymLink())
            RemoveFilesAndFolder(system, workDir + asideName(n));
    }
}

// A state file that a restore did not write (cut short, empty, of another
// kind) is told of once and removed; the data folder is left as it is, and
// so is every TmpDB folder: the one it names, or any that holds files, may
// hold the database as it was before a restore.
Notice reportForeignState(TransferSystem& system, const QString& workDir, const QString& dataDir,
                          const QStringList& namedFolders) {
    QStringList folders;
    for (int n = 0; n < AsideFolders; ++n) {
        const QString name = asideName(n);
        if (IsOwnFolder(workDir + name) &&
            !QDir(workDir + name)
                 .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            folders << name;
    }
    // The ones the file names first.
    std::stable_partition(folders.begin(), folders.end(),
                          [&](const QString& name) { return namedFolders.contains(name); });
    QString text = QStringLiteral("The file %1, which a restore of the database writes to know how "
                                  "far it got, is not as a restore writes it, so it is removed. "
                                  "Your database in %2 is used as it is.")
                       .arg(statePath(workDir), dataDir);
    if (!folders.isEmpty())
        text += QStringLiteral(" The %1 %2 in %3 may hold your database as it was before a "
                               "restore, or other files of yours: please look there before you "
                               "delete them.")
                    .arg(folders.size() == 1 ? QStringLiteral("folder") : QStringLiteral("folders"),
                         folders.join(QStringLiteral(", ")), workDir);
    if (!system.removeFile(statePath(workDir)))
        return Notice::error(
            Failure{text + QStringLiteral(" It cannot be removed: please delete it."), {}});
    return Notice::information(text);
}

Failure renameByHand(const SwapFolders& f) {
    return Failure{QStringLiteral("Please rename ") + f.aside + QStringLiteral(" to ") + f.dataDir +
                       QStringLiteral(" to restore the current database."),
                   {}};
}

Failure deleteByHand(const QString& folder) {
    return Failure{QStringLiteral("Please delete the temporary directory ") + folder +
                       QStringLiteral(" and all files under it."),
                   {}};
}

// A data folder without its database whose TmpDB folder holds one, with no
// state file: a restore interrupted by a program that kept none.
std::optional<Notice> recoverUnrecordedSwap(TransferSystem& system, const QString& workDir,
                                            const QString& dataDir) {
    if (Database::existsIn(dataDir))
        return std::nullopt;
    for (int n = 0; n < AsideFolders; ++n) {
        const SwapFolders f = swapFolders(workDir, dataDir, asideName(n));
        if (!IsOwnFolder(f.aside) || !Database::existsIn(f.aside))
            continue;
        if (!putKeptFilesBack(system, f, fileNames(f.aside)) || !system.removeFolder(f.aside))
            return Notice::error(renameByHand(f));
        return Notice::information(
            QStringLiteral("A restore of the database was interrupted and left your database in "
                           "%1. It is back in %2.")
                .arg(f.aside, dataDir));
    }
    return std::nullopt;
}

} // namespace

QString RestoreWorkFolder(const QString& dataDir) {
    return WithTrailingSeparator(QFileInfo(CanonicalPath(dataDir)).path());
}

QString StagingFolderIn(const QString& workDir) {
    return workDir + StagingFolderName + QLatin1Char('/');
}

QString ChooseTmpFolder(const QString& workDir) {
    for (int n = 0; n < AsideFolders; ++n) {
        const QString path = workDir + asideName(n);
        const QFileInfo info(path);
        // A link in its place is removed as a link when the folder is made.
        if (!info.exists() || info.isSymLink() ||
            (info.isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot)))
            return path + QLatin1Char('/');
    }
    return QString();
}

bool IsRestoreWorkPath(const QString& path, const QString& dataDir) {
    const QString workDir = RestoreWorkFolder(dataDir);
    if (CanonicalPath(path) == CanonicalPath(statePath(workDir)) ||
        IsInsideFolder(path, StagingFolderIn(workDir)))
        return true;
    for (int n = 0; n < AsideFolders; ++n) {
        if (IsInsideFolder(path, workDir + asideName(n)))
            return true;
    }
    return false;
}

Result<> SwapInStagedFiles(TransferSystem& system, const SwapFolders& f) {
    const QString asideName = QDir(f.aside).dirName();
    const QStringList current = fileNames(f.dataDir);
    if (Result<> written = writeState(system, f.workDir, {Building, asideName, {}}); !written) {
        RemoveStagingFolder(system, f.workDir);
        system.removeFile(statePath(f.workDir));
        return Failure{QStringLiteral("Cannot create the file ") + statePath(f.workDir) +
                           QStringLiteral(" that keeps track of the restoration. ") +
                           written.failure().text + QLatin1Char(' ') + DatabaseUnchangedText,
                       written.failure().detail, written.failure().kind};
    }
    if (!keepCurrentFiles(system, f, current)) {
        tidyUp(system, f);
        return Failure{QStringLiteral("Failed to restore database. Cannot temporarily rename the "
                                      "current database directory."),
                       {}};
    }
    if (Result<> written = writeState(system, f.workDir, {Aside, asideName, current}); !written) {
        tidyUp(system, f);
        return Failure{QStringLiteral("Failed to restore database. Cannot temporarily rename the "
                                      "current database directory. ") +
                           written.failure().text,
                       written.failure().detail, written.failure().kind};
    }
    // A state that cannot say the restored files are in would have the next
    // start put the kept files back over them: the restore fails whole.
    const bool moved = moveStagedFilesIn(system, f);
    const Result<> recorded = moved ? writeState(system, f.workDir, {Done, asideName, {}})
                                    : Result<>(Failure{QString(), QString()});
    if (!recorded) {
        if (!putKeptFilesBack(system, f, current))
            return renameByHand(f);
        tidyUp(system, f);
        const Failure& cause = recorded.failure();
        return Failure{
            QStringLiteral(
                "Error occurred during the restoration. Original database will be used.") +
                (cause.text.isEmpty() ? QString() : QLatin1Char(' ') + cause.text),
            cause.detail, cause.kind};
    }
    Result<> done;
    if (!tidyUp(system, f))
        done.addNotices({Notice::error(deleteByHand(f.aside))});
    return done;
}

bool RemoveStagingFolder(TransferSystem& system, const QString& workDir) {
    return RemoveFilesAndFolder(system, StagingFolderIn(workDir));
}

QByteArray RestoreStateText(const RestoreState& state) {
    QStringList lines{
        QStringLiteral("%1 %2 %3").arg(state.step, state.asideName).arg(state.names.size())};
    lines += state.names;
    return (lines.join(QLatin1Char('\n')) + u'\n').toUtf8();
}

RestoreStateReading ParseRestoreState(const QByteArray& bytes) {
    RestoreStateReading reading;
    const QString text = QString::fromUtf8(bytes);
    // A state ends with its newline and counts its names, so that one cut
    // short anywhere is not taken for a whole one.
    if (bytes.endsWith('\n') && bytes.isValidUtf8()) {
        QStringList lines = text.chopped(1).split(u'\n');
        static const QRegularExpression head(
            QStringLiteral("^(building|aside|done) (TmpDB[0-9]) (0|[1-9][0-9]{0,8})$"));
        const QRegularExpressionMatch match = head.match(lines.takeFirst());
        const bool bare = std::all_of(lines.cbegin(), lines.cend(), IsBareFileName);
        if (match.hasMatch() && bare && match.captured(3).toLongLong() == lines.size() &&
            (lines.isEmpty() || match.captured(1) == Aside)) {
            reading.state = RestoreState{match.captured(1), match.captured(2), lines};
            return reading;
        }
    }
    static const QRegularExpression folder(QStringLiteral("TmpDB[0-9]"));
    for (const QRegularExpressionMatch& named : folder.globalMatch(text)) {
        if (!reading.namedFolders.contains(named.captured()))
            reading.namedFolders << named.captured();
    }
    return reading;
}

std::optional<Notice> RecoverInterruptedRestore(TransferSystem& system, const QString& dataDir) {
    const QString workDir = RestoreWorkFolder(dataDir);
    removeLeftoverStateWrites(system, workDir);
    removeLinksToTmpFolders(system, workDir);
    const ReadState read = readState(workDir);
    const std::optional<RestoreState>& state = read.reading.state;
    // Files kept aside are only ever put back from a folder of the restore's
    // own (a link in its place was removed above). With the folder gone, the
    // state is a restore's only when a kill cut its tidying short: the data
    // folder holds just the files it names, back already.
    const bool asideGone =
        state && state->step == Aside && !IsOwnFolder(workDir + state->asideName);
    const QStringList present = asideGone ? fileNames(dataDir) : QStringList();
    const bool putBackAlready =
        asideGone && QSet<QString>(state->names.cbegin(), state->names.cend()) ==
                         QSet<QString>(present.cbegin(), present.cend());
    if (read.present && (!state || (asideGone && !putBackAlready))) {
        RemoveStagingFolder(system, workDir);
        // A database waiting in a TmpDB folder while the data folder has
        // none is put back whatever the file says, and the file goes too.
        if (std::optional<Notice> putBack = recoverUnrecordedSwap(system, workDir, dataDir)) {
            system.removeFile(statePath(workDir));
            return putBack;
        }
        return reportForeignState(system, workDir, dataDir, read.reading.namedFolders);
    }
    if (!state) {
        // A link in the staging folder's place is no staging folder: it is
        // removed as a link, without a word.
        const bool staged = IsOwnFolder(StagingFolderIn(workDir));
        if (!RemoveStagingFolder(system, workDir))
            return Notice::error(deleteByHand(StagingFolderIn(workDir)));
        if (staged)
            return Notice::information(
                QStringLiteral("A restore of the database was interrupted before it changed "
                               "anything. Your database in %1 is as it was.")
                    .arg(dataDir));
        return recoverUnrecordedSwap(system, workDir, dataDir);
    }
    const SwapFolders f = swapFolders(workDir, dataDir, state->asideName);
    QString text;
    if (state->step == Aside) {
        if (!asideGone && !putKeptFilesBack(system, f, state->names))
            return Notice::error(renameByHand(f));
        text = QStringLiteral("A restore of the database was interrupted. Your database as it "
                              "was before the restore is back in %1.")
                   .arg(dataDir);
    } else if (state->step == Done) {
        text = QStringLiteral("A restore of the database was interrupted as it finished. The "
                              "restored database is in %1.")
                   .arg(dataDir);
    } else {
        text = QStringLiteral("A restore of the database was interrupted before it changed "
                              "anything. Your database in %1 is as it was.")
                   .arg(dataDir);
    }
    if (!tidyUp(system, f))
        return Notice::error(deleteByHand(f.aside));
    return Notice::information(text);
}

} // namespace mobrivex
