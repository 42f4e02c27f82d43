#pragma once

#include "vehicles/data/vehicle_records.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace mobrivex {

class Database;
class TFldController;
class TFldSimpleField;

// The four-page wizard that adds a vehicle: make, model and year; odometer
// reading and distance per year; type and name; identification and notes.
class TDlgAddCar : public QDialog {
    Q_OBJECT
public:
    explicit TDlgAddCar(Database& db, QWidget* parent = nullptr);

    // The key of the vehicle added; none when the wizard was cancelled.
    std::optional<int> AddedKey() const { return addedKey_; }

private:
    QWidget* buildMakePage();
    QWidget* buildReadingsPage();
    QWidget* buildNamePage();
    QWidget* buildOptionalPage();
    void showPage(int index);
    QWidget* fieldOf(VehicleInput input) const;
    bool refuse(const std::optional<InputProblem>& problem);
    bool checkPage(int index);
    NewVehicle vehicleOfForm() const;
    int chosenType() const;

    void ButtonNextClick();
    void ButtonBackClick();
    void CheckBoxCustomNameClick(bool checked);
    void Finish();

    Database& db_;
    std::optional<int> addedKey_;
    TFldController* controller_ = nullptr;

    QStackedWidget* Notebook = nullptr;
    QComboBox* CBMake = nullptr;
    QLineEdit* EditModel = nullptr;
    TFldSimpleField* EditYear = nullptr;
    TFldSimpleField* EditOdometer = nullptr;
    TFldSimpleField* EditMilesPerYear = nullptr;
    QListWidget* ListBoxType = nullptr;
    QLineEdit* EditDefaultName = nullptr;
    QCheckBox* CheckBoxCustomName = nullptr;
    QLabel* LabelCustomName = nullptr;
    QLineEdit* EditCustomName = nullptr;
    QLineEdit* EditVID = nullptr;
    QLineEdit* EditLicensePlate = nullptr;
    QPlainTextEdit* MemoNotes = nullptr;
    QPushButton* ButtonBack = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

// Shows the wizard; the key of the vehicle added, or none.
std::optional<int> ExecuteAddVehicle(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
