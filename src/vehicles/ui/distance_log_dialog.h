#pragma once

#include "vehicles/data/distance_log.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TFldSimpleField;

// Adds a trip to the distance log, or edits one: its date and purpose, the
// odometer at its beginning and end, and how much of it was commuting and
// personal use; the rest is business.
class TDlgAddEditBussDistLog : public QDialog {
    Q_OBJECT
public:
    // Mode "Add" with key -1, or "Edit" with the trip's key.
    TDlgAddEditBussDistLog(Database& db, int vehicleKey, const QString& mode, int key,
                           QWidget* parent = nullptr);

    bool Changed() const { return changed_; }

private:
    void FormShow();
    void FillPurposeCombo();
    void LoadDistLog();
    void ButtonOKClick();
    void SpeedButtonCalcDistClick();
    void SpeedButtonCalcBussDistClick();
    // The distance from the readings, shown; 0 and the warning when they do
    // not go up.
    int showDistanceTraveled();
    TripEntry currentTrip();
    QWidget* fieldOf(TripField field) const;

    Database& db_;
    int vehicleKey_;
    QString mode_;
    int key_ = -1;
    bool changed_ = false;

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
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
