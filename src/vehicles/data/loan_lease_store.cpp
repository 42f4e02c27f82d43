/*
 * Maps the StoredLoan and StoredLease structs onto the vloan and vehlease tables through column
 * tables, so reading and writing either row uses the same two generic routines. readFirst selects
 * the vehicle's rows in key order and fills a record from the first one. writeFirst edits that
 * first row or appends one, sets the vehicle key, writes the mapped columns and posts the row.
 * Nothing here catches database errors, so they reach the caller's guard.
 */
#include "vehicles/data/loan_lease_store.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "vehicles/data/record_rows.h"

namespace mobrivex {

namespace {

// The one named parameter bound in both WHERE clauses.
const QString KeyParam = QStringLiteral("Key");

// Pairs each vloan column name with the StoredLoan member that readColumns and writeColumns use
// for it.
constexpr Column<StoredLoan> LoanColumns[] = {
    {"LoanAmount", &StoredLoan::LoanAmount},
    {"LDownPymnt", &StoredLoan::LDownPymnt},
    {"InterestRate", &StoredLoan::InterestRate},
    {"LoanLength", &StoredLoan::LoanLength},
    {"LoanLengthUnit", &StoredLoan::LoanLengthUnit},
    {"LenderCompany", &StoredLoan::LenderCompany},
    {"LenderCompanyAddrID", &StoredLoan::LenderCompanyAddrID},
    {"LAccntNum", &StoredLoan::LAccntNum},
    {"FirstPymntDate", &StoredLoan::FirstPymntDate},
    {"LReminderOn", &StoredLoan::LReminderOn},
    {"LReminderDays", &StoredLoan::LReminderDays},
    {"TodoID", &StoredLoan::TodoID},
    {"EventID", &StoredLoan::EventID},
    {"AlarmID", &StoredLoan::AlarmID},
};

// The same pairing for vehlease and StoredLease.
constexpr Column<StoredLease> LeaseColumns[] = {
    {"LeaseMons", &StoredLease::LeaseMons},
    {"StartDate", &StoredLease::StartDate},
    {"CentsPerMi", &StoredLease::CentsPerMi},
    {"StartMi", &StoredLease::StartMi},
    {"YearlyMiAllowed", &StoredLease::YearlyMiAllowed},
    {"LessorCompany", &StoredLease::LessorCompany},
    {"AddrID", &StoredLease::AddrID},
    {"AccntNum", &StoredLease::AccntNum},
    {"MonthlyLeaseAmount", &StoredLease::MonthlyLeaseAmount},
    {"CapCostRed", &StoredLease::CapCostRed},
};

// The loan is keyed by VehRecKey, the lease by VRecKey; each keeps its rows
// in key order, so the first is the one read and written.
const QString LoanWhere = QStringLiteral("WHERE VehRecKey = :Key ORDER BY LoanRecID");
const QString LeaseWhere = QStringLiteral("WHERE VRecKey = :Key ORDER BY RecID");

template <typename Record, typename Columns>
std::optional<Record> readFirst(Database& db, const QString& table, const QString& where,
                                const Columns& columns, int vehicleKey) {
    // Selects every column; readColumns then takes the mapped ones by name.
    Query q(db, QStringLiteral("SELECT * FROM ") + table + QLatin1Char(' ') + where);
    q.setInteger(KeyParam, vehicleKey);
    q.open();
    // With no row for the key, the result is none rather than a default record.
    if (q.eof())
        return std::nullopt;
    Record record;
    readColumns(q, columns, record);
    return record;
}

template <typename Record, typename Columns>
void writeFirst(Database& db, const QString& table, const QString& where, const char* keyColumn,
                const Columns& columns, int vehicleKey, const Record& record) {
    // Opened with the same WHERE and ORDER BY, so editFirstOrAppend sees the vehicle's rows in key
    // order.
    LiveQuery q(db, table, where);
    q.setInteger(KeyParam, vehicleKey);
    editFirstOrAppend(q);
    // The key is set on every write, so an appended row is linked to the vehicle.
    q.field(QLatin1String(keyColumn)).setInteger(vehicleKey);
    writeColumns(q, columns, record);
    q.post();
}

} // namespace

std::optional<StoredLoan> ReadLoanRow(Database& db, int vehicleKey) {
    return readFirst<StoredLoan>(db, QStringLiteral("vloan"), LoanWhere, LoanColumns, vehicleKey);
}

void WriteLoanRow(Database& db, int vehicleKey, const StoredLoan& loan) {
    writeFirst(db, QStringLiteral("vloan"), LoanWhere, "VehRecKey", LoanColumns, vehicleKey, loan);
}

std::optional<StoredLease> ReadLeaseRow(Database& db, int vehicleKey) {
    return readFirst<StoredLease>(db, QStringLiteral("vehlease"), LeaseWhere, LeaseColumns,
                                  vehicleKey);
}

void WriteLeaseRow(Database& db, int vehicleKey, const StoredLease& lease) {
    writeFirst(db, QStringLiteral("vehlease"), LeaseWhere, "VRecKey", LeaseColumns, vehicleKey,
               lease);
}

} // namespace mobrivex
