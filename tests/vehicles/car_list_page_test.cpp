// The car list page, clicked as a user does, in the main window.
#include "event_waits.h"
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/navigation_history.h"
#include "shell/data/program_state.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "vehicle_rows.h"
#include "vehicles/ui/car_list_page.h"
#include "vehicles/ui/page_registration.h"
#include "vehicles/ui/vehicle_artwork.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QDate TestDay(2024, 3, 15);

class CarListPage : public ::testing::Test {
protected:
    // Clears every page id the tests might register, so pages registered during one test, as
    // RegisterVehiclePages does below, are not left registered for the next.
    void TearDown() override {
        for (int id : {PageId::CarList, PageId::VehicleTree, PageId::VehicleIndex,
                       PageId::InsurancePolicies})
            UnregisterPage(id);
    }

    // Every query in a test goes to the database of the temporary folder.
    Database& db() { return folder.database(); }

    // A vehicle whose readings were typed today, so showing it asks nothing.
    int addVehicle(const QString& make, const QString& type, const QString& name = QString()) {
        // Readings dated TestDay match the fixed clock. Model is always "M", which is why an
        // unnamed vehicle's caption reads like "Audi, M". VehName stays empty unless a name is
        // passed.
        return addVehicleReadOn(folder, TestDay,
                                {{QStringLiteral("Make"), make},
                                 {QStringLiteral("Model"), QStringLiteral("M")},
                                 {QStringLiteral("VehName"), name},
                                 {QStringLiteral("Type"), type}});
    }

    // findChild gives nullptr when no child has that name. The tests use this to check that a row
    // was never built.
    static QLabel* label(QWidget& page, const QString& name) {
        return page.findChild<QLabel*>(name);
    }
    static QAction* action(QWidget& page, const QString& name) {
        return page.findChild<QAction*>(name);
    }
    // The label must exist. Pixmaps are compared as images, so two separately drawn pictures are
    // equal when their pixels match.
    static QImage picture(QLabel* label) { return label->pixmap().toImage(); }

    // The folder is declared first, so it is built before the clock and the recorder and destroyed
    // after them.
    TempDataFolder folder;
    FixedClock clock{TestDay};
    MessageRecorder messages;
};

} // namespace

// With no vehicles, only the note and the heading are built. A missing first icon label shows that
// no row was made.
TEST_F(CarListPage, WithoutVehiclesOnlyTheNoteShows) {
    TFormCarList page(db());
    page.show();
    EXPECT_EQ(page.EntryCount(), 0);
    EXPECT_TRUE(label(page, QStringLiteral("MemoNoVehicles"))->isVisible());
    EXPECT_EQ(label(page, QStringLiteral("MemoNoVehicles"))->text(),
              QStringLiteral("There are no vehicles registered in Mobrivex. To register a "
                             "vehicle, please select New Vehicle from the File menu."));
    EXPECT_EQ(label(page, QStringLiteral("LabelHeading"))->text(), QStringLiteral("Vehicles"));
    EXPECT_EQ(label(page, QStringLiteral("ImageCarIcon1")), nullptr);
}

// The captions come out Audi, Ford, Volvo, which is make order, not insertion order. The Volvo
// shows its VehName, "Green wagon", in place of "Volvo, M".
TEST_F(CarListPage, VehiclesInMakeOrderWithTheirTypesPictures) {
    addVehicle(QStringLiteral("Volvo"), QStringLiteral("Wagon"), QStringLiteral("Green wagon"));
    addVehicle(QStringLiteral("Audi"), QStringLiteral("Hovercraft"));
    addVehicle(QStringLiteral("Ford"), QString());
    TFormCarList page(db());
    page.show();
    ASSERT_EQ(page.EntryCount(), 3);
    EXPECT_FALSE(label(page, QStringLiteral("MemoNoVehicles"))->isVisible());
    EXPECT_EQ(label(page, QStringLiteral("LabelCarIcon1"))->text(), QStringLiteral("Audi, M"));
    EXPECT_EQ(label(page, QStringLiteral("LabelCarIcon2"))->text(), QStringLiteral("Ford, M"));
    EXPECT_EQ(label(page, QStringLiteral("LabelCarIcon3"))->text(), QStringLiteral("Green wagon"));
    // A type that is none of the ten, or none at all, shows the sedan.
    const QImage sedan = drawVehicleType(0, 47).toImage();
    EXPECT_EQ(picture(label(page, QStringLiteral("ImageCarIcon1"))), sedan);
    EXPECT_EQ(picture(label(page, QStringLiteral("ImageCarIcon2"))), sedan);
    EXPECT_EQ(picture(label(page, QStringLiteral("ImageCarIcon3"))),
              drawVehicleType(2, 47).toImage());
    EXPECT_NE(picture(label(page, QStringLiteral("ImageCarIcon3"))), sedan);
}

TEST_F(CarListPage, AnyNumberOfVehiclesAndNewVehicleStillOpensTheWizard) {
    // Makes are zero-padded to three digits ("Make 007") so their text order is also their numeric
    // order.
    for (int i = 0; i < 101; ++i)
        addVehicle(QStringLiteral("Make %1").arg(i, 3, 10, QLatin1Char('0')),
                   QStringLiteral("Van"));
    TFormCarList page(db());
    page.show();
    EXPECT_EQ(page.EntryCount(), 101);
    EXPECT_NE(label(page, QStringLiteral("LabelCarIcon101")), nullptr);

    // The handler given to then checks that the action opened the add-car dialog and cancels it.
    // Cancelling is what lets trigger return.
    ModalDriver driver;
    driver.then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("DlgAddCar"));
        clickButton(d, QStringLiteral("ButtonCancel"));
    });
    action(page, QStringLiteral("NewVehicle"))->trigger();
    // Cancelling the wizard must bring up no message.
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The first rows show at once, the others as a scroll brings them near,
// while the window answers, each in its place below the last.
TEST_F(CarListPage, AHouseholdOfManyVehiclesIsListedWholeAfterThePageShows) {
    {
        // All 250 inserts go in one transaction, committed before the page is built, so the page
        // reads every row.
        Transaction adding(db());
        for (int i = 0; i < 250; ++i)
            addVehicle(QStringLiteral("Make %1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("Van"));
        adding.commit();
    }
    TFormCarList page(db());
    page.show();
    EXPECT_EQ(page.EntryCount(), 250);
    // Row 200 exists as soon as the page shows. After one round of events, row 201 still does not
    // exist because it is far below the view.
    EXPECT_NE(label(page, QStringLiteral("LabelCarIcon200")), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(label(page, QStringLiteral("LabelCarIcon201")), nullptr) << "not near the view";
    auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("ScrollBox"));
    // Scrolling to the bottom brings the last rows near the view, and the test waits until row 250
    // has been built.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    test::waitUntil([&page] { return label(page, QStringLiteral("LabelCarIcon250")) != nullptr; });
    EXPECT_EQ(label(page, QStringLiteral("LabelCarIcon250"))->text(),
              QStringLiteral("Make 249, M"));
    // For both the caption and the picture, row 250's y minus row 249's y must be 70. This shows
    // that rows built late use the same spacing as the first ones.
    for (const char* part : {"LabelCarIcon", "ImageCarIcon"})
        EXPECT_EQ(label(page, QLatin1String(part) + QStringLiteral("250"))->y() -
                      label(page, QLatin1String(part) + QStringLiteral("249"))->y(),
                  70)
            << part;
}

TEST_F(CarListPage, AClickOpensTheVehiclesIndexAndTheMenuRemovesVehicles) {
    RegisterVehiclePages();
    addVehicle(QStringLiteral("Saab"), QStringLiteral("Coupe"));
    const int volvo = addVehicle(QStringLiteral("Volvo"), QStringLiteral("Wagon"));
    TFormAutoMain main(db());
    // The test goes on only if the main window reports startedAlone.
    ASSERT_TRUE(main.startedAlone());
    main.show();
    PostNavigate(PageId::CarList);
    // Delivering the posted navigation switches the window to the car list page. The page then
    // puts its own menu first in the menu bar, which is checked below.
    QApplication::sendPostedEvents();
    auto* page = qobject_cast<TFormCarList*>(main.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main.menuBar()->actions().at(0)->menu()->objectName(),
              QStringLiteral("MenuCarListFile"));

    // Removing the Saab leaves the Volvo.
    ModalDriver driver;
    driver.then([](QDialog& d) {
        // Per the note above, row 0 of the removal list is the Saab.
        d.findChild<QListWidget*>(QStringLiteral("ListBoxCars"))->setCurrentRow(0);
        clickButton(d, QStringLiteral("ButtonRemove"));
    });
    action(*page, QStringLiteral("DeleteVehicle"))->trigger();
    ASSERT_EQ(page->EntryCount(), 1);
    EXPECT_EQ(label(*page, QStringLiteral("LabelCarIcon1"))->text(), QStringLiteral("Volvo, M"));

    // A click on the remaining row's picture makes the Volvo the current vehicle and moves to the
    // index page. The posted navigation is delivered first, then the remaining events are run.
    QTest::mouseClick(label(*page, QStringLiteral("ImageCarIcon1")), Qt::LeftButton);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(globals().currentVehicleKey, volvo);
    ASSERT_NE(main.page(), nullptr);
    EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormMaintIndex"));
    // On failure, the assertion prints every recorded message, one per line.
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join(QLatin1Char('\n')));
    main.close();
}
