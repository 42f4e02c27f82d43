#pragma once

#include "vehicles/data/vehicle_information.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace mobrivex {

class Database;
class TFldController;
class TFldSimpleField;
class TPolicyEditor;
class TRegistrationTab;

// Shows and edits one vehicle on three tabs: its identification with the
// odometer and the distance per year, the insurance policy that covers it,
// and its registration. OK checks and saves the first two in one go; the
// registration's dialogs write at once.
class TDlgVInfoTab : public QDialog {
    Q_OBJECT
public:
    TDlgVInfoTab(Database& db, int vehicleKey, QWidget* parent = nullptr);
    ~TDlgVInfoTab() override;

    // After closing: whether make, model or name changed, whether the type
    // changed, and the policy the Insurance tab held (saved, else shown; -1 none).
    bool IdentityChanged() const { return saved_.identityChanged; }
    bool TypeChanged() const { return saved_.typeChanged; }
    int InsRecID() const;

private:
    enum Tab { Identification, Insurance, Registration };

    QWidget* buildIdentificationTab();
    void FormShow();
    void showIdentification();
    VehicleIdentification identificationOfForm() const;
    QWidget* identificationField(IdentificationInput input) const;

    // The checks of leaving a tab; false (the focus on the field) when it must
    // stay. beforeMessage brings the tab forward before a message.
    bool CheckIdentificationTab(const std::function<void()>& beforeMessage);
    bool CheckInsuranceTab(const std::function<void()>& beforeMessage);
    void PageControlChange(int index);
    // The tab shown, without the checks of leaving one.
    void ShowTab(int tab);
    void ButtonOKClick();
    // Whether the schedule follows the new readings; asks for a new distance alone.
    bool RecomputeWanted(const VehicleIdentification& entry);

    Database& db_;
    const int vehicleKey_;
    VehicleIdentification opened_;
    VehicleInfoSaved saved_;
    int shownTab_ = Identification;

    TFldController* controller_ = nullptr;
    QLabel* LabelPageTitle = nullptr;
    QTabWidget* PageControl = nullptr;
    QLineEdit* EditMake = nullptr;
    QLineEdit* EditModel = nullptr;
    TFldSimpleField* FldSimpleFieldYear = nullptr;
    QLineEdit* EditVID = nullptr;
    QLineEdit* EditLicensePlate = nullptr;
    QLineEdit* EditVehName = nullptr;
    QComboBox* ComboBoxVehType = nullptr;
    TFldSimpleField* FldSimpleFieldOdometer = nullptr;
    TFldSimpleField* FldSimpleFieldMDPY = nullptr;
    QPlainTextEdit* MemoVNotes = nullptr;
    TPolicyEditor* PolicyEditor = nullptr;
    TRegistrationTab* RegistrationTab = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
