#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/money.h"
#include "platform/core/result.h"
#include "vehicles/data/amortisation.h"

#include <QDate>
#include <QString>
#include <optional>

namespace mobrivex {

class Database;

// ---- The loan page ------------------------------------------------------------

// What the loan page holds, as its checks and its save read it. A field's
// "valid" is its own check of the typed text.
struct LoanEntry {
    QString amountText;
    Money amount;
    QString downPaymentText;
    Money downPayment;
    bool rateValid = true;
    long double rate = 0; // yearly percent
    QString lengthText;
    int unitIndex = -1; // LoanLengthUnit, -1 none chosen
    bool firstPaymentValid = true;
    QDate firstPayment;
    bool reminderOn = false; // kept from the row; the page never shows it
    QString reminderDaysText;
    QString lender;
    int lenderAddrId = 0;
    QString accountNumber;
};

enum class LoanField { Amount, DownPayment, Rate, Length, Unit, FirstPayment, ReminderDays };
using LoanProblem = InputCheck<LoanField>;

// What the schedule needs, before it is computed or printed.
std::optional<LoanProblem> CheckLoanInput(const LoanEntry& entry);
// What may be saved; empty fields pass.
std::optional<LoanProblem> CheckLoanSave(const LoanEntry& entry);
LoanTerms LoanTermsOf(const LoanEntry& entry);

// The vehicle's loan row as the page shows it: each value the page leaves
// empty (0 or less, or not stored) is none.
struct LoanRecord {
    std::optional<Money> downPayment;
    std::optional<Money> amount;
    std::optional<double> rate;
    std::optional<int> length;
    int unitIndex = 0; // LoanLengthUnit
    QString lender;
    int lenderAddrId = 0;
    QString accountNumber;
    QDate firstPayment;
    bool reminderOn = false;
    int reminderDays = 10;
};

// None when the vehicle has no loan row.
Result<std::optional<LoanRecord>> LoadLoan(Database& db, int vehicleKey);

// ---- The lease page -----------------------------------------------------------

struct LeaseEntry {
    QString monthsText;
    bool startValid = true;
    QDate start;
    QString centsText = QStringLiteral("0"); // as the spin box shows nothing typed
    int startReading = 0;
    int yearlyAllowance = 0;
    Money monthly;
    Money capCostReduction;
    QString lessor;
    int lessorAddrId = 0;
    QString accountNumber;
};

enum class LeaseField {
    Months,
    StartDate,
    Cents,
    StartReading,
    YearlyAllowance,
    Monthly,
    CapCostReduction
};
using LeaseProblem = InputCheck<LeaseField>;

// What may be saved.
std::optional<LeaseProblem> CheckLeaseSave(const LeaseEntry& entry);
// What the projection needs (the refresh button's checks).
std::optional<LeaseProblem> CheckLeaseCalculation(const LeaseEntry& entry);
// A cost reduction of exactly 0 is asked about before the projection goes on.
inline const QString ZeroCapCostText =
    QStringLiteral("The capitalized cost reduction amount is zero.  Is that okay?");
bool CapCostReductionIsZero(const LeaseEntry& entry);
// Nothing of the lease is entered: the save writes nothing.
bool LeaseIsBlank(const LeaseEntry& entry);

// The vehicle figures the projection starts from.
struct VehicleDistance {
    int odometer = 0;
    int perYear = 0;
};
Result<VehicleDistance> ReadVehicleDistance(Database& db, int vehicleKey);

struct LeaseProjection {
    int odometerAtEnd = 0; // estimated reading when the lease ends
    int allowedAtEnd = 0;  // the reading the allowance permits
    int excess = 0;        // may be 0 or negative
    Money excessCharge;    // 0 unless the excess is 1 or more
    Money totalCost;
};
// None when the entry lacks what the projection needs.
std::optional<LeaseProjection> ProjectLease(const LeaseEntry& entry, VehicleDistance vehicle,
                                            const QDate& today);

struct LeaseRecord {
    QString monthsText;
    QDate start;
    QString centsText;
    std::optional<int> startReading;
    std::optional<int> yearlyAllowance;
    QString lessor;
    int lessorAddrId = 0;
    QString accountNumber;
    std::optional<Money> monthly;
    std::optional<Money> capCostReduction;
};
// None when the vehicle has no lease row.
Result<std::optional<LeaseRecord>> LoadLease(Database& db, int vehicleKey);

// ---- Saving -------------------------------------------------------------------

// Writes the loan row and, unless the lease is blank, the lease row of the
// vehicle, and adds the lessor to the address book when it is not there, all
// or nothing. A value the page leaves empty keeps what the row held. The
// failure names the loan, the lease or the address book, whichever failed.
Result<> SaveLoanLease(Database& db, int vehicleKey, const LoanEntry& loan,
                       const LeaseEntry& lease);

} // namespace mobrivex
