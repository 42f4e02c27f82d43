// The add and remove vehicle, odometer and distance-per-year dialogs and
// their reminders, typed into and clicked as a user does, over a fixture
// data folder.
#include "dialog_driver.h"
#include "entryfields/widgets/simple_field.h"
#include "modal_driver.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "qt_print.h"
#include "shell/data/program_state.h"
#include "test_support.h"
#include "vehicle_rows.h"
#include "vehicles/data/odometer_updates.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/update_reminders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The fixed day the clock reports in every test. Every date the tests expect is this day or an
// offset from it, so nothing depends on when the suite runs.
const QDate TestDay(2024, 3, 15);
// TestDay in ISO form, which is how the vehicle rows return a date the dialogs saved "today".
const QString TodayText = QStringLiteral("2024-03-15");

// Each test gets a fresh data folder, a clock pinned to TestDay and a recorder of the messages the
// dialogs raise. Tests assert on the recorder through texts() and messages(), and on the folder's
// rows after the dialogs close.
class VehicleDialogs : public ::testing::Test {
protected:
    // Gives the dialogs the folder's database, so what they write is what vehicle(), nextDue() and
    // countRows() read back.
    Database& db() { return folder.database(); }

    // A vehicle whose readings were all typed on the day given.
    int addVehicle(int cor = 20000, int milesPerYear = 12000, const QDate& typed = TestDay) {
        const int key = folder.insertRow(QStringLiteral("vehicle"),
                                         {{QStringLiteral("Make"), QStringLiteral("Ford")},
                                          {QStringLiteral("Model"), QStringLiteral("Focus")},
                                          {QStringLiteral("VYear"), 2015},
                                          {QStringLiteral("COR"), cor},
                                          {QStringLiteral("MilesDrivenPerYr"), milesPerYear},
                                          {QStringLiteral("DateCORUpdated"), typed},
                                          {QStringLiteral("DateCORUpdatedByUser"), typed},
                                          {QStringLiteral("DateCORUpdtRmndr"), typed},
                                          {QStringLiteral("DateMDPYUpdated"), typed},
                                          {QStringLiteral("DateMDPYUpdtRmndr"), typed}});
        // Makes the new row the current vehicle in the global state. The wizard test sets this to
        // -1 to show that adding a vehicle leaves the choice to the caller.
        globals().currentVehicleKey = key;
        return key;
    }

    // Gives the vehicle one maintenance schedule row. The tests expect its next due mileage to
    // read 1 until a save recomputes it from the reading.
    void addScheduleRow(int vehicle) { test::addScheduleRow(folder, vehicle); }

    // Reads 0 when the schedule table is empty, so a test can call this after a removal without
    // reading a missing row. Otherwise it returns that vehicle's next due mileage.
    int nextDue(int vehicle) {
        return folder.countRows(QStringLiteral("vehmsch")) == 0
                   ? 0
                   : folder.rowOf(QStringLiteral("vehmsch"), QStringLiteral("VRecKey"), vehicle)
                         .value(QStringLiteral("NextMDueMiles"))
                         .toInt();
    }

    // An empty map means the vehicle has no row, which the removal tests check with isEmpty().
    QVariantMap vehicle(int key) {
        return folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), key);
    }

    // Returns null when no field has that name, so a wrong name fails the test where the pointer
    // is used.
    static TFldSimpleField* field(QWidget& d, const QString& name) {
        return d.findChild<TFldSimpleField*>(name);
    }

    // Empties a digit field as a user does, with Backspace from its end.
    static void clearField(QWidget& d, const QString& name) {
        // The first call empties the text. The End key and ten Backspace presses then send real
        // key events, enough to empty any value of up to ten characters.
        typeInto(d, name, QString());
        TFldSimpleField* f = field(d, name);
        QTest::keyClick(f, Qt::Key_End);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(f, Qt::Key_Backspace);
    }

    // Each test gets its own folder, so rows never carry over from one test to the next.
    TempDataFolder folder;
    // Pins "today" to TestDay. Saved dates then read back as TodayText, and reminder ages such as
    // 40 days follow from the stored dates.
    FixedClock clock{TestDay};
    // Collects each message a dialog raises, in order, for the tests to compare after the dialog
    // closes.
    MessageRecorder messages;
};

// Index of the wizard page on show. By the page names the tests check, 0 is make, model and year;
// 1 is the odometer; 2 is type and name; 3 is the optional information.
int pageOf(QDialog& d) {
    return d.findChild<QStackedWidget*>(QStringLiteral("Notebook"))->currentIndex();
}

// Types the model, a year and a reading after the make given, and goes on
// to the page that shows the default name.
void toNamePage(QDialog& d, const QString& model) {
    // The make is set by the caller before this, so only the model and a year in range are typed
    // here.
    typeInto(d, QStringLiteral("EditModel"), model);
    typeInto(d, QStringLiteral("EditYear"), QStringLiteral("2021"));
    clickButton(d, QStringLiteral("ButtonNext"));
    // The distance per year is left at its default, so the odometer page goes on with only the
    // reading typed.
    typeInto(d, QStringLiteral("EditOdometer"), QStringLiteral("38250"));
    clickButton(d, QStringLiteral("ButtonNext"));
    // In a void helper a failing ASSERT returns only from this function, not from the calling
    // test.
    ASSERT_EQ(pageOf(d), 2);
}

} // namespace

// ---- Texts --------------------------------------------------------------------------

TEST_F(VehicleDialogs, EveryDialogShowsItsTextsAsWritten) {
    // Every text a dialog shows: its caption, labels, buttons and group titles.
    auto texts = [](QWidget& form) {
        // The caption comes first, then every label, button and group title. Sorting makes the
        // comparison ignore widget order but keeps duplicates, so two "miles" labels must both be
        // there.
        QStringList found{form.windowTitle()};
        for (const QLabel* label : form.findChildren<QLabel*>())
            found << label->text();
        for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
            found << button->text();
        for (const QGroupBox* group : form.findChildren<QGroupBox*>())
            found << group->title();
        found.sort();
        return found;
    };
    // The odometer and distance dialogs load this vehicle; its make and model, joined by a comma,
    // appear in their texts.
    const int car = addVehicle();
    TDlgVehRm remove(db());
    TDlgOdomUpdate odometer(db(), car);
    TDlgMDPYUpdate distance(db(), car);
    // The reminders are built straight from a day count and a name, so 41 and 200 show up in their
    // text without any stored dates.
    TDlgOdomUpdtRmndr odometerReminder(41, QStringLiteral("Ford, Focus"));
    TDlgMDPYUpdtRmndr distanceReminder(200, QStringLiteral("Ford, Focus"));
    struct Case {
        QWidget* form;
        QStringList texts;
    } cases[] = {
        {&remove,
         {"Removing Car", "Please &select car to be removed:", " Vehicle Identification ",
          "Make:  ", "Model:  ", "Year:  ", "&Remove", "&Cancel"}},
        {&odometer,
         {"Updating Odometer Reading", "Ford, Focus", "Current recorded odometer reading:", "miles",
          "&Update it to:", "miles", "&Save", "&Cancel"}},
        {&distance,
         {"Updating Distance Driven Per Year", "Ford, Focus",
          "Distance driven per year previously registered:", "miles", "&Update it to:", "miles",
          " Update the maintenance schedule accordingly", "&Save", "&Cancel"}},
        {&odometerReminder,
         {"Updating Odometer Reading",
          "It has been 41 days since you last updated the odometer reading for the following "
          "car:",
          "Ford, Focus",
          "Even though application updates it automatically based on the estimated distance you "
          "drive each year.  You should update it periodically.  Would you like to update it "
          "now?",
          " Yes, I would like to update the odometer reading now.",
          " No, remind me again in 30 days.", "&OK"}},
        {&distanceReminder,
         {"Updating Miles Driven Per Year",
          "It has been 200 days since you last updated the distance driven per year for the "
          "following car:",
          "Ford, Focus",
          "You should update it periodically based on you driving need.  Would you like to "
          "update it now?",
          " Yes, I would like to update it now.", " No, remind me again in 180 days.", "&OK"}},
    };
    // Each expected list is sorted the same way before comparing. The dialog's object name labels
    // a failure.
    for (Case& c : cases) {
        c.texts.sort();
        EXPECT_EQ(texts(*c.form), c.texts) << c.form->objectName().toStdString();
    }

    // The wizard's buttons and type list; its own explanations are ours.
    TDlgAddCar wizard(db());
    // Only containment is checked for the wizard, so its own explanation texts are not pinned.
    const QStringList wizardTexts = texts(wizard);
    for (const char* text : {"<<  Back", "Next  >>", "Cancel", "Use custom name", "miles"})
        EXPECT_TRUE(wizardTexts.contains(QLatin1String(text))) << text;
    QStringList types;
    const auto* typeList = wizard.findChild<QListWidget*>(QStringLiteral("ListBoxType"));
    for (int i = 0; i < typeList->count(); ++i)
        types << typeList->item(i)->text();
    // Order matters: other tests choose a type by row, with row 0 as Sedan and row 2 as Wagon.
    EXPECT_EQ(types, (QStringList{"Sedan", "Coupe", "Wagon", "Van", "Sports", "Utility", "Jeep",
                                  "Truck", "Convertible", "Other"}));
    QStringList pages;
    const auto* notebook = wizard.findChild<QStackedWidget*>(QStringLiteral("Notebook"));
    for (int i = 0; i < notebook->count(); ++i)
        pages << notebook->widget(i)->objectName();
    // pageOf's indexes rely on this page order.
    EXPECT_EQ(pages, (QStringList{"Page1Make", "Page2PdomReading", "Page3AdditionalInfo",
                                  "Page4OptInfo"}));
    const auto* makes = wizard.findChild<QComboBox*>(QStringLiteral("CBMake"));
    // The make list's length and the spelling of two entries are pinned exactly as shown.
    ASSERT_EQ(makes->count(), 36);
    EXPECT_EQ(makes->itemText(14), QStringLiteral("Infinity"));
    EXPECT_EQ(makes->itemText(34), QStringLiteral("Volkswagon"));
}

// Each update dialog opens with the focus in a blank field, not on a "0" to
// type over, names the unit of both values and shows the recorded one as a
// box that is read, not filled in; what the user types is what is saved.
TEST_F(VehicleDialogs, TheUpdateDialogsOpenOnABlankFieldAndNameTheirUnit) {
    // Both recorded values differ from the 48500 typed later, so both saves go through with no
    // message.
    const int car = addVehicle(48210, 12000);
    TDlgOdomUpdate odometer(db(), car);
    TDlgMDPYUpdate distance(db(), car);
    // Both dialogs go through the same checks; SCOPED_TRACE tells which one failed.
    for (QDialog* d : std::initializer_list<QDialog*>{&odometer, &distance}) {
        SCOPED_TRACE(d->objectName().toStdString());
        // Shown and activated, so focus and the dialog's width are those of a live window.
        showActive(*d);
        TFldSimpleField* value = field(*d, QStringLiteral("EditNewValue"));
        EXPECT_TRUE(value->hasFocus());
        // A blank display text, not "0", is what lets the digits typed below stand alone.
        EXPECT_EQ(value->Model().DisplayText(), QString());
        for (const char* unit : {"EditRecordedUnit", "EditNewValueUnit"})
            EXPECT_EQ(d->findChild<QLabel*>(QLatin1String(unit))->text(), QStringLiteral("miles"));
        EXPECT_TRUE(LooksReadOnly(field(*d, QStringLiteral("EditRecorded"))));
        // The dialog must be at least as wide as its caption in its own font, so the caption is
        // never cut.
        EXPECT_GE(d->width(), d->fontMetrics().horizontalAdvance(d->windowTitle()));
        // The digits are typed with no clearing step first. This shows nothing was in the field to
        // type over: the saved value is exactly 48500.
        QTest::keyClicks(value, QStringLiteral("48500"));
        clickButton(*d, QStringLiteral("ButtonSave"));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(vehicle(car).value(QStringLiteral("COR")).toInt(), 48500);
    // The distance per year is also 48500, because the same text went into both dialogs.
    EXPECT_EQ(vehicle(car).value(QStringLiteral("MilesDrivenPerYr")).toInt(), 48500);
}

// The boxes the remove dialog fills from the vehicle chosen are read, not typed into.
TEST_F(VehicleDialogs, TheRemoveDialogShowsTheIdentificationReadOnly) {
    addVehicle();
    TDlgVehRm remove(db());
    // Choosing the only row fills the identification boxes from that vehicle.
    remove.findChild<QListWidget*>(QStringLiteral("ListBoxCars"))->setCurrentRow(0);
    for (const char* name : {"EditMake", "EditModel", "EditYear"})
        EXPECT_TRUE(LooksReadOnly(remove.findChild<QLineEdit*>(QLatin1String(name))));
    EXPECT_EQ(remove.findChild<QLineEdit*>(QStringLiteral("EditMake"))->text(),
              QStringLiteral("Ford"));
}

// ---- Adding ------------------------------------------------------------------------

TEST_F(VehicleDialogs, TheWizardChecksEachPageAndAddsTheVehicleWithNoName) {
    // The lambda runs on the wizard that ExecuteAddVehicle opens. The click sequence is checked at
    // the end against the ten messages, in order.
    ModalDriver driver;
    driver.then([this](QDialog& d) {
        auto* next = d.findChild<QPushButton*>(QStringLiteral("ButtonNext"));
        auto* back = d.findChild<QPushButton*>(QStringLiteral("ButtonBack"));
        EXPECT_FALSE(back->isEnabled());
        EXPECT_TRUE(next->isDefault());
        // Next with no make is refused: the first message, and the page stays 0.
        clickButton(d, QStringLiteral("ButtonNext"));
        typeInto(d, QStringLiteral("CBMake"), QStringLiteral("Ford"));
        clickButton(d, QStringLiteral("ButtonNext"));
        typeInto(d, QStringLiteral("EditModel"), QStringLiteral("Focus"));
        // Three digits give the 4-digit message, not the range message.
        typeInto(d, QStringLiteral("EditYear"), QStringLiteral("999"));
        clickButton(d, QStringLiteral("ButtonNext"));
        EXPECT_EQ(pageOf(d), 0);
        // The year refused takes the focus with its text selected: typing replaces it.
        TFldSimpleField* year = field(d, QStringLiteral("EditYear"));
        EXPECT_TRUE(year->hasFocus());
        // Pasted digits that make no model year.
        for (const char* digits : {"1220", "2026", "2025"}) {
            QTest::keyClicks(year, QLatin1String(digits));
            clickButton(d, QStringLiteral("ButtonNext"));
        }
        EXPECT_EQ(pageOf(d), 1);
        EXPECT_TRUE(back->isEnabled());
        // Page 1 opens with 15000 already in the distance per year.
        EXPECT_EQ(field(d, QStringLiteral("EditMilesPerYear"))->GetAsInteger(), 15000);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("EditOdometerUnit"))->text(),
                  QStringLiteral("miles"));

        // Next with no odometer reading gives the odometer message.
        clickButton(d, QStringLiteral("ButtonNext"));
        typeInto(d, QStringLiteral("EditOdometer"), QStringLiteral("12345"));
        // The emptied distance gives "Please enter estimated miles driven per year."
        clearField(d, QStringLiteral("EditMilesPerYear"));
        clickButton(d, QStringLiteral("ButtonNext"));
        // 24000122 is over the 500,000 limit and is refused. The 9000 typed next replaces it: the
        // saved value is 9000, not digits appended to the old ones.
        QTest::keyClicks(field(d, QStringLiteral("EditMilesPerYear")), QStringLiteral("24000122"));
        clickButton(d, QStringLiteral("ButtonNext"));
        EXPECT_EQ(pageOf(d), 1);
        QTest::keyClicks(field(d, QStringLiteral("EditMilesPerYear")), QStringLiteral("9000"));
        clickButton(d, QStringLiteral("ButtonNext"));
        EXPECT_EQ(pageOf(d), 2);
        // The default name is make and model joined by ", " and cannot be edited.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditDefaultName"))->text(),
                  QStringLiteral("Ford, Focus"));
        EXPECT_TRUE(LooksReadOnly(d.findChild<QLineEdit*>(QStringLiteral("EditDefaultName"))));

        // Next with no type chosen gives the type message. Row 0 (Sedan) is chosen after it.
        clickButton(d, QStringLiteral("ButtonNext"));
        d.findChild<QListWidget*>(QStringLiteral("ListBoxType"))->setCurrentRow(0);
        auto* custom = d.findChild<QCheckBox*>(QStringLiteral("CheckBoxCustomName"));
        // Checking the box reveals the custom name field. Next with that field empty gives the
        // last message and stays on page 2.
        custom->click();
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("EditCustomName"))->isVisible());
        clickButton(d, QStringLiteral("ButtonNext"));
        EXPECT_EQ(pageOf(d), 2);
        // Unchecking hides the field and lets Next pass, so the vehicle is saved with an empty
        // name.
        custom->click();
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("EditCustomName"))->isVisible());
        clickButton(d, QStringLiteral("ButtonNext"));
        EXPECT_EQ(pageOf(d), 3);
        // On the last page Next reads Finish; Back restores its normal label.
        EXPECT_EQ(next->text(), QStringLiteral("Finish"));
        clickButton(d, QStringLiteral("ButtonBack"));
        EXPECT_EQ(pageOf(d), 2);
        EXPECT_EQ(next->text(), QStringLiteral("Next  >>"));
        // Back on page 2, this Next returns to page 3. Nothing is typed there, so Finish saves
        // with the optional fields empty.
        clickButton(d, QStringLiteral("ButtonNext"));
        EXPECT_EQ(
            messages.texts(),
            (QStringList{QStringLiteral("Please enter make of vehicle."),
                         QStringLiteral("Please enter the vehicle model."),
                         QStringLiteral("Please enter the year of vehicle as a 4-digit number."),
                         QStringLiteral("Please enter the year of vehicle from 1900 to 2025."),
                         QStringLiteral("Please enter the year of vehicle from 1900 to 2025."),
                         QStringLiteral("Please enter current odometer reading."),
                         QStringLiteral("Please enter estimated miles driven per year."),
                         QStringLiteral("Please enter an estimated distance driven per year of "
                                        "at most 500,000 miles."),
                         QStringLiteral("Please select a vehicle type."),
                         QStringLiteral("Please enter a custom name to identify your vehicle.")}));
        clickButton(d, QStringLiteral("ButtonNext")); // Finish
    });
    // Set to -1 before the wizard runs, so the check after it shows the wizard did not change the
    // current vehicle.
    globals().currentVehicleKey = -1;
    const std::optional<int> key = ExecuteAddVehicle(db());
    ASSERT_TRUE(key);
    EXPECT_EQ(globals().currentVehicleKey, -1); // the caller chooses what to show
    const QVariantMap row = vehicle(*key);
    EXPECT_EQ(row.value(QStringLiteral("Make")), QStringLiteral("Ford"));
    EXPECT_EQ(row.value(QStringLiteral("VYear")).toInt(), 2025);
    EXPECT_EQ(row.value(QStringLiteral("COR")).toInt(), 12345);
    EXPECT_EQ(row.value(QStringLiteral("MilesDrivenPerYr")).toInt(), 9000);
    EXPECT_EQ(row.value(QStringLiteral("Type")), QStringLiteral("Sedan"));
    // Empty because the custom name box ended unchecked.
    EXPECT_EQ(row.value(QStringLiteral("VehName")), QString());
    // Adding a vehicle starts its odometer reminder on the clock's day.
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdtRmndr")), TodayText);
}

// Enter on the type page goes on with the type the list highlights; the list
// highlights no type before one is chosen.
TEST_F(VehicleDialogs, EnterOnTheTypePageTakesTheTypeHighlighted) {
    ModalDriver driver;
    driver.then([](QDialog& d) {
        // The helper brings the wizard to the type page; the next assert stops the lambda if it
        // did not.
        typeWizardVehicle(d, QStringLiteral("Saab"), QStringLiteral("900"), QStringLiteral("1991"),
                          QStringLiteral("99000"));
        ASSERT_EQ(pageOf(d), 2);
        auto* types = d.findChild<QListWidget*>(QStringLiteral("ListBoxType"));
        ASSERT_TRUE(types->hasFocus());
        // Nothing is highlighted on arrival. Enter then stays on page 2 and raises the one message
        // the test expects at the end.
        EXPECT_EQ(types->currentItem(), nullptr);
        QTest::keyClick(types, Qt::Key_Return);
        EXPECT_EQ(pageOf(d), 2);
        // Down highlights and selects the first type, Sedan, and Enter then goes on to page 3.
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_NE(types->currentItem(), nullptr);
        EXPECT_EQ(types->currentItem()->text(), QStringLiteral("Sedan"));
        EXPECT_TRUE(types->currentItem()->isSelected());
        QTest::keyClick(types, Qt::Key_Return);
        EXPECT_EQ(pageOf(d), 3);
        clickButton(d, QStringLiteral("ButtonNext")); // Finish
    });
    const std::optional<int> key = ExecuteAddVehicle(db());
    ASSERT_TRUE(key);
    EXPECT_EQ(vehicle(*key).value(QStringLiteral("Type")), QStringLiteral("Sedan"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please select a vehicle type.")});
}

TEST_F(VehicleDialogs, ACustomNameTypedIsKeptAndCancelAddsNothing) {
    ModalDriver driver;
    // The first step fills every page. The second step cancels the wizard that the second
    // ExecuteAddVehicle opens.
    driver.then([](QDialog& d) {
        // Setting the combo's text chooses the make without typing it.
        d.findChild<QComboBox*>(QStringLiteral("CBMake"))->setCurrentText(QStringLiteral("Volvo"));
        typeInto(d, QStringLiteral("EditModel"), QStringLiteral("240"));
        typeInto(d, QStringLiteral("EditYear"), QStringLiteral("1988"));
        clickButton(d, QStringLiteral("ButtonNext"));
        // The distance per year keeps its default, so this reading alone lets page 1 pass.
        typeInto(d, QStringLiteral("EditOdometer"), QStringLiteral("250000"));
        clickButton(d, QStringLiteral("ButtonNext"));
        // Row 2 is Wagon, as the saved Type shows.
        d.findChild<QListWidget*>(QStringLiteral("ListBoxType"))->setCurrentRow(2);
        d.findChild<QCheckBox*>(QStringLiteral("CheckBoxCustomName"))->click();
        typeInto(d, QStringLiteral("EditCustomName"), QStringLiteral("The Brick"));
        clickButton(d, QStringLiteral("ButtonNext"));
        typeInto(d, QStringLiteral("EditVID"), QStringLiteral("YV1AX8842J1234567"));
        typeInto(d, QStringLiteral("MemoNotes"), QStringLiteral("Inherited"));
        // On page 3 Next is Finish, so this click saves.
        clickButton(d, QStringLiteral("ButtonNext"));
    });
    driver.then([](QDialog& d) { clickButton(d, QStringLiteral("ButtonCancel")); });
    const std::optional<int> key = ExecuteAddVehicle(db());
    ASSERT_TRUE(key);
    const QVariantMap row = vehicle(*key);
    EXPECT_EQ(row.value(QStringLiteral("VehName")), QStringLiteral("The Brick"));
    EXPECT_EQ(row.value(QStringLiteral("Type")), QStringLiteral("Wagon"));
    EXPECT_EQ(row.value(QStringLiteral("VID")), QStringLiteral("YV1AX8842J1234567"));
    EXPECT_EQ(row.value(QStringLiteral("VNotes")), QStringLiteral("Inherited"));

    // Cancel returns no key, adds no row and raises no message.
    EXPECT_FALSE(ExecuteAddVehicle(db()));
    EXPECT_EQ(folder.countRows(QStringLiteral("vehicle")), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The default name is shown whole: the vehicle will be listed under it.
TEST_F(VehicleDialogs, TheWizardShowsALongDefaultNameWhole) {
    TDlgAddCar d(db());
    showActive(d);
    d.findChild<QComboBox*>(QStringLiteral("CBMake"))->setCurrentText(QStringLiteral("Land Rover"));
    toNamePage(d, QStringLiteral("Discovery Sport"));
    const auto* name = d.findChild<QLineEdit*>(QStringLiteral("EditDefaultName"));
    EXPECT_EQ(name->text(), QStringLiteral("Land Rover, Discovery Sport"));
    // The name's width in its own font is less than the field's, so none of it is clipped.
    EXPECT_LT(name->fontMetrics().horizontalAdvance(name->text()), name->width());
}

// A make pasted past its length inside a right-to-left override keeps the
// override to itself: the model after it reads as typed.
TEST_F(VehicleDialogs, AMakeCutInsideAnOverrideDoesNotReverseTheModel) {
    // The two format characters are held in named constants, so the expectations below can spell
    // out where each one sits.
    const QString rlo = QStringLiteral("\u202E");
    const QString pdf = QStringLiteral("\u202C");
    TDlgAddCar d(db());
    showActive(d);
    QLineEdit* make = d.findChild<QComboBox*>(QStringLiteral("CBMake"))->lineEdit();
    make->setFocus();
    // The pasted make is longer than the field allows.
    QApplication::clipboard()->setText(rlo + QStringLiteral("Mercedes-Benz AMG") + pdf);
    QTest::keySequence(make, QKeySequence::Paste);
    // The text is cut inside the override, yet the closing character stays after the cut, so the
    // override still ends before anything that follows.
    EXPECT_EQ(make->text(), rlo + QStringLiteral("Mercedes-Benz") + pdf);
    // The default name puts ", " and the model after the closing character, so the model is
    // outside the override.
    toNamePage(d, QStringLiteral("Focus"));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditDefaultName"))->text(),
              rlo + QStringLiteral("Mercedes-Benz") + pdf + QStringLiteral(", Focus"));
}

// ---- Removing ------------------------------------------------------------------------

TEST_F(VehicleDialogs, RemovingAVehicleTakesEveryRecordOfIt) {
    const int kept = addVehicle();
    // A second vehicle, given its own make, model and year so the list and the boxes can tell it
    // from the first.
    const int gone = addVehicle(5000);
    folder.runSql(QStringLiteral("UPDATE vehicle SET Make = 'Saab', Model = '900', VYear = 1991"
                                 " WHERE VRecKey = %1")
                      .arg(gone));
    // One row for the second vehicle in each related table, plus a schedule row, so the removal
    // has something to take from every table.
    for (const char* table : {"vehmhist", "vehrfee", "vfuelcp", "vbdislog", "vbexrec"})
        folder.insertRow(QLatin1String(table), {{QStringLiteral("VRecKey"), gone}});
    addScheduleRow(gone);
    ModalDriver driver;
    driver.then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Removing Car"));
        // Remove with nothing selected raises the one message and leaves the dialog open.
        clickButton(d, QStringLiteral("ButtonRemove"));
        EXPECT_TRUE(d.isVisible());
        auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBoxCars"));
        ASSERT_EQ(list->count(), 2);
        // The list shows make and model joined by a comma, in insertion order.
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Saab, 900"));
        list->setCurrentRow(1);
        // Selecting a car makes it the current vehicle at once, before Remove is clicked.
        EXPECT_EQ(globals().currentVehicleKey, gone);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditMake"))->text(),
                  QStringLiteral("Saab"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditYear"))->text(),
                  QStringLiteral("1991"));
        clickButton(d, QStringLiteral("ButtonRemove"));
    });
    // The removal returns the key of the vehicle it took.
    EXPECT_EQ(ExecuteRemoveVehicle(db()), gone);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Please select a car to remove before clicking the Remove button.")});
    EXPECT_EQ(folder.countRows(QStringLiteral("vehicle")), 1);
    // Every related table is empty, the schedule included. The kept vehicle had no rows there, so
    // any row left would belong to the removed one.
    for (const char* table : {"vehmhist", "vehrfee", "vfuelcp", "vbdislog", "vbexrec", "vehmsch"})
        EXPECT_EQ(folder.countRows(QLatin1String(table)), 0) << table;
    EXPECT_FALSE(vehicle(kept).isEmpty());
}

TEST_F(VehicleDialogs, ARemovalThatFailsSaysSoAndReportsNothingRemoved) {
    const int car = addVehicle();
    folder.insertRow(QStringLiteral("vfuelcp"), {{QStringLiteral("VRecKey"), car}});
    // The trigger aborts any delete from the fuel table, so the removal fails partway.
    folder.runSql(QStringLiteral("CREATE TRIGGER locked BEFORE DELETE ON vfuelcp"
                                 " BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    ModalDriver driver;
    driver.then([](QDialog& d) {
        d.findChild<QListWidget*>(QStringLiteral("ListBoxCars"))->setCurrentRow(0);
        clickButton(d, QStringLiteral("ButtonRemove"));
    });
    // A failed removal returns no key and raises a single error naming the data folder.
    EXPECT_FALSE(ExecuteRemoveVehicle(db()));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).kind, MsgKind::Error);
    EXPECT_EQ(messages.texts().at(0),
              QStringLiteral("Attempt to remove vehicle failed.  Likely cause of problem:  Files "
                             "corruption in ") +
                  folder.path() + QStringLiteral("."));
    // The vehicle row and the fuel row are both still there: nothing was removed.
    EXPECT_FALSE(vehicle(car).isEmpty());
    EXPECT_EQ(folder.countRows(QStringLiteral("vfuelcp")), 1);
}

// ---- The odometer ------------------------------------------------------------------

TEST_F(VehicleDialogs, TheOdometerRefusesNothingOrTheSameReadingAndTakesALowerOne) {
    // All dates are 10 days old, so the checks below can tell which dates the save moves to today.
    const int car = addVehicle(20000, 12000, TestDay.addDays(-10));
    addScheduleRow(car);
    ModalDriver driver;
    driver.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Updating Odometer Reading"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelVehicle"))->text(),
                  QStringLiteral("Ford, Focus"));
        EXPECT_EQ(field(d, QStringLiteral("EditRecorded"))->GetAsInteger(), 20000);
        // Save with nothing typed gives the "not valid" message.
        clickButton(d, QStringLiteral("ButtonSave"));
        // A reading equal to the recorded 20000 gives the "same" message and keeps the dialog
        // open.
        typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("20000"));
        clickButton(d, QStringLiteral("ButtonSave"));
        EXPECT_TRUE(d.isVisible());
        // A lower reading, 19000, is taken without any message.
        clearField(d, QStringLiteral("EditNewValue"));
        QTest::keyClicks(field(d, QStringLiteral("EditNewValue")), QStringLiteral("19000"));
        clickButton(d, QStringLiteral("ButtonSave"));
    });
    EXPECT_TRUE(ExecuteOdometerUpdate(db(), car));
    EXPECT_EQ(
        messages.texts(),
        (QStringList{QStringLiteral("Odometer reading entered is not valid.  Please enter again."),
                     QStringLiteral("Odometer reading entered is the same as current "
                                    "reading.  Please enter again or cancel update")}));
    const QVariantMap row = vehicle(car);
    EXPECT_EQ(row.value(QStringLiteral("COR")).toInt(), 19000);
    // The user's update date and the reminder date move to today. The automatic update date keeps
    // its value from 10 days ago.
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdatedByUser")), TodayText);
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdtRmndr")), TodayText);
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdated")),
              TestDay.addDays(-10).toString(Qt::ISODate));
    // The schedule row starts at 1, so anything above 19000 shows it was recomputed from the new
    // reading.
    EXPECT_GT(nextDue(car), 19000); // recomputed from the new reading
}

TEST_F(VehicleDialogs, NoDistancePerYearOrAFailedSaveLeavesTheScheduleAlone) {
    struct Case {
        const char* name;
        int milesPerYear;
        bool failWrite;
    };
    // Both cases share one fixture, so each pass resets the tables and the trigger first.
    for (const Case& c :
         {Case{"distance per year 0", 0, false}, Case{"write fails", 12000, true}}) {
        SCOPED_TRACE(c.name);
        // Clears the previous pass's rows and trigger. DROP IF EXISTS lets the first pass run with
        // no trigger yet.
        folder.runSql(QStringLiteral(
            "DELETE FROM vehicle; DELETE FROM vehmsch; DROP TRIGGER IF EXISTS full;"));
        const int car = addVehicle(20000, c.milesPerYear);
        addScheduleRow(car);
        // Every update of a vehicle row is aborted, so the save fails.
        if (c.failWrite)
            folder.runSql(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE ON vehicle"
                                         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        // Keeps the second pass from seeing the first pass's messages.
        messages.clear();
        ModalDriver driver;
        driver.then([](QDialog& d) {
            typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("25000"));
            clickButton(d, QStringLiteral("ButtonSave"));
        });
        // The update returns true only when the save succeeded.
        EXPECT_EQ(ExecuteOdometerUpdate(db(), car), !c.failWrite);
        // The schedule stays at 1 in both cases: a distance per year of 0 leaves it alone, and so
        // does a failed save.
        EXPECT_EQ(nextDue(car), 1);
        // A failed save leaves the reading at 20000.
        EXPECT_EQ(vehicle(car).value(QStringLiteral("COR")).toInt(), c.failWrite ? 20000 : 25000);
        EXPECT_EQ(messages.texts(),
                  c.failWrite ? QStringList{QStringLiteral(
                                                "Attempt to save odometer reading failed.  "
                                                "Likely cause of problem:  Files corruption in ") +
                                            folder.path() + QStringLiteral(".")}
                              : QStringList());
    }
}

// ---- The distance per year -----------------------------------------------------------

TEST_F(VehicleDialogs, TheDistancePerYearIsCheckedAndMovesTheScheduleWhenAsked) {
    // All dates are 200 days old. Each of the three steps below runs in its own ExecuteMDPYUpdate
    // call, in order.
    const int car = addVehicle(20000, 12000, TestDay.addDays(-200));
    addScheduleRow(car);
    ModalDriver driver;
    driver.then([](QDialog& d) { // the same value closes without saving
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Updating Distance Driven Per Year"));
        // Save with nothing typed gives the only message. Typing the stored 12000 then closes the
        // dialog without saving.
        clickButton(d, QStringLiteral("ButtonSave"));
        typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("12000"));
        clickButton(d, QStringLiteral("ButtonSave"));
    });
    driver.then([](QDialog& d) { // not asked to move the schedule
        // The box starts checked in a new dialog; unchecking it saves the value without touching
        // the schedule.
        d.findChild<QCheckBox*>(QStringLiteral("CheckBoxUpdateSchedule"))->setChecked(false);
        typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("6000"));
        clickButton(d, QStringLiteral("ButtonSave"));
    });
    driver.then([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("CheckBoxUpdateSchedule"))->isChecked());
        typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("24000"));
        clickButton(d, QStringLiteral("ButtonSave"));
    });
    // The unchanged value returns false and leaves the update date 200 days old.
    EXPECT_FALSE(ExecuteMDPYUpdate(db(), car));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Miles driven per year entered is not valid.  Please enter again.")});
    EXPECT_EQ(vehicle(car).value(QStringLiteral("DateMDPYUpdated")),
              TestDay.addDays(-200).toString(Qt::ISODate));

    EXPECT_TRUE(ExecuteMDPYUpdate(db(), car));
    EXPECT_EQ(vehicle(car).value(QStringLiteral("MilesDrivenPerYr")).toInt(), 6000);
    // The saved value and today's reminder date show the save went through, while the schedule is
    // still 1.
    EXPECT_EQ(vehicle(car).value(QStringLiteral("DateMDPYUpdtRmndr")), TodayText);
    EXPECT_EQ(nextDue(car), 1);

    EXPECT_TRUE(ExecuteMDPYUpdate(db(), car));
    // With the box left checked, 24000 moves the schedule past 20000.
    EXPECT_GT(nextDue(car), 20000);
}

// ---- Reminders -------------------------------------------------------------------------

TEST_F(VehicleDialogs, AReminderShowsOnlyWhenBothDatesAreOld) {
    // The readings are 40 days old, but the reminder date is set to 14 days before TestDay. The
    // reminder is not due, and no dialog may open.
    const int car = addVehicle(20000, 12000, TestDay.addDays(-40));
    folder.runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdtRmndr = '2024-03-01'"));
    {
        ModalDriver none; // a dialog would fail the test
        CheckOdometerReminder(db(), car);
    }
    // The reminder date is moved to 74 days back, so both dates are old and the reminder shows.
    folder.runSql(QStringLiteral("UPDATE vehicle SET DateCORUpdtRmndr = '2024-01-01'"));
    ModalDriver driver;
    driver.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Updating Odometer Reading"));
        // The day count is taken from the last update, 40 days, not from the 74-day reminder date.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelDays"))->text(),
                  QStringLiteral("It has been 40 days since you last updated the odometer "
                                 "reading for the following car:"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelVehicle"))->text(),
                  QStringLiteral("Ford, Focus"));
        auto* yes = d.findChild<QCheckBox*>(QStringLiteral("CheckBoxYes"));
        auto* no = d.findChild<QCheckBox*>(QStringLiteral("CheckBoxNo"));
        EXPECT_EQ(no->text(), QStringLiteral(" No, remind me again in 30 days."));
        // Neither box starts checked. Clicking Yes and then No leaves only No checked, so the two
        // exclude each other.
        EXPECT_FALSE(yes->isChecked() || no->isChecked());
        yes->click();
        no->click();
        EXPECT_FALSE(yes->isChecked());
        clickButton(d, QStringLiteral("OKBtn"));
    });
    CheckOdometerReminder(db(), car);
    // No moves the reminder date to today, and the reminder is no longer due.
    EXPECT_EQ(vehicle(car).value(QStringLiteral("DateCORUpdtRmndr")), TodayText);
    EXPECT_FALSE(CheckUpdateReminder(db(), car, UpdatedQuantity::Odometer).value().due);
}

TEST_F(VehicleDialogs, YesThenCancelLeavesTheReminderDueAndYesThenSaveRestartsIt) {
    const int car = addVehicle(20000, 12000, TestDay.addDays(-200));
    ModalDriver driver;
    // Each pass queues the reminder step and then the update dialog it opens, so two
    // CheckMDPYReminder calls consume four steps.
    for (const char* button : {"ButtonCancel", "ButtonSave"}) {
        driver.then([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Updating Miles Driven Per Year"));
            EXPECT_EQ(d.findChild<QCheckBox*>(QStringLiteral("CheckBoxNo"))->text(),
                      QStringLiteral(" No, remind me again in 180 days."));
            // Yes and OK open the distance dialog, which the next step handles.
            d.findChild<QCheckBox*>(QStringLiteral("CheckBoxYes"))->click();
            clickButton(d, QStringLiteral("OKBtn"));
        });
        driver.then([button](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Updating Distance Driven Per Year"));
            typeInto(d, QStringLiteral("EditNewValue"), QStringLiteral("8000"));
            clickButton(d, QLatin1String(button));
        });
    }
    // Cancel in the update dialog leaves the reminder date 200 days old and the reminder still
    // due.
    CheckMDPYReminder(db(), car);
    EXPECT_EQ(vehicle(car).value(QStringLiteral("DateMDPYUpdtRmndr")),
              TestDay.addDays(-200).toString(Qt::ISODate));
    EXPECT_TRUE(CheckUpdateReminder(db(), car, UpdatedQuantity::MilesPerYear).value().due);

    // Save stores 8000 and the reminder is no longer due.
    CheckMDPYReminder(db(), car);
    EXPECT_EQ(vehicle(car).value(QStringLiteral("MilesDrivenPerYr")).toInt(), 8000);
    EXPECT_FALSE(CheckUpdateReminder(db(), car, UpdatedQuantity::MilesPerYear).value().due);
}

TEST_F(VehicleDialogs, AReminderClosedWithNeitherBoxWaitsAnotherPeriod) {
    // The dates are 31 days old, just past the 30-day period the odometer reminder names.
    const int car = addVehicle(20000, 12000, TestDay.addDays(-31));
    ModalDriver driver;
    // OK with neither box checked opens no update dialog, since only one step is queued.
    driver.then([](QDialog& d) { clickButton(d, QStringLiteral("OKBtn")); });
    CheckOdometerReminder(db(), car);
    // The reminder date restarts today and the reading is unchanged.
    EXPECT_EQ(vehicle(car).value(QStringLiteral("DateCORUpdtRmndr")), TodayText);
    EXPECT_EQ(vehicle(car).value(QStringLiteral("COR")).toInt(), 20000);
}
