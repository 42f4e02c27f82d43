/*
 * Builds the page of one vehicle: a title, an odometer made of one label per digit, and a grid of
 * picture links to the vehicle's dialogs. Every click runs through guardSlot; links go through
 * runCommand, which makes the page's vehicle the current one before calling RunVehicleCommand.
 * ShowVehicle re-reads the vehicle header after each action and enables or disables everything
 * clickable by whether the vehicle is still recorded. On the first show a zero-delay timer runs
 * RunVehicleChecks, which advances the odometer and raises the reminders.
 */
#include "vehicles/ui/vehicle_index_page.h"

#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/data/program_state.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/ui/click_label.h"
#include "vehicles/ui/page_parts.h"
#include "vehicles/ui/quantity_update_dialogs.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_artwork.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Shared by the odometer frame, its caption and every digit box, so the hint shows wherever the
// pointer rests on the odometer.
const QString OdometerHint = QStringLiteral("Click to update odometer reading.");
constexpr int LinkImageSize = 48;

const QString SidePanelText = QStringLiteral(
    "This page shows one vehicle.\n\n"
    "The odometer reading is advanced every day by the distance the vehicle is "
    "estimated to be driven. Click the odometer to type the reading you see.\n\n"
    "Maintenance keeps the schedule and the log of work done. Information holds the "
    "vehicle's details, registration and insurance. Fuel records the fuel bought and "
    "works out its cost and the distance per unit of fuel. Loan/Lease and Business Use "
    "keep what their names say.");

// White on black in a fixed-width face, like a car's odometer.
QLabel* digitBox(int position, const QFont& face) {
    // Starts at "0" until ShowVehicle writes the real digit.
    auto* digit = new QLabel(QStringLiteral("0"));
    // Position counts from the right: the units box is LabelDigit1.
    digit->setObjectName(QStringLiteral("LabelDigit%1").arg(position));
    digit->setAlignment(Qt::AlignCenter);
    digit->setToolTip(OdometerHint);
    digit->setFont(face);
    // Without auto-fill the Window colour is not painted, and the black background would not show.
    digit->setAutoFillBackground(true);
    QPalette colours = digit->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    digit->setPalette(colours);
    digit->setFrameShape(QFrame::Box);
    digit->setMargin(2);
    return digit;
}

} // namespace

// Builds the widgets, then fills them at once; the reminders wait for showEvent.
TFormMaintIndex::TFormMaintIndex(Database& db, int vehicleKey, QWidget* parent)
    : TPageForm(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(QStringLiteral("FormMaintIndex"));
    LabelTitle = new QLabel;
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    // Plain text, so a vehicle name holding markup characters shows literally.
    LabelTitle->setTextFormat(Qt::PlainText); // the vehicle's name as written
    QFont title = LabelTitle->font();
    title.setBold(true);
    // The title is drawn at twice the base point size.
    title.setPointSizeF(title.pointSizeF() * 2);
    LabelTitle->setFont(title);

    auto* main = new QVBoxLayout;
    main->addWidget(LabelTitle);
    main->addSpacing(12);
    main->addWidget(buildOdometerFrame(), 0, Qt::AlignLeft);
    main->addSpacing(24);
    main->addWidget(buildLinks(), 0, Qt::AlignLeft);
    main->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(newSidePanel(SidePanelText));
    layout->addSpacing(16);
    layout->addLayout(main, 1);
    // Its return is not used here: a removed vehicle only needs its labels and disabled links.
    ShowVehicle();
}

QWidget* TFormMaintIndex::buildOdometerFrame() {
    auto* frame = new TClickLabel(QStringLiteral("PanelOdometer"));
    frame->setToolTip(OdometerHint);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    auto* caption = new QLabel(QStringLiteral("Odometer:"));
    caption->setToolTip(OdometerHint);
    row->addWidget(caption);
    QFont face = font();
    face.setFamily(QStringLiteral("Courier New"));
    face.setStyleHint(QFont::Monospace);
    face.setBold(true);
    // The digit face is 1.8 times the page's point size, bold and monospaced.
    face.setPointSizeF(face.pointSizeF() * 1.8);
    // Hundred-thousands on the left, units on the right.
    for (int i = 0; i < OdometerDigitCount; ++i) {
        // For i = 0 the position is OdometerDigitCount, so the leftmost box gets the highest
        // number and the rightmost gets 1.
        digits_[i] = digitBox(OdometerDigitCount - i, face);
        row->addWidget(digits_[i]);
    }
    // The whole raised frame takes the click, so clicking the caption or any digit opens the
    // odometer update.
    connect(frame, &TClickLabel::clicked, this,
            [this] { guardSlot(this, [this] { OdometerClick(); }); });
    // Listed so ShowVehicle can disable the odometer along with the links.
    clickables_.append(frame);
    return frame;
}

TClickLabel* TFormMaintIndex::addLink(const QString& name, const QPixmap& image,
                                      const QString& caption, VehicleCommand command,
                                      std::function<void()> action) {
    // The label is itself the click target; the picture and caption are laid out inside it.
    auto* link = new TClickLabel(name);
    auto* column = new QVBoxLayout(link);
    auto* picture = new QLabel;
    picture->setPixmap(image);
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(caption);
    text->setAlignment(Qt::AlignCenter);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    column->addWidget(picture);
    column->addWidget(text);
    clickables_.append(link);
    // With no action given, the link runs its command and ignores the outcome.
    if (!action)
        action = [this, command] { runCommand(command); };
    // The action is moved into the slot, and guardSlot wraps each call.
    connect(link, &TClickLabel::clicked, this,
            [this, action = std::move(action)] { guardSlot(this, action); });
    return link;
}

QWidget* TFormMaintIndex::buildLinks() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(32);
    grid->addWidget(addLink(QStringLiteral("LabelMaintenance"),
                            drawVehicleArt(VehicleArt::Maintenance, LinkImageSize),
                            QStringLiteral("Maintenance"), VehicleCommand::Maintenance),
                    0, 0);
    // Information and Fuel get their own handlers; Information refreshes the page and reminders
    // after its dialog.
    grid->addWidget(addLink(QStringLiteral("LabelInformation"),
                            drawVehicleArt(VehicleArt::Information, LinkImageSize),
                            QStringLiteral("Information"), VehicleCommand::VehicleInformation,
                            [this] { LabelInformationClick(); }),
                    0, 1);
    grid->addWidget(addLink(QStringLiteral("LabelFuel"),
                            drawVehicleArt(VehicleArt::Fuel, LinkImageSize), QStringLiteral("Fuel"),
                            VehicleCommand::Fuel, [this] { LabelFuelClick(); }),
                    0, 2);
    grid->addWidget(addLink(QStringLiteral("LabelLoanLease"),
                            drawVehicleArt(VehicleArt::LoanLease, LinkImageSize),
                            QStringLiteral("Loan/Lease"), VehicleCommand::LoanLease),
                    1, 0);
    grid->addWidget(addLink(QStringLiteral("LabelBusinessUse"),
                            drawVehicleArt(VehicleArt::BusinessUse, LinkImageSize),
                            QStringLiteral("Business Use"), VehicleCommand::BusinessUse),
                    1, 1);
    return box;
}

void TFormMaintIndex::showEvent(QShowEvent* event) {
    TPageForm::showEvent(event);
    // Later shows, such as returning to the page, do not repeat the checks.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The reminders may open dialogs: they wait until the page is on screen
    // and the navigation that made it is over.
    QTimer::singleShot(0, this, [this] { guardSlot(this, [this] { RunVehicleChecks(); }); });
}

void TFormMaintIndex::RunVehicleChecks() {
    // A vehicle no longer recorded gets no odometer update and no reminders.
    if (!ShowVehicle())
        return;
    // The reminder code below runs with this vehicle as the current one.
    globals().currentVehicleKey = vehicleKey_;
    // The automatic odometer advance's outcome is shown before the reminders, so they see the
    // advanced reading.
    showOutcome(AutoUpdateOdometer(db_, vehicleKey_));
    CheckOdometerReminder(db_, vehicleKey_, this);
    CheckMDPYReminder(db_, vehicleKey_, this);
    // Shown again because the advance or a reminder dialog may have changed the odometer.
    ShowVehicle();
}

bool TFormMaintIndex::ShowVehicle() {
    const auto header = ReadVehicleHeader(db_, vehicleKey_);
    // A failed read is reported and leaves the labels as they were; true is returned, so
    // RunVehicleChecks still goes on.
    if (!header) {
        showFailure(header.failure());
        return true;
    }
    const bool recorded = header.value().has_value();
    // A removed vehicle shows VehicleRemovedText and the odometer of a default header.
    const VehicleHeader shown = header.value().value_or(VehicleHeader{});
    LabelTitle->setText(recorded ? shown.caption : VehicleRemovedText);
    // One character per box, taken left to right from the string.
    const QString digits = OdometerDigits(shown.odometer);
    for (int i = 0; i < OdometerDigitCount; ++i)
        digits_[i]->setText(digits.at(i));
    for (QWidget* clickable : clickables_)
        clickable->setEnabled(recorded);
    return recorded;
}

VehicleCommandOutcome TFormMaintIndex::runCommand(VehicleCommand command) {
    globals().currentVehicleKey = vehicleKey_;
    // recordKey is 0 because the page's commands are for the vehicle, not for one of its records.
    return RunVehicleCommand(command, {db_, this, vehicleKey_, 0});
}

void TFormMaintIndex::OdometerClick() {
    globals().currentVehicleKey = vehicleKey_;
    // The page is refreshed after the dialog whether or not the reading was changed.
    ExecuteOdometerUpdate(db_, vehicleKey_, this);
    ShowVehicle();
}

void TFormMaintIndex::LabelFuelClick() {
    runCommand(VehicleCommand::Fuel);
}

void TFormMaintIndex::LabelInformationClick() {
    // The page is refreshed after the dialog even when identityChanged is false, since other
    // fields may have been saved.
    const VehicleCommandOutcome outcome = runCommand(VehicleCommand::VehicleInformation);
    ShowVehicle();
    // A new make, model, year or name reworks the maintenance to-dos, the registration reminder
    // and the warranty reminders; each runs and shows its outcome in turn. A type change alone
    // triggers none of them.
    if (outcome.identityChanged) {
        showOutcome(RefreshMaintTodos(db_, vehicleKey_, usesMiles()));
        showOutcome(UpdateRegistrationReminder(db_, vehicleKey_));
        showOutcome(UpdateWarrantyReminders(db_, vehicleKey_));
    }
}

} // namespace mobrivex
