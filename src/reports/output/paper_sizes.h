#pragma once

#include <optional>

class QPageSize;

namespace mobrivex {

// Paper sizes in the order of their printer codes (Default 0 ... ESheet 26;
// Custom is the user-defined code 256).
enum class TRpPaperSize {
    Default,
    Letter,
    LetterSmall,
    Tabloid,
    Ledger,
    Legal,
    Statement,
    Executive,
    A3,
    A4,
    A4Small,
    A5,
    B4,
    B5,
    Folio,
    Quarto,
    rp10X14,
    rp11X17,
    Note,
    Env9,
    Env10,
    Env11,
    Env12,
    Env14,
    CSheet,
    DSheet,
    ESheet,
    Custom
};

// Portrait width and length in millimetres.
struct TRpPaperDimensions {
    double Width;
    double Length;
};

// The paper table; Default and Custom have no row.
std::optional<TRpPaperDimensions> PaperDimensions(TRpPaperSize size);
// The printer's paper code of a size.
int PaperCode(TRpPaperSize size);
// The size of the table that this page size is (within half a millimetre);
// Default when it is none of them.
TRpPaperSize PaperOfPageSize(const QPageSize& pageSize);

} // namespace mobrivex
