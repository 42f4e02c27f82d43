#pragma once

#include "fake_dataset.h"
#include "reports/engine/report.h"

#include <memory>

namespace mobrivex::test {

// Rows of the sample report: Number (1 ..), Name "Item n", Amount n × 1.25
// and a Date counting days from 2024-01-01.
std::unique_ptr<FakeDataSet> SampleRows(int count);

// A list of the rows on Letter paper in millimetres: a title, a page header
// with the column captions, one line per row (number "#,0", name, date,
// amount "$,0.00"), a page footer with the page number and a summary with
// the count and the total.
void BuildSampleReport(TRpReport& report, TRpDataSet& rows);

} // namespace mobrivex::test
