/*
 * Reads and writes a vehicle's expenses in vbexrec and the expense types in vbextype, with each
 * public call run through guardDatabase so that a failure comes back as a Result. ExpenseColumns
 * maps the Expense members to their columns and serves both reading (expenseOf) and writing
 * (writeExpense). Saving first resolves the type's key (the type chosen, else a listed name, else
 * found or added) and then writes the row, both in one transaction. Deleting removes the row,
 * drops its type if the user added it and nothing else uses it, and re-totals the vehicle, also in
 * one transaction. CheckExpense reports only the first failing field, in dialog order.
 */
#include "vehicles/data/expense_records.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/record_rows.h"

namespace mobrivex {

namespace {

// Each name must match the :name placeholder in the statements it is bound to.
const QString VehicleParam = QStringLiteral("VRecKey");
const QString ExpenseParam = QStringLiteral("ERRecID");
const QString TypeParam = QStringLiteral("ETRecID");

// readColumns and writeColumns both walk this table, so a pair added here is read and written
// alike.
constexpr Column<Expense> ExpenseColumns[] = {
    {"ERDate", &Expense::date},     {"ERDesc", &Expense::description}, {"ERType", &Expense::type},
    {"ERAmount", &Expense::amount}, {"ERNote", &Expense::note},
};

Expense expenseOf(Query& q) {
    Expense e;
    readColumns(q, ExpenseColumns, e);
    return e;
}

// Sums every expense of the vehicle with no date filter; with no rows it gives the default Money.
Money expenseTotal(Database& db, int vehicleKey) {
    Query q(db, QStringLiteral("SELECT ERAmount FROM vbexrec WHERE VRecKey = :VRecKey"));
    q.setInteger(VehicleParam, vehicleKey);
    q.open();
    Money total;
    for (q.first(); !q.eof(); q.next())
        total += q.field(QStringLiteral("ERAmount")).asMoney();
    return total;
}

// The type of the expense, -1 when it has none.
int typeOfExpense(Database& db, int expenseKey) {
    // Only the first row is read; no row and a null type both give -1.
    Query q(db,
            QStringLiteral("SELECT DISTINCT ERTypeRecID FROM vbexrec WHERE ERRecID = :ERRecID"));
    q.setInteger(ExpenseParam, expenseKey);
    q.open();
    return q.eof() || q.field(QStringLiteral("ERTypeRecID")).isNull()
               ? -1
               : q.field(QStringLiteral("ERTypeRecID")).asInt();
}

// Always binds :ETRecID, so every statement passed in must use that placeholder, as both callers'
// statements do.
bool rowExists(Database& db, const QString& sql, int key) {
    Query q(db, sql);
    q.setInteger(TypeParam, key);
    q.open();
    return !q.eof();
}

// Order of preference: the key chosen from the list, then a listed type whose name equals the text
// exactly as typed, then a lookup by trimmed name. For example, typing "Tolls " misses the listed
// "Tolls" in the loop, but the trimmed lookup still finds the stored "Tolls" instead of adding a
// second one.
int typeKeyFor(Database& db, const ExpenseEntry& entry, const QList<ExpenseType>& listed) {
    if (entry.chosenTypeKey >= 0)
        return entry.chosenTypeKey;
    for (const ExpenseType& type : listed) {
        if (type.name == entry.expense.type)
            return type.key;
    }
    return FindOrAddExpenseType(db, entry.expense.type.trimmed());
}

// Trims the description and type and turns the note into memo form before writing. An empty note
// is then stored as null.
int writeExpense(Database& db, int vehicleKey, int expenseKey, const ExpenseEntry& entry,
                 int typeKey) {
    Expense e = entry.expense;
    e.description = e.description.trimmed();
    e.type = e.type.trimmed();
    e.note = CopyListToMemo(e.note);
    LiveQuery q(db, QStringLiteral("vbexrec"), QStringLiteral("WHERE ERRecID = :ERRecID"));
    q.setInteger(ExpenseParam, expenseKey);
    q.open();
    // A key of 0 or less, or one whose row has gone, appends a new row, so the key returned can
    // differ from the one passed in.
    if (expenseKey <= 0 || q.eof())
        q.append();
    else
        q.edit();
    q.field(QStringLiteral("VRecKey")).setInteger(vehicleKey);
    q.field(QStringLiteral("ERTypeRecID")).setInteger(typeKey);
    writeColumns(q, ExpenseColumns, e);
    if (e.note.isEmpty())
        q.field(QStringLiteral("ERNote")).clear();
    q.post();
    // Read after post so that an appended row gives its new key.
    return q.field(QStringLiteral("ERRecID")).asInt();
}

} // namespace

// One instance for the program's life, so a sort chosen in the list stays in place while the
// program runs.
ListSortOrder& ExpenseListSort() {
    static ListSortOrder order({QStringLiteral("ERDate"), QStringLiteral("ERDesc"),
                                QStringLiteral("ERType"), QStringLiteral("ERAmount"),
                                QStringLiteral("ERNote")},
                               {QStringLiteral("ERDesc"), QStringLiteral("ERType")});
    return order;
}

// The total is summed over every row read, and the query reads all of the vehicle's expenses, so
// it matches expenseTotal.
Result<ExpenseList> ListExpenses(Database& db, int vehicleKey, const ListSortOrder& order) {
    return guardDatabase(db, QStringLiteral("access expense record"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vbexrec WHERE VRecKey = :VRecKey ") +
                        order.orderBy(QStringLiteral("ERRecID")));
        q.setInteger(VehicleParam, vehicleKey);
        q.open();
        ExpenseList list;
        for (q.first(); !q.eof(); q.next()) {
            ExpenseRow row{q.field(QStringLiteral("ERRecID")).asInt(), expenseOf(q), {}};
            row.noteSummary = ListToSummary(row.expense.note);
            list.total += row.expense.amount;
            list.rows << row;
        }
        return list;
    });
}

// Both period ends are inclusive, and the caller binds :VRecKey, :FromDate and :ToDate.
QString ExpensesInPeriodSql(const ListSortOrder& order) {
    return QStringLiteral("SELECT * FROM vbexrec WHERE VRecKey = :VRecKey AND "
                          "ERDate >= :FromDate AND ERDate <= :ToDate ") +
           order.orderBy(QStringLiteral("ERRecID"));
}

// Runs no guard of its own; the empty optional passed in is the result when no row matches.
std::optional<QDate> ExpenseDateRow(Database& db, int expenseKey) {
    return firstRowOf(db, QStringLiteral("SELECT ERDate FROM vbexrec WHERE ERRecID = :ERRecID"),
                      ExpenseParam, expenseKey, std::optional<QDate>(), [](Query& q) {
                          return std::optional(q.field(QStringLiteral("ERDate")).asDate());
                      });
}

// Takes descriptions from all vehicles, leaves out blank ones and orders them without regard to
// case.
Result<QStringList> ListExpenseDescriptions(Database& db) {
    return guardDatabase(db, QStringLiteral("access expense record"), [&] {
        Query q(db, QStringLiteral("SELECT DISTINCT ERDesc FROM vbexrec WHERE ERDesc <> '' "
                                   "ORDER BY ERDesc COLLATE NOCASE"));
        q.open();
        QStringList descriptions;
        for (q.first(); !q.eof(); q.next())
            descriptions << q.field(QStringLiteral("ERDesc")).asString();
        return descriptions;
    });
}

// The type key is read before the delete, because afterwards the row is gone and typeOfExpense
// would give -1. The delete also matches the vehicle, so a key belonging to another vehicle
// deletes nothing, and the total is still recomputed.
Result<Money> DeleteExpense(Database& db, int vehicleKey, int expenseKey) {
    return guardDatabase(db, QStringLiteral("delete expense record"), [&] {
        Transaction transaction(db);
        const int typeKey = typeOfExpense(db, expenseKey);
        Query q(db, QStringLiteral("DELETE FROM vbexrec WHERE VRecKey = :VRecKey AND "
                                   "ERRecID = :ERRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.setInteger(ExpenseParam, expenseKey);
        q.execute();
        DeleteUnusedExpenseType(db, typeKey);
        // Read before the commit: once committed, the deletion is reported as done.
        const Money total = expenseTotal(db, vehicleKey);
        transaction.commit();
        return total;
    });
}

// Types are sorted by name ignoring case, and same-named types are ordered by key so the list
// stays stable.
Result<QList<ExpenseType>> ListExpenseTypes(Database& db) {
    return guardDatabase(db, QStringLiteral("access expense types"), [&] {
        Query q(db, QStringLiteral("SELECT ETRecID, ExType FROM vbextype "
                                   "ORDER BY ExType COLLATE NOCASE, ETRecID"));
        q.open();
        QList<ExpenseType> types;
        for (q.first(); !q.eof(); q.next())
            types << ExpenseType{q.field(QStringLiteral("ETRecID")).asInt(),
                                 q.field(QStringLiteral("ExType")).asString()};
        return types;
    });
}

// Matches the exact name; ORDER BY ETRecID makes the lowest key win when a name appears twice. A
// type added here is marked UserEntered, which is what later lets DeleteUnusedExpenseType remove
// it.
int FindOrAddExpenseType(Database& db, const QString& name) {
    LiveQuery q(db, QStringLiteral("vbextype"),
                QStringLiteral("WHERE ExType = :ExType ORDER BY ETRecID"));
    q.setString(QStringLiteral("ExType"), name);
    q.open();
    if (q.eof()) {
        q.append();
        q.field(QStringLiteral("ExType")).setString(name);
        q.field(QStringLiteral("UserEntered")).setBoolean(true);
        q.post();
    }
    return q.field(QStringLiteral("ETRecID")).asInt();
}

// Removes the type only when it is user-entered and no expense still refers to it. Types without
// UserEntered = 1 are never removed, and the DELETE repeats that condition.
void DeleteUnusedExpenseType(Database& db, int typeKey) {
    const bool userType = rowExists(db,
                                    QStringLiteral("SELECT ExType FROM vbextype WHERE ETRecID = "
                                                   ":ETRecID AND UserEntered = 1"),
                                    typeKey);
    if (!userType || rowExists(db,
                               QStringLiteral("SELECT ERType FROM vbexrec WHERE ERTypeRecID = "
                                              ":ETRecID"),
                               typeKey))
        return;
    Query q(db,
            QStringLiteral("DELETE FROM vbextype WHERE ETRecID = :ETRecID AND UserEntered = 1"));
    q.setInteger(TypeParam, typeKey);
    q.execute();
}

// The checks run in field order and stop at the first failure. A negative amount such as -5 is
// "not valid", while exactly 0 asks for an amount. The type only has to be non-blank after
// trimming.
std::optional<ExpenseProblem> CheckExpense(const Expense& e, const QDate& today) {
    if (!IsValidDate(e.date))
        return ExpenseProblem{ExpenseField::Date, QStringLiteral("Please enter date of expense.")};
    if (e.date > today)
        return ExpenseProblem{ExpenseField::Date,
                              QStringLiteral("Date of expense cannot be a future date.  Please "
                                             "enter again.")};
    if (e.type.trimmed().isEmpty())
        return ExpenseProblem{ExpenseField::Type,
                              QStringLiteral("Please enter expense type or select one from the "
                                             "list.")};
    if (e.amount < Money())
        return ExpenseProblem{ExpenseField::Amount,
                              QStringLiteral("Amount entered is not valid.  Please enter again.")};
    if (e.amount.isZero())
        return ExpenseProblem{ExpenseField::Amount,
                              QStringLiteral("Please enter the expense amount.")};
    return std::nullopt;
}

// Also matches the vehicle, so another vehicle's expense key gives none.
Result<std::optional<Expense>> LoadExpense(Database& db, int vehicleKey, int expenseKey) {
    return guardDatabase(db, QStringLiteral("access expense record"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vbexrec WHERE VRecKey = :VRecKey AND "
                                   "ERRecID = :ERRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.setInteger(ExpenseParam, expenseKey);
        q.open();
        return q.eof() ? std::optional<Expense>() : std::optional<Expense>(expenseOf(q));
    });
}

// The type is resolved inside the same transaction as the write, so a type added for this save is
// not committed unless the expense write also reaches the commit.
Result<int> SaveExpense(Database& db, int vehicleKey, int expenseKey, const ExpenseEntry& entry,
                        const QList<ExpenseType>& listedTypes) {
    return guardDatabase(db, QStringLiteral("update expense record"), [&] {
        Transaction transaction(db);
        const int typeKey = typeKeyFor(db, entry, listedTypes);
        const int savedKey = writeExpense(db, vehicleKey, expenseKey, entry, typeKey);
        transaction.commit();
        return savedKey;
    });
}

} // namespace mobrivex
