#pragma once

#include "vehicles/data/maintenance_records.h"
#include "vehicles/data/maintenance_schedule.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TFldSimpleField;
class TMoneyEdit;

// What the perform and repair dialogs share: the date, odometer, service
// provider, cost, warranty and note of a log row, their checks, and the
// reminder controls that these dialogs never show.
class TLogRecordDialog : public QDialog {
    Q_OBJECT
protected:
    struct Labels {
        QString date;
        QString odometer;
        QString provider;
    };

    TLogRecordDialog(Database& db, const MaintenanceVehicle& vehicle, LogRecordKind kind,
                     QWidget* parent);

    // A row of the dialog's own, above the shared ones: its label and field.
    struct OwnRow {
        QString label;
        QWidget* field;
    };
    // Lays the form out: a help text (or none), the dialog's own rows, the
    // shared ones, its buttons.
    void BuildForm(const Labels& labels, QWidget* help, const QList<OwnRow>& ownRows,
                   const QList<QPushButton*>& buttons);
    // The service providers of the address book, in name order.
    void FillProviders();
    LogRecordEntry ReadEntry() const;
    void ShowEntry(const LogRecordEntry& entry);
    void ClearEntry();
    // The checks of OK; a failure is shown and the focus put on its field.
    bool CheckEntry(const LogRecordEntry& entry);
    // Where a failed check of the dialog's own rows puts the focus.
    virtual QWidget* DescriptionInput() const { return nullptr; }

    Database& db_;
    MaintenanceVehicle vehicle_;
    LogRecordKind kind_;

    QString description_; // the maintenance item's, for a performed maintenance
    TFldPictureField* FldPictureFieldDate = nullptr;
    QToolButton* ButtonCalendar = nullptr;
    TFldSimpleField* FldSimpleFieldOdometer = nullptr;
    QComboBox* ComboBoxProvider = nullptr;
    QToolButton* ButtonAddress = nullptr;
    TMoneyEdit* MoneyEditCost = nullptr;
    TFldSimpleField* FldSimpleFieldWarrMons = nullptr;
    TFldSimpleField* FldSimpleFieldWarrDist = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
    QCheckBox* CheckBoxReminder = nullptr;
    QSpinBox* SpinEditDays = nullptr;
    QLabel* LabelReminderDays = nullptr;

private:
    QWidget* InputOf(LogRecordInput input) const;
    void ButtonAddressClick();
};

} // namespace mobrivex
