// Every tabbed dialog stores what the user changed on any of its tabs when OK
// is pressed, whichever tab shows then: each field is changed in turn, every
// other tab is clicked, and OK is clicked.
#include "entryfields/widgets/entry_field.h"
#include "modal_driver.h"
#include "organizer/ui/business_address_dialog.h"
#include "platform/core/clock.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "test_support.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/vehicle_info_dialog.h"
#include "window_waits.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// One field, what the user types into it (a check box is toggled, a list
// that takes no typing chooses the item the text starts), and where the
// change is stored: the column of the row whose key column holds the key.
struct FieldChange {
    // Object name of the widget, looked up anywhere in the dialog.
    const char* field;
    // Empty for a check box, which a space toggles; for a list that takes no typing, its first
    // letters choose the item, as "S" or "M" do.
    QString typed;
    // Table, keyColumn and key pick one row, and column names the cell read back after OK.
    const char* table;
    const char* keyColumn;
    int key;
    const char* column;
    // The expected cell as QVariant::toString gives it back, which can differ from what was typed:
    // "12012025" in a date field is stored as "2025-12-01" and "450.10" as "450.1".
    QString stored;
};

// A tabbed dialog, the button that saves it, and its fields.
struct TabbedDialog {
    const char* name;
    // Builds a fresh dialog, so each field is changed on a dialog opened anew while the rows saved
    // for earlier fields stay in the database.
    std::function<std::unique_ptr<QDialog>()> open;
    const char* okButton;
    std::vector<FieldChange> changes;
};

// Five rounds of event processing after a tab click or OK, so the dialog's reactions to it are
// done before the test looks.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Replaces what the widget holds, as a user does from the keyboard.
void change(QWidget& dialog, const FieldChange& c) {
    // Runs for every field, check boxes too, before the widget itself is looked up.
    typeInto(dialog, QLatin1String(c.field), QString());
    auto* widget = dialog.findChild<QWidget*>(QLatin1String(c.field));
    QWidget* keys = widget;
    // A space toggles the check box, so its stored value flips from what it was; nothing is typed.
    if (qobject_cast<QCheckBox*>(widget)) {
        QTest::keyClick(widget, Qt::Key_Space);
        return;
    }
    // An editable combo box takes keys in its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        keys = combo->lineEdit();
    // Entry fields get Home, then Shift+End, to select all they hold, so the typed text replaces
    // it; other editable widgets get Ctrl+A instead.
    if (qobject_cast<TFldBaseEntryField*>(widget)) {
        QTest::keyClick(keys, Qt::Key_Home);
        QTest::keyClick(keys, Qt::Key_End, Qt::ShiftModifier);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget); !combo || combo->isEditable()) {
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(keys, c.typed);
}

// findChild searches all descendants and gives the first tab widget, or null when there is none,
// which the test asserts against.
QTabWidget* tabsOf(QWidget& dialog) {
    return dialog.findChild<QTabWidget*>();
}

// The tab is clicked at the centre of its rectangle on the bar, as a user clicks it, rather than
// switched with setCurrentIndex.
void clickTab(QTabWidget& tabs, int index) {
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    settle();
}

// The tab the widget lies on; -1 outside the tabs.
int tabOf(QTabWidget& tabs, const QWidget* widget) {
    // isAncestorOf matches a field at any depth inside page i; a field above or below the tab
    // widget gives -1.
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.widget(i)->isAncestorOf(widget))
            return i;
    return -1;
}

class TabChanges : public ::testing::Test {
protected:
    // Each test starts without the settings file, so no value saved by an earlier run reaches the
    // dialogs.
    void SetUp() override { QFile::remove(SettingsStore::filePath()); }

    Database& db() { return folder.database(); }
    int insert(const char* table, const QVariantMap& values) {
        return folder.insertRow(QLatin1String(table), values);
    }
    // Reads the cell named by the change; toString gives dates as ISO text and numbers without
    // trailing zeros.
    QString storedValue(const FieldChange& c) {
        const QVariant value =
            folder.rowOf(QLatin1String(c.table), QLatin1String(c.keyColumn), c.key)
                .value(QLatin1String(c.column));
        return value.toString();
    }
    // Gives the ChoiceID of the named item among the choices with ComponentID 11; the test expects
    // CategoryNo to hold that key after the item is chosen, not the item's text.
    int choiceOf(const QString& item) {
        Query choice(db(), QStringLiteral("SELECT ChoiceID FROM Choices WHERE ComponentID = 11 "
                                          "AND ItemName = :Item"));
        choice.setString(QStringLiteral("Item"), item);
        choice.open();
        return choice.field(QStringLiteral("ChoiceID")).asInt();
    }

    TempDataFolder folder;
    // Pins today at 2024-03-15 for every dialog.
    FixedClock clock{QDate(2024, 3, 15)};
    // Collects the texts of message dialogs; the test requires none for each field.
    MessageRecorder messages;
};

TEST_F(TabChanges, EveryChangeOnAnyTabIsStoredByOkWhicheverTabShows) {
    // car is the vehicle every dialog opens; van is there to be linked to the car's policy through
    // CheckBox2.
    const int car = insert("vehicle", {{"Make", "Ford"},
                                       {"Model", "Focus"},
                                       {"VYear", 2015},
                                       {"Type", "Sedan"},
                                       {"COR", 61300},
                                       {"MilesDrivenPerYr", 12000}});
    const int van = insert("vehicle", {{"Make", "Volvo"},
                                       {"Model", "V70"},
                                       {"VYear", 2012},
                                       {"Type", "Van"},
                                       {"COR", 90000},
                                       {"MilesDrivenPerYr", 8000}});
    const int policy = insert("vins", {{"PolNum", "P-1"},
                                       {"Company", "Acme"},
                                       {"ExpDate", QDate(2024, 12, 1)},
                                       {"Cost", 300.0},
                                       {"RenewalFreqMons", 12}});
    // Linking car to the policy makes it the policy the information dialog's insurance tab edits.
    insert("vpolnum", {{"VehRecID", car}, {"InsRecID", policy}, {"PolNum", "P-1"}});
    const int business = insert("BizAddr", {{"BusinessName", "Main Garage"}, {"CategoryNo", 0}});
    // Expected CategoryNo after Automobile is chosen from CBCategory.
    const int automobile = choiceOf(QStringLiteral("Automobile"));
    // The lambdas capture this reference, so each call of open builds a dialog on the same
    // database.
    Database& data = db();

    const std::vector<TabbedDialog> dialogs{
        {"vehicle information",
         [&] { return std::make_unique<TDlgVInfoTab>(data, car); },
         "ButtonOK",
         {
             {"EditMake", "Audi", "vehicle", "VRecKey", car, "Make", "Audi"},
             {"EditModel", "A6", "vehicle", "VRecKey", car, "Model", "A6"},
             {"FldSimpleFieldYear", "2019", "vehicle", "VRecKey", car, "VYear", "2019"},
             {"EditVID", "VIN123", "vehicle", "VRecKey", car, "VID", "VIN123"},
             {"EditLicensePlate", "XYZ 99", "vehicle", "VRecKey", car, "LicensePlateID", "XYZ 99"},
             {"EditVehName", "Blue", "vehicle", "VRecKey", car, "VehName", "Blue"},
             {"ComboBoxVehType", "Wagon", "vehicle", "VRecKey", car, "Type", "Wagon"},
             {"FldSimpleFieldOdometer", "61450", "vehicle", "VRecKey", car, "COR", "61450"},
             {"FldSimpleFieldMDPY", "9000", "vehicle", "VRecKey", car, "MilesDrivenPerYr", "9000"},
             {"MemoVNotes", "New tyres", "vehicle", "VRecKey", car, "VNotes", "New tyres"},
             {"ComboBoxInsCompany", "Zed", "vins", "InsRecID", policy, "Company", "Zed"},
             {"ComboBoxInsNameAgent", "Jo Agent", "vins", "InsRecID", policy, "Agent", "Jo Agent"},
             {"FldPictureFieldInsExpDate", "12012025", "vins", "InsRecID", policy, "ExpDate",
              "2025-12-01"},
             {"MoneyEditInsCost", "450.10", "vins", "InsRecID", policy, "Cost", "450.1"},
             {"ComboBoxInsRFreq", "S", "vins", "InsRecID", policy, "RenewalFreqMons", "6"},
             {"CheckBox2", "", "vpolnum", "VehRecID", van, "InsRecID", QString::number(policy)},
             {"MemoInsNote", "Renew early", "vins", "InsRecID", policy, "Note", "Renew early"},
         }},
        {"loan and lease",
         [&] { return std::make_unique<TDlgVehLoanLease>(data, car); },
         "ButtonOK",
         {
             {"MoneyEditDownPymnt", "1500", "vloan", "VehRecKey", car, "LDownPymnt", "1500"},
             {"MoneyEditLoanAmount", "25000", "vloan", "VehRecKey", car, "LoanAmount", "25000"},
             {"FldSimpleFieldLoanIntRate", "6.9", "vloan", "VehRecKey", car, "InterestRate", "6.9"},
             {"SpinEditLoanLengthNum", "60", "vloan", "VehRecKey", car, "LoanLength", "60"},
             {"ComboBoxLoanLengthUnit", "M", "vloan", "VehRecKey", car, "LoanLengthUnit", "0"},
             {"ComboBoxLenderCompany", "First Bank", "vloan", "VehRecKey", car, "LenderCompany",
              "First Bank"},
             {"FldSimpleFieldLoanAccntNum", "L-77", "vloan", "VehRecKey", car, "LAccntNum", "L-77"},
             {"FldPictureFieldLoanFirstPymntDate", "04152024", "vloan", "VehRecKey", car,
              "FirstPymntDate", "2024-04-15"},
             {"ComboBoxLeaseMons", "36", "vehlease", "VRecKey", car, "LeaseMons", "36"},
             {"FldPictureFieldStartDate", "01102024", "vehlease", "VRecKey", car, "StartDate",
              "2024-01-10"},
             {"SpinEditCents", "15", "vehlease", "VRecKey", car, "CentsPerMi", "15"},
             {"FldSimpleFieldStartMi", "1000", "vehlease", "VRecKey", car, "StartMi", "1000"},
             {"FldSimpleYrlyMiAllowed", "12000", "vehlease", "VRecKey", car, "YearlyMiAllowed",
              "12000"},
             {"MoneyEditCapCostRed", "2000", "vehlease", "VRecKey", car, "CapCostRed", "2000"},
             {"MoneyEditMonthlyLeaseAmount", "299.99", "vehlease", "VRecKey", car,
              "MonthlyLeaseAmount", "299.99"},
             {"ComboBoxLessor", "Lease Co", "vehlease", "VRecKey", car, "LessorCompany",
              "Lease Co"},
             {"FldSimpleFieldAccntNum", "A-1", "vehlease", "VRecKey", car, "AccntNum", "A-1"},
         }},
        {"business address",
         [&] {
             // The third member of the request carries the business row's key, so the dialog edits
             // that row.
             return std::make_unique<TDlgBusinessAddr>(data, BusinessAddrRequest{{}, -1, business});
         },
         "OKBtn",
         {
             {"EditBizName", "Acme Motors", "BizAddr", "BizId", business, "BusinessName",
              "Acme Motors"},
             {"CBCategory", "Automobile", "BizAddr", "BizId", business, "CategoryNo",
              QString::number(automobile)},
             {"EditContact", "Pat", "BizAddr", "BizId", business, "Contacts", "Pat"},
             {"EditOne", "555-0100", "BizAddr", "BizId", business, "Phone1", "555-0100"},
             {"EditTwo", "555-0199", "BizAddr", "BizId", business, "Fax", "555-0199"},
             {"EditThree", "desk@acme.example", "BizAddr", "BizId", business, "Email",
              "desk@acme.example"},
             {"EditFour", "https://acme.example", "BizAddr", "BizId", business, "WebURL",
              "https://acme.example"},
             {"EditAddr", "1 Main St", "BizAddr", "BizId", business, "Addr", "1 Main St"},
             {"EditAddr2", "Unit 2", "BizAddr", "BizId", business, "Addr2", "Unit 2"},
             {"EditCity", "Springfield", "BizAddr", "BizId", business, "City", "Springfield"},
             {"EditState", "IL", "BizAddr", "BizId", business, "State", "IL"},
             {"EditZip", "62701", "BizAddr", "BizId", business, "Zip", "62701"},
             {"EditCountry", "USA", "BizAddr", "BizId", business, "Country", "USA"},
             {"MemoHours", "9 to 5", "BizAddr", "BizId", business, "OpHours", "9 to 5"},
             {"MemoDirection", "By the mill", "BizAddr", "BizId", business, "MapDirection",
              "By the mill"},
             {"MemoNote", "Ask for Sam", "BizAddr", "BizId", business, "Note", "Ask for Sam"},
         }},
    };

    for (const TabbedDialog& d : dialogs) {
        for (const FieldChange& c : d.changes) {
            // Adds the dialog and field names to any failure inside this iteration.
            SCOPED_TRACE(std::string(d.name) + ": " + c.field);
            const std::unique_ptr<QDialog> dialog = d.open();
            dialog->show();
            test::waitForExposed(dialog.get());
            QTabWidget* tabs = tabsOf(*dialog);
            ASSERT_NE(tabs, nullptr);
            auto* field = dialog->findChild<QWidget*>(QLatin1String(c.field));
            ASSERT_NE(field, nullptr);
            // The field's tab is shown first so the keys reach a visible widget; a field outside
            // the tabs leaves the current tab.
            const int home = tabOf(*tabs, field);
            if (home >= 0 && tabs->currentIndex() != home)
                clickTab(*tabs, home);
            change(*dialog, c);
            // The other tabs in turn, the field's own again (which enters the
            // field anew) and another one to end on.
            QList<int> visits;
            // With three tabs and the field on tab 1, visits is 0, 2, 1, 0; with the field outside
            // the tabs it is 0, 1, 2, so OK is pressed with another tab showing.
            for (int i = 0; i < tabs->count(); ++i)
                if (i != home)
                    visits << i;
            // visits.first() needs at least one other tab, so this holds only for dialogs of two
            // tabs or more.
            if (home >= 0)
                visits << home << visits.first();
            for (int tab : visits) {
                clickTab(*tabs, tab);
                // Each click must have moved the tab widget, or the visits above would not have
                // taken place.
                EXPECT_EQ(tabs->currentIndex(), tab);
            }
            clickButton(*dialog, QLatin1String(d.okButton));
            settle();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            // Joining the texts puts any message shown into the failure; the list is cleared so
            // the next field starts with none.
            EXPECT_EQ(messages.texts().join(QLatin1Char('\n')).toStdString(), "");
            messages.clear();
            // Read only after OK, so this checks what OK stored, whichever tab was showing.
            EXPECT_EQ(storedValue(c).toStdString(), c.stored.toStdString());
        }
    }
}

} // namespace
