/*
 * Reminds the user to update a vehicle's odometer reading or its distance driven per year once the
 * stored reminder is due. checkReminder reads the due state and shows the matching dialog.
 * Checking Yes runs the update dialog. Otherwise the reminder date is set to today, so No, leaving
 * both boxes unchecked and closing the window all postpone it. TDlgUpdateReminder builds the
 * shared layout from a Texts block, and its two subclasses only supply the wording and the
 * quantity.
 */
#include "vehicles/ui/update_reminders.h"

#include "platform/core/clock.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/quantity_update_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace mobrivex {

namespace {

QLabel* textLabel(const QString& text, const QString& name = QString()) {
    auto* label = new QLabel;
    label->setObjectName(name);
    // One of them is the vehicle's name as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

bool askToUpdate(UpdatedQuantity quantity, const UpdateReminder& reminder, QWidget* parent) {
    // A unique_ptr lets one pointer hold either subclass and deletes the dialog on return, after
    // UpdateNow has been read.
    std::unique_ptr<TDlgUpdateReminder> dialog;
    if (quantity == UpdatedQuantity::Odometer)
        dialog = std::make_unique<TDlgOdomUpdtRmndr>(reminder.days, reminder.caption, parent);
    else
        dialog = std::make_unique<TDlgMDPYUpdtRmndr>(reminder.days, reminder.caption, parent);
    dialog->exec();
    return dialog->UpdateNow();
}

void checkReminder(Database& db, int vehicleKey, QWidget* parent, UpdatedQuantity quantity) {
    const Result<UpdateReminder> reminder = CheckUpdateReminder(db, vehicleKey, quantity);
    // A vehicle that cannot be read is not reminded of; the page reports the failure.
    if (!reminder || !reminder.value().due)
        return;
    const bool odometer = quantity == UpdatedQuantity::Odometer;
    // UpdateNow is true only after OK with Yes checked. Every other way of closing takes the
    // postpone branch.
    if (askToUpdate(quantity, reminder.value(), parent)) {
        // A saved update restarts the reminder; a cancelled one leaves it due.
        if (odometer)
            ExecuteOdometerUpdate(db, vehicleKey, parent);
        else
            ExecuteMDPYUpdate(db, vehicleKey, parent);
    } else if (odometer) {
        // Setting today's date restarts the reminder's period from now.
        showOutcome(SetOdometerReminderDate(db, vehicleKey, Clock::today()));
    } else {
        showOutcome(SetMDPYReminderDate(db, vehicleKey, Clock::today()));
    }
}

} // namespace

TDlgUpdateReminder::TDlgUpdateReminder(const Texts& texts, UpdatedQuantity quantity, int days,
                                       const QString& vehicleCaption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(texts.caption);
    auto* vehicle = textLabel(vehicleCaption, QStringLiteral("LabelVehicle"));
    QFont bold = vehicle->font();
    bold.setBold(true);
    vehicle->setFont(bold);
    vehicle->setContentsMargins(16, 6, 0, 6);

    CheckBoxYes = new QCheckBox(texts.yes);
    CheckBoxYes->setObjectName(QStringLiteral("CheckBoxYes"));
    CheckBoxNo = new QCheckBox(
        QStringLiteral(" No, remind me again in %1 days.").arg(ReminderPeriodDays(quantity)));
    CheckBoxNo->setObjectName(QStringLiteral("CheckBoxNo"));
    // A pair: checking one unchecks the other; both may be left unchecked.
    connect(CheckBoxYes, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBoxNo->setChecked(false);
    });
    connect(CheckBoxNo, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBoxYes->setChecked(false);
    });

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    makeDialogDefault(ok);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    // OK goes through OKBtnClick, which records the Yes box before accepting.
    connect(ok, &QPushButton::clicked, this, &TDlgUpdateReminder::OKBtnClick);

    auto* layout = new QVBoxLayout(this);
    // The two lines of the message run as one paragraph, wrapped to the dialog.
    layout->addWidget(textLabel(QStringLiteral("It has been %1 ").arg(days) + texts.sinceLine +
                                    QLatin1Char(' ') + texts.secondLine,
                                QStringLiteral("LabelDays")));
    layout->addWidget(vehicle);
    layout->addWidget(textLabel(texts.advice, QStringLiteral("LabelAdvice")));
    layout->addSpacing(6);
    layout->addWidget(CheckBoxYes);
    layout->addWidget(CheckBoxNo);
    layout->addWidget(buttons);
    // A minimum of about 60 average characters keeps the wrapped message readable.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

void TDlgUpdateReminder::OKBtnClick() {
    // updateNow_ is written only here, so closing by Escape or the window frame leaves it false.
    updateNow_ = CheckBoxYes->isChecked();
    accept();
}

TDlgOdomUpdtRmndr::TDlgOdomUpdtRmndr(int days, const QString& vehicleCaption, QWidget* parent)
    : TDlgUpdateReminder(
          {QStringLiteral("Updating Odometer Reading"),
           QStringLiteral("days since you last updated the odometer"),
           QStringLiteral("reading for the following car:"),
           QStringLiteral("Even though application updates it automatically based on the "
                          "estimated distance you drive each year.  You should update it "
                          "periodically.  Would you like to update it now?"),
           QStringLiteral(" Yes, I would like to update the odometer reading now.")},
          UpdatedQuantity::Odometer, days, vehicleCaption, parent) {
    setObjectName(QStringLiteral("DlgOdomUpdtRmndr"));
}

TDlgMDPYUpdtRmndr::TDlgMDPYUpdtRmndr(int days, const QString& vehicleCaption, QWidget* parent)
    : TDlgUpdateReminder(
          {QStringLiteral("Updating Miles Driven Per Year"),
           QStringLiteral("days since you last updated the distance driven"),
           QStringLiteral("per year for the following car:"),
           QStringLiteral("You should update it periodically based on you driving need.  Would "
                          "you like to update it now?"),
           QStringLiteral(" Yes, I would like to update it now.")},
          UpdatedQuantity::MilesPerYear, days, vehicleCaption, parent) {
    setObjectName(QStringLiteral("DlgMDPYUpdtRmndr"));
}

void CheckOdometerReminder(Database& db, int vehicleKey, QWidget* parent) {
    checkReminder(db, vehicleKey, parent, UpdatedQuantity::Odometer);
}

void CheckMDPYReminder(Database& db, int vehicleKey, QWidget* parent) {
    checkReminder(db, vehicleKey, parent, UpdatedQuantity::MilesPerYear);
}

} // namespace mobrivex
