#pragma once

#include "entryfields/core/character_sets.h"

#include <QChar>
#include <QString>

namespace mobrivex {

class TFldIntlSup;

// What a mask position is: a literal that stays as it stands, a position the
// user types into, or a '$' or ',' position that formatting fills.
enum class FldPosition : unsigned char { Literal = 0, Editable = 1, Special = 2 };

bool IsEditableMaskChar(QChar maskChar);
bool IsSpecialMaskChar(QChar maskChar);
FldPosition PositionOf(QChar maskChar);

// The case rule of a mask character (the user rule for '1' .. '8').
QChar ApplyMaskCase(QChar maskChar, QChar c, QChar previous, const TFldUserData& userData);

// Whether c may stand at a position of maskChar; with applyCase the case rule
// is applied first (previous is the text's character before the position)
// and c receives the converted character. A mask character below '#' or above
// 'y' that is no mask character takes anything; other literals take nothing.
bool CharIsOkForMask(QChar& c, QChar maskChar, QChar previous, bool applyCase,
                     const TFldUserData& userData, const TFldIntlSup& intl);

} // namespace mobrivex
