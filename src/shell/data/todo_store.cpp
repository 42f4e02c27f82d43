#include "shell/data/todo_store.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"

#include <algorithm>

namespace mobrivex {

namespace {

const QString Table = QStringLiteral("TODO01");
// Starts with a blank so it can follow the table name directly; WriteToDoRow trims it to use it as
// the LiveQuery filter.
const QString KeyWhere = QStringLiteral(" WHERE Todoid = :Todoid");
const QString ReadAction = QStringLiteral("read task from Tickler");
// Handed whole to guardDatabaseWith, so a failed dialog write shows this text rather than one
// built from an action.
const QString DialogWriteFailedText =
    QStringLiteral("Internal error! Cannot update data in tickler database.");

// Due and ScheduleDate go through DateAtMidnight; RewriteToDoRow writes Due outside this map and
// binds the date's start of day, in step with it.
constexpr Column<ToDoRecord> ToDoColumns[] = {
    {"CategoryNo", &ToDoRecord::CategoryNo},
    {"Description", &ToDoRecord::Description},
    {"Due", DateAtMidnight<ToDoRecord>{&ToDoRecord::Due}},
    {"ScheduleDate", DateAtMidnight<ToDoRecord>{&ToDoRecord::ScheduleDate}},
    {"ModType", &ToDoRecord::ModType},
    {"Eventid", &ToDoRecord::Eventid},
    {"Alarmid", &ToDoRecord::Alarmid},
    {"Done", &ToDoRecord::Done},
    {"EditType", &ToDoRecord::EditType},
};

// What the lists read of a row, the key aside.
constexpr Column<ToDoRow> ToDoRowColumns[] = {
    {"CategoryNo", &ToDoRow::CategoryNo},
    {"Description", &ToDoRow::Description},
    {"Due", DateAtMidnight<ToDoRow>{&ToDoRow::Due}},
    {"Done", &ToDoRow::Done},
};

// A description as the table keeps it: its lines without carriage returns.
QString storedDescription(const QString& description) {
    return linesToMemo(memoToLines(description));
}

// No bounds with withoutDue gives no condition, and no bounds alone keeps only dated items. Bounds
// alone drop undated items, since NULL fails the comparison. Bounds with withoutDue give "(Due IS
// NULL OR date(Due) >= :DueFrom)" when only dueFrom is set. date() compares the day part, so any
// time within the bound's day still matches.
QString dueCondition(const ToDoSelection& s) {
    QStringList bounds;
    if (s.dueFrom.isValid())
        bounds << QStringLiteral("date(Due) >= :DueFrom");
    if (s.dueUntil.isValid())
        bounds << QStringLiteral("date(Due) <= :DueUntil");
    if (bounds.isEmpty())
        return s.withoutDue ? QString() : QStringLiteral("Due IS NOT NULL");
    const QString bounded = bounds.join(QStringLiteral(" AND "));
    return s.withoutDue ? QStringLiteral("(Due IS NULL OR ") + bounded + QLatin1Char(')') : bounded;
}

// A whole list by due date and key is read in key order, which the table
// gives as it stands, and then sorted by due date: a fraction of what SQLite
// takes to sort a household's tens of thousands of rows. A read of the first
// few leaves the order to the engine.
bool sortedOnceRead(const ToDoSelection& s) {
    return s.order == ToDoSelection::Order::DueThenKey && s.limit == 0;
}

QString selectionSql(const ToDoSelection& s) {
    QStringList conditions;
    if (const QString due = dueCondition(s); !due.isEmpty())
        conditions << due;
    if (s.categoryNo >= 0)
        conditions << QStringLiteral("CategoryNo = :CategoryNo");
    if (s.openOnly)
        conditions << QStringLiteral("Done = 0");
    QString sql = QStringLiteral("SELECT Todoid, ") + columnList(ToDoRowColumns, QString()) +
                  QStringLiteral(" FROM ") + Table;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // A full due-date list is fetched in key order and sorted after the read; a limited read
    // leaves the sort to the engine, because LIMIT must apply to rows already in due order.
    if (sortedOnceRead(s))
        sql += QStringLiteral(" ORDER BY Todoid ASC");
    else if (s.order == ToDoSelection::Order::DueThenKey)
        sql += QStringLiteral(" ORDER BY Due ASC, Todoid ASC");
    else
        sql += QStringLiteral(" ORDER BY Due ASC, ScheduleDate ASC, Todoid ASC");
    if (s.limit > 0)
        sql += QStringLiteral(" LIMIT :Rows");
    return sql;
}

// Binds under the same tests selectionSql uses to write each placeholder; openOnly needs none,
// because "Done = 0" carries no value.
void bindSelection(Query& q, const ToDoSelection& s) {
    if (s.dueFrom.isValid())
        q.setDate(QStringLiteral("DueFrom"), s.dueFrom);
    if (s.dueUntil.isValid())
        q.setDate(QStringLiteral("DueUntil"), s.dueUntil);
    if (s.categoryNo >= 0)
        q.setInteger(QStringLiteral("CategoryNo"), s.categoryNo);
    if (s.limit > 0)
        q.setInteger(QStringLiteral("Rows"), s.limit);
}

// change is SQL text spliced into the statement; the callers here pass only fixed text, and only
// the key is bound.
void runOnRow(Database& db, const QString& change, int todoId) {
    Query q(db, QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + change + KeyWhere);
    q.setInteger(QStringLiteral("Todoid"), todoId);
    q.execute();
}

} // namespace

bool ToDoTableEmpty(Database& db) {
    return db.tableIsEmpty(Table);
}

QList<ToDoRow> ReadToDoRows(Database& db, const ToDoSelection& selection) {
    Query q(db, selectionSql(selection));
    bindSelection(q, selection);
    // A household's whole list runs to tens of thousands: read straight into the rows.
    RowStream stream(q);
    const ColumnReader<ToDoRow, RowStream> reader(stream, ToDoRowColumns);
    const StreamField key = stream.field(QStringLiteral("Todoid"));
    QList<ToDoRow> rows;
    // next() moves onto each row before it is read, including the first.
    while (stream.next()) {
        ToDoRow& row = rows.emplace_back();
        row.Todoid = key.asInt();
        reader.read(row);
    }
    // No date sorts first, as NULL does in the engine.
    if (sortedOnceRead(selection))
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ToDoRow& a, const ToDoRow& b) { return a.Due < b.Due; });
    return rows;
}

std::optional<ToDoRecord> ReadToDoRow(Database& db, int todoId) {
    Query q(db, QStringLiteral("SELECT * FROM ") + Table + KeyWhere);
    q.setInteger(QStringLiteral("Todoid"), todoId);
    q.open();
    if (q.eof())
        return std::nullopt;
    ToDoRecord item;
    readColumns(q, ToDoColumns, item);
    return item;
}

int WriteToDoRow(Database& db, int todoId, const ToDoRecord& item) {
    LiveQuery q(db, Table, KeyWhere.trimmed());
    q.setInteger(QStringLiteral("Todoid"), todoId);
    q.open();
    // An item whose row was deleted meanwhile is added again rather than lost.
    if (todoId != 0 && !q.eof())
        q.edit();
    else
        q.append();
    // The description is normalised on a copy, so the caller's item stays as given.
    ToDoRecord stored = item;
    stored.Description = storedDescription(item.Description);
    writeColumns(q, ToDoColumns, stored);
    q.post();
    return q.field(QStringLiteral("Todoid")).asInt();
}

bool RewriteToDoRow(Database& db, int todoId, const QString& description, const QDate& due) {
    Query q(db, QStringLiteral("UPDATE ") + Table +
                    QStringLiteral(" SET Description = :Description, Due = :Due") + KeyWhere);
    q.setString(QStringLiteral("Description"), storedDescription(description));
    q.setDateTime(QStringLiteral("Due"), due.startOfDay());
    q.setInteger(QStringLiteral("Todoid"), todoId);
    // execute() counts the rows changed; zero means the item is gone, and no row is added.
    return q.execute() > 0;
}

void SetToDoRowDone(Database& db, int todoId, bool done) {
    runOnRow(db, done ? QStringLiteral("Done = 1") : QStringLiteral("Done = 0"), todoId);
}

void ToggleToDoRowDone(Database& db, int todoId) {
    // Flips whatever the row holds in one statement, without reading it first; a NULL Done becomes
    // 1.
    runOnRow(db, QStringLiteral("Done = CASE WHEN Done THEN 0 ELSE 1 END"), todoId);
}

void DeleteToDoRow(Database& db, int todoId) {
    Query q(db, QStringLiteral("DELETE FROM ") + Table + KeyWhere);
    q.setInteger(QStringLiteral("Todoid"), todoId);
    q.execute();
}

Result<int> WriteToDoRecord(Database& db, int todoId, int categoryNo, bool hasDue,
                            const QString& description, const QDate& due) {
    return guardDatabaseWith(db, DialogWriteFailedText, [&] {
        // The columns the dialog does not show keep what the row holds.
        ToDoRecord item =
            todoId != 0 ? ReadToDoRow(db, todoId).value_or(ToDoRecord()) : ToDoRecord();
        item.CategoryNo = categoryNo;
        item.Description = description;
        item.Due = hasDue ? due : QDate();
        item.ScheduleDate = QDate();
        item.ModType = ToDoDialogModType;
        item.Done = false;
        item.EditType = 1;
        item.Alarmid = 0;
        return WriteToDoRow(db, todoId, item);
    });
}

Result<int> SaveToDo(Database& db, int todoId, int categoryNo, const QString& description,
                     const QDate& due) {
    return WriteToDoRecord(db, todoId, categoryNo, true, description, due);
}

bool ToDoRowExists(Database& db, int todoId) {
    // The emptiness test runs first, and when the table is empty no row read is made.
    return !ToDoTableEmpty(db) && ReadToDoRow(db, todoId).has_value();
}

Result<bool> ToDoExists(Database& db, int todoId) {
    return guardDatabase(db, ReadAction, [&] { return ToDoRowExists(db, todoId); });
}

} // namespace mobrivex
