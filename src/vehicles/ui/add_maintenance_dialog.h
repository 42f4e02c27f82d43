#pragma once

#include "vehicles/ui/maintenance_item_dialog.h"

class QComboBox;
class QLineEdit;

namespace mobrivex {

// Puts a schedule item that is out of use back into use, or adds an item of
// the user's own (a template and a schedule row). Apply saves and stays open
// for the next item.
class TDlgAddMaint : public TMaintItemDialog {
    Q_OBJECT
public:
    TDlgAddMaint(Database& db, const MaintenanceVehicle& vehicle, const QString& mode,
                 QWidget* parent = nullptr);

protected:
    QWidget* DescriptionInput() const override;

private:
    void FillMaintList();
    QString visibleDescription() const;
    void ComboBoxMaintListChoose(int index);
    void ComboBoxMaintListTyped(const QString& text);
    bool Save();
    void ButtonOKClick();
    void ButtonApplyClick();

    int chosenMid_ = 0; // the item chosen in the list; 0 for a description of the user's
    QComboBox* ComboBoxMaintList = nullptr;
    QLineEdit* EditMaintDesc = nullptr;
    QLabel* LabelHint = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
