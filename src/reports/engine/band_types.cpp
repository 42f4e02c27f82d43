/*
 * Maps a band type to its name stem by indexing a table with the enum's value, so the table must
 * follow the enum's order; at() throws on an out-of-range value.
 */
#include "reports/engine/band_types.h"

#include <array>

namespace mobrivex {

namespace {

constexpr int BandTypeCount = static_cast<int>(TRpBandType::rbChild) + 1;

const std::array<const char*, BandTypeCount> bandNames = {
    "TitleBand",        "PageHeaderBand",  "DetailBand",      "PageFooterBand",
    "SummaryBand",      "GroupHeaderBand", "GroupFooterBand", "SubDetailBand",
    "ColumnHeaderBand", "OverlayBand",     "ChildBand"};

} // namespace

QString BandTypeName(TRpBandType type) {
    return QString::fromLatin1(bandNames.at(static_cast<size_t>(type)));
}

} // namespace mobrivex
