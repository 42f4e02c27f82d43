#pragma once

#include "pdf_output.h"
#include "reports/engine/bands.h"
#include "reports/engine/printables.h"
#include "reports/engine/report.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace mobrivex::test {

// A report in Native units on a custom page of the given size (tenths of
// a millimetre) with margins of 100 all round.
void SetUpPage(TRpReport& report, int width, int length);
// A band on the report showing its caption in a label at its top left.
TRpBand& AddLabelBand(TRpReport& report, TRpBandType type, int height, const QString& caption);
// A label showing a field of the dataset.
TRpDBText& AddField(TRpCustomBand& band, TRpDataSet& dataSet, const QString& field, int left = 0);

// The text runs of a run of the report, as a recording canvas dumps them.
QString RecordRun(TRpReport& report);
// The pages of a preview run, taken when the run is finished.
std::vector<std::unique_ptr<TRpMetafile>> PreparedPages(TRpReport& report);

// Compares the dump with tests/reports/runs/<name>.txt; with the variable
// MOBRIVEX_UPDATE_RUNS set the file is written instead.
::testing::AssertionResult MatchesRun(const QString& dump, const QString& name);

} // namespace mobrivex::test
