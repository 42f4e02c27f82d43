#include "shell/data/backup_transfer.h"

#include "platform/core/database.h"

#include <QDir>

namespace mobrivex {

bool IsFullPath(const QString& path) {
    return path.startsWith(QLatin1Char('/')) && QDir::isAbsolutePath(path);
}

CopyMeter::CopyMeter(TransferDialogue& dialogue, qsizetype files)
    : dialogue_(dialogue), files_(files) {}

CopyProgress CopyMeter::next(qint64 size) {
    return [this, size](qint64 copied) {
        show(static_cast<double>(done_) +
             (size > 0 ? static_cast<double>(copied) / static_cast<double>(size) : 0.0));
    };
}

void CopyMeter::fileDone() {
    ++done_;
    show(static_cast<double>(done_));
}

void CopyMeter::show(double filesDone) {
    if (files_ <= 0)
        return;
    const int percent = std::min(100, static_cast<int>(filesDone * 100.0 / files_));
    if (percent == shown_)
        return;
    shown_ = percent;
    dialogue_.setProgress(percent);
}

Result<> ReopenDatabase(Database& db) {
    return guardDatabase(db, QStringLiteral("open the database"), [&db] { db.reopen(); });
}

} // namespace mobrivex
