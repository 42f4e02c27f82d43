/*
 * Adds or edits one registration fee record: the date paid, the total, the property tax and
 * license fee portions, and a note. The constructor builds the form and, when editing, fills it
 * from the stored record. The dialog filters focus-out events on its three money edits, so that
 * leaving one of them fills in the other portion from the total. OK and Apply both check and save
 * through SaveFee. OK then closes the dialog, while Apply, enabled only when adding, clears the
 * fields for the next fee.
 */
#include "vehicles/ui/registration_fee_dialog.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "platform/core/query.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/data/vehicle_registration.h"
#include "vehicles/ui/date_field.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/page_parts.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrivex {

TDlgAddEditRegisFee::TDlgAddEditRegisFee(Database& db, int vehicleKey, const QString& mode,
                                         int fRecKey, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey), adding_(mode == QLatin1String("Add")),
      fRecKey_(fRecKey) {
    setObjectName(QStringLiteral("DlgAddEditRegisFee"));
    buildForm();
    FormShow();
}

void TDlgAddEditRegisFee::buildForm() {
    controller_ = new TFldController(this);
    FldPictureFieldDatePaid = newDateField(controller_, QStringLiteral("FldPictureFieldDatePaid"));
    SpeedButtonDatePaid =
        newDatePickerButton(QStringLiteral("SpeedButtonDatePaid"), FldPictureFieldDatePaid);
    auto money = [this](const QString& name) {
        auto* edit = new TMoneyEdit;
        edit->setObjectName(name);
        // The dialog filters each money edit's events, so its eventFilter sees the focus leaving
        // them.
        edit->installEventFilter(this);
        return edit;
    };
    MoneyEditTotalFee = money(QStringLiteral("MoneyEditTotalFee"));
    MoneyEditPropTax = money(QStringLiteral("MoneyEditPropTax"));
    MoneyEditLiceFee = money(QStringLiteral("MoneyEditLiceFee"));
    MemoNote = new QPlainTextEdit;
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    MemoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the note instead of typing a tab character.
    MemoNote->setTabChangesFocus(true);

    ButtonOK = newButton(QStringLiteral("&OK"), QStringLiteral("ButtonOK"));
    ButtonApply = newButton(QStringLiteral("&Apply"), QStringLiteral("ButtonApply"));
    // Stays disabled unless FormShow finds the dialog adding, so Apply is never offered when
    // editing.
    ButtonApply->setEnabled(false);
    ButtonCancel = newButton(QStringLiteral("&Cancel"), QStringLiteral("ButtonCancel"));
    // Cancel goes to the controller, so the focus can reach it from a field holding bad text and
    // the dialog can always be left.
    controller_->SetBtnCancel(ButtonCancel);

    auto* payment = new QGroupBox(QStringLiteral(" Payment Info "));
    auto* form = new QFormLayout(payment);
    form->addRow(NewBuddyLabel(QStringLiteral("&Date of Payment:  "), FldPictureFieldDatePaid),
                 dateFieldRow(FldPictureFieldDatePaid, SpeedButtonDatePaid));
    form->addRow(QStringLiteral("&Total Amount:  "), MoneyEditTotalFee);
    form->addRow(QStringLiteral("Property Ta&x Portion:  "), MoneyEditPropTax);
    form->addRow(QStringLiteral("&License Fee Portion:  "), MoneyEditLiceFee);
    auto* notes = new QGroupBox(QStringLiteral(" Notes "));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(MemoNote);
    QDialogButtonBox* buttons = newButtonRow({{ButtonOK, QDialogButtonBox::AcceptRole},
                                              {ButtonApply, QDialogButtonBox::ApplyRole},
                                              {ButtonCancel, QDialogButtonBox::RejectRole}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(payment);
    // Stretch factor 1: the notes take any extra height the dialog is given.
    layout->addWidget(notes, 1);
    layout->addWidget(buttons);

    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    connect(ButtonApply, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonApplyClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgAddEditRegisFee::FormShow() {
    // The wait cursor covers the whole of FormShow, including the read.
    WaitCursor wait;
    if (adding_) {
        setWindowTitle(QStringLiteral("Adding Registration Fee Record"));
        ButtonApply->setEnabled(true);
        return;
    }
    setWindowTitle(QStringLiteral("Editing Registration Fee Record"));
    const Result<std::optional<RegistrationFee>> read = ReadRegistrationFee(db_, fRecKey_);
    if (!read) {
        showFailure(read.failure());
        return;
    }
    // A missing record leaves the fields empty, with no message.
    if (!read.value())
        return;
    const RegistrationFee& fee = *read.value();
    FldPictureFieldDatePaid->SetAsDate(fee.DatePaid);
    MoneyEditTotalFee->SetValue(fee.TotalFee.toDouble());
    MoneyEditPropTax->SetValue(fee.PropTax.toDouble());
    MoneyEditLiceFee->SetValue(fee.LiceFee.toDouble());
    // The stored note lines are joined into the memo's text; SaveFee splits them back with
    // memoToLines.
    MemoNote->setPlainText(linesToMemo(fee.FNote));
}

bool TDlgAddEditRegisFee::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of the form counts as leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup, such as a menu, does not fill in the other
        // portion.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            fillOtherPortion(qobject_cast<TMoneyEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// Leaving the property tax fills the license fee with the rest of the total;
// leaving the total or the license fee fills the property tax.
void TDlgAddEditRegisFee::fillOtherPortion(TMoneyEdit* left) {
    if (!left)
        return;
    const bool fromPropTax = left == MoneyEditPropTax;
    // Leaving the total counts like leaving the license fee. For example, a total of 300.00 and a
    // license fee of 120.00 fill the property tax with 180.00.
    TMoneyEdit* typed = fromPropTax ? MoneyEditPropTax : MoneyEditLiceFee;
    TMoneyEdit* other = fromPropTax ? MoneyEditLiceFee : MoneyEditPropTax;
    if (const std::optional<Money> rest =
            OtherFeePortion(MoneyEditTotalFee->GetMoney(), typed->GetMoney()))
        other->SetValue(rest->toDouble());
}

bool TDlgAddEditRegisFee::CheckFee() {
    // Stops at once when MoneyEditsRead refuses the money edits, before any fee rule is checked.
    if (!MoneyEditsRead(this))
        return false;
    FeeEntry entry;
    entry.dateEmpty = FldPictureFieldDatePaid->IsEmpty();
    entry.date = entry.dateEmpty ? QDate() : FldPictureFieldDatePaid->GetAsDate();
    // An empty date counts as valid here; what an empty date means is left to
    // CheckRegistrationFee.
    entry.dateValid = entry.dateEmpty || entry.date.isValid();
    entry.totalEmpty = MoneyEditTotalFee->text().isEmpty();
    entry.total = MoneyEditTotalFee->GetMoney();
    entry.propTax = MoneyEditPropTax->GetMoney();
    entry.liceFee = MoneyEditLiceFee->GetMoney();
    // The order must match FeeInput, whose values index this array to find the field that a failed
    // check names.
    QWidget* const fields[] = {FldPictureFieldDatePaid, MoneyEditTotalFee, MoneyEditPropTax,
                               MoneyEditLiceFee};
    return passChecks<FeeInput>(CheckRegistrationFee(entry), [&fields](FeeInput input) {
        return fields[static_cast<int>(input)];
    });
}

TDlgAddEditRegisFee::SaveOutcome TDlgAddEditRegisFee::SaveFee() {
    if (!CheckFee())
        return SaveOutcome::Refused;
    RegistrationFee fee;
    fee.FRecKey = fRecKey_;
    fee.DatePaid = FldPictureFieldDatePaid->GetAsDate();
    fee.TotalFee = MoneyEditTotalFee->GetMoney();
    fee.PropTax = MoneyEditPropTax->GetMoney();
    fee.LiceFee = MoneyEditLiceFee->GetMoney();
    fee.FNote = memoToLines(MemoNote->toPlainText());
    const Result<> saved = [&]() -> Result<> {
        WaitCursor wait;
        if (!adding_)
            return UpdateRegistrationFee(db_, fee);
        const Result<int> added = AddRegistrationFee(db_, vehicleKey_, fee);
        // The new record's key is dropped; only success or failure is passed on.
        return added ? Result<>() : Result<>(added.failure());
    }();
    if (!saved) {
        showFailure(saved.failure());
        return SaveOutcome::Failed;
    }
    // changed_ stays true after Apply even if the user then cancels, because the record is already
    // written.
    changed_ = true;
    return SaveOutcome::Saved;
}

void TDlgAddEditRegisFee::ButtonOKClick() {
    // A database failure is told and the dialog goes on to close.
    if (SaveFee() != SaveOutcome::Refused)
        accept();
}

void TDlgAddEditRegisFee::ButtonApplyClick() {
    // The fee stays in the fields when it could not be written.
    if (SaveFee() == SaveOutcome::Saved)
        clearFields();
}

void TDlgAddEditRegisFee::clearFields() {
    // Clearing every field and putting the focus on the date makes the dialog ready for the next
    // fee of the same vehicle.
    FldPictureFieldDatePaid->ClearWindowText();
    MoneyEditTotalFee->clear();
    MoneyEditPropTax->clear();
    MoneyEditLiceFee->clear();
    MemoNote->clear();
    FldPictureFieldDatePaid->setFocus();
}

} // namespace mobrivex
