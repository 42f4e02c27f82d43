/*
 * Computes a loan's monthly payment and builds its amortisation schedule as a list of typed rows:
 * payments, yearly and grand totals, and the closing down-payment lines. BuildLoanSchedule calls
 * paymentRow once for each month and feeds each row's balance into the next. It gathers totals in
 * Sums, which rounds them to cents only when a total row is made. LinesKeptTogether and
 * ScheduleTexts then read the finished row list.
 */
#include "vehicles/data/amortisation.h"

#include "platform/core/locale_provider.h"
#include "shell/data/date_helpers.h"

#include <cmath>

namespace mobrivex {

namespace {

// The monthly rate of a yearly percentage, as the old program took it:
// r × (1/1200), the constant in extended precision.
long double monthlyRate(long double ratePercent) {
    // Example: 6% a year gives 6 × (1/1200) = 0.005 a month.
    return ratePercent * (1.0L / 1200.0L);
}

// Running totals of the three payment columns. Each is rounded to cents once, when row() turns it
// into a line.
struct Sums {
    Money amount;
    Money principal;
    Money interest;

    void add(const ScheduleRow& row) {
        amount += row.amount;
        principal += row.principal;
        interest += row.interest;
    }
    void add(const Sums& other) {
        amount += other.amount;
        principal += other.principal;
        interest += other.interest;
    }
    // The number and the due date stay empty, so ScheduleTexts shows only the caption and the
    // money columns.
    ScheduleRow row(ScheduleRowKind kind, Money balance) const {
        return {kind,
                {},
                0,
                amount.roundedToCents(),
                principal.roundedToCents(),
                interest.roundedToCents(),
                balance};
    }
};

ScheduleRow blankRow() {
    return {};
}

// One payment: interest on the carried balance, the rest of the payment off
// the principal; the last payment takes up whatever balance is left.
ScheduleRow paymentRow(int number, int payments, const QDate& due, Money payment, Money balance,
                       long double rate) {
    // Example: a balance of 10,000.00 at 0.005 a month with a payment of 193.33 gives interest
    // 50.00, principal 143.33 and a new balance of 9,856.67.
    const long double interest = balance.toLongDouble() * rate;
    long double principal = payment.toLongDouble() - interest;
    long double left = balance.toLongDouble() - principal;
    // Carrying a cent-rounded balance leaves a small remainder at the last payment. Folding it
    // into the principal makes the final balance exactly 0, so the last amount can differ from the
    // regular payment.
    if (number == payments && left != 0) {
        principal += left;
        left = 0;
    }
    return {ScheduleRowKind::Payment,
            due,
            number,
            Money::centsOf(principal + interest),
            Money::centsOf(principal),
            Money::centsOf(interest),
            Money::centsOf(left)};
}

} // namespace

int LoanPaymentCount(int length, LoanLengthUnit unit) {
    return unit == LoanLengthUnit::Months ? length : length * 12;
}

Money LoanPayment(Money amount, long double ratePercent, int payments) {
    // No payments means a payment of 0, not a division by zero.
    if (payments <= 0)
        return {};
    const long double p = amount.toLongDouble();
    const long double i = monthlyRate(ratePercent);
    // A zero rate would make q − 1 zero, so the amount is spread evenly instead: 1,200.00 over 12
    // payments is 100.00.
    if (i == 0)
        return Money::centsOf(p / payments);
    // Example: 10,000 at 6% over 60 payments gives q = 1.005^60 ≈ 1.34885, so the payment is
    // 10,000 × 0.005 × 1.34885 / 0.34885 ≈ 193.33.
    const long double q = std::pow(1.0L + i, static_cast<long double>(payments));
    return Money::centsOf(p * i * q / (q - 1));
}

LoanSchedule BuildLoanSchedule(const LoanTerms& terms) {
    LoanSchedule schedule;
    const int payments = LoanPaymentCount(terms.length, terms.unit);
    const long double rate = monthlyRate(terms.ratePercent);
    schedule.payment = LoanPayment(terms.amount, terms.ratePercent, payments);

    ScheduleRow opening;
    opening.kind = ScheduleRowKind::OpeningBalance;
    opening.balance = terms.amount;
    schedule.rows << opening << blankRow();

    Sums year;
    Sums grand;
    Money balance = terms.amount;
    QDate due = terms.firstPayment;
    // The loop stops early once the balance is no longer above 0. With a count of 0 or less it
    // never runs, and only the opening, grand-total and closing lines are made.
    for (int k = 1; balance > Money() && k <= payments; ++k) {
        const ScheduleRow payment = paymentRow(k, payments, due, schedule.payment, balance, rate);
        balance = payment.balance;
        year.add(payment);
        schedule.rows << payment;
        schedule.lastPaymentDate = due;
        // Each date from the one before: a day lost to a short month stays lost.
        due = AddMonths(1, due);
        // A year's block closes when the next due date falls in another calendar year, or at the
        // last payment. For example, a payment due 15 December is followed by a Year End Total
        // because the next one is due 15 January.
        if (due.year() != payment.due.year() || k >= payments) {
            grand.add(year);
            schedule.rows << year.row(ScheduleRowKind::YearEndTotal, balance) << blankRow();
            // Resets the totals so the next year starts from 0.
            year = {};
        }
    }

    schedule.rows << grand.row(ScheduleRowKind::GrandTotal, balance) << blankRow();
    ScheduleRow including;
    including.kind = ScheduleRowKind::TotalIncluding;
    ScheduleRow down;
    down.kind = ScheduleRowKind::DownPayment;
    // The down-payment line carries the down payment plus the sum of all payments. The Total
    // Including line before it holds only its caption.
    down.amount = terms.downPayment + grand.amount.roundedToCents();
    schedule.rows << including << down;
    schedule.totalInterest = grand.interest.roundedToCents();
    return schedule;
}

QHash<int, int> LinesKeptTogether(const QList<ScheduleRow>& rows) {
    QHash<int, int> kept;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).kind != ScheduleRowKind::Payment)
            continue;
        // The totals after the payment, blank lines between them included.
        int last = i;
        // Trailing blanks are skipped, so the count ends at the last total line. A December
        // payment followed by its Year End Total and a blank gives 2 lines; the last payment, with
        // its year total, grand total and two closing lines, gives 7.
        for (int j = i + 1; j < rows.size() && rows.at(j).kind != ScheduleRowKind::Payment; ++j) {
            if (rows.at(j).kind != ScheduleRowKind::Blank)
                last = j;
        }
        // A payment followed directly by another payment gets no entry.
        if (last > i)
            kept.insert(rows.at(i).number, last - i + 1);
    }
    return kept;
}

ScheduleRowTexts ScheduleTexts(const ScheduleRow& row, ScheduleTarget target) {
    ScheduleRowTexts texts;
    // Fills the caption and the three money columns that every total-bearing kind shares.
    const auto totals = [&](const QString& caption) {
        texts.dueDate = caption;
        texts.amount = currencyText(row.amount);
        texts.principal = currencyText(row.principal);
        texts.interest = currencyText(row.interest);
    };
    switch (row.kind) {
    case ScheduleRowKind::Blank:
        break;
    case ScheduleRowKind::OpeningBalance:
        texts.dueDate = QStringLiteral("Opening Balance");
        texts.balance = currencyText(row.balance);
        break;
    case ScheduleRowKind::Payment:
        totals(shortDateText(row.due));
        texts.number = QString::number(row.number);
        texts.balance = currencyText(row.balance);
        break;
    case ScheduleRowKind::YearEndTotal:
        totals(QStringLiteral("Year End Total"));
        texts.balance = currencyText(row.balance);
        break;
    case ScheduleRowKind::GrandTotal:
        totals(QStringLiteral("Grand Total"));
        // The grand total's balance appears only in the list; the printed table leaves it empty.
        if (target == ScheduleTarget::List)
            texts.balance = currencyText(row.balance);
        break;
    case ScheduleRowKind::TotalIncluding:
        texts.dueDate = QStringLiteral("Total Including");
        break;
    case ScheduleRowKind::DownPayment:
        texts.dueDate = QStringLiteral("Down Payment");
        texts.amount = currencyText(row.amount);
        break;
    }
    return texts;
}

} // namespace mobrivex
