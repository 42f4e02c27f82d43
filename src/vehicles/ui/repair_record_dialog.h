#pragma once

#include "vehicles/ui/log_record_dialog.h"

class QLineEdit;

namespace mobrivex {

// Adds or edits a repair in the log, with its warranty's calendar event.
// Mode "Add" adds (Apply keeps the dialog open for the next one); "Edit"
// rewrites the row of mnum.
class TDlgVehAddRprRec : public TLogRecordDialog {
    Q_OBJECT
public:
    TDlgVehAddRprRec(Database& db, const MaintenanceVehicle& vehicle, const QString& mode,
                     int mnum = -1, QWidget* parent = nullptr);

protected:
    QWidget* DescriptionInput() const override;

private:
    bool adding() const { return mnum_ < 0; }
    void LoadRecord();
    bool Save();
    void ButtonOKClick();
    void ButtonApplyClick();

    int mnum_;
    QLineEdit* EditDescription = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
