#include "vehicles/data/maintenance_store.h"

#include "platform/core/database.h"
#include "platform/core/query.h"

#include <memory>

namespace mobrivex {

namespace {

const QString ScheduleTable = QStringLiteral("vehmsch");
const QString LogTable = QStringLiteral("vehmhist");
const QString MNumParam = QStringLiteral("MNum");

using S = ScheduleRecord;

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

using L = LogRecord;

constexpr Column<L> LogRecordColumns[] = {
    {"VRecKey", &L::VRecKey},     {"RDesc", &L::RDesc},
    {"SProvider", &L::SProvider}, {"RCost", &L::RCost},
    {"DateDone", &L::DateDone},   {"MileDone", &L::MileDone},
    {"WarrMon", &L::WarrMon},     {"WarrMile", &L::WarrMile},
    {"AlarmID", &L::AlarmID},     {"AlarmDaySetting", &L::AlarmDaySetting},
    {"EventID", &L::EventID},     {"TodoID", &L::TodoID},
    {"MRType", &L::MRType},       {"Note", &L::Note},
};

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
    LiveQuery row(db, LogTable, QStringLiteral("WHERE 0"));
    row.append();
    writeColumns(row, LogRecordColumns, record);
    row.post();
    return row.field(MNumParam).asInt();
}

void WriteLogRow(Database& db, int mnum, const LogRecord& record,
                 std::span<const Column<LogRecord>> columns) {
    const auto row = openLogRow(db, mnum);
    if (row->eof())
        return;
    row->edit();
    writeColumns(*row, columns, record);
    row->post();
}

void DeleteLogRow(Database& db, int mnum) {
    Query remove(db, QStringLiteral("DELETE FROM vehmhist WHERE MNum = :MNum"));
    remove.setInteger(MNumParam, mnum);
    remove.execute();
}

} // namespace mobrivex
