#pragma once

#include <QString>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QTreeView;
class QWidget;

namespace mobrivex {

class RecordListModel;

// A read-only list of records in report view over the model, one row
// selected at a time. Clicks on a column heading go to onHeaderClick.
QTreeView* newRecordListView(QWidget* parent, const QString& name, RecordListModel* model,
                             std::function<void(int column)> onHeaderClick);
// Each column as wide as its heading and the widest of its texts (one text
// per shape, as the model gives them), measured with the font metrics of the
// heading row and of the list (asking the view would lay out every row), a
// right-aligned column (figures) with two digits' room more, so that its
// widest figure stands apart from the one before it, and at least its least
// width; a column that stretches is left to its stretch.
// Gives the width of the columns sized side by side.
int fitRecordColumns(QTreeView* list);
// Widens the list to show columns of that width side by side, within the
// screen; it never narrows.
void widenToColumns(QAbstractItemView* list, int columnsWidth);
// The key of the selected row; -1 with none.
int selectedRecordKey(const QAbstractItemView* list);
// Removes the selected row from a list over a RecordListModel.
void removeSelectedRecord(QAbstractItemView* list);

// What a key pressed in a record list asks for: Delete deletes the selected
// record and Enter edits it, as a double click does; other keys are the list's.
enum class RecordListKeyAction { None, Edit, Delete };
RecordListKeyAction recordListKey(const QKeyEvent& event);

} // namespace mobrivex
