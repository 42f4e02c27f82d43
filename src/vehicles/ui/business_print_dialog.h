#pragma once

#include "vehicles/data/business_report_period.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QToolButton;

namespace mobrivex {

class Database;
class TFldPictureField;

// Chooses the period of a business-use report (this year to date, last
// year, or from one date to another) and previews the distance log or the
// expense record of the vehicle for it.
class TDlgPrnBussDistLog : public QDialog {
    Q_OBJECT
public:
    // The list's order is the report's.
    TDlgPrnBussDistLog(Database& db, int vehicleKey, BusinessReportKind kind,
                       const ListSortOrder& order, QWidget* parent = nullptr);

    const PrintPeriod& Period() const { return period_; }

private:
    void FormCreate();
    void RadioButtonYTDClick();
    void RadioButtonLastYearClick();
    void RadioButtonFromToClick();
    bool ValidatePeriod();
    void ButtonPreviewClick();
    void PrintReport();
    void enableFromTo(bool enabled);
    PeriodDateEntry dateOf(TFldPictureField* field) const;

    Database& db_;
    int vehicleKey_;
    BusinessReportKind kind_;
    ListSortOrder order_;
    PrintPeriod period_;

    QRadioButton* RadioButtonYTD = nullptr;
    QRadioButton* RadioButtonLastYear = nullptr;
    QRadioButton* RadioButtonFromTo = nullptr;
    TFldPictureField* FldPictureFieldBeginDate = nullptr;
    QToolButton* SpeedButtonBeginDate = nullptr;
    TFldPictureField* FldPictureFieldEndDate = nullptr;
    QToolButton* SpeedButtonEndDate = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

} // namespace mobrivex
