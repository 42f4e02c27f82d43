#pragma once

#include "vehicles/data/insurance_policies.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;

namespace mobrivex {

class Database;
class TFldController;
class TFldPictureField;
class TMoneyEdit;

// The fields of one insurance policy and the vehicles it covers: the
// Insurance tab of the vehicle information dialog and the body of the
// insurance dialog. In vehicle mode the policy is picked from the list of
// policy numbers (choosing another number loads that policy, a number not in
// the list starts a new one); in policy mode the number is typed.
class TPolicyEditor : public QWidget {
    Q_OBJECT
public:
    // coveredCaption heads the vehicles' check list.
    TPolicyEditor(Database& db, TFldController* controller, const QString& coveredCaption,
                  QWidget* parent = nullptr);

    // Before LoadPolicy: the policy to show (its key, or -1 for a new one in
    // policy mode), the mode and the vehicle from whose dialog it is opened.
    // In vehicle mode the vehicle's first policy is shown.
    void SetPolicyParams(int key, bool policyMode, int vehicleKey);
    // Fills the vehicles, the policy numbers and the business names, and
    // shows the policy of InsRecID().
    void LoadPolicy();

    // The policy shown or saved; -1 or 0 when none.
    int InsRecID() const { return insRecId_; }
    // Anything put in: a policy number, a company, a cost, an expiry or a note.
    bool InUse() const;
    // The checks with their messages and questions; the focus goes to the
    // field of a check that fails. True when the policy may be saved.
    // beforeMessage runs before the first message (to bring the editor forward).
    bool ValidatePolicy(const std::function<void()>& beforeMessage = {});
    // What SavePolicy writes for the fields as they stand.
    PolicySave policySave() const;
    // After a save: the policy's key from now on.
    void SetSaved(int insRecId) { insRecId_ = insRecId; }
    // "Company, number" as the pages show the policy.
    QString PolicyCaption() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm(const QString& coveredCaption);
    QWidget* businessRow(QComboBox* combo, QToolButton* button);
    void BuildVehicleCheckList();
    void FillPolicyCombo();
    void ClearPolicyFields();
    void CheckCoveredVehicles(const QList<int>& vehicles);
    void showPolicy(const PolicyRecord& record);
    void showBusiness(QComboBox* combo, const QString& name, int key, int& heldKey);
    int chosenBusiness(const QComboBox* combo, int heldKey) const;
    PolicyEntry entry() const;
    QWidget* fieldOf(PolicyInput input) const;
    QString visiblePolicyNumber() const;

    void ComboBoxInsPolNumChange(const QString& text);
    void ComboBoxInsPolNumSelect(int index);
    void SpeedButtonInsCompanyAddrClick();
    void SpeedButtonInsAgentAddrClick();
    void editBusiness(QComboBox* combo, int& heldKey);

    Database& db_;
    TFldController* controller_;
    bool policyMode_ = true;
    int vehicleKey_ = 0;
    int insRecId_ = -1;
    int companyKey_ = -1;
    int agentKey_ = -1;
    bool loading_ = false;
    bool numberEntered_ = false; // the number list had the focus since a new number cleared it

    struct VehicleCheck {
        int vehicleKey;
        QCheckBox* box;
    };
    QList<VehicleCheck> vehicleChecks_;

    QComboBox* ComboBoxInsPolNum = nullptr;
    QLineEdit* EditInsPolNum = nullptr;
    QComboBox* ComboBoxInsCompany = nullptr;
    QToolButton* SpeedButtonInsCompanyAddr = nullptr;
    QComboBox* ComboBoxInsNameAgent = nullptr;
    QToolButton* SpeedButtonInsAgentAddr = nullptr;
    TFldPictureField* FldPictureFieldInsExpDate = nullptr;
    QToolButton* SpeedButtonInsExpDate = nullptr;
    TMoneyEdit* MoneyEditInsCost = nullptr;
    QComboBox* ComboBoxInsRFreq = nullptr;
    QScrollArea* ScrollBoxVehsCovered = nullptr;
    QPlainTextEdit* MemoInsNote = nullptr;
};

} // namespace mobrivex
