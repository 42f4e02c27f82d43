/*
 * Reads and writes rows of the vehicle table in four parts, each with its own column map.
 * selectMapped lists the key and every mapped column, and VehicleRowReader binds the same maps in
 * the same order to turn the query's current row into a VehicleRow. AppendVehicleRow writes only
 * the identification and reading-date parts. EditVehicleRow reads a row, lets the caller change a
 * copy and writes it back through all four maps in one transaction.
 */
#include "shell/data/vehicle_store.h"

#include "platform/core/database.h"
#include "platform/core/query.h"

#include <memory>

namespace mobrivex {

namespace {

const QString Table = QStringLiteral("vehicle");
const QString KeyColumn = QStringLiteral("VRecKey");
// Has no leading blank, because selectMapped already ends in one and the two join directly.
const QString KeyWhere = QStringLiteral("WHERE VRecKey = :VRecKey");

constexpr Column<VehicleIdentification> IdentificationColumns[] = {
    {"Make", &VehicleIdentification::Make},
    {"Model", &VehicleIdentification::Model},
    {"VYear", &VehicleIdentification::VYear},
    {"VID", &VehicleIdentification::VID},
    {"LicensePlateID", &VehicleIdentification::LicensePlateID},
    {"VehName", &VehicleIdentification::VehName},
    {"Type", &VehicleIdentification::Type},
    {"COR", &VehicleIdentification::COR},
    {"MilesDrivenPerYr", &VehicleIdentification::MilesDrivenPerYr},
    {"VNotes", &VehicleIdentification::VNotes},
};

constexpr Column<VehicleReadingDates> ReadingDateColumns[] = {
    {"DateCORUpdated", &VehicleReadingDates::DateCORUpdated},
    {"DateCORUpdatedByUser", &VehicleReadingDates::DateCORUpdatedByUser},
    {"DateCORUpdtRmndr", &VehicleReadingDates::DateCORUpdtRmndr},
    {"DateMDPYUpdated", &VehicleReadingDates::DateMDPYUpdated},
    {"DateMDPYUpdtRmndr", &VehicleReadingDates::DateMDPYUpdtRmndr},
};

constexpr Column<RegistrationExpiry> RegistrationColumns[] = {
    {"LiExpDate", &RegistrationExpiry::LiExpDate},
    {"LiRenewalFreq", &RegistrationExpiry::LiRenewalFreq},
    {"LiRenewalFreqUnit", &RegistrationExpiry::LiRenewalFreqUnit},
};

constexpr Column<RegistrationEvent> RegistrationEventColumns[] = {
    {"AlarmID", &RegistrationEvent::AlarmID},
    {"EventID", &RegistrationEvent::EventID},
};

// "SELECT <the key and every mapped column> FROM vehicle ": the row's other
// columns are not read.
const QString& selectMapped() {
    // Built once, on the first call, and reused after that; the maps appear in the order
    // VehicleRowReader binds them.
    static const QString select = [] {
        const QStringList names{
            KeyColumn, columnList(IdentificationColumns, {}), columnList(ReadingDateColumns, {}),
            columnList(RegistrationColumns, {}), columnList(RegistrationEventColumns, {})};
        return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM vehicle ");
    }();
    return select;
}

// Reads row after row of one query, each part through its map.
class VehicleRowReader {
public:
    // Looks up the key field and each part's columns once; built after the query is open, the
    // reader then reads whichever row the query stands on.
    explicit VehicleRowReader(Query& q)
        : key_(q.field(KeyColumn)), identification_(q, IdentificationColumns),
          readings_(q, ReadingDateColumns), registration_(q, RegistrationColumns),
          event_(q, RegistrationEventColumns) {}
    VehicleRow read() const {
        VehicleRow row;
        row.VRecKey = key_.asInt();
        identification_.read(row.identification);
        readings_.read(row.readings);
        registration_.read(row.registration);
        event_.read(row.registrationEvent);
        return row;
    }

private:
    Field key_;
    ColumnReader<VehicleIdentification> identification_;
    ColumnReader<VehicleReadingDates> readings_;
    ColumnReader<RegistrationExpiry> registration_;
    ColumnReader<RegistrationEvent> event_;
};

} // namespace

QList<VehicleRow> ReadVehicleRows(Database& db, VehicleOrder order) {
    // ByMake sorts makes without regard to case and breaks ties by VRecKey, so rows with equal
    // makes keep a fixed order.
    Query q(db, selectMapped() + (order == VehicleOrder::ByMake
                                      ? QStringLiteral("ORDER BY Make COLLATE NOCASE, VRecKey")
                                      : QStringLiteral("ORDER BY VRecKey")));
    q.open();
    const VehicleRowReader reader(q);
    QList<VehicleRow> rows;
    for (; !q.eof(); q.next())
        rows.append(reader.read());
    return rows;
}

std::optional<VehicleRow> ReadVehicleRow(Database& db, int vehicleKey) {
    Query q(db, selectMapped() + KeyWhere);
    q.setInteger(KeyColumn, vehicleKey);
    q.open();
    if (q.eof())
        return std::nullopt;
    return VehicleRowReader(q).read();
}

int AppendVehicleRow(Database& db, const VehicleIdentification& identification,
                     const VehicleReadingDates& readings) {
    // Whole or not at all: the post reads the new row back after writing it.
    Transaction transaction(db);
    // "WHERE 0" matches no row, so the opened query holds only the row appended below.
    LiveQuery q(db, Table, QStringLiteral("WHERE 0"));
    q.open();
    q.append();
    // VNum is set to 1 on every new row; the registration and event parts are not written here and
    // keep whatever the table gives a new row.
    q.field(QStringLiteral("VNum")).setInteger(1);
    writeColumns(q, IdentificationColumns, identification);
    writeColumns(q, ReadingDateColumns, readings);
    q.post();
    transaction.commit();
    // The key comes from lastInsertKey after the commit and is narrowed to int.
    return static_cast<int>(q.lastInsertKey());
}

// The caller owns the query, which stands at eof when no row has that key.
std::unique_ptr<LiveQuery> OpenVehicleRowQuery(Database& db, int vehicleKey) {
    auto q = std::make_unique<LiveQuery>(db, Table, KeyWhere);
    q->setInteger(KeyColumn, vehicleKey);
    q->open();
    return q;
}

bool EditVehicleRow(Database& db, int vehicleKey, const std::function<void(VehicleRow&)>& change) {
    Transaction transaction(db);
    const std::unique_ptr<LiveQuery> row = OpenVehicleRowQuery(db, vehicleKey);
    LiveQuery& q = *row;
    // Returning before the commit leaves the transaction uncommitted when the row is missing.
    if (q.eof())
        return false;
    // stored keeps the row as it was read while change works on a copy, and each part is passed
    // with both values. VRecKey is in no map, so a change to it is never written.
    const VehicleRow stored = VehicleRowReader(q).read();
    VehicleRow edited = stored;
    change(edited);
    q.edit();
    writeChangedColumns(q, IdentificationColumns, stored.identification, edited.identification);
    writeChangedColumns(q, ReadingDateColumns, stored.readings, edited.readings);
    writeChangedColumns(q, RegistrationColumns, stored.registration, edited.registration);
    writeChangedColumns(q, RegistrationEventColumns, stored.registrationEvent,
                        edited.registrationEvent);
    q.post();
    transaction.commit();
    return true;
}

} // namespace mobrivex
