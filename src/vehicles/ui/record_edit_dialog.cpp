/*
 * Holds the parts of the add and edit record dialogs that do not depend on the record. The
 * constructor sets the name, the title and a field controller. setForm puts OK and Cancel beneath
 * the subclass's form, and finishSave turns a save's result into an error message or a dialog
 * closed as changed. A subclass builds its fields and then calls setForm once; OK then leads to
 * its ButtonOKClick.
 */
#include "vehicles/ui/record_edit_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/money_edit.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

RecordEditDialog::RecordEditDialog(Database& db, int vehicleKey, const QString& mode, int key,
                                   const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey), key_(key), mode_(mode) {
    setObjectName(name);
    setWindowTitle(caption);
    // The controller is parented to the dialog, which deletes it; MakeCancelButton later looks it
    // up from the Cancel button.
    new TFldController(this);
}

void RecordEditDialog::setForm(QLayout* form) {
    // Made after the form's fields, so that they come last in the tab order.
    ButtonOK = NewButton(this, QStringLiteral("ButtonOK"), QStringLiteral("&OK"));
    makeDialogDefault(ButtonOK);
    ButtonCancel = NewButton(this, QStringLiteral("ButtonCancel"), QStringLiteral("&Cancel"));
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        guardSlot(this, [this] {
            // OK goes on only when MoneyEditsRead accepts the dialog's money edits; otherwise the
            // dialog stays open as it is.
            if (MoneyEditsRead(this))
                ButtonOKClick();
        });
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    MakeCancelButton(ButtonCancel);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ButtonOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(ButtonCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void RecordEditDialog::finishSave(const Result<int>& saved) {
    if (!saved) {
        showFailure(saved.failure());
        return;
    }
    // On success the key is stored, so after adding, key_ holds the new record's key for the
    // caller.
    key_ = saved.value();
    changed_ = true;
    accept();
}

} // namespace mobrivex
