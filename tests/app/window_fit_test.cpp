// Every window and dialog of the program opens within the screen's available
// area, with its closing buttons (OK, Cancel, Close, ...) in sight. CTest runs
// this program once per screen: a 1600x1000 screen at twice the scale (800x500
// to the program) and a 1366x768 one, given by the offscreen platform's screen
// file and QT_SCALE_FACTOR, which the application reads as it starts.
#include "app/subsystem_wiring.h"
#include "open_windows.h"
#include "organizer/printouts/address_printout.h"
#include "organizer/printouts/print_address_form.h"
#include "organizer/ui/add_url_dialog.h"
#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/edit_url_dialog.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/email_progress_dialog.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "organizer/ui/todo_dialog.h"
#include "organizer/ui/todo_list_window.h"
#include "platform/core/clock.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen_fit.h"
#include "qt_print.h"
#include "reports/output/report_printer.h"
#include "reports/preview/preview.h"
#include "shell/backup/data/transfer_system.h"
#include "shell/backup/ui/backup_dialog.h"
#include "shell/backup/ui/directory_dialog.h"
#include "shell/backup/ui/restore_dialog.h"
#include "shell/data/navigation_history.h"
#include "shell/data/program_state.h"
#include "shell/ui/about_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/page_form.h"
#include "shell/ui/progress_dialog.h"
#include "shell/ui/splash_screen.h"
#include "test_support.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/maintenance_vehicle.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/business_use_dialog.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/maintenance_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/policy_deletion_dialog.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "window_waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QDate Today(2024, 3, 15);

// The captions of the buttons that end a window's work.
bool closesTheWindow(const QAbstractButton& button) {
    static const QStringList captions{QStringLiteral("OK"),    QStringLiteral("Cancel"),
                                      QStringLiteral("Close"), QStringLiteral("Save"),
                                      QStringLiteral("Exit"),  QStringLiteral("Finish")};
    return captions.contains(button.text().remove(QLatin1Char('&')).trimmed());
}

// The window's closing buttons out of sight: one off the screen or outside
// the window, or inside a scrolled part, where it shows only once scrolled to.
QStringList hiddenClosingButtons(QWidget& window, const QRect& area) {
    QStringList hidden;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || !closesTheWindow(*button))
            continue;
        const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        bool scrolled = false;
        for (QWidget* up = button->parentWidget(); up && up != &window; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<QScrollArea*>(up);
        if (!window.rect().contains(place) || !area.contains(onScreen) || scrolled)
            hidden << button->text() + QStringLiteral(" at ") + QString::number(onScreen.x()) +
                          QLatin1Char(',') + QString::number(onScreen.y());
    }
    return hidden;
}

// The width a title bar needs for the whole title as the platform shows it,
// with the program's name after it, in a bold face, beside the window's icon
// and its three buttons, each about as wide as the bar is high.
int titleBarWidth(const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(window.windowTitle() + QStringLiteral(" \u2014 ") +
                                     QGuiApplication::applicationDisplayName()) +
           4 * metrics.height();
}

// The window as the user sees it: within the screen, its closing buttons in
// sight and its title whole, where the screen has the room.
void expectFits(QWidget& window, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << qPrintable(name) << ": frame " << window.frameGeometry().x() << ','
        << window.frameGeometry().y() << ' ' << window.frameGeometry().width() << 'x'
        << window.frameGeometry().height() << " on " << area.width() << 'x' << area.height();
    EXPECT_EQ(hiddenClosingButtons(window, area), QStringList()) << qPrintable(name);
    EXPECT_GE(window.width(), std::min(titleBarWidth(window), area.width() * 3 / 4))
        << qPrintable(name) << ": " << qPrintable(window.windowTitle());
}

class WindowFit : public ::testing::Test {
protected:
    void SetUp() override {
        installScreenFit();
        globals().rootDir = folder.path() + QLatin1Char('/');
        globals().exeDir = globals().rootDir + QStringLiteral("bin/");
        vehicleKey = folder.insertRow(QStringLiteral("vehicle"),
                                      {{QStringLiteral("Make"), QStringLiteral("Volvo")},
                                       {QStringLiteral("Model"), QStringLiteral("V70")},
                                       {QStringLiteral("VehName"), QStringLiteral("Family car")},
                                       {QStringLiteral("COR"), 25000},
                                       {QStringLiteral("MilesDrivenPerYr"), 12000},
                                       {QStringLiteral("DateCORUpdatedByUser"), Today},
                                       {QStringLiteral("DateCORUpdtRmndr"), Today},
                                       {QStringLiteral("DateMDPYUpdated"), Today},
                                       {QStringLiteral("DateMDPYUpdtRmndr"), Today}});
        oil = folder.insertRow(QStringLiteral("vehmtmpl"),
                               {{QStringLiteral("MDesc"), QStringLiteral("Oil change")},
                                {QStringLiteral("FreqMiles"), 3000},
                                {QStringLiteral("FreqMons"), 3}});
        todo = folder.insertRow(QStringLiteral("TODO01"),
                                {{QStringLiteral("Description"), QStringLiteral("Wash the car")},
                                 {QStringLiteral("Due"), Today},
                                 {QStringLiteral("CategoryNo"), -1}});
        car = ReadMaintenanceVehicle(folder.database(), vehicleKey, true).value();
        resources.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Resources")}));
    }

    void expectEachFits(const std::vector<OpenWindow>& windows) {
        checkEachShown(windows, [](QWidget& window) {
            expectFits(window, QString::fromLatin1(window.metaObject()->className()));
        });
    }

    TempDataFolder folder;
    FixedClock clock{Today};
    MessageRecorder messages;
    int vehicleKey = 0;
    int oil = 0;
    int todo = 0;
    MaintenanceVehicle car;
    QTreeWidget resources;
};

TEST_F(WindowFit, EveryDialogOpensWithinTheScreen) {
    Database& db = folder.database();
    const QString add = QStringLiteral("Add");
    const QString edit = QStringLiteral("Edit");
    const int none = -1;
    const int days = 40;
    const BusinessReportKind log = BusinessReportKind::DistanceLog;
    ListSortOrder& sort = DistanceLogSort();
    const BusinessAddrRequest business;
    const TAddrStyleDlg::Opening style{AddressPrintType::Business, 0, -1, 0, 0};
    const int productMode = 0;
    const bool webSite = true;
    const QString description = QStringLiteral("Dealer");
    const QString address = QStringLiteral("https://example.com");
    const QStringList note;
    TransferSystem system;
    TRpPrinter printer;
    AddressPrintJob list;
    list.printer = ReadPrinterMetrics(printer.PrinterDevice());
    list.area =
        ReportPrintRect(list.printer, ReadMargins(list.settings, list.printer.logPixelsY).margins);
    const AddressPrintout printout(list, {});
    expectEachFits({
        opening<TDlgAddCar>(db),
        opening<TDlgVInfoTab>(db, vehicleKey),
        opening<TDlgVehRm>(db),
        opening<TDlgOdomUpdate>(db, vehicleKey),
        opening<TDlgMDPYUpdate>(db, vehicleKey),
        opening<TDlgOdomUpdtRmndr>(days, car.caption),
        opening<TDlgMDPYUpdtRmndr>(days, car.caption),
        opening<TDlgRegExpDate>(db, vehicleKey),
        opening<TDlgAddEditRegisFee>(db, vehicleKey, add, none),
        opening<TDlgVehIns>(db),
        opening<TDlgVDelInsPol>(db),
        opening<TDlgMaintenance>(db, vehicleKey),
        opening<TDlgAddMaint>(db, car, add),
        opening<TDlgEditMaint>(db, car, edit, oil),
        opening<TDlgVehUpdateMaint>(db, car, oil),
        opening<TDlgVehAddRprRec>(db, car, add),
        opening<TDlgVehLoanLease>(db, vehicleKey),
        opening<TDlgVehFuel>(db, vehicleKey),
        opening<TDlgAddFuelCP>(db, vehicleKey, add, none),
        opening<TDlgVehBussUse>(db, vehicleKey),
        opening<TDlgAddEditBussDistLog>(db, vehicleKey, add, none),
        opening<TDlgAddEditBussExpRec>(db, vehicleKey, add, none),
        opening<TDlgPrnBussDistLog>(db, vehicleKey, log, sort),
        opening<TDlgBizAddrBook>(db),
        opening<TDlgBusinessAddr>(db, business),
        opening<TDlgBizAddrSearch>(db),
        opening<TDlgSelectFields>(db),
        opening<TAddrRptStyleDlg>(db, style),
        opening<TAddrCardStyleDlg>(db, style),
        opening<TTodoListForm>(db, productMode),
        opening<TDlgATodoForm>(db, todo),
        opening<TDlgEMailTodoList>(db),
        opening<TDlgEMProg>(),
        [&db] {
            auto dialog = std::make_unique<TDlgIIR>(db);
            dialog->SetTableAndTitles(QStringLiteral("viir"), QStringLiteral("Resources"),
                                      QStringLiteral("Internet Vehicle Info Resources"));
            return std::unique_ptr<QWidget>(dialog.release());
        },
        opening<TDlgAddURL>(resources),
        opening<TDlgEditURL>(webSite, description, address, note),
        opening<TDlgAbout>(),
        opening<TDlgNPBackup>(db, system),
        opening<TDlgNPRestore>(db, system),
        opening<TDlgDirectory>(),
        opening<TDlgProgress>(),
        opening<TFormSplash>(),
        opening<TRpStandardPreview>(printer),
        opening<TPrintAddressForm>(printout, printer),
    });
    EXPECT_EQ(messages.texts(), QStringList());
}

// The main window with each of its pages in it.
TEST_F(WindowFit, TheMainWindowOpensWithinTheScreenOnEveryPage) {
    ConnectSubsystems();
    TFormAutoMain main(folder.database());
    ASSERT_TRUE(main.startedAlone());
    main.show();
    test::waitForExposed(&main);
    for (int page : {PageId::Home, PageId::VehicleTree, PageId::VehicleIndex, PageId::CarList,
                     PageId::InsurancePolicies, PageId::AddressBook, PageId::ToDoList,
                     PageId::InternetResources}) {
        PostNavigate(page, vehicleKey);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        expectFits(main, main.page()->objectName());
    }
    main.close();
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace
