#pragma once

#include "reports/engine/printables.h"
#include "reports/engine/report.h"
#include "reports/engine/report_dataset.h"

#include <QString>
#include <memory>

namespace mobrivex {

class Query;

// The printed maintenance schedule of one vehicle: the items in use with
// when each was last performed, when it is due and how often, on Letter
// paper, portrait.
class TFormMaintSchedRpt {
public:
    TFormMaintSchedRpt();
    ~TFormMaintSchedRpt();
    TFormMaintSchedRpt(const TFormMaintSchedRpt&) = delete;
    TFormMaintSchedRpt& operator=(const TFormMaintSchedRpt&) = delete;

    // The vehicle's caption, the columns of the unit in use and the rows to
    // print (the schedule list's query, open), which the form keeps.
    void Fill(const QString& vehicleCaption, bool miles, std::unique_ptr<Query> rows);

    TRpReport& Report() { return report_; }
    void Preview() { report_.Preview(); }
    void Print() { report_.Print(); }

    TRpLabel* RpLabelVehName = nullptr;
    TRpLabel* RpLabelFreqUnit = nullptr;

private:
    TRpReport report_;
    std::unique_ptr<Query> rows_;
    std::unique_ptr<TRpQueryDataSet> dataSet_;
    TRpDBText* RpDBTextMDesc = nullptr;
    TRpDBText* RpDBTextLastPerf = nullptr;
    TRpDBText* RpDBTextDueDate = nullptr;
    TRpDBText* RpDBTextFreqDistance = nullptr;
    TRpDBText* RpDBTextFreqMonths = nullptr;
};

} // namespace mobrivex
