/*
 * Builds the editor of one insurance policy: a form with the policy number, company, agent,
 * expiry, cost, renewal period and a note, beside a scrolling list of check boxes for the
 * vehicles. The owner first calls SetPolicyParams, which sets the mode and the record key
 * insRecId_, and then LoadPolicy. LoadPolicy rebuilds the check boxes and the lists, clears the
 * fields and shows the stored policy. While the user edits, the number combo's handlers switch to
 * another stored policy or start a new one. companyKey_ and agentKey_ follow the business that is
 * shown or chosen through the address dialog. entry, ValidatePolicy and policySave read the fields
 * back for the checks and the save.
 */
#include "vehicles/ui/policy_editor.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/picture_field.h"
#include "organizer/data/choice_lists.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/choice_combos.h"
#include "platform/core/query.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/ui/date_field.h"
#include "vehicles/ui/dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mobrivex {

namespace {

// An editable combo of business names with no completion. Typing never adds an item, so only
// reloading the list changes its items. The combo is wide enough for at least 24 characters.
QComboBox* businessCombo(const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    makeEditableWithoutCompleter(combo);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// The "..." button beside a business combo. Its click opens the address folder for the name in
// that combo.
QToolButton* addressButton(const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Address Folder"));
    return button;
}

// The vehicles' check boxes stand at the left margin, the first at the top
// margin, each a pitch below the last (more where the font is taller).
constexpr int VehicleListMargin = 10;
constexpr int VehicleListTop = 5;
constexpr int VehicleRowPitch = 20;

// An empty list of the vehicles covered.
QWidget* newVehicleList() {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("VehiclesCovered"));
    return list;
}

// The item of exactly that text; -1 when none.
int itemOfText(const QComboBox* combo, const QString& text) {
    // A plain linear search. When several items have the same name, the first one wins, and both
    // showBusiness and chosenBusiness rely on that.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return i;
    }
    return -1;
}

} // namespace

TPolicyEditor::TPolicyEditor(Database& db, TFldController* controller,
                             const QString& coveredCaption, QWidget* parent)
    : QWidget(parent), db_(db), controller_(controller) {
    setObjectName(QStringLiteral("PolicyEditor"));
    buildForm(coveredCaption);
}

// The combo takes all the spare width and the button keeps its own size. The row has no margins,
// so it lines up with the form's other fields.
QWidget* TPolicyEditor::businessRow(QComboBox* combo, QToolButton* button) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(combo, 1);
    layout->addWidget(button);
    return row;
}

void TPolicyEditor::buildForm(const QString& coveredCaption) {
    ComboBoxInsPolNum = new QComboBox;
    ComboBoxInsPolNum->setObjectName(QStringLiteral("ComboBoxInsPolNum"));
    makeEditableWithoutCompleter(ComboBoxInsPolNum);
    ComboBoxInsPolNum->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxInsPolNum->setMinimumContentsLength(24);
    // The filter lets eventFilter see the combo gain focus; that event sets numberEntered_.
    ComboBoxInsPolNum->installEventFilter(this);
    // Both number widgets are built. SetPolicyParams shows the combo in vehicle mode and this edit
    // in policy mode.
    EditInsPolNum = new QLineEdit;
    EditInsPolNum->setObjectName(QStringLiteral("EditInsPolNum"));
    setSingleLine(EditInsPolNum);
    ComboBoxInsCompany = businessCombo(QStringLiteral("ComboBoxInsCompany"));
    SpeedButtonInsCompanyAddr = addressButton(QStringLiteral("SpeedButtonInsCompanyAddr"));
    ComboBoxInsNameAgent = businessCombo(QStringLiteral("ComboBoxInsNameAgent"));
    SpeedButtonInsAgentAddr = addressButton(QStringLiteral("SpeedButtonInsAgentAddr"));
    FldPictureFieldInsExpDate =
        newDateField(controller_, QStringLiteral("FldPictureFieldInsExpDate"));
    SpeedButtonInsExpDate =
        newDatePickerButton(QStringLiteral("SpeedButtonInsExpDate"), FldPictureFieldInsExpDate);
    MoneyEditInsCost = new TMoneyEdit;
    MoneyEditInsCost->setObjectName(QStringLiteral("MoneyEditInsCost"));
    ComboBoxInsRFreq = new QComboBox;
    ComboBoxInsRFreq->setObjectName(QStringLiteral("ComboBoxInsRFreq"));
    ComboBoxInsRFreq->addItems(RenewalFreqNames());
    // The default is the item for 6 months; RenewalFreqIndex takes months, as it does in
    // showPolicy.
    ComboBoxInsRFreq->setCurrentIndex(RenewalFreqIndex(6));

    ScrollBoxVehsCovered = new QScrollArea;
    ScrollBoxVehsCovered->setObjectName(QStringLiteral("ScrollBoxVehsCovered"));
    // The list is stretched to fill the view but never below the minimum size that
    // BuildVehicleCheckList sets, so the scroll bars appear once the boxes overflow.
    ScrollBoxVehsCovered->setWidgetResizable(true);
    ScrollBoxVehsCovered->setWidget(newVehicleList());
    ScrollBoxVehsCovered->setMinimumWidth(200);
    // The scroll box itself takes no focus, so Tab goes straight to the boxes inside it.
    ScrollBoxVehsCovered->setFocusPolicy(Qt::NoFocus);

    MemoInsNote = new QPlainTextEdit;
    MemoInsNote->setObjectName(QStringLiteral("MemoInsNote"));
    // Tab leaves the note instead of typing a tab character.
    MemoInsNote->setTabChangesFocus(true);
    MemoInsNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* number = new QWidget;
    auto* numberLayout = new QHBoxLayout(number);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->addWidget(ComboBoxInsPolNum);
    numberLayout->addWidget(EditInsPolNum);

    auto* fields = new QFormLayout;
    auto* numberLabel = new QLabel(QStringLiteral("Insurance Policy &Number:"));
    numberLabel->setObjectName(QStringLiteral("LabelInsPolNum"));
    // SetPolicyParams finds this label by its object name and moves its buddy to the line edit in
    // policy mode.
    numberLabel->setBuddy(ComboBoxInsPolNum);
    fields->addRow(numberLabel, number);
    fields->addRow(NewBuddyLabel(QStringLiteral("Insurance Co&mpany:"), ComboBoxInsCompany),
                   businessRow(ComboBoxInsCompany, SpeedButtonInsCompanyAddr));
    fields->addRow(NewBuddyLabel(QStringLiteral("Name of &Agent:"), ComboBoxInsNameAgent),
                   businessRow(ComboBoxInsNameAgent, SpeedButtonInsAgentAddr));
    fields->addRow(NewBuddyLabel(QStringLiteral("E&xpiration Date:"), FldPictureFieldInsExpDate),
                   dateFieldRow(FldPictureFieldInsExpDate, SpeedButtonInsExpDate));
    fields->addRow(QStringLiteral("Cos&t:"), MoneyEditInsCost);
    fields->addRow(QStringLiteral("Rene&wal Period:"), ComboBoxInsRFreq);

    auto* covered = new QVBoxLayout;
    auto* coveredLabel = new QLabel(coveredCaption);
    coveredLabel->setWordWrap(true);
    covered->addWidget(coveredLabel);
    covered->addWidget(ScrollBoxVehsCovered, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 3);
    top->addLayout(covered, 2);
    auto* note = new QGroupBox(QStringLiteral(" Note "));
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(MemoInsNote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(note, 1);

    // textEdited is emitted only for typing, not for setEditText or setCurrentIndex, so refilling
    // the combo in code never starts a new policy.
    connect(ComboBoxInsPolNum->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
                guardSlot(this, [this, text] { ComboBoxInsPolNumChange(text); });
            });
    // activated is emitted only when the user chooses an item.
    connect(ComboBoxInsPolNum, &QComboBox::activated, this, [this](int index) {
        guardSlot(this, [this, index] { ComboBoxInsPolNumSelect(index); });
    });
    connect(SpeedButtonInsCompanyAddr, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonInsCompanyAddrClick(); }); });
    connect(SpeedButtonInsAgentAddr, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonInsAgentAddrClick(); }); });
}

void TPolicyEditor::SetPolicyParams(int key, bool policyMode, int vehicleKey) {
    policyMode_ = policyMode;
    vehicleKey_ = vehicleKey;
    ComboBoxInsPolNum->setVisible(!policyMode);
    EditInsPolNum->setVisible(policyMode);
    // Relies on the object name given to the label in buildForm.
    findChild<QLabel*>(QStringLiteral("LabelInsPolNum"))
        ->setBuddy(policyMode ? static_cast<QWidget*>(EditInsPolNum) : ComboBoxInsPolNum);
    if (policyMode) {
        insRecId_ = key;
        return;
    }
    // In vehicle mode, key is ignored and the vehicle's first policy is shown; if that lookup
    // fails, insRecId_ falls back to -1, a new policy.
    const Result<int> first = PolicyOfVehicle(db_, vehicleKey);
    if (!first)
        showFailure(first.failure());
    insRecId_ = first.valueOr(-1);
}

void TPolicyEditor::LoadPolicy() {
    // While loading_ is set, ComboBoxInsPolNumChange returns at once.
    loading_ = true;
    BuildVehicleCheckList();
    FillPolicyCombo();
    ClearPolicyFields();
    ReloadBusinessNameCombo(db_, ComboBoxInsCompany, VehicleBusinessCategory);
    ReloadBusinessNameCombo(db_, ComboBoxInsNameAgent, VehicleBusinessCategory);
    // The business lists were just reloaded, so the old keys are dropped; showPolicy sets them
    // again from the record.
    companyKey_ = agentKey_ = -1;
    loading_ = false;
    // For a new policy (-1 or 0), the fields stay empty and no box is ticked.
    if (insRecId_ <= 0)
        return;
    const Result<LoadedPolicy> loaded = mobrivex::LoadPolicy(db_, insRecId_);
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    // The boxes are ticked even when the record itself is missing; in that case the fields stay
    // cleared.
    CheckCoveredVehicles(loaded.value().coveredVehicles);
    if (loaded.value().record)
        showPolicy(*loaded.value().record);
}

void TPolicyEditor::BuildVehicleCheckList() {
    // The pairs are dropped first, because their boxes are deleted when setWidget replaces the old
    // list.
    vehicleChecks_.clear();
    // The old boxes go with their list.
    QWidget* list = newVehicleList();
    ScrollBoxVehsCovered->setWidget(list);
    const Result<QList<VehicleHeader>> vehicles = ListVehicles(db_, VehicleOrder::ByMake);
    if (!vehicles) {
        showFailure(vehicles.failure());
        return;
    }
    // The boxes stand one under the other at a fixed pitch, with no layout:
    // a layout of a household's thousands of boxes would be laid out again
    // for each box shown. Tab reaches them after the renewal period, before
    // the note.
    int pitch = VehicleRowPitch;
    int widest = 0;
    QWidget* previous = ComboBoxInsRFreq;
    for (const VehicleHeader& vehicle : vehicles.value()) {
        auto* box = new QCheckBox(vehicle.caption, list);
        // The boxes are named CheckBox1, CheckBox2 and so on, in the order of the list.
        box->setObjectName(QStringLiteral("CheckBox%1").arg(vehicleChecks_.size() + 1));
        const QSize size = box->sizeHint();
        // The pitch comes from the first box only. For example, a font that makes the box 24
        // pixels high gives a pitch of 24, so box n stands at y = n * 24 + 5.
        if (vehicleChecks_.isEmpty())
            pitch = std::max(pitch, size.height());
        box->setGeometry(VehicleListMargin, int(vehicleChecks_.size()) * pitch + VehicleListTop,
                         size.width(), size.height());
        if (list->isVisible()) // a list not yet shown shows its boxes with it
            box->show();
        widest = std::max(widest, size.width());
        vehicleChecks_.append({vehicle.key, box});
        // The tab chain runs from the renewal period through each box in turn and then to the
        // note. With no vehicles, the renewal period leads straight to the note.
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
    QWidget::setTabOrder(previous, MemoInsNote);
    // This minimum size is what lets the scroll box scroll. For example, 3 boxes at a pitch of 20
    // with the widest box 150 pixels wide give 170 by 70.
    list->setMinimumSize(widest + 2 * VehicleListMargin,
                         int(vehicleChecks_.size()) * pitch + 2 * VehicleListTop);
}

void TPolicyEditor::FillPolicyCombo() {
    ComboBoxInsPolNum->clear();
    const Result<QList<PolicyNumberItem>> numbers = ListPolicyNumbers(db_);
    if (!numbers) {
        showFailure(numbers.failure());
        return;
    }
    for (const PolicyNumberItem& item : numbers.value())
        ComboBoxInsPolNum->addItem(item.PolNum, item.InsRecID);
    // Selects the item whose data is insRecId_, so the number shown matches the policy that
    // LoadPolicy then shows.
    ComboBoxInsPolNum->setCurrentIndex(IndexOfComboID(ComboBoxInsPolNum, insRecId_));
}

void TPolicyEditor::ClearPolicyFields() {
    // The renewal period and the typed number in EditInsPolNum are left as they are.
    FldPictureFieldInsExpDate->ClearWindowText();
    ComboBoxInsCompany->setCurrentIndex(-1);
    ComboBoxInsCompany->setEditText(QString());
    ComboBoxInsNameAgent->setCurrentIndex(-1);
    ComboBoxInsNameAgent->setEditText(QString());
    MoneyEditInsCost->clear();
    MemoInsNote->clear();
}

void TPolicyEditor::CheckCoveredVehicles(const QList<int>& vehicles) {
    // Each stored key is looked up among the boxes. A key with no box, because its vehicle is not
    // in the list, is skipped.
    for (const int key : vehicles) {
        for (const VehicleCheck& check : std::as_const(vehicleChecks_)) {
            if (check.vehicleKey == key) {
                check.box->setChecked(true);
                break;
            }
        }
    }
}

void TPolicyEditor::showPolicy(const PolicyRecord& record) {
    showBusiness(ComboBoxInsCompany, record.Company, record.CmpyAddrID, companyKey_);
    showBusiness(ComboBoxInsNameAgent, record.Agent, record.AgentAddrID, agentKey_);
    EditInsPolNum->setText(record.PolNum);
    // An invalid date leaves the field as ClearPolicyFields left it, which is empty.
    if (record.ExpDate.isValid())
        FldPictureFieldInsExpDate->SetAsDate(record.ExpDate);
    MoneyEditInsCost->SetValue(record.Cost.toDouble());
    // A period with no item keeps the current item.
    if (const int index = RenewalFreqIndex(record.RenewalFreqMons); index >= 0)
        ComboBoxInsRFreq->setCurrentIndex(index);
    MemoInsNote->setPlainText(linesToMemo(record.Note));
}

// The business the row names: its own item when the key still names it, else
// the first item of that name, else the name as text.
void TPolicyEditor::showBusiness(QComboBox* combo, const QString& name, int key, int& heldKey) {
    // The key is kept even when the list no longer holds it; chosenBusiness then falls back on the
    // name.
    heldKey = key;
    int index = IndexOfComboID(combo, key);
    // For example, key 12 may now name "Acme Ins" while the record says "Acme Insurance". The
    // texts differ, so the first item named "Acme Insurance" is taken; if there is none, the index
    // is -1 and the name becomes the edit text.
    if (index < 0 || combo->itemText(index) != name)
        index = itemOfText(combo, name);
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(name);
}

// The business the combo's text names: the one chosen by its key while the
// text is its name, else the first of that name in the list; -1 for a name
// the list does not hold (the save finds or adds it).
int TPolicyEditor::chosenBusiness(const QComboBox* combo, int heldKey) const {
    const QString text = combo->currentText();
    const int held = IndexOfComboID(combo, heldKey);
    // A held key still wins over a duplicate name while its own item's text is typed; once the
    // text changes, the first item with that name counts, or -1 if there is none.
    if (held >= 0 && combo->itemText(held) == text)
        return heldKey;
    return ComboItemID(combo, itemOfText(combo, text));
}

QString TPolicyEditor::visiblePolicyNumber() const {
    return policyMode_ ? EditInsPolNum->text() : ComboBoxInsPolNum->currentText();
}

PolicyEntry TPolicyEditor::entry() const {
    PolicyEntry e;
    e.policyNumber = visiblePolicyNumber();
    e.company = ComboBoxInsCompany->currentText();
    e.agent = ComboBoxInsNameAgent->currentText();
    // expiryValid is true for an empty field, so an expiry date is optional here.
    e.expiryEmpty = FldPictureFieldInsExpDate->IsEmpty();
    e.expiry = e.expiryEmpty ? QDate() : FldPictureFieldInsExpDate->GetAsDate();
    e.expiryValid = e.expiryEmpty || e.expiry.isValid();
    e.cost = MoneyEditInsCost->GetMoney();
    e.note = memoToLines(MemoInsNote->toPlainText());
    // Counts the ticked boxes; the checks see only how many vehicles are ticked, not which ones.
    for (const VehicleCheck& check : vehicleChecks_)
        e.vehiclesChecked += check.box->isChecked() ? 1 : 0;
    return e;
}

bool TPolicyEditor::InUse() const {
    // Both number widgets are passed, whichever mode is active.
    return PolicyInUse({ComboBoxInsPolNum->currentText(), EditInsPolNum->text()}, entry());
}

QWidget* TPolicyEditor::fieldOf(PolicyInput input) const {
    switch (input) {
    case PolicyInput::PolicyNumber:
        return policyMode_ ? static_cast<QWidget*>(EditInsPolNum) : ComboBoxInsPolNum;
    case PolicyInput::Company:
        return ComboBoxInsCompany;
    case PolicyInput::Expiry:
        return FldPictureFieldInsExpDate;
    case PolicyInput::Vehicles:
        break;
    }
    // For vehicles, the focus goes to the first box, or to the scroll box when there are no
    // vehicles.
    return vehicleChecks_.isEmpty() ? static_cast<QWidget*>(ScrollBoxVehsCovered)
                                    : vehicleChecks_.first().box;
}

bool TPolicyEditor::ValidatePolicy(const std::function<void()>& beforeMessage) {
    // The failing check's input is mapped through fieldOf to the widget that gets the focus.
    return passChecks<PolicyInput>(
        CheckPolicy(entry()), [this](PolicyInput input) { return fieldOf(input); }, beforeMessage);
}

PolicySave TPolicyEditor::policySave() const {
    PolicySave save;
    save.insRecId = insRecId_;
    save.vehicleKey = vehicleKey_;
    PolicyRecord& r = save.record;
    r.PolNum = visiblePolicyNumber();
    r.Company = ComboBoxInsCompany->currentText();
    r.CmpyAddrID = chosenBusiness(ComboBoxInsCompany, companyKey_);
    r.Agent = ComboBoxInsNameAgent->currentText();
    r.AgentAddrID = chosenBusiness(ComboBoxInsNameAgent, agentKey_);
    // An empty expiry is saved as a null date.
    r.ExpDate =
        FldPictureFieldInsExpDate->IsEmpty() ? QDate() : FldPictureFieldInsExpDate->GetAsDate();
    r.Cost = MoneyEditInsCost->GetMoney();
    r.RenewalFreqMons = RenewalFreqMonths(ComboBoxInsRFreq->currentIndex());
    r.Note = memoToLines(MemoInsNote->toPlainText());
    // Every box is sent with its state, ticked or not, so the save can both add and remove vehicle
    // links.
    for (const VehicleCheck& check : vehicleChecks_)
        save.vehicles.append({check.vehicleKey, check.box->isChecked()});
    return save;
}

QString TPolicyEditor::PolicyCaption() const {
    return ComboBoxInsCompany->currentText().trimmed() + QStringLiteral(", ") +
           visiblePolicyNumber().trimmed();
}

bool TPolicyEditor::eventFilter(QObject* watched, QEvent* event) {
    // The filter only notes the focus; the event always goes on to the base class and is never
    // consumed.
    if (watched == ComboBoxInsPolNum && event->type() == QEvent::FocusIn)
        numberEntered_ = true;
    return QWidget::eventFilter(watched, event);
}

// A number of the list loads its policy; any other number starts a new one,
// so the policy shown is never renamed.
void TPolicyEditor::ComboBoxInsPolNumChange(const QString& text) {
    if (loading_)
        return;
    // Typing a number that is in the list, exactly, acts as though that item were chosen.
    if (const int index = itemOfText(ComboBoxInsPolNum, text); index >= 0) {
        ComboBoxInsPolNumSelect(index);
        return;
    }
    // Already a new policy: there is nothing to clear, and the fields already typed are kept.
    if (insRecId_ <= 0)
        return;
    // Dropping the key and clearing the fields makes the next save create a record instead of
    // renaming the policy that was shown.
    insRecId_ = -1;
    ClearPolicyFields();
    companyKey_ = agentKey_ = -1;
    // The boxes are rebuilt, all unticked, only if the number combo has had the focus since the
    // last clear; otherwise the ticks made for the new policy survive further typing.
    if (numberEntered_) {
        BuildVehicleCheckList();
        numberEntered_ = false;
    }
}

void TPolicyEditor::ComboBoxInsPolNumSelect(int index) {
    const int key = ComboItemID(ComboBoxInsPolNum, index);
    // Choosing the number already shown does nothing, so unsaved edits are kept.
    if (key <= 0 || key == insRecId_)
        return;
    insRecId_ = key;
    // LoadPolicy rebuilds every list and field, so unsaved edits to the previous policy are lost.
    LoadPolicy();
}

void TPolicyEditor::SpeedButtonInsCompanyAddrClick() {
    editBusiness(ComboBoxInsCompany, companyKey_);
}

void TPolicyEditor::SpeedButtonInsAgentAddrClick() {
    editBusiness(ComboBoxInsNameAgent, agentKey_);
}

void TPolicyEditor::editBusiness(QComboBox* combo, int& heldKey) {
    // chosenBusiness returns -1 for a name the list does not hold, and that becomes 0 here. After
    // a confirmed dialog, key selects the business and becomes the held key.
    int key = std::max(0, chosenBusiness(combo, heldKey));
    if (!ExecuteBusinessAddrDialog(db_, combo->currentText(), VehicleBusinessCategory, key, this))
        return;
    // The list is reloaded before selecting, so a business the dialog just added or renamed can be
    // found.
    ReloadBusinessNameCombo(db_, combo, VehicleBusinessCategory);
    SelectBusinessInCombo(combo, key);
    heldKey = key;
}

} // namespace mobrivex
