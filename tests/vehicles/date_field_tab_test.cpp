// Tab from every date field goes on to the next field, past the date's
// calendar button, and what is typed next lands there.
#include "dialog_driver.h"
#include "entryfields/widgets/entry_field.h"
#include "maintenance_fixture.h"
#include "modal_driver.h"
#include "organizer/ui/todo_dialog.h"
#include "platform/ui/message_dialogs.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "vehicles/ui/fuel_dialog.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "vehicles/ui/insurance_dialog.h"
#include "vehicles/ui/loan_lease_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"
#include "vehicles/ui/vehicle_info_dialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A dialog, a date field of it and the control Tab goes on to; what is
// typed there (nothing when it is a button) and the text it then shows.
// show brings the date field into view first (a tab, a choice that enables it).
struct DateFieldCase {
    // Each case builds a fresh dialog, owned by a unique_ptr, so it is destroyed at the end of its
    // loop turn.
    std::function<std::unique_ptr<QDialog>()> open;
    const char* dateField;
    const char* next;
    // An empty typed string skips the typing check. This is used where Tab lands on a button. The
    // shown text is compared trimmed.
    QString typed = {};
    QString shown = {};
    // Left empty when the date field is in view once the dialog shows.
    std::function<void(QDialog&)> show = {};
};

// The named control that has the focus: an editable combo's edit stands for
// its combo.
QWidget* focusedControl() {
    // Focus may rest on an unnamed inner widget, so the code climbs to the nearest named ancestor.
    // It gives nullptr when no ancestor is named.
    QWidget* focused = QApplication::focusWidget();
    while (focused && focused->objectName().isEmpty())
        focused = focused->parentWidget();
    return focused;
}

QString textOf(const QWidget* control) {
    // Entry fields are read through their Model. Any control that matches none of the four kinds,
    // a button for instance, yields an empty string.
    if (const auto* field = qobject_cast<const TFldBaseEntryField*>(control))
        return field->Model().text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    return QString();
}

std::function<void(QDialog&)> showTab(int index) {
    // Switches the first QTabWidget found in the dialog to the given page.
    return [index](QDialog& d) { d.findChild<QTabWidget*>()->setCurrentIndex(index); };
}

class DateFieldTab : public MaintenanceFixture {
protected:
    MessageRecorder messages;
};

TEST_F(DateFieldTab, TabFromADateFieldTypesIntoTheNextField) {
    // Sets the year on every vehicle row.
    runSql(QStringLiteral("UPDATE vehicle SET VYear = 2018"));
    const MaintenanceVehicle car = vehicle();
    const int oil = addItem(QStringLiteral("Oil change"), 3000, 3);
    const QString add = QStringLiteral("Add");
    Database& data = db();
    const int key = vehicleKey;
    // For the print dialog, the date range fields are reached through the from-to choice.
    const auto fromTo = [](QDialog& d) { clickButton(d, QStringLiteral("RadioButtonFromTo")); };
    // As an example, in the fuel dialog Tab from the start date reaches the end date. Typing
    // "03152024" there shows "03/15/2024", so the digits fill the date's picture. Cases whose next
    // control is a button type nothing.
    const std::vector<DateFieldCase> cases{
        {[&] { return std::make_unique<TDlgAddEditRegisFee>(data, key, add, -1); },
         "FldPictureFieldDatePaid", "MoneyEditTotalFee", "120.00", "120.00"},
        {[&] { return std::make_unique<TDlgVehIns>(data); }, "FldPictureFieldInsExpDate",
         "MoneyEditInsCost", "300.00", "300.00"},
        {[&] { return std::make_unique<TDlgVInfoTab>(data, key); }, "FldPictureFieldInsExpDate",
         "MoneyEditInsCost", "300.00", "300.00", showTab(1)},
        {[&] { return std::make_unique<TDlgVehUpdateMaint>(data, car, oil); },
         "FldPictureFieldDate", "FldSimpleFieldOdometer", "24000", "24000"},
        {[&] { return std::make_unique<TDlgVehAddRprRec>(data, car, add); }, "FldPictureFieldDate",
         "FldSimpleFieldOdometer", "24000", "24000"},
        {[&] { return std::make_unique<TDlgAddMaint>(data, car, add); }, "FldPictureFieldDueDate",
         "ButtonOK"},
        {[&] { return std::make_unique<TDlgEditMaint>(data, car, QStringLiteral("Edit"), oil); },
         "FldPictureFieldDueDate", "ButtonOK"},
        {[&] { return std::make_unique<TDlgVehLoanLease>(data, key); },
         "FldPictureFieldLoanFirstPymntDate",
         "SpeedButtonLoanCalc",
         {},
         {},
         showTab(0)},
        {[&] { return std::make_unique<TDlgVehLoanLease>(data, key); }, "FldPictureFieldStartDate",
         "SpinEditCents", "15", "15", showTab(1)},
        {[&] { return std::make_unique<TDlgVehFuel>(data, key); },
         "FldPictureFieldFuelCostStartDate", "FldPictureFieldFuelCostEndDate", "03152024",
         "03/15/2024"},
        {[&] { return std::make_unique<TDlgVehFuel>(data, key); }, "FldPictureFieldFuelCostEndDate",
         "SpeedButtonFuelCalcCost"},
        {[&] { return std::make_unique<TDlgVehFuel>(data, key); },
         "FldPictureFieldFuelEffStartDate", "FldPictureFieldFuelEffEndDate", "03152024",
         "03/15/2024"},
        {[&] { return std::make_unique<TDlgVehFuel>(data, key); }, "FldPictureFieldFuelEffEndDate",
         "SpeedButtonFuelCalcEff"},
        {[&] { return std::make_unique<TDlgAddFuelCP>(data, key, add, -1); }, "FldPictureFieldDate",
         "MoneyEditCost", "41.30", "41.30"},
        {[&] { return std::make_unique<TDlgAddEditBussDistLog>(data, key, add, -1); },
         "FldPictureFieldTripDate", "ComboBoxBussPurpose", "Client visit", "Client visit"},
        {[&] { return std::make_unique<TDlgAddEditBussExpRec>(data, key, add, -1); },
         "FldPictureFieldExpDate", "ComboBoxExDesc", "Parking", "Parking"},
        {[&] {
             return std::make_unique<TDlgPrnBussDistLog>(data, key, BusinessReportKind::DistanceLog,
                                                         DistanceLogSort());
         },
         "FldPictureFieldBeginDate", "FldPictureFieldEndDate", "03152024", "03/15/2024", fromTo},
        {[&] {
             return std::make_unique<TDlgPrnBussDistLog>(data, key, BusinessReportKind::DistanceLog,
                                                         DistanceLogSort());
         },
         "FldPictureFieldEndDate",
         "ButtonPrint",
         {},
         {},
         fromTo},
        {[&] { return std::make_unique<TDlgATodoForm>(data, 0); }, "FldPFDate", "OKBtn"},
    };
    for (const DateFieldCase& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.open();
        SCOPED_TRACE(std::string(dialog->metaObject()->className()) + " " + c.dateField);
        showActive(*dialog);
        if (c.show)
            c.show(*dialog);
        // Typing an empty string only puts the focus on the date field. The next line depends on
        // that, since it takes the focus widget as the date field.
        typeInto(*dialog, QLatin1String(c.dateField), QString());
        QWidget* date = QApplication::focusWidget();
        // Home and then Shift+End select the whole field, so "03012024" replaces whatever was
        // there before Tab is pressed.
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClick(date, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(date, QStringLiteral("03012024"));
        QTest::keyClick(date, Qt::Key_Tab);
        settle();
        // The check goes by object name, so an editable combo's inner edit counts as its combo.
        QWidget* next = focusedControl();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->objectName().toStdString(), c.next);
        if (!c.typed.isEmpty()) {
            // Keys go to the focus widget, not to next, because for an editable combo the inner
            // edit holds the focus.
            QTest::keyClicks(QApplication::focusWidget(), c.typed);
            EXPECT_EQ(textOf(next).trimmed().toStdString(), c.shown.toStdString());
        }
        // The dialog is closed before its unique_ptr destroys it at the end of the turn.
        dialog->reject();
    }
    // The messages are joined into one string so a failure prints all of them.
    EXPECT_EQ(messages.texts().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
