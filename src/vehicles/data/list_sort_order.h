#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mobrivex {

// How a record list is sorted: the sort column and one direction per column.
// A list keeps one for the whole run of the program; its dialog starts on the
// first column each time it opens, while the directions stay as they were.
class ListSortOrder {
public:
    // Columns by their table column names; the first starts ascending, the
    // others descending, so the first click on one sorts it ascending. Text
    // columns sort without regard to case.
    explicit ListSortOrder(QStringList columns, QStringList textColumns = {});

    int column() const { return column_; }
    void setColumn(int column);
    bool descending(int column) const { return descending_.at(column); }
    // A click on a column header: its direction flips and it becomes the sort column.
    void clicked(int column);

    // "ORDER BY <column> ASC|DESC, <key>": the key keeps equal values in the
    // order they were added.
    QString orderBy(const QString& keyColumn) const;

private:
    QStringList columns_;
    QStringList textColumns_;
    QList<bool> descending_;
    int column_ = 0;
};

} // namespace mobrivex
