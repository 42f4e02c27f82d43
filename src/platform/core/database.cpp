/*
 * Wraps one SQLite file per folder. Static helpers locate and create that file. A Database holds
 * the connection, a cache of prepared statements keyed by their SQL text, and the nesting depth of
 * open transactions. Transaction objects raise and lower that depth with BEGIN IMMEDIATE or
 * numbered savepoints. Every statement path runs through handle() and ensureTransactionStands(): a
 * closed connection raises the Closed kind or the last open failure, and a transaction the engine
 * rolled back on its own refuses further work until the outermost Transaction ends. Engine result
 * codes become FailureKind values through failureKindOf and failure().
 */
#include "platform/core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>

namespace mobrivex {

FailureKind failureKindOf(int code) {
    // A connection that may not write cannot roll back the journal another
    // program's cut-short write left.
    if (code == SQLITE_READONLY_ROLLBACK)
        return FailureKind::Unfinished;
    // The low byte of an extended code is its primary code, e.g. SQLITE_IOERR_WRITE masks to
    // SQLITE_IOERR. This is why the read-only rollback case is tested first: masked, it would
    // count as ReadOnly.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FailureKind::InUse;
    case SQLITE_FULL:
        return FailureKind::DiskFull;
    case SQLITE_IOERR:
        return FailureKind::DiskIO;
    case SQLITE_READONLY:
        return FailureKind::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return FailureKind::Damaged;
    default:
        return FailureKind::Other;
    }
}

EDatabaseError::EDatabaseError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), code_(code), kind_(failureKindOf(code)) {}

EDatabaseError::EDatabaseError(const QString& message, FailureKind kind)
    : std::runtime_error(message.toStdString()), code_(0), kind_(kind) {}

EDatabaseError::EDatabaseError(const QString& message, int code, FailureKind kind)
    : std::runtime_error(message.toStdString()), code_(code), kind_(kind) {}

// The first word of each declaration names the kind for fieldTypeOfDeclared. A second word such as
// INTEGER, REAL or TEXT gives the column its SQLite affinity, which SQLite takes from substrings
// of the whole declared type.
QString declaredTypeOf(const FieldDef& field) {
    switch (field.type) {
    case FieldType::String:
        // A positive size gives e.g. VARCHAR(40); zero or less gives TEXT.
        return field.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(field.size)
                              : QStringLiteral("TEXT");
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN INTEGER");
    case FieldType::Float:
        return QStringLiteral("FLOAT REAL");
    case FieldType::Money:
        return QStringLiteral("MONEY REAL");
    case FieldType::Date:
        return QStringLiteral("DATE TEXT");
    case FieldType::Time:
        return QStringLiteral("TIME TEXT");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME TEXT");
    case FieldType::Memo:
        return QStringLiteral("MEMO TEXT");
    }
    return QStringLiteral("TEXT");
}

FieldType fieldTypeOfDeclared(const QString& declared) {
    // Keeps the text before the first space, then before the first parenthesis, upper-cased. So
    // "varchar(40)" gives VARCHAR, and "INTEGER PRIMARY KEY AUTOINCREMENT" gives INTEGER, so an
    // AutoInc column reads back as Integer.
    const QString word =
        declared.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0).toUpper();
    static const QHash<QString, FieldType> kinds = {
        {QStringLiteral("VARCHAR"), FieldType::String},
        {QStringLiteral("TEXT"), FieldType::String},
        {QStringLiteral("CHAR"), FieldType::String},
        {QStringLiteral("SMALLINT"), FieldType::SmallInt},
        {QStringLiteral("INTEGER"), FieldType::Integer},
        {QStringLiteral("INT"), FieldType::Integer},
        {QStringLiteral("BOOLEAN"), FieldType::Boolean},
        {QStringLiteral("FLOAT"), FieldType::Float},
        {QStringLiteral("REAL"), FieldType::Float},
        {QStringLiteral("MONEY"), FieldType::Money},
        {QStringLiteral("DATE"), FieldType::Date},
        {QStringLiteral("TIME"), FieldType::Time},
        {QStringLiteral("DATETIME"), FieldType::DateTime},
        {QStringLiteral("MEMO"), FieldType::Memo},
    };
    return kinds.value(word, FieldType::String);
}

QString quotedIdentifier(const QString& name) {
    // A double quote or NUL inside the name could end the quoted identifier early, so such names,
    // and empty ones, are refused rather than escaped.
    if (name.isEmpty() || name.contains(QLatin1Char('"')) || name.contains(QChar(0)))
        throw EDatabaseError(QStringLiteral("Invalid name: %1").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString Database::fileName() {
    return QStringLiteral("mobrivex.db");
}

QString Database::filePathIn(const QString& folder) {
    return QDir(folder).filePath(fileName());
}

bool Database::existsIn(const QString& folder) {
    return QFileInfo(filePathIn(folder)).isFile();
}

void Database::createIn(const QString& folder) {
    const QString path = filePathIn(folder);
    // Without this check the open below would also succeed on an existing file.
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("Database already exists: %1").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is read before closing, because the handle is allocated even by a failed open
    // and sqlite3_close frees it; closing a null handle does nothing.
    const QString error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Cannot create database %1: %2").arg(path, error));
}

void Database::createFromScripts(const QString& folder, const QStringList& scriptFiles) {
    if (!QDir().mkpath(folder))
        throw EDatabaseError(QStringLiteral("Cannot create folder %1").arg(folder));
    QString script;
    // All scripts are read before the file is created, so an unreadable script leaves no database
    // behind.
    for (const QString& name : scriptFiles) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("Cannot read %1").arg(name));
        script += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    createIn(folder);
    try {
        Database db(folder);
        // One transaction around the joined scripts makes the schema all or nothing; the semicolon
        // before COMMIT ends a last statement written without one.
        db.executeScript(QStringLiteral("BEGIN; ") + script + QStringLiteral("; COMMIT;"));
    } catch (...) {
        // Unwinding has already destroyed the connection from the try block when this runs, so the
        // file is no longer held open.
        QFile::remove(filePathIn(folder));
        throw;
    }
}

// With Opening::Later the connection stays null, and every statement raises until open() is
// called.
Database::Database(const QString& folder, Access access, Opening opening)
    : folder_(folder), access_(access) {
    if (opening == Opening::Now)
        open();
}

Database::~Database() {
    close();
}

void Database::open() {
    if (db_)
        return;
    try {
        openFile();
    } catch (const EDatabaseError& error) {
        // Kept so that later statements rethrow this cause instead of a plain Closed error.
        openFailed_ = error;
        throw;
    }
    openFailed_.reset();
}

void Database::openFile() {
    const QString path = filePath();
    // The flags below lack SQLITE_OPEN_CREATE, so a missing file is refused here, with its path,
    // and never made.
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(QStringLiteral("Database not found: %1").arg(path));
    // A connection is only ever used on the thread that opened it: the engine
    // need not lock it around every call.
    const int flags = (access_ == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString error = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        // The extended code lets failureKindOf tell cases like the read-only rollback apart;
        // without a handle only the open's own result is left.
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw EDatabaseError(QStringLiteral("Cannot open database %1: %2").arg(path, error), code);
    }
    // The engine's page cache holds a household's records (its default, 2 MB,
    // is less than ten years of a household's purchases and log, which every
    // vehicle's list reads through), so a list read again is read from memory. Setting it reads the
    // schema: a database held or broken now keeps the default, without waiting, and the work that
    // needs it reports why.
    sqlite3_exec(db_, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    // The hook receives this object's address, so a Database must not move while open; copying is
    // deleted.
    sqlite3_busy_handler(db_, &Database::busyWait, this);
    // Later calls report extended codes; failureKindOf handles them by masking where it needs the
    // primary code.
    sqlite3_extended_result_codes(db_, 1);
}

void Database::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
}

// The engine's own busy timeout, in its steps (short waits first), with the
// hook run before each wait.
int Database::busyWait(void* self, int count) {
    // Worked example with the default 2000 ms. At count 3, 1+2+5 = 8 ms have passed and it sleeps
    // 10. From count 12 on, each step adds 100: at count 28 it has waited 1928 and sleeps the
    // remaining 72. At count 29 (2028) it returns 0, and the statement fails as busy.
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int Steps = static_cast<int>(std::size(Delays));
    auto* db = static_cast<Database*>(self);
    // The hook also runs on the last call, the one that gives up.
    if (db->whenBusy_)
        db->whenBusy_();
    int waited = 0;
    for (int i = 0; i < std::min(count, Steps); ++i)
        waited += Delays[i];
    waited += std::max(0, count - Steps) * Delays[Steps - 1];
    const int remaining = db->busyTimeoutMs_ - waited;
    if (remaining <= 0)
        return 0;
    sqlite3_sleep(std::min(remaining, Delays[std::min(count, Steps - 1)]));
    return 1;
}

// Every statement pointer prepare() handed out becomes invalid here.
void Database::finalizeStatements() {
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
}

void Database::close() {
    // Cleared even on a closed database, so after close() statements raise the Closed kind rather
    // than an older open failure.
    openFailed_.reset();
    if (!db_)
        return;
    // Statements are finalized first because sqlite3_close refuses a connection that still has
    // unfinalized statements.
    finalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
    transactionDepth_ = 0;
    ended_.reset();
}

void Database::reopen() {
    close();
    open();
}

sqlite3* Database::handle() {
    if (!db_)
        raiseClosed(QString());
    return db_;
}

void Database::raiseClosed(const QString& what) const {
    // Without a label, the stored open failure is thrown unchanged, code included. With a label,
    // its message is prefixed and only its kind is kept, since that constructor sets the code to
    // 0.
    if (openFailed_ && what.isEmpty())
        throw *openFailed_;
    const QString prefix = what.isEmpty() ? QString() : what + QStringLiteral(": ");
    if (openFailed_)
        throw EDatabaseError(prefix + openFailed_->message(), openFailed_->kind());
    throw EDatabaseError(prefix + QStringLiteral("The database %1 is closed.").arg(filePath()),
                         FailureKind::Closed);
}

EDatabaseError Database::failure(const QString& what, int code) {
    // A full disk, an I/O error or a lost lock can make the engine roll the
    // whole transaction back by itself; what follows would then run outside
    // it, each statement committed on its own.
    const bool rolledBack = transactionDepth_ > 0 && !ended_ && db_ && sqlite3_get_autocommit(db_);
    // SQLITE_FULL while some table's counter sits at its limit is reported as KeysUsedUp;
    // otherwise the kind comes from the code alone.
    const QString outOfKeys = (code & 0xff) == SQLITE_FULL ? tableOutOfKeys() : QString();
    const EDatabaseError error =
        outOfKeys.isEmpty()
            ? EDatabaseError(what, code)
            : EDatabaseError(
                  QStringLiteral("%1 (the table %2 has given out its last record number)")
                      .arg(what, outOfKeys),
                  code, FailureKind::KeysUsedUp);
    // Only the first failure after the rollback is recorded; ensureTransactionStands then refuses
    // every statement until leave() clears it.
    if (rolledBack)
        ended_ = error;
    return error;
}

QString Database::tableOutOfKeys() {
    if (!db_)
        return QString();
    // Prepared directly on the connection, bypassing the cache, ensureTransactionStands and raise,
    // so finding the cause of a failure neither throws nor flushes cached statements.
    // 9223372036854775807 is the largest 64-bit integer, the last value AUTOINCREMENT can hand
    // out.
    sqlite3_stmt* s = nullptr;
    // A database without keys of its own counting has no sqlite_sequence.
    if (sqlite3_prepare_v2(db_,
                           "SELECT name FROM sqlite_sequence WHERE seq >= 9223372036854775807 "
                           "LIMIT 1",
                           -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return QString();
    }
    QString table;
    if (sqlite3_step(s) == SQLITE_ROW)
        table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return table;
}

void Database::raise(const QString& what) {
    if (!db_)
        raiseClosed(what);
    // The message and extended code are read from the connection, so raise must follow the failing
    // call before another call replaces them.
    throw failure(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db_))),
                  sqlite3_extended_errcode(db_));
}

void Database::ensureTransactionStands() const {
    // Thrown afresh with the original code and kind, so inUse(), diskFull() and readOnly() answer
    // as for the first failure.
    if (ended_)
        throw EDatabaseError(
            QStringLiteral("The transaction was rolled back after: %1").arg(ended_->message()),
            ended_->code(), ended_->kind());
}

sqlite3_stmt* Database::prepare(const QString& sql) {
    // The closed check comes first, so a closed database raises Closed, or its open failure,
    // before any ended transaction.
    sqlite3* db = handle();
    ensureTransactionStands();
    // Statements are keyed by exact SQL text; a cached one is reset with its bindings cleared, so
    // the caller gets it as if newly prepared.
    if (sqlite3_stmt* cached = statements_.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) !=
        SQLITE_OK)
        raise(QStringLiteral("Cannot prepare \"%1\"").arg(sql));
    // Text with no statement in it, such as only whitespace or a comment, prepares without error
    // but yields a null statement.
    if (!stmt)
        throw EDatabaseError(QStringLiteral("Empty statement"));
    // Statements with literal keys in their text would grow the cache without end.
    if (statements_.size() >= 256)
        finalizeStatements();
    statements_.insert(sql, stmt);
    return stmt;
}

qint64 Database::lastInsertRowId() {
    return sqlite3_last_insert_rowid(handle());
}

int Database::changes() {
    return sqlite3_changes(handle());
}

void Database::executeScript(const QString& sql) {
    handle();
    ensureTransactionStands();
    runScript(sql);
}

void Database::runScript(const QString& sql) {
    char* error = nullptr;
    // Unlike executeScript, this skips ensureTransactionStands; Transaction's destructor calls it
    // directly for rollbacks.
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec may leave the message null; the engine's string is freed with sqlite3_free
        // before the throw.
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw failure(message, sqlite3_extended_errcode(db_));
    }
}

bool Database::tableExists(const QString& table) {
    sqlite3_stmt* s = prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s);
    // Reset at once so the cached statement does not stay active between calls.
    sqlite3_reset(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise(QStringLiteral("Cannot look up table %1").arg(table));
    return rc == SQLITE_ROW;
}

bool Database::tableIsEmpty(const QString& table) {
    sqlite3_stmt* s =
        prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quotedIdentifier(table)));
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise(QStringLiteral("Cannot read table %1").arg(table));
    return rc == SQLITE_DONE;
}

void Database::emptyTable(const QString& table) {
    executeScript(QStringLiteral("DELETE FROM %1").arg(quotedIdentifier(table)));
}

void Database::createTable(const QString& table, const QList<FieldDef>& fields) {
    QStringList columns;
    for (const FieldDef& f : fields)
        columns << quotedIdentifier(f.name) + QLatin1Char(' ') + declaredTypeOf(f);
    // The cache is emptied before the schema changes, invalidating statements from earlier
    // prepare() calls.
    finalizeStatements();
    executeScript(QStringLiteral("CREATE TABLE %1 (%2)")
                      .arg(quotedIdentifier(table), columns.join(QStringLiteral(", "))));
}

void Database::dropTable(const QString& table) {
    finalizeStatements();
    executeScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quotedIdentifier(table)));
}

QStringList Database::columnNames(const QString& table) {
    sqlite3_stmt* s =
        prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedIdentifier(table)));
    QStringList names;
    for (int i = 0, n = sqlite3_column_count(s); i < n; ++i)
        names << QString::fromUtf8(sqlite3_column_name(s, i));
    return names;
}

// The first Transaction has depth 1 and runs BEGIN IMMEDIATE; one nested in it runs SAVEPOINT sp2.
// The counter rises only after the script succeeds, and a failing BEGIN throws out of the
// constructor, leaving the counter unchanged.
Transaction::Transaction(Database& db) : db_(db), depth_(db.transactionDepth_ + 1) {
    db_.executeScript(outermost() ? QStringLiteral("BEGIN IMMEDIATE")
                                  : QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    db_.transactionDepth_ = depth_;
}

Transaction::~Transaction() {
    if (done_ || !db_.isOpen())
        return;
    // After the engine's own rollback there is no transaction or savepoint left to roll back, so
    // only the depth is restored.
    if (!db_.transactionEnded()) {
        try {
            // ROLLBACK TO undoes the inner work but keeps the savepoint, so RELEASE follows to
            // remove it.
            db_.runScript(outermost()
                              ? QStringLiteral("ROLLBACK")
                              : QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_));
        } catch (const EDatabaseError&) {
            // Nothing more can be done from a destructor; the connection stays usable.
        }
    }
    leave();
}

void Transaction::commit() {
    if (done_)
        return;
    // If this throws, done_ stays false and the destructor rolls back later.
    db_.executeScript(outermost() ? QStringLiteral("COMMIT")
                                  : QStringLiteral("RELEASE sp%1").arg(depth_));
    done_ = true;
    leave();
}

void Transaction::leave() {
    // Only the outermost clears the recorded end, so statements under an inner Transaction keep
    // being refused until the whole transaction ends.
    db_.transactionDepth_ = depth_ - 1;
    if (outermost())
        db_.ended_.reset();
}

} // namespace mobrivex
