#include "shell/data/data_folder_check.h"

#include "platform/core/scope_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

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

DataFolderState diskError(const QString& folder) {
    return {DataFolderProblem::Unreadable,
            QStringLiteral("The database %1 in the data folder %2 cannot be read: the disk that "
                           "holds it gave a read or write error. Please have the disk checked, "
                           "then start Mobrivex again.")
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

// What a failure of the engine while looking at the database shows: another
// program holding it, a file or disk that cannot be read, or damage.
DataFolderState stateOfFailure(const QString& folder, const EDatabaseError& error) {
    if (error.inUse())
        return inUse(folder);
    if ((error.code() & 0xff) == SQLITE_CANTOPEN)
        return unreadable(folder);
    if (error.kind() == FailureKind::DiskIO)
        return diskError(folder);
    return damaged(folder);
}

// The first column of the statement's first row, as text.
QString firstValue(Database& db, const QString& sql) {
    sqlite3_stmt* s = db.prepare(sql);
    const int rc = sqlite3_step(s);
    const QString value =
        rc == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
            : QString();
    sqlite3_reset(s);
    if (rc != SQLITE_ROW)
        db.raise(QStringLiteral("Cannot check the database"));
    return value;
}

quint32 bigEndianAt(const QByteArray& bytes, int at, int size) {
    quint32 value = 0;
    for (int i = at; i < at + size; ++i)
        value = value << 8 | static_cast<quint8>(bytes[i]);
    return value;
}

// The file's header: the engine's mark, a page size it can have, and at least
// the pages the header counts. An empty file is a database with no tables yet.
bool soundHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = file.size();
    if (fileSize == 0)
        return true;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || header.left(16) != QByteArray("SQLite format 3\0", 16))
        return false;
    const quint32 sizeField = bigEndianAt(header, 16, 2);
    const quint32 pageSize = sizeField == 1 ? 65536 : sizeField;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return false;
    // The page count holds only while the change counter beside it matches.
    const bool countHolds = bigEndianAt(header, 92, 4) == bigEndianAt(header, 24, 4);
    const quint32 pages = bigEndianAt(header, 28, 4);
    return !countHolds || fileSize >= qint64(pages) * pageSize;
}

// Under the write lock the engine has rolled back a journal of a write that
// was cut short; one still there is one it ignores.
void removeIgnoredJournal(Database& db) {
    const QString journal = db.filePath() + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::remove(journal);
}

// Which file a path names: a restore renames another file over it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino};
}

} // namespace

Result<> RemoveStaleJournal(const QString& folder, int busyTimeoutMs) {
    try {
        Database db(folder);
        db.setBusyTimeout(busyTimeoutMs);
        Transaction probe(db);
        removeIgnoredJournal(db);
    } catch (const EDatabaseError& error) {
        return databaseFailure(folder, QStringLiteral("open the database"), error);
    }
    return {};
}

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
            // it go. A write that was cut short is rolled back on the way, so
            // the header is read after it.
            Transaction probe(db);
            removeIgnoredJournal(db);
        }
        if (!soundHeader(db.filePath()))
            return damaged(folder);
        // Reads and parses every table's definition.
        firstValue(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const EDatabaseError& error) {
        return stateOfFailure(folder, error);
    }
    return {};
}

DataFolderState CheckDatabaseThoroughly(const QString& folder, int busyTimeoutMs) {
    return CheckDatabaseThoroughlyOnce(folder, busyTimeoutMs, {}).value_or(DataFolderState{});
}

// The check reads under the engine's read lock, so no write of another
// connection lands in what it reads; the version and the file's identity
// before and after tell whether what it saw still stands, even when it ended
// in a failure.
std::optional<DataFolderState>
CheckDatabaseThoroughlyOnce(const QString& folder, int busyTimeoutMs,
                            const std::function<void(sqlite3*)>& reading) {
    if (!Database::existsIn(folder))
        return DataFolderState{};
    const QString path = Database::filePathIn(folder);
    const FileIdentity file = identityOf(path);
    try {
        Database db(folder, Database::Access::ReadOnly);
        db.setBusyTimeout(busyTimeoutMs);
        const QString version = firstValue(db, QStringLiteral("PRAGMA data_version"));
        std::optional<EDatabaseError> failure;
        bool sound = false;
        {
            if (reading)
                reading(db.handle());
            const ScopeExit done([&reading] {
                if (reading)
                    reading(nullptr);
            });
            try {
                sound = firstValue(db, QStringLiteral("PRAGMA quick_check")) == QLatin1String("ok");
            } catch (const EDatabaseError& error) {
                failure = error;
            }
        }
        if (firstValue(db, QStringLiteral("PRAGMA data_version")) != version ||
            identityOf(path) != file)
            return std::nullopt;
        if (failure)
            throw *failure;
        return sound ? DataFolderState{} : damaged(folder);
    } catch (const EDatabaseError& error) {
        if ((error.code() & 0xff) == SQLITE_INTERRUPT)
            return std::nullopt;
        // A write another program left unfinished, which a read-only
        // connection may not roll back, is left to the work that needs the file.
        if (error.inUse() || error.readOnly())
            return DataFolderState{};
        return stateOfFailure(folder, error);
    }
}

} // namespace mobrivex
