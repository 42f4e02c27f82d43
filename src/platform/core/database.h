#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace mobrivex {

// Every failure of the data layer: opening, running or posting.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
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
    // Now: the constructor opens the file. OnFirstUse: the file is opened by
    // the first statement, and again by the first one after close(), so a
    // missing or broken file is reported by the work that needed it (the data
    // folder's database, which the program keeps for its whole run).
    enum class Opening { Now, OnFirstUse };

    static QString fileName();
    static QString filePathIn(const QString& folder);
    static bool existsIn(const QString& folder);
    // Makes a new, empty database file; fails when one exists already.
    static void createIn(const QString& folder);
    // Makes the folder and its database from SQL script files, all or nothing.
    static void createFromScripts(const QString& folder, const QStringList& scriptFiles);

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

    // Restore replaces the file under a running program: close, copy, reopen.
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
    void open();
    void finalizeStatements();

    QString folder_;
    Access access_;
    Opening opening_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
    int savepointDepth_ = 0;
};

// Writes that belong together: rolled back unless committed. Nests.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    QString name_;
    bool done_ = false;
};

} // namespace mobrivex
