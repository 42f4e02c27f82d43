#pragma once

#include "vehicles/printouts/report_layout.h"

#include <QString>

namespace mobrivex {

// What the loan, lease and business-use report forms add to the shared
// layout: Letter paper with half-inch margins all round, a centred bold
// italic heading, fields of their rows, bold captions and ruled lines.

inline constexpr PageMargins HalfInchMargins{12.7L, 12.7L, 12.7L, 12.7L};

// The heading centred across the page in bold italic.
TRpLabel& AddCentredHeading(TRpCustomBand& band, const QString& title);
// A field of the rows, right aligned unless the placement says otherwise.
TRpDBText& AddRowField(TRpCustomBand& band, TRpDataSet& rows, const QString& field,
                       const Placement& at, const QString& mask = {});
// A caption in bold.
TRpLabel& AddBoldLabel(TRpCustomBand& band, const QString& caption, const Placement& at);
// A horizontal line across the printable width.
TRpShape& AddRule(TRpCustomBand& band, long double top);

} // namespace mobrivex
