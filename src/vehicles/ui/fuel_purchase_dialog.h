#pragma once

#include <QDialog>

class QPushButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TFldSimpleField;
class TMoneyEdit;

// Adds a fuel purchase, or edits one: its date, its cost and, when known,
// the odometer reading and the amount of fuel.
class TDlgAddFuelCP : public QDialog {
    Q_OBJECT
public:
    // Mode "Add" with key -1, or "Edit" with the purchase's key.
    TDlgAddFuelCP(Database& db, int vehicleKey, const QString& mode, int key,
                  QWidget* parent = nullptr);

    // Something was written.
    bool Changed() const { return changed_; }

private:
    void FormShow();
    void LoadFuelPurchase();
    void ButtonOKClick();

    Database& db_;
    int vehicleKey_;
    QString mode_;
    int key_ = -1;
    bool changed_ = false;

    TFldPictureField* FldPictureFieldDate = nullptr;
    QToolButton* SpeedButtonDate = nullptr;
    TMoneyEdit* MoneyEditCost = nullptr;
    TFldSimpleField* FldSimpleFieldOdomReading = nullptr;
    TFldSimpleField* FldSimpleFieldFuelAmount = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
