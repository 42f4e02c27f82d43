#pragma once

#include "reports/engine/printables.h"
#include "reports/engine/report.h"
#include "reports/engine/report_dataset.h"

#include <QString>
#include <memory>

namespace mobrivex {

class Query;

// The printed maintenance and repair log of one vehicle: each row with its
// cost and warranty, and the total cost, on Letter paper, landscape.
class TFormMaintLogRpt {
public:
    TFormMaintLogRpt();
    ~TFormMaintLogRpt();
    TFormMaintLogRpt(const TFormMaintLogRpt&) = delete;
    TFormMaintLogRpt& operator=(const TFormMaintLogRpt&) = delete;

    // The vehicle's caption, the captions of the unit in use and the rows to
    // print (the log rows with the vehicle's odometer, COR, open), which the
    // form keeps.
    void Fill(const QString& vehicleCaption, bool miles, std::unique_ptr<Query> rows);

    TRpReport& Report() { return report_; }
    void Preview() { report_.Preview(); }
    void Print() { report_.Print(); }

    TRpLabel* RpLabelVehName = nullptr;
    TRpLabel* RpLabelMIorKM = nullptr;
    TRpLabel* RpLabelWarrLengthBot = nullptr;

private:
    TRpReport report_;
    std::unique_ptr<Query> rows_;
    std::unique_ptr<TRpQueryDataSet> dataSet_;
    QList<TRpDBText*> fields_;
};

} // namespace mobrivex
