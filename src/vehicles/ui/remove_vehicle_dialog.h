#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace mobrivex {

class Database;

// Lists every vehicle; the one chosen is removed with everything recorded for
// it. Its insurance policies stay.
class TDlgVehRm : public QDialog {
    Q_OBJECT
public:
    explicit TDlgVehRm(Database& db, QWidget* parent = nullptr);

    // The key of the vehicle removed; none when nothing was removed.
    std::optional<int> RemovedKey() const { return removedKey_; }

private:
    void fillList();
    QListWidgetItem* chosenItem() const;
    void ListBoxCarsClick();
    void ButtonRemoveClick();

    Database& db_;
    std::optional<int> removedKey_;
    QListWidget* ListBoxCars = nullptr;
    QLineEdit* EditMake = nullptr;
    QLineEdit* EditModel = nullptr;
    QLineEdit* EditYear = nullptr;
    QPushButton* ButtonRemove = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

// Shows the dialog; the key of the vehicle removed, or none.
std::optional<int> ExecuteRemoveVehicle(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex
