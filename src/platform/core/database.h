#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace mobrivex {

// What a failure shows of its cause, kept from the engine's result code to the
// message the user reads: another program holds the database (busy or
// locked), the disk is full, the disk gave a read or write error, the data
// folder cannot be written by this user, the file is damaged. Missing: what
// the work needs is not there (a record removed meanwhile, an entry left
// empty), which the failure's own words name. Unfinished: another program's
// write was cut short and its journal lies beside the file, which a
// connection that may not write cannot roll back. KeysUsedUp: a table's key
// counter is at its end, so no row can be added (the engine says "full" as
// for a full disk). Closed: the program's own connection is closed (a
// restore replaces the files meanwhile). Other: no cause the program can
// name (a refusal of the program's own, or any other error).
enum class FailureKind {
    Other,
    InUse,
    DiskFull,
    DiskIO,
    ReadOnly,
    Damaged,
    Missing,
    Unfinished,
    KeysUsedUp,
    Closed
};

// The kind of failure an engine result code shows.
FailureKind failureKindOf(int code);

// Every failure of the data layer: opening, running or posting. code is the
// database engine's result code behind it, 0 when the layer refused by itself.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message, int code = 0);
    // A failure handed back by a routine and raised again, with its cause.
    EDatabaseError(const QString& message, FailureKind kind);
    // The engine's code with a cause found beyond it.
    EDatabaseError(const QString& message, int code, FailureKind kind);
    QString message() const { return QString::fromUtf8(what()); }
    int code() const { return code_; }
    FailureKind kind() const { return kind_; }
    // Another program held the database longer than the busy timeout.
    bool inUse() const { return kind_ == FailureKind::InUse; }
    // The disk that holds the database is full.
    bool diskFull() const { return kind_ == FailureKind::DiskFull; }
    // The database or its folder cannot be written by this user.
    bool readOnly() const { return kind_ == FailureKind::ReadOnly; }

private:
    int code_;
    FailureKind kind_;
};

// Column kinds of the tables; the declared column type names the kind so that
// readers (the report dataset among them) can type a column.
enum class FieldType {
    String,
    SmallInt,
    Integer,
    AutoInc,
    Boolean,
    Float,
    Money,
    Date,
    Time,
    DateTime,
    Memo
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // text width; 0 = unlimited
};

// The declared type written for a field kind, and the kind read back from a
// declared type (an empty or unknown declaration gives String).
QString declaredTypeOf(const FieldDef& field);
FieldType fieldTypeOfDeclared(const QString& declared);

// Quotes a table or column name for SQL; a name that could break out of the
// quotes is refused.
QString quotedIdentifier(const QString& name);

// One database: the data folder, or a backup folder being restored. All tables
// of a folder live in one SQLite file in it.
class Database {
public:
    enum class Access { ReadWrite, ReadOnly };
    // Now: the constructor opens the file. Later: its holder calls open() once
    // it may touch the file (the data folder's database, once the program
    // knows it runs alone on it).
    enum class Opening { Now, Later };

    static QString fileName();
    static QString filePathIn(const QString& folder);
    static bool existsIn(const QString& folder);
    // Makes a new, empty database file; fails when one exists already.
    static void createIn(const QString& folder);
    // Makes the folder and its database from SQL script files, all or nothing.
    static void createFromScripts(const QString& folder, const QStringList& scriptFiles);

    // How long a statement waits for another program's lock before it fails.
    static constexpr int DefaultBusyTimeoutMs = 2000;

    // Opens the folder's database; a missing file is an error, never created.
    explicit Database(const QString& folder, Access access = Access::ReadWrite,
                      Opening opening = Opening::Now);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& folder() const { return folder_; }
    QString filePath() const { return filePathIn(folder_); }
    Access access() const { return access_; }
    bool isOpen() const { return db_ != nullptr; }
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeoutMs_; }
    // Runs each time a statement finds the file locked, before it waits on:
    // a reader of this program's own that holds the file (start-up's check of
    // the whole file) is told to let go, so a write does not wait it out.
    void setWhenBusy(std::function<void()> hook) { whenBusy_ = std::move(hook); }
    // True inside a Transaction that the database engine has already rolled
    // back by itself (a full disk, an I/O error): every statement then fails
    // until the outermost Transaction ends.
    bool transactionEnded() const { return ended_.has_value(); }

    // Restore replaces the file under a running program: close, copy, reopen.
    // Nothing but these opens the file: a statement on a closed database
    // raises a failure of the Closed kind (or, after an open that failed, that
    // open's failure again) and leaves the file alone.
    void open();
    void close();
    void reopen();

    // Runs one or more statements without parameters or results.
    void executeScript(const QString& sql);

    bool tableExists(const QString& table);
    bool tableIsEmpty(const QString& table);
    void emptyTable(const QString& table);
    void createTable(const QString& table, const QList<FieldDef>& fields);
    void dropTable(const QString& table);
    QStringList columnNames(const QString& table);

    // For Query: a prepared statement, kept for reuse; reset before it is given.
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3* handle();
    qint64 lastInsertRowId();
    int changes();
    [[noreturn]] void raise(const QString& what);

private:
    friend class Transaction;
    void openFile();
    [[noreturn]] void raiseClosed(const QString& what) const;
    void finalizeStatements();
    // Refuses any statement once the engine has ended the open transaction.
    void ensureTransactionStands() const;
    EDatabaseError failure(const QString& what, int code);
    // The table whose key counter is at its end, if any: what the engine's
    // "full" means when the disk has room.
    QString tableOutOfKeys();
    void runScript(const QString& sql);
    static int busyWait(void* self, int count);

    QString folder_;
    Access access_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
    int transactionDepth_ = 0;
    int busyTimeoutMs_ = DefaultBusyTimeoutMs;
    std::function<void()> whenBusy_;
    std::optional<EDatabaseError> ended_;      // the failure that ended the transaction
    std::optional<EDatabaseError> openFailed_; // why the last open() failed
};

// Writes that belong together: rolled back unless committed. Nests: the
// outermost one takes the write lock at once (waiting out another program's
// lock up to the busy timeout), the inner ones are savepoints. When the engine
// ends the transaction by itself, nothing more runs in it and commit raises.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    bool outermost() const { return depth_ == 1; }
    void leave();

    Database& db_;
    int depth_;
    bool done_ = false;
};

} // namespace mobrivex
