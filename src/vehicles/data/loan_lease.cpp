/*
 * Turns the loan and lease pages' entries into checks, schedule terms, a lease-end projection and
 * saved rows, and turns stored rows back into what the pages show. Each check runs its tests in a
 * fixed order and returns only the first problem it meets, as a field and a message. Loading and
 * saving go through the loan and lease store inside guardDatabase, so a database error comes back
 * as a failure naming the action. SaveLoanLease converts both entries with loanStored and
 * leaseStored and writes both rows and the lessor's address-book entry in one transaction.
 */
#include "vehicles/data/loan_lease.h"

#include "organizer/data/choice_lists.h"
#include "platform/core/database.h"
#include "platform/core/rounding.h"
#include "shell/data/date_helpers.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/loan_lease_store.h"
#include "vehicles/data/vehicle_information.h"

namespace mobrivex {

namespace {

// A month's share of a year as the lease projection held it: the extended
// constant, one digit longer than the maintenance estimates'.
constexpr long double LeaseOneOverTwelve = 0.083333333333333333L;

// Appended to a "Please enter ..." message to finish its sentence, hence the leading space.
const QString BeforeSchedule =
    QStringLiteral(" before calculating or printing loan amortization schedule.");
// Follows a message that already ends in a period; the two leading spaces separate the sentences.
const QString CorrectionBeforeSchedule =
    QStringLiteral("  Please make correction before calculating or printing loan "
                   "amortization schedule.");
// The save checks' suffix, which does not mention the schedule.
const QString Correction = QStringLiteral("  Please make correction.");

// Text of only spaces counts as blank, the same as nothing typed.
bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Parses the trimmed text as an int, giving none when QString::toInt fails: empty text, a
// fraction, letters or a value beyond int. For example " 42 " gives 42 and "4.5" gives none.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Only a parsed value of 1 or more passes; "0", "-3" and blank text all fail.
bool isPositiveWhole(const QString& text) {
    const auto value = wholeNumber(text);
    return value && *value > 0;
}

// Blank text fails here because it parses to nothing, while "0" passes.
bool isWholeOfZeroOrMore(const QString& text) {
    const auto value = wholeNumber(text);
    return value && *value >= 0;
}

// The value when it is above the floor, else none (the pages leave such a
// field empty).
template <typename Value> std::optional<Value> above(Value value, Value floor) {
    return value > floor ? std::optional<Value>(value) : std::nullopt;
}

// The loan row as the page shows it.
LoanRecord loanShown(const StoredLoan& s) {
    // Money, rate and length at zero or below come back as none, so the page shows those fields
    // empty; a missing unit becomes index 0.
    LoanRecord r;
    r.downPayment = above(s.LDownPymnt, Money());
    r.amount = above(s.LoanAmount, Money());
    r.rate = above(s.InterestRate.value_or(0), 0.0);
    r.length = above(s.LoanLength.value_or(0), 0);
    r.unitIndex = s.LoanLengthUnit.value_or(0);
    r.lender = s.LenderCompany;
    r.lenderAddrId = s.LenderCompanyAddrID;
    r.accountNumber = s.LAccntNum;
    r.firstPayment = s.FirstPymntDate.value_or(QDate());
    r.reminderOn = s.LReminderOn;
    // Days are copied only with the reminder on; otherwise reminderDays keeps the record's default
    // of 10.
    if (r.reminderOn)
        r.reminderDays = s.LReminderDays.value_or(0);
    return r;
}

// None becomes an empty string, but a stored 0 still shows as "0".
QString numberText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

// The lease row as the page shows it; the lessor's address link is kept, so
// that saving keeps it.
LeaseRecord leaseShown(const StoredLease& s) {
    LeaseRecord r;
    // Months and cents go through numberText, so a stored 0 shows as "0", unlike the readings
    // below, which above() turns into none.
    r.monthsText = numberText(s.LeaseMons);
    r.start = s.StartDate.value_or(QDate());
    r.centsText = numberText(s.CentsPerMi);
    r.startReading = above(s.StartMi.value_or(0), 0);
    r.yearlyAllowance = above(s.YearlyMiAllowed.value_or(0), 0);
    r.lessor = s.LessorCompany;
    r.lessorAddrId = s.AddrID;
    r.accountNumber = s.AccntNum;
    r.monthly = s.MonthlyLeaseAmount;
    r.capCostReduction = s.CapCostRed;
    return r;
}

// Packs a field and its message into the optional that every check returns, so each failing test
// returns in one statement.
template <typename Field>
std::optional<InputCheck<Field>> problem(Field field, const QString& message) {
    return InputCheck<Field>{field, message};
}

} // namespace

// ---- The loan page ------------------------------------------------------------

std::optional<LoanProblem> CheckLoanInput(const LoanEntry& e) {
    // Tests run amount, rate, length, unit, first payment date, and only the first failure is
    // returned, so correcting one field can reveal the next.
    if (isBlank(e.amountText))
        return problem(LoanField::Amount,
                       QStringLiteral("Please enter loan amount") + BeforeSchedule);
    // Reached only with typed text, so this catches a typed amount of zero or less, such as "0".
    if (e.amount <= Money())
        return problem(LoanField::Amount,
                       QStringLiteral("Loan amount is not valid.") + CorrectionBeforeSchedule);
    // A rate that parsed but is 0 or negative is reported as not entered; a rate that failed to
    // parse gets the "not valid" message below.
    if (e.rateValid && e.rate <= 0)
        return problem(LoanField::Rate,
                       QStringLiteral("Please enter interest rate") + BeforeSchedule);
    if (!e.rateValid)
        return problem(LoanField::Rate,
                       QStringLiteral("Interest rate is not valid.") + CorrectionBeforeSchedule);
    if (isBlank(e.lengthText))
        return problem(LoanField::Length,
                       QStringLiteral("Please enter loan length") + BeforeSchedule);
    const QString badLength =
        QStringLiteral("Loan length is not valid.") + CorrectionBeforeSchedule;
    // The length must be a whole number of 1 or more, so "0", "-3" and "1.5" all fail here.
    if (!isPositiveWhole(e.lengthText))
        return problem(LoanField::Length, badLength);
    // Index -1 means no unit was chosen; it shares the length message but points at the unit
    // field.
    if (e.unitIndex < 0)
        return problem(LoanField::Unit, badLength);
    // A date that parsed but that IsValidDate rejects is reported as not entered, matching the
    // rate's wording.
    if (e.firstPaymentValid && !IsValidDate(e.firstPayment))
        return problem(LoanField::FirstPayment,
                       QStringLiteral("Please enter first payment date") + BeforeSchedule);
    if (!e.firstPaymentValid)
        return problem(LoanField::FirstPayment, QStringLiteral("First payment date is not valid.") +
                                                    CorrectionBeforeSchedule);
    return std::nullopt;
}

// Unlike CheckLoanInput, blank fields pass; only text that was typed and is bad stops the save.
std::optional<LoanProblem> CheckLoanSave(const LoanEntry& e) {
    if (e.amount <= Money() && !isBlank(e.amountText))
        return problem(LoanField::Amount, QStringLiteral("Loan amount is not valid.") + Correction);
    // A down payment of 0 passes; only a negative typed amount fails.
    if (e.downPayment < Money() && !isBlank(e.downPaymentText))
        return problem(LoanField::DownPayment,
                       QStringLiteral("Down Payment is not valid.") + Correction);
    // Rate and date carry their own parse flags, so only a failed parse is tested here, not
    // emptiness.
    if (!e.rateValid)
        return problem(LoanField::Rate, QStringLiteral("Interest rate is not valid.") + Correction);
    // The length only has to parse here; 0 or a negative passes, unlike in the schedule check.
    if (!wholeNumber(e.lengthText) && !isBlank(e.lengthText))
        return problem(LoanField::Length, QStringLiteral("Loan length is not valid.") + Correction);
    if (!e.firstPaymentValid)
        return problem(LoanField::FirstPayment,
                       QStringLiteral("Date of first payment is not valid.") + Correction);
    // Tested only with the reminder on, and then blank days text fails, since it parses to
    // nothing.
    if (e.reminderOn && !wholeNumber(e.reminderDaysText))
        return problem(LoanField::ReminderDays,
                       QStringLiteral("Number of days for reminder is not valid.") + Correction);
    return std::nullopt;
}

// Does no checking of its own: an unparsable length becomes 0, and unit index 0 maps to months
// while every other index, -1 included, maps to years.
LoanTerms LoanTermsOf(const LoanEntry& e) {
    LoanTerms terms;
    terms.amount = e.amount;
    terms.ratePercent = e.rate;
    terms.length = wholeNumber(e.lengthText).value_or(0);
    terms.unit = e.unitIndex == 0 ? LoanLengthUnit::Months : LoanLengthUnit::Years;
    terms.firstPayment = e.firstPayment;
    terms.downPayment = e.downPayment;
    return terms;
}

// A missing row is a success holding none; only a database error becomes a failure, naming this
// action.
Result<std::optional<LoanRecord>> LoadLoan(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("access vehicle loan information"), [&] {
        const std::optional<StoredLoan> stored = ReadLoanRow(db, vehicleKey);
        return stored ? std::optional<LoanRecord>(loanShown(*stored)) : std::nullopt;
    });
}

// ---- The lease page -----------------------------------------------------------

std::optional<LeaseProblem> CheckLeaseSave(const LeaseEntry& e) {
    // Blank months pass on saving, but typed months must be a whole number of 1 or more.
    if (!isBlank(e.monthsText) && !isPositiveWhole(e.monthsText))
        return problem(LeaseField::Months,
                       QStringLiteral("Length of lease is not valid.") + Correction);
    if (!e.startValid)
        return problem(LeaseField::StartDate,
                       QStringLiteral("Lease start date is not valid.") + Correction);
    // Not only an empty charge: one that is no whole number would be lost on saving.
    if (!isWholeOfZeroOrMore(e.centsText))
        return problem(LeaseField::Cents,
                       QStringLiteral("Excess distance charge is not valid.") + Correction);
    // Readings, allowance and amounts of 0 pass; only negative values stop the save.
    if (e.startReading < 0)
        return problem(LeaseField::StartReading,
                       QStringLiteral("Odometer reading at start of lease is not valid.  Please "
                                      "correction."));
    if (e.yearlyAllowance < 0)
        return problem(LeaseField::YearlyAllowance,
                       QStringLiteral("Distance allowed annually is not valid.") + Correction);
    if (e.monthly < Money())
        return problem(LeaseField::Monthly,
                       QStringLiteral("Monthly lease amount is not valid.") + Correction);
    if (e.capCostReduction < Money())
        return problem(LeaseField::CapCostReduction,
                       QStringLiteral("Capitalized cost reduction amount is not valid.") +
                           Correction);
    return std::nullopt;
}

// Stricter than the save check: months, start date and cents must be present, and the start
// reading and yearly allowance must be at least 1. The monthly amount is not tested here.
std::optional<LeaseProblem> CheckLeaseCalculation(const LeaseEntry& e) {
    if (!isPositiveWhole(e.monthsText))
        return problem(LeaseField::Months,
                       QStringLiteral("Please enter the length of the lease (months) first."));
    // A parsed date that IsValidDate rejects counts as not entered; a failed parse gets the shared
    // date error text.
    if (e.startValid && !IsValidDate(e.start))
        return problem(LeaseField::StartDate,
                       QStringLiteral("Please enter lease start date first."));
    if (!e.startValid)
        return problem(LeaseField::StartDate, DateEntryErrorText());
    // Cents of 0 pass, so a lease with no excess charge can still be projected.
    if (!isWholeOfZeroOrMore(e.centsText))
        return problem(LeaseField::Cents,
                       QStringLiteral("Please enter the excess distance charge first."));
    if (e.startReading < 1)
        return problem(LeaseField::StartReading,
                       QStringLiteral("Please enter odometer reading at start of lease first."));
    if (e.yearlyAllowance < 1)
        return problem(LeaseField::YearlyAllowance,
                       QStringLiteral("Please enter distance allowed annually first."));
    if (e.capCostReduction < Money())
        return problem(LeaseField::CapCostReduction,
                       QStringLiteral("The capitalized cost reduction amount is not valid.") +
                           Correction);
    return std::nullopt;
}

// Only an amount of exactly zero is true here; a negative reduction is false and is caught by the
// checks instead.
bool CapCostReductionIsZero(const LeaseEntry& e) {
    return e.capCostReduction.isZero();
}

// Blank means every field is at the page's empty state: no months, a start that parsed but is no
// valid date, cents text exactly "0", readings and allowance below 1, and no positive money. Any
// single entered value makes the lease non-blank, and SaveLoanLease then writes its row.
bool LeaseIsBlank(const LeaseEntry& e) {
    // A start date typed wrong is something entered: the checks tell of it.
    return isBlank(e.monthsText) && e.startValid && !IsValidDate(e.start) &&
           e.centsText == QLatin1String("0") && e.startReading < 1 && e.yearlyAllowance < 1 &&
           e.monthly <= Money() && e.capCostReduction <= Money();
}

// A read error becomes a failure naming this action; a vehicle that is not found gives an odometer
// and distance per year of zero rather than a failure.
Result<VehicleDistance> ReadVehicleDistance(Database& db, int vehicleKey) {
    const auto vehicle = ReadVehicleIdentification(db, vehicleKey);
    if (!vehicle)
        return databaseFailure(db, QStringLiteral("access vehicle information"), vehicle.failure());
    if (!vehicle.value())
        return VehicleDistance{};
    return VehicleDistance{vehicle.value()->COR, vehicle.value()->MilesDrivenPerYr};
}

// Repeats the parse tests of CheckLeaseCalculation but returns none instead of a message, so it
// can be called on any entry; a start reading of 0 passes here.
std::optional<LeaseProjection> ProjectLease(const LeaseEntry& e, VehicleDistance vehicle,
                                            const QDate& today) {
    const auto months = wholeNumber(e.monthsText);
    const auto cents = wholeNumber(e.centsText);
    if (!months || *months <= 0 || !cents || *cents < 0 || e.yearlyAllowance <= 0 ||
        e.startReading < 0 || !e.startValid || !IsValidDate(e.start))
        return std::nullopt;
    const QDate end = AddMonths(*months, e.start);
    LeaseProjection p;
    // A lease that began before today and has not yet ended is projected from the vehicle's
    // current odometer over the days between today and the end. Any other lease, whether future,
    // ended or starting today, is projected from its start reading over the whole term.
    if (e.start < today && today <= end) {
        // Running: from today's reading at the vehicle's own rate.
        const long double days = roundToInt(DaysBetween(end, today));
        // The day count is rounded before it is used, then the yearly distance is scaled per day
        // by OneOverYear.
        p.odometerAtEnd = vehicle.odometer + roundToInt(vehicle.perYear * OneOverYear * days);
    } else {
        // Example: 12000 a year over 36 months adds about 36000 after rounding, so a start reading
        // of 5000 ends near 41000.
        p.odometerAtEnd =
            e.startReading + roundToInt(vehicle.perYear * LeaseOneOverTwelve * *months);
    }
    // The same scaling applies to the allowance: a start of 5000 with 10000 a year over 36 months
    // gives 35000, so with the 41000 above the excess is 6000.
    p.allowedAtEnd = e.startReading + roundToInt(e.yearlyAllowance * LeaseOneOverTwelve * *months);
    p.excess = p.odometerAtEnd - p.allowedAtEnd;
    // An excess of 0 or less leaves excessCharge at zero. At 15 cents, an excess of 6000 charges
    // 90000 cents, and the product is computed in 64 bits.
    if (p.excess >= 1)
        p.excessCharge = Money::fromCents(static_cast<std::int64_t>(p.excess) * *cents);
    // The monthly amount times the months, plus the cost reduction and any excess charge.
    p.totalCost =
        Money::fromUnits(e.monthly.units() * *months) + e.capCostReduction + p.excessCharge;
    return p;
}

// As in LoadLoan, a missing row is none and a database error is a failure naming this action.
Result<std::optional<LeaseRecord>> LoadLease(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("access vehicle lease information"), [&] {
        const std::optional<StoredLease> stored = ReadLeaseRow(db, vehicleKey);
        return stored ? std::optional<LeaseRecord>(leaseShown(*stored)) : std::nullopt;
    });
}

// ---- Saving -------------------------------------------------------------------

namespace {

// What the page holds as the row stores it: a value the page leaves empty is
// none, so the row keeps what it held.
StoredLoan loanStored(const LoanEntry& e) {
    // Amount and down payment are always written as entered, even zero. The rate is written only
    // when it parsed, the length only when it parses, and the unit only when one is chosen.
    StoredLoan s;
    s.LoanAmount = e.amount;
    s.LDownPymnt = e.downPayment;
    if (e.rateValid)
        s.InterestRate = static_cast<double>(e.rate);
    s.LoanLength = wholeNumber(e.lengthText);
    if (e.unitIndex >= 0)
        s.LoanLengthUnit = e.unitIndex;
    s.LenderCompany = e.lender.trimmed();
    // Address ids below 1 are stored as -1.
    s.LenderCompanyAddrID = e.lenderAddrId >= 1 ? e.lenderAddrId : -1;
    s.LAccntNum = e.accountNumber.trimmed();
    // Only a date that parsed and is valid is written.
    if (e.firstPaymentValid && IsValidDate(e.firstPayment))
        s.FirstPymntDate = e.firstPayment;
    s.LReminderOn = e.reminderOn;
    // Days are set only with the reminder on, and blank days text is then none as well.
    if (e.reminderOn)
        s.LReminderDays = wholeNumber(e.reminderDaysText);
    return s;
}

StoredLease leaseStored(const LeaseEntry& e) {
    StoredLease s;
    s.LeaseMons = wholeNumber(e.monthsText);
    if (IsValidDate(e.start))
        s.StartDate = e.start;
    // Cents of 0 stay none, as does text that does not parse.
    if (const auto cents = wholeNumber(e.centsText); cents && *cents != 0)
        s.CentsPerMi = cents;
    // Values at zero or below stay none, so leaseShown reads them back as empty fields.
    s.StartMi = above(e.startReading, 0);
    s.YearlyMiAllowed = above(e.yearlyAllowance, 0);
    s.LessorCompany = e.lessor.trimmed();
    // The address id is written back exactly as it was loaded.
    s.AddrID = e.lessorAddrId;
    s.AccntNum = e.accountNumber.trimmed();
    s.MonthlyLeaseAmount = above(e.monthly, Money());
    s.CapCostRed = above(e.capCostReduction, Money());
    return s;
}

} // namespace

Result<> SaveLoanLease(Database& db, int vehicleKey, const LoanEntry& loan,
                       const LeaseEntry& lease) {
    // The failure names the part being written: the guard reads the action
    // only when a failure is caught.
    QString action = QStringLiteral("update loan info");
    return guardDatabase(db, action, [&]() -> Result<> {
        // The loan row, the lease row and the lessor all fall under this one transaction, and
        // nothing is committed unless every step succeeds.
        Transaction transaction(db);
        // The loan row is written on every save, even from an empty loan page.
        WriteLoanRow(db, vehicleKey, loanStored(loan));
        // Set before the lease write, so a failure from here on is named as the lease's.
        action = QStringLiteral("update lease info");
        if (!LeaseIsBlank(lease))
            WriteLeaseRow(db, vehicleKey, leaseStored(lease));
        // The lessor typed is in the address book afterwards.
        if (auto lessor = FindOrAddBusiness(db, lease.lessor.trimmed()); !lessor)
            return Result<>(lessor.failure());
        // Reached only when the lessor step succeeds; its failure is returned in its own words,
        // not the guard's action, and the commit is skipped.
        transaction.commit();
        return Result<>();
    });
}

} // namespace mobrivex
