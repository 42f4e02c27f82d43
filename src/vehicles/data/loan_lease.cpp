#include "vehicles/data/loan_lease.h"

#include "organizer/data/choice_lists.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"
#include "shell/data/date_helpers.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/record_rows.h"

namespace mobrivex {

namespace {

const QString KeyParam = QStringLiteral("Key");

// A month's share of a year as the lease projection held it: the extended
// constant, one digit longer than the maintenance estimates'.
constexpr long double LeaseOneOverTwelve = 0.083333333333333333L;

const QString BeforeSchedule =
    QStringLiteral(" before calculating or printing loan amortization schedule.");
const QString CorrectionBeforeSchedule =
    QStringLiteral("  Please make correction before calculating or printing loan "
                   "amortization schedule.");
const QString Correction = QStringLiteral("  Please make correction.");

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isPositiveWhole(const QString& text) {
    const auto value = wholeNumber(text);
    return value && *value > 0;
}

bool isWholeOfZeroOrMore(const QString& text) {
    const auto value = wholeNumber(text);
    return value && *value >= 0;
}

template <typename Field>
std::optional<InputCheck<Field>> problem(Field field, const QString& message) {
    return InputCheck<Field>{field, message};
}

} // namespace

// ---- The loan page ------------------------------------------------------------

std::optional<LoanProblem> CheckLoanInput(const LoanEntry& e) {
    if (isBlank(e.amountText))
        return problem(LoanField::Amount,
                       QStringLiteral("Please enter loan amount") + BeforeSchedule);
    if (e.amount <= Money())
        return problem(LoanField::Amount,
                       QStringLiteral("Loan amount is not valid.") + CorrectionBeforeSchedule);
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
    if (!isPositiveWhole(e.lengthText))
        return problem(LoanField::Length, badLength);
    if (e.unitIndex < 0)
        return problem(LoanField::Unit, badLength);
    if (e.firstPaymentValid && !IsValidDate(e.firstPayment))
        return problem(LoanField::FirstPayment,
                       QStringLiteral("Please enter first payment date") + BeforeSchedule);
    if (!e.firstPaymentValid)
        return problem(LoanField::FirstPayment, QStringLiteral("First payment date is not valid.") +
                                                    CorrectionBeforeSchedule);
    return std::nullopt;
}

std::optional<LoanProblem> CheckLoanSave(const LoanEntry& e) {
    if (e.amount <= Money() && !isBlank(e.amountText))
        return problem(LoanField::Amount, QStringLiteral("Loan amount is not valid.") + Correction);
    if (e.downPayment < Money() && !isBlank(e.downPaymentText))
        return problem(LoanField::DownPayment,
                       QStringLiteral("Down Payment is not valid.") + Correction);
    if (!e.rateValid)
        return problem(LoanField::Rate, QStringLiteral("Interest rate is not valid.") + Correction);
    if (!wholeNumber(e.lengthText) && !isBlank(e.lengthText))
        return problem(LoanField::Length, QStringLiteral("Loan length is not valid.") + Correction);
    if (!e.firstPaymentValid)
        return problem(LoanField::FirstPayment,
                       QStringLiteral("Date of first payment is not valid.") + Correction);
    if (e.reminderOn && !wholeNumber(e.reminderDaysText))
        return problem(LoanField::ReminderDays,
                       QStringLiteral("Number of days for reminder is not valid.") + Correction);
    return std::nullopt;
}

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

Result<std::optional<LoanRecord>> LoadLoan(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("access vehicle loan information"), [&] {
        Query q(db,
                QStringLiteral("SELECT * FROM vloan WHERE VehRecKey = :Key ORDER BY LoanRecID"));
        q.setInteger(KeyParam, vehicleKey);
        q.open();
        if (q.eof())
            return std::optional<LoanRecord>();
        LoanRecord r;
        r.downPayment = positiveMoney(q, QStringLiteral("LDownPymnt"));
        r.amount = positiveMoney(q, QStringLiteral("LoanAmount"));
        if (const double rate = q.field(QStringLiteral("InterestRate")).asFloat(); rate > 0)
            r.rate = rate;
        r.length = positiveInt(q, QStringLiteral("LoanLength"));
        r.unitIndex = q.field(QStringLiteral("LoanLengthUnit")).asInt();
        r.lender = q.field(QStringLiteral("LenderCompany")).asString();
        r.lenderAddrId = q.field(QStringLiteral("LenderCompanyAddrID")).asInt();
        r.accountNumber = q.field(QStringLiteral("LAccntNum")).asString();
        r.firstPayment = q.field(QStringLiteral("FirstPymntDate")).asDate();
        r.reminderOn = q.field(QStringLiteral("LReminderOn")).asBoolean();
        if (r.reminderOn)
            r.reminderDays = q.field(QStringLiteral("LReminderDays")).asInt();
        return std::optional<LoanRecord>(r);
    });
}

// ---- The lease page -----------------------------------------------------------

std::optional<LeaseProblem> CheckLeaseSave(const LeaseEntry& e) {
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

std::optional<LeaseProblem> CheckLeaseCalculation(const LeaseEntry& e) {
    if (!isPositiveWhole(e.monthsText))
        return problem(LeaseField::Months,
                       QStringLiteral("Please enter the length of the lease (months) first."));
    if (e.startValid && !IsValidDate(e.start))
        return problem(LeaseField::StartDate,
                       QStringLiteral("Please enter lease start date first."));
    if (!e.startValid)
        return problem(LeaseField::StartDate, DateEntryErrorText());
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

bool CapCostReductionIsZero(const LeaseEntry& e) {
    return e.capCostReduction.isZero();
}

bool LeaseIsBlank(const LeaseEntry& e) {
    // A start date typed wrong is something entered: the checks tell of it.
    return isBlank(e.monthsText) && e.startValid && !IsValidDate(e.start) &&
           e.centsText == QLatin1String("0") && e.startReading < 1 && e.yearlyAllowance < 1 &&
           e.monthly <= Money() && e.capCostReduction <= Money();
}

Result<VehicleDistance> ReadVehicleDistance(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("access vehicle information"), [&] {
        Query q(db,
                QStringLiteral("SELECT COR, MilesDrivenPerYr FROM vehicle WHERE VRecKey = :Key"));
        q.setInteger(KeyParam, vehicleKey);
        q.open();
        VehicleDistance d;
        if (!q.eof()) {
            d.odometer = q.field(QStringLiteral("COR")).asInt();
            d.perYear = q.field(QStringLiteral("MilesDrivenPerYr")).asInt();
        }
        return d;
    });
}

std::optional<LeaseProjection> ProjectLease(const LeaseEntry& e, VehicleDistance vehicle,
                                            const QDate& today) {
    const auto months = wholeNumber(e.monthsText);
    const auto cents = wholeNumber(e.centsText);
    if (!months || *months <= 0 || !cents || *cents < 0 || e.yearlyAllowance <= 0 ||
        e.startReading < 0 || !e.startValid || !IsValidDate(e.start))
        return std::nullopt;
    const QDate end = AddMonths(*months, e.start);
    LeaseProjection p;
    if (e.start < today && today <= end) {
        // Running: from today's reading at the vehicle's own rate.
        const long double days = roundToInt(DaysBetween(end, today));
        p.odometerAtEnd = vehicle.odometer + roundToInt(vehicle.perYear * OneOverYear * days);
    } else {
        p.odometerAtEnd =
            e.startReading + roundToInt(vehicle.perYear * LeaseOneOverTwelve * *months);
    }
    p.allowedAtEnd = e.startReading + roundToInt(e.yearlyAllowance * LeaseOneOverTwelve * *months);
    p.excess = p.odometerAtEnd - p.allowedAtEnd;
    if (p.excess >= 1)
        p.excessCharge = Money::fromCents(static_cast<std::int64_t>(p.excess) * *cents);
    p.totalCost =
        Money::fromUnits(e.monthly.units() * *months) + e.capCostReduction + p.excessCharge;
    return p;
}

Result<std::optional<LeaseRecord>> LoadLease(Database& db, int vehicleKey) {
    return guardDatabase(db, QStringLiteral("access vehicle lease information"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vehlease WHERE VRecKey = :Key ORDER BY RecID"));
        q.setInteger(KeyParam, vehicleKey);
        q.open();
        if (q.eof())
            return std::optional<LeaseRecord>();
        LeaseRecord r;
        r.monthsText = q.field(QStringLiteral("LeaseMons")).asString();
        r.start = q.field(QStringLiteral("StartDate")).asDate();
        r.centsText = q.field(QStringLiteral("CentsPerMi")).asString();
        r.startReading = positiveInt(q, QStringLiteral("StartMi"));
        r.yearlyAllowance = positiveInt(q, QStringLiteral("YearlyMiAllowed"));
        r.lessor = q.field(QStringLiteral("LessorCompany")).asString();
        // Loaded, so that saving keeps the lessor's address link.
        r.lessorAddrId = q.field(QStringLiteral("AddrID")).asInt();
        r.accountNumber = q.field(QStringLiteral("AccntNum")).asString();
        r.monthly = storedMoney(q, QStringLiteral("MonthlyLeaseAmount"));
        r.capCostReduction = storedMoney(q, QStringLiteral("CapCostRed"));
        return std::optional<LeaseRecord>(r);
    });
}

// ---- Saving -------------------------------------------------------------------

namespace {

void writeLoan(Database& db, int vehicleKey, const LoanEntry& e) {
    LiveQuery q(db, QStringLiteral("vloan"),
                QStringLiteral("WHERE VehRecKey = :Key ORDER BY LoanRecID"));
    q.setInteger(KeyParam, vehicleKey);
    editFirstOrAppend(q);
    q.field(QStringLiteral("VehRecKey")).setInteger(vehicleKey);
    q.field(QStringLiteral("LoanAmount")).setMoney(e.amount);
    q.field(QStringLiteral("LDownPymnt")).setMoney(e.downPayment);
    if (e.rateValid)
        q.field(QStringLiteral("InterestRate")).setFloat(static_cast<double>(e.rate));
    if (const auto length = wholeNumber(e.lengthText))
        q.field(QStringLiteral("LoanLength")).setInteger(*length);
    if (e.unitIndex >= 0)
        q.field(QStringLiteral("LoanLengthUnit")).setInteger(e.unitIndex);
    q.field(QStringLiteral("LenderCompany")).setString(e.lender.trimmed());
    q.field(QStringLiteral("LenderCompanyAddrID"))
        .setInteger(e.lenderAddrId >= 1 ? e.lenderAddrId : -1);
    q.field(QStringLiteral("LAccntNum")).setString(e.accountNumber.trimmed());
    if (e.firstPaymentValid && IsValidDate(e.firstPayment))
        q.field(QStringLiteral("FirstPymntDate")).setDate(e.firstPayment);
    q.field(QStringLiteral("LReminderOn")).setBoolean(e.reminderOn);
    if (const auto days = wholeNumber(e.reminderDaysText); e.reminderOn && days)
        q.field(QStringLiteral("LReminderDays")).setInteger(*days);
    for (const char* link : {"TodoID", "EventID", "AlarmID"})
        q.field(QString::fromLatin1(link)).setInteger(0);
    q.post();
}

void writeLease(Database& db, int vehicleKey, const LeaseEntry& e) {
    LiveQuery q(db, QStringLiteral("vehlease"),
                QStringLiteral("WHERE VRecKey = :Key ORDER BY RecID"));
    q.setInteger(KeyParam, vehicleKey);
    editFirstOrAppend(q);
    q.field(QStringLiteral("VRecKey")).setInteger(vehicleKey);
    if (const auto months = wholeNumber(e.monthsText))
        q.field(QStringLiteral("LeaseMons")).setInteger(*months);
    if (IsValidDate(e.start))
        q.field(QStringLiteral("StartDate")).setDate(e.start);
    if (const auto cents = wholeNumber(e.centsText); cents && *cents != 0)
        q.field(QStringLiteral("CentsPerMi")).setInteger(*cents);
    if (e.startReading > 0)
        q.field(QStringLiteral("StartMi")).setInteger(e.startReading);
    if (e.yearlyAllowance > 0)
        q.field(QStringLiteral("YearlyMiAllowed")).setInteger(e.yearlyAllowance);
    q.field(QStringLiteral("LessorCompany")).setString(e.lessor.trimmed());
    q.field(QStringLiteral("AddrID")).setInteger(e.lessorAddrId);
    q.field(QStringLiteral("AccntNum")).setString(e.accountNumber.trimmed());
    if (e.monthly > Money())
        q.field(QStringLiteral("MonthlyLeaseAmount")).setMoney(e.monthly);
    if (e.capCostReduction > Money())
        q.field(QStringLiteral("CapCostRed")).setMoney(e.capCostReduction);
    q.post();
}

} // namespace

Result<> SaveLoanLease(Database& db, int vehicleKey, const LoanEntry& loan,
                       const LeaseEntry& lease) {
    // The failure names the part being written: the guard reads the action
    // only when a failure is caught.
    QString action = QStringLiteral("update loan info");
    return guardDatabase(db, action, [&]() -> Result<> {
        Transaction transaction(db);
        writeLoan(db, vehicleKey, loan);
        action = QStringLiteral("update lease info");
        if (!LeaseIsBlank(lease))
            writeLease(db, vehicleKey, lease);
        // The lessor typed is in the address book afterwards.
        if (auto lessor = FindOrAddBusiness(db, lease.lessor.trimmed()); !lessor)
            return Result<>(lessor.failure());
        transaction.commit();
        return Result<>();
    });
}

} // namespace mobrivex
