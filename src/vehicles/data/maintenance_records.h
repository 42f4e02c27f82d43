#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/money.h"
#include "platform/core/result.h"
#include "vehicles/data/maintenance_schedule.h"
#include "vehicles/data/typed_entries.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// The log rows (vehmhist) that the perform and repair dialogs write: a
// performed maintenance of a schedule item, or a repair, each with a service
// provider, a cost and a warranty whose end goes into the calendar.

enum class LogRecordKind { Maintenance, Repair };

// What the user typed.
struct LogRecordEntry {
    QString description; // the repair's; for a maintenance, the item's
    DateEntry date;
    NumberEntry odometer;
    QString provider;
    Money cost;
    NumberEntry warrantyMonths;
    NumberEntry warrantyDistance;
    QStringList note;
};

enum class LogRecordInput {
    Description,
    Date,
    Odometer,
    Provider,
    Cost,
    WarrantyMonths,
    WarrantyDistance
};
using LogRecordProblem = InputCheck<LogRecordInput>;

// The checks of OK, in order; none when the record may be saved.
std::optional<LogRecordProblem> CheckLogRecord(LogRecordKind kind, const LogRecordEntry& entry,
                                               int currentOdometer);

// The day a warranty ends: by its months or by its distance, whichever comes
// first. None unless it has both.
std::optional<QDate> WarrantyEnd(const QDate& dateDone, int mileDone, int months, int distance,
                                 int currentOdometer, int milesPerYear);
// The text of the warranty's calendar event.
QString WarrantyEventText(const QString& description, const QDate& end, const QString& caption);

// Records that a schedule item was performed, all or nothing: the warranty's
// calendar event, the log row, and, unless a later log row of the item
// exists, the item's next due distance and date with its to-do replaced; the
// service provider is added to the address book when it is not there.
Result<> RecordPerformedMaintenance(Database& db, const MaintenanceVehicle& vehicle, int mid,
                                    const LogRecordEntry& entry);

// A repair row as its dialog shows it; none when the row is gone.
Result<std::optional<LogRecordEntry>> ReadRepairRecord(Database& db, int mnum);
// Adds a repair row with its warranty event; all or nothing.
Result<> AddRepairRecord(Database& db, const MaintenanceVehicle& vehicle,
                         const LogRecordEntry& entry);
// Rewrites the row and its warranty event (removed when the warranty no
// longer has both months and distance); all or nothing. A row that is gone is
// left gone.
Result<> UpdateRepairRecord(Database& db, const MaintenanceVehicle& vehicle, int mnum,
                            const LogRecordEntry& entry);

} // namespace mobrivex
