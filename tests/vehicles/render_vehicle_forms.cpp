// Renders every vehicle page and dialog, and the business address dialog, to
// PNG files over a generated household, so they can be looked at as a user
// sees them. Not a test: run it on a display, for instance
//   xvfb-run -a -s '-screen 0 1600x1200x24' build-test/tests/render_vehicle_forms out/
// (scripts/render runs it with the other render programs). It connects the
// subsystems as the program does and holds a lock folder of its own, so it
// runs beside a running copy of the program.
#include "app/subsystem_wiring.h"
#include "household.h"
#include "organizer/ui/business_address_dialog.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/data/shared_stores.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_registration.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/insurance_policies_page.h"
#include "vehicles/ui/policy_deletion_dialog.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "vehicles/ui/vehicle_tree_page.h"
#include "window_waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

using namespace mobrivex;

namespace {

// Set once in main from the command line before any picture is saved; save joins every picture's
// name onto it.
QString outputFolder;

// Runs before every grab, also on a widget already shown, so a tab just switched or text just
// typed has been laid out and painted when the picture is taken.
void settle(QWidget& w) {
    w.show();
    w.activateWindow();
    test::waitForExposed(&w);
    // What showing queued (a page's slices, its layout) is done.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Grabs w.window() rather than w, so a page inside the main window is pictured with the whole
// window around it. The file is the name plus ".png" in outputFolder, and its path goes to
// standard output, one per line, for the caller to collect.
void save(QWidget& w, const QString& name) {
    settle(w);
    const QString file = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    w.window()->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// A dialog shown for its picture, then closed.
template <typename Dialog> void saveDialog(Dialog& d, const QString& name) {
    save(d, name);
    // Closing after the grab hides the dialog before the next one is built; the object itself
    // lives until its block ends.
    d.close();
}

// The button is found by object name anywhere among the widget's descendants, so the name must
// match the object name set in the dialog, not its caption.
void clickIn(QWidget& w, const QString& button) {
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
}

// Walks the add-vehicle wizard step by step. The pictures are named by step, so each ButtonNext
// click is meant to move one step on, and the values entered before it fill the step being left.
void renderWizard(Database& db) {
    TDlgAddCar wizard(db);
    save(wizard, QStringLiteral("add_vehicle_1_make"));
    wizard.findChild<QComboBox*>(QStringLiteral("CBMake"))
        ->setCurrentText(QStringLiteral("Land Rover"));
    QTest::keyClicks(wizard.findChild<QLineEdit*>(QStringLiteral("EditModel")),
                     QStringLiteral("Discovery"));
    // Focus is given as by the Tab key before the year is typed, as a user reaching the field
    // would, instead of typing into an unfocused widget.
    wizard.findChild<QWidget*>(QStringLiteral("EditYear"))->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(wizard.findChild<QWidget*>(QStringLiteral("EditYear")),
                     QStringLiteral("2021"));
    clickIn(wizard, QStringLiteral("ButtonNext"));
    save(wizard, QStringLiteral("add_vehicle_2_readings"));
    wizard.findChild<QWidget*>(QStringLiteral("EditOdometer"))->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(wizard.findChild<QWidget*>(QStringLiteral("EditOdometer")),
                     QStringLiteral("38250"));
    clickIn(wizard, QStringLiteral("ButtonNext"));
    // Row 2 chooses the third vehicle type, so the picture shows a chosen type rather than the
    // first row.
    wizard.findChild<QListWidget*>(QStringLiteral("ListBoxType"))->setCurrentRow(2);
    save(wizard, QStringLiteral("add_vehicle_3_type_and_default_name"));
    // The same step is pictured twice, before and after the custom name is turned on, so both
    // states of the name fields are seen.
    wizard.findChild<QCheckBox*>(QStringLiteral("CheckBoxCustomName"))->setChecked(true);
    save(wizard, QStringLiteral("add_vehicle_3_type_and_name"));
    QTest::keyClicks(wizard.findChild<QLineEdit*>(QStringLiteral("EditCustomName")),
                     QStringLiteral("Green wagon"));
    clickIn(wizard, QStringLiteral("ButtonNext"));
    saveDialog(wizard, QStringLiteral("add_vehicle_4_optional"));
}

// Each dialog lives in its own block, so it is destroyed before the next is built and only one is
// on screen when a picture is taken.
void renderDialogs(Database& db, int vehicle) {
    renderWizard(db);
    {
        TDlgVehRm remove(db);
        // Row 1 selects the second vehicle of the generated household, so the picture shows a
        // selection other than the top row.
        remove.findChild<QListWidget*>(QStringLiteral("ListBoxCars"))->setCurrentRow(1);
        saveDialog(remove, QStringLiteral("remove_vehicle"));
    }
    {
        TDlgOdomUpdate odometer(db, vehicle);
        saveDialog(odometer, QStringLiteral("odometer_update"));
    }
    {
        TDlgMDPYUpdate distance(db, vehicle);
        saveDialog(distance, QStringLiteral("distance_per_year_update"));
    }
    {
        // The caption lookup may fail; valueOr turns a failure into empty text, so the dialog is
        // still built and pictured.
        TDlgOdomUpdtRmndr reminder(41, VehicleCaption(db, vehicle).valueOr(QString()));
        saveDialog(reminder, QStringLiteral("odometer_reminder"));
    }
    {
        TDlgMDPYUpdtRmndr reminder(193, VehicleCaption(db, vehicle).valueOr(QString()));
        saveDialog(reminder, QStringLiteral("distance_per_year_reminder"));
    }
    // A garage with its fields filled, so the tabs of the business address dialog show text;
    // OpHours holds two lines.
    BusinessRecord garage;
    garage.BusinessName = QStringLiteral("Main St Garage");
    garage.CategoryNo = 0;
    garage.Contacts = QStringLiteral("Sam Ortiz");
    garage.Phone1 = QStringLiteral("(555) 010-0199");
    garage.Email = QStringLiteral("service@mainstgarage.example");
    garage.WebURL = QStringLiteral("https://mainstgarage.example");
    garage.Addr = QStringLiteral("1200 Main Street");
    garage.City = QStringLiteral("Springfield");
    garage.State = QStringLiteral("IL");
    garage.Zip = QStringLiteral("62701");
    garage.Country = QStringLiteral("USA");
    garage.OpHours = {QStringLiteral("Mon-Fri 7:30-18:00"), QStringLiteral("Sat 8:00-12:00")};
    // value() takes the key of the appended row, which the request then names so the dialog opens
    // that row.
    const int bizId = AppendBizAddr(db, garage).value();
    TDlgBusinessAddr business(db, {QString(), -1, bizId});
    const QStringList tabs{QStringLiteral("business_address_1_phone"),
                           QStringLiteral("business_address_2_address"),
                           QStringLiteral("business_address_3_notes")};
    // The names are listed in tab order, so index i of PageControl is saved under tabs.at(i); save
    // does not close, so the dialog is closed once after the loop.
    for (int i = 0; i < tabs.size(); ++i) {
        business.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(i);
        save(business, tabs.at(i));
    }
    business.close();
}

// The vehicle information dialog on each of its tabs, the policy dialogs and
// the registration's dialogs.
void renderInformationDialogs(Database& db, int vehicle, int policy) {
    {
        TDlgVInfoTab information(db, vehicle);
        const QStringList tabs{QStringLiteral("vehicle_information_1_identification"),
                               QStringLiteral("vehicle_information_2_insurance"),
                               QStringLiteral("vehicle_information_3_registration")};
        for (int i = 0; i < tabs.size(); ++i) {
            information.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(i);
            save(information, tabs.at(i));
        }
        information.close();
    }
    {
        TDlgVehIns insurance(db);
        // The same dialog class is pictured with the household's first policy here and with -1 in
        // its place below, saved as insurance_policy_new.
        insurance.SetPolicyParams(policy, true, vehicle);
        saveDialog(insurance, QStringLiteral("insurance_policy"));
    }
    {
        TDlgVehIns insurance(db);
        insurance.SetPolicyParams(-1, true, vehicle);
        saveDialog(insurance, QStringLiteral("insurance_policy_new"));
    }
    {
        TDlgVDelInsPol deletion(db);
        // Index 0 selects the first policy, so the picture does not show an empty choice.
        deletion.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolList"))->setCurrentIndex(0);
        saveDialog(deletion, QStringLiteral("insurance_policy_deletion"));
    }
    {
        TDlgRegExpDate expiry(db, vehicle);
        expiry.SetPrompt(QStringLiteral("&Please update vehicle registration expiration date."));
        saveDialog(expiry, QStringLiteral("registration_expiry"));
    }
    {
        // "Add" with -1 as the fee key is pictured as registration_fee_add; the block below passes
        // "Edit" with an existing key.
        TDlgAddEditRegisFee fee(db, vehicle, QStringLiteral("Add"), -1);
        saveDialog(fee, QStringLiteral("registration_fee_add"));
    }
    {
        // QList::value(0) gives the first fee, or a default-constructed record when the list is
        // empty, rather than reading past its end.
        const int feeKey = ListRegistrationFees(db, vehicle, {}).value().value(0).FRecKey;
        TDlgAddEditRegisFee fee(db, vehicle, QStringLiteral("Edit"), feeKey);
        saveDialog(fee, QStringLiteral("registration_fee_edit"));
    }
}

// Returns false, and main then exits with 1, when navigation does not put the vehicle tree page
// into the main window. Each PostNavigate is followed by settle, directly or inside save, so the
// page is read or grabbed only after pending events have been processed.
bool renderPages(Database& db, int vehicle) {
    TFormAutoMain main(db);
    // A fixed size gives the page pictures the same dimensions on every run.
    main.resize(1100, 720);
    main.show();
    PostNavigate(PageId::VehicleTree);
    settle(main);
    auto* page = qobject_cast<TFormVehMainForm*>(main.page());
    if (!page) {
        std::fprintf(stderr, "The main window shows no vehicle tree page\n");
        return false;
    }
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("TreeView"));
    // These calls need at least two top-level items and a child under the first; expanding them
    // shows nested rows in the picture.
    tree->topLevelItem(0)->setExpanded(true);
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    tree->topLevelItem(1)->setExpanded(true);
    save(main, QStringLiteral("vehicle_tree_page"));
    // Tab 1 of the page's PageControl is the one saved under the name vehicle_tree_page_help.
    page->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
    save(main, QStringLiteral("vehicle_tree_page_help"));
    PostNavigate(PageId::VehicleIndex, vehicle);
    save(main, QStringLiteral("vehicle_index_page"));
    PostNavigate(PageId::InsurancePolicies);
    save(main, QStringLiteral("insurance_policies_page"));
    PostNavigate(PageId::CarList);
    save(main, QStringLiteral("car_list_page"));
    main.close();
    return true;
}

} // namespace

// The calls keep this order: the scratch folder and PrepareTestProgram before the QApplication
// exists, StartRenderProgram after it, and the folder argument is read only then.
int main(int argc, char** argv) {
    QTemporaryDir scratch;
    test::PrepareTestProgram(scratch);
    QApplication app(argc, argv);
    test::StartRenderProgram(scratch);
    outputFolder = test::RenderFolder(argc, argv, "render_vehicle_forms <folder for the pictures>");
    // Exit code 2 marks a missing or unusable folder argument, apart from 1 for a page that could
    // not be shown.
    if (outputFolder.isEmpty())
        return 2;
    // A fixed date makes every date in the pictures the same on each run; the clock lives until
    // main returns.
    const QDate today(2024, 6, 14);
    FixedClock clock(today);
    const QDir source(QStringLiteral(MOBRIVEX_SOURCE_DB_DIR));
    const QString data = scratch.filePath(QStringLiteral("db"));
    // The database is built afresh in the scratch folder from the schema and row scripts, and the
    // help page is copied into the same folder.
    Database::createFromScripts(data, {source.filePath(QStringLiteral("schema.sql")),
                                       source.filePath(QStringLiteral("rows.sql"))});
    QFile::copy(source.filePath(QStringLiteral("mvhelpt.html")),
                QDir(data).filePath(QStringLiteral("mvhelpt.html")));
    // The folder is passed with a trailing slash.
    Database db(data + QLatin1Char('/'));
    test::HouseholdSize size;
    size.vehicles = 4;
    size.policies = 3;
    size.maintenanceRows = 80;
    size.fuelPurchases = 200;
    size.todos = 12;
    const test::Household household = test::GenerateHousehold(db, size, today);
    // Message texts recorded while rendering are printed to standard error at the end; they do not
    // change the exit code.
    MessageRecorder messages;
    renderDialogs(db, household.vehicleKeys.first());
    renderInformationDialogs(db, household.vehicleKeys.first(), household.policyKeys.first());
    // The dialogs are rendered before the subsystems are connected; only the main window's pages,
    // reached through PostNavigate, come after.
    ConnectSubsystems();
    const bool paged = renderPages(db, household.vehicleKeys.first());
    for (const QString& text : messages.texts())
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return paged ? 0 : 1;
}
