/*
 * Carries out the shared steps of a backup or restore run. CopyGroups copies a grouped set one
 * group at a time through the caller's copier: it asks for the next disk between groups, runs each
 * group as one long dialogue step, and feeds a CopyMeter that turns per-file bytes into whole
 * percentages. CopyAndReadBack copies one file through TransferSystem and re-reads the copy to
 * compare size and digest.
 */
#include "shell/backup/data/transfer_context.h"

#include "platform/core/database.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace mobrivex {

namespace {

// Tells the progress window how far the copying of a list of files is,
// counting each file's bytes, and only when the percentage changes.
class CopyMeter {
public:
    // files_ is the count over all groups, so the percentage covers the whole run.
    CopyMeter(TransferDialogue& dialogue, qsizetype files) : dialogue_(dialogue), files_(files) {}
    // The progress of the next file, of that many bytes.
    CopyProgress next(qint64 size) {
        // Finished files plus the fraction of this one: with 4 files, 1 done and half of the next
        // copied, this gives 1.5 × 100 / 4 = 37 %. The lambda holds this, so it must not outlive
        // the meter.
        return [this, size](qint64 copied) {
            show(static_cast<double>(done_) +
                 (size > 0 ? static_cast<double>(copied) / static_cast<double>(size) : 0.0));
        };
    }
    void fileDone() {
        ++done_;
        show(static_cast<double>(done_));
    }

private:
    void show(double filesDone) {
        if (files_ <= 0)
            return;
        const int percent = std::min(100, static_cast<int>(filesDone * 100.0 / files_));
        // shown_ starts at 0, matching showProgress's 0 %, and only a changed percentage reaches
        // the dialogue.
        if (percent == shown_)
            return;
        shown_ = percent;
        dialogue_.setProgress(percent);
    }

    TransferDialogue& dialogue_;
    qsizetype files_;
    qsizetype done_ = 0;
    int shown_ = 0;
};

} // namespace

// Only paths that start at the root '/' count.
bool IsFullPath(const QString& path) {
    return path.startsWith(QLatin1Char('/')) && QDir::isAbsolutePath(path);
}

Result<> CopyGroups(TransferContext& c, const BackupGroups& groups,
                    const std::function<qint64(const QString&)>& sizeOf, const FileCopier& copy,
                    const NextDisk& nextDisk) {
    qsizetype files = 0;
    for (const QStringList& group : groups)
        files += group.size();
    CopyMeter meter(c.dialogue, files);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // Groups are numbered from 1 here, so the second group asks for disk 2; with no nextDisk
        // every group is copied straight on.
        if (g > 0 && nextDisk) {
            if (Result<> ready = nextDisk(g + 1); !ready)
                return ready.failure();
        }
        // runLong returns nothing, so the step records its failure here, and the return inside it
        // ends only the step.
        std::optional<Failure> failed;
        c.dialogue.runLong([&] {
            for (const QString& name : groups.at(g)) {
                const Result<FileFacts> facts = copy(name, meter.next(sizeOf(name)));
                if (!facts) {
                    failed = facts.failure();
                    return;
                }
                meter.fileDone();
            }
        });
        if (failed)
            return *failed;
    }
    return {};
}

Result<FileFacts> CopyAndReadBack(TransferSystem& system, const QString& from, const QString& to,
                                  const CopyProgress& progress, std::optional<qint64> mostBytes) {
    const Result<FileFacts> copied = system.copyFile(from, to, progress, mostBytes);
    if (!copied)
        return copied;
    const Result<FileFacts> readBack = ReadFileFacts(to);
    if (!readBack)
        return readBack;
    // Both FileFacts hold size and digest. A copy that re-reads differently is a DiskIO failure,
    // and on success the copier's own facts are returned.
    if (readBack.value() != copied.value()) {
        const QFileInfo copy(to);
        return Failure{
            QStringLiteral("The copy of %1 in %2 does not read back.")
                .arg(copy.fileName(), QDir::toNativeSeparators(WithTrailingSeparator(copy.path()))),
            {},
            FailureKind::DiskIO};
    }
    return copied;
}

Result<> ReopenDatabase(Database& db) {
    return guardDatabase(db, QStringLiteral("open the database"), [&db] { db.reopen(); });
}

} // namespace mobrivex
