#pragma once

#include <QString>

namespace mobrivex {

// Band types, in the order the report keeps them.
enum class TRpBandType {
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbColumnHeader,
    rbOverlay,
    rbChild
};

// "PageHeaderBand" and the like: the stem of a new band's name.
QString BandTypeName(TRpBandType type);

} // namespace mobrivex
