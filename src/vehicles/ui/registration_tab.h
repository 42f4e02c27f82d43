#pragma once

#include "vehicles/data/vehicle_registration.h"

#include <QWidget>

class QPushButton;
class QTreeView;

namespace mobrivex {

class Database;
class TClickLabel;
class TMoneyEdit;
template <typename Row> class RecordList;

// The Registration tab of the vehicle information dialog: the expiry, which
// a click changes, and the fees paid, which are added, edited and deleted at
// once through their own dialogs.
class TRegistrationTab : public QWidget {
    Q_OBJECT
public:
    TRegistrationTab(Database& db, int vehicleKey, QWidget* parent = nullptr);

    void ShowExpiry();
    void FillFeeList();

private:
    void LabelExpDateClick();
    void HeaderClick(int column);
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonDeleteClick();
    // The selected fee's line; none with a message when nothing is selected.
    const RegistrationFee* selectedFee(const QString& missing);
    void openFeeDialog(const QString& mode, int fRecKey);

    Database& db_;
    const int vehicleKey_;
    FeeOrder order_;

    TClickLabel* LabelExpDate = nullptr;
    QTreeView* ListViewFees = nullptr;
    RecordList<RegistrationFee>* fees_ = nullptr;
    TMoneyEdit* EditTotalFee = nullptr;
    QPushButton* ButtonAdd = nullptr;
    QPushButton* ButtonEdit = nullptr;
    QPushButton* ButtonDelete = nullptr;
};

} // namespace mobrivex
