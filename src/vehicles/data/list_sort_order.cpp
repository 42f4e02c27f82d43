/*
 * Keeps a list's sort column and one direction per column, and builds its ORDER BY clause from
 * them. The constructor starts column 0 ascending and the rest descending. A header click flips
 * that column's direction and selects it, and orderBy quotes both the column and the key.
 */
#include "vehicles/data/list_sort_order.h"

#include "platform/core/database.h"

namespace mobrivex {

ListSortOrder::ListSortOrder(QStringList columns, QStringList textColumns)
    : columns_(std::move(columns)), textColumns_(std::move(textColumns)) {
    for (int i = 0; i < columns_.size(); ++i)
        descending_ << (i != 0);
}

void ListSortOrder::setColumn(int column) {
    if (column >= 0 && column < columns_.size())
        column_ = column;
}

// An out-of-range column is ignored, as in setColumn, so it changes neither a direction nor the
// selection.
void ListSortOrder::clicked(int column) {
    if (column < 0 || column >= columns_.size())
        return;
    descending_[column] = !descending_[column];
    column_ = column;
}

QString ListSortOrder::orderBy(const QString& keyColumn) const {
    const QString& column = columns_.at(column_);
    return QStringLiteral("ORDER BY %1%2 %3, %4")
        .arg(quotedIdentifier(column),
             textColumns_.contains(column) ? QStringLiteral(" COLLATE NOCASE") : QString(),
             descending_.at(column_) ? QStringLiteral("DESC") : QStringLiteral("ASC"),
             quotedIdentifier(keyColumn));
}

} // namespace mobrivex
