#pragma once

#include "platform/core/money.h"
#include "platform/core/result.h"
#include "vehicles/data/maintenance_store.h"
#include "vehicles/data/maintenance_vehicle.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace mobrivex {

class Database;
class Query;

// ---- Initial schedule -------------------------------------------------------

// Where a new schedule row starts for an interval of distance and months:
// taken as last done at the last whole interval below the current reading,
// on the day that reading was estimated (never after today), and next due one
// interval on (never before today).
struct InitialDue {
    int lastDistance = 0;
    int nextDistance = 0;
    QDate nextDate;
};
InitialDue InitialScheduleDue(int distance, int months, int currentReading, int milesPerYear);

// On the vehicle's first visit: one schedule row per maintenance template,
// the shipped items in use with a to-do each, the items users added out of
// use. Nothing is written when the vehicle has a schedule row already. All or
// nothing; true when the schedule was built.
Result<bool> BuildInitialSchedule(Database& db, const MaintenanceVehicle& vehicle);

// ---- Sorting ----------------------------------------------------------------

inline constexpr int ScheduleColumnCount = 4; // description, last performed, due date, frequency
inline constexpr int LogColumnCount = 8;      // description .. done by
inline constexpr int ScheduleStartColumn = 2; // due date
inline constexpr int LogStartColumn = 1;      // date
inline constexpr int WarrantyExpiredColumn = 6;

// The direction flag of each column of a list (0 ascending, else
// descending). The flags live for the whole run of the program, so a list
// sorted one way is sorted that way again the next time the dialog opens.
template <int Columns> class SortFlags {
public:
    constexpr explicit SortFlags(std::array<int, Columns> start) : start_(start), flags_(start) {}
    bool ascending(int column) const { return flags_.at(column) == 0; }
    void flip(int column) { flags_.at(column) = flags_.at(column) == 0 ? 1 : 0; }
    // Back to the flags of a new run.
    void reset() { flags_ = start_; }

private:
    std::array<int, Columns> start_;
    std::array<int, Columns> flags_;
};
SortFlags<ScheduleColumnCount>& ScheduleSortFlags();
SortFlags<LogColumnCount>& LogSortFlags();

// "Warr. Expired?" sorts as the warranty distance.
int LogSortColumnOf(int clickedColumn);

// ---- Schedule list ------------------------------------------------------------

// One item in use, with the values of the unit in use.
struct ScheduleLine {
    int mid = 0;
    QString description;
    QDate lastPerformed; // null: not recorded
    QDate dueDate;
    int frequencyDistance = 0;
    int frequencyMonths = 0;
};
Result<QList<ScheduleLine>> ReadScheduleLines(Database& db, int vehicleKey, ListOrder order,
                                              bool miles);
// The same rows as a query for the schedule report; open.
Result<std::unique_ptr<Query>> OpenScheduleReportQuery(Database& db, int vehicleKey,
                                                       ListOrder order, bool miles);

// ---- Log list -----------------------------------------------------------------

struct LogLine {
    int mnum = 0;
    QString description;
    QDate dateDone;
    int mileDone = 0;
    Money cost;
    int warrantyDistance = 0;
    int warrantyMonths = 0;
    bool warrantyExpired = false;
    QString provider;
};
struct MaintenanceLog {
    QList<LogLine> lines;
    Money total;
};
// The log of the vehicle; a warranty is read against the current odometer and today.
Result<MaintenanceLog> ReadLogLines(Database& db, int vehicleKey, LogFilter filter, ListOrder order,
                                    int currentOdometer);
// The log rows with the vehicle's odometer (COR) for the log report; open.
Result<std::unique_ptr<Query>> OpenLogReportQuery(Database& db, int vehicleKey, LogFilter filter,
                                                  ListOrder order);

// A warranty without months or without distance counts as expired, as does
// one whose months or distance have run out.
bool WarrantyExpired(int warrantyMonths, int warrantyDistance, const QDate& dateDone, int mileDone,
                     int currentOdometer, const QDate& today);

// ---- Taking items out of use and deleting log rows ------------------------------

// The item stays in the schedule with its dates and intervals, out of use;
// its to-do, calendar event and alarm are deleted. All or nothing.
Result<> DeactivateScheduleItem(Database& db, int vehicleKey, int mid, bool miles);
// Deletes the log row with its warranty event and alarm. All or nothing.
Result<> DeleteLogEntry(Database& db, int mnum);

// ---- The page the dialog opens on ---------------------------------------------

// The index stored by the last closing; 0 when none or out of range.
int LoadActivePage(int pageCount);
void SaveActivePage(int index);

} // namespace mobrivex
