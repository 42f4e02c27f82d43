#pragma once

#include "vehicles/data/maintenance_items.h"
#include "vehicles/data/maintenance_schedule.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLayout;
class QPushButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;
class TFldSimpleField;

// What the add and edit dialogs of a schedule item share: step 2, how often
// the item is due (the template's recommendation and the user's own), step
// 3, when it is next due (the recommended date and the user's), the hidden
// last-performed values, and the checks of OK.
class TMaintItemDialog : public QDialog {
    Q_OBJECT
public:
    // True after a successful OK (or Apply).
    bool Changed() const { return changed_; }

protected:
    TMaintItemDialog(Database& db, const MaintenanceVehicle& vehicle, QWidget* parent);

    // Lays the form out: step 1 (the dialog's own, with its inputs in tab
    // order), steps 2 and 3, the buttons.
    void BuildForm(QLayout* step1, const QList<QWidget*>& step1Inputs,
                   const QList<QPushButton*>& buttons);

    // The template's interval, shown and in use; or none.
    void ShowRecommendation(const ItemFrequency& frequency);
    void ClearRecommendation();
    // Computes the recommended due date from what the form holds and shows it.
    void ComputeRecommendedDate();
    void ClearRecommendedDate();
    void ShowLastPerformed(const LastPerformed& last);
    void ShowUserFrequency(const ItemFrequency& frequency);
    // Every interval, date and reading the user or an item put in.
    void ClearItemFields();

    // The calculator, then the checks of OK in their order (the description's
    // only when one is given); the settings to save, or none when a check
    // failed (shown) or the user said No.
    std::optional<ItemSettings> CheckEntry(const std::optional<QString>& description);
    // Where a failed check of the description puts the focus.
    virtual QWidget* DescriptionInput() const { return nullptr; }

    Database& db_;
    MaintenanceVehicle vehicle_;
    LastPerformed history_; // the item's latest maintenance in the log
    bool changed_ = false;

    TFldSimpleField* FldSimpleFieldCustMiles = nullptr;
    TFldSimpleField* FldSimpleFieldCustMons = nullptr;
    TFldPictureField* FldPictureFieldDueDate = nullptr;

private:
    void buildWidgets();
    QLayout* buildFrequencyStep();
    QLayout* buildDueDateStep();
    ItemFrequency userFrequency() const;
    LastPerformed lastPerformed() const;
    void RunCalculator();
    void ButtonCalcClick();
    void watchForEdits(TFldSimpleField* field);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* problemField(ItemInput input) const;

    ItemFrequency recommended_;
    bool recommendationOn_ = false;
    std::optional<QDate> recommendedDate_;
    QObject* edited_ = nullptr; // a frequency field changed since it took the focus

    TFldSimpleField* FldSimpleFieldRecMiles = nullptr;
    TFldSimpleField* FldSimpleFieldRecMons = nullptr;
    TFldPictureField* FldPictureFieldRecDate = nullptr;
    QToolButton* ButtonCalc = nullptr;
    QToolButton* ButtonDueCalendar = nullptr;
    QWidget* PanelLastPerformed = nullptr;
    TFldPictureField* FldPictureFieldLastDate = nullptr;
    TFldSimpleField* FldSimpleFieldLastReading = nullptr;
};

} // namespace mobrivex
