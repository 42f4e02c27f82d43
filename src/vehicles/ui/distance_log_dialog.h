#pragma once

#include "vehicles/data/distance_log.h"

#include "vehicles/ui/record_edit_dialog.h"

class QComboBox;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TFldSimpleField;

// Adds a trip to the distance log, or edits one: its date and purpose, the
// odometer at its beginning and end, and how much of it was commuting and
// personal use; the rest is business.
class TDlgAddEditBussDistLog : public RecordEditDialog {
    Q_OBJECT
public:
    // Mode "Add" with key -1, or "Edit" with the trip's key.
    TDlgAddEditBussDistLog(Database& db, int vehicleKey, const QString& mode, int key,
                           QWidget* parent = nullptr);

private:
    void FormShow();
    void FillPurposeCombo();
    void LoadDistLog();
    void ButtonOKClick() override;
    void SpeedButtonCalcDistClick();
    void SpeedButtonCalcBussDistClick();
    // The distance from the readings, shown; 0 and the warning when they do
    // not go up.
    int showDistanceTraveled();
    TripEntry currentTrip();
    QWidget* fieldOf(TripField field) const;

    TFldPictureField* FldPictureFieldTripDate = nullptr;
    QToolButton* SpeedButtonTripDate = nullptr;
    QComboBox* ComboBoxBussPurpose = nullptr;
    TFldSimpleField* FldSimpleFieldORBegin = nullptr;
    TFldSimpleField* FldSimpleFieldOREnd = nullptr;
    TFldSimpleField* FldSimpleFieldDistTraveled = nullptr;
    QToolButton* SpeedButtonCalcDist = nullptr;
    TFldSimpleField* FldSimpleFieldCommDist = nullptr;
    TFldSimpleField* FldSimpleFieldPerDist = nullptr;
    TFldSimpleField* FldSimpleFieldBussDist = nullptr;
    QToolButton* SpeedButtonCalcBussDist = nullptr;
};

} // namespace mobrivex
