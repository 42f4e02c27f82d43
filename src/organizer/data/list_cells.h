#pragma once

#include "shell/data/shared_stores.h"

#include <QString>
#include <QStringList>

namespace mobrivex {

// A memo as a list's cell shows it: the two pieces ListToText cuts it into
// for the width, one after the other, with the blank at the cut kept.
inline QString ListCellText(const QStringList& lines, int width) {
    const TextLines pieces = ListToText(lines, width);
    if (pieces.rest.isEmpty())
        return pieces.first;
    return pieces.first + QLatin1Char(' ') + pieces.rest;
}

} // namespace mobrivex
