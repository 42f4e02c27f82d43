#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/money.h"
#include "platform/core/result.h"
#include "vehicles/data/list_sort_order.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// ---- The expense list -----------------------------------------------------------------

// The expense list's sort: "Date", "Description/To Whom Paid", "Type of
// Expense", "Amount" ("Note" is not sorted on).
ListSortOrder& ExpenseListSort();
inline constexpr int ExpenseNoteColumn = 4;

struct Expense {
    QDate date;
    QString description;
    QString type;
    Money amount;
    QStringList note;
};

struct ExpenseRow {
    int key = 0;
    Expense expense;
    QString noteSummary; // the note's lines in one line
};

struct ExpenseList {
    QList<ExpenseRow> rows;
    Money total; // over every expense of the vehicle
};

Result<ExpenseList> ListExpenses(Database& db, int vehicleKey, const ListSortOrder& order);
// The descriptions typed so far, of every vehicle, in name order.
Result<QStringList> ListExpenseDescriptions(Database& db);
// The statement of the expenses in a period (:VRecKey, :FromDate, :ToDate,
// both days included) in the list's order, for the report.
QString ExpensesInPeriodSql(const ListSortOrder& order);
// The expense's date, inside the caller's guard; none when there is no such expense.
std::optional<QDate> ExpenseDateRow(Database& db, int expenseKey);

// Deletes the expense and, when it was the last one of a type the user
// added, the type too, all or nothing. Gives the vehicle's new total.
Result<Money> DeleteExpense(Database& db, int vehicleKey, int expenseKey);

// ---- Expense types --------------------------------------------------------------------

struct ExpenseType {
    int key = 0;
    QString name;
};
// Every type, shipped and the user's, in name order.
Result<QList<ExpenseType>> ListExpenseTypes(Database& db);

// The key of the type of exactly that name, adding it as the user's own
// when there is none. Runs inside the caller's transaction when there is one.
int FindOrAddExpenseType(Database& db, const QString& name);
// Deletes a type the user added once no expense refers to it; shipped types
// stay. Runs inside the caller's transaction when there is one.
void DeleteUnusedExpenseType(Database& db, int typeKey);

// ---- One expense ----------------------------------------------------------------------

// What the expense dialog holds: the type as typed, and the key of the type
// chosen from the list while its text is unchanged (-1 otherwise).
struct ExpenseEntry {
    Expense expense;
    int chosenTypeKey = -1;
};

enum class ExpenseField { Date, Type, Amount };
using ExpenseProblem = InputCheck<ExpenseField>;
std::optional<ExpenseProblem> CheckExpense(const Expense& expense, const QDate& today);

// None when the expense is gone.
Result<std::optional<Expense>> LoadExpense(Database& db, int vehicleKey, int expenseKey);
// Writes the expense under its key, or adds it when the key is 0 or less,
// with its type's key: the type chosen, else the listed type of that name,
// else a new type of the user's; all or nothing. Gives the expense's key.
Result<int> SaveExpense(Database& db, int vehicleKey, int expenseKey, const ExpenseEntry& entry,
                        const QList<ExpenseType>& listedTypes);

} // namespace mobrivex
