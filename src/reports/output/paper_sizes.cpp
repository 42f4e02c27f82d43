/*
 * Maps paper sizes to their portrait millimetre dimensions and printer codes, and finds which
 * table size a Qt page size is. Table rows follow the enum from Letter on, so a size's row is its
 * enum value minus one; Default and Custom have no row.
 */
#include "reports/output/paper_sizes.h"

#include <QPageSize>
#include <QSizeF>
#include <array>
#include <cmath>

namespace mobrivex {

namespace {

// Custom's printer code is this value, not its place in the enum.
constexpr int CustomPaperCode = 256;

// Letter .. ESheet, in order.
constexpr std::array<TRpPaperDimensions, 26> paperTable = {{
    {215.9, 279.4}, {215.9, 279.4}, {279.4, 431.8}, {431.8, 279.4}, {215.9, 355.6}, {139.7, 215.9},
    {190.5, 254.0}, {297, 420},     {210, 297},     {210, 297},     {148, 210},     {250, 354},
    {182, 257},     {215.9, 330.2}, {215, 275},     {254, 355.6},   {279.4, 431.8}, {215.9, 279.0},
    {98.43, 225.4}, {104.8, 241.3}, {114.3, 263.5}, {101.6, 279.4}, {127, 292.1},   {100, 100},
    {100, 100},     {100, 100},
}};

} // namespace

std::optional<TRpPaperDimensions> PaperDimensions(TRpPaperSize size) {
    if (size == TRpPaperSize::Default || size == TRpPaperSize::Custom)
        return std::nullopt;
    return paperTable.at(static_cast<size_t>(size) - 1);
}

int PaperCode(TRpPaperSize size) {
    return size == TRpPaperSize::Custom ? CustomPaperCode : static_cast<int>(size);
}

TRpPaperSize PaperOfPageSize(const QPageSize& pageSize) {
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    // The first row that matches wins. A 210 × 297 mm page gives A4, never A4Small, and 215.9 ×
    // 279.4 mm gives Letter, never LetterSmall.
    for (int code = 1; code < static_cast<int>(TRpPaperSize::Custom); ++code) {
        const auto size = static_cast<TRpPaperSize>(code);
        const auto paper = PaperDimensions(size);
        if (std::fabs(paper->Width - mm.width()) < 0.5 &&
            std::fabs(paper->Length - mm.height()) < 0.5)
            return size;
    }
    return TRpPaperSize::Default;
}

} // namespace mobrivex
