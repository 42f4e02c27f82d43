#pragma once

#include "platform/core/locale_provider.h"
#include "platform/core/money.h"
#include "platform/ui/record_list_model.h"

namespace mobrivex {

// The columns most record lists are made of, each reading its value from the
// row with `get`: dates, amounts and numbers in the locale's formats.

constexpr Qt::Alignment LeftAligned = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment RightAligned = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;

// A date in the short date format; empty for no date.
template <typename Row, typename Get>
ListColumn<Row> dateColumn(const QString& title, Get get, Qt::Alignment alignment = LeftAligned) {
    return {title,     [get](const Row& row) { return shortDateText(get(row)); },
            alignment, [get](const Row& row) { return dateShape(get(row)); },
            0,         WidestDateShape};
}

// An amount in the currency format with two decimals.
template <typename Row, typename Get> ListColumn<Row> moneyColumn(const QString& title, Get get) {
    return {title, [get](const Row& row) { return currencyText(get(row)); }, RightAligned,
            [get](const Row& row) { return numberShape(get(row).roundedToCents().units()); }};
}

// A whole number with thousand groups.
template <typename Row, typename Get>
ListColumn<Row> groupedNumberColumn(const QString& title, Get get) {
    return {title, [get](const Row& row) { return groupedNumberText(get(row)); }, RightAligned,
            [get](const Row& row) { return numberShape(get(row)); }};
}

// Free text as it is kept.
template <typename Row, typename Get>
ListColumn<Row> textColumn(const QString& title, Get get, Qt::Alignment alignment = LeftAligned) {
    return {title, [get](const Row& row) { return QString(get(row)); }, alignment};
}

} // namespace mobrivex
