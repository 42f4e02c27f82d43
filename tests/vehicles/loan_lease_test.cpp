/*
 * Tests the loan and lease logic below the dialog: the entry checks, the lease distance
 * projection, the save and load of the vloan and vehlease rows, and the scratch table the schedule
 * is printed from. loanEntry and leaseEntry build complete entries that most tests change one term
 * at a time. Checks return the first problem as a field and a message, or nothing. Loads and saves
 * return a result that tells success from failure, with a failure text naming the data folder. The
 * LoanLeaseStore fixture gives a temporary folder with one vehicle and reads rows back as value
 * maps or, through storedRow, with SQLite's own types.
 */
#include "entry_checks.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"
#include "vehicles/data/loan_lease.h"
#include "vehicles/data/loan_schedule_table.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Fixed today for the projections; leaseEntry's start of 2025-01-01 is after it.
const QDate Today(2024, 3, 15);

// A loan of 10,000 at 12 % for one unit of index 1, first payment 2024-04-01; amount and length
// are given both as typed text and as values, since the checks look at each.
LoanEntry loanEntry() {
    LoanEntry e;
    e.amountText = QStringLiteral("$10,000.00");
    e.amount = dollars(10000);
    e.rate = 12;
    e.lengthText = QStringLiteral("1");
    e.unitIndex = 1;
    e.firstPayment = QDate(2024, 4, 1);
    return e;
}

// A 36-month lease at 15 cents over 10,000 a year from a 1,000 reading, at 300 a month after a
// 2,000 reduction; against 12,000 a year driven it projects 6,000 over.
LeaseEntry leaseEntry() {
    LeaseEntry e;
    e.monthsText = QStringLiteral("36");
    e.start = QDate(2025, 1, 1); // not started yet
    e.centsText = QStringLiteral("15");
    e.startReading = 1000;
    e.yearlyAllowance = 10000;
    e.monthly = dollars(300);
    e.capCostReduction = dollars(2000);
    return e;
}

class LoanLeaseStore : public ::testing::Test {
protected:
    TempDataFolder folder;
    FixedClock clock{Today};
    // ReadVehicleDistance returns COR as the odometer and MilesDrivenPerYr as the yearly distance.
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("Make"), QStringLiteral("Ford")},
                                    {QStringLiteral("Model"), QStringLiteral("Focus")},
                                    {QStringLiteral("COR"), 20000},
                                    {QStringLiteral("MilesDrivenPerYr"), 12000}});
    Database& db() { return folder.database(); }
    QVariantMap loanRow() {
        return folder.rowOf(QStringLiteral("vloan"), QStringLiteral("VehRecKey"), vehicle);
    }
    QVariantMap leaseRow() {
        return folder.rowOf(QStringLiteral("vehlease"), QStringLiteral("VRecKey"), vehicle);
    }
    // The vehicle's row as SQLite holds it, each column quoted with its type
    // (12 an integer, 12.0 a real, '12' a text), "|" between them; empty when
    // there is none.
    QString storedRow(const QString& table, const QString& keyColumn, const QStringList& columns) {
        // Each column goes through SQLite's quote(), which turns NULL into the text NULL, so the
        // || chain still yields one string instead of collapsing to NULL.
        QStringList quoted;
        for (const QString& column : columns)
            quoted << QStringLiteral("quote(%1)").arg(column);
        Query q(db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :Key")
                          .arg(quoted.join(QStringLiteral(" || '|' || ")), table, keyColumn));
        // The key is bound as a parameter, while the table and column names are formatted into the
        // statement.
        q.setInteger(QStringLiteral("Key"), vehicle);
        q.open();
        // No row gives an empty string, which is what the blank-lease cases expect.
        return q.eof() ? QString() : q.field(0).asString();
    }
    // Rows the vehicle had before the save, with a value in every column.
    void insertStoredLoan() {
        // Values differ from loanEntry's so a kept column is easy to see: 7.5 against 12, 36
        // against 1, unit 0 against 1, 2020-02-01 against 2024-04-01.
        folder.insertRow(QStringLiteral("vloan"),
                         {{QStringLiteral("VehRecKey"), vehicle},
                          {QStringLiteral("LoanAmount"), 5000.0},
                          {QStringLiteral("InterestRate"), 7.5},
                          {QStringLiteral("LoanPymntFreq"), 1},
                          {QStringLiteral("LoanLength"), 36},
                          {QStringLiteral("LoanLengthUnit"), 0},
                          {QStringLiteral("FirstPymntDate"), QDate(2020, 2, 1)},
                          {QStringLiteral("LReminderOn"), true},
                          {QStringLiteral("LReminderDays"), 5},
                          {QStringLiteral("LenderCompany"), QStringLiteral("Old Bank")},
                          {QStringLiteral("LenderCompanyAddrID"), 3},
                          {QStringLiteral("LAccntNum"), QStringLiteral("OLD")},
                          {QStringLiteral("TodoID"), 9},
                          {QStringLiteral("EventID"), 8},
                          {QStringLiteral("AlarmID"), 7},
                          {QStringLiteral("LVehCost"), 20000.0},
                          {QStringLiteral("LDownPymnt"), 1000.0}});
    }
    void insertStoredLease() {
        // Likewise for the lease: 48 months, 25 cents, a 500 reading and 12,000 a year, against
        // the entry's 36, 15, 1,000 and 10,000.
        folder.insertRow(QStringLiteral("vehlease"),
                         {{QStringLiteral("VRecKey"), vehicle},
                          {QStringLiteral("LeaseMons"), 48},
                          {QStringLiteral("StartDate"), QDate(2021, 6, 1)},
                          {QStringLiteral("CentsPerMi"), 25},
                          {QStringLiteral("StartMi"), 500},
                          {QStringLiteral("YearlyMiAllowed"), 12000},
                          {QStringLiteral("LessorCompany"), QStringLiteral("Old Lessor")},
                          {QStringLiteral("AddrID"), 6},
                          {QStringLiteral("AccntNum"), QStringLiteral("OLD")},
                          {QStringLiteral("MonthlyLeaseAmount"), 410.0},
                          {QStringLiteral("CapCostRed"), 1500.0}});
    }
};

// One save of the table below: the entry, whether the vehicle had a row
// before, and the row stored after (as storedRow gives it).
template <typename Entry> struct StoredCase {
    // Shown through SCOPED_TRACE when a case fails.
    const char* name;
    // Whether the fixture's earlier row is inserted before the save.
    bool rowBefore;
    // Applied to loanEntry() or leaseEntry() before the save.
    std::function<void(Entry&)> change;
    // The row storedRow should give after the save; empty when no row may exist.
    QString stored;
};

// Column order of the expected strings in LoanEntriesAsStored, so changing it means rewriting
// every one of them.
const QStringList StoredLoanColumns = {
    QStringLiteral("LoanAmount"),     QStringLiteral("InterestRate"),
    QStringLiteral("LoanPymntFreq"),  QStringLiteral("LoanLength"),
    QStringLiteral("LoanLengthUnit"), QStringLiteral("FirstPymntDate"),
    QStringLiteral("LReminderOn"),    QStringLiteral("LReminderDays"),
    QStringLiteral("LenderCompany"),  QStringLiteral("LenderCompanyAddrID"),
    QStringLiteral("LAccntNum"),      QStringLiteral("TodoID"),
    QStringLiteral("EventID"),        QStringLiteral("AlarmID"),
    QStringLiteral("LVehCost"),       QStringLiteral("LDownPymnt")};

const QStringList StoredLeaseColumns = {QStringLiteral("LeaseMons"),
                                        QStringLiteral("StartDate"),
                                        QStringLiteral("CentsPerMi"),
                                        QStringLiteral("StartMi"),
                                        QStringLiteral("YearlyMiAllowed"),
                                        QStringLiteral("LessorCompany"),
                                        QStringLiteral("AddrID"),
                                        QStringLiteral("AccntNum"),
                                        QStringLiteral("MonthlyLeaseAmount"),
                                        QStringLiteral("CapCostRed")};

} // namespace

// ---- Checks -----------------------------------------------------------------------------

TEST(LoanChecks, ScheduleNeedsEveryTermInOrder) {
    // A missing term asks for it with the first suffix, a malformed one asks for correction with
    // the second.
    const QString before =
        QStringLiteral(" before calculating or printing loan amortization schedule.");
    const QString correction = QStringLiteral(
        "  Please make correction before calculating or printing loan amortization schedule.");
    // Each case breaks one term of the valid loan and names the field and the message expected;
    // the order follows the test's name. A unit index of -1 reports on the unit but uses the
    // length message.
    const std::vector<EntryCase<LoanEntry, LoanField>> cases = {
        {[](LoanEntry& e) { e.amountText = QStringLiteral("  "); }, LoanField::Amount,
         QStringLiteral("Please enter loan amount") + before},
        {[](LoanEntry& e) { e.amount = Money(); }, LoanField::Amount,
         QStringLiteral("Loan amount is not valid.") + correction},
        {[](LoanEntry& e) { e.rate = 0; }, LoanField::Rate,
         QStringLiteral("Please enter interest rate") + before},
        {[](LoanEntry& e) { e.rateValid = false; }, LoanField::Rate,
         QStringLiteral("Interest rate is not valid.") + correction},
        {[](LoanEntry& e) { e.lengthText.clear(); }, LoanField::Length,
         QStringLiteral("Please enter loan length") + before},
        {[](LoanEntry& e) { e.lengthText = QStringLiteral("0"); }, LoanField::Length,
         QStringLiteral("Loan length is not valid.") + correction},
        {[](LoanEntry& e) { e.unitIndex = -1; }, LoanField::Unit,
         QStringLiteral("Loan length is not valid.") + correction},
        {[](LoanEntry& e) { e.firstPayment = QDate(); }, LoanField::FirstPayment,
         QStringLiteral("Please enter first payment date") + before},
        {[](LoanEntry& e) { e.firstPaymentValid = false; }, LoanField::FirstPayment,
         QStringLiteral("First payment date is not valid.") + correction},
    };
    ExpectEntryProblems(loanEntry(), cases, [](const LoanEntry& e) { return CheckLoanInput(e); });
}

TEST(LoanChecks, SaveLetsEmptyFieldsPass) {
    // An entry with nothing typed passes the save check, because empty fields may be saved and
    // only malformed ones are refused.
    LoanEntry empty;
    empty.unitIndex = 1;
    EXPECT_FALSE(CheckLoanSave(empty));
    const std::vector<EntryCase<LoanEntry, LoanField>> cases = {
        {[](LoanEntry& e) { e.amountText = QStringLiteral("0"); }, LoanField::Amount,
         QStringLiteral("Loan amount is not valid.  Please make correction.")},
        {[](LoanEntry& e) {
             // Both the text and the value are set, so the refusal is for the negative amount and
             // not for a mismatch between them.
             e.downPaymentText = QStringLiteral("-5");
             e.downPayment = dollars(-5);
         },
         LoanField::DownPayment,
         QStringLiteral("Down Payment is not valid.  Please make correction.")},
        {[](LoanEntry& e) { e.rateValid = false; }, LoanField::Rate,
         QStringLiteral("Interest rate is not valid.  Please make correction.")},
        {[](LoanEntry& e) { e.lengthText = QStringLiteral("two"); }, LoanField::Length,
         QStringLiteral("Loan length is not valid.  Please make correction.")},
        {[](LoanEntry& e) { e.firstPaymentValid = false; }, LoanField::FirstPayment,
         QStringLiteral("Date of first payment is not valid.  Please make correction.")},
        {[](LoanEntry& e) {
             // The days text is only checked while the reminder is on.
             e.reminderOn = true;
             e.reminderDaysText = QStringLiteral("x");
         },
         LoanField::ReminderDays,
         QStringLiteral("Number of days for reminder is not valid.  Please make correction.")},
    };
    ExpectEntryProblems(empty, cases, [](const LoanEntry& e) { return CheckLoanSave(e); });
}

// An empty charge is refused, and so is one that is no whole number.
TEST(LeaseChecks, SaveRefusesACentsTextThatIsNoWholeNumber) {
    LeaseEntry e = leaseEntry();
    // Blanks around the number are accepted, and 0 and 999 pass this check.
    for (const char* text : {"0", "15", "999", " 7 "}) {
        e.centsText = QString::fromLatin1(text);
        EXPECT_FALSE(CheckLeaseSave(e)) << text;
    }
    for (const char* text : {"", " ", "1.5", "abc", "-3"}) {
        e.centsText = QString::fromLatin1(text);
        const auto problem = CheckLeaseSave(e);
        ASSERT_TRUE(problem) << text;
        EXPECT_EQ(problem->field, LeaseField::Cents);
        EXPECT_EQ(problem->message,
                  QStringLiteral("Excess distance charge is not valid.  Please make correction."));
    }
}

TEST(LeaseChecks, SaveChecksInOrder) {
    // In check order, each case breaks one term of the valid lease, so the earlier checks have all
    // passed.
    const std::vector<EntryCase<LeaseEntry, LeaseField>> cases = {
        {[](LeaseEntry& e) { e.monthsText = QStringLiteral("0"); }, LeaseField::Months,
         QStringLiteral("Length of lease is not valid.  Please make correction.")},
        {[](LeaseEntry& e) { e.startValid = false; }, LeaseField::StartDate,
         QStringLiteral("Lease start date is not valid.  Please make correction.")},
        {[](LeaseEntry& e) { e.startReading = -1; }, LeaseField::StartReading,
         QStringLiteral("Odometer reading at start of lease is not valid.  Please correction.")},
        {[](LeaseEntry& e) { e.yearlyAllowance = -1; }, LeaseField::YearlyAllowance,
         QStringLiteral("Distance allowed annually is not valid.  Please make correction.")},
        {[](LeaseEntry& e) { e.monthly = dollars(-1); }, LeaseField::Monthly,
         QStringLiteral("Monthly lease amount is not valid.  Please make correction.")},
        {[](LeaseEntry& e) { e.capCostReduction = dollars(-1); }, LeaseField::CapCostReduction,
         QStringLiteral(
             "Capitalized cost reduction amount is not valid.  Please make correction.")},
    };
    ExpectEntryProblems(leaseEntry(), cases, [](const LeaseEntry& e) { return CheckLeaseSave(e); });
}

TEST(LeaseChecks, CalculationNeedsTheTerms) {
    // Unlike the save check, the calculation also refuses absent terms: an empty month or charge
    // text, no start date, or a zero reading or allowance each asks for the term first. A
    // malformed start date gives the shared date error text.
    const std::vector<EntryCase<LeaseEntry, LeaseField>> cases = {
        {[](LeaseEntry& e) { e.monthsText.clear(); }, LeaseField::Months,
         QStringLiteral("Please enter the length of the lease (months) first.")},
        {[](LeaseEntry& e) { e.start = QDate(); }, LeaseField::StartDate,
         QStringLiteral("Please enter lease start date first.")},
        {[](LeaseEntry& e) { e.startValid = false; }, LeaseField::StartDate, DateEntryErrorText()},
        {[](LeaseEntry& e) { e.centsText.clear(); }, LeaseField::Cents,
         QStringLiteral("Please enter the excess distance charge first.")},
        {[](LeaseEntry& e) { e.startReading = 0; }, LeaseField::StartReading,
         QStringLiteral("Please enter odometer reading at start of lease first.")},
        {[](LeaseEntry& e) { e.yearlyAllowance = 0; }, LeaseField::YearlyAllowance,
         QStringLiteral("Please enter distance allowed annually first.")},
        {[](LeaseEntry& e) { e.capCostReduction = dollars(-1); }, LeaseField::CapCostReduction,
         QStringLiteral(
             "The capitalized cost reduction amount is not valid.  Please make correction.")},
    };
    ExpectEntryProblems(leaseEntry(), cases,
                        [](const LeaseEntry& e) { return CheckLeaseCalculation(e); });
    // A zero reduction passes the check but is flagged on its own, so the dialog can ask about it
    // and still go on.
    LeaseEntry zero = leaseEntry();
    zero.capCostReduction = Money();
    EXPECT_FALSE(CheckLeaseCalculation(zero));
    EXPECT_TRUE(CapCostReductionIsZero(zero));
}

TEST(LeaseChecks, BlankLease) {
    LeaseEntry blank; // the page with nothing typed: the charge shows "0"
    EXPECT_TRUE(LeaseIsBlank(blank));
    blank.lessor = QStringLiteral("Lessor"); // names alone are no lease
    blank.accountNumber = QStringLiteral("77");
    EXPECT_TRUE(LeaseIsBlank(blank));
    // Anything else typed is a lease, even when it cannot be saved as typed.
    const std::function<void(LeaseEntry&)> entered[] = {
        [](LeaseEntry& e) { e.monthsText = QStringLiteral("36"); },
        [](LeaseEntry& e) { e.start = QDate(2024, 1, 1); },
        [](LeaseEntry& e) { e.startValid = false; },
        [](LeaseEntry& e) { e.centsText = QStringLiteral("5"); },
        [](LeaseEntry& e) { e.centsText.clear(); },
        [](LeaseEntry& e) { e.startReading = 1; },
        [](LeaseEntry& e) { e.yearlyAllowance = 1; },
        [](LeaseEntry& e) { e.monthly = dollars(1); },
        [](LeaseEntry& e) { e.capCostReduction = dollars(0.01); },
    };
    // Clearing the charge counts as entering something because a blank lease holds "0" there; so
    // do a start date typed wrong and a single cent of reduction.
    for (const auto& enter : entered) {
        LeaseEntry lease = blank;
        enter(lease);
        EXPECT_FALSE(LeaseIsBlank(lease));
    }
}

// ---- Projection -------------------------------------------------------------------------

// Not yet started, or ended: from the start reading at the vehicle's rate.
TEST(LeaseProjection, FromTheStartReadingOutsideTheLease) {
    // Odometer 20,000, driven 12,000 a year.
    const VehicleDistance vehicle{20000, 12000};
    // One lease not yet started and one that ended in 2023; both project 36 months from the 1,000
    // start reading: 1,000 + 3 × 12,000 = 37,000 driven against 1,000 + 3 × 10,000 = 31,000
    // allowed.
    for (const QDate& start : {QDate(2025, 1, 1), QDate(2020, 1, 1)}) {
        LeaseEntry e = leaseEntry();
        e.start = start;
        const auto p = ProjectLease(e, vehicle, Today);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->odometerAtEnd, 37000);
        EXPECT_EQ(p->allowedAtEnd, 31000);
        EXPECT_EQ(p->excess, 6000);
        EXPECT_EQ(p->excessCharge, dollars(900)); // 6,000 × 15 cents
        // 10,800 in payments, the 2,000 reduction and 900 for the excess: 13,700.
        EXPECT_EQ(p->totalCost, dollars(300 * 36 + 2000 + 900));
    }
}

// Running: from today's reading, the days left at the vehicle's daily rate.
TEST(LeaseProjection, FromTodaysReadingWhileRunning) {
    LeaseEntry e = leaseEntry();
    e.start = QDate(2023, 3, 15); // ends 2026-03-15, 730 days from today
    e.monthsText = QStringLiteral("36");
    // 36,500 a year is 100 a day, so 730 days add 73,000 to today's 20,000.
    const auto p = ProjectLease(e, {20000, 36500}, Today);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->odometerAtEnd, 20000 + 73000);
    // The lease ends today: still running, nothing left to drive.
    e.start = QDate(2021, 3, 15);
    // 2021-03-15 plus 36 months is Today itself.
    EXPECT_EQ(ProjectLease(e, {20000, 36500}, Today)->odometerAtEnd, 20000);
}

TEST(LeaseProjection, NoChargeWithoutExcess) {
    LeaseEntry e = leaseEntry();
    e.yearlyAllowance = 15000; // allowed 46,000, driven to 37,000
    const auto p = ProjectLease(e, {20000, 12000}, Today);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->excess, -9000);
    EXPECT_EQ(p->excessCharge, Money());
    EXPECT_EQ(p->totalCost, dollars(300 * 36 + 2000));
    e.yearlyAllowance = 12000; // exactly at the allowance
    // 1,000 + 3 × 12,000 = 37,000 is both the reading and the allowance, so the excess is 0 with
    // no charge.
    EXPECT_EQ(ProjectLease(e, {20000, 12000}, Today)->excess, 0);
    EXPECT_EQ(ProjectLease(e, {20000, 12000}, Today)->excessCharge, Money());
}

TEST(LeaseProjection, NothingWithoutTheTerms) {
    // Any term the projection cannot read gives no projection at all instead of figures.
    const std::function<void(LeaseEntry&)> changes[] = {
        [](LeaseEntry& e) { e.monthsText = QStringLiteral("x"); },
        [](LeaseEntry& e) { e.centsText = QStringLiteral("1.5"); },
        [](LeaseEntry& e) { e.yearlyAllowance = 0; },
        [](LeaseEntry& e) { e.startReading = -1; },
        [](LeaseEntry& e) { e.start = QDate(); },
        [](LeaseEntry& e) { e.startValid = false; },
    };
    for (const auto& change : changes) {
        LeaseEntry e = leaseEntry();
        change(e);
        EXPECT_FALSE(ProjectLease(e, {20000, 12000}, Today));
    }
}

// ---- Store ------------------------------------------------------------------------------

TEST_F(LoanLeaseStore, NothingStoredLoadsNothing) {
    // The outer result tells whether the read worked and the inner value holds the record; with no
    // row the read succeeds with an empty record.
    const auto loan = LoadLoan(db(), vehicle);
    ASSERT_TRUE(loan);
    EXPECT_FALSE(loan.value());
    const auto lease = LoadLease(db(), vehicle);
    ASSERT_TRUE(lease);
    EXPECT_FALSE(lease.value());
    // The distance comes from the vehicle row, which every vehicle has.
    const auto distance = ReadVehicleDistance(db(), vehicle);
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance.value().odometer, 20000);
    EXPECT_EQ(distance.value().perYear, 12000);
}

TEST_F(LoanLeaseStore, LoanRoundTripKeepsTheRatesDecimals) {
    LoanEntry e = loanEntry();
    e.rate = 10.125L;
    e.downPayment = dollars(1500.5);
    // Blanks around lender and account number are trimmed on save.
    e.lender = QStringLiteral("  First Bank ");
    e.accountNumber = QStringLiteral(" 12-34 ");
    ASSERT_TRUE(SaveLoanLease(db(), vehicle, e, LeaseEntry{}));
    const QVariantMap row = loanRow();
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("InterestRate")).toDouble(), 10.125);
    EXPECT_EQ(row.value(QStringLiteral("LenderCompany")).toString(), QStringLiteral("First Bank"));
    EXPECT_EQ(row.value(QStringLiteral("LenderCompanyAddrID")).toInt(), -1);
    EXPECT_EQ(row.value(QStringLiteral("TodoID")).toInt(), 0);

    const auto loaded = LoadLoan(db(), vehicle);
    ASSERT_TRUE(loaded && loaded.value());
    const LoanRecord& r = *loaded.value();
    EXPECT_EQ(r.rate, 10.125);
    EXPECT_EQ(r.amount, dollars(10000));
    EXPECT_EQ(r.downPayment, dollars(1500.5));
    EXPECT_EQ(r.length, 1);
    EXPECT_EQ(r.unitIndex, 1);
    EXPECT_EQ(r.lender, QStringLiteral("First Bank"));
    EXPECT_EQ(r.accountNumber, QStringLiteral("12-34"));
    EXPECT_EQ(r.firstPayment, QDate(2024, 4, 1));
    // The loaded record reports 10 reminder days although the entry set none.
    EXPECT_EQ(r.reminderDays, 10);
    EXPECT_EQ(folder.countRows(QStringLiteral("vehlease")), 0); // a blank lease writes nothing
}

TEST_F(LoanLeaseStore, ValuesLeftEmptyKeepWhatTheRowHeld) {
    // The first save writes full rows; the second passes values the save leaves unwritten.
    ASSERT_TRUE(SaveLoanLease(db(), vehicle, loanEntry(), leaseEntry()));
    LoanEntry loan = loanEntry();
    loan.rateValid = false;
    loan.lengthText = QStringLiteral("x");
    loan.firstPayment = QDate();
    loan.lenderAddrId = 7;
    LeaseEntry lease = leaseEntry();
    lease.centsText = QStringLiteral("0"); // "0" is not written
    lease.startReading = 0;
    lease.monthly = Money();
    ASSERT_TRUE(SaveLoanLease(db(), vehicle, loan, lease));
    // The second save updates the vehicle's row instead of adding one.
    EXPECT_EQ(folder.countRows(QStringLiteral("vloan")), 1);
    const QVariantMap l = loanRow();
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("InterestRate")).toDouble(), 12);
    EXPECT_EQ(l.value(QStringLiteral("LoanLength")).toInt(), 1);
    EXPECT_EQ(l.value(QStringLiteral("FirstPymntDate")).toString(), QStringLiteral("2024-04-01"));
    // A key given in the entry replaces the stored one.
    EXPECT_EQ(l.value(QStringLiteral("LenderCompanyAddrID")).toInt(), 7);
    const QVariantMap r = leaseRow();
    // A charge of "0", a zero reading and no monthly amount leave the 15, 1,000 and 300 saved
    // before.
    EXPECT_EQ(r.value(QStringLiteral("CentsPerMi")).toInt(), 15);
    EXPECT_EQ(r.value(QStringLiteral("StartMi")).toInt(), 1000);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("MonthlyLeaseAmount")).toDouble(), 300);
}

// The lessor's address link comes back with the lease, so saving it again keeps it.
TEST_F(LoanLeaseStore, LessorLinkSurvivesLoadAndSave) {
    LeaseEntry lease = leaseEntry();
    lease.lessor = QStringLiteral("Lease Co");
    lease.lessorAddrId = 42;
    // An empty loan entry alongside a lease that is not blank, so a lease row is written.
    ASSERT_TRUE(SaveLoanLease(db(), vehicle, LoanEntry{}, lease));
    const auto loaded = LoadLease(db(), vehicle);
    ASSERT_TRUE(loaded && loaded.value());
    const LeaseRecord& r = *loaded.value();
    EXPECT_EQ(r.lessorAddrId, 42);
    EXPECT_EQ(r.lessor, QStringLiteral("Lease Co"));
    EXPECT_EQ(r.monthsText, QStringLiteral("36"));
    EXPECT_EQ(r.centsText, QStringLiteral("15"));
    EXPECT_EQ(r.startReading, 1000);
    EXPECT_EQ(r.capCostReduction, dollars(2000));

    LeaseEntry again = leaseEntry();
    again.lessor = r.lessor;
    again.lessorAddrId = r.lessorAddrId;
    // Saving again with the loaded name and key keeps AddrID.
    ASSERT_TRUE(SaveLoanLease(db(), vehicle, LoanEntry{}, again));
    EXPECT_EQ(leaseRow().value(QStringLiteral("AddrID")).toInt(), 42);
}

TEST_F(LoanLeaseStore, AFailedSaveNamesThePartAndWritesNothing) {
    // With the lease table gone the save fails, naming the lease part and the folder path, and no
    // loan row is left behind either.
    folder.runSql(QStringLiteral("DROP TABLE vehlease"));
    const auto saved = SaveLoanLease(db(), vehicle, loanEntry(), leaseEntry());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.failure().text,
              QStringLiteral("Attempt to update lease info failed.  Likely cause of problem:  "
                             "Files corruption in ") +
                  folder.path() + QStringLiteral("."));
    EXPECT_EQ(folder.countRows(QStringLiteral("vloan")), 0);
}

// Each entry as the page reads it, and exactly what its save stores: a value
// the page leaves empty keeps what the row held.
TEST_F(LoanLeaseStore, LoanEntriesAsStored) {
    const std::vector<StoredCase<LoanEntry>> cases = {
        {"typed in full", false,
         [](LoanEntry& e) {
             e.downPayment = dollars(1500.5);
             e.lender = QStringLiteral("  First Bank ");
             e.lenderAddrId = 4;
             e.accountNumber = QStringLiteral(" 12-34 ");
             e.reminderOn = true;
             e.reminderDaysText = QStringLiteral("15");
         },
         QStringLiteral("10000.0|12.0|NULL|1|1|'2024-04-01'|1|15|'First Bank'|4|'12-34'|0|0|0|NULL|"
                        "1500.5")},
        {"nothing typed", false, [](LoanEntry& e) { e = LoanEntry{}; },
         QStringLiteral("0.0|0.0|NULL|NULL|NULL|NULL|0|NULL|''|-1|''|0|0|0|NULL|0.0")},
        {"nothing typed over a row", true, [](LoanEntry& e) { e = LoanEntry{}; },
         QStringLiteral("0.0|0.0|1|36|0|'2020-02-01'|0|5|''|-1|''|0|0|0|20000.0|0.0")},
        {"values not written keep the row's", true,
         [](LoanEntry& e) {
             // A malformed rate, length, unit and date and an empty days text each keep the row's
             // value, while the reminder flag itself is still written as on.
             e.rateValid = false;
             e.lengthText = QStringLiteral("x");
             e.unitIndex = -1;
             e.firstPaymentValid = false;
             e.reminderOn = true;
             e.reminderDaysText = QString();
         },
         QStringLiteral("10000.0|7.5|1|36|0|'2020-02-01'|1|5|''|-1|''|0|0|0|20000.0|0.0")},
        {"reminder off leaves its days", true,
         [](LoanEntry& e) { e.reminderDaysText = QStringLiteral("20"); },
         QStringLiteral("10000.0|12.0|1|1|1|'2024-04-01'|0|5|''|-1|''|0|0|0|20000.0|0.0")},
        {"figures to cents, a length with blanks", false,
         [](LoanEntry& e) {
             // 1,234.565 is stored as 1234.56, the down payment of -5 as -5.0, and the length text
             // " 7 " as 7.
             e.amount = dollars(1234.565);
             e.downPayment = dollars(-5);
             e.rate = 10.125L;
             e.lengthText = QStringLiteral(" 7 ");
             e.unitIndex = 0;
             e.lenderAddrId = 1;
         },
         QStringLiteral("1234.56|10.125|NULL|7|0|'2024-04-01'|0|NULL|''|1|''|0|0|0|NULL|-5.0")},
        {"a date of day 0 is none", true,
         [](LoanEntry& e) { e.firstPayment = QDate(1899, 12, 30); },
         QStringLiteral("10000.0|12.0|1|1|1|'2020-02-01'|0|5|''|-1|''|0|0|0|20000.0|0.0")},
    };
    // Each case starts from an empty table, adds the earlier row only when rowBefore is set, and
    // must leave exactly one row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.runSql(QStringLiteral("DELETE FROM vloan"));
        if (c.rowBefore)
            insertStoredLoan();
        LoanEntry e = loanEntry();
        c.change(e);
        ASSERT_TRUE(SaveLoanLease(db(), vehicle, e, LeaseEntry{}));
        EXPECT_EQ(folder.countRows(QStringLiteral("vloan")), 1);
        EXPECT_EQ(
            storedRow(QStringLiteral("vloan"), QStringLiteral("VehRecKey"), StoredLoanColumns),
            c.stored);
    }
}

TEST_F(LoanLeaseStore, LeaseEntriesAsStored) {
    // The earlier lease row as storedRow gives it; a blank entry or a lessor alone must leave it
    // whole.
    const QString rowBefore =
        QStringLiteral("48|'2021-06-01'|25|500|12000|'Old Lessor'|6|'OLD'|410.0|1500.0");
    const std::vector<StoredCase<LeaseEntry>> cases = {
        {"typed in full", false,
         [](LeaseEntry& e) {
             // Blanks around lessor and account number are trimmed.
             e.lessor = QStringLiteral(" Lease Co ");
             e.lessorAddrId = 42;
             e.accountNumber = QStringLiteral(" L-9 ");
         },
         QStringLiteral("36|'2025-01-01'|15|1000|10000|'Lease Co'|42|'L-9'|300.0|2000.0")},
        {"blank: no row", false, [](LeaseEntry& e) { e = LeaseEntry{}; }, QString()},
        {"blank: the row stays", true, [](LeaseEntry& e) { e = LeaseEntry{}; }, rowBefore},
        {"a lessor alone is blank", true,
         [](LeaseEntry& e) {
             e = LeaseEntry{};
             e.lessor = QStringLiteral("Lease Co");
         },
         rowBefore},
        {"values not written keep the row's", true,
         [](LeaseEntry& e) {
             // The malformed and negative values are not written, so those columns keep the row's,
             // while lessor, key and account are still written as '', 0 and ''.
             e = LeaseEntry{};
             e.monthsText = QStringLiteral("abc");
             e.startValid = false;
             e.startReading = -5;
             e.monthly = dollars(-1);
         },
         QStringLiteral("48|'2021-06-01'|25|500|12000|''|0|''|410.0|1500.0")},
        {"texts with blanks, a charge of 0", true,
         [](LeaseEntry& e) {
             // " 24 " is stored as 24. A charge of 0, an allowance of 0 and no reduction keep 25,
             // 12,000 and 1,500. 299.995 is stored as 300.0.
             e.monthsText = QStringLiteral(" 24 ");
             e.centsText = QStringLiteral("0");
             e.yearlyAllowance = 0;
             e.capCostReduction = Money();
             e.monthly = dollars(299.995);
         },
         QStringLiteral("24|'2025-01-01'|25|1000|12000|''|0|''|300.0|1500.0")},
        {"a charge that is no number", false,
         [](LeaseEntry& e) { e.centsText = QStringLiteral("1x"); },
         QStringLiteral("36|'2025-01-01'|NULL|1000|10000|''|0|''|300.0|2000.0")},
    };
    // A blank entry with no earlier row must leave none, and a charge such as 1x is stored as
    // NULL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.runSql(QStringLiteral("DELETE FROM vehlease"));
        if (c.rowBefore)
            insertStoredLease();
        LeaseEntry e = leaseEntry();
        c.change(e);
        ASSERT_TRUE(SaveLoanLease(db(), vehicle, LoanEntry{}, e));
        EXPECT_EQ(
            storedRow(QStringLiteral("vehlease"), QStringLiteral("VRecKey"), StoredLeaseColumns),
            c.stored);
    }
}

// ---- The printed schedule's table ---------------------------------------------------------

TEST_F(LoanLeaseStore, ScheduleTableHoldsTheLinesInOrder) {
    // The schedule of loanEntry(); row 0 is the opening balance line and row 2 the first payment
    // of 888.49, in the same order the table must keep.
    const LoanSchedule schedule = BuildLoanSchedule(LoanTermsOf(loanEntry()));
    ASSERT_TRUE(CreateLoanScheduleTable(db()));
    ASSERT_TRUE(FillLoanScheduleTable(db(), schedule));
    Query q(db(), QStringLiteral("SELECT * FROM vtmplas ORDER BY rowid"));
    q.open();
    ASSERT_EQ(q.recordCount(), schedule.rows.size());
    EXPECT_EQ(q.fieldNames(), (QStringList{QStringLiteral("DueDate"), QStringLiteral("No"),
                                           QStringLiteral("Amount"), QStringLiteral("Principal"),
                                           QStringLiteral("Interest"), QStringLiteral("Balance")}));
    EXPECT_EQ(q.field(QStringLiteral("DueDate")).asString(), QStringLiteral("Opening Balance"));
    // moveTo(2) reaches the third line, the first payment.
    q.moveTo(2);
    EXPECT_EQ(q.field(QStringLiteral("No")).asString(), QStringLiteral("1"));
    EXPECT_EQ(q.field(QStringLiteral("Amount")).asString(), QStringLiteral("$888.49"));
    q.close();
    // Filling again replaces the lines; a second printing makes the table anew.
    ASSERT_TRUE(FillLoanScheduleTable(db(), schedule));
    EXPECT_EQ(folder.countRows(LoanScheduleTable), schedule.rows.size());
    // Creating the table again leaves it empty, so a second printing starts from no lines.
    ASSERT_TRUE(CreateLoanScheduleTable(db()));
    EXPECT_EQ(folder.countRows(LoanScheduleTable), 0);
    DeleteLoanScheduleTable(db());
    EXPECT_FALSE(db().tableExists(LoanScheduleTable));
    // Dropping a table that no longer exists must pass quietly.
    DeleteLoanScheduleTable(db()); // nothing to drop
}

TEST_F(LoanLeaseStore, ScheduleTableFailuresCarryTheirCodes) {
    const LoanSchedule schedule = BuildLoanSchedule(LoanTermsOf(loanEntry()));
    // Filling without CreateLoanScheduleTable fails; the failure text names the folder path and
    // ends with an error code.
    const auto fill = FillLoanScheduleTable(db(), schedule); // no table made
    ASSERT_FALSE(fill);
    EXPECT_EQ(fill.failure().text,
              QStringLiteral("Cannot print loan info.  Likely cause of problem:  "
                             "insufficient disk space in ") +
                  folder.path() + QStringLiteral(".  Error code: 745."));
}
