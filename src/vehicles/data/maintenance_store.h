#pragma once

#include "platform/core/column_map.h"
#include "platform/core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace mobrivex {

class Database;

// The maintenance schedule (vehmsch) and the maintenance and repair log
// (vehmhist), each row read and written through its table's one column map.
// The row routines raise EDatabaseError and run inside their caller's guard,
// which names the caller's action in the failure.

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

// ---- Log ------------------------------------------------------------------------

inline constexpr int MaintenanceLogRow = 1; // MRType
inline constexpr int RepairLogRow = 0;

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

} // namespace mobrivex
