#pragma once

#include "organizer/data/category_names.h"
#include "organizer/data/choice_lists.h"
#include "platform/core/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// The to-do list over the to-do store: the items due within a range, filtered by
// category; ticking and deleting items; the to-do dialog's item; and the rows
// of the printed list in SvRept.

// ---- Due-date ranges --------------------------------------------------------

enum TimeRange : int {
    RangeToday = 0,
    RangeOneWeek = 1,
    RangeTwoWeeks = 2,
    RangeOneMonth = 3,
    RangeSixMonths = 4,
    RangeAll = 5,
};
// "Today" .. "All", in the order of the range index.
QStringList TimeRangeTexts();
// "All" reaches to a fixed far date, whatever the locale's date order.
inline const QDate AllItemsEndDate{3000, 12, 31};
// The last due date a range takes in, counted from today.
QDate TimeRangeEndDate(int rangeIndex, const QDate& today);
// The narrowest range that lists an item due then: "All" for a date before
// today or none.
int TimeRangeShowing(const QDate& due, const QDate& today);

// ---- The list ---------------------------------------------------------------

struct TaskRow {
    int todoId = 0;
    bool done = false;
    QDate due;
    QString description; // memo lines, "\n" between them
    QString category;    // the category's name; "" for none
    bool operator==(const TaskRow&) const = default;
};

// The items due from today to the range's end (any due date, past ones and
// none included, for "All"), in one category when categoryId is 0 or more,
// by due date.
Result<QList<TaskRow>> ReadTaskRows(Database& db, int rangeIndex, int categoryId,
                                    const QDate& today, const CategoryNames& names);
// A description as the grid shows it: the two pieces ListToText cuts it into
// for a width of 100, one after the other.
QString TaskDescriptionText(const QString& description);
// "yes" for a done item, as the grid's first column holds it.
QString DoneText(bool done);

Result<> ToggleTodoDone(Database& db, int todoId);
Result<> DeleteTodo(Database& db, int todoId);

// The grid keeps the rows it has had: it starts with 37 (its heading row
// among them) and grows by 12 whenever the next item's row would reach its
// row count.
inline constexpr int TaskGridStartRows = 37;
int TaskGridRowCount(int rowCount, int itemCount);
// The widths of the grid's four columns for its width: 7, 17.5 and 17.5
// hundredths to the done, due date and category columns, the rest to the
// description.
struct TaskColumnWidths {
    int done = 0;
    int due = 0;
    int description = 0;
    int category = 0;
    bool operator==(const TaskColumnWidths&) const = default;
};
TaskColumnWidths TaskGridColumnWidths(int gridWidth, int lineWidth);

// ---- The to-do dialog -------------------------------------------------------

struct TodoItem {
    int categoryNo = -1;
    QString description;
    QDate due;
};
// None when the item is gone.
Result<std::optional<TodoItem>> ReadTodoItem(Database& db, int todoId);

// Saves the dialog's item (a new one for todoId 0) and gives its key; a
// category typed into the list is added to it with the item, all or nothing.
Result<int> SaveTodoItem(Database& db, int todoId, const CategoryEntry& category,
                         const QString& description, const QDate& due);

// The memo's lines run together into the one line that is saved.
QString JoinedDescription(const QStringList& lines);
// The field's date, or today when the field is empty.
QDate EffectiveDueDate(const QDate& fieldDate, const QDate& today);

// ---- The printed list ---------------------------------------------------------

// One line of the printed list, as SvRept holds it.
struct SvReptRow {
    QString Category; // "1.", "2.", ...
    QString Column1;  // "done", "overdue" or ""
    QString Column2;  // the due date
    QString Column3;  // the description's first piece
    QString Column4;  // its second piece
    QString Column5;  // the category's name
    bool operator==(const SvReptRow&) const = default;
};

SvReptRow SvReptRowFor(int number, bool done, const QDate& due, const QStringList& description,
                       const QString& categoryName, const QDate& today);

// Empties SvRept and fills it with the items due up to the range's end (past
// ones included; items without a due date only for "All"), in one category
// when categoryId is 0 or more. All or nothing; gives the number of rows.
Result<int> FillSvRept(Database& db, int rangeIndex, int categoryId, const QDate& today,
                       const CategoryNames& names);
// The rows as they stand in SvRept, in the order they were written.
Result<QList<SvReptRow>> ReadSvRept(Database& db);
// The statement of that read, for the report that prints the rows.
QString SvReptSql();

// The heading of the printed list for the range.
QString ReportRangeCaption(int rangeIndex, const QDate& today);

} // namespace mobrivex
