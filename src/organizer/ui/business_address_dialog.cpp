/*
 * Edits one business's address record in a modal dialog. ExecuteBusinessAddrDialog builds the
 * dialog, which loads the record or starts a new entry through OpenBusinessAddr, runs it, and
 * passes back the saved BizId. There are four contact slots, each a kind combo beside an edit box.
 * All four read and write slots_, which holds a value per kind: a slot's edit always shows the
 * value of its current kind, with that kind's length limit. OK first stores any pending slot
 * edits, then requires a name, saves with SaveBusinessAddr and records the id.
 */
#include "organizer/ui/business_address_dialog.h"

#include "organizer/ui/choice_combos.h"
#include "platform/ui/default_button.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// The object-name suffixes of the slot widgets, CBOne/EditOne to CBFour/EditFour; one name is
// needed per slot.
const std::array<const char*, ContactSlots::SlotCount> SlotNames{"One", "Two", "Three", "Four"};

// Sets the length limit, and a minimum width in average characters, for example 30 characters by
// default.
QLineEdit* lineEdit(const QString& name, int maxLength, int widthInChars = 30) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    setFieldLength(edit, maxLength);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * widthInChars);
    return edit;
}

// A label whose access key moves the focus to its field.
QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// A few lines high: the three memos share one tab.
QPlainTextEdit* memo(const QString& name) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    // The height is four line spacings plus the frame and document margin on both sides. With a
    // spacing of 16, a frame of 1 and a margin of 4, that is 64 + 10 = 74 px.
    edit->setFixedHeight(
        edit->fontMetrics().lineSpacing() * 4 +
        2 * (edit->frameWidth() + static_cast<int>(edit->document()->documentMargin())));
    return edit;
}

// An empty memo gives no lines rather than one empty line, which splitting an empty string would
// give.
QStringList memoLines(const QPlainTextEdit* edit) {
    const QString text = edit->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

// bizId goes into the request and is overwritten only when the dialog wrote a record. Otherwise
// the function returns false and leaves bizId as it was passed.
bool ExecuteBusinessAddrDialog(Database& db, const QString& name, int category, int& bizId,
                               QWidget* parent) {
    std::unique_ptr<TDlgBusinessAddr> dialog;
    {
        WaitCursor wait;
        dialog = std::make_unique<TDlgBusinessAddr>(db, BusinessAddrRequest{name, category, bizId},
                                                    parent);
    }
    dialog->exec();
    if (!dialog->Written())
        return false;
    bizId = dialog->BizId();
    return true;
}

TDlgBusinessAddr::TDlgBusinessAddr(Database& db, const BusinessAddrRequest& request,
                                   QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgBusinessAddr"));
    setWindowTitle(QStringLiteral("Address Folder"));
    buildForm();
    FormCreate(request);
    // A caller-given category of 0 or more locks the combo; only a negative one lets the user
    // choose.
    CBCategory->setEnabled(request.category < 0);
}

void TDlgBusinessAddr::buildForm() {
    EditBizName = lineEdit(QStringLiteral("EditBizName"), 50, 40);
    CBCategory = new QComboBox;
    CBCategory->setObjectName(QStringLiteral("CBCategory"));
    makeEditable(CBCategory);
    // Typed text is not added to the list; CategoryEntryOf reads the combo when OK saves the
    // record.
    CBCategory->setInsertPolicy(QComboBox::NoInsert);
    setFieldLength(CBCategory->lineEdit(), 100);
    CBCategory->setMinimumContentsLength(28);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("&Name:"), EditBizName);
    top->addRow(QStringLiteral("Cate&gory:"), CBCategory);

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl"));
    tabs->addTab(buildPhoneTab(), QStringLiteral("&Phone/Email/WWW"));
    tabs->addTab(buildAddressTab(), QStringLiteral("A&ddress"));
    tabs->addTab(buildNotesTab(), QStringLiteral("&Hours/Direction/Notes"));

    OKBtn = new QPushButton(QStringLiteral("&OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);
    connect(OKBtn, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &TDlgBusinessAddr::CancelBtnClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    makeDialogDefault(OKBtn);
    // Wide enough for every tab's caption to show.
    tabs->setUsesScrollButtons(false);
}

QWidget* TDlgBusinessAddr::buildPhoneTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheetPhone"));
    auto* grid = new QGridLayout(tab);
    EditContact = lineEdit(QStringLiteral("EditContact"), 50);
    grid->addWidget(buddyLabel(QStringLiteral("Contact Pe&rson:"), EditContact), 0, 0);
    grid->addWidget(EditContact, 0, 1);
    for (int slot = 0; slot < ContactSlots::SlotCount; ++slot) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("CB") + QLatin1String(SlotNames[slot]));
        combo->addItems(ContactSlots::kindNames());
        combo->setCurrentIndex(-1);
        // The Tag property numbers the slots from 1 to 4.
        combo->setProperty("Tag", slot + 1);
        auto* edit = lineEdit(QStringLiteral("Edit") + QLatin1String(SlotNames[slot]),
                              ContactSlots::maxLengthOf(ContactSlots::DefaultKinds[slot]));
        edit->setProperty("Tag", slot + 1);
        // These are connected only after the combo is filled and cleared, so that setup raises no
        // CBOneChange.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, slot](int index) { CBOneChange(slot, index); });
        connect(edit, &QLineEdit::editingFinished, this, [this, slot] { EditOneExit(slot); });
        // The filter catches Enter in the edit, see EditOneKeyPress.
        edit->installEventFilter(this);
        slotCombos_[slot] = combo;
        slotEdits_[slot] = edit;
        grid->addWidget(combo, slot + 1, 0);
        grid->addWidget(edit, slot + 1, 1);
    }
    // The empty last row takes the spare height, keeping the slots at the top.
    grid->setRowStretch(ContactSlots::SlotCount + 1, 1);
    return tab;
}

QWidget* TDlgBusinessAddr::buildAddressTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheetAddress"));
    auto* form = new QFormLayout(tab);
    EditAddr = lineEdit(QStringLiteral("EditAddr"), 50, 40);
    EditAddr2 = lineEdit(QStringLiteral("EditAddr2"), 50, 40);
    EditCity = lineEdit(QStringLiteral("EditCity"), 30, 25);
    EditState = lineEdit(QStringLiteral("EditState"), 30, 25);
    EditZip = lineEdit(QStringLiteral("EditZip"), 20, 12);
    EditCountry = lineEdit(QStringLiteral("EditCountry"), 30, 25);
    form->addRow(QStringLiteral("&Address:"), EditAddr);
    form->addRow(QString(), EditAddr2);
    form->addRow(QStringLiteral("C&ity:"), EditCity);
    form->addRow(QStringLiteral("&State:"), EditState);
    form->addRow(QStringLiteral("&Zip:"), EditZip);
    form->addRow(QStringLiteral("Co&untry:"), EditCountry);
    return tab;
}

QWidget* TDlgBusinessAddr::buildNotesTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheetNotes"));
    auto* layout = new QVBoxLayout(tab);
    MemoHours = memo(QStringLiteral("MemoHours"));
    MemoDirection = memo(QStringLiteral("MemoDirection"));
    MemoNote = memo(QStringLiteral("MemoNote"));
    layout->addWidget(buddyLabel(QStringLiteral("Hours of Op&eration:"), MemoHours));
    layout->addWidget(MemoHours);
    layout->addWidget(buddyLabel(QStringLiteral("&Map Direction:"), MemoDirection));
    layout->addWidget(MemoDirection);
    layout->addWidget(buddyLabel(QStringLiteral("No&tes:"), MemoNote));
    layout->addWidget(MemoNote);
    return tab;
}

// The combo is filled before the category is selected in it. If start.row is set, the stored
// record is shown; otherwise a new entry with the requested name is shown. A category not in the
// list leaves the index at -1, and the prompt text is shown instead.
void TDlgBusinessAddr::FormCreate(const BusinessAddrRequest& request) {
    FillCategoryCombo(db_, CBCategory, BusinessCategoryList);
    const BusinessAddrStart start = OpenBusinessAddr(db_, request);
    bizId_ = start.bizId;
    if (start.row)
        showRow(*start.row);
    else
        showNewEntry(request.name);
    CBCategory->setCurrentIndex(IndexOfComboID(CBCategory, start.category));
    if (CBCategory->currentIndex() < 0)
        CBCategory->setEditText(ChoicePrompt);

    // The slots start on their default kinds, showing the working values.
    slots_.setDefaultKinds();
    for (int slot = 0; slot < ContactSlots::SlotCount; ++slot) {
        // Blocking the signal stops CBOneChange, which would pass the edit's still-empty text to
        // changeKind.
        const QSignalBlocker quiet(slotCombos_[slot]);
        slotCombos_[slot]->setCurrentIndex(slots_.kind(slot));
    }
    // Runs after the kinds are set, so each edit gets the limit and value of its slot's kind.
    refreshSlotEdits();
}

void TDlgBusinessAddr::showRow(const BusinessRecord& row) {
    EditBizName->setText(row.BusinessName);
    EditContact->setText(row.Contacts);
    EditAddr->setText(row.Addr);
    EditAddr2->setText(row.Addr2);
    EditCity->setText(row.City);
    EditState->setText(row.State);
    EditZip->setText(row.Zip);
    EditCountry->setText(row.Country);
    // The stored lines are joined with newlines; memoLines splits them again when the form is
    // read.
    MemoHours->setPlainText(row.OpHours.join(QLatin1Char('\n')));
    MemoDirection->setPlainText(row.MapDirection.join(QLatin1Char('\n')));
    MemoNote->setPlainText(row.Note.join(QLatin1Char('\n')));
    slots_.load(row);
}

void TDlgBusinessAddr::showNewEntry(const QString& name) {
    EditBizName->setText(name);
    slots_.clear();
}

void TDlgBusinessAddr::refreshSlotEdits() {
    for (int slot = 0; slot < ContactSlots::SlotCount; ++slot) {
        // The limit is set before the text, so the value is cut to the new kind's limit and not to
        // the previous one.
        setFieldLength(slotEdits_[slot], slots_.slotMaxLength(slot));
        slotEdits_[slot]->setText(slots_.slotText(slot));
    }
}

// The category is not part of the record; OKBtnClick passes it to SaveBusinessAddr separately.
BusinessRecord TDlgBusinessAddr::businessOfForm() const {
    BusinessRecord business;
    business.BusinessName = EditBizName->text();
    business.Contacts = EditContact->text();
    business.Addr = EditAddr->text();
    business.Addr2 = EditAddr2->text();
    business.City = EditCity->text();
    business.State = EditState->text();
    business.Zip = EditZip->text();
    business.Country = EditCountry->text();
    slots_.storeInto(business);
    business.OpHours = memoLines(MemoHours);
    business.MapDirection = memoLines(MemoDirection);
    business.Note = memoLines(MemoNote);
    return business;
}

void TDlgBusinessAddr::CBOneChange(int slot, int index) {
    // The edit's text goes to the kind it showed before its limit changes.
    slots_.changeKind(slot, index, slotEdits_[slot]->text());
    // The limit changes before the text, for the same reason as in refreshSlotEdits.
    setFieldLength(slotEdits_[slot], slots_.slotMaxLength(slot));
    slotEdits_[slot]->setText(slots_.slotText(slot));
}

// Runs on editingFinished and on Enter. After the value is stored, all four edits are redrawn from
// slots_.
void TDlgBusinessAddr::EditOneExit(int slot) {
    slots_.leave(slot, slotEdits_[slot]->text());
    refreshSlotEdits();
}

// Enter in a slot's edit box acts as leaving it, and is not the OK button's.
bool TDlgBusinessAddr::EditOneKeyPress(int slot, int key) {
    // Other keys return false, so the edit handles them normally. Enter is consumed, so it does
    // not reach the dialog's default OK button.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    EditOneExit(slot);
    return true;
}

// Only key presses on the four slot edits are intercepted; every other event goes to QDialog.
bool TDlgBusinessAddr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int slot = 0; slot < ContactSlots::SlotCount; ++slot) {
            if (watched == slotEdits_[slot])
                return EditOneKeyPress(slot, key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgBusinessAddr::OKBtnClick() {
    // setText clears isModified, so only slots typed into since their last refresh are stored
    // here, and they are stored before the form is read.
    for (int slot = 0; slot < ContactSlots::SlotCount; ++slot) {
        if (slotEdits_[slot]->isModified())
            slots_.leave(slot, slotEdits_[slot]->text());
    }
    // An empty name stops the save and keeps the dialog open.
    if (EditBizName->text().isEmpty()) {
        passCheck(QStringLiteral("You must enter the business name or click Cancel."), false,
                  EditBizName);
        return;
    }
    // A write that fails keeps the dialog open with what the user typed.
    const Result<int> saved =
        SaveBusinessAddr(db_, bizId_, businessOfForm(), CategoryEntryOf(CBCategory));
    if (!saved) {
        showFailure(saved.failure());
        return;
    }
    // The saved id replaces bizId_, and ExecuteBusinessAddrDialog returns it to the caller.
    bizId_ = saved.value();
    written_ = true;
    accept();
}

void TDlgBusinessAddr::CancelBtnClick() {
    // With written_ false, ExecuteBusinessAddrDialog reports that nothing was saved.
    written_ = false;
    reject();
}

} // namespace mobrivex
