/*
 * Builds and sizes the record list views and reads their selection and keys. newRecordListView
 * sets up a single-row, read-only tree view and makes it the model's parent. fitRecordColumns then
 * sets each column's width from its heading and the model's width texts, and the total it returns
 * feeds widenToColumns, which sizes the list. selectedRecordKey and removeSelectedRecord work
 * through the model's KeyRole and removeRecord, and recordListKey maps Delete and plain Enter to
 * actions that the caller carries out.
 */
#include "platform/ui/record_list_view.h"

#include "platform/ui/record_list_model.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <cmath>

namespace mobrivex {

namespace {

// The width of the widest of the texts in the list's font.
int widestText(const QTreeView* list, const QStringList& texts) {
    // Fractional advances compare many texts exactly; the result is rounded up only once, so the
    // widest text is never cut.
    const QFontMetricsF font(list->font(), list);
    qreal widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, font.horizontalAdvance(text));
    // For example, a widest advance of 57.2 gives 58.
    return static_cast<int>(std::ceil(widest));
}

} // namespace

QTreeView* newRecordListView(QWidget* parent, const QString& name, RecordListModel* model,
                             std::function<void(int column)> onHeaderClick) {
    auto* list = new QTreeView(parent);
    list->setObjectName(name);
    // The view owns the model from here on, so the model is deleted along with it.
    model->setParent(list);
    list->setModel(model);
    // The model gives no children, so the view shows no tree decoration and allows no expanding.
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Uniform heights let the view size every row from one, which keeps long lists quick.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setSectionsMovable(false);
    // The view is the connection's context, so the connection ends with the view; an empty
    // callback makes header clicks do nothing.
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [onHeaderClick = std::move(onHeaderClick)](int column) {
                         if (onHeaderClick)
                             onHeaderClick(column);
                     });
    return list;
}

int fitRecordColumns(QTreeView* list) {
    // Assumes that the view's model is a RecordListModel, as newRecordListView sets it.
    const auto* model = static_cast<const RecordListModel*>(list->model());
    // Focus-frame margins on both sides plus a fixed allowance for cells; the heading's own margin
    // and a larger allowance for headings.
    const int itemMargin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int headerMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    const QFontMetrics headerFont = list->header()->fontMetrics();
    // An empty list is sized by its headings and least widths alone, without asking the model for
    // texts.
    const bool filled = model->rowCount() > 0;
    int total = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        // A hidden column takes no room; one that stretches takes what is left.
        if (list->isColumnHidden(column) ||
            list->header()->sectionResizeMode(column) == QHeaderView::Stretch)
            continue;
        const int heading =
            headerFont.horizontalAdvance(
                model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
            headerMargin;
        // A figure keeps two digits' room before it, so that it stands apart
        // from the figure ending at the right of the column before.
        const bool figure = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                                .value<Qt::Alignment>()
                                .testFlag(Qt::AlignRight);
        // Measured in the list's font, the one its figures are shown in.
        const int gap = figure ? list->fontMetrics().horizontalAdvance(QStringLiteral("00")) : 0;
        const int widest =
            filled ? widestText(list, model->widthTexts(column)) + itemMargin + gap : 0;
        // For example, a heading needing 80 and texts needing 90 with margins and gap, with a
        // least width of 0, give the column a width of 90.
        const int width = std::max({heading, widest, model->minimumWidth(column)});
        list->setColumnWidth(column, width);
        total += width;
    }
    return total;
}

void widenToColumns(QAbstractItemView* list, int columnsWidth) {
    // Leaves room for the frame on both sides and for one vertical scroll bar.
    int width = columnsWidth + 2 * list->frameWidth() +
                list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen* screen = list->screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    // Only ever raises the minimum, so a larger width set earlier is kept.
    if (width > list->minimumWidth())
        list->setMinimumWidth(width);
}

int selectedRecordKey(const QAbstractItemView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // With single selection there is at most one selected row; its key is read under KeyRole, as
    // the model's data gives it.
    return selected.isEmpty() ? -1 : selected.first().data(RecordListModel::KeyRole).toInt();
}

void removeSelectedRecord(QAbstractItemView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // Assumes a RecordListModel underneath; removing the row through the model updates the view as
    // well.
    if (!selected.isEmpty())
        static_cast<RecordListModel*>(list->model())->removeRecord(selected.first().row());
}

RecordListKeyAction recordListKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete)
        return RecordListKeyAction::Delete;
    // Keypad Enter carries KeypadModifier, which is masked off so that it counts as a plain Enter;
    // with any other modifier held, the key is left to the list.
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return RecordListKeyAction::Edit;
    return RecordListKeyAction::None;
}

} // namespace mobrivex
