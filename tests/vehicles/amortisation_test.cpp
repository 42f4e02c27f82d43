/*
 * Checks the loan routines against hand-worked figures: the level monthly payment to the cent, the
 * payment count for a length in years or months, and the schedule BuildLoanSchedule lays out, with
 * its row kinds in order, year and grand totals, due dates, lines kept together and texts for the
 * list and the printed table. Two helpers build loan terms and pick one kind of row from a
 * schedule.
 */
#include "entry_checks.h"
#include "vehicles/data/amortisation.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using mobrivex::test::dollars;

namespace {

// Every other field keeps its default; the default first payment of 15 January 2024 puts twelve
// monthly payments in one calendar year.
LoanTerms terms(double amount, long double rate, int length, LoanLengthUnit unit,
                const QDate& first = QDate(2024, 1, 15)) {
    LoanTerms t;
    t.amount = dollars(amount);
    t.ratePercent = rate;
    t.length = length;
    t.unit = unit;
    t.firstPayment = first;
    return t;
}

// The schedule's rows of one kind in schedule order, so a test can read payments or totals without
// the opening, blank and total lines.
QList<ScheduleRow> rowsOf(const LoanSchedule& schedule, ScheduleRowKind kind) {
    QList<ScheduleRow> rows;
    for (const ScheduleRow& row : schedule.rows) {
        if (row.kind == kind)
            rows << row;
    }
    return rows;
}

} // namespace

TEST(LoanPayment, MonthlyPaymentTakenToCents) {
    struct Case {
        double amount;
        long double rate;
        int payments;
        double expected;
    } cases[] = {
        {10000, 12, 12, 888.49},     {20000, 6, 60, 386.66}, {25000, 4.5, 36, 743.67},
        {15000, 10.125, 48, 381.34}, {5000, 0.5, 6, 834.55}, {300000, 7.25, 360, 2046.53},
        {1200, 0, 12, 100.00}, // no interest: spread evenly
    };
    // At 0 % the amount is spread evenly: 1200 over 12 payments gives 100.00.
    for (const Case& c : cases)
        EXPECT_EQ(LoanPayment(dollars(c.amount), c.rate, c.payments), dollars(c.expected))
            << c.amount << " at " << static_cast<double>(c.rate) << " for " << c.payments;
    // A length of zero payments gives a zero payment.
    EXPECT_EQ(LoanPayment(dollars(1000), 5, 0), Money());
}

TEST(LoanPayment, LengthInYearsCountsTwelvePayments) {
    EXPECT_EQ(LoanPaymentCount(1, LoanLengthUnit::Years), 12);
    EXPECT_EQ(LoanPaymentCount(30, LoanLengthUnit::Years), 360);
    EXPECT_EQ(LoanPaymentCount(18, LoanLengthUnit::Months), 18);
}

// 10,000 at 12 % for a year: every payment 888.49 but the last, which takes
// up what is left; each value to cents, the rounded balance carried on.
TEST(LoanSchedule, OneYearLoanEndsAtZero) {
    // 12 % a year is 1 % a month: the first interest is 100.00, so 788.49 of 888.49 goes to
    // principal; the second is 1 % of 9211.51, 92.1151, rounded to 92.12, leaving 9211.51 - 796.37
    // = 8415.14.
    const LoanSchedule s = BuildLoanSchedule(terms(10000, 12, 1, LoanLengthUnit::Years));
    EXPECT_EQ(s.payment, dollars(888.49));
    const QList<ScheduleRow> payments = rowsOf(s, ScheduleRowKind::Payment);
    ASSERT_EQ(payments.size(), 12);
    EXPECT_EQ(payments.first().interest, dollars(100.00));
    EXPECT_EQ(payments.first().principal, dollars(788.49));
    EXPECT_EQ(payments.first().balance, dollars(9211.51));
    EXPECT_EQ(payments.at(1).interest, dollars(92.12));
    EXPECT_EQ(payments.at(1).balance, dollars(8415.14));
    // The last payment is the principal left, 879.67, plus its interest 8.80, so 888.47 rather
    // than the level 888.49.
    EXPECT_EQ(payments.last().amount, dollars(888.47));
    EXPECT_EQ(payments.last().principal, dollars(879.67));
    EXPECT_EQ(payments.last().interest, dollars(8.80));
    EXPECT_EQ(payments.last().balance, Money());
    EXPECT_EQ(s.totalInterest, dollars(661.86));
    EXPECT_EQ(s.lastPaymentDate, QDate(2024, 12, 15));

    const QList<ScheduleRow> grand = rowsOf(s, ScheduleRowKind::GrandTotal);
    ASSERT_EQ(grand.size(), 1);
    // The 10,000 lent plus the 661.86 of interest.
    EXPECT_EQ(grand.first().amount, dollars(10661.86));
    EXPECT_EQ(grand.first().principal, dollars(10000.00));
    EXPECT_EQ(grand.first().balance, Money());
}

TEST(LoanSchedule, LinesInTheOrderTheyAreShown) {
    // Three payments from November 2024: two fall in 2024 and one in 2025, so there are two
    // year-end totals, and the down payment adds the last line.
    LoanTerms t = terms(1000, 12, 3, LoanLengthUnit::Months, QDate(2024, 11, 1));
    t.downPayment = dollars(250);
    const LoanSchedule s = BuildLoanSchedule(t);
    using K = ScheduleRowKind;
    const QList<K> expected = {K::OpeningBalance, K::Blank,      K::Payment, K::Payment,
                               K::YearEndTotal,   K::Blank,      K::Payment, K::YearEndTotal,
                               K::Blank,          K::GrandTotal, K::Blank,   K::TotalIncluding,
                               K::DownPayment};
    QList<K> kinds;
    for (const ScheduleRow& row : s.rows)
        kinds << row.kind;
    EXPECT_EQ(kinds, expected);
    // The opening balance is the full amount, not lessened by the down payment; the last line adds
    // the down payment to the grand total.
    EXPECT_EQ(s.rows.first().balance, dollars(1000));
    const Money grandAmount = rowsOf(s, K::GrandTotal).first().amount;
    EXPECT_EQ(s.rows.last().amount, grandAmount + dollars(250));
}

// Over several calendar years the year rows add up to the grand total, and
// the last balance is 0.00.
TEST(LoanSchedule, YearRowsSumToTheGrandTotal) {
    struct Case {
        double amount;
        long double rate;
        int years;
        QDate first;
    } cases[] = {
        {25000, 4.5, 3, QDate(2024, 3, 1)},
        {15000, 10.125, 4, QDate(2023, 12, 31)},
        {300000, 7.25, 30, QDate(2025, 7, 10)},
    };
    // A start on 2023-12-31 leaves one payment in its first year, and thirty years from July 2025
    // span 31 calendar years, so partial years are summed too.
    for (const Case& c : cases) {
        const LoanSchedule s =
            BuildLoanSchedule(terms(c.amount, c.rate, c.years, LoanLengthUnit::Years, c.first));
        Money amount, principal, interest;
        for (const ScheduleRow& row : rowsOf(s, ScheduleRowKind::YearEndTotal)) {
            amount += row.amount;
            principal += row.principal;
            interest += row.interest;
        }
        const ScheduleRow grand = rowsOf(s, ScheduleRowKind::GrandTotal).first();
        EXPECT_EQ(grand.amount, amount) << c.amount;
        EXPECT_EQ(grand.principal, principal) << c.amount;
        EXPECT_EQ(grand.interest, interest) << c.amount;
        EXPECT_EQ(grand.principal, dollars(c.amount)) << c.amount;
        EXPECT_EQ(rowsOf(s, ScheduleRowKind::Payment).size(), c.years * 12) << c.amount;
        EXPECT_EQ(rowsOf(s, ScheduleRowKind::Payment).last().balance, Money()) << c.amount;
        EXPECT_EQ(s.totalInterest, grand.interest) << c.amount;
    }
}

// A first payment on the 31st: each date is a month after the one before, so
// the day lost to February stays lost.
// A year's total stands with the year's last payment; after the last
// payment the year's total, the grand total and the total including the down
// payment stand with it, the blank lines between them counted.
TEST(LoanSchedule, TotalsAreKeptWithThePaymentBeforeThem) {
    const LoanSchedule s =
        BuildLoanSchedule(terms(5000, 6, 14, LoanLengthUnit::Months, QDate(2024, 11, 1)));
    // Fourteen payments from November 2024 put two in 2024 and twelve in 2025, so the second is
    // the last of its year and the fourteenth the last of all; an empty schedule keeps nothing
    // together.
    EXPECT_EQ(LinesKeptTogether(s.rows), (QHash<int, int>{{2, 2}, {14, 7}}));
    EXPECT_EQ(LinesKeptTogether({}), (QHash<int, int>{}));
}

TEST(LoanSchedule, DueDatesDriftAfterAShortMonth) {
    const struct {
        QDate first;
        QList<QDate> dues;
    } cases[] = {
        {QDate(2023, 1, 31),
         {QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 28), QDate(2023, 4, 28)}},
        {QDate(2024, 1, 31),
         {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 29), QDate(2024, 4, 29)}},
    };
    for (const auto& c : cases) {
        // February 2023 ends on the 28th, so each later due date falls on the 28th; in the leap
        // year 2024 they fall on the 29th.
        const LoanSchedule s =
            BuildLoanSchedule(terms(4000, 6, 4, LoanLengthUnit::Months, c.first));
        QList<QDate> dues;
        for (const ScheduleRow& row : rowsOf(s, ScheduleRowKind::Payment))
            dues << row.due;
        EXPECT_EQ(dues, c.dues);
    }
}

TEST(LoanSchedule, TextsOfTheListAndOfThePrintedTable) {
    // One month at 12 % on 1,000: interest 10.00, so a single payment of 1,010.00.
    LoanTerms t = terms(1000, 12, 1, LoanLengthUnit::Months, QDate(2024, 5, 2));
    t.downPayment = dollars(100);
    const LoanSchedule s = BuildLoanSchedule(t);
    const auto texts = [&](int row, ScheduleTarget target) {
        return ScheduleTexts(s.rows.at(row), target);
    };

    EXPECT_EQ(texts(0, ScheduleTarget::List).dueDate, QStringLiteral("Opening Balance"));
    EXPECT_EQ(texts(0, ScheduleTarget::List).balance, QStringLiteral("$1,000.00"));
    EXPECT_TRUE(texts(0, ScheduleTarget::List).amount.isEmpty());

    const ScheduleRowTexts payment = texts(2, ScheduleTarget::Table);
    EXPECT_EQ(payment.dueDate, QStringLiteral("5/2/24"));
    EXPECT_EQ(payment.number, QStringLiteral("1"));
    EXPECT_EQ(payment.amount, QStringLiteral("$1,010.00"));
    EXPECT_EQ(payment.principal, QStringLiteral("$1,000.00"));
    EXPECT_EQ(payment.interest, QStringLiteral("$10.00"));
    EXPECT_EQ(payment.balance, QStringLiteral("$0.00"));

    // The last four rows are the grand total, a blank line, the total including the down payment
    // and the down payment line.
    const int grand = static_cast<int>(s.rows.size()) - 4;
    EXPECT_EQ(texts(grand, ScheduleTarget::List).dueDate, QStringLiteral("Grand Total"));
    EXPECT_EQ(texts(grand, ScheduleTarget::List).balance, QStringLiteral("$0.00"));
    // The printed table leaves the grand total's balance empty, while the list shows $0.00.
    EXPECT_TRUE(texts(grand, ScheduleTarget::Table).balance.isEmpty());
    EXPECT_EQ(texts(grand + 2, ScheduleTarget::Table).dueDate, QStringLiteral("Total Including"));
    const ScheduleRowTexts down = texts(grand + 3, ScheduleTarget::Table);
    EXPECT_EQ(down.dueDate, QStringLiteral("Down Payment"));
    EXPECT_EQ(down.amount, QStringLiteral("$1,110.00"));
    EXPECT_TRUE(down.balance.isEmpty());
}
