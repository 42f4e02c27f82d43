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
ListColumn<Row> DateColumn(const QString& title, Get get, Qt::Alignment alignment = LeftAligned) {
    return {title,     [get](const Row& row) { return ShortDateText(get(row)); },
            alignment, [get](const Row& row) { return DateShape(get(row)); },
            0,         WidestDateShape};
}

// An amount in the currency format with two decimals.
template <typename Row, typename Get> ListColumn<Row> MoneyColumn(const QString& title, Get get) {
    return {title, [get](const Row& row) { return CurrencyText(get(row)); }, RightAligned,
            [get](const Row& row) { return NumberShape(get(row).roundedToCents().units()); }};
}

// A whole number with thousand groups.
template <typename Row, typename Get>
ListColumn<Row> GroupedNumberColumn(const QString& title, Get get) {
    return {title, [get](const Row& row) { return GroupedNumberText(get(row)); }, RightAligned,
            [get](const Row& row) { return NumberShape(get(row)); }};
}

// Free text as it is kept.
template <typename Row, typename Get>
ListColumn<Row> TextColumn(const QString& title, Get get, Qt::Alignment alignment = LeftAligned) {
    return {title, [get](const Row& row) { return QString(get(row)); }, alignment};
}

} // namespace mobrivex
