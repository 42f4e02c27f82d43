/*
 * Reads a record list through its view's model, top-level rows only, and drives it through the
 * view: selecting a row by making its first cell current, and sorting by a real mouse click on the
 * header.
 */
#include "list_views.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace mobrivex::test {

// Texts come straight from the model's display role, in the model's row order; a column the model
// lacks gives empty strings.
QStringList columnTexts(const QAbstractItemView& list, int column) {
    QStringList texts;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

QStringList rowTexts(const QAbstractItemView& list, int row) {
    QStringList texts;
    const QAbstractItemModel* model = list.model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

int rowCount(const QAbstractItemView& list) {
    return list.model()->rowCount();
}

void selectRow(QAbstractItemView& list, int row) {
    list.setCurrentIndex(list.model()->index(row, 0));
}

QStringList headings(const QTreeView& list) {
    QStringList texts;
    const QAbstractItemModel* model = list.model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return texts;
}

void clickHeading(QTreeView& list, int column) {
    QHeaderView* header = list.header();
    // Clicks five pixels inside the section's left edge, halfway down the header, so the click
    // lands in that section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

} // namespace mobrivex::test
