#pragma once

#include "vehicles/data/fuel_purchases.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeView;

namespace mobrivex {

class Database;
template <typename Row> class RecordList;
struct FuelListRow;
class TFldCustomNumericField;
class TFldPictureField;
class TFldSimpleField;

// The vehicle's fuel purchases, with the fuel cost and the fuel efficiency
// over two ranges of dates that the vehicle keeps from one opening to the
// next.
class TDlgVehFuel : public QDialog {
    Q_OBJECT
public:
    TDlgVehFuel(Database& db, int vehicleKey, QWidget* parent = nullptr);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widgets of one range: its dates, its result and the text shown
    // when there is none.
    struct RangeFields {
        TFldPictureField* start = nullptr;
        TFldPictureField* end = nullptr;
        TFldCustomNumericField* result = nullptr;
        TFldSimpleField* notAvailable = nullptr;
    };

    // One range's row of the grid.
    void buildRange(QGridLayout* grid, int row, const QString& caption, const QString& kind,
                    const QString& calcHint, RangeFields& fields, QToolButton*& calcButton,
                    const QString& resultName, const QString& notAvailableName,
                    const QString& mask);
    void FormCreate();
    void FillFuelList();
    void UpdateFuelButtons();
    void LoadFuelRanges();
    void CalcFuelFigures(bool cost, bool efficiency);
    void CalcFuelCost();
    void CalcFuelEfficiency();
    void ButtonFuelAddClick();
    void ButtonFuelEditClick();
    void ButtonFuelDeleteClick();
    void ListViewFuelColumnClick(int column);
    void SpeedButtonFuelCalcCostClick();
    void SpeedButtonFuelCalcEffClick();
    void openPurchase(const QString& mode, int key);
    void purchasesChanged();
    void defaultEmptyDates();
    bool rangeChecked(const RangeFields& fields);
    void rangeChanged(const RangeFields& fields);
    static RangeEntry rangeOf(const RangeFields& fields);
    static void showResult(const RangeFields& fields, std::optional<double> value);

    Database& db_;
    int vehicleKey_;

    QLabel* LabelPageTitle = nullptr;
    QTreeView* ListViewFuel = nullptr;
    RecordList<FuelListRow>* fuelRows_ = nullptr;
    QPushButton* ButtonFuelAdd = nullptr;
    QPushButton* ButtonFuelEdit = nullptr;
    QPushButton* ButtonFuelDelete = nullptr;
    QPushButton* ButtonClose = nullptr;
    RangeFields cost_;
    RangeFields efficiency_;
    QToolButton* SpeedButtonFuelCalcCost = nullptr;
    QToolButton* SpeedButtonFuelCalcEff = nullptr;
};

// Opens the fuel dialog of the vehicle, modally.
void ExecuteFuelDialog(Database& db, int vehicleKey, QWidget* parent = nullptr);

} // namespace mobrivex
