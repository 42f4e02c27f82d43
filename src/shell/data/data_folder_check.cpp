#include "shell/data/data_folder_check.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace mobrivex {

namespace {

DataFolderState notWritable(const QString& folder) {
    return {DataFolderProblem::NotWritable,
            QStringLiteral("The data folder %1 or the database %2 in it cannot be written to, so "
                           "no change to your records can be saved. Please allow your user account "
                           "to write to that folder and that file, then start Mobrivex again.")
                .arg(QDir::toNativeSeparators(folder), Database::fileName())};
}

DataFolderState inUse(const QString& folder) {
    return {DataFolderProblem::InUse,
            QStringLiteral("The database in %1 is in use by another program. Please close the "
                           "other program, then start Mobrivex again.")
                .arg(QDir::toNativeSeparators(folder))};
}

DataFolderState damaged(const QString& folder) {
    return {DataFolderProblem::Damaged,
            QStringLiteral("The database in %1 is damaged. Please use \"Restore\" menu item to "
                           "restore your records from your latest backup.")
                .arg(QDir::toNativeSeparators(folder))};
}

// The first line of the engine's quick check: "ok" for a sound file.
QString quickCheck(Database& db) {
    sqlite3_stmt* s = db.prepare(QStringLiteral("PRAGMA quick_check"));
    const int rc = sqlite3_step(s);
    const QString verdict =
        rc == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
            : QString();
    sqlite3_reset(s);
    if (rc != SQLITE_ROW)
        db.raise(QStringLiteral("Cannot check the database"));
    return verdict;
}

} // namespace

DataFolderState CheckDataFolder(const QString& folder, int busyTimeoutMs) {
    if (!Database::existsIn(folder))
        return {};
    // The engine writes a journal beside the database, so the folder must take new files too.
    if (!QFileInfo(folder).isWritable() || !QFileInfo(Database::filePathIn(folder)).isWritable())
        return notWritable(folder);
    try {
        Database db(folder);
        db.setBusyTimeout(busyTimeoutMs);
        {
            // Takes the write lock, waiting out another program's, and lets
            // it go: nothing is written.
            Transaction probe(db);
        }
        if (quickCheck(db) != QLatin1String("ok"))
            return damaged(folder);
    } catch (const EDatabaseError& error) {
        return error.inUse() ? inUse(folder) : damaged(folder);
    }
    return {};
}

} // namespace mobrivex
