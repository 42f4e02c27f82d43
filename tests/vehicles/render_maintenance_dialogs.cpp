// Renders each maintenance window to a PNG over a fixture database, and
// prints both maintenance reports to PDF, to look at them as a person would:
//   xvfb-run -a build-test/tests/render_maintenance_dialogs <folder>
#include "list_views.h"
#include "platform/core/clock.h"
#include "platform/core/money.h"
#include "platform/core/query.h"
#include "reports/output/report_printer.h"
#include "shell/data/program_state.h"
#include "test_support.h"
#include "vehicles/data/maintenance_records.h"
#include "vehicles/data/maintenance_schedule.h"
#include "vehicles/printouts/maintenance_log_report.h"
#include "vehicles/printouts/maintenance_schedule_report.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

using namespace mobrivex;

namespace {

// Builds one log entry with the provider fixed at "Corner Garage" and the cost given in cents, so
// 3999 means 39.99.
LogRecordEntry record(const QString& description, const QDate& done, int reading, int cents) {
    LogRecordEntry entry;
    entry.description = description;
    entry.date = DateEntry::of(done);
    entry.odometer = NumberEntry::of(reading);
    entry.provider = QStringLiteral("Corner Garage");
    entry.cost = Money::fromCents(cents);
    return entry;
}

// A vehicle with its schedule built from the shipped templates, three
// maintenances and a repair under warranty.
MaintenanceVehicle fixtureVehicle(test::TempDataFolder& data) {
    // Inserts the vehicle, reads it back as a MaintenanceVehicle in the current distance unit and
    // builds its schedule, then logs up to three scheduled maintenances and one repair against it.
    Database& db = data.database();
    const int key = data.insertRow(QStringLiteral("vehicle"),
                                   {{QStringLiteral("Make"), QStringLiteral("Toyota")},
                                    {QStringLiteral("Model"), QStringLiteral("Corolla")},
                                    {QStringLiteral("VehName"), QStringLiteral("Family Car")},
                                    {QStringLiteral("COR"), 25000},
                                    {QStringLiteral("MilesDrivenPerYr"), 12000}});
    const MaintenanceVehicle vehicle = ReadMaintenanceVehicle(db, key, usesMiles()).value();
    (void)BuildInitialSchedule(db, vehicle);
    const QList<ScheduleLine> lines = ReadScheduleLines(db, key, {2, true}, usesMiles()).value();
    // Clock::today() is the FixedClock set in main, so every date below is the same on each run.
    const QDate today = Clock::today();
    // Logs at most three lines, the i-th done 40*(i+1) days ago at a reading of 25000-1300*(i+1)
    // and a cost of 3999+1000*i cents: i=0 gives 40 days, 23700 and 39.99; i=2 gives 120 days,
    // 21100 and 59.99.
    for (int i = 0; i < 3 && i < lines.size(); ++i) {
        LogRecordEntry done = record(lines[i].description, today.addDays(-40 * (i + 1)),
                                     25000 - 1300 * (i + 1), 3999 + 1000 * i);
        (void)RecordPerformedMaintenance(db, vehicle, lines[i].mid, done);
    }
    // The repair is dated 20 days ago at 24300 and costs 312.50, with a warranty of 24 months and
    // 24000 in distance.
    LogRecordEntry muffler =
        record(QStringLiteral("Replace muffler and tail pipe"), today.addDays(-20), 24300, 31250);
    muffler.warrantyMonths = NumberEntry::of(24);
    muffler.warrantyDistance = NumberEntry::of(24000);
    muffler.note = {QStringLiteral("Stainless steel parts.")};
    (void)AddRepairRecord(db, vehicle, muffler);
    return vehicle;
}

// Prints the schedule and log reports twice, first in miles and then in km, to
// schedule_report_<unit>.pdf and log_report_<unit>.pdf, and prints each file's path on standard
// output.
void printReports(Database& db, const MaintenanceVehicle& vehicle, const QString& out) {
    RpPdfWrittenNotice() = {}; // the files are named on standard output instead
    for (const bool miles : {true, false}) {
        // "1" selects miles and "2" kilometres; the unit is put back to "1" after the loop, so
        // whatever runs later sees miles again.
        setDistanceUnit(miles ? QStringLiteral("1") : QStringLiteral("2"));
        const QString unit = miles ? QStringLiteral("miles") : QStringLiteral("km");
        QString file = QDir(out).filePath(QStringLiteral("schedule_report_") + unit + ".pdf");
        // The hook captures file by reference, so assigning the log file's name to file before the
        // second Print makes the same hook return that name.
        RpPdfFileRequest() = [&file](const QString&) { return file; };
        TFormMaintSchedRpt schedule;
        schedule.Fill(
            vehicle.caption, miles,
            std::move(OpenScheduleReportQuery(db, vehicle.key, {2, true}, usesMiles()).value()));
        schedule.Report().ShowProgress = false;
        schedule.Print();
        QTextStream(stdout) << file << "\n";
        file = QDir(out).filePath(QStringLiteral("log_report_") + unit + ".pdf");
        TFormMaintLogRpt log;
        log.Fill(
            vehicle.caption, miles,
            std::move(OpenLogReportQuery(db, vehicle.key, LogFilter::All, {1, false}).value()));
        log.Report().ShowProgress = false;
        log.Print();
        QTextStream(stdout) << file << "\n";
    }
    setDistanceUnit(QStringLiteral("1"));
}

} // namespace

// Prepares the program in a scratch folder before QApplication exists and starts it afterwards; it
// exits with 2 when no output folder is given.
int main(int argc, char** argv) {
    QTemporaryDir scratch;
    test::PrepareTestProgram(scratch);
    QApplication app(argc, argv);
    test::StartRenderProgram(scratch);
    const QString out = test::RenderFolder(argc, argv, "render_maintenance_dialogs <folder>");
    if (out.isEmpty())
        return 2;
    // With the date fixed at 2024-06-14, every fixture date derived from today is the same on each
    // run.
    FixedClock clock(QDate(2024, 6, 14));
    test::TempDataFolder data;
    Database& db = data.database();
    setDistanceUnit(QStringLiteral("1"));
    const MaintenanceVehicle vehicle = fixtureVehicle(data);

    TDlgMaintenance maintenance(db, vehicle.key);
    // Row 0 is selected so that the schedule picture shows a selection.
    test::selectRow(*maintenance.findChild<QTreeView*>(QStringLiteral("ListViewSched")), 0);
    test::SaveWindowImage(maintenance, out, QStringLiteral("maintenance_schedule"));
    // Tab index 1 holds the log, which is saved as maintenance_log.
    maintenance.findChild<QTabWidget*>(QStringLiteral("PageControlMaint"))->setCurrentIndex(1);
    test::SaveWindowImage(maintenance, out, QStringLiteral("maintenance_log"));

    // The first schedule line feeds the perform dialog, and the same line is then deactivated
    // before the add dialog is built.
    const ScheduleLine first =
        ReadScheduleLines(db, vehicle.key, {2, true}, usesMiles()).value().first();
    TDlgVehUpdateMaint perform(db, vehicle, first.mid);
    test::SaveWindowImage(perform, out, QStringLiteral("perform_maintenance"));

    (void)DeactivateScheduleItem(db, vehicle.key, first.mid, usesMiles());
    TDlgAddMaint add(db, vehicle, QStringLiteral("Add"));
    test::SaveWindowImage(add, out, QStringLiteral("add_maintenance"));
    auto* list = add.findChild<QComboBox*>(QStringLiteral("ComboBoxMaintList"));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // dialog's handling of a pick just as a user's choice would.
    list->setCurrentIndex(0);
    emit list->activated(0);
    test::SaveWindowImage(add, out, QStringLiteral("add_maintenance_chosen"));

    // Read again after the deactivation, so the edit dialog gets whichever line now comes first.
    const ScheduleLine second =
        ReadScheduleLines(db, vehicle.key, {2, true}, usesMiles()).value().first();
    TDlgEditMaint edit(db, vehicle, QStringLiteral("Edit"), second.mid);
    test::SaveWindowImage(edit, out, QStringLiteral("edit_maintenance"));

    TDlgVehAddRprRec addRepair(db, vehicle, QStringLiteral("Add"));
    test::SaveWindowImage(addRepair, out, QStringLiteral("repair_add"));
    // The fixture adds a single repair record, the muffler, so the first line of the
    // repair-filtered log is the one the edit dialog opens.
    const int repair = ReadLogLines(db, vehicle.key, LogFilter::Repair, {1, false}, 25000)
                           .value()
                           .lines.first()
                           .mnum;
    TDlgVehAddRprRec editRepair(db, vehicle, QStringLiteral("Edit"), repair);
    test::SaveWindowImage(editRepair, out, QStringLiteral("repair_edit"));

    // The reports come last, after every window has been saved.
    printReports(db, vehicle, out);
    return 0;
}
