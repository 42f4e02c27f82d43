#include "organizer/data/todo_list.h"

#include "organizer/data/list_cells.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "shell/data/date_helpers.h"
#include "shell/data/shared_stores.h"
#include "shell/data/todo_store.h"

namespace mobrivex {

namespace {

// The grid shows a description in two pieces of 100 characters, the printed
// list in two of 50.
constexpr int GridDescriptionWidth = 100;
constexpr int PrintDescriptionWidth = 50;

const QString ReadAction = QStringLiteral("read the to-do list");

// True for Today through SixMonths (0 to 4); RangeAll and any index outside 0 to 5, such as -1 or
// 6, give false.
bool hasDateBounds(int rangeIndex) {
    return rangeIndex >= RangeToday && rangeIndex < RangeAll;
}

} // namespace

QStringList TimeRangeTexts() {
    return {QStringLiteral("Today"),         QStringLiteral("In one week"),
            QStringLiteral("In two weeks"),  QStringLiteral("In one month"),
            QStringLiteral("In six months"), QStringLiteral("All")};
}

// Any index that is not one of the five bounded ranges, RangeAll and out-of-range values alike,
// falls to the default and reaches AllItemsEndDate.
QDate TimeRangeEndDate(int rangeIndex, const QDate& today) {
    switch (rangeIndex) {
    case RangeToday:
        return today;
    case RangeOneWeek:
        return AddDays(7, today);
    case RangeTwoWeeks:
        return AddDays(14, today);
    case RangeOneMonth:
        return AddMonths(1, today);
    case RangeSixMonths:
        return AddMonths(6, today);
    default:
        return AllItemsEndDate;
    }
}

// Widens the range one step at a time until its end date is on or after the due date: an item due
// in 10 days fails Today and OneWeek (7 days) and stops at TwoWeeks (14), giving 2. A date past
// six months stops the loop at RangeAll.
int TimeRangeShowing(const QDate& due, const QDate& today) {
    if (!due.isValid() || due < today)
        return RangeAll;
    int range = RangeToday;
    while (range < RangeAll && due > TimeRangeEndDate(range, today))
        ++range;
    return range;
}

QString TaskDescriptionText(const QString& description) {
    // The memo is split into lines first, then cut into the grid's two pieces of 100 characters.
    return ListCellText(memoToLines(description), GridDescriptionWidth);
}

QString DoneText(bool done) {
    return done ? QStringLiteral("yes") : QString();
}

Result<QList<TaskRow>> ReadTaskRows(Database& db, int rangeIndex, int categoryId,
                                    const QDate& today, const CategoryNames& names) {
    return guardDatabase(db, ReadAction, [&] {
        ToDoSelection selection;
        // Bounded ranges start at today, so past-due items drop out of the grid; FillSvRept sets
        // only the upper bound and keeps them.
        if (hasDateBounds(rangeIndex)) {
            selection.dueFrom = today;
            selection.dueUntil = TimeRangeEndDate(rangeIndex, today);
        } else {
            // No date bounds are set for "All"; withoutDue also takes in items that have no due
            // date.
            selection.withoutDue = true;
        }
        selection.categoryNo = categoryId;
        QList<TaskRow> rows;
        for (const ToDoRow& row : ReadToDoRows(db, selection))
            rows << TaskRow{row.Todoid, row.Done, row.Due, row.Description,
                            CategoryNameOf(names, row.CategoryNo)};
        return rows;
    });
}

// Grows by 12 while the items would reach the row count and never shrinks: from 37 rows, 40 items
// give 49 and 36 items leave 37.
int TaskGridRowCount(int rowCount, int itemCount) {
    while (itemCount >= rowCount)
        rowCount += 12;
    return rowCount;
}

TaskColumnWidths TaskGridColumnWidths(int gridWidth, int lineWidth) {
    TaskColumnWidths widths;
    // Each share is taken in long double and rounded; the category column copies the due column's
    // width.
    widths.done = roundToInt(gridWidth * 0.07L);
    widths.due = roundToInt(gridWidth * 0.175L);
    widths.category = widths.due;
    // With gridWidth 1000 and lineWidth 1: done 70, due 175, category 175, description 1000 - 70 -
    // 175 - 175 - 2 - 22 = 556.
    widths.description =
        gridWidth - widths.done - widths.due - widths.category - 2 * lineWidth - 22;
    return widths;
}

Result<> ToggleTodoDone(Database& db, int todoId) {
    return guardDatabase(db, QStringLiteral("update the to-do item"),
                         [&] { ToggleToDoRowDone(db, todoId); });
}

Result<> DeleteTodo(Database& db, int todoId) {
    return guardDatabase(db, QStringLiteral("delete the to-do item"),
                         [&] { DeleteToDoRow(db, todoId); });
}

Result<std::optional<TodoItem>> ReadTodoItem(Database& db, int todoId) {
    // Only the category number, description and due date of the stored record reach the dialog.
    return guardDatabase(db, ReadAction, [&]() -> std::optional<TodoItem> {
        const std::optional<ToDoRecord> item = ReadToDoRow(db, todoId);
        if (!item)
            return std::nullopt;
        return TodoItem{item->CategoryNo, item->Description, item->Due};
    });
}

Result<int> SaveTodoItem(Database& db, int todoId, const CategoryEntry& category,
                         const QString& description, const QDate& due) {
    return guardDatabase(db, QStringLiteral("save the to-do item"), [&]() -> Result<int> {
        // The transaction is opened before the category lookup, so a category added by the lookup
        // and the saved item are committed together.
        Transaction transaction(db);
        const Result<int> categoryNo = GetCategoryChoiceID(db, BusinessCategoryList, category);
        // A failed category lookup returns before commit, so the transaction is left uncommitted.
        if (!categoryNo)
            return categoryNo.failure();
        Result<int> key = SaveToDo(db, todoId, categoryNo.value(), description, due);
        if (key)
            transaction.commit();
        return key;
    });
}

QString JoinedDescription(const QStringList& lines) {
    // Lines are joined with no separator: {"ab", "cd"} gives "abcd".
    return lines.join(QString());
}

QDate EffectiveDueDate(const QDate& fieldDate, const QDate& today) {
    return fieldDate.isValid() ? fieldDate : today;
}

SvReptRow SvReptRowFor(int number, bool done, const QDate& due, const QStringList& description,
                       const QString& categoryName, const QDate& today) {
    const TextLines pieces = ListToText(description, PrintDescriptionWidth);
    SvReptRow row;
    // Number 3 gives "3.".
    row.Category = QString::number(number) + QLatin1Char('.');
    // Done takes precedence over overdue; an item with no due date, or due today or later, leaves
    // Column1 empty.
    if (done)
        row.Column1 = QStringLiteral("done");
    else if (due.isValid() && due < today)
        row.Column1 = QStringLiteral("overdue");
    row.Column2 = shortDateText(due);
    row.Column3 = pieces.first;
    row.Column4 = pieces.rest;
    row.Column5 = categoryName;
    return row;
}

namespace {

// The columns of SvRept, for writing the printed rows and reading them back.
const Column<SvReptRow> SvReptColumns[] = {
    {"Category", &SvReptRow::Category}, {"Column1", &SvReptRow::Column1},
    {"Column2", &SvReptRow::Column2},   {"Column3", &SvReptRow::Column3},
    {"Column4", &SvReptRow::Column4},   {"Column5", &SvReptRow::Column5},
};

} // namespace

Result<int> FillSvRept(Database& db, int rangeIndex, int categoryId, const QDate& today,
                       const CategoryNames& names) {
    return guardDatabase(db, QStringLiteral("prepare the to-do list for printing"), [&] {
        // "All" lists every item; a bounded range only those due by its end.
        ToDoSelection selection;
        // Only the upper bound is set, so past-due items are listed; for "All" it is the far
        // AllItemsEndDate.
        selection.dueUntil = TimeRangeEndDate(rangeIndex, today);
        selection.withoutDue = rangeIndex == RangeAll;
        selection.categoryNo = categoryId;
        // The items are read before the transaction opens; only emptying and refilling SvRept run
        // inside it.
        const QList<ToDoRow> items = ReadToDoRows(db, selection);

        Transaction transaction(db);
        db.emptyTable(QStringLiteral("SvRept"));
        // A household's list may run to thousands of lines: each is one
        // prepared insert, with nothing read back.
        Query insert(db, QStringLiteral("INSERT INTO SvRept (%1) VALUES (%2)")
                             .arg(columnList(SvReptColumns, QString()),
                                  columnList(SvReptColumns, QStringLiteral(":"))));
        // Pre-incremented below, so rows are numbered from 1 and the final value is the count
        // returned.
        int number = 0;
        for (const ToDoRow& todo : items) {
            const SvReptRow row =
                SvReptRowFor(++number, todo.Done, todo.Due, memoToLines(todo.Description),
                             CategoryNameOf(names, todo.CategoryNo), today);
            // Each column's parameter is named after the column, matching the ":" placeholders
            // built above; all six columns are QString members, so the std::get always finds that
            // alternative.
            for (const Column<SvReptRow>& column : SvReptColumns)
                insert.setString(QLatin1String(column.name),
                                 row.*std::get<QString SvReptRow::*>(column.member));
            insert.execute();
        }
        // Commit runs only after every insert, so SvRept is either fully refilled or left as the
        // transaction's rollback leaves it.
        transaction.commit();
        return number;
    });
}

Result<QList<SvReptRow>> ReadSvRept(Database& db) {
    return guardDatabase(db, ReadAction, [&] {
        Query q(db, SvReptSql());
        q.open();
        QList<SvReptRow> rows;
        for (; !q.eof(); q.next()) {
            SvReptRow row;
            // Uses the same column table as the insert, so each field reads back from the column
            // it was written to.
            readColumns(q, SvReptColumns, row);
            rows << row;
        }
        return rows;
    });
}

QString SvReptSql() {
    // Ordering by rowid gives back the rows in the order FillSvRept inserted them.
    return QStringLiteral("SELECT %1 FROM SvRept ORDER BY rowid")
        .arg(columnList(SvReptColumns, QString()));
}

QString ReportRangeCaption(int rangeIndex, const QDate& today) {
    if (rangeIndex == RangeAll)
        return QStringLiteral("All items listing");
    // A bounded range shows its end date, for example today's date plus seven days for "In one
    // week".
    return QStringLiteral("To-Do List due before or on ") +
           shortDateText(TimeRangeEndDate(rangeIndex, today));
}

} // namespace mobrivex
