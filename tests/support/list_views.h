#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QTreeView;

namespace mobrivex::test {

// A record list as its user sees it, whatever view shows it.

// The texts of one column, top to bottom.
QStringList columnTexts(const QAbstractItemView& list, int column);
// The texts of one row, left to right.
QStringList rowTexts(const QAbstractItemView& list, int row);
int rowCount(const QAbstractItemView& list);
// Makes the row current and selected, as a click on it does.
void selectRow(QAbstractItemView& list, int row);
// The headings, left to right.
QStringList headings(const QTreeView& list);
// A click on a column's heading.
void clickHeading(QTreeView& list, int column);

} // namespace mobrivex::test
