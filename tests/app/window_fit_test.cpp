// Every window and dialog of the program opens within the screen's available
// area, with its closing buttons (OK, Cancel, Close, ...) in sight. CTest runs
// this program once per screen: a 1600x1000 screen at twice the scale (800x500
// to the program) and a 1366x768 one, given by the offscreen platform's screen
// file and QT_SCALE_FACTOR, which the application reads as it starts.
#include "app/subsystem_wiring.h"
#include "open_windows.h"
#include "organizer/printouts/address_printout.h"
#include "organizer/printouts/print_address_form.h"
#include "organizer_windows.h"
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
#include "vehicle_windows.h"
#include "vehicles/data/maintenance_vehicle.h"
#include "window_waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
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
};

// Every dialog and window: the vehicles' and the organizer's from their
// tables, which every sweep over the windows walks, and the shell's and the
// report engine's.
TEST_F(WindowFit, EveryDialogOpensWithinTheScreen) {
    Database& db = folder.database();
    VehicleWindows vehicles(db, vehicleKey, car, oil);
    OrganizerRecords records;
    records.todo = todo;
    OrganizerWindows organizer(db, records);
    TransferSystem system;
    TRpPrinter printer;
    AddressPrintJob list;
    list.printer = ReadPrinterMetrics(printer.PrinterDevice());
    list.area =
        ReportPrintRect(list.printer, ReadMargins(list.settings, list.printer.logPixelsY).margins);
    const AddressPrintout printout(list, {});
    std::vector<OpenWindow> windows = {
        opening<TDlgAbout>(),
        opening<TDlgNPBackup>(db, system),
        opening<TDlgNPRestore>(db, system),
        opening<TDlgDirectory>(),
        opening<TDlgProgress>(),
        opening<TFormSplash>(),
        opening<TRpStandardPreview>(printer),
        opening<TPrintAddressForm>(printout, printer),
    };
    for (const std::vector<OpenWindow>& table : {vehicles.all(), organizer.all()})
        windows.insert(windows.end(), table.begin(), table.end());
    expectEachFits(windows);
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
