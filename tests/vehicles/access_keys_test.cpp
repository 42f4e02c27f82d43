// Every vehicle dialog and page answers each access key with one control, and
// each of their menus with one command.
#include "access_keys.h"
#include "maintenance_fixture.h"
#include "platform/ui/message_dialogs.h"
#include "shell/ui/main_window.h"
#include "vehicle_windows.h"
#include "vehicles/ui/page_registration.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class VehicleAccessKeys : public MaintenanceFixture {
protected:
    MessageRecorder messages;
};

TEST_F(VehicleAccessKeys, EachKeyOfADialogOrMenuReachesOneControl) {
    // Reminders just answered: showing the vehicle's page asks nothing.
    runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdatedByUser = '2024-03-15', "
                          "DateCORUpdtRmndr = '2024-03-15', DateMDPYUpdated = '2024-03-15', "
                          "DateMDPYUpdtRmndr = '2024-03-15'"));
    const int oil = addItem(QStringLiteral("Oil change"), 3000, 3);
    VehicleWindows windows(db(), vehicleKey, vehicle(), oil);
    expectUniqueAccessKeys(windows.all());
    EXPECT_EQ(messages.texts(), QStringList());
}

// The main window with each vehicle page in it: its own controls, the page's
// and the menu bar the two make.
TEST_F(VehicleAccessKeys, EachKeyOfTheMainWindowReachesOneControlOnEveryVehiclePage) {
    runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdatedByUser = '2024-03-15', "
                          "DateCORUpdtRmndr = '2024-03-15', DateMDPYUpdated = '2024-03-15', "
                          "DateMDPYUpdtRmndr = '2024-03-15'"));
    RegisterVehiclePages();
    TFormAutoMain main(db());
    ASSERT_TRUE(main.startedAlone());
    main.show();
    const QList<int> pages{PageId::VehicleTree, PageId::VehicleIndex, PageId::InsurancePolicies,
                           PageId::CarList};
    for (int page : pages) {
        SCOPED_TRACE(page);
        PostNavigate(page, vehicleKey);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        ASSERT_NE(main.page()->objectName(), QStringLiteral("FormAutoHome"));
        QStringList clashes = accessKeyClashes(main);
        for (const QAction* menu : main.menuBar()->actions())
            clashes << accessKeyClashes(*menu->menu());
        EXPECT_EQ(clashes, QStringList());
    }
    main.close();
    for (int page : pages)
        UnregisterPage(page);
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace
