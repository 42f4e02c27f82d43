#pragma once

#include "platform/core/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace mobrivex {

// The loan length's unit, as the unit list's index and the vloan column hold it.
enum class LoanLengthUnit { Months = 0, Years = 1 };

// What the monthly payment and the schedule depend on.
struct LoanTerms {
    Money amount;
    long double ratePercent = 0; // yearly
    int length = 0;
    LoanLengthUnit unit = LoanLengthUnit::Years;
    QDate firstPayment;
    Money downPayment; // enters only the "Total Including Down Payment" line
};

// The number of monthly payments.
int LoanPaymentCount(int length, LoanLengthUnit unit);

// The monthly payment P × i × q / (q − 1) with i the monthly rate and q =
// (1 + i)^n, taken to cents; with no interest the amount spread evenly.
Money LoanPayment(Money amount, long double ratePercent, int payments);

enum class ScheduleRowKind {
    OpeningBalance,
    Blank,
    Payment,
    YearEndTotal,
    GrandTotal,
    TotalIncluding,
    DownPayment,
};

// One line of the schedule. A payment has its due date and number; the
// money columns a kind does not use stay 0 and are shown empty.
struct ScheduleRow {
    ScheduleRowKind kind = ScheduleRowKind::Blank;
    QDate due;
    int number = 0;
    Money amount;
    Money principal;
    Money interest;
    Money balance;
};

struct LoanSchedule {
    Money payment;
    QList<ScheduleRow> rows;
    Money totalInterest;
    QDate lastPaymentDate;
};

// The schedule in the order the lines are shown: the opening balance, each
// payment (every value taken to cents, the rounded balance carried on, the
// last payment taking up what is left), a year-end total after the last
// payment of each calendar year and after the last payment, the grand total
// and the total including the down payment.
LoanSchedule BuildLoanSchedule(const LoanTerms& terms);

// What a printed schedule keeps on one page: a year's totals (and after the
// last payment the grand totals) stand with the payment before them. By the
// number of each payment that totals follow, the lines from it through the
// last total after it.
QHash<int, int> LinesKeptTogether(const QList<ScheduleRow>& rows);

// The texts of a line: the list shows the grand total's balance, the
// printed schedule (its scratch table) does not.
enum class ScheduleTarget { List, Table };
struct ScheduleRowTexts {
    QString dueDate;
    QString number;
    QString amount;
    QString principal;
    QString interest;
    QString balance;
};
ScheduleRowTexts ScheduleTexts(const ScheduleRow& row, ScheduleTarget target);

} // namespace mobrivex
