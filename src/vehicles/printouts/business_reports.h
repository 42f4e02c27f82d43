#pragma once

#include "reports/engine/report.h"
#include "vehicles/printouts/report_layout.h"

#include <QString>
#include <memory>

namespace mobrivex {

class Query;
class TRpCustomBand;
class TRpExpr;
class TRpLabel;

// The two printed business-use reports over the rows of the chosen period:
// the vehicle and the period in the title, the period's totals in the summary.
class BusinessReportForm {
public:
    virtual ~BusinessReportForm();
    BusinessReportForm(const BusinessReportForm&) = delete;
    BusinessReportForm& operator=(const BusinessReportForm&) = delete;

    TRpReport& Report() { return report_; }

    // "Vehicle: " + caption; "Period:  " + from + " To " + to.
    TRpLabel* LabelVehicle = nullptr;
    TRpLabel* LabelPeriod = nullptr;

protected:
    BusinessReportForm(std::unique_ptr<Query> rows, const QString& dataSetName,
                       const QString& title);
    TRpDataSet& Rows() { return *dataSet_; }
    // A summary figure of the period: the zero text when the period has no rows.
    TRpExpr& AddTotal(TRpCustomBand& band, const QString& expression, const Placement& at,
                      const QString& mask, const QString& zero);

private:
    std::unique_ptr<Query> rows_;
    std::unique_ptr<TRpQueryDataSet> dataSet_;
    TRpReport report_;
};

// "Distance Log": the trips with their readings and distances; the summary
// totals each kind of use and gives its share of the distance traveled.
class TFormBusinessReport : public BusinessReportForm {
public:
    explicit TFormBusinessReport(std::unique_ptr<Query> rows);
};

// "Expense Record": the expenses with their types and notes; the summary
// totals the amounts.
class TFormExRecReport : public BusinessReportForm {
public:
    explicit TFormExRecReport(std::unique_ptr<Query> rows);
};

} // namespace mobrivex
