#include "shell/backup/data/backup_database.h"

#include "platform/core/database.h"
#include "platform/core/regular_file.h"
#include "shell/backup/data/transfer_system.h"
#include "shell/data/schema_upgrade.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <memory>
#include <sqlite3.h>
#include <utility>

namespace mobrivex {

namespace {

// Pages copied at a time, so that the progress window moves on a large database.
constexpr int PagesPerStep = 1024;
// The engine's integrity check names at most this many problems.
constexpr int ProblemsNamed = 10;

// A statement's rows, first column, as text.
QStringList firstColumn(Database& db, const QString& sql) {
    sqlite3_stmt* s = db.prepare(sql);
    QStringList values;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        db.raise(QStringLiteral("Cannot run \"%1\"").arg(sql));
    return values;
}

// The failure of the copy, naming the folder at fault: the data folder for
// another program's lock, a damaged page or a read error, the target else.
Failure copyFailure(const QString& fromFolder, const QString& toFolder,
                    const EDatabaseError& error) {
    const int code = error.code();
    const bool reading = error.kind() == FailureKind::InUse ||
                         error.kind() == FailureKind::Damaged || code == SQLITE_IOERR_READ ||
                         code == SQLITE_IOERR_SHORT_READ;
    const QString folder = QDir::toNativeSeparators(reading ? fromFolder : toFolder);
    if (reading && error.kind() == FailureKind::Damaged)
        return Failure{QStringLiteral("The database in %1 is damaged.").arg(folder),
                       error.message(), error.kind()};
    const Failure cause{error.message(), error.message(), error.kind()};
    if (!reading)
        return WriteFailureIn(toFolder, Database::fileName(), cause);
    const QString named = causeText(error.kind(), folder);
    return Failure{(named.isEmpty()
                        ? QStringLiteral("The database in %1 cannot be read").arg(folder)
                        : named) +
                       QLatin1Char('.'),
                   error.message(), error.kind()};
}

// Both "file format" bytes of the header: 1 for a rollback journal, 2 for a
// write-ahead log; 0 when the file has no header.
int journalVersionOf(RegularFile regular) {
    QFile file;
    if (!regular.isOpen() ||
        !file.open(regular.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return 0;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return 0;
    return header.at(18) == header.at(19) ? header.at(18) : 0;
}

void copyPages(Database& source, Database& copy, const DatabaseCopyProgress& progress) {
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    if (!backup)
        copy.raise(QStringLiteral("Cannot copy the database"));
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK) {
        rc = sqlite3_backup_step(backup, PagesPerStep);
        const int pages = sqlite3_backup_pagecount(backup);
        if (progress && pages > 0)
            progress(1.0 - double(sqlite3_backup_remaining(backup)) / pages);
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        return;
    // The copy's connection keeps the extended code of a failed write or read.
    const int code = sqlite3_extended_errcode(copy.handle());
    throw EDatabaseError(
        QStringLiteral("Cannot copy the database: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))),
        (code & 0xff) == (rc & 0xff) ? code : rc);
}

// One entry of a schema: its kind, name, table and statement, the statement
// with its spaces made single.
struct SchemaEntry {
    QString type;
    QString name;
    QString table;
    QString sql;
    bool operator==(const SchemaEntry&) const = default;
};
using Schema = QMap<QString, SchemaEntry>; // by name, lower-cased

QString singleSpaced(QString sql) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return sql.replace(spaces, QStringLiteral(" ")).trimmed();
}

Schema schemaOf(sqlite3* db) {
    Schema schema;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &s,
                           nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
    auto text = [s](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
    };
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        schema.insert(text(1).toLower(), {text(0), text(1), text(2), singleSpaced(text(3))});
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    return schema;
}

// The schema the program makes: db/schema.sql, built into the program.
Schema programSchema() {
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("The program's schema is missing from it."));
    const QByteArray script = file.readAll();
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (sqlite3_exec(db.get(), script.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db.get())));
    return schemaOf(db.get());
}

// A database made before an index was added has the one it replaced: it is
// taken as the present one, which the upgrade makes.
void takeFormerIndexesAsPresent(Schema& schema, const Schema& program) {
    for (const FormerIndex& index : FormerIndexes()) {
        const QString former = index.formerName.toLower();
        const QString present = index.name.toLower();
        if (schema.contains(former) && !schema.contains(present) &&
            schema.value(former).sql == singleSpaced(index.formerSql)) {
            schema.remove(former);
            schema.insert(present, program.value(present));
        }
    }
}

} // namespace

Result<> CopyDatabaseInto(const QString& fromFolder, const QString& toFolder, int busyTimeoutMs,
                          const DatabaseCopyProgress& progress) {
    try {
        // Opened for writing, so that a write another program left unfinished
        // is rolled back before the copy reads the pages.
        Database source(fromFolder);
        source.setBusyTimeout(busyTimeoutMs);
        source.executeScript(QStringLiteral("BEGIN"));
        // Takes the read lock, waiting out another program's write.
        firstColumn(source, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Database::createIn(toFolder);
        {
            Database copy(toFolder);
            copyPages(source, copy, progress);
        }
        source.executeScript(QStringLiteral("COMMIT"));
        // A database kept in write-ahead-log mode by another program is made
        // one of a rollback journal, as the program's own.
        if (journalVersionOf(openRegularFile(Database::filePathIn(toFolder))) != 1) {
            Database copy(toFolder);
            copy.executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
    } catch (const EDatabaseError& error) {
        return copyFailure(fromFolder, toFolder, error);
    }
    return {};
}

DatabaseProblem CheckDatabaseHeader(const QString& folder) {
    using Kind = DatabaseProblem::Kind;
    const QString path = Database::filePathIn(folder);
    // The engine would wait on a pipe for good: only a regular file is opened.
    RegularFile file = openRegularFile(path);
    if (!file.notRegular().isEmpty())
        return {Kind::NotRegular, notRegularFileText(path, file.notRegular())};
    const int journal = journalVersionOf(std::move(file));
    if (journal == 0)
        return {Kind::Damaged,
                QStringLiteral("The file %1 is not a database.").arg(Database::fileName())};
    // Opening it would leave its log's files beside it; the changes kept in a
    // log that is not in the backup would be missing.
    if (journal != 1)
        return {Kind::Foreign, QStringLiteral("The database keeps its changes in a write-ahead "
                                              "log; this version of the software uses a "
                                              "rollback journal.")};
    return {};
}

DatabaseProblem CheckDatabaseCopy(const QString& folder) {
    using Kind = DatabaseProblem::Kind;
    if (DatabaseProblem header = CheckDatabaseHeader(folder); header.kind != Kind::None)
        return header;
    try {
        Database db(folder);
        const QStringList problems =
            firstColumn(db, QStringLiteral("PRAGMA integrity_check(%1)").arg(ProblemsNamed));
        if (problems != QStringList{QStringLiteral("ok")})
            return {Kind::Damaged, problems.join(QLatin1Char('\n'))};
        if (const QString difference = SchemaDifference(db); !difference.isEmpty())
            return {Kind::Foreign, difference};
    } catch (const EDatabaseError& error) {
        return {error.kind() == FailureKind::DiskIO ? Kind::Unreadable : Kind::Damaged,
                error.message()};
    }
    return {};
}

QString SchemaDifference(Database& db) {
    const Schema program = programSchema();
    Schema schema = schemaOf(db.handle());
    takeFormerIndexesAsPresent(schema, program);
    QStringList differences;
    for (const SchemaEntry& own : program) {
        const auto found = schema.constFind(own.name.toLower());
        if (found == schema.constEnd())
            differences << QStringLiteral("It has no %1 %2.").arg(own.type, own.name);
        else if (!(*found == own))
            differences << QStringLiteral("Its %1 %2 is not as this version of the software "
                                          "makes it.")
                               .arg(found->type, found->name);
    }
    for (const SchemaEntry& entry : schema) {
        if (!program.contains(entry.name.toLower()))
            differences << QStringLiteral("It has the %1 %2, which this version of the software "
                                          "does not make.")
                               .arg(entry.type, entry.name);
    }
    return differences.join(QLatin1Char(' '));
}

} // namespace mobrivex
