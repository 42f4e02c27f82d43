#pragma once

#include "platform/core/database.h"
#include "platform/core/money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>
#include <vector>

struct sqlite3_value;

namespace mobrivex {

class Query;

// The typed reads of a column's stored value, the same for a Field of a
// Query's row and a StreamField of a RowStream's (Self gives the value and
// its column's type). NULL reads as 0, "", false or a null date.
template <typename Self> class StoredReads {
public:
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    int asInt() const { return static_cast<int>(self().asInteger()); }
    double asFloat() const;
    Money asMoney() const { return Money::fromDouble(self().asFloat()); }
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QTime asTime() const;
    QStringList asLines() const;

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// One column of the current row: typed reads and, on a live query in edit or
// append state, typed writes.
class Field : public StoredReads<Field> {
public:
    Field(Query& query, int column) : query_(&query), column_(column) {}

    QString name() const;
    FieldType type() const;
    const QVariant& value() const; // the stored value as it is

    void setString(const QString& v) const;
    void setInteger(qint64 v) const;
    void setFloat(double v) const;
    void setMoney(Money v) const;
    void setBoolean(bool v) const;
    void setDate(const QDate& v) const;
    void setDateTime(const QDateTime& v) const;
    void setTime(const QTime& v) const;
    void setLines(const QStringList& v) const;
    void clear() const;

private:
    void assign(const QVariant& stored) const;
    Query* query_;
    int column_;
};

// SQL with named parameters (":Name"), bound, never pasted. open() reads all
// rows of a SELECT; execute() runs INSERT, UPDATE and DELETE.
// Navigation keeps the old dataset rules: next() on the last row sets eof()
// and stays on that row.
class Query {
public:
    Query(Database& db, const QString& sql);
    virtual ~Query() = default;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Database& database() const { return db_; }
    const QString& sql() const { return sql_; }

    // Parameters; the name may be given with or without its colon.
    void setInteger(const QString& param, qint64 v);
    void setString(const QString& param, const QString& v);
    void setFloat(const QString& param, double v);
    void setMoney(const QString& param, Money v);
    void setBoolean(const QString& param, bool v);
    void setDate(const QString& param, const QDate& v);
    void setDateTime(const QString& param, const QDateTime& v);
    void setTime(const QString& param, const QTime& v);
    void setNull(const QString& param);

    void open();
    int execute(); // number of rows changed
    void close();
    bool isOpen() const { return open_; }

    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return rows_.empty(); }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    int recNo() const { return current_; } // 0-based; -1 when empty
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    Field field(const QString& name);
    Field field(int column) { return Field(*this, column); }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldIndex(const QString& name) const;
    int fieldCount() const { return static_cast<int>(names_.size()); }
    const QStringList& fieldNames() const { return names_; }
    FieldType fieldType(int column) const { return types_.at(column); }

protected:
    friend class Field;
    friend class RowStream;
    virtual void assignPending(int column, const QVariant& stored);
    const QVariant& cell(int column) const;
    void runSelect(const QString& sql, const QList<QPair<QString, QVariant>>& params,
                   bool replaceRows);
    QList<QPair<QString, QVariant>>& params() { return params_; }

    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
    int hiddenColumns_ = 0; // leading columns of the result not shown as fields
    bool eof_ = true;
    bool bof_ = true;

private:
    void bindParam(const QString& name, const QVariant& stored);

    Database& db_;
    QString sql_;
    QList<QPair<QString, QVariant>> params_;
    QStringList names_;
    std::vector<FieldType> types_;
    bool open_ = false;
};

// A column of the row a RowStream stands on: the typed reads of a Field, with
// the same values for the same stored ones; numbers and dates are read
// straight from the engine.
class StreamField : public StoredReads<StreamField> {
public:
    StreamField(sqlite3_stmt* statement, int column, FieldType type)
        : s_(statement), column_(column), type_(type) {}

    FieldType type() const { return type_; }
    QVariant value() const;
    bool isNull() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDate asDate() const;
    // The stored text as the engine holds it (UTF-8), valid until the stream
    // moves on; none when the value is not a text.
    std::optional<QByteArrayView> storedText() const;

private:
    sqlite3_value* stored() const;

    sqlite3_stmt* s_;
    int column_;
    FieldType type_;
};

// A text column of a stream whose texts repeat (a log's few items and shops):
// each distinct text is made once and shared by every row holding it, in
// place of one made per row. Past a bound of distinct texts the others are
// made per row, so a column of texts that never repeat costs little more.
class SharedTexts {
public:
    explicit SharedTexts(StreamField field) : field_(field) {}
    QString read();

private:
    StreamField field_;
    QHash<QByteArray, QString> texts_;
    // The text last read from the kept ones: rows in a row often hold one
    // text (one shop for many visits), found without hashing it.
    QByteArray lastStored_;
    QString last_;
};

// Walks the SELECT of a query (its SQL and parameters) row by row as the
// engine steps it, keeping none: a long list read straight into its records,
// for a fraction of what open() costs a row. Nothing else may run the same SQL
// while it walks.
class RowStream {
public:
    explicit RowStream(Query& query);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // To the next row; false after the last.
    bool next();
    // A column of the row it stands on, found by name once for every row.
    StreamField field(const QString& name) const;

private:
    Database& db_;
    QString sql_;
    sqlite3_stmt* s_;
    int hiddenColumns_;
    QStringList names_;
    std::vector<FieldType> types_;
};

// A query over one table whose rows can be changed: append or edit, assign
// fields, post. The table's key read back after an append is in the posted row.
class LiveQuery : public Query {
public:
    enum class State { Browse, Edit, Insert };

    // Runs "SELECT * FROM table " + tail (a WHERE or ORDER BY clause).
    LiveQuery(Database& db, const QString& table, const QString& tail = QString());

    State state() const { return state_; }
    void append();
    void edit();
    void post();
    void cancel();
    // The row id SQLite gave the last appended row (the autoincrement key).
    qint64 lastInsertKey() const { return lastInsertKey_; }

protected:
    void assignPending(int column, const QVariant& stored) override;

private:
    void reloadRow(qint64 rowId, bool appendToRows);

    QString table_;
    State state_ = State::Browse;
    std::vector<std::pair<int, QVariant>> pending_;
    qint64 lastInsertKey_ = 0;
};

extern template class StoredReads<Field>;
extern template class StoredReads<StreamField>;

// Memo columns hold their lines joined with "\n".
QString linesToMemo(const QStringList& lines);
QStringList memoToLines(const QString& memo);

// Stored forms of the typed values.
QVariant storedDate(const QDate& v);
QVariant storedDateTime(const QDateTime& v);
QVariant storedTime(const QTime& v);
QDate parseStoredDate(const QString& text);
QDateTime parseStoredDateTime(const QString& text);

} // namespace mobrivex
