#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mobrivex {

class Database;

// The date on which a vehicle's registration expires and how often it is
// renewed. Saving moves the registration's calendar event with it.
class TDlgRegExpDate : public QDialog {
    Q_OBJECT
public:
    TDlgRegExpDate(Database& db, int vehicleKey, QWidget* parent = nullptr);

    // The text above the date; the dialog opens with the one for a new date.
    void SetPrompt(const QString& text);
    // True once the expiry was written.
    bool Saved() const { return saved_; }

private:
    void FormCreate();
    void ButtonSaveClick();

    Database& db_;
    const int vehicleKey_;
    bool saved_ = false;

    QLabel* LabelPrompt = nullptr;
    QLineEdit* EditExpDate = nullptr;
    QSpinBox* SpinEditFreq = nullptr;
    QComboBox* ComboBoxRegFreqUnit = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
