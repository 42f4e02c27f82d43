#pragma once

#include "platform/core/column_map.h"
#include "platform/core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace mobrivex {

class Database;
class Query;

// The maintenance store: the items (vehmtmpl), the schedule (vehmsch) and the
// maintenance and repair log (vehmhist), the one module that names these
// tables; the schedule and log rows are read and written through their
// tables' one column map. The routines raise EDatabaseError and run inside
// their caller's guard, which names the caller's action in the failure.

// The order of a list: the column clicked (as the list numbers them) and the
// direction.
struct ListOrder {
    int column = 0;
    bool ascending = true;
};

// ---- Items ----------------------------------------------------------------------

// A maintenance item with the intervals of the unit in use.
struct TemplateRecord {
    int MID = 0;
    QString MDesc;
    bool UserEntered = false;
    int distance = 0; // FreqMiles / FreqKms
    int months = 0;   // FreqMons / FreqKMons
};
// Every item, in key order.
QList<TemplateRecord> ReadTemplateRows(Database& db, bool miles);
// None when there is no such item.
std::optional<TemplateRecord> ReadTemplateRow(Database& db, int mid, bool miles);
// Adds an item of the user's own and gives its MID.
int AppendUserTemplateRow(Database& db, const QString& description, int distance, int months,
                          bool miles);

// ---- Schedule -----------------------------------------------------------------

// One schedule row with the values of the unit in use; the other unit's
// columns are neither read nor written.
struct ScheduleRecord {
    int VRecKey = 0;
    int MID = 0;
    int distance = 0; // FreqMiles / FreqKms
    int months = 0;   // FreqMons / FreqKMons
    bool FreqIsUserEntered = false;
    int nextDistance = 0; // NextMDueMiles / NextMDueKms
    QDate nextDate;       // NextMDueDate / NextKMDueDate
    bool NMDIsUserEntered = false;
    bool Activated = false;
    int AlarmID = 0;
    int EventID = 0;
    int TodoID = 0;
    int lastReading = 0; // LastMPerfMiles / LastMPerfKms
    QDate LastMPerfDate;
};
// The map of the unit in use: the miles columns when miles, else the kilometre ones.
std::span<const Column<ScheduleRecord>> ScheduleColumnMap(bool miles);
// The map's columns that hold the members named.
template <typename... Members>
std::vector<Column<ScheduleRecord>> ScheduleColumns(bool miles, Members... m) {
    return columnsHolding(ScheduleColumnMap(miles), m...);
}

// None when the vehicle has no row of the item.
std::optional<ScheduleRecord> ReadScheduleRow(Database& db, int vehicleKey, int mid, bool miles);
// Writes the columns of the row of (VRecKey, MID), adding the row when there
// is none; columns the write does not name keep what they hold.
void WriteScheduleRow(Database& db, const ScheduleRecord& row,
                      std::span<const Column<ScheduleRecord>> columns);
// True when the vehicle has at least one schedule row.
bool ScheduleRowsExist(Database& db, int vehicleKey);

// A schedule row with its item's description and intervals.
struct ScheduleItem {
    ScheduleRecord row;
    QString description; // empty when the item is gone
    int itemDistance = 0;
    int itemMonths = 0;
};
// Which of a vehicle's schedule rows a read takes, and in what order.
struct ScheduleItemSelection {
    std::optional<int> mid;         // that item alone
    std::optional<bool> inUse;      // those in use (Activated 1), or those out of use
    bool withTodo = false;          // only those linked to a to-do
    bool withoutItem = false;       // those whose item is gone too
    std::optional<ListOrder> order; // the schedule list's order; none: by MID
};
QList<ScheduleItem> ReadScheduleItems(Database& db, int vehicleKey, bool miles,
                                      const ScheduleItemSelection& selection);
// The same rows as a query, open, for a report: MDesc and the map's columns.
std::unique_ptr<Query> OpenScheduleItems(Database& db, int vehicleKey, bool miles,
                                         const ScheduleItemSelection& selection);
// The schedule list: the items in use, in the list's order.
ScheduleItemSelection ScheduleListItems(ListOrder order);
// Its statement, with :VRecKey.
QString ScheduleListSql(ListOrder order, bool miles);

// ---- Log ------------------------------------------------------------------------

inline constexpr int MaintenanceLogRow = 1; // MRType
inline constexpr int RepairLogRow = 0;

enum class LogFilter { All, Maintenance, Repair };

// One log row, its key aside.
struct LogRecord {
    int VRecKey = 0;
    QString RDesc;
    QString SProvider;
    Money RCost;
    QDate DateDone;
    int MileDone = 0;
    int WarrMon = 0;
    int WarrMile = 0;
    int AlarmID = 0;
    int AlarmDaySetting = 0;
    int EventID = 0;
    int TodoID = 0;
    int MRType = 0;
    QStringList Note;
};
std::span<const Column<LogRecord>> LogColumnMap();
template <typename... Members> std::vector<Column<LogRecord>> LogColumns(Members... m) {
    return columnsHolding(LogColumnMap(), m...);
}

// None when there is no such row.
std::optional<LogRecord> ReadLogRow(Database& db, int mnum);
// Adds the row whole and gives its key.
int AppendLogRow(Database& db, const LogRecord& row);
// Writes the columns of the row; a row that is gone is left gone.
void WriteLogRow(Database& db, int mnum, const LogRecord& row,
                 std::span<const Column<LogRecord>> columns);
void DeleteLogRow(Database& db, int mnum);
// The vehicle's rows that hold a warranty event, with their keys, in key order.
QList<std::pair<int, LogRecord>> ReadLogRowsWithEvents(Database& db, int vehicleKey);

// When the item was last done by the vehicle's maintenance rows, which belong
// to it by its description: the latest date (null when none) and the highest
// reading (0 when none). An item with no description, or none, has no rows.
struct MaintDone {
    QDate date;
    int reading = 0;
};
MaintDone ReadMaintDone(Database& db, int mid, int vehicleKey);

// The log list's columns, its key aside.
std::vector<Column<LogRecord>> LogListColumns();
// The statement of the log list (MNum and the list's columns), with :VRecKey.
QString LogListSql(LogFilter filter, ListOrder order);
// Its condition and order over the log named h, for a statement that joins it.
QString LogListTail(LogFilter filter, ListOrder order);

} // namespace mobrivex
