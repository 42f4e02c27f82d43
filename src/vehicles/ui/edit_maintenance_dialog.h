#pragma once

#include "vehicles/ui/maintenance_item_dialog.h"

class QLineEdit;

namespace mobrivex {

// Changes how often an item in use is due and when it is next due.
class TDlgEditMaint : public TMaintItemDialog {
    Q_OBJECT
public:
    TDlgEditMaint(Database& db, const MaintenanceVehicle& vehicle, const QString& mode, int mid,
                  QWidget* parent = nullptr);

private:
    void LoadItem();
    void ButtonOKClick();

    int mid_;
    QLineEdit* EditMaintDesc = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
