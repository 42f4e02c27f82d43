/*
 * Implements the add-maintenance dialog on top of TMaintItemDialog, whose ClearItemFields,
 * CheckEntry and BuildForm it calls. The description comes from an editable list of the items out
 * of use, or from a plain edit when there are none. Choosing an item records its id in chosenMid_
 * and shows its history and recommendation; typing a description that matches no item clears them.
 * Save checks and writes the entry; OK then closes, while Apply resets and rereads the list.
 */
#include "vehicles/ui/add_maintenance_dialog.h"

#include "platform/ui/default_button.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/ui/dialog_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mobrivex {

namespace {
constexpr int DescriptionLimit = 50;
const QString Hint = QStringLiteral(
    "Select a maintenance from the list or type in a custom maintenance description.");
} // namespace

TDlgAddMaint::TDlgAddMaint(Database& db, const MaintenanceVehicle& vehicle, const QString& mode,
                           QWidget* parent)
    : TMaintItemDialog(db, vehicle, parent) {
    Q_UNUSED(mode); // this dialog only adds
    setObjectName(QStringLiteral("DlgAddMaint"));
    setWindowTitle(QStringLiteral("Adding Maintenance"));

    ComboBoxMaintList = new QComboBox(this);
    ComboBoxMaintList->setObjectName(QStringLiteral("ComboBoxMaintList"));
    makeEditable(ComboBoxMaintList);
    // NoInsert keeps typing from ever adding an entry, so the list holds only what FillMaintList
    // put in it.
    ComboBoxMaintList->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxMaintList->setMaxVisibleItems(10);
    setFieldLength(ComboBoxMaintList->lineEdit(), DescriptionLimit);
    ComboBoxMaintList->setMinimumContentsLength(40);
    EditMaintDesc = NewTextEdit(this, QStringLiteral("EditMaintDesc"), DescriptionLimit);
    LabelHint = new QLabel(Hint, this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelHint->setWordWrap(true);
    // activated fires only on a user's choice and textEdited only on typing. So choosing and
    // clearing an item never run when the code itself changes the list or its text.
    connect(ComboBoxMaintList, &QComboBox::activated, this,
            [this](int index) { guardSlot(this, [&] { ComboBoxMaintListChoose(index); }); });
    connect(
        ComboBoxMaintList->lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString& text) { guardSlot(this, [&] { ComboBoxMaintListTyped(text); }); });

    auto* step1 = new QGridLayout;
    // Column 0 stays empty below the spanning title, which indents the inputs by 16 pixels.
    step1->setColumnMinimumWidth(0, 16);
    auto* title = NewBuddyLabel(QStringLiteral("1.  &Enter description."), ComboBoxMaintList);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    step1->addWidget(title, 0, 0, 1, 2);
    step1->addWidget(ComboBoxMaintList, 1, 1);
    step1->addWidget(EditMaintDesc, 2, 1);
    step1->addWidget(LabelHint, 3, 1);
    step1->setColumnStretch(1, 1);

    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    makeDialogDefault(ButtonOK);
    ButtonApply = new QPushButton(QStringLiteral("&Apply"), this);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    BuildForm(step1, {ComboBoxMaintList, EditMaintDesc}, {ButtonOK, ButtonApply, ButtonCancel});
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    connect(ButtonApply, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonApplyClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    FillMaintList();
}

QWidget* TDlgAddMaint::DescriptionInput() const {
    // Follows whichever input FillMaintList left shown, so focus goes to the one the user can see.
    return ComboBoxMaintList->isHidden() ? static_cast<QWidget*>(EditMaintDesc) : ComboBoxMaintList;
}

// The items out of use; with none, a plain edit takes the list's place.
void TDlgAddMaint::FillMaintList() {
    ComboBoxMaintList->clear();
    const Result<QList<InactiveItem>> items = ReadInactiveItems(db_, vehicle_.key, vehicle_.miles);
    // On a failed read nothing is added, so the plain edit is shown, just as when there are no
    // items.
    if (showOutcome(items))
        for (const InactiveItem& item : items.value())
            ComboBoxMaintList->addItem(item.description, item.mid);
    ComboBoxMaintList->setCurrentIndex(-1);
    ComboBoxMaintList->clearEditText();
    const bool empty = ComboBoxMaintList->count() == 0;
    ComboBoxMaintList->setVisible(!empty);
    EditMaintDesc->setVisible(empty);
    LabelHint->setText(empty ? QString() : Hint);
    DescriptionInput()->setFocus();
}

QString TDlgAddMaint::visibleDescription() const {
    return ComboBoxMaintList->isHidden() ? EditMaintDesc->text() : ComboBoxMaintList->currentText();
}

void TDlgAddMaint::ComboBoxMaintListChoose(int index) {
    // The item's data is the id FillMaintList stored with it. The fields are cleared before the
    // read, so a failed read leaves none of the previous item's values.
    chosenMid_ = ComboBoxMaintList->itemData(index).toInt();
    ClearItemFields();
    const Result<ChosenItem> item = ReadChosenItem(db_, vehicle_, chosenMid_);
    if (!showOutcome(item))
        return;
    history_ = item.value().history;
    ShowLastPerformed(item.value().history);
    ShowRecommendation(item.value().recommended);
    ComputeRecommendedDate();
}

// A description typed as one of the list chooses that item; any other is the user's own.
void TDlgAddMaint::ComboBoxMaintListTyped(const QString& text) {
    const int known = ComboBoxMaintList->findText(text, Qt::MatchExactly);
    // Matching the item already chosen returns without choosing it again. Choosing again would
    // clear the fields the user has edited for it.
    if (known >= 0) {
        if (ComboBoxMaintList->itemData(known).toInt() != chosenMid_)
            ComboBoxMaintListChoose(known);
        return;
    }
    if (chosenMid_ == 0)
        return;
    // The chosen item's intervals and history are not the new item's.
    chosenMid_ = 0;
    ShowLastPerformed({});
    history_ = {};
    ClearRecommendation();
    ClearRecommendedDate();
}

bool TDlgAddMaint::Save() {
    const QString description = visibleDescription().trimmed();
    const std::optional<ItemSettings> settings = CheckEntry(description);
    if (!settings)
        return false;
    // With the plain edit shown, the list was empty and no id applies. Otherwise chosenMid_ is 0
    // for a typed description and the item's id for a chosen one.
    const int mid = ComboBoxMaintList->isHidden() ? 0 : chosenMid_;
    if (!showOutcome(SaveAddedItem(db_, vehicle_, {mid, description}, *settings)))
        return false;
    // Stays true even if a later entry is cancelled, so the caller still learns that something was
    // saved.
    changed_ = true;
    return true;
}

void TDlgAddMaint::ButtonOKClick() {
    if (Save())
        accept();
}

void TDlgAddMaint::ButtonApplyClick() {
    if (!Save())
        return;
    // Starts over with an empty, unchosen description. The list is read again; as a list of items
    // out of use, it no longer holds an item just put back into use.
    chosenMid_ = 0;
    EditMaintDesc->clear();
    ClearItemFields();
    FillMaintList();
}

} // namespace mobrivex
