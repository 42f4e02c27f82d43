#pragma once

#include "platform/core/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace mobrivex {

class Database;

// The to-do store (TODO01): every read and write of the to-do items goes
// through here. The row routines raise EDatabaseError and are run inside the
// caller's guard, which names the caller's action in the failure; the
// to-do dialog's routines hand back a Result of their own.

// One to-do item as its row holds it, the key aside.
struct ToDoRecord {
    int CategoryNo = 0;
    QString Description; // memo lines, "\n" between them
    QDate Due;           // not a date: none
    QDate ScheduleDate;  // not a date: none
    int ModType = 0;
    int Eventid = 0;
    int Alarmid = 0;
    bool Done = false;
    int EditType = 0;

    bool operator==(const ToDoRecord&) const = default;
};

// One item as the lists read it: the rest of its row is not read, as a
// household's whole list runs to tens of thousands.
struct ToDoRow {
    int Todoid = 0;
    int CategoryNo = 0;
    QString Description; // memo lines, "\n" between them
    QDate Due;           // not a date: none
    bool Done = false;
};

// Which items a read takes in, and in which order.
struct ToDoSelection {
    enum class Order { DueThenKey, DueThenScheduled };
    QDate dueFrom;           // not a date: no lower bound
    QDate dueUntil;          // not a date: no upper bound
    bool withoutDue = false; // items with no due date too
    int categoryNo = -1;     // -1: every category
    bool openOnly = false;   // only items not done
    int limit = 0;           // 0: every item
    Order order = Order::DueThenKey;
};

// ---- Rows (raise EDatabaseError) --------------------------------------------

bool ToDoTableEmpty(Database& db);
QList<ToDoRow> ReadToDoRows(Database& db, const ToDoSelection& selection);
// None when there is no such item.
std::optional<ToDoRecord> ReadToDoRow(Database& db, int todoId);
// Edits the row of todoId, or adds one when todoId is 0 or its row is gone;
// gives the row's key.
int WriteToDoRow(Database& db, int todoId, const ToDoRecord& item);
// Rewrites the item's description and due date; false when it is gone.
bool RewriteToDoRow(Database& db, int todoId, const QString& description, const QDate& due);
void SetToDoRowDone(Database& db, int todoId, bool done);
void ToggleToDoRowDone(Database& db, int todoId);
void DeleteToDoRow(Database& db, int todoId);
// False when the table is empty or the item is not in it.
bool ToDoRowExists(Database& db, int todoId);

// ---- The to-do dialog's items -------------------------------------------------

constexpr int ToDoDialogModType = 132;

// Writes the to-do dialog's item: edits the row of todoId, or adds one when
// todoId is 0 or its row is gone, and gives the row's key. The item is left
// not done. A failure reads "Internal error! Cannot update data in tickler
// database."; the caller keeps its key then.
Result<int> WriteToDoRecord(Database& db, int todoId, int categoryNo, bool hasDue,
                            const QString& description, const QDate& due);
Result<int> SaveToDo(Database& db, int todoId, int categoryNo, const QString& description,
                     const QDate& due);
Result<bool> ToDoExists(Database& db, int todoId);

} // namespace mobrivex
