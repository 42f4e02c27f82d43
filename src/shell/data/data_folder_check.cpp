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

DataFolderState missingFolder(const QString& folder) {
    return {DataFolderProblem::MissingFolder,
            QStringLiteral("The data folder %1 does not exist, so there is no database %2 to "
                           "open. Please use \"Restore\" menu item to restore your records from "
                           "your latest backup.")
                .arg(QDir::toNativeSeparators(folder), Database::fileName())};
}

DataFolderState missingDatabase(const QString& folder) {
    return {DataFolderProblem::MissingDatabase,
            QStringLiteral("The database %1 is missing from the data folder %2. Please use "
                           "\"Restore\" menu item to restore your records from your latest "
                           "backup.")
                .arg(Database::fileName(), QDir::toNativeSeparators(folder))};
}

DataFolderState unreadable(const QString& folder) {
    return {DataFolderProblem::Unreadable,
            QStringLiteral("The database %1 in the data folder %2 cannot be read. Please allow "
                           "your user account to read and write that file, then start Mobrivex "
                           "again.")
                .arg(Database::fileName(), QDir::toNativeSeparators(folder))};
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

DataFolderState CheckDataFolderFiles(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return missingFolder(folder);
    const QFileInfo database(Database::filePathIn(folder));
    if (!database.exists())
        return missingDatabase(folder);
    if (!database.isReadable())
        return unreadable(folder);
    // The engine writes a journal beside the database, so the folder must take new files too.
    if (!QFileInfo(folder).isWritable() || !database.isWritable())
        return notWritable(folder);
    return {};
}

DataFolderState CheckDataFolder(const QString& folder, int busyTimeoutMs) {
    if (DataFolderState files = CheckDataFolderFiles(folder);
        files.problem != DataFolderProblem::None)
        return files;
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
