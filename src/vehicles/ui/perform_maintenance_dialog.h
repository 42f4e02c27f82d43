#pragma once

#include "vehicles/ui/log_record_dialog.h"

class QLineEdit;

namespace mobrivex {

// Records that a scheduled item was performed: a log row of type
// maintenance, the warranty's calendar event, and the item's next due values
// with a new to-do.
class TDlgVehUpdateMaint : public TLogRecordDialog {
    Q_OBJECT
public:
    TDlgVehUpdateMaint(Database& db, const MaintenanceVehicle& vehicle, int mid,
                       QWidget* parent = nullptr);

    // True after a successful OK.
    bool Changed() const { return changed_; }

private:
    void ButtonOKClick();

    int mid_;
    bool changed_ = false;
    QLineEdit* EditWhat = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
