#pragma once

#include "vehicles/data/odometer_updates.h"

#include <QDialog>

class QCheckBox;

namespace mobrivex {

class Database;

// The reminder that the odometer reading or the distance per year has not
// been typed for a while: a pair of boxes, Yes (update now) or No (remind me
// again later), of which at most one is checked.
class TDlgUpdateReminder : public QDialog {
    Q_OBJECT
public:
    // True when the dialog was closed with OK and Yes checked.
    bool UpdateNow() const { return updateNow_; }

protected:
    struct Texts {
        QString caption;
        QString sinceLine;  // what was last updated, after the day count
        QString secondLine; // "... for the following car:"
        QString advice;
        QString yes;
    };
    TDlgUpdateReminder(const Texts& texts, UpdatedQuantity quantity, int days,
                       const QString& vehicleCaption, QWidget* parent);

private:
    void OKBtnClick();

    bool updateNow_ = false;
    QCheckBox* CheckBoxYes = nullptr;
    QCheckBox* CheckBoxNo = nullptr;
};

class TDlgOdomUpdtRmndr : public TDlgUpdateReminder {
    Q_OBJECT
public:
    TDlgOdomUpdtRmndr(int days, const QString& vehicleCaption, QWidget* parent = nullptr);
};

class TDlgMDPYUpdtRmndr : public TDlgUpdateReminder {
    Q_OBJECT
public:
    TDlgMDPYUpdtRmndr(int days, const QString& vehicleCaption, QWidget* parent = nullptr);
};

// For the vehicle a page shows (the current vehicle): when its reminder is
// due, shows it, and either runs the update dialog (Yes) or puts the reminder
// off for another period. Yes followed by Cancel leaves the reminder due.
void CheckOdometerReminder(Database& db, int vehicleKey, QWidget* parent = nullptr);
void CheckMDPYReminder(Database& db, int vehicleKey, QWidget* parent = nullptr);

} // namespace mobrivex
