// The vehicle tree, vehicle index and insurance policies pages over a fixture
// data folder, used as a user uses them.
#include "dialog_driver.h"
#include "entryfields/widgets/picture_field.h"
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "qt_print.h"
#include "shell/data/program_state.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_tree_layout.h"
#include "vehicles/ui/insurance_policies_page.h"
#include "vehicles/ui/page_registration.h"
#include "vehicles/ui/vehicle_artwork.h"
#include "vehicles/ui/vehicle_index_page.h"
#include "vehicles/ui/vehicle_tree_page.h"
#include "window_waits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The fixed "today" of this file; the clock field of the fixture holds it.
const QDate TestDay(2024, 3, 15);

// Fixture for the pages on screen: a temporary data folder, a clock at TestDay and a recorder that
// catches the messages the pages show, so each test can read their texts.
class VehiclePages : public ::testing::Test {
protected:
    // Each test starts without saved settings, so one test's layout and node states cannot carry
    // over into the next.
    void SetUp() override { QFile::remove(SettingsStore::filePath()); }

    Database& db() { return folder.database(); }

    // A vehicle whose odometer dates default to TestDay and can be moved back to make its reminder
    // due; 36500 a year is 100 a day, which the reminder test counts with.
    int addVehicle(const QString& make, const QString& model, int cor = 1000,
                   const QDate& typed = TestDay) {
        return folder.insertRow(QStringLiteral("vehicle"),
                                {{QStringLiteral("Make"), make},
                                 {QStringLiteral("Model"), model},
                                 {QStringLiteral("VYear"), 2015},
                                 {QStringLiteral("Type"), QStringLiteral("Van")},
                                 {QStringLiteral("COR"), cor},
                                 {QStringLiteral("MilesDrivenPerYr"), 36500},
                                 {QStringLiteral("DateCORUpdated"), typed},
                                 {QStringLiteral("DateCORUpdatedByUser"), typed},
                                 {QStringLiteral("DateCORUpdtRmndr"), typed},
                                 {QStringLiteral("DateMDPYUpdated"), TestDay},
                                 {QStringLiteral("DateMDPYUpdtRmndr"), TestDay}});
    }

    // Inserts a policy row and returns its key.
    int addPolicy(const QString& company, const QString& number) {
        return folder.insertRow(QStringLiteral("vins"), {{QStringLiteral("Company"), company},
                                                         {QStringLiteral("PolNum"), number}});
    }

    // Walks the tree by captions from the top level down, taking the first child that matches at
    // each level; returns nullptr as soon as one caption is missing, so a node not made yet counts
    // as absent.
    static QTreeWidgetItem* node(TFormVehMainForm& page, const QStringList& path) {
        auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("TreeView"));
        QTreeWidgetItem* item = nullptr;
        for (const QString& text : path) {
            QTreeWidgetItem* found = nullptr;
            const int count = item ? item->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !found; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
                if (child->text(0) == text)
                    found = child;
            }
            if (!found)
                return nullptr;
            item = found;
        }
        return item;
    }

    // The captions of an item's direct children, in their order in the tree.
    static QStringList childTexts(const QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    // Makes the item current before clicking its centre, so the click lands on that row.
    static void doubleClick(TFormVehMainForm& page, QTreeWidgetItem* item) {
        auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("TreeView"));
        tree->setCurrentItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        // The second press of a double click: the view opens what the first pressed.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // The page on screen, with what its showing queued up done.
    template <typename Page> static void showPage(Page& page) {
        // A fixed size, then one round of events, so that work queued by showing (such as the
        // summary) has run before the test reads the page.
        page.resize(900, 600);
        page.show();
        QApplication::processEvents();
    }

    // The page's action with this object name, or nullptr if there is none.
    static QAction* action(QWidget& page, const QString& name) {
        return page.findChild<QAction*>(name);
    }

    // What the policy fields of the information and policy dialogs need to
    // be saved: the company, an expiry to come, the one vehicle covered.
    static void typePolicy(QDialog& d, const QString& company) {
        d.findChild<QComboBox*>(QStringLiteral("ComboBoxInsCompany"))->setEditText(company);
        d.findChild<TFldPictureField*>(QStringLiteral("FldPictureFieldInsExpDate"))
            ->SetAsDate(QDate(2024, 10, 1));
        d.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    }

    // A fresh data folder for each test.
    TempDataFolder folder;
    // Keeps the clock at TestDay while the test runs.
    FixedClock clock{TestDay};
    // Catches the messages the pages would show; the tests read them through texts() and
    // messages().
    MessageRecorder messages;
};

} // namespace

// ---- The tree page -------------------------------------------------------------------

TEST_F(VehiclePages, NineOpenTasksGiveSevenLinesAndAMark) {
    // Nine tasks due one to nine days after TestDay, so task 1 is due first and the last two are
    // left out.
    for (int i = 1; i <= 9; ++i)
        folder.insertRow(QStringLiteral("TODO01"),
                         {{QStringLiteral("Description"), QStringLiteral("Task %1").arg(i)},
                          {QStringLiteral("Due"), TestDay.addDays(i).startOfDay()},
                          {QStringLiteral("Done"), false}});
    // The page is built on the fixture's database; the summary pane is read after it has shown.
    TFormVehMainForm page(db());
    showPage(page);
    const QStringList lines = page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditMessage"))
                                  ->toPlainText()
                                  .split(QLatin1Char('\n'));
    const QString blanks(8, QLatin1Char(' '));
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.at(0), QStringLiteral("Upcoming Tasks"));
    // Seven task lines, task 1 to task 7, then the mark, then the expenses heading and the
    // no-vehicles line.
    EXPECT_EQ(lines.at(1), blanks + QStringLiteral(" 3/16/24 Task 1"));
    EXPECT_EQ(lines.at(7), blanks + QStringLiteral(" 3/22/24 Task 7"));
    EXPECT_EQ(lines.at(8), blanks + QStringLiteral(" ..."));
    EXPECT_EQ(lines.at(9), QStringLiteral("Year-to-Date Total Expenses"));
    EXPECT_EQ(lines.at(10), QStringLiteral("There are no vehicles registered in Mobrivex."));
}

// A task's description shows its first fifty characters and " ..." when it
// goes on.
TEST_F(VehiclePages, ALongTaskShowsItsFirstFiftyCharacters) {
    const QString task = QStringLiteral("Take the pick-up to the garage for the tyre rotation, the "
                                        "brake check and the new wiper blades before the trip");
    // Due on TestDay, so the line starts with that day's short date.
    folder.insertRow(QStringLiteral("TODO01"), {{QStringLiteral("Description"), task},
                                                {QStringLiteral("Due"), TestDay.startOfDay()},
                                                {QStringLiteral("Done"), false}});
    TFormVehMainForm page(db());
    showPage(page);
    auto* pane = page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditMessage"));
    // The second block of the pane is the first task line, after the heading.
    EXPECT_EQ(
        pane->document()->findBlockByNumber(1).text(),
        QString(8, QLatin1Char(' ')) +
            QStringLiteral(" 3/15/24 Take the pick-up to the garage for the tyre rotati ..."));
}

namespace {

// Each menu's commands as "objectName: text", separators left out.
QStringList commandsOf(const QMenu* menu) {
    QStringList commands;
    // Separators have no command to compare, so only real actions are listed.
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator())
            commands << a->objectName() + QStringLiteral(": ") + a->text();
    }
    return commands;
}

} // namespace

TEST_F(VehiclePages, ThePagesMenusReadAsWritten) {
    TFormVehMainForm tree(db());
    // The menus a page hands to the main window, each with the group it goes into.
    const QList<TMergedMenu> treeMenus = tree.mergedMenus();
    ASSERT_EQ(treeMenus.size(), 2);
    EXPECT_EQ(treeMenus.at(0).group, MenuGroup::File);
    // The tree page's File commands in their order, each with its object name and its text with
    // the accelerator marks.
    EXPECT_EQ(commandsOf(treeMenus.at(0).menu),
              (QStringList{QStringLiteral("NewVehicle: New &Vehicle ..."),
                           QStringLiteral("NewInsurancePolicy: New &Insurance Policy ..."),
                           QStringLiteral("DeleteVehicle: Delete V&ehicle"),
                           QStringLiteral("DeleteInsurancePolicy: Delete I&nsurance Policy"),
                           QStringLiteral("EMailToDoList: E&Mail To-Do List ..."),
                           QStringLiteral("Backup: &Backup..."),
                           QStringLiteral("Restore: &Restore..."), QStringLiteral("Exit: E&xit")}));
    EXPECT_EQ(treeMenus.at(1).group, MenuGroup::View);
    EXPECT_EQ(treeMenus.at(1).menu->title(), QStringLiteral("&View"));
    // The View menu holds only the switch to the browser view.
    EXPECT_EQ(commandsOf(treeMenus.at(1).menu),
              QStringList{QStringLiteral("GoToBrowserView: Go To Browser View")});

    TFormAutoInsu policies(db());
    // The policies page brings a single File menu with fewer commands; its delete command ends in
    // " ..." and its e-mail command puts the accelerator on a different letter than the tree
    // page's.
    const QList<TMergedMenu> policyMenus = policies.mergedMenus();
    ASSERT_EQ(policyMenus.size(), 1);
    EXPECT_EQ(policyMenus.at(0).menu->title(), QStringLiteral("&File"));
    EXPECT_EQ(commandsOf(policyMenus.at(0).menu),
              (QStringList{QStringLiteral("NewInsurancePolicy: New &Insurance Policy ..."),
                           QStringLiteral("DeleteInsurancePolicy: Delete I&nsurance Policy ..."),
                           QStringLiteral("EMailToDoList: &EMail To-Do List ..."),
                           QStringLiteral("Exit: E&xit")}));
}

TEST_F(VehiclePages, ExpensesShowCentsWhateverTheLocalesCurrencyDigits) {
    const int car = addVehicle(QStringLiteral("Ford"), QStringLiteral("Focus"));
    // A purchase over a thousand, to check the thousands separator and the cents together.
    folder.insertRow(QStringLiteral("vfuelcp"), {{QStringLiteral("VRecKey"), car},
                                                 {QStringLiteral("PurchaseDate"), TestDay},
                                                 {QStringLiteral("Cost"), 1031.5}});
    // The current locale values, kept so they can be put back once the page has been built.
    const LocaleValues kept = LocaleProvider::current();
    LocaleValues noCents = kept;
    // The locale asks for no currency digits.
    noCents.intl[QStringLiteral("iCurrDigits")] = QStringLiteral("0");
    // The override covers the page's construction and first show.
    LocaleProvider::setOverride(noCents);
    TFormVehMainForm page(db());
    showPage(page);
    LocaleProvider::setOverride(kept);
    const QStringList lines = page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditMessage"))
                                  ->toPlainText()
                                  .split(QLatin1Char('\n'));
    // The expense line still shows two cent digits and the thousands separator; the joined lines
    // are printed if it does not.
    EXPECT_TRUE(
        lines.contains(QString(8, QLatin1Char(' ')) + QStringLiteral("Ford, Focus $1,031.50")))
        << lines.join(QLatin1Char('|')).toStdString();
}

TEST_F(VehiclePages, TheTreeHoldsTheVehiclesByMakeThePoliciesAndTheOrganizer) {
    const int saab = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    addVehicle(QStringLiteral("Audi"), QStringLiteral("A4"));
    const int policy = addPolicy(QStringLiteral("Acme Mutual"), QStringLiteral("P-17"));
    TFormVehMainForm page(db());
    showPage(page);
    auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("TreeView"));
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i)->text(0);
    // The five top-level nodes always come in this order.
    EXPECT_EQ(top, (QStringList{QStringLiteral("Vehicles"), QStringLiteral("Insurance Policies"),
                                QStringLiteral("Address Book"), QStringLiteral("To-Do List"),
                                QStringLiteral("Internet Vehicle Information Resources")}));
    QTreeWidgetItem* vehicles = node(page, {QStringLiteral("Vehicles")});
    // Vehicles are listed by make, whatever order they were inserted in.
    EXPECT_EQ(childTexts(vehicles),
              (QStringList{QStringLiteral("Audi, A4"), QStringLiteral("Saab, 900")}));
    // The second vehicle, the first one inserted, is the second child.
    QTreeWidgetItem* saabNode = vehicles->child(1);
    // Each node's data holds its kind and a key; a vehicle's child nodes carry the vehicle's own
    // key.
    EXPECT_EQ(nodeData(saabNode).kind, NodeKind::Vehicle);
    EXPECT_EQ(nodeData(saabNode).key, saab);
    // Every vehicle node has these five children, in this order.
    EXPECT_EQ(childTexts(saabNode),
              (QStringList{QStringLiteral("Maintenance"), QStringLiteral("Information"),
                           QStringLiteral("Loan/Lease"), QStringLiteral("Fuel"),
                           QStringLiteral("Business Use")}));
    EXPECT_EQ(nodeData(saabNode->child(3)).kind, NodeKind::Fuel);
    EXPECT_EQ(nodeData(saabNode->child(3)).key, saab);
    EXPECT_EQ(nodeData(saabNode->child(4)).kind, NodeKind::BusinessUse);
    EXPECT_EQ(nodeData(saabNode->child(4)).key, saab);
    QTreeWidgetItem* policyNode =
        node(page, {QStringLiteral("Insurance Policies"), QStringLiteral("Acme Mutual, P-17")});
    ASSERT_NE(policyNode, nullptr);
    EXPECT_EQ(nodeData(policyNode).key, policy);
    // A folder node's key is -1.
    EXPECT_EQ(nodeData(node(page, {QStringLiteral("Vehicles")})).key, -1);

    // The page's menus: the vehicle records' own dialogs are always there.
    const QList<TMergedMenu> menus = page.mergedMenus();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus.at(0).menu->title(), QStringLiteral("&File"));
    // The vehicle and policy commands are enabled with vehicles and a policy present.
    EXPECT_TRUE(action(page, QStringLiteral("NewVehicle"))->isEnabled());
    EXPECT_TRUE(action(page, QStringLiteral("DeleteVehicle"))->isEnabled());
    EXPECT_TRUE(action(page, QStringLiteral("NewInsurancePolicy"))->isEnabled());
    EXPECT_EQ(action(page, QStringLiteral("GoToBrowserView"))->text(),
              QStringLiteral("Go To Browser View"));
}

TEST_F(VehiclePages, DoubleClicksOpenTheVehiclesDialogsAndFoldersOpenNothing) {
    const int car = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    TFormVehMainForm page(db());
    showPage(page);
    // A current vehicle is set first, so clearing it can be seen.
    globals().currentVehicleKey = car;
    doubleClick(page, node(page, {QStringLiteral("Vehicles")}));
    // Double-clicking the folder clears the current vehicle and opens nothing, not even a message.
    EXPECT_EQ(globals().currentVehicleKey, -1);
    EXPECT_TRUE(messages.texts().isEmpty());

    // Both levels are expanded so the child nodes are visible and can be clicked.
    node(page, {QStringLiteral("Vehicles")})->setExpanded(true);
    node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900")})->setExpanded(true);
    // Each for the vehicle of the node, on the page's database.
    QStringList opened;
    {
        // The driver answers modal dialogs in queue order: first the named maintenance dialog,
        // then any two dialogs.
        ModalDriver driver;
        driver.then(QStringLiteral("DlgMaintenance"), [&opened](QDialog& d) {
            opened << child<QLabel>(d, QStringLiteral("LabelTitleMaintPage"))->text();
            clickButton(d, QStringLiteral("ButtonClose"));
        });
        // One step for each of the loan/lease and fuel dialogs, which are matched by their order
        // alone.
        for (int i = 0; i < 2; ++i) {
            driver.then([&opened](QDialog& d) {
                opened << d.windowTitle();
                d.reject();
            });
        }
        for (const char* dialog : {"Maintenance", "Loan/Lease", "Fuel"}) {
            // Cleared before each double click, so the current vehicle set afterwards comes from
            // the click.
            globals().currentVehicleKey = -1;
            doubleClick(page, node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900"),
                                          QLatin1String(dialog)}));
        }
    }
    // Each dialog's title names the vehicle of the node that was clicked.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Maintenance Schedule For Saab, 900"),
                                   QStringLiteral("Loan/Lease Information For Saab, 900"),
                                   QStringLiteral("Fuel Expenses/Efficiency For Saab, 900")}));
    // Opening a vehicle's dialogs leaves that vehicle current.
    EXPECT_EQ(globals().currentVehicleKey, car);

    {
        ModalDriver driver;
        // The address book is closed right away; the test only checks what opening it does.
        driver.then(QStringLiteral("DlgBizAddrBook"), [](QDialog& d) { d.close(); });
        doubleClick(page, node(page, {QStringLiteral("Address Book")}));
    }
    // Opening the address book clears the current vehicle.
    EXPECT_EQ(globals().currentVehicleKey, -1);
    // With no policies, the policies folder shows a message instead of opening a dialog.
    doubleClick(page, node(page, {QStringLiteral("Insurance Policies")}));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "There are no insurance policies in Mobrivex.  To add a policy, please select "
                  "New from the File Menu, then New Insurance Policy.")});
}

TEST_F(VehiclePages, APolicySavedOrAddedIsSelectedInItsOpenedFolderWhereverItSorts) {
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    addPolicy(QStringLiteral("Acme"), QStringLiteral("A-1"));
    addPolicy(QStringLiteral("Zed Mutual"), QStringLiteral("Z-1"));
    ModalDriver driver;
    // The information dialog: switches to its second tab, types a new policy number, fills the
    // rest of the policy and saves.
    driver.then(QStringLiteral("DlgVInfoTab"), [&](QDialog& d) {
        d.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        auto* numbers = d.findChild<QComboBox*>(QStringLiteral("ComboBoxInsPolNum"));
        // The focus goes to the combo box first so the typed keys reach its line edit.
        numbers->setFocus();
        QTest::keyClicks(numbers->lineEdit(), QStringLiteral("M-1"));
        typePolicy(d, QStringLiteral("Midland"));
        clickButton(d, QStringLiteral("ButtonOK"));
    });
    TFormVehMainForm page(db());
    showPage(page);
    auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("TreeView"));
    QTreeWidgetItem* policies = node(page, {QStringLiteral("Insurance Policies")});

    node(page, {QStringLiteral("Vehicles")})->setExpanded(true);
    node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900")})->setExpanded(true);
    // Saving from the vehicle's information dialog adds a policy; the policies folder is opened
    // and the new policy selected, sorted between the two that were there.
    doubleClick(page, node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900"),
                                  QStringLiteral("Information")}));
    EXPECT_TRUE(policies->isExpanded());
    EXPECT_EQ(childTexts(policies),
              (QStringList{QStringLiteral("Acme, A-1"), QStringLiteral("Midland, M-1"),
                           QStringLiteral("Zed Mutual, Z-1")}));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Midland, M-1"));

    // The folder is collapsed first, so the next add has to open it again.
    policies->setExpanded(false);
    // The policy dialog opened by the File command: number, company and so on, then OK.
    driver.then(QStringLiteral("DlgVehIns"), [&](QDialog& d) {
        typeInto(d, QStringLiteral("EditInsPolNum"), QStringLiteral("B-2"));
        typePolicy(d, QStringLiteral("Aardvark"));
        clickButton(d, QStringLiteral("ButtonInsOK"));
    });
    action(page, QStringLiteral("NewInsurancePolicy"))->trigger();
    EXPECT_TRUE(policies->isExpanded());
    // The new company sorts ahead of both others, so the new policy is the first child and is
    // selected.
    EXPECT_EQ(policies->child(0)->text(0), QStringLiteral("Aardvark, B-2"));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Aardvark, B-2"));
}

TEST_F(VehiclePages, ANewIdentityOrTypeRenewsTheVehiclesNode) {
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    ModalDriver driver;
    // The dialog's title shows the caption before the change.
    driver.then(QStringLiteral("DlgVInfoTab"), [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelPageTitle"))->text(),
                  QStringLiteral("Saab, 900"));
        // A custom name and a different type, both saved with OK.
        typeInto(d, QStringLiteral("EditVehName"), QStringLiteral("Old Blue"));
        auto* type = d.findChild<QComboBox*>(QStringLiteral("ComboBoxVehType"));
        type->setCurrentIndex(type->findText(QStringLiteral("Truck")));
        clickButton(d, QStringLiteral("ButtonOK"));
    });
    TFormVehMainForm page(db());
    showPage(page);
    node(page, {QStringLiteral("Vehicles")})->setExpanded(true);
    node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900")})->setExpanded(true);
    doubleClick(page, node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900"),
                                  QStringLiteral("Information")}));
    // The vehicle's node is now found under its new name.
    QTreeWidgetItem* renamed = node(page, {QStringLiteral("Vehicles"), QStringLiteral("Old Blue")});
    ASSERT_NE(renamed, nullptr);
    const int truck = VehicleTypeIndex(QStringLiteral("Truck"));
    // The icon's first size, or 20 by 20 when it reports none, is compared pixel by pixel with the
    // drawing for the new type, so the icon was drawn anew as well.
    const QSize size = renamed->icon(0).availableSizes().value(0, QSize(20, 20));
    EXPECT_EQ(renamed->icon(0).pixmap(size).toImage(),
              drawVehicleType(truck, size.width()).toImage());
}

TEST_F(VehiclePages, TheAddressBookOpensWithNoCurrentVehicle) {
    const int car = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    // Starts at 0, so a -1 can only come from the dialog step.
    int keyWhenOpened = 0;
    TFormVehMainForm page(db());
    showPage(page);
    globals().currentVehicleKey = car;
    ModalDriver driver;
    driver.then(QStringLiteral("DlgBizAddrBook"), [&](QDialog& dialog) {
        // Read while the address book is open, which shows the current vehicle is cleared before
        // the dialog opens.
        keyWhenOpened = globals().currentVehicleKey;
        dialog.close();
    });
    doubleClick(page, node(page, {QStringLiteral("Address Book")}));
    EXPECT_EQ(keyWhenOpened, -1);
}

TEST_F(VehiclePages, ARemovedVehicleLeavesTheTreeAndTheExpenses) {
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    addVehicle(QStringLiteral("Audi"), QStringLiteral("A4"));
    TFormVehMainForm page(db());
    showPage(page);
    // Counts how often the page reports that its vehicles changed.
    QSignalSpy changed(&page, &TFormVehMainForm::vehiclesChanged);
    ModalDriver driver;
    // The removal dialog: selects the second vehicle by its caption and removes it.
    driver.then([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBoxCars"));
        list->setCurrentItem(list->findItems(QStringLiteral("Audi, A4"), Qt::MatchExactly).at(0));
        clickButton(d, QStringLiteral("ButtonRemove"));
    });
    action(page, QStringLiteral("DeleteVehicle"))->trigger();
    EXPECT_EQ(childTexts(node(page, {QStringLiteral("Vehicles")})),
              QStringList{QStringLiteral("Saab, 900")});
    EXPECT_EQ(globals().currentVehicleKey, -1) << "the File menu's commands find no vehicle";
    // The summary has been filled again, without the removed vehicle's expenses.
    EXPECT_FALSE(page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditMessage"))
                     ->toPlainText()
                     .contains(QStringLiteral("Audi")));
    // One removal sends exactly one change.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(VehiclePages, ExpandingAVehicleTwiceRunsItsRemindersOnce) {
    // Odometer dates 40 days back, past the 30-day period, so a reminder is due.
    const int car =
        addVehicle(QStringLiteral("Saab"), QStringLiteral("900"), 1000, TestDay.addDays(-40));
    TFormVehMainForm page(db());
    showPage(page);
    QTreeWidgetItem* vehicle =
        node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900")});
    {
        // The only dialog expected is the odometer reminder; OK accepts it.
        ModalDriver driver;
        driver.then([](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("DlgOdomUpdtRmndr"));
            clickButton(d, QStringLiteral("OKBtn"));
        });
        // Expanding the vehicle node is what runs its reminders.
        vehicle->setExpanded(true);
    }
    // Running the reminders leaves the vehicle current.
    EXPECT_EQ(globals().currentVehicleKey, car);
    // The node keeps a flag that its reminders have run.
    EXPECT_TRUE(nodeData(vehicle).remindersDone);
    // 40 days at 100 a day, once.
    EXPECT_EQ(folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), car)
                  .value(QStringLiteral("COR"))
                  .toInt(),
              5000);
    // Dates pushed far back, so a second check would find the reminder due again; only the node's
    // flag keeps it from being asked.
    folder.runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdtRmndr = '2023-01-01',"
                                 " DateCORUpdated = '2023-01-01'"));
    vehicle->setExpanded(false);
    ModalDriver none; // a second reminder would fail the test
    vehicle->setExpanded(true);
    EXPECT_EQ(folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), car)
                  .value(QStringLiteral("COR"))
                  .toInt(),
              5000);
}

TEST_F(VehiclePages, TheLayoutIsKeptFromOneOpeningToTheNext) {
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    addVehicle(QStringLiteral("Audi"), QStringLiteral("A4"));
    {
        // The first page is closed and destroyed before the second one is made.
        TFormVehMainForm page(db());
        showPage(page);
        node(page, {QStringLiteral("Vehicles")})->setExpanded(true);
        node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900")})->setExpanded(true);
        // The second tab of the page is chosen before closing.
        page.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        page.close();
    }
    TFormVehMainForm page(db());
    showPage(page);
    // The second page opens on the tab chosen before, with the same nodes expanded.
    EXPECT_EQ(page.findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(), 1);
    EXPECT_TRUE(node(page, {QStringLiteral("Vehicles")})->isExpanded());
    EXPECT_TRUE(
        node(page, {QStringLiteral("Vehicles"), QStringLiteral("Saab, 900")})->isExpanded());
    EXPECT_FALSE(
        node(page, {QStringLiteral("Vehicles"), QStringLiteral("Audi, A4")})->isExpanded());
    // The help pane is filled when the page shows.
    EXPECT_FALSE(
        page.findChild<QTextBrowser*>(QStringLiteral("RichEditHelp"))->toPlainText().isEmpty());
}

// A household of more vehicles than the page makes at once: every vehicle
// gets its own nodes once the page has shown, or when it is expanded before
// that; the saved states count the nodes not made yet; every vehicle's
// expenses are listed once, in order, after the turns that list them.
TEST_F(VehiclePages, AHouseholdOfManyVehiclesIsMadeWholeAfterThePageShows) {
    // 150 vehicles, more than the page makes nodes for in one go.
    constexpr int Vehicles = 150;
    QList<int> keys;
    {
        // The rows are inserted in one transaction committed at the end.
        Transaction adding(db());
        for (int i = 0; i < Vehicles; ++i)
            keys << addVehicle(QStringLiteral("Make %1").arg(i, 3, 10, QLatin1Char('0')),
                               QStringLiteral("M"));
        adding.commit();
    }
    // Captions with three-digit numbers, e.g. 7 gives "Make 007, M", so caption order matches
    // number order.
    const auto caption = [](int i) {
        return QStringLiteral("Make %1, M").arg(i, 3, 10, QLatin1Char('0'));
    };
    ModalDriver none; // no reminder is due
    {
        // Not shown yet: the last vehicle's node is there, but its children are not.
        TFormVehMainForm page(db());
        QTreeWidgetItem* last = node(page, {QStringLiteral("Vehicles"), caption(Vehicles - 1)});
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->childCount(), 0) << "made in a later turn";
        // Expanding builds its five children at once.
        last->setExpanded(true);
        ASSERT_EQ(childTexts(last),
                  (QStringList{QStringLiteral("Maintenance"), QStringLiteral("Information"),
                               QStringLiteral("Loan/Lease"), QStringLiteral("Fuel"),
                               QStringLiteral("Business Use")}));
        EXPECT_EQ(nodeData(last->child(4)).key, keys.last());
        // Shown and closed at once, before the later turns have run.
        page.show(); // closed before the other vehicles' nodes are made
        page.close();
    }
    // The folder first, then each vehicle with its five nodes.
    const QList<NodeState> saved{{1 + (Vehicles - 1) * 6, caption(Vehicles - 1)}};
    // For the last vehicle that is 1 + 149 × 6 = 895: the earlier vehicles' children count even
    // though they were never made.
    EXPECT_EQ(ReadNodeStates(), saved);

    TFormVehMainForm page(db());
    showPage(page);
    auto* message = page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditMessage"));
    page.FillSummary(); // a second summary ends the first
    QTreeWidgetItem* vehicles = node(page, {QStringLiteral("Vehicles")});
    // Waits for the last turns: the next-to-last vehicle's children, then the last vehicle's
    // expense line.
    test::waitUntil([&] { return vehicles->child(Vehicles - 2)->childCount() > 0; });
    test::waitUntil([&] { return message->toPlainText().contains(caption(Vehicles - 1)); });
    QApplication::processEvents();
    // The saved state has been applied: the last vehicle is expanded again.
    EXPECT_TRUE(vehicles->child(Vehicles - 1)->isExpanded());
    QStringList expenses;
    // The expense lines are the indented lines that start with a vehicle's make.
    for (const QString& line : message->toPlainText().split(QLatin1Char('\n')))
        if (line.startsWith(QString(8, QLatin1Char(' ')) + QStringLiteral("Make ")))
            expenses << line;
    // Exactly one expense line per vehicle, in caption order, and every vehicle has its five
    // children.
    ASSERT_EQ(expenses.size(), Vehicles);
    for (int i = 0; i < Vehicles; ++i) {
        EXPECT_EQ(vehicles->child(i)->childCount(), 5) << i;
        EXPECT_TRUE(expenses.at(i).contains(caption(i))) << expenses.at(i).toStdString();
    }
}

// A restore closes the connection while it replaces the files, and the
// summary's slices can come up in its wait: they stop without a word (no
// message, no vehicle's expenses "not available") and leave the connection
// closed; the summary filled again once it is open lists every vehicle.
TEST_F(VehiclePages, SummarySlicesThatMeetAClosedConnectionStopWithoutAWord) {
    constexpr int Vehicles = 1050; // more than one slice lists, however fast
    {
        Transaction adding(db());
        for (int i = 0; i < Vehicles; ++i)
            addVehicle(QStringLiteral("Make %1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("M"));
        adding.commit();
    }
    ModalDriver none; // no reminder is due
    TFormVehMainForm page(db());
    showPage(page);
    auto* message = page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditMessage"));
    // Counts expense lines by a newline, the eight-space indent and the make.
    const auto expenseLines = [message] {
        return message->toPlainText().count(QStringLiteral("\n        Make "));
    };
    // Filling starts the listing in slices; the first slice runs before FillSummary returns.
    page.FillSummary();
    // Not every vehicle is listed yet, as the other slices are still queued.
    ASSERT_LT(expenseLines(), Vehicles) << "the other slices are queued";
    // The viewport carries a cursor of its own while slices are queued, and the test uses that as
    // the busy sign.
    ASSERT_TRUE(message->viewport()->testAttribute(Qt::WA_SetCursor)) << "busy while they are";
    // Only messages from now on count.
    messages.clear();
    // The connection is closed while slices are still queued, as a restore does.
    db().close();
    // Waits until the page is no longer busy or a message has come.
    test::waitUntil([&] {
        return !message->viewport()->testAttribute(Qt::WA_SetCursor) ||
               !messages.messages().isEmpty();
    });
    QApplication::processEvents(); // a message a slice's failure would queue
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_FALSE(message->toPlainText().contains(QStringLiteral("not available")));
    // The slices left the connection closed; none of them opened it again.
    EXPECT_FALSE(db().isOpen());

    // Once the connection is open again, a new fill lists every vehicle.
    db().reopen();
    page.FillSummary();
    test::waitUntil([&] { return !message->viewport()->testAttribute(Qt::WA_SetCursor); });
    EXPECT_EQ(expenseLines(), Vehicles);
}

// ---- The index page ------------------------------------------------------------------

TEST_F(VehiclePages, AnOdometerOf1234ShowsItsSixDigits) {
    // An odometer of 1234, as in the data test of the digits.
    const int car = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"), 1234);
    TFormMaintIndex page(db(), car);
    showPage(page);
    QStringList digits;
    // Digit 1 is the rightmost, so reading positions 6 down to 1 gives the digits from left to
    // right.
    for (int position = 6; position >= 1; --position)
        digits << page.findChild<QLabel*>(QStringLiteral("LabelDigit%1").arg(position))->text();
    EXPECT_EQ(digits, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                                   QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("LabelTitle"))->text(),
              QStringLiteral("Saab, 900"));
    // Opening the index page makes its vehicle current.
    EXPECT_EQ(globals().currentVehicleKey, car);
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("LabelMaintenance"))->isEnabled());
}

TEST_F(VehiclePages, TheOdometerFrameOpensTheUpdateAndShowsTheNewReading) {
    const int car = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"), 1234);
    TFormMaintIndex page(db(), car);
    showPage(page);
    ModalDriver driver;
    // The update dialog: a new reading of 98765, saved.
    driver.then([](QDialog& d) {
        typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("98765"));
        clickButton(d, QStringLiteral("ButtonSave"));
    });
    // A click on a digit, which lets the mouse through to its frame.
    auto* frame = page.findChild<QLabel*>(QStringLiteral("PanelOdometer"));
    const QLabel* digit = page.findChild<QLabel*>(QStringLiteral("LabelDigit1"));
    // No child under the digit's centre: the digit labels let the mouse through, so the click
    // reaches the frame.
    EXPECT_EQ(frame->childAt(digit->geometry().center()), nullptr);
    QTest::mouseClick(frame, Qt::LeftButton, {}, digit->geometry().center());
    // 98765 padded to six digits is "098765", so digit 6 is 0 and digit 5 is 9.
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("LabelDigit5"))->text(), QStringLiteral("9"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("LabelDigit6"))->text(), QStringLiteral("0"));
}

TEST_F(VehiclePages, AVehicleRemovedSinceItsIndexPageIsShownRemovedAndGetsNoMaintenance) {
    // Registers the vehicle pages with the main window; they are unregistered at the end so that
    // later tests start without them.
    RegisterVehiclePages();
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    const int audi = addVehicle(QStringLiteral("Audi"), QStringLiteral("A4"), 4321);
    TFormAutoMain main(db());
    // The test needs the main window as the only running instance.
    ASSERT_TRUE(main.startedAlone());
    main.show();
    // Delivers posted events, such as a posted navigation, and then runs what they queued.
    const auto settle = [] {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    };
    // Navigation is posted, so it only takes effect once settle runs.
    PostNavigate(PageId::VehicleIndex, audi);
    settle();
    ASSERT_EQ(main.page()->findChild<QLabel*>(QStringLiteral("LabelTitle"))->text(),
              QStringLiteral("Audi, A4"));

    PostNavigate(PageId::VehicleTree);
    settle();
    auto* tree = qobject_cast<TFormVehMainForm*>(main.page());
    ASSERT_NE(tree, nullptr);
    {
        ModalDriver driver;
        // The removal dialog: the second vehicle selected by caption and removed.
        driver.then([](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBoxCars"));
            list->setCurrentItem(
                list->findItems(QStringLiteral("Audi, A4"), Qt::MatchExactly).at(0));
            clickButton(d, QStringLiteral("ButtonRemove"));
        });
        action(*tree, QStringLiteral("DeleteVehicle"))->trigger();
    }
    // Counts taken after the removal, so the maintenance command can be shown to write nothing.
    const int scheduleRows = folder.countRows(QStringLiteral("vehmsch"));
    const int todos = folder.countRows(QStringLiteral("TODO01"));

    // Back to the index page the history keeps: nothing on it can be clicked.
    main.findChild<QAction*>(QStringLiteral("SpeedButtonBackward"))->trigger();
    settle();
    auto* index = qobject_cast<TFormMaintIndex*>(main.page());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->findChild<QLabel*>(QStringLiteral("LabelTitle"))->text(),
              QStringLiteral("This vehicle has been removed."));
    // The odometer frame and the dialog links are all disabled.
    for (const char* name : {"PanelOdometer", "LabelMaintenance", "LabelInformation",
                             "LabelLoanLease", "LabelBusinessUse"})
        EXPECT_FALSE(index->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;

    // Asked for all the same, the maintenance dialog refuses the vehicle and writes nothing.
    {
        ModalDriver none; // the dialog opening would fail the test
        // The context passes the database, the index page as parent, the removed vehicle's key and
        // 0; changed comes back false.
        EXPECT_FALSE(
            RunVehicleCommand(VehicleCommand::Maintenance, {db(), index, audi, 0}).changed);
    }
    // Exactly one message, the same text as the page's title.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).text, QStringLiteral("This vehicle has been removed."));
    EXPECT_EQ(folder.countRows(QStringLiteral("vehmsch")), scheduleRows);
    EXPECT_EQ(folder.countRows(QStringLiteral("vehmsch"), QStringLiteral("VRecKey"), audi), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), todos);
    main.close();
    for (int id : {PageId::VehicleTree, PageId::VehicleIndex, PageId::InsurancePolicies})
        UnregisterPage(id);
}

// Each link of the index page is reached by Tab from the main window's
// Go-to list, shows that it has the focus, and opens its dialog with Enter or
// Space.
TEST_F(VehiclePages, TabReachesEachLinkOfTheIndexPageAndEnterOpensIt) {
    RegisterVehiclePages();
    const int car = addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    TFormAutoMain main(db());
    ASSERT_TRUE(main.startedAlone());
    main.show();
    // The window has to be active for the keyboard focus and the key presses to work.
    test::waitForActive(&main);
    PostNavigate(PageId::VehicleIndex, car);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    // Each link's object name, the dialog it should open and the key pressed on it.
    const struct {
        const char* link;
        const char* dialog;
        Qt::Key key;
    } links[] = {
        {"PanelOdometer", "DlgOdomUpdate", Qt::Key_Return},
        {"LabelMaintenance", "DlgMaintenance", Qt::Key_Return},
        {"LabelInformation", "DlgVInfoTab", Qt::Key_Enter},
        {"LabelFuel", "DlgVehFuel", Qt::Key_Space},
        {"LabelLoanLease", "DlgVehLoanLease", Qt::Key_Return},
        {"LabelBusinessUse", "DlgVehBussUse", Qt::Key_Space},
    };
    // The walk starts from the main window's Go-to list.
    main.findChild<QComboBox*>(QStringLiteral("CBGoTo"))->setFocus(Qt::TabFocusReason);
    for (const auto& link : links) {
        SCOPED_TRACE(link.link);
        // Tab to the link, over whatever comes before it.
        for (int step = 0; step < 20 && QApplication::focusWidget()->objectName() != link.link;
             ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused->objectName(), QString::fromLatin1(link.link));
        // The link draws its focus: it looks other than when it has none.
        const QImage withFocus = focused->grab().toImage();
        // The focus is cleared for a second picture and set again before the key is pressed.
        focused->clearFocus();
        const QImage without = focused->grab().toImage();
        focused->setFocus(Qt::TabFocusReason);
        EXPECT_NE(withFocus, without);

        ModalDriver driver;
        // pending() being 0 afterwards shows the named dialog opened and was answered.
        driver.then(QString::fromLatin1(link.dialog), [](QDialog& d) { d.reject(); });
        QTest::keyClick(focused, link.key);
        EXPECT_EQ(driver.pending(), 0);
        // Back in the main window the focus is on the link again.
        main.activateWindow();
        test::waitForActive(&main);
        ASSERT_EQ(QApplication::focusWidget(), focused);
    }
    main.close();
    for (int id :
         {PageId::VehicleTree, PageId::VehicleIndex, PageId::InsurancePolicies, PageId::CarList})
        UnregisterPage(id);
}

// ---- The insurance policies page -------------------------------------------------------

TEST_F(VehiclePages, PoliciesAreListedByCompanyAndOpenTheirDialog) {
    {
        TFormAutoInsu empty(db());
        // An empty folder shows the no-policies label.
        EXPECT_NE(empty.findChild<QLabel*>(QStringLiteral("LabelNoPolicies")), nullptr);
    }
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    const int zed = addPolicy(QStringLiteral("Zed Mutual"), QStringLiteral("Z-1"));
    const int acme = addPolicy(QStringLiteral("Acme"), QStringLiteral("A-9"));
    TFormAutoInsu page(db());
    showPage(page);
    // With policies present, the no-policies label is gone.
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("LabelNoPolicies")), nullptr);
    // Each policy's labels are named by its key.
    auto* acmeLabel = page.findChild<QLabel*>(QStringLiteral("LabelPolicy%1").arg(acme));
    auto* zedLabel = page.findChild<QLabel*>(QStringLiteral("LabelPolicy%1").arg(zed));
    ASSERT_TRUE(acmeLabel && zedLabel);
    EXPECT_EQ(acmeLabel->text(), QStringLiteral("Acme, A-9"));
    // The company that sorts first is placed higher on the page.
    EXPECT_LT(acmeLabel->mapTo(&page, QPoint()).y(), zedLabel->mapTo(&page, QPoint()).y());
    QString opened;
    ModalDriver driver;
    // The dialog shows the clicked policy's number; its company is changed and saved.
    driver.then(QStringLiteral("DlgVehIns"), [&opened](QDialog& d) {
        opened = d.findChild<QLineEdit*>(QStringLiteral("EditInsPolNum"))->text();
        typePolicy(d, QStringLiteral("Zed Insurance"));
        clickButton(d, QStringLiteral("ButtonInsOK"));
    });
    // A click on the policy's image opens its dialog.
    QTest::mouseClick(page.findChild<QLabel*>(QStringLiteral("ImagePolicy%1").arg(zed)),
                      Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("Z-1"));
    QApplication::processEvents(); // the list built anew after the change
    // The rebuilt label is found under the same key, now with the new company.
    const auto* renamed = page.findChild<QLabel*>(QStringLiteral("LabelPolicy%1").arg(zed));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->text(), QStringLiteral("Zed Insurance, Z-1"));
    EXPECT_TRUE(action(page, QStringLiteral("NewInsurancePolicy"))->isEnabled());
}

// ---- In the main window ----------------------------------------------------------------

TEST_F(VehiclePages, TheTreeTakesOverTheMenusAndANewVehicleReachesTheGoToList) {
    RegisterVehiclePages();
    addVehicle(QStringLiteral("Saab"), QStringLiteral("900"));
    TFormAutoMain main(db());
    ASSERT_TRUE(main.startedAlone());
    main.show();
    PostNavigate(PageId::VehicleTree);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    auto* page = qobject_cast<TFormVehMainForm*>(main.page());
    ASSERT_NE(page, nullptr);
    // The toolbar is hidden while the tree page shows.
    EXPECT_FALSE(main.findChild<QToolBar*>(QStringLiteral("PanelToolbar"))->isVisible());
    QStringList titles;
    for (QAction* menu : main.menuBar()->actions())
        titles << menu->text();
    // The menu bar is File, View and Help, and its File menu is the tree page's own.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&View"),
                                   QStringLiteral("&Help")}));
    EXPECT_EQ(main.menuBar()->actions().at(0)->menu()->objectName(),
              QStringLiteral("MenuTreeFile"));

    ModalDriver driver;
    // The wizard: vehicle fields typed in, the second type chosen, two presses of Next.
    driver.then([](QDialog& d) {
        typeWizardVehicle(d, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("2020"),
                          QStringLiteral("100"));
        d.findChild<QListWidget*>(QStringLiteral("ListBoxType"))->setCurrentRow(1);
        clickButton(d, QStringLiteral("ButtonNext"));
        clickButton(d, QStringLiteral("ButtonNext"));
    });
    action(*page, QStringLiteral("NewVehicle"))->trigger();
    // The new vehicle is added to the tree in make order.
    EXPECT_EQ(childTexts(node(*page, {QStringLiteral("Vehicles")})),
              (QStringList{QStringLiteral("Audi, A4"), QStringLiteral("Saab, 900")}));
    auto* goTo = main.findChild<QComboBox*>(QStringLiteral("CBGoTo"));
    // The Go-to list gains the new vehicle as its second entry, prefixed with its category.
    EXPECT_EQ(goTo->itemText(1), QStringLiteral("[Automobiles] Audi, A4"));

    // The browser-view command takes the main window to its home page.
    action(*page, QStringLiteral("GoToBrowserView"))->trigger();
    QApplication::sendPostedEvents();
    EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormAutoHome"));
    EXPECT_EQ(main.currentPage(), PageId::Home);
    main.close();
    // The registered pages are removed so that later tests start without them.
    for (int id : {PageId::VehicleTree, PageId::VehicleIndex, PageId::InsurancePolicies})
        UnregisterPage(id);
}
