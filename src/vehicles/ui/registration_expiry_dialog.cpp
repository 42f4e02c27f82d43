/*
 * Lets the user enter the month and day on which a vehicle's registration expires, and how often
 * it renews, in years or months. The constructor builds the form and then fills it from the stored
 * expiry through FormCreate; after a read failure, a message is shown and the defaults of 1 year
 * remain. Save checks the date text, writes the expiry under a wait cursor and closes the dialog.
 * saved_ is set only when the write succeeded.
 */
#include "vehicles/ui/registration_expiry_dialog.h"

#include "platform/core/locale_provider.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/vehicle_registration.h"
#include "vehicles/ui/page_parts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mobrivex {

namespace {
// The combo lists its items in this order, so index 0 means years and 1 means months; FormCreate
// and ButtonSaveClick both rely on that.
const QString YearsItem = QStringLiteral("Year(s)");
const QString MonthsItem = QStringLiteral("Month(s)");
} // namespace

TDlgRegExpDate::TDlgRegExpDate(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(QStringLiteral("DlgRegExpDate"));
    setWindowTitle(QStringLiteral("Registration Expiration Date"));

    LabelPrompt = new QLabel(QStringLiteral("&Please enter vehicle registration expiration date."));
    LabelPrompt->setObjectName(QStringLiteral("LabelPrompt"));
    EditExpDate = new QLineEdit;
    EditExpDate->setObjectName(QStringLiteral("EditExpDate"));
    setFieldLength(EditExpDate, 7);
    // Month and day in the locale's order and with its separator ("(dd.mm)").
    const QString monthDay = localeDatePattern(QStringLiteral("mm/dd"));
    EditExpDate->setToolTip(QLatin1Char('(') + monthDay + QLatin1Char(')'));
    EditExpDate->setPlaceholderText(monthDay);
    EditExpDate->setFixedWidth(
        EditExpDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00")) + 16);
    SpinEditFreq = new QSpinBox;
    SpinEditFreq->setObjectName(QStringLiteral("SpinEditFreq"));
    SpinEditFreq->setRange(0, 99);
    // One year is what shows for a vehicle with no stored expiry.
    SpinEditFreq->setValue(1);
    ComboBoxRegFreqUnit = new QComboBox;
    ComboBoxRegFreqUnit->setObjectName(QStringLiteral("ComboBoxRegFreqUnit"));
    ComboBoxRegFreqUnit->addItems({YearsItem, MonthsItem});
    ButtonSave = newButton(QStringLiteral("&Save"), QStringLiteral("ButtonSave"));
    ButtonCancel = newButton(QStringLiteral("&Cancel"), QStringLiteral("ButtonCancel"));

    auto* frequency = new QHBoxLayout;
    auto* every = new QLabel(QStringLiteral("Registration is &every "));
    every->setBuddy(SpinEditFreq);
    frequency->addWidget(every);
    frequency->addWidget(SpinEditFreq);
    frequency->addWidget(ComboBoxRegFreqUnit);
    frequency->addStretch();
    QDialogButtonBox* buttons = newButtonRow(
        {{ButtonSave, QDialogButtonBox::AcceptRole}, {ButtonCancel, QDialogButtonBox::RejectRole}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPrompt);
    layout->addWidget(EditExpDate);
    layout->addLayout(frequency);
    layout->addStretch();
    layout->addWidget(buttons);
    // The prompt's mnemonic moves the focus to the date field.
    LabelPrompt->setBuddy(EditExpDate);

    connect(ButtonSave, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonSaveClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, since it fills widgets that must already exist.
    FormCreate();
}

void TDlgRegExpDate::SetPrompt(const QString& text) {
    LabelPrompt->setText(text);
}

void TDlgRegExpDate::FormCreate() {
    const Result<std::optional<RegistrationExpiry>> read = ReadRegistrationExpiry(db_, vehicleKey_);
    if (!read) {
        showFailure(read.failure());
        return;
    }
    // With no record, or a stored date that is not valid, the defaults stay in place rather than a
    // bad date being shown.
    if (!read.value() || !IsValidDate(read.value()->LiExpDate))
        return;
    const RegistrationExpiry& expiry = *read.value();
    EditExpDate->setText(DateToMonthDayText(expiry.LiExpDate));
    SpinEditFreq->setValue(expiry.LiRenewalFreq);
    // Any stored unit other than years shows as months.
    ComboBoxRegFreqUnit->setCurrentIndex(expiry.LiRenewalFreqUnit == RenewalUnitYears ? 0 : 1);
}

void TDlgRegExpDate::ButtonSaveClick() {
    // CheckExpiryText returns either a problem text or a date; an empty problem means the date can
    // be saved.
    const ExpiryTextCheck check = CheckExpiryText(EditExpDate->text());
    if (!check.problem.isEmpty()) {
        // The problem is reported against the date field, and the dialog stays open with what was
        // typed.
        passCheck(check.problem, false, EditExpDate);
        return;
    }
    const RegistrationExpiry expiry{check.date, SpinEditFreq->value(),
                                    ComboBoxRegFreqUnit->currentIndex() == 0 ? RenewalUnitYears
                                                                             : RenewalUnitMonths};
    // The wait cursor lasts only for the write and ends before any message box appears.
    const Result<> saved = [&] {
        WaitCursor wait;
        return SaveRegistrationExpiry(db_, vehicleKey_, expiry);
    }();
    if (saved)
        saved_ = true;
    else
        showFailure(saved.failure());
    // The dialog closes even after a failed write; Saved then stays false, which tells the caller.
    accept();
}

} // namespace mobrivex
