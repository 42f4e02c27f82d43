/*
 * Reads and writes maintenance items, schedule rows and log rows through fixed column maps, with
 * one map per unit for items and schedule rows, so the same record structs load either the miles
 * or the kilometre columns. Statements are built from those maps and from fixed sort and filter
 * strings, and values go in as named parameters. A single row is opened as a live query keyed by
 * (VRecKey, MID) or by MNum, then appended or edited and posted. Lists are plain queries read row
 * by row through a column reader that is built once per query.
 */
#include "vehicles/data/maintenance_store.h"

#include "platform/core/database.h"
#include "platform/core/query.h"

#include <algorithm>
#include <array>

namespace mobrivex {

namespace {

const QString ScheduleTable = QStringLiteral("vehmsch");
const QString LogTable = QStringLiteral("vehmhist");
// Serves both as the :MNum parameter name and as the key column's field name when the key is read
// back.
const QString MNumParam = QStringLiteral("MNum");
const QString VehicleParam = QStringLiteral("VRecKey");

QString direction(bool ascending) {
    return ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
}

// ---- Items ----------------------------------------------------------------------

using T = TemplateRecord;

// The kilometre list below maps the same members to its own columns, so a TemplateRecord's
// distance and months hold whichever unit's intervals were read.
constexpr Column<T> MilesTemplateColumns[] = {
    {"MID", &T::MID},
    {"MDesc", &T::MDesc},
    {"UserEntered", &T::UserEntered},
    {"FreqMiles", &T::distance},
    {"FreqMons", &T::months},
};

constexpr Column<T> KilometreTemplateColumns[] = {
    {"MID", &T::MID},          {"MDesc", &T::MDesc},      {"UserEntered", &T::UserEntered},
    {"FreqKms", &T::distance}, {"FreqKMons", &T::months},
};

std::span<const Column<T>> templateColumns(bool miles) {
    if (miles)
        return MilesTemplateColumns;
    return KilometreTemplateColumns;
}

// The item's interval columns of the unit in use, as its map names them.
QLatin1String templateDistance(bool miles) {
    // Takes the name from the column mapped to the member rather than spelling it, so the
    // statement follows the map; front() needs the map to hold such a column, which both item maps
    // do.
    return QLatin1String(columnsHolding(templateColumns(miles), &T::distance).front().name);
}

QLatin1String templateMonths(bool miles) {
    return QLatin1String(columnsHolding(templateColumns(miles), &T::months).front().name);
}

// Opens the query itself, so callers pass it unopened with its parameters already set; the reader
// is built after opening and reused for every row, each row filling a new record appended to the
// list.
QList<TemplateRecord> readTemplates(Query& rows, bool miles) {
    rows.open();
    const ColumnReader<TemplateRecord> columns(rows, templateColumns(miles));
    QList<TemplateRecord> items;
    for (; !rows.eof(); rows.next())
        columns.read(items.emplace_back());
    return items;
}

// An item whose description cannot be read has no rows in the log.
QString descriptionOrNone(Database& db, int mid) {
    try {
        // The unit passed does not matter here because only MDesc is used; a missing item and a
        // database error both give an empty description, which ReadMaintDone takes as having no
        // log rows.
        const std::optional<TemplateRecord> item = ReadTemplateRow(db, mid, true);
        return item ? item->MDesc : QString();
    } catch (const EDatabaseError&) {
        return QString();
    }
}

using S = ScheduleRecord;

// Each unit's map puts its own interval, next-due and last-reading columns under the same members,
// while LastMPerfDate, Activated and the alarm, event and to-do keys are one column shared by both
// maps.
constexpr Column<S> MilesScheduleColumns[] = {
    {"VRecKey", &S::VRecKey},
    {"MID", &S::MID},
    {"FreqMiles", &S::distance},
    {"FreqMons", &S::months},
    {"FreqIsUserEntered", &S::FreqIsUserEntered},
    {"NextMDueMiles", &S::nextDistance},
    {"NextMDueDate", &S::nextDate},
    {"NMDIsUserEntered", &S::NMDIsUserEntered},
    {"Activated", &S::Activated},
    {"AlarmID", &S::AlarmID},
    {"EventID", &S::EventID},
    {"TodoID", &S::TodoID},
    {"LastMPerfMiles", &S::lastReading},
    {"LastMPerfDate", &S::LastMPerfDate},
};

// Unlike the last performed date, the next due date has a column per unit, NextKMDueDate here.
constexpr Column<S> KilometreScheduleColumns[] = {
    {"VRecKey", &S::VRecKey},
    {"MID", &S::MID},
    {"FreqKms", &S::distance},
    {"FreqKMons", &S::months},
    {"FreqIsUserEntered", &S::FreqIsUserEntered},
    {"NextMDueKms", &S::nextDistance},
    {"NextKMDueDate", &S::nextDate},
    {"NMDIsUserEntered", &S::NMDIsUserEntered},
    {"Activated", &S::Activated},
    {"AlarmID", &S::AlarmID},
    {"EventID", &S::EventID},
    {"TodoID", &S::TodoID},
    {"LastMPerfKms", &S::lastReading},
    {"LastMPerfDate", &S::LastMPerfDate},
};

// The row's key, the same in both units.
constexpr Column<S> ScheduleKeyColumns[] = {
    {"VRecKey", &S::VRecKey},
    {"MID", &S::MID},
};

// The schedule list's columns: description, last performed, due date,
// frequency. Sort expressions come from fixed lists only, never from outside
// text.
QString scheduleSortField(ListOrder order, bool miles) {
    // Prefixes the schedule alias to the column the unit's map gives the member; for &S::distance
    // with miles false this yields s.FreqKms.
    const auto column = [miles](auto member) {
        return QStringLiteral("s.") + QLatin1String(ScheduleColumns(miles, member).front().name);
    };
    // Column 2 (due date) and any column not listed fall to the default, so an out-of-range column
    // sorts by the next due date instead of failing.
    switch (order.column) {
    case 0:
        return QStringLiteral("t.MDesc COLLATE NOCASE");
    case 1:
        return column(&S::LastMPerfDate);
    case 3:
        return column(&S::distance);
    default:
        return column(&S::nextDate);
    }
}

// Builds one SELECT from the selection. For example, miles with inUse true and order column 0
// ascending ends in WHERE s.VRecKey = :VRecKey AND s.Activated = 1 ORDER BY t.MDesc COLLATE NOCASE
// ASC, s.MID.
QString scheduleItemsSql(const ScheduleItemSelection& selection, bool miles) {
    // The item's description and the unit's intervals come first under the aliases ItemDistance
    // and ItemMonths that ReadScheduleItems reads; with withoutItem the join becomes LEFT, keeping
    // schedule rows whose item is gone, which an inner join drops.
    QString sql = QStringLiteral("SELECT t.MDesc, t.%1 AS ItemDistance, t.%2 AS ItemMonths, %3"
                                 " FROM vehmsch s %4JOIN vehmtmpl t ON t.MID = s.MID"
                                 " WHERE s.VRecKey = :VRecKey")
                      .arg(templateDistance(miles), templateMonths(miles),
                           columnList(ScheduleColumnMap(miles), QStringLiteral("s.")),
                           selection.withoutItem ? QStringLiteral("LEFT ") : QString());
    // OpenScheduleItems binds :MID under this same test, so the parameter exists only when the
    // condition was added.
    if (selection.mid)
        sql += QStringLiteral(" AND s.MID = :MID");
    // Out of use also takes rows whose Activated is NULL, through IFNULL.
    if (selection.inUse)
        sql += *selection.inUse ? QStringLiteral(" AND s.Activated = 1")
                                : QStringLiteral(" AND IFNULL(s.Activated, 0) = 0");
    if (selection.withTodo)
        sql += QStringLiteral(" AND s.TodoID > 0");
    if (selection.order)
        sql += QStringLiteral(" ORDER BY %1 %2, s.MID")
                   .arg(scheduleSortField(*selection.order, miles),
                        direction(selection.order->ascending));
    else
        sql += QStringLiteral(" ORDER BY s.MID");
    return sql;
}

using L = LogRecord;

// Every log column but the key MNum, so AppendLogRow writes a row whole and lets the database
// assign MNum.
constexpr Column<L> LogRecordColumns[] = {
    {"VRecKey", &L::VRecKey},     {"RDesc", &L::RDesc},
    {"SProvider", &L::SProvider}, {"RCost", &L::RCost},
    {"DateDone", &L::DateDone},   {"MileDone", &L::MileDone},
    {"WarrMon", &L::WarrMon},     {"WarrMile", &L::WarrMile},
    {"AlarmID", &L::AlarmID},     {"AlarmDaySetting", &L::AlarmDaySetting},
    {"EventID", &L::EventID},     {"TodoID", &L::TodoID},
    {"MRType", &L::MRType},       {"Note", &L::Note},
};

// The log list's sort fields, by the list's columns: description, date,
// reading, cost, warranty distance, months, expired (as the distance), done by.
QString logSortField(int column) {
    // Index 6, the expired column, sorts by the warranty distance, as index 4 does.
    static const std::array<QString, 8> fields{QStringLiteral("h.RDesc COLLATE NOCASE"),
                                               QStringLiteral("h.DateDone"),
                                               QStringLiteral("h.MileDone"),
                                               QStringLiteral("h.RCost"),
                                               QStringLiteral("h.WarrMile"),
                                               QStringLiteral("h.WarrMon"),
                                               QStringLiteral("h.WarrMile"),
                                               QStringLiteral("h.SProvider COLLATE NOCASE")};
    // Clamping means a negative column sorts by description and any column past 7 by provider.
    return fields.at(std::clamp(column, 0, static_cast<int>(fields.size()) - 1));
}

QString logCondition(LogFilter filter) {
    switch (filter) {
    case LogFilter::Maintenance:
        // These MRType values match MaintenanceLogRow (1) and RepairLogRow (0).
        return QStringLiteral(" AND h.MRType = 1");
    case LogFilter::Repair:
        return QStringLiteral(" AND h.MRType = 0");
    case LogFilter::All:
        break;
    }
    return QString();
}

// Opens a live, editable view of the one row of (vehicleKey, MID); eof right after opening means
// the vehicle has no row of that item.
std::unique_ptr<LiveQuery> openScheduleRow(Database& db, int vehicleKey, int mid) {
    auto row = std::make_unique<LiveQuery>(
        db, ScheduleTable, QStringLiteral("WHERE VRecKey = :VRecKey AND MID = :MID"));
    row->setInteger(QStringLiteral("VRecKey"), vehicleKey);
    row->setInteger(QStringLiteral("MID"), mid);
    row->open();
    return row;
}

std::unique_ptr<LiveQuery> openLogRow(Database& db, int mnum) {
    auto row = std::make_unique<LiveQuery>(db, LogTable, QStringLiteral("WHERE MNum = :MNum"));
    row->setInteger(MNumParam, mnum);
    row->open();
    return row;
}

} // namespace

// ---- Items --------------------------------------------------------------------------

QList<TemplateRecord> ReadTemplateRows(Database& db, bool miles) {
    // Passed unopened, since readTemplates opens it.
    Query rows(db, QStringLiteral("SELECT %1 FROM vehmtmpl ORDER BY MID")
                       .arg(columnList(templateColumns(miles), QString())));
    return readTemplates(rows, miles);
}

std::optional<TemplateRecord> ReadTemplateRow(Database& db, int mid, bool miles) {
    Query row(db, QStringLiteral("SELECT %1 FROM vehmtmpl WHERE MID = :MID")
                      .arg(columnList(templateColumns(miles), QString())));
    row.setInteger(QStringLiteral("MID"), mid);
    // Reuses the list reader and keeps the first record read.
    const QList<TemplateRecord> items = readTemplates(row, miles);
    if (items.isEmpty())
        return std::nullopt;
    return items.first();
}

int AppendUserTemplateRow(Database& db, const QString& description, int distance, int months,
                          bool miles) {
    // MType 0 and UserEntered 1 mark the item as the user's own; only the unit in use gets its
    // interval columns set by this statement.
    Query insert(db, QStringLiteral("INSERT INTO vehmtmpl (MDesc, MType, UserEntered, %1, %2)"
                                    " VALUES (:MDesc, 0, 1, :Distance, :Months)")
                         .arg(templateDistance(miles), templateMonths(miles)));
    insert.setString(QStringLiteral("MDesc"), description);
    insert.setInteger(QStringLiteral("Distance"), distance);
    insert.setInteger(QStringLiteral("Months"), months);
    insert.execute();
    // The new MID is the connection's last inserted row id, so nothing else may insert on this
    // connection between the execute and this read.
    return static_cast<int>(db.lastInsertRowId());
}

// ---- Schedule -----------------------------------------------------------------------

std::span<const Column<ScheduleRecord>> ScheduleColumnMap(bool miles) {
    if (miles)
        return MilesScheduleColumns;
    return KilometreScheduleColumns;
}

std::optional<ScheduleRecord> ReadScheduleRow(Database& db, int vehicleKey, int mid, bool miles) {
    const auto row = openScheduleRow(db, vehicleKey, mid);
    if (row->eof())
        return std::nullopt;
    ScheduleRecord record;
    readColumns(*row, ScheduleColumnMap(miles), record);
    return record;
}

// A new row gets its key columns written first, since the columns the caller names need not
// include VRecKey and MID; an existing row is edited in place, and only the named columns are then
// written before posting.
void WriteScheduleRow(Database& db, const ScheduleRecord& record,
                      std::span<const Column<ScheduleRecord>> columns) {
    const auto row = openScheduleRow(db, record.VRecKey, record.MID);
    if (row->eof()) {
        row->append();
        writeColumns(*row, ScheduleKeyColumns, record);
    } else {
        row->edit();
    }
    writeColumns(*row, columns, record);
    row->post();
}

bool ScheduleRowsExist(Database& db, int vehicleKey) {
    // LIMIT 1 lets the query stop at the first row found.
    Query query(db, QStringLiteral("SELECT VRecKey FROM vehmsch WHERE VRecKey = :VRecKey LIMIT 1"));
    query.setInteger(VehicleParam, vehicleKey);
    query.open();
    return !query.isEmpty();
}

std::unique_ptr<Query> OpenScheduleItems(Database& db, int vehicleKey, bool miles,
                                         const ScheduleItemSelection& selection) {
    // The statement and the parameters come from the same selection, so each parameter bound here
    // has its placeholder.
    auto rows = std::make_unique<Query>(db, scheduleItemsSql(selection, miles));
    rows->setInteger(VehicleParam, vehicleKey);
    if (selection.mid)
        rows->setInteger(QStringLiteral("MID"), *selection.mid);
    rows->open();
    return rows;
}

QList<ScheduleItem> ReadScheduleItems(Database& db, int vehicleKey, bool miles,
                                      const ScheduleItemSelection& selection) {
    const auto rows = OpenScheduleItems(db, vehicleKey, miles, selection);
    // The map's columns are read into the schedule record, and the joined item values come from
    // their aliased fields.
    const ColumnReader<ScheduleRecord> columns(*rows, ScheduleColumnMap(miles));
    const Field description = rows->field(QStringLiteral("MDesc"));
    const Field distance = rows->field(QStringLiteral("ItemDistance"));
    const Field months = rows->field(QStringLiteral("ItemMonths"));
    QList<ScheduleItem> items;
    for (; !rows->eof(); rows->next()) {
        ScheduleItem& item = items.emplace_back();
        columns.read(item.row);
        item.description = description.asString();
        item.itemDistance = distance.asInt();
        item.itemMonths = months.asInt();
    }
    return items;
}

// The list takes every row in use in the given order; mid, withTodo and withoutItem keep their
// defaults, so rows whose item is gone are dropped by the inner join.
ScheduleItemSelection ScheduleListItems(ListOrder order) {
    ScheduleItemSelection selection;
    selection.inUse = true;
    selection.order = order;
    return selection;
}

QString ScheduleListSql(ListOrder order, bool miles) {
    return scheduleItemsSql(ScheduleListItems(order), miles);
}

// ---- Log ------------------------------------------------------------------------------

std::span<const Column<LogRecord>> LogColumnMap() {
    return LogRecordColumns;
}

std::optional<LogRecord> ReadLogRow(Database& db, int mnum) {
    const auto row = openLogRow(db, mnum);
    if (row->eof())
        return std::nullopt;
    LogRecord record;
    readColumns(*row, LogRecordColumns, record);
    return record;
}

int AppendLogRow(Database& db, const LogRecord& record) {
    // WHERE 0 opens an empty live view used only to append; after posting, the key field reads
    // back the MNum the database assigned.
    LiveQuery row(db, LogTable, QStringLiteral("WHERE 0"));
    row.append();
    writeColumns(row, LogRecordColumns, record);
    row.post();
    return row.field(MNumParam).asInt();
}

void WriteLogRow(Database& db, int mnum, const LogRecord& record,
                 std::span<const Column<LogRecord>> columns) {
    // A missing row is skipped rather than re-created, unlike WriteScheduleRow.
    const auto row = openLogRow(db, mnum);
    if (row->eof())
        return;
    row->edit();
    writeColumns(*row, columns, record);
    row->post();
}

void DeleteLogRow(Database& db, int mnum) {
    // Deleting an MNum that has no row removes nothing and raises no error of its own.
    Query remove(db, QStringLiteral("DELETE FROM %1 WHERE MNum = :MNum").arg(LogTable));
    remove.setInteger(MNumParam, mnum);
    remove.execute();
}

QList<std::pair<int, LogRecord>> ReadLogRowsWithEvents(Database& db, int vehicleKey) {
    // Only rows whose EventID is above 0 are taken; MNum is selected ahead of the map's columns
    // and read through its own field.
    Query rows(db, QStringLiteral("SELECT MNum, %1 FROM vehmhist"
                                  " WHERE VRecKey = :VRecKey AND EventID > 0 ORDER BY MNum")
                       .arg(columnList(LogRecordColumns, QString())));
    rows.setInteger(VehicleParam, vehicleKey);
    rows.open();
    const ColumnReader<LogRecord> columns(rows, LogRecordColumns);
    const Field key = rows.field(MNumParam);
    QList<std::pair<int, LogRecord>> found;
    for (; !rows.eof(); rows.next()) {
        auto& [mnum, record] = found.emplace_back();
        mnum = key.asInt();
        columns.read(record);
    }
    return found;
}

MaintDone ReadMaintDone(Database& db, int mid, int vehicleKey) {
    const QString description = descriptionOrNone(db, mid);
    // An empty description gives the default MaintDone: a null date and a reading of 0.
    if (description.isEmpty())
        return {};
    // Rows belong to the item by matching description text and MRType 1; the date and the reading
    // are separate maxima, so they can come from different rows.
    Query done(db, QStringLiteral("SELECT MAX(DateDone) AS DateDone, MAX(MileDone) AS MileDone"
                                  " FROM vehmhist WHERE VRecKey = :VRecKey AND RDesc = :RDesc"
                                  " AND MRType = 1"));
    done.setInteger(VehicleParam, vehicleKey);
    done.setString(QStringLiteral("RDesc"), description);
    done.open();
    return {done.field(QStringLiteral("DateDone")).asDate(),
            done.field(QStringLiteral("MileDone")).asInt()};
}

std::vector<Column<LogRecord>> LogListColumns() {
    // Seven members in the list's order; the list's expired column has no column of its own here,
    // so LogLine's warrantyExpired is not read from this map.
    return LogColumns(&L::RDesc, &L::DateDone, &L::MileDone, &L::RCost, &L::WarrMile, &L::WarrMon,
                      &L::SProvider);
}

QString LogListTail(LogFilter filter, ListOrder order) {
    // For example, the Repair filter with column 1 descending gives " WHERE h.VRecKey = :VRecKey
    // AND h.MRType = 0 ORDER BY h.DateDone DESC, h.MNum", the condition's leading space joining it
    // to :VRecKey.
    return QStringLiteral(" WHERE h.VRecKey = :VRecKey%1 ORDER BY %2 %3, h.MNum")
        .arg(logCondition(filter), logSortField(order.column), direction(order.ascending));
}

QString LogListSql(LogFilter filter, ListOrder order) {
    // Puts MNum first and the list's columns after it under the alias h that LogListTail expects.
    return QStringLiteral("SELECT h.MNum, %1 FROM vehmhist h")
               .arg(columnList(LogListColumns(), QStringLiteral("h."))) +
           LogListTail(filter, order);
}

} // namespace mobrivex
