#pragma once

#include "vehicles/ui/record_edit_dialog.h"

class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TFldSimpleField;
class TMoneyEdit;

// Adds a fuel purchase, or edits one: its date, its cost and, when known,
// the odometer reading and the amount of fuel.
class TDlgAddFuelCP : public RecordEditDialog {
    Q_OBJECT
public:
    // Mode "Add" with key -1, or "Edit" with the purchase's key.
    TDlgAddFuelCP(Database& db, int vehicleKey, const QString& mode, int key,
                  QWidget* parent = nullptr);

private:
    void FormShow();
    void LoadFuelPurchase();
    void ButtonOKClick() override;

    TFldPictureField* FldPictureFieldDate = nullptr;
    QToolButton* SpeedButtonDate = nullptr;
    TMoneyEdit* MoneyEditCost = nullptr;
    TFldSimpleField* FldSimpleFieldOdomReading = nullptr;
    TFldSimpleField* FldSimpleFieldFuelAmount = nullptr;
};

} // namespace mobrivex
