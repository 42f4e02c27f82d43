/*
 * Swaps a staged backup into the data folder in recorded steps, and recovers at start-up from a
 * restore cut short. SwapInStagedFiles writes a state file beside the folders before each stage.
 * The file says "building" first. It says "aside", with the current file names, once those files
 * are linked into a TmpDB folder. It says "done" once the staged files have replaced them.
 * RecoverInterruptedRestore reads that step and either puts the kept files back or only tidies up.
 * With no state file, it removes a leftover staging folder or looks for a database left in a TmpDB
 * folder. holdOnly does the moving both ways.
 */
#include "shell/data/restore_swap.h"

#include "platform/core/database.h"
#include "shell/data/backup_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace mobrivex {

namespace {

// These are the step words that head the state file; readState accepts only these three, so a new
// step needs its pattern changed too.
const QString Building = QStringLiteral("building");
const QString Aside = QStringLiteral("aside");
const QString Done = QStringLiteral("done");

// What the state file says: the step, the TmpDB folder's name, and for
// "aside" the names of the files kept there.
struct SwapState {
    QString step;
    // Holds "TmpDB" and one digit, with no separator.
    QString asideName;
    // Filled only for "aside"; the other steps write no names.
    QStringList names;
};

QString statePath(const QString& rootDir) {
    return rootDir + RestoreStateName;
}

QStringList fileNames(const QString& folder) {
    QStringList names;
    for (const BackupFile& file : FolderFiles(folder))
        names << file.name;
    return names;
}

// The head line goes first, then one name per line; for example, "aside TmpDB3\na.db\nb.dat\n".
bool writeState(TransferSystem& system, const QString& rootDir, const SwapState& state) {
    QStringList lines{state.step + QLatin1Char(' ') + state.asideName};
    lines += state.names;
    return system.writeFile(statePath(rootDir), (lines.join(QLatin1Char('\n')) + u'\n').toUtf8());
}

// A state file that is not one of ours, or is damaged, counts as none.
std::optional<SwapState> readState(const QString& rootDir) {
    QFile file(statePath(rootDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // SkipEmptyParts drops the empty piece after the final newline.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // "aside TmpDB3" matches but "aside TmpDB10" does not, so only the ten folders that
    // ChooseTmpFolder picks from are accepted.
    static const QRegularExpression head(QStringLiteral("^(building|aside|done) (TmpDB[0-9])$"));
    // An empty file gives an empty first line, which fails the match.
    const QRegularExpressionMatch match = head.match(lines.value(0));
    if (!match.hasMatch())
        return std::nullopt;
    lines.removeFirst();
    for (const QString& name : lines) {
        // A single rejected name makes the whole file count as none, rather than that name being
        // dropped.
        if (!IsBareFileName(name))
            return std::nullopt;
    }
    return SwapState{match.captured(1), match.captured(2), lines};
}

// Keeps every current file in the aside folder under its name.
bool keepCurrentFiles(TransferSystem& system, const SwapFolders& f, const QStringList& names) {
    if (!system.makeFolder(f.aside))
        return false;
    for (const QString& name : names) {
        // The first failure stops the loop; the caller then removes the aside folder with tidyUp.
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
    // The folder is made first, so that the moves below have somewhere to land whatever state a
    // kill left it in.
    if (!system.makeFolder(dataDir))
        return false;
    for (const QString& name : names) {
        // Files already moved are skipped, which lets a rerun pick up where a kill stopped.
        if (QFileInfo::exists(from + name) && !system.moveFile(from + name, dataDir + name))
            return false;
    }
    const QSet<QString> wanted(names.begin(), names.end());
    // If names is {a.db, b.dat} and the folder holds a.db and c.tmp, then c.tmp is removed.
    for (const QString& name : fileNames(dataDir)) {
        if (!wanted.contains(name) && !system.removeFile(dataDir + name))
            return false;
    }
    // This runs before the caller writes the next step, so the state file never gets ahead of the
    // files.
    SyncFolder(dataDir);
    return true;
}

// Each staged file over its name, then away with what the backup lacks.
bool moveStagedFilesIn(TransferSystem& system, const SwapFolders& f) {
    // The staging names are read now, so everything staged becomes the data folder's whole
    // content.
    return holdOnly(system, f.staging, fileNames(f.staging), f.dataDir);
}

// The kept files back under their names, and away with the restored ones.
bool putKeptFilesBack(TransferSystem& system, const SwapFolders& f, const QStringList& names) {
    // The names are the recorded ones, so any restored file not among them is removed.
    return holdOnly(system, f.aside, names, f.dataDir);
}

// Once the state file says where things are, the folders and the state file go.
bool tidyUp(TransferSystem& system, const SwapFolders& f) {
    // Both removals run even when the first fails.
    const bool aside = RemoveFilesAndFolder(system, f.aside);
    const bool staging = RemoveFilesAndFolder(system, f.staging);
    // The state file goes only when both folders went, so a failed tidy-up is repeated at the next
    // start-up.
    return aside && staging && system.removeFile(statePath(f.rootDir));
}

SwapFolders swapFolders(const QString& rootDir, const QString& dataDir, const QString& asideName) {
    // An empty name gives an empty aside path rather than rootDir plus "/".
    return {rootDir, dataDir, StagingFolderIn(rootDir),
            asideName.isEmpty() ? QString() : rootDir + asideName + QLatin1Char('/')};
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
std::optional<Notice> recoverUnrecordedSwap(TransferSystem& system, const QString& rootDir,
                                            const QString& dataDir) {
    if (Database::existsIn(dataDir))
        return std::nullopt;
    // Tries TmpDB0 to TmpDB9, and the first one holding a database wins.
    for (int n = 0; n < 10; ++n) {
        const SwapFolders f = swapFolders(rootDir, dataDir, QStringLiteral("TmpDB%1").arg(n));
        if (!Database::existsIn(f.aside))
            continue;
        // No state file lists the kept names, so everything in the folder is put back.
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

QString StagingFolderIn(const QString& rootDir) {
    return rootDir + StagingFolderName + QLatin1Char('/');
}

Result<> SwapInStagedFiles(TransferSystem& system, const SwapFolders& f) {
    const QString asideName = QDir(f.aside).dirName();
    // These names are read before anything changes; they are what the aside folder must hold and
    // what a failure restores.
    const QStringList current = fileNames(f.dataDir);
    // After a kill from here until "aside" is written, recovery sees "building", leaves the data
    // folder alone and only tidies up.
    if (!writeState(system, f.rootDir, {Building, asideName, {}})) {
        RemoveStagingFolder(system, f.rootDir);
        return Failure{QStringLiteral("Cannot create the file ") + statePath(f.rootDir) +
                           QStringLiteral(" that keeps track of the restoration."),
                       {}};
    }
    // "aside" is written only after every link, because before that the kept set is incomplete.
    if (!keepCurrentFiles(system, f, current) ||
        !writeState(system, f.rootDir, {Aside, asideName, current})) {
        tidyUp(system, f);
        return Failure{QStringLiteral("Failed to restore database. Cannot temporarily rename the "
                                      "current database directory."),
                       {}};
    }
    // A kill before "done" is written reads as "aside", so recovery puts the old files back.
    if (!moveStagedFilesIn(system, f) || !writeState(system, f.rootDir, {Done, asideName, {}})) {
        // When this fails, the state file and folders are left as they are, so start-up recovery
        // can try again.
        if (!putKeptFilesBack(system, f, current))
            return renameByHand(f);
        tidyUp(system, f);
        return Failure{
            QStringLiteral(
                "Error occurred during the restoration. Original database will be used."),
            {}};
    }
    Result<> done;
    // The restore has already succeeded, so a failed tidy-up comes back only as a notice.
    if (!tidyUp(system, f))
        done.addNotices({Notice::error(deleteByHand(f.aside))});
    return done;
}

bool RemoveStagingFolder(TransferSystem& system, const QString& rootDir) {
    return RemoveFilesAndFolder(system, StagingFolderIn(rootDir));
}

std::optional<Notice> RecoverInterruptedRestore(TransferSystem& system, const QString& rootDir,
                                                const QString& dataDir) {
    const std::optional<SwapState> state = readState(rootDir);
    if (!state) {
        // With no state file, a staging folder is what stageBackup left behind before any swap
        // began.
        const bool staged = QFileInfo(StagingFolderIn(rootDir)).isDir();
        if (staged && !RemoveStagingFolder(system, rootDir))
            return Notice::error(deleteByHand(StagingFolderIn(rootDir)));
        if (staged)
            return Notice::information(
                QStringLiteral("A restore of the database was interrupted before it changed "
                               "anything. Your database in %1 is as it was.")
                    .arg(dataDir));
        return recoverUnrecordedSwap(system, rootDir, dataDir);
    }
    const SwapFolders f = swapFolders(rootDir, dataDir, state->asideName);
    QString text;
    if (state->step == Aside) {
        // The recorded names are put back, and restored files not among them are removed.
        if (!putKeptFilesBack(system, f, state->names))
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
    // A failure keeps the state file, so the next start repeats this same step, which holdOnly
    // allows.
    if (!tidyUp(system, f))
        return Notice::error(deleteByHand(f.aside));
    return Notice::information(text);
}

} // namespace mobrivex
