// Renders the loan and lease, fuel and business-use dialogs to PNG files, and
// prints their four reports to PDF files from the dialogs' own Print buttons
// and the preview's, over a fixture database, to look at them as a user would:
//   xvfb-run -a build-test/tests/render_record_dialogs <folder>
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "report_fixture.h"
#include "test_support.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

using namespace mobrivex;

namespace {

// The date given to FixedClock in main, so the fixture's data and "year to date" are the same on
// each run.
const QDate Today(2024, 3, 15);

// Shows the window, lets `shown` act on it as a user would, and saves its picture.
void save(QWidget& window, const QString& folder, const QString& name,
          const std::function<void()>& shown = {}) {
    // Shown, activated and given its pending events before shown runs, so the callback acts on a
    // window that is up; the second processEvents lets its changes take effect before the grab.
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    if (shown) {
        shown();
        QApplication::processEvents();
    }
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    // grab() renders the widget into a pixmap, which is saved as a PNG named after the window.
    window.grab().save(file);
    QTextStream(stdout) << file << "\n";
    // Hidden again so that the same dialog can be shown and printed afterwards, as renderLoanLease
    // and renderBusinessUse do.
    window.hide();
}

// Clicks the dialog's print button; the preview it opens is printed from its
// own Print button and the file kept as <folder>/<name>.pdf.
void print(QDialog& dialog, const QString& button, const QString& folder, const QString& name) {
    // The PreviewPrinter is made before the click, so it already exists while the preview the
    // button opens is printed.
    test::PreviewPrinter printer;
    dialog.findChild<QPushButton*>(button)->click();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    // QFile::copy does not overwrite an existing file, so a file left by an earlier run is removed
    // first.
    QFile::remove(file);
    // If nothing was printed or the copy fails, the name goes to standard error and no path is
    // printed on standard output.
    if (printer.printed().isEmpty() || !QFile::copy(printer.file(), file)) {
        QTextStream(stderr) << "nothing was printed for " << name << "\n";
        return;
    }
    QTextStream(stdout) << file << "\n";
}

void showPage(QDialog& dialog, int page) {
    // findChild with no name takes the first QTabWidget it finds in the dialog.
    dialog.findChild<QTabWidget*>()->setCurrentIndex(page);
}

// A household's vehicle with a loan, a lease, fuel purchases, trips and expenses.
int fillFixture(test::TempDataFolder& data) {
    const int vehicle = data.insertRow(QStringLiteral("vehicle"),
                                       {{QStringLiteral("VehName"), QStringLiteral("Family wagon")},
                                        {QStringLiteral("COR"), 48210},
                                        {QStringLiteral("MilesDrivenPerYr"), 12000}});
    data.insertRow(QStringLiteral("vloan"),
                   {{QStringLiteral("VehRecKey"), vehicle},
                    {QStringLiteral("LoanAmount"), 24500.0},
                    {QStringLiteral("LDownPymnt"), 3000.0},
                    {QStringLiteral("InterestRate"), 6.375},
                    {QStringLiteral("LoanLength"), 5},
                    {QStringLiteral("LoanLengthUnit"), 1},
                    {QStringLiteral("FirstPymntDate"), QDate(2023, 10, 31)},
                    {QStringLiteral("LenderCompany"), QStringLiteral("First Credit Union")},
                    {QStringLiteral("LAccntNum"), QStringLiteral("L-2023-0815")}});
    data.insertRow(QStringLiteral("vehlease"),
                   {{QStringLiteral("VRecKey"), vehicle},
                    {QStringLiteral("LeaseMons"), 36},
                    {QStringLiteral("StartDate"), QDate(2023, 3, 1)},
                    {QStringLiteral("CentsPerMi"), 25},
                    {QStringLiteral("StartMi"), 12},
                    {QStringLiteral("YearlyMiAllowed"), 10000},
                    {QStringLiteral("LessorCompany"), QStringLiteral("Lease Co")},
                    {QStringLiteral("AccntNum"), QStringLiteral("LC-77")},
                    {QStringLiteral("MonthlyLeaseAmount"), 2450.0},
                    {QStringLiteral("CapCostRed"), 5000.0}});
    // Thirty weekly purchases from 2023-08-20, the reading growing by 280+(week%5)*17 each week:
    // week 0 reads 40280 and week 1 reads 40577. Weeks 4, 13 and 22 (week%9==4) store an odometer
    // of 0.
    int reading = 40000;
    for (int week = 0; week < 30; ++week) {
        reading += 280 + (week % 5) * 17;
        data.insertRow(QStringLiteral("vfuelcp"),
                       {{QStringLiteral("VRecKey"), vehicle},
                        {QStringLiteral("PurchaseDate"), QDate(2023, 8, 20).addDays(week * 7)},
                        {QStringLiteral("OdomReading"), week % 9 == 4 ? 0 : reading},
                        {QStringLiteral("FuelAmount"), 10.5 + (week % 4) * 0.75},
                        {QStringLiteral("Cost"), 38.4 + (week % 6) * 2.15}});
    }
    Database& db = data.database();
    const QString purposes[] = {QStringLiteral("Client visit, Riverside office"),
                                QStringLiteral("Supplier meeting"), QStringLiteral("Trade fair")};
    // Eight trips eight days apart from 2024-01-08, each starting at 46000+240*n and ending 180
    // later, with the purposes in turn; each save is unwrapped with value().
    for (int n = 0; n < 8; ++n) {
        const int begin = 46000 + n * 240;
        const Trip trip{
            QDate(2024, 1, 8).addDays(n * 8), purposes[n % 3], begin, begin + 180, 150, 20, 10};
        SaveTrip(db, vehicle, -1, trip).value();
    }
    // The expense types are read once and handed to every SaveExpense call.
    const QList<ExpenseType> types = ListExpenseTypes(db).value();
    const Expense expenses[] = {
        {QDate(2024, 1, 12),
         QStringLiteral("City garage"),
         QStringLiteral("Parking"),
         Money::fromCents(1200),
         {QStringLiteral("Downtown, two days")}},
        {QDate(2024, 2, 2),
         QStringLiteral("Turnpike"),
         QStringLiteral("Tolls"),
         Money::fromCents(845),
         {}},
        {QDate(2024, 2, 20),
         QStringLiteral("Joe's Garage"),
         QStringLiteral("Repairs"),
         Money::fromCents(123450),
         {QStringLiteral("Brakes and rotors")}},
    };
    for (const Expense& expense : expenses)
        SaveExpense(db, vehicle, -1, {expense, -1}, types).value();
    return vehicle;
}

void renderLoanLease(Database& db, int vehicle, const QString& out) {
    TDlgVehLoanLease dialog(db, vehicle);
    // Shown again, the dialog opens on the page its settings hold: each print
    // names its page.
    save(dialog, out, QStringLiteral("loan_lease_loan"), [&] { showPage(dialog, 0); });
    // save() hid the dialog, so it is shown again and put back on the loan page before its Print
    // button is clicked.
    dialog.show();
    showPage(dialog, 0);
    print(dialog, QStringLiteral("ButtonPrint"), out, QStringLiteral("report_loan_schedule"));
    save(dialog, out, QStringLiteral("loan_lease_lease"), [&] {
        showPage(dialog, 1);
        // The lease calculation button is clicked inside the callback, so the lease picture shows
        // its result.
        dialog.findChild<QToolButton*>(QStringLiteral("SpeedButtonLeaseCalc"))->click();
    });
    dialog.show();
    showPage(dialog, 1);
    print(dialog, QStringLiteral("ButtonPrint"), out, QStringLiteral("report_lease"));
}

void renderFuel(Database& db, int vehicle, const QString& out) {
    TDlgVehFuel fuel(db, vehicle);
    save(fuel, out, QStringLiteral("fuel"));
    TDlgAddFuelCP add(db, vehicle, QStringLiteral("Add"), -1);
    save(add, out, QStringLiteral("fuel_purchase_add"));
    // The edit dialog is opened on fuel purchase key 3.
    TDlgAddFuelCP edit(db, vehicle, QStringLiteral("Edit"), 3);
    save(edit, out, QStringLiteral("fuel_purchase_edit"));
}

void renderBusinessUse(Database& db, int vehicle, const QString& out) {
    TDlgVehBussUse business(db, vehicle);
    save(business, out, QStringLiteral("business_use_distance_log"),
         [&] { showPage(business, 0); });
    save(business, out, QStringLiteral("business_use_expenses"), [&] { showPage(business, 1); });
    // The trip dialog is opened on key 1 and the expense dialog on key 3, both in "Edit" mode.
    TDlgAddEditBussDistLog trip(db, vehicle, QStringLiteral("Edit"), 1);
    save(trip, out, QStringLiteral("distance_log_edit"));
    TDlgAddEditBussExpRec expense(db, vehicle, QStringLiteral("Edit"), 3);
    save(expense, out, QStringLiteral("expense_edit"));
    // Print options for the distance log, built with the default DistanceLogSort.
    TDlgPrnBussDistLog options(db, vehicle, BusinessReportKind::DistanceLog, DistanceLogSort());
    save(options, out, QStringLiteral("print_options"));
    // The reports as the business-use dialog's Print button offers them, for the year to date.
    options.show();
    print(options, QStringLiteral("ButtonPrint"), out, QStringLiteral("report_distance_log"));
    // A second options dialog, for the expenses report with the default ExpenseListSort.
    TDlgPrnBussDistLog expenseOptions(db, vehicle, BusinessReportKind::Expenses, ExpenseListSort());
    expenseOptions.show();
    print(expenseOptions, QStringLiteral("ButtonPrint"), out, QStringLiteral("report_expenses"));
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    test::PrepareTestProgram(scratch);
    QApplication app(argc, argv);
    test::StartRenderProgram(scratch);
    const QString out = test::RenderFolder(argc, argv, "render_record_dialogs <folder>");
    if (out.isEmpty())
        return 2;
    FixedClock clock(Today);
    // Created before any dialog, so every message raised during the renders is recorded.
    MessageRecorder messages; // a box would stop the run; what was said is printed
    test::TempDataFolder data;
    const int vehicle = fillFixture(data);
    Database& db = data.database();
    renderLoanLease(db, vehicle, out);
    renderFuel(db, vehicle, out);
    renderBusinessUse(db, vehicle, out);
    // Each recorded message is echoed to standard error, so that a render run shows what the
    // dialogs said.
    for (const QString& text : messages.texts())
        QTextStream(stderr) << "message: " << text << "\n";
    return 0;
}
