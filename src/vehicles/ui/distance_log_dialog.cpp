/*
 * Adds or edits one business distance-log record of a vehicle. The constructor lays out the date,
 * purpose, odometer readings, non-business distances and two computed result boxes, then fills
 * them in. A new trip starts on today's date with the end reading preset from the vehicle's
 * odometer; an existing trip is loaded by key. The two calculate buttons and OK all read the
 * fields through currentTrip. OK runs the full trip check, shows the computed distances, passes
 * any problem to passCheck with fieldOf to find its field, and saves only when the check passes.
 */
#include "vehicles/ui/distance_log_dialog.h"

#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/clock.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace mobrivex {

namespace {

// A count field the user cannot type in; the calculate buttons and OK fill it.
TFldSimpleField* newResultCount(QWidget* parent, const QString& name) {
    auto* field = NewCountField(parent, name);
    MakeReadOnly(field);
    return field;
}

// Puts a field and its button side by side at the left of a row.
QWidget* withButton(QWidget* parent, QWidget* field, QWidget* button) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    row->addWidget(button);
    row->addStretch();
    return box;
}

} // namespace

TDlgAddEditBussDistLog::TDlgAddEditBussDistLog(Database& db, int vehicleKey, const QString& mode,
                                               int key, QWidget* parent)
    : RecordEditDialog(db, vehicleKey, mode, key, QStringLiteral("DlgAddEditBussDistLog"),
                       QStringLiteral("Adding/Editing Distance Log"), parent) {

    FldPictureFieldTripDate = NewDateField(this, QStringLiteral("FldPictureFieldTripDate"));
    SpeedButtonTripDate =
        NewCalendarButton(this, QStringLiteral("SpeedButtonTripDate"), FldPictureFieldTripDate);
    ComboBoxBussPurpose = new QComboBox(this);
    ComboBoxBussPurpose->setObjectName(QStringLiteral("ComboBoxBussPurpose"));
    // Editable so that any purpose can be typed. NoInsert keeps typed text out of the list, and
    // the edit takes at most 255 characters.
    makeEditable(ComboBoxBussPurpose);
    ComboBoxBussPurpose->setInsertPolicy(QComboBox::NoInsert);
    setFieldLength(ComboBoxBussPurpose->lineEdit(), 255);
    ComboBoxBussPurpose->setMinimumContentsLength(30);

    auto* readings = new QGroupBox(QStringLiteral(" Odometer Readings "), this);
    FldSimpleFieldORBegin = NewCountField(readings, QStringLiteral("FldSimpleFieldORBegin"));
    FldSimpleFieldOREnd = NewCountField(readings, QStringLiteral("FldSimpleFieldOREnd"));
    auto* readingRows = new QFormLayout(readings);
    readingRows->addRow(NewBuddyLabel(QStringLiteral("Be&ginning of Trip:"), FldSimpleFieldORBegin),
                        FldSimpleFieldORBegin);
    readingRows->addRow(NewBuddyLabel(QStringLiteral("E&nd of Trip:"), FldSimpleFieldOREnd),
                        FldSimpleFieldOREnd);
    // Distance traveled is only shown, never typed; it is worked out from the two readings.
    FldSimpleFieldDistTraveled = newResultCount(this, QStringLiteral("FldSimpleFieldDistTraveled"));
    SpeedButtonCalcDist = NewRefreshButton(this, QStringLiteral("SpeedButtonCalcDist"),
                                           QStringLiteral("Calculate the distance traveled"),
                                           QStringLiteral("Calculate &traveled"));

    auto* nonBusiness = new QGroupBox(QStringLiteral(" Non-Business Use "), this);
    FldSimpleFieldCommDist = NewCountField(nonBusiness, QStringLiteral("FldSimpleFieldCommDist"));
    FldSimpleFieldPerDist = NewCountField(nonBusiness, QStringLiteral("FldSimpleFieldPerDist"));
    auto* useRows = new QFormLayout(nonBusiness);
    useRows->addRow(NewBuddyLabel(QStringLiteral("Co&mmuter Distance:"), FldSimpleFieldCommDist),
                    FldSimpleFieldCommDist);
    useRows->addRow(NewBuddyLabel(QStringLiteral("Pe&rsonal Distance:"), FldSimpleFieldPerDist),
                    FldSimpleFieldPerDist);
    FldSimpleFieldBussDist = newResultCount(this, QStringLiteral("FldSimpleFieldBussDist"));
    SpeedButtonCalcBussDist = NewRefreshButton(this, QStringLiteral("SpeedButtonCalcBussDist"),
                                               QStringLiteral("Calculate the business distance"),
                                               QStringLiteral("Calculate &business"));

    auto* form = new QFormLayout;
    form->addRow(NewBuddyLabel(QStringLiteral("&Date: "), FldPictureFieldTripDate),
                 withButton(this, FldPictureFieldTripDate, SpeedButtonTripDate));
    form->addRow(NewBuddyLabel(QStringLiteral("Business &Purpose:"), ComboBoxBussPurpose),
                 ComboBoxBussPurpose);
    form->addRow(readings);
    form->addRow(NewBuddyLabel(QStringLiteral("Distance Tra&veled:"), FldSimpleFieldDistTraveled),
                 withButton(this, FldSimpleFieldDistTraveled, SpeedButtonCalcDist));
    form->addRow(nonBusiness);
    form->addRow(NewBuddyLabel(QStringLiteral("B&usiness Distance:"), FldSimpleFieldBussDist),
                 withButton(this, FldSimpleFieldBussDist, SpeedButtonCalcBussDist));

    connect(SpeedButtonCalcDist, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonCalcDistClick(); }); });
    connect(SpeedButtonCalcBussDist, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonCalcBussDistClick(); }); });

    // FormShow runs at the end of construction, once every field exists.
    setForm(form);
    FormShow();
}

void TDlgAddEditBussDistLog::FormShow() {
    WaitCursor wait;
    FillPurposeCombo();
    if (adding()) {
        setWindowTitle(QStringLiteral("Adding distance log record"));
        FldPictureFieldTripDate->SetAsDate(Clock::today());
        // The end reading starts at the vehicle's odometer. A failed read gives 0, which
        // ShowNumber leaves empty.
        ShowNumber(*FldSimpleFieldOREnd, VehicleOdometer(db_, vehicleKey_).valueOr(0));
    } else {
        setWindowTitle(QStringLiteral("Editing distance log record"));
        LoadDistLog();
    }
}

void TDlgAddEditBussDistLog::FillPurposeCombo() {
    const auto purposes = ListBusinessPurposes(db_);
    if (!purposes) {
        showFailure(purposes.failure());
        return;
    }
    // Setting the index to -1 after filling leaves no purpose chosen, so a new trip starts with an
    // empty purpose. When the read fails, the list stays empty.
    ComboBoxBussPurpose->addItems(purposes.value());
    ComboBoxBussPurpose->setCurrentIndex(-1);
}

void TDlgAddEditBussDistLog::LoadDistLog() {
    const auto loaded = LoadTrip(db_, vehicleKey_, key_);
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    // A read that succeeds but finds no trip leaves the fields as they were.
    if (!loaded.value())
        return;
    const Trip& t = *loaded.value();
    FldPictureFieldTripDate->SetAsDate(t.date);
    ComboBoxBussPurpose->setEditText(t.purpose);
    // These are set directly rather than through ShowNumber, so stored zeros show as 0.
    FldSimpleFieldOREnd->SetAsInteger(t.end);
    FldSimpleFieldORBegin->SetAsInteger(t.begin);
    FldSimpleFieldBussDist->SetAsInteger(t.business);
    FldSimpleFieldCommDist->SetAsInteger(t.commuter);
    FldSimpleFieldPerDist->SetAsInteger(t.personal);
    // The traveled distance is not stored but worked out: a begin reading of 12000 and an end
    // reading of 12150 show 150.
    FldSimpleFieldDistTraveled->SetAsInteger(t.end - t.begin);
}

TripEntry TDlgAddEditBussDistLog::currentTrip() {
    TripEntry e;
    // Each count becomes its value, or 0 when empty or invalid, plus a flag that is false only for
    // an invalid entry. Empty fields therefore pass as 0, and the check decides what that means.
    const auto read = [](TFldSimpleField* field, int& value, bool& valid) {
        const NumberEntry entry = ReadNumberEntry(*field);
        value = entry.valueOrZero();
        valid = entry.state != EntryState::Invalid;
    };
    // An empty date and a mistyped date both give a null date here.
    e.trip.date = ReadDateEntry(*FldPictureFieldTripDate).date;
    e.trip.purpose = ComboBoxBussPurpose->currentText();
    read(FldSimpleFieldOREnd, e.trip.end, e.endValid);
    read(FldSimpleFieldORBegin, e.trip.begin, e.beginValid);
    read(FldSimpleFieldBussDist, e.trip.business, e.businessValid);
    read(FldSimpleFieldCommDist, e.trip.commuter, e.commuterValid);
    read(FldSimpleFieldPerDist, e.trip.personal, e.personalValid);
    return e;
}

// Maps a field named by the check to its widget. The final nullptr covers a value outside the
// enum.
QWidget* TDlgAddEditBussDistLog::fieldOf(TripField field) const {
    switch (field) {
    case TripField::Date:
        return FldPictureFieldTripDate;
    case TripField::Purpose:
        return ComboBoxBussPurpose;
    case TripField::End:
        return FldSimpleFieldOREnd;
    case TripField::Begin:
        return FldSimpleFieldORBegin;
    case TripField::Business:
        return FldSimpleFieldBussDist;
    case TripField::Commuter:
        return FldSimpleFieldCommDist;
    case TripField::Personal:
        return FldSimpleFieldPerDist;
    }
    return nullptr;
}

int TDlgAddEditBussDistLog::showDistanceTraveled() {
    const Trip trip = currentTrip().trip;
    // A problem with the readings zeroes the traveled box, shows a warning and returns 0.
    if (const auto problem = CheckTripReadings(trip.begin, trip.end)) {
        FldSimpleFieldDistTraveled->SetAsInteger(0);
        showWarning(*problem);
        return 0;
    }
    const int traveled = DistanceTraveled(trip.begin, trip.end);
    FldSimpleFieldDistTraveled->SetAsInteger(traveled);
    return traveled;
}

void TDlgAddEditBussDistLog::SpeedButtonCalcDistClick() {
    showDistanceTraveled();
}

void TDlgAddEditBussDistLog::SpeedButtonCalcBussDistClick() {
    const int traveled = showDistanceTraveled();
    // A result of 0 or less stops here; any problem with the readings has already been warned of.
    if (traveled <= 0)
        return;
    // The fields are read again to get the non-business distances.
    const Trip trip = currentTrip().trip;
    if (const auto problem = CheckNonBusinessDistances(traveled, trip.commuter, trip.personal)) {
        showWarning(*problem);
        // Non-business distances that do not fit within the traveled distance bring a warning, and
        // the business box is zeroed.
        FldSimpleFieldBussDist->SetAsInteger(0);
        return;
    }
    // When BusinessDistanceOf gives no value, the business box keeps what it already showed.
    if (const auto business = BusinessDistanceOf(traveled, trip.commuter, trip.personal))
        FldSimpleFieldBussDist->SetAsInteger(*business);
}

void TDlgAddEditBussDistLog::ButtonOKClick() {
    TripEntry entry = currentTrip();
    const TripCheck check = CheckTrip(entry, Clock::today());
    // Once the readings pass, the computed distances are shown even if a later check stops the
    // save. A business distance of 0 shows as an empty box.
    if (check.readingsPassed) {
        FldSimpleFieldDistTraveled->SetAsInteger(check.traveled);
        ShowNumber(*FldSimpleFieldBussDist, check.business);
    }
    // passCheck gets fieldOf to find the widget of the field at fault. On any problem nothing is
    // saved.
    if (!passCheck(check.problem, [this](TripField field) { return fieldOf(field); }))
        return;
    // The business distance saved is the checked one, not whatever the box showed.
    entry.trip.business = check.business;
    WaitCursor wait;
    // SaveTrip writes the trip under key_, and its result goes to finishSave.
    finishSave(SaveTrip(db_, vehicleKey_, key_, entry.trip));
}

} // namespace mobrivex
