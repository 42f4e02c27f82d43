/*
 * Builds and fills the controls shared by the vehicle log record dialogs: date with calendar
 * button, odometer, provider combo with address button, cost, warranty months and distance, and a
 * note. The constructor only creates these controls, and BuildForm must run afterwards to lay them
 * out below any rows the caller supplies and to set the tab order. ShowEntry, ReadEntry and
 * ClearEntry move a LogRecordEntry into and out of the controls. CheckEntry validates one through
 * CheckLogRecord for the dialog's kind_, and InputOf maps each reported input back to its control.
 * The provider list holds the businesses of VehicleBusinessCategory and is reloaded by
 * FillProviders and after the address dialog.
 */
#include "vehicles/ui/log_record_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/choice_combos.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"
#include "shell/data/shared_stores.h"
#include "vehicles/ui/dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Passed to setFieldLength for the provider combo's edit line.
constexpr int ProviderLimit = 40;

// A field with what follows it on its row: a button, a unit word.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    // The trailing stretch keeps the row's widgets at their own width, packed to the left instead
    // of spread over the form's width.
    line->addStretch(1);
    return line;
}

} // namespace

TLogRecordDialog::TLogRecordDialog(Database& db, const MaintenanceVehicle& vehicle,
                                   LogRecordKind kind, QWidget* parent)
    : QDialog(parent), db_(db), vehicle_(vehicle), kind_(kind) {
    // Owned through its Qt parent and deleted with the dialog; no pointer to it is kept.
    new TFldController(this);
    FldPictureFieldDate = NewDateField(this, QStringLiteral("FldPictureFieldDate"));
    ButtonCalendar = NewCalendarButton(this, QStringLiteral("ButtonCalendar"), FldPictureFieldDate);
    FldSimpleFieldOdometer = NewCountField(this, QStringLiteral("FldSimpleFieldOdometer"));
    ComboBoxProvider = new QComboBox(this);
    ComboBoxProvider->setObjectName(QStringLiteral("ComboBoxProvider"));
    makeEditable(ComboBoxProvider);
    // NoInsert stops a typed name from becoming a list item on Enter; names enter the list only
    // when it is reloaded from the database.
    ComboBoxProvider->setInsertPolicy(QComboBox::NoInsert);
    // QComboBox::lineEdit() is null while the combo is not editable, so this must follow
    // makeEditable.
    setFieldLength(ComboBoxProvider->lineEdit(), ProviderLimit);
    ComboBoxProvider->setMinimumContentsLength(24);
    ButtonAddress = NewAddressButton(this, QStringLiteral("ButtonAddress"));
    MoneyEditCost = new TMoneyEdit(this);
    MoneyEditCost->setObjectName(QStringLiteral("MoneyEditCost"));
    FldSimpleFieldWarrMons = NewCountField(this, QStringLiteral("FldSimpleFieldWarrMons"));
    FldSimpleFieldWarrDist = NewCountField(this, QStringLiteral("FldSimpleFieldWarrDist"));
    MemoNote = NewNoteMemo(this, QStringLiteral("MemoNote"));

    // The log dialogs set no warranty alarm: these stay hidden and unchecked.
    CheckBoxReminder = new QCheckBox(QStringLiteral(" Set reminder for "), this);
    CheckBoxReminder->setObjectName(QStringLiteral("CheckBoxReminder"));
    SpinEditDays = new QSpinBox(this);
    SpinEditDays->setObjectName(QStringLiteral("SpinEditDays"));
    SpinEditDays->setRange(0, 99);
    SpinEditDays->setValue(30);
    LabelReminderDays = new QLabel(QStringLiteral("days before the warranty expires."), this);
    for (QWidget* reminder :
         std::initializer_list<QWidget*>{CheckBoxReminder, SpinEditDays, LabelReminderDays})
        reminder->hide();

    // With this as the context object, Qt drops the connection when the dialog is destroyed, so
    // the lambda never runs on a dead dialog.
    connect(ButtonAddress, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonAddressClick(); }); });
}

// Caller rows come first in the given order, both on the form and in the tab chain; the caller's
// buttons end the chain.
void TLogRecordDialog::BuildForm(const Labels& labels, QWidget* help, const QList<OwnRow>& ownRows,
                                 const QList<QPushButton*>& buttons) {
    // Used by both the odometer row and the warranty row, and each row gets its own QLabel, since
    // a widget can sit in only one place.
    const QString unit = globals().distanceUnitPlural.toLower();
    auto* form = new QFormLayout;
    QList<QWidget*> chain;
    for (const OwnRow& own : ownRows) {
        form->addRow(NewBuddyLabel(own.label, own.field), own.field);
        chain << own.field;
    }
    form->addRow(NewBuddyLabel(labels.date, FldPictureFieldDate),
                 row({FldPictureFieldDate, ButtonCalendar}));
    form->addRow(NewBuddyLabel(labels.odometer, FldSimpleFieldOdometer),
                 row({FldSimpleFieldOdometer, new QLabel(unit)}));
    form->addRow(NewBuddyLabel(labels.provider, ComboBoxProvider),
                 row({ComboBoxProvider, ButtonAddress}));
    form->addRow(NewBuddyLabel(QStringLiteral("Cos&t:  "), MoneyEditCost), row({MoneyEditCost}));
    form->addRow(NewBuddyLabel(QStringLiteral("&Warranty:  "), FldSimpleFieldWarrMons),
                 row({FldSimpleFieldWarrMons, new QLabel(QStringLiteral("months and")),
                      FldSimpleFieldWarrDist, new QLabel(unit)}));
    form->addRow(NewBuddyLabel(QStringLiteral("&Note:  "), MemoNote), MemoNote);

    // The reminder widgets are laid out even though they stay hidden.
    auto* reminder = new QHBoxLayout;
    reminder->addWidget(CheckBoxReminder);
    reminder->addWidget(SpinEditDays);
    reminder->addWidget(LabelReminderDays);
    reminder->addStretch(1);

    auto* box = new QDialogButtonBox;
    for (QPushButton* button : buttons)
        box->addButton(button, QDialogButtonBox::ActionRole);
    // The hidden reminder widgets are left out of the chain.
    chain << QList<QWidget*>{
        FldPictureFieldDate, FldSimpleFieldOdometer, ComboBoxProvider,       ButtonAddress,
        MoneyEditCost,       FldSimpleFieldWarrMons, FldSimpleFieldWarrDist, MemoNote};
    for (QPushButton* button : buttons)
        chain << button;

    auto* layout = new QVBoxLayout(this);
    if (help)
        layout->addWidget(help);
    layout->addLayout(form);
    layout->addLayout(reminder);
    layout->addWidget(box);
    // Once every control has its place in the dialog: placing one reorders the chain.
    SetTabChain(chain);
}

void TLogRecordDialog::FillProviders() {
    // Reloading the list may replace the edit text, so the typed name is kept and put back, even
    // when it matches no business.
    const QString typed = ComboBoxProvider->currentText();
    ReloadBusinessNameCombo(db_, ComboBoxProvider, VehicleBusinessCategory);
    ComboBoxProvider->setEditText(typed);
}

LogRecordEntry TLogRecordDialog::ReadEntry() const {
    LogRecordEntry entry;
    entry.description = description_;
    entry.date = ReadDateEntry(*FldPictureFieldDate);
    entry.odometer = ReadNumberEntry(*FldSimpleFieldOdometer);
    entry.provider = ComboBoxProvider->currentText();
    entry.cost = Money::fromDouble(MoneyEditCost->GetValue());
    entry.warrantyMonths = ReadNumberEntry(*FldSimpleFieldWarrMons);
    entry.warrantyDistance = ReadNumberEntry(*FldSimpleFieldWarrDist);
    // Splitting an empty string yields one empty line, so an empty memo is cleared to no lines: ""
    // gives [""] and then [], while "a\nb" gives ["a", "b"].
    entry.note = MemoNote->toPlainText().split(QLatin1Char('\n'));
    if (MemoNote->toPlainText().isEmpty())
        entry.note.clear();
    return entry;
}

void TLogRecordDialog::ShowEntry(const LogRecordEntry& entry) {
    FldPictureFieldDate->SetAsDate(entry.date.date);
    ShowNumber(*FldSimpleFieldOdometer, entry.odometer.valueOrZero());
    // An exact match selects that business; otherwise the index is -1, no item is chosen, and the
    // name is put into the edit line so that a provider missing from the list still shows.
    const int known = ComboBoxProvider->findText(entry.provider, Qt::MatchExactly);
    ComboBoxProvider->setCurrentIndex(known);
    if (known < 0)
        ComboBoxProvider->setEditText(entry.provider);
    MoneyEditCost->SetValue(entry.cost.toDouble());
    ShowNumber(*FldSimpleFieldWarrMons, entry.warrantyMonths.valueOrZero());
    ShowNumber(*FldSimpleFieldWarrDist, entry.warrantyDistance.valueOrZero());
    MemoNote->setPlainText(entry.note.join(QLatin1Char('\n')));
}

void TLogRecordDialog::ClearEntry() {
    FldPictureFieldDate->ClearWindowText();
    FldSimpleFieldOdometer->ClearWindowText();
    // Together these leave no item chosen and an empty edit line.
    ComboBoxProvider->setCurrentIndex(-1);
    ComboBoxProvider->setEditText(QString());
    MoneyEditCost->clear();
    FldSimpleFieldWarrMons->ClearWindowText();
    FldSimpleFieldWarrDist->ClearWindowText();
    MemoNote->clear();
}

// && stops at a failed cost read, so CheckLogRecord never sees that entry; vehicle_.odometer gives
// the check the vehicle's current reading, and the lambda lets passCheck reach the control of
// whichever input it reports.
bool TLogRecordDialog::CheckEntry(const LogRecordEntry& entry) {
    // A cost that is no amount stops first: no check speaks of a cost the
    // field shows but did not take.
    return MoneyEditsRead(this) &&
           passCheck(CheckLogRecord(kind_, entry, vehicle_.odometer),
                     [this](LogRecordInput input) { return InputOf(input); });
}

// The provider's address book entry: the business of the typed name, or a
// new one of that name; the list then shows it chosen.
void TLogRecordDialog::ButtonAddressClick() {
    // Trimming lets a name typed with stray spaces still match its business; no match gives bizId
    // 0.
    const QString name = ComboBoxProvider->currentText().trimmed();
    int bizId = FindBizId(db_, name, VehicleBusinessCategory).valueOr(0);
    // A false return leaves the combo untouched.
    if (!ExecuteBusinessAddrDialog(db_, name, VehicleBusinessCategory, bizId, this))
        return;
    // Reloading brings a new or renamed business into the list before it is selected by its key.
    ReloadBusinessNameCombo(db_, ComboBoxProvider, VehicleBusinessCategory);
    SelectBusinessInCombo(ComboBoxProvider, bizId);
}

// Description is answered by DescriptionInput() rather than by a control this constructor creates.
QWidget* TLogRecordDialog::InputOf(LogRecordInput input) const {
    switch (input) {
    case LogRecordInput::Description:
        return DescriptionInput();
    case LogRecordInput::Date:
        return FldPictureFieldDate;
    case LogRecordInput::Odometer:
        return FldSimpleFieldOdometer;
    case LogRecordInput::Provider:
        return ComboBoxProvider;
    case LogRecordInput::Cost:
        return MoneyEditCost;
    case LogRecordInput::WarrantyMonths:
        return FldSimpleFieldWarrMons;
    case LogRecordInput::WarrantyDistance:
        return FldSimpleFieldWarrDist;
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

} // namespace mobrivex
