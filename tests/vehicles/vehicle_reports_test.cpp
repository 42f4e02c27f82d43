/*
 * Prints vehicle reports to PDF and checks their text as pdftotext extracts it. Covered are the
 * loan amortization schedule and its page breaks, the lease info sheet, paper size by locale, the
 * distance log and the expense record. Each fixture test writes its rows through the data
 * functions, opens the report's query, sets the captions the screen would set, and reads back the
 * printed text. The fixed clock makes the "Printed" footers predictable.
 */
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "report_fixture.h"
#include "test_support.h"
#include "vehicles/data/business_report_period.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"
#include "vehicles/data/loan_schedule_table.h"
#include "vehicles/printouts/business_reports.h"
#include "vehicles/printouts/lease_report.h"
#include "vehicles/printouts/loan_schedule_report.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The report printed to PDF, as pdftotext lays its text out, with runs of
// blanks made one so that the checks do not depend on column positions.
QString printed(TRpReport& report) {
    // The PdfOutput is made before Print and its file is read only afterwards. Progress display is
    // turned off before printing starts.
    PdfOutput output;
    report.ShowProgress = false;
    report.Print();
    // Collapsing every run of spaces and tabs to one space lets the expected strings below use
    // single spaces whatever the column gaps are.
    return PdfText(output.file)
        .replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
}

// Each test gets a fresh data folder and a clock fixed at 3/15/24 2:30 PM, the time the schedule
// footer prints. The vehicle member is initialized from folder, so folder must stay declared
// before it.
class VehicleReports : public ::testing::Test {
protected:
    TempDataFolder folder;
    // The loan schedule footer shows this time; the other reports print only the date.
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(14, 30))};
    int vehicle = folder.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("Make"), QStringLiteral("Ford")}});
    Database& db() { return folder.database(); }

    // Every trip starts at odometer 1000 and ends at 1000 plus the three distances. For example,
    // 40 + 10 + 10 ends at 1060, printed as "1,000 1,060".
    void trip(const QDate& date, int business, int commuter, int personal,
              const QString& purpose = QStringLiteral("Client visit")) {
        const int begin = 1000;
        const int end = begin + business + commuter + personal;
        ASSERT_TRUE(
            SaveTrip(db(), vehicle, -1, {date, purpose, begin, end, business, commuter, personal}));
    }
    // Builds the distance log the way the screen does: its query for the period in DistanceLogSort
    // order, then the vehicle and period captions, then printing.
    QString distanceLog(const PrintPeriod& period) {
        TFormBusinessReport form(OpenBusinessReportQuery(db(), BusinessReportKind::DistanceLog,
                                                         vehicle, period, DistanceLogSort())
                                     .value());
        form.LabelVehicle->SetCaption(QStringLiteral("Vehicle: Ford, "));
        form.LabelPeriod->SetCaption(PeriodCaption(period));
        return printed(form.Report());
    }
};

} // namespace

// 10,000.00 at 12% over one year, first paid 11/1/24. The first month's interest is 1% of 10,000 =
// 100.00, leaving 788.49 of the 888.49 payment for principal. November and December make the 2024
// year total of 2 × 888.49 = 1,776.98, and the final payment is trimmed to 888.47.
TEST_F(VehicleReports, LoanScheduleFromItsTable) {
    LoanTerms terms;
    terms.amount = Money::fromCents(1000000);
    terms.ratePercent = 12;
    terms.length = 1;
    terms.firstPayment = QDate(2024, 11, 1);
    const LoanSchedule schedule = BuildLoanSchedule(terms);
    // Here the table is created and filled in two steps; the next test uses MakeLoanScheduleTable
    // for both.
    ASSERT_TRUE(CreateLoanScheduleTable(db()));
    ASSERT_TRUE(FillLoanScheduleTable(db(), schedule));
    auto rows = OpenLoanScheduleRows(db());
    ASSERT_TRUE(rows);
    TFormLoanASRpt form(std::move(rows).value());
    form.LabelVehicle->SetCaption(QStringLiteral("Vehicle:     Blue car"));
    form.LabelDownPymnt->SetCaption(QStringLiteral("Down Payment: $500.00"));
    form.LabelLoanAmount->SetCaption(QStringLiteral("Loan Amount: $10,000.00"));
    form.LabelIntRate->SetCaption(QStringLiteral("Interest Rate: 12.000%"));
    // Each expected line is checked on its own, and the whole text is printed on a failure.
    const QString text = printed(form.Report());
    for (const char* expected :
         {"Loan Amortization Schedule", "Vehicle: Blue car", "Down Payment: $500.00",
          "Interest Rate: 12.000%", "Due Date No. Amount Principal Interest Balance",
          "Opening Balance $10,000.00", "11/1/24 1 $888.49 $788.49 $100.00 $9,211.51",
          "Year End Total $1,776.98", "10/1/25 12 $888.47 $879.67 $8.80 $0.00",
          "Grand Total $10,661.86 $10,000.00 $661.86", "Total Including", "Down Payment $10,661.86",
          "Printed 3/15/24 2:30:00 PM by Mobrivex", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << qPrintable(text);
}

// No page of the printed schedule begins with a total: a total that does not
// fit below the year's last payment takes that payment to the next page with
// it. Tried with lengths that put the page's end at every line near the end
// of the schedule, on A4 (British) and Letter (US) paper.
TEST_F(VehicleReports, NoPageOfTheLoanScheduleBeginsWithATotal) {
    // The optional leading space allows for an indent that collapsing has cut to one blank. Any of
    // these captions opening a page body is a failure.
    const QRegularExpression total(
        QStringLiteral("^ ?(Year End Total|Grand Total|Total Including|Down Payment)"));
    // A payment line starts with a date token followed by its payment number.
    const QRegularExpression payment(QStringLiteral("^ ?\\S+ \\d+ "));
    for (const char* locale : {"en_GB", "en_US"}) {
        const ScopedLocale scoped{QString::fromLatin1(locale)};
        // Lengths of 29 to 37 months of 18,500.00 at 3.25% move the page end across each line near
        // the schedule's close on both paper sizes.
        for (int months = 29; months <= 37; ++months) {
            SCOPED_TRACE(std::string(locale) + ", " + std::to_string(months) + " months");
            LoanTerms terms;
            terms.amount = Money::fromCents(1850000);
            terms.ratePercent = 3.25;
            terms.length = months;
            terms.unit = LoanLengthUnit::Months;
            terms.firstPayment = QDate(2024, 4, 1);
            const LoanSchedule schedule = BuildLoanSchedule(terms);
            // Builds this length's schedule table before the rows are opened for the form.
            ASSERT_TRUE(MakeLoanScheduleTable(db(), schedule));
            auto rows = OpenLoanScheduleRows(db());
            ASSERT_TRUE(rows);
            // Passing the keep-together rule from the schedule's rows is what moves a year's last
            // payment onto the next page with a total that would not fit.
            TFormLoanASRpt form(std::move(rows).value(), LinesKeptTogether(schedule.rows));
            // Pages are split on form feeds. Page 0 is skipped by the loop, since it opens with
            // the opening balance rather than a continuation.
            const QStringList pages = printed(form.Report()).split(QLatin1Char('\f'));
            ASSERT_GE(pages.size(), 2);
            for (int page = 1; page < pages.size(); ++page) {
                // The first line after the column headings.
                const QStringList lines = pages.at(page).split(QLatin1Char('\n'));
                const auto headings =
                    std::find_if(lines.begin(), lines.end(), [](const QString& line) {
                        return line.contains(QLatin1String("Due Date No. Amount"));
                    });
                // The text after the last form feed has no headings and is skipped.
                if (headings == lines.end())
                    continue; // the page the form feed ends with
                const auto body = std::find_if(headings + 1, lines.end(), [](const QString& line) {
                    return !line.trimmed().isEmpty();
                });
                // A page with nothing after its headings leaves first empty, which matches neither
                // pattern.
                const QString first = body == lines.end() ? QString() : *body;
                EXPECT_FALSE(total.match(first).hasMatch()) << "page " << page + 1 << "\n"
                                                            << qPrintable(pages.at(page));
                // On the page with the grand total, the body must open with a payment, which shows
                // the payment was carried over with the totals.
                if (pages.at(page).contains(QLatin1String("Grand Total"))) {
                    EXPECT_TRUE(payment.match(first).hasMatch()) << qPrintable(pages.at(page));
                }
            }
        }
    }
}

// The lease sheet takes its values from SetTexts, with no query, and each group heading still
// prints.
TEST(LeaseReport, PrintsItsGroupsWithoutADataset) {
    TFormLeaseInfoRpt form;
    LeaseReportTexts texts;
    texts.vehicle = QStringLiteral("Vehicle: Blue car");
    texts.length = QStringLiteral("36 months");
    texts.excessCharge = QStringLiteral("15 cents per mile");
    texts.startReading = QStringLiteral("1,000");
    texts.totalCost = QStringLiteral("$113,700.00");
    texts.lessor = QStringLiteral("Lease Co");
    form.SetTexts(texts);
    const QString text = printed(form.Report());
    for (const char* expected :
         {"Lease Info", "Vehicle: Blue car", "Terms", "Lease Length: 36 months",
          "Excess Distance Charge: 15 cents per mile",
          "Odometer Reading:", "At Start of Lease: 1,000", "Calculation",
          "At End Of Lease:", "Total cost of lease: $113,700.00", "Account Info",
          "Lessor Company: Lease Co", "Account Number:", "by Mobrivex"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << qPrintable(text);
}

// With no printer the forms laid out for Letter print on the locale's paper,
// keeping the printable width they were laid out for.
TEST(ReportPaper, FollowsTheLocaleWithNoPrinter) {
    // Each locale is paired with the paper name that pdftotext reports at the end of its page
    // size.
    const struct {
        const char* locale;
        const char* paper;
    } cases[] = {{"de_DE", "(A4)"},
                 {"fr_FR", "(A4)"},
                 {"en_GB", "(A4)"},
                 {"en_US", "(letter)"},
                 {"en_CA", "(letter)"}};
    for (const auto& c : cases) {
        const ScopedLocale locale(QString::fromLatin1(c.locale));
        TFormLeaseInfoRpt form;
        form.SetTexts({});
        const TRpPage& page = form.Report().Page;
        // Whatever the paper, the printable width stays Letter's 215.9 mm minus two 12.7 mm
        // margins, which is 190.5 mm.
        EXPECT_NEAR(page.Width() - page.LeftMargin() - page.RightMargin(), 215.9 - 2 * 12.7, 0.01)
            << c.locale;
        PdfOutput output;
        form.Report().ShowProgress = false;
        form.Report().Print();
        EXPECT_TRUE(PdfPageSize(output.file).endsWith(QLatin1String(c.paper)))
            << c.locale << ": " << qPrintable(PdfPageSize(output.file));
    }
}

// With default texts the labels still print, followed by empty values.
TEST(LeaseReport, EmptyLeasePrintsEmptyValues) {
    TFormLeaseInfoRpt form;
    form.SetTexts({});
    const QString text = printed(form.Report());
    EXPECT_TRUE(text.contains(QStringLiteral("Lease Length:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly Lease Amount:")));
}

// 70 business, 20 commuting and 10 personal of 100 traveled.
TEST_F(VehicleReports, DistanceLogTotalsAndShares) {
    trip(QDate(2024, 2, 1), 40, 10, 10);
    trip(QDate(2024, 2, 5), 30, 10, 0, QStringLiteral("Bank"));
    // This trip is dated 2023 and falls outside the period, so it adds nothing to the totals and
    // is never listed.
    trip(QDate(2023, 12, 5), 500, 0, 0); // before the period
    const QString text = distanceLog({QDate(2024, 1, 1), QDate(2024, 12, 31)});
    // Shares are each total over 100 traveled: 70/100 = 70%, 20%, 10%. "Cummuter" is the spelling
    // the report prints.
    for (const char* expected :
         {"Distance Log", "Vehicle: Ford,", "Period: 1/1/24 To 12/31/24", "Odometer Reading",
          "Distance Traveled", "Date Business Purpose Begin End Business Cummuter Personal",
          "2/1/24 Client visit 1,000 1,060 40 10 10", "2/5/24 Bank 1,000 1,040 30 10 0",
          "Total 70 20 10", "Percent 70% 20% 10%", "Printed 3/15/24 by Mobrivex"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("12/5/23")));
}

// Three equal shares of a short total are 33 % each; a period without trips
// has no shares.
TEST_F(VehicleReports, SharesOfShortAndEmptyPeriods) {
    // 1 of 3 is 33% for each share, so the three shares add to 99%.
    trip(QDate(2024, 2, 1), 1, 1, 1);
    EXPECT_TRUE(distanceLog({QDate(2024, 1, 1), QDate(2024, 12, 31)})
                    .contains(QStringLiteral("Percent 33% 33% 33%")));
    // A period with no trips prints zero totals and zero shares.
    const QString empty = distanceLog({QDate(2022, 1, 1), QDate(2022, 12, 31)});
    EXPECT_TRUE(empty.contains(QStringLiteral("Total 0 0 0"))) << qPrintable(empty);
    EXPECT_TRUE(empty.contains(QStringLiteral("Percent 0% 0% 0%"))) << qPrintable(empty);
}

TEST_F(VehicleReports, ExpenseRecordAndItsTotal) {
    // The expense types in the database are read once and passed to each save.
    const auto types = ListExpenseTypes(db()).value();
    ExpenseEntry e;
    e.expense = {QDate(2024, 2, 1),
                 QStringLiteral("Joe's Garage"),
                 QStringLiteral("Repairs"),
                 Money::fromCents(123450),
                 {QStringLiteral("new brakes")}};
    ASSERT_TRUE(SaveExpense(db(), vehicle, -1, e, types));
    e.expense = {QDate(2024, 2, 9),
                 QStringLiteral("City"),
                 QStringLiteral("Parking"),
                 Money::fromCents(1550),
                 {}};
    // The second expense has no note, so its line ends after the amount.
    ASSERT_TRUE(SaveExpense(db(), vehicle, -1, e, types));
    const PrintPeriod period{QDate(2024, 1, 1), QDate(2024, 3, 31)};
    TFormExRecReport form(OpenBusinessReportQuery(db(), BusinessReportKind::Expenses, vehicle,
                                                  period, ExpenseListSort())
                              .value());
    form.LabelVehicle->SetCaption(QStringLiteral("Vehicle: Ford, "));
    form.LabelPeriod->SetCaption(PeriodCaption(period));
    // The total is 1,234.50 + 15.50 = 1,250.00.
    const QString text = printed(form.Report());
    for (const char* expected :
         {"Expense Record", "Period: 1/1/24 To 3/31/24", "Description/", "To Whom Paid",
          "Type of Expense", "Amount", "Note", "2/1/24 Joe's Garage Repairs $1,234.50 new brakes",
          "2/9/24 City Parking $15.50", "Total $1,250.00", "Printed 3/15/24 by Mobrivex"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << qPrintable(text);
}
