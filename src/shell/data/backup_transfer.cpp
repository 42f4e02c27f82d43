/*
 * Copies groups of files from one folder into another through TransferSystem, reporting progress
 * by the share of files copied. Before each group after the first, the NextDisk callback, when one
 * is given, lets the caller switch disks or stop. A failed copy becomes a Failure that adds a
 * full-disk sentence when the destination lacks room for the file.
 */
#include "shell/data/backup_transfer.h"

#include "platform/core/database.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace mobrivex {

namespace {

// Tells the progress window how far the copying of a list of files is,
// counting each file's bytes, and only when the percentage changes.
class CopyMeter {
public:
    CopyMeter(TransferDialogue& dialogue, qsizetype files) : dialogue_(dialogue), files_(files) {}
    // The progress of the next file, of that many bytes.
    CopyProgress next(qint64 size) {
        // The callback captures the meter, so the meter must outlive every copy that uses it. For
        // 4 files with 1 done and half of the next copied, 1.5 × 100 / 4 gives 37 %.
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
        // Truncates and never goes past 100; shown_ starts at 0 to match the window, which opens
        // at 0 %.
        const int percent = std::min(100, static_cast<int>(filesDone * 100.0 / files_));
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

// A copy that failed for want of room says so.
Failure copyFailure(TransferSystem& system, const CopyFailureText& failed, const QString& to,
                    qint64 size) {
    // Unknown free space (-1) or enough room gives the plain text.
    const qint64 free = system.mediumOf(to).freeBytes;
    if (free >= 0 && free < size)
        return Failure{failed.text + QStringLiteral(" The disk that holds ") + failed.folder +
                           QStringLiteral(" is full."),
                       {}};
    return Failure{failed.text, {}};
}

} // namespace

bool IsFullPath(const QString& path) {
    // Requires a leading '/' on top of Qt's absolute-path test.
    return path.startsWith(QLatin1Char('/')) && QDir::isAbsolutePath(path);
}

Result<> CopyGroups(TransferContext& c, const BackupGroups& groups, const QString& from,
                    const QString& to, const NextDisk& nextDisk, const CopyFailureText& failed) {
    qsizetype files = 0;
    for (const QStringList& group : groups)
        files += group.size();
    CopyMeter meter(c.dialogue, files);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // Without a NextDisk callback, all groups are copied without any prompt.
        if (g > 0 && nextDisk) {
            if (Result<> ready = nextDisk(g + 1); !ready)
                return ready;
        }
        for (const QString& name : groups.at(g)) {
            // The source size feeds both the progress and the full-disk check.
            const qint64 size = QFileInfo(from + name).size();
            if (!c.system.copyFile(from + name, to + name, meter.next(size)))
                return copyFailure(c.system, failed, to, size);
            meter.fileDone();
        }
    }
    return {};
}

Result<> ReopenDatabase(Database& db) {
    return guardDatabase(db, QStringLiteral("open the database"), [&db] { db.reopen(); });
}

} // namespace mobrivex
