#include "organizer/ui/todo_dialog.h"

#include "entryfields/core/international_settings.h"
#include "entryfields/widgets/date_picker.h"
#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/picture_field.h"
#include "organizer/data/choice_lists.h"
#include "organizer/data/todo_list.h"
#include "organizer/ui/choice_combos.h"
#include "platform/core/clock.h"
#include "platform/ui/default_button.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/data/shared_stores.h"
#include "shell/ui/main_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// The entry inserted first in the category combo, with id -1, meaning no category.
const QString NoCategory = QStringLiteral("<none>");

} // namespace

TDlgATodoForm::TDlgATodoForm(Database& db, int todoId, QWidget* parent)
    : TFormDialog(parent), db_(db), todoId_(todoId) {
    setObjectName(QStringLiteral("DlgATodoForm"));
    buildForm();
}

void TDlgATodoForm::buildForm() {
    // The controller is parented to the dialog; later code finds it with findChild instead of
    // keeping a pointer.
    new TFldController(this);
    CBCategory = new QComboBox;
    CBCategory->setObjectName(QStringLiteral("CBCategory"));
    makeEditable(CBCategory);
    // NoInsert keeps typed text from adding new items to the list. The line edit takes at most 100
    // characters.
    CBCategory->setInsertPolicy(QComboBox::NoInsert);
    setFieldLength(CBCategory->lineEdit(), 100);
    CBCategory->setMinimumContentsLength(24);

    MemoDescription = new QPlainTextEdit;
    MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    MemoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus on to the date field instead of inserting a tab into the description.
    MemoDescription->setTabChangesFocus(true);
    MemoDescription->setMinimumSize(MemoDescription->fontMetrics().averageCharWidth() * 50,
                                    MemoDescription->fontMetrics().lineSpacing() * 5);

    FldPFDate = new TFldPictureField;
    FldPFDate->setObjectName(QStringLiteral("FldPFDate"));
    FldPFDate->SetDataType(pftDate);
    // The mask's parts are reordered to the shared international date order.
    FldPFDate->SetPictureMask(TFldIntlSup::shared().DateMaskInOrder(QStringLiteral("MM/DD/yyyy")));
    FldPFDate->ErrorColors().SetBackColor(Qt::red);
    ButtonCalendar = NewPickerButton(QStringLiteral("ButtonCalendar"),
                                     QStringLiteral("Pick the date from a calendar"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(FldPFDate);
    dateRow->addWidget(ButtonCalendar);
    dateRow->addStretch();

    auto* form = new QFormLayout;
    auto* categoryLabel = new QLabel(QStringLiteral("&Category:"));
    categoryLabel->setBuddy(CBCategory);
    form->addRow(categoryLabel, CBCategory);
    auto* descriptionLabel = new QLabel(QStringLiteral("Task &description:"));
    descriptionLabel->setBuddy(MemoDescription);
    form->addRow(descriptionLabel, MemoDescription);
    auto* dateLabel = new QLabel(QStringLiteral("D&ue date:"));
    dateLabel->setBuddy(FldPFDate);
    form->addRow(dateLabel, dateRow);

    auto* buttons = new QDialogButtonBox;
    OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setToolTip(QStringLiteral("save data and close window"));
    makeDialogDefault(OKBtn);
    CancelBtn = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Do not save data"));
    if (auto* controller = findChild<TFldController*>())
        controller->SetBtnCancel(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Clicking OK runs OKBtnClick inside guardSlot, as OnClick does for the calendar button.
    connect(OKBtn, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    OnClick(ButtonCalendar, this, [this] { ButtonCalendarClick(); });
    setTabOrder(CBCategory, MemoDescription);
    setTabOrder(MemoDescription, FldPFDate);
    setTabOrder(FldPFDate, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

void TDlgATodoForm::FormShow() {
    FillCategoryCombo(db_, CBCategory, BusinessCategoryList);
    CBCategory->insertItem(0, NoCategory, -1);
    // Today is the default date. In edit mode it is replaced only when the stored due date is
    // valid.
    FldPFDate->SetAsDate(Clock::today());
    if (AddMode()) {
        setWindowTitle(QStringLiteral("Add To-Do Item"));
        CBCategory->setCurrentIndex(0);
        return;
    }
    setWindowTitle(QStringLiteral("Edit To-Do Item"));
    const auto item = ReadTodoItem(db_, todoId_);
    if (!item) {
        showFailure(item.failure());
        return;
    }
    if (!item.value())
        return;
    const TodoItem& todo = *item.value();
    CBCategory->setCurrentIndex(
        todo.categoryNo == -1 ? 0 : IndexOfComboID(CBCategory, todo.categoryNo));
    MemoDescription->setPlainText(todo.description);
    if (todo.due.isValid())
        FldPFDate->SetAsDate(todo.due);
}

void TDlgATodoForm::ButtonCalendarClick() {
    TFormDate* picker = sharedDatePicker();
    // An empty field gives a null date as the picker's preset.
    const QDate preset = FldPFDate->IsEmpty() ? QDate() : FldPFDate->GetAsDate();
    picker->showFor(ButtonCalendar, preset,
                    [field = QPointer<TFldPictureField>(FldPFDate)](const QDate& picked) {
                        if (field)
                            field->SetAsDate(picked);
                    });
}

void TDlgATodoForm::OKBtnClick() {
    // The description is checked before the field controller, and only text that is exactly empty
    // is refused.
    if (MemoDescription->toPlainText().isEmpty()) {
        passCheck(QStringLiteral("Please enter the description."), false, MemoDescription);
        return;
    }
    if (auto* controller = findChild<TFldController*>(); controller && !controller->ValidateAll())
        return;
    const QDate today = Clock::today();
    const QDate due =
        EffectiveDueDate(FldPFDate->IsEmpty() ? QDate() : FldPFDate->GetAsDate(), today);
    // Only a date before today asks for confirmation. Any answer other than Yes leaves the dialog
    // open for editing.
    if (due < today && showMessage(MsgKind::Warning,
                                   QStringLiteral("The due date is past date, record it anyway?"),
                                   MsgButtons::YesNo) != MsgReply::Yes)
        return;
    const QString description =
        JoinedDescription(MemoDescription->toPlainText().split(QLatin1Char('\n')));
    const Result<int> saved =
        SaveTodoItem(db_, todoId_, CategoryEntryOf(CBCategory), description, due);
    if (!saved) {
        showFailure(saved.failure());
        return;
    }
    todoId_ = saved.value();
    accept();
}

void TDlgATodoForm::reject() {
    // Set before the base reject closes the dialog, so the flag is already true when exec returns.
    cancelled_ = true;
    QDialog::reject();
}

} // namespace mobrivex
