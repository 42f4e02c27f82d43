/*
 * Drives the vehicle index page and the vehicle tree page the way a user would, checking that each
 * command opens the right modal dialog. A ModalDriver set up before the click receives the opened
 * dialog in its then() callback, which records the window title and the global current vehicle
 * key, then rejects the dialog to close it. The fixture holds a temporary data folder, a clock
 * fixed at TestDay, a message recorder and one vehicle named "Blue car", whose name ends every
 * expected title.
 */
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "test_support.h"
#include "vehicle_rows.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_tree_page.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QDate TestDay(2024, 3, 15);

class RecordDialogCommands : public ::testing::Test {
protected:
    TempDataFolder folder;
    FixedClock clock{TestDay};
    MessageRecorder messages;
    // Members initialise in declaration order, so folder already exists when car is created in it.
    int car = addVehicleReadOn(folder, TestDay,
                               {{QStringLiteral("VehName"), QStringLiteral("Blue car")}});
};

} // namespace

// The index page's links open the vehicle's loan and lease, fuel and
// business-use dialogs, each with the page's vehicle made the current one.
TEST_F(RecordDialogCommands, TheIndexPageLinksOpenTheDialogs) {
    TFormMaintIndex page(folder.database(), car);
    page.resize(900, 600);
    page.show();
    // Lets the shown page handle its pending events before its labels are looked up and clicked.
    QApplication::processEvents();
    const struct {
        const char* link;
        const char* title;
    } links[] = {
        {"LabelLoanLease", "Loan/Lease Information For Blue car"},
        {"LabelFuel", "Fuel Expenses/Efficiency For Blue car"},
        {"LabelBusinessUse", "Business Use Info For Blue car"},
    };
    for (const auto& link : links) {
        auto* label = page.findChild<QWidget*>(QLatin1String(link.link));
        ASSERT_NE(label, nullptr) << link.link;
        EXPECT_TRUE(label->isEnabled()) << link.link;
        // Reset before each click, so that currentWhenOpen equal to car proves that this link set
        // the current vehicle, not an earlier one.
        globals().currentVehicleKey = -1;
        QString seen;
        int currentWhenOpen = 0;
        // A fresh driver for each link is set up before the click, because the dialog opens
        // modally inside that click.
        ModalDriver driver;
        driver.then([&](QDialog& dialog) {
            seen = dialog.windowTitle();
            currentWhenOpen = globals().currentVehicleKey;
            dialog.reject();
        });
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(seen, QLatin1String(link.title));
        EXPECT_EQ(currentWhenOpen, car) << link.link;
    }
    // Any message raised during the clicks fails the test, and the texts are printed.
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

// The tree page's opener is the fuel dialog's one way in.
TEST_F(RecordDialogCommands, TheTreePagesFuelOpenerOpensTheFuelDialog) {
    // The tree page is built with no vehicle key, so the current vehicle is set first; the title
    // then shows that the page used "Blue car".
    globals().currentVehicleKey = car;
    TFormVehMainForm tree(folder.database());
    QString seen;
    ModalDriver driver;
    driver.then([&](QDialog& dialog) {
        seen = dialog.windowTitle();
        dialog.reject();
    });
    tree.OpenFuelDialog();
    EXPECT_EQ(seen, QStringLiteral("Fuel Expenses/Efficiency For Blue car"));
}
