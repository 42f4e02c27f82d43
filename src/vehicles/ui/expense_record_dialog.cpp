/*
 * Builds the add-or-edit dialog for one expense record: a date with a calendar button, editable
 * combos for the description and the type, an amount and a note. FormCreate fills the type list
 * from the database. FormShow then fills the known descriptions and either sets today's date for a
 * new record or loads the stored one. On OK, currentExpense reads the fields into an ExpenseEntry,
 * CheckExpense judges it against today, and an entry that passes is saved together with the loaded
 * type list types_.
 */
#include "vehicles/ui/expense_record_dialog.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "platform/core/clock.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace mobrivex {

namespace {

// An editable combo whose line edit is held to maxLength characters and which is sized for 30
// characters.
QComboBox* newEditableCombo(QWidget* parent, const QString& name, int maxLength) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    makeEditable(combo);
    // Typed text is never added to the list as an item; it stays only as the combo's edit text.
    combo->setInsertPolicy(QComboBox::NoInsert);
    setFieldLength(combo->lineEdit(), maxLength);
    combo->setMinimumContentsLength(30);
    return combo;
}

} // namespace

TDlgAddEditBussExpRec::TDlgAddEditBussExpRec(Database& db, int vehicleKey, const QString& mode,
                                             int key, QWidget* parent)
    : RecordEditDialog(db, vehicleKey, mode, key, QStringLiteral("DlgAddEditBussExpRec"),
                       QStringLiteral("Adding/Editing Expense Record"), parent) {

    FldPictureFieldExpDate = NewDateField(this, QStringLiteral("FldPictureFieldExpDate"));
    SpeedButtonExpDate =
        NewCalendarButton(this, QStringLiteral("SpeedButtonExpDate"), FldPictureFieldExpDate);
    ComboBoxExDesc = newEditableCombo(this, QStringLiteral("ComboBoxExDesc"), 255);
    ComboBoxExType = newEditableCombo(this, QStringLiteral("ComboBoxExType"), 40);
    MoneyEditAmount = NewMoneyEdit(this, QStringLiteral("MoneyEditAmount"));
    MemoExNote = new QPlainTextEdit(this);
    MemoExNote->setObjectName(QStringLiteral("MemoExNote"));
    MemoExNote->setTabChangesFocus(true);
    MemoExNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* date = new QHBoxLayout;
    date->addWidget(FldPictureFieldExpDate);
    date->addWidget(SpeedButtonExpDate);
    date->addStretch();
    auto* form = new QFormLayout;
    form->addRow(NewBuddyLabel(QStringLiteral("&Date: "), FldPictureFieldExpDate), date);
    form->addRow(NewBuddyLabel(QStringLiteral("Description/To &Whom Paid"), ComboBoxExDesc),
                 ComboBoxExDesc);
    form->addRow(NewBuddyLabel(QStringLiteral("&Type of Expense:"), ComboBoxExType),
                 ComboBoxExType);
    auto* amount = new QHBoxLayout;
    amount->addWidget(MoneyEditAmount);
    amount->addStretch();
    form->addRow(NewBuddyLabel(QStringLiteral("&Amount:"), MoneyEditAmount), amount);
    form->addRow(NewBuddyLabel(QStringLiteral("&Note:"), MemoExNote), MemoExNote);

    setForm(form);
    // FormCreate runs before FormShow, so the type list is filled by the time LoadExpense looks up
    // the stored type by its text.
    FormCreate();
    FormShow();
}

void TDlgAddEditBussExpRec::FormCreate() {
    FillExpenseTypeCombo();
}

void TDlgAddEditBussExpRec::FormShow() {
    WaitCursor wait;
    FillExpenseDescCombo();
    if (adding()) {
        setWindowTitle(QStringLiteral("Adding expense record"));
        FldPictureFieldExpDate->SetAsDate(Clock::today());
    } else {
        setWindowTitle(QStringLiteral("Editing expense record"));
        LoadExpense();
    }
}

void TDlgAddEditBussExpRec::FillExpenseTypeCombo() {
    // The list is cleared first, so it holds exactly the types just read; on a failed read it
    // stays empty and types_ keeps what it had.
    ComboBoxExType->clear();
    const auto types = ListExpenseTypes(db_);
    if (!types) {
        showFailure(types.failure());
        return;
    }
    types_ = types.value();
    for (const ExpenseType& type : std::as_const(types_))
        ComboBoxExType->addItem(type.name, type.key);
    // Index -1 leaves no type chosen and the edit text empty.
    ComboBoxExType->setCurrentIndex(-1);
}

void TDlgAddEditBussExpRec::FillExpenseDescCombo() {
    const auto descriptions = ListExpenseDescriptions(db_);
    if (!descriptions) {
        showFailure(descriptions.failure());
        return;
    }
    ComboBoxExDesc->addItems(descriptions.value());
    ComboBoxExDesc->setCurrentIndex(-1);
}

void TDlgAddEditBussExpRec::LoadExpense() {
    // The qualified name calls the free function that reads the record, not this member of the
    // same name.
    const auto loaded = mobrivex::LoadExpense(db_, vehicleKey_, key_);
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    // When no record has this key, the fields keep what they were built with; the date stays
    // empty, since only adding sets today's date.
    if (!loaded.value())
        return;
    const Expense& e = *loaded.value();
    FldPictureFieldExpDate->SetAsDate(e.date);
    ComboBoxExDesc->setEditText(e.description);
    // findText gives -1 for a type no longer in the list; setEditText then still shows the stored
    // text, and currentExpense finds no chosen key for it.
    ComboBoxExType->setCurrentIndex(ComboBoxExType->findText(e.type, Qt::MatchExactly));
    ComboBoxExType->setEditText(e.type);
    ShowMoney(*MoneyEditAmount, e.amount);
    // The note is kept as a list of lines and joined with newlines here; currentExpense splits it
    // back the same way.
    MemoExNote->setPlainText(e.note.join(QLatin1Char('\n')));
}

ExpenseEntry TDlgAddEditBussExpRec::currentExpense() const {
    ExpenseEntry entry;
    Expense& e = entry.expense;
    e.date = ReadDateEntry(*FldPictureFieldExpDate).date;
    e.description = ComboBoxExDesc->currentText();
    e.type = ComboBoxExType->currentText();
    e.amount = MoneyOf(*MoneyEditAmount);
    const QString note = MemoExNote->toPlainText();
    // Splitting an empty string would give one empty line, so an empty note becomes an empty list
    // instead.
    e.note = note.isEmpty() ? QStringList() : note.split(QLatin1Char('\n'));
    // A type chosen from the list counts while its text is as listed.
    const int chosen = ComboBoxExType->currentIndex();
    // Example: the user picks "Fuel" at index 2 with key 7, then types "Fuel tax"; if the index
    // still points at "Fuel", the texts differ and no key is set, so the typed text is saved as a
    // type of its own.
    if (chosen >= 0 && ComboBoxExType->itemText(chosen) == e.type)
        entry.chosenTypeKey = ComboBoxExType->itemData(chosen).toInt();
    return entry;
}

void TDlgAddEditBussExpRec::ButtonOKClick() {
    const ExpenseEntry entry = currentExpense();
    // The array is indexed by the ExpenseField value that a failed check names, so its order must
    // follow that enum.
    QWidget* const fields[] = {FldPictureFieldExpDate, ComboBoxExType, MoneyEditAmount};
    if (!passCheck(CheckExpense(entry.expense, Clock::today()),
                   [&fields](ExpenseField field) { return fields[static_cast<int>(field)]; }))
        return;
    // The wait cursor covers only the save; check messages appear before it.
    WaitCursor wait;
    finishSave(SaveExpense(db_, vehicleKey_, key_, entry, types_));
}

} // namespace mobrivex
