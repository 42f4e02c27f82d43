#pragma once

#include "reports/engine/report.h"

#include <QString>

namespace mobrivex {

class TRpLabel;

// What the lease report prints, as the lease page shows it.
struct LeaseReportTexts {
    QString vehicle; // "Vehicle: " + caption
    QString length;  // months + " months"
    QString startDate;
    QString excessCharge; // cents + " cents per mile"
    QString startReading; // with thousand groups
    QString yearlyAllowance;
    QString capCostReduction;
    QString monthly;
    QString odometerAtEnd;
    QString allowedAtEnd;
    QString excess;
    QString excessAmount;
    QString totalCost;
    QString lessor;
    QString accountNumber;
};

// The lease's terms, its projection and its account in three groups; it has
// no dataset and prints its one detail band all the same.
class TFormLeaseInfoRpt {
public:
    TFormLeaseInfoRpt();
    TFormLeaseInfoRpt(const TFormLeaseInfoRpt&) = delete;
    TFormLeaseInfoRpt& operator=(const TFormLeaseInfoRpt&) = delete;

    TRpReport& Report() { return report_; }
    void SetTexts(const LeaseReportTexts& texts);

private:
    void build();

    TRpReport report_;
    TRpLabel* LabelVehicle = nullptr;
    QList<TRpLabel*> values_; // in the order of LeaseReportTexts after the vehicle
};

} // namespace mobrivex
