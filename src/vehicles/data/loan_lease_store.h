#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace mobrivex {

class Database;

// The loan and lease store (vloan, vehlease): every read and write of a
// vehicle's loan and lease rows goes through here. A vehicle has at most one
// of each. The routines raise EDatabaseError and run inside the caller's
// guard, which names the caller's action in the failure.

// The loan row as stored, its keys aside. A member with no value reads NULL,
// and a save leaves its column as the row held it.
struct StoredLoan {
    Money LoanAmount;
    Money LDownPymnt;
    std::optional<double> InterestRate; // yearly percent
    std::optional<int> LoanLength;
    std::optional<int> LoanLengthUnit; // LoanLengthUnit
    QString LenderCompany;
    int LenderCompanyAddrID = 0;
    QString LAccntNum;
    std::optional<QDate> FirstPymntDate;
    bool LReminderOn = false;
    std::optional<int> LReminderDays;
    // The reminder links; the loan raises no reminders, so they are written as 0.
    int TodoID = 0;
    int EventID = 0;
    int AlarmID = 0;
};

// None when the vehicle has no loan row.
std::optional<StoredLoan> ReadLoanRow(Database& db, int vehicleKey);
// Edits the vehicle's loan row, or adds it.
void WriteLoanRow(Database& db, int vehicleKey, const StoredLoan& loan);

// The lease row as stored, its keys aside; members with no value as above.
struct StoredLease {
    std::optional<int> LeaseMons;
    std::optional<QDate> StartDate;
    std::optional<int> CentsPerMi;
    std::optional<int> StartMi;
    std::optional<int> YearlyMiAllowed;
    QString LessorCompany;
    int AddrID = 0;
    QString AccntNum;
    std::optional<Money> MonthlyLeaseAmount;
    std::optional<Money> CapCostRed;
};

// None when the vehicle has no lease row.
std::optional<StoredLease> ReadLeaseRow(Database& db, int vehicleKey);
// Edits the vehicle's lease row, or adds it.
void WriteLeaseRow(Database& db, int vehicleKey, const StoredLease& lease);

} // namespace mobrivex
