#pragma once

#include "reports/engine/report.h"

#include <QHash>

#include <memory>

namespace mobrivex {

class Query;
class TRpLabel;

// The printed amortisation schedule over the rows of the schedule's scratch
// table: the vehicle and the loan's terms in the title, one line per row.
// Given the lines kept together (LinesKeptTogether), a payment that totals
// follow starts a new page where they would not fit below it, so that no
// page begins with a total.
class TFormLoanASRpt {
public:
    explicit TFormLoanASRpt(std::unique_ptr<Query> rows, QHash<int, int> keptTogether = {});
    ~TFormLoanASRpt();
    TFormLoanASRpt(const TFormLoanASRpt&) = delete;
    TFormLoanASRpt& operator=(const TFormLoanASRpt&) = delete;

    TRpReport& Report() { return report_; }

    // Set at run time: "Vehicle:     " + caption, "Down Payment: " + amount,
    // "Loan Amount: " + amount, "Interest Rate: " + rate + "%".
    TRpLabel* LabelVehicle = nullptr;
    TRpLabel* LabelDownPymnt = nullptr;
    TRpLabel* LabelLoanAmount = nullptr;
    TRpLabel* LabelIntRate = nullptr;

private:
    void build();
    void keepWithTotals(const TRpCustomBand& line);

    std::unique_ptr<Query> rows_;
    std::unique_ptr<TRpQueryDataSet> dataSet_;
    QHash<int, int> keptTogether_;
    TRpReport report_;
};

} // namespace mobrivex
