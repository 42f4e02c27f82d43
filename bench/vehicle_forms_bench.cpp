// Opening the vehicle forms over a household of 20 vehicles with ten years of
// records, over ten times that, and (the record dialogs, argument -10) over
// the 20 vehicles each with ten times the rows: the time of each open beside
// the raw SQL behind it and the same open over the same vehicles with no
// records. Later forms add their rows here, with a FormOpen and the list of
// their queries.
#include "form_bench.h"
#include "smoke_run.h"
#include "window_bench_main.h"

#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "vehicles/data/maintenance_schedule.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "vehicles/ui/vehicle_tree_page.h"

#include <QApplication>
#include <QTreeWidget>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::bench;

namespace {

// ---- The SQL behind the forms --------------------------------------------------------

const QString VehicleList =
    QStringLiteral("SELECT VRecKey, VehName, Make, Model, VYear, Type, COR FROM vehicle "
                   "ORDER BY Make COLLATE NOCASE, VRecKey");
const QString VehicleHeader = QStringLiteral(
    "SELECT VRecKey, VehName, Make, Model, VYear, Type, COR FROM vehicle WHERE VRecKey = :VRecKey");

RawQuery withKey(const QString& sql, const QString& name, int key) {
    return {sql, {{name, key}}};
}

// The reads a vehicle's odometer update and its two reminders make.
void addVehicleChecks(std::vector<RawQuery>& q, int vehicle) {
    q.push_back(withKey(QStringLiteral("SELECT rowid, * FROM vehicle WHERE VRecKey = :Key"),
                        QStringLiteral("Key"), vehicle));
    q.push_back(withKey(QStringLiteral("SELECT VehName, Make, Model, DateCORUpdatedByUser, "
                                       "DateCORUpdtRmndr FROM vehicle WHERE VRecKey = :VRecKey"),
                        QStringLiteral("VRecKey"), vehicle));
    q.push_back(withKey(QStringLiteral("SELECT VehName, Make, Model, DateMDPYUpdated, "
                                       "DateMDPYUpdtRmndr FROM vehicle WHERE VRecKey = :VRecKey"),
                        QStringLiteral("VRecKey"), vehicle));
}

int firstPolicyOf(Database& db, int vehicle) {
    Query q(db,
            QStringLiteral("SELECT InsRecID FROM vpolnum WHERE VehRecID = :Key ORDER BY rowid"));
    q.setInteger(QStringLiteral("Key"), vehicle);
    q.open();
    return q.eof() ? -1 : q.field(0).asInt();
}

// A vehicle's year-to-date costs: its records since January 1 and its policy's share.
void addYearToDate(std::vector<RawQuery>& q, Database& db, int vehicle) {
    const QString firstOfYear = QDate(benchToday().year(), 1, 1).toString(Qt::ISODate);
    q.push_back(
        {QStringLiteral(
             "SELECT RCost AS Amount FROM vehmhist WHERE DateDone >= :First AND VRecKey = :Key"
             " UNION ALL SELECT TotalFee FROM vehrfee WHERE DatePaid >= :First AND VRecKey = :Key"
             " UNION ALL SELECT Cost FROM vfuelcp WHERE PurchaseDate >= :First AND VRecKey = :Key"
             " UNION ALL SELECT ERAmount FROM vbexrec WHERE ERDate >= :First AND VRecKey = :Key"),
         {{QStringLiteral("First"), firstOfYear}, {QStringLiteral("Key"), vehicle}}});
    q.push_back(
        withKey(QStringLiteral("SELECT InsRecID FROM vpolnum WHERE VehRecID = :Key ORDER BY rowid"),
                QStringLiteral("Key"), vehicle));
    const int policy = firstPolicyOf(db, vehicle);
    q.push_back(
        withKey(QStringLiteral("SELECT COUNT(*) AS Vehicles FROM vpolnum WHERE InsRecID = :Key"),
                QStringLiteral("Key"), policy));
    q.push_back(withKey(QStringLiteral("SELECT Cost FROM vins WHERE InsRecID = :Key"),
                        QStringLiteral("Key"), policy));
}

std::vector<RawQuery> treeQueries(Database& db, int scale) {
    std::vector<RawQuery> q;
    q.push_back({VehicleList, {}});
    q.push_back({QStringLiteral("SELECT InsRecID, Company, PolNum FROM vins"
                                " ORDER BY Company COLLATE NOCASE, InsRecID"),
                 {}});
    q.push_back({QStringLiteral("SELECT 1 FROM TODO01 LIMIT 1"), {}});
    q.push_back({QStringLiteral("SELECT Due, Description FROM TODO01 WHERE Done = 0"
                                " ORDER BY Due ASC, ScheduleDate ASC, Todoid LIMIT :Rows"),
                 {{QStringLiteral("Rows"), 8}}});
    q.push_back({VehicleList, {}});
    for (int vehicle : householdAt(scale).vehicleKeys)
        addYearToDate(q, db, vehicle);
    for (int vehicle : householdAt(scale).vehicleKeys)
        addVehicleChecks(q, vehicle);
    return q;
}

std::vector<RawQuery> indexQueries(int scale) {
    std::vector<RawQuery> q;
    for (int vehicle : householdAt(scale).vehicleKeys) {
        q.push_back(withKey(VehicleHeader, QStringLiteral("VRecKey"), vehicle));
        addVehicleChecks(q, vehicle);
        q.push_back(withKey(VehicleHeader, QStringLiteral("VRecKey"), vehicle));
    }
    return q;
}

const QString Caption =
    QStringLiteral("SELECT VehName, Make, Model FROM vehicle WHERE VRecKey = :Key");

// A business-use dialog's reads: its two lists.
std::vector<RawQuery> businessUseQueries(int scale) {
    std::vector<RawQuery> q;
    for (int vehicle : householdAt(scale).vehicleKeys) {
        q.push_back(withKey(Caption, QStringLiteral("Key"), vehicle));
        q.push_back(
            withKey(QStringLiteral("SELECT * FROM vbexrec WHERE VRecKey = :VRecKey ORDER BY "
                                   "\"ERDate\" ASC, \"ERRecID\""),
                    QStringLiteral("VRecKey"), vehicle));
        q.push_back(withKey(QStringLiteral("SELECT * FROM vbdislog WHERE VRecKey = :VRecKey ORDER "
                                           "BY \"TripDate\" ASC, \"DistLogRecID\""),
                            QStringLiteral("VRecKey"), vehicle));
    }
    return q;
}

// Each vehicle's maintenance dialog: the vehicle, whether it has a schedule,
// the schedule and the log in their first order.
std::vector<RawQuery> maintenanceQueries(int scale) {
    std::vector<RawQuery> q;
    const QString key = QStringLiteral("VRecKey");
    for (int vehicle : householdAt(scale).vehicleKeys) {
        q.push_back(withKey(QStringLiteral("SELECT * FROM vehicle WHERE VRecKey = :VRecKey"), key,
                            vehicle));
        q.push_back(
            withKey(QStringLiteral("SELECT MID FROM vehmsch WHERE VRecKey = :VRecKey LIMIT 1"), key,
                    vehicle));
        q.push_back(withKey(ScheduleListSql({ScheduleStartColumn, true}, true), key, vehicle));
        q.push_back(withKey(LogListSql(LogFilter::All, {LogStartColumn, false}), key, vehicle));
    }
    return q;
}

// ---- The forms -------------------------------------------------------------------------

// The tree page on screen with its summary and every vehicle expanded, each
// running its odometer update and reminders.
FormOpen treePage(int scale) {
    auto page = std::make_shared<std::unique_ptr<TFormVehMainForm>>();
    return {{},
            [page, scale] {
                *page = std::make_unique<TFormVehMainForm>(useHousehold(scale));
                (*page)->resize(1000, 700);
                (*page)->show();
                QApplication::processEvents();
                auto* tree = (*page)->findChild<QTreeWidget*>(QStringLiteral("TreeView"));
                QTreeWidgetItem* vehicles = tree->topLevelItem(0);
                vehicles->setExpanded(true);
                for (int i = 0; i < vehicles->childCount(); ++i)
                    vehicles->child(i)->setExpanded(true);
                QApplication::processEvents();
            },
            [page] { page->reset(); }};
}

// Each vehicle's index page in turn, on screen with its checks run (over the
// baseline's vehicles in turns).
FormOpen indexPages(int scale, int pages) {
    return {{},
            [scale, pages] {
                const auto& keys = householdAt(scale).vehicleKeys;
                for (int i = 0; i < pages; ++i) {
                    TFormMaintIndex page(useHousehold(scale), keys.at(i % keys.size()));
                    page.resize(900, 600);
                    page.show();
                    QApplication::processEvents();
                }
            },
            {}};
}

// Each vehicle's record dialog in turn, on screen, then closed. The baseline
// has the standard household's vehicles, so a larger one's are taken in turns.
template <typename Dialog> FormOpen recordDialogs(int scale, int dialogs) {
    return {{},
            [scale, dialogs] {
                const auto& keys = householdAt(scale).vehicleKeys;
                for (int i = 0; i < dialogs; ++i) {
                    Dialog dialog(useHousehold(scale), keys.at(i % keys.size()));
                    dialog.show();
                    QApplication::processEvents();
                    dialog.reject();
                }
            },
            {}};
}

void TreePageOpen(benchmark::State& state) {
    timeFormOpen(state, static_cast<int>(state.range(0)), treePage, treeQueries);
}

void IndexPagesOpen(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int pages = householdSizeAt(scale).vehicles;
    timeFormOpen(
        state, scale, [pages](int s) { return indexPages(s, pages); },
        [](Database&, int s) { return indexQueries(s); });
    state.counters["pages"] = pages;
}

void BusinessUseDialogsOpen(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int dialogs = householdSizeAt(scale).vehicles;
    timeFormOpen(
        state, scale, [dialogs](int s) { return recordDialogs<TDlgVehBussUse>(s, dialogs); },
        [](Database&, int s) { return businessUseQueries(s); });
    state.counters["dialogs"] = dialogs;
}

void MaintenanceDialogsOpen(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int dialogs = householdSizeAt(scale).vehicles;
    timeFormOpen(
        state, scale, [dialogs](int s) { return recordDialogs<TDlgMaintenance>(s, dialogs); },
        [](Database&, int s) { return maintenanceQueries(s); });
    state.counters["dialogs"] = dialogs;
}

// The fuel, loan and lease, and information dialogs (the last on its
// Registration tab, with the fee list) read through many modules: their reads
// are taken as the engine ran them while the dialogs opened.
template <typename Dialog> void timeRecordDialogs(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int dialogs = householdSizeAt(scale).vehicles;
    timeFormOpen(
        state, scale, [dialogs](int s) { return recordDialogs<Dialog>(s, dialogs); },
        [dialogs](Database& db, int s) {
            return readsOf(db, recordDialogs<Dialog>(s, dialogs).open);
        });
    state.counters["dialogs"] = dialogs;
}

void FuelDialogsOpen(benchmark::State& state) {
    timeRecordDialogs<TDlgVehFuel>(state);
}

void LoanLeaseDialogsOpen(benchmark::State& state) {
    timeRecordDialogs<TDlgVehLoanLease>(state);
}

void VehicleInfoDialogsOpen(benchmark::State& state) {
    FormSettings(QStringLiteral("DlgVInfoTab")).writeInteger(QStringLiteral("ActivePageIndex"), 2);
    timeRecordDialogs<TDlgVInfoTab>(state);
}

BENCHMARK(TreePageOpen)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timedRuns(15));
BENCHMARK(IndexPagesOpen)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(timedRuns(15));

// Every record dialog over the standard household, ten times that and the
// denser one.
void recordDialogRuns(benchmark::internal::Benchmark* b) {
    b->Arg(1)
        ->Arg(10)
        ->Arg(-10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(timedRuns(15));
}

BENCHMARK(FuelDialogsOpen)->Apply(recordDialogRuns);
BENCHMARK(BusinessUseDialogsOpen)->Apply(recordDialogRuns);
BENCHMARK(MaintenanceDialogsOpen)->Apply(recordDialogRuns);
BENCHMARK(LoanLeaseDialogsOpen)->Apply(recordDialogRuns);
BENCHMARK(VehicleInfoDialogsOpen)->Apply(recordDialogRuns);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
