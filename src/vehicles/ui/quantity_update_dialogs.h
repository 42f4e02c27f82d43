#pragma once

#include "vehicles/data/odometer_updates.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mobrivex {

class Database;
class TFldSimpleField;

// The dialogs in which the user types a vehicle's odometer reading or its
// distance driven per year. Both show the recorded value beside the new one;
// saving restarts the quantity's reminder.
class TDlgQuantityUpdate : public QDialog {
    Q_OBJECT
public:
    // True once the new value was saved.
    bool Saved() const { return saved_; }

protected:
    TDlgQuantityUpdate(Database& db, int vehicleKey, UpdatedQuantity quantity,
                       const QString& caption, const QString& recordedLabel, QWidget* parent);
    // Saves, or refuses with a message; true when the dialog may close.
    virtual bool Save() = 0;
    // Inputs between the fields and the buttons.
    void addOption(QWidget* option);
    void refuse(const QString& message);

    Database& db_;
    const int vehicleKey_;
    int recorded_ = 0;
    bool saved_ = false;
    TFldSimpleField* EditRecorded = nullptr;
    TFldSimpleField* EditNewValue = nullptr;

private:
    void ButtonSaveClick();

    QLabel* LabelVehicle = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QVBoxLayout* options_ = nullptr;
};

class TDlgOdomUpdate : public TDlgQuantityUpdate {
    Q_OBJECT
public:
    TDlgOdomUpdate(Database& db, int vehicleKey, QWidget* parent = nullptr);

protected:
    bool Save() override;
};

class TDlgMDPYUpdate : public TDlgQuantityUpdate {
    Q_OBJECT
public:
    TDlgMDPYUpdate(Database& db, int vehicleKey, QWidget* parent = nullptr);

protected:
    bool Save() override;

private:
    QCheckBox* CheckBoxUpdateSchedule = nullptr;
};

// Show the dialog for the vehicle; true when a new value was saved.
bool ExecuteOdometerUpdate(Database& db, int vehicleKey, QWidget* parent = nullptr);
bool ExecuteMDPYUpdate(Database& db, int vehicleKey, QWidget* parent = nullptr);

} // namespace mobrivex
