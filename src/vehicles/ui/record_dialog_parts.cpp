#include "vehicles/ui/record_dialog_parts.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/message_dialogs.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>

namespace mobrivex {

namespace {

constexpr int KeyRole = Qt::UserRole;
const char* const RightColumns = "rightColumns";
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QToolButton* NewRefreshButton(QWidget* parent, const QString& name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("Refresh"));
    button->setIcon(button->style()->standardIcon(QStyle::SP_BrowserReload));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

TMoneyEdit* NewMoneyEdit(QWidget* parent, const QString& name) {
    auto* edit = new TMoneyEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Room for "$9,999,999.99".
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("$9,999,999.99")) +
                          16);
    return edit;
}

Money MoneyOf(const TMoneyEdit& edit) {
    return Money::fromDouble(edit.GetValue()).roundedToCents();
}

void ShowMoney(TMoneyEdit& edit, Money amount) {
    edit.SetValue(amount.toDouble());
}

TFldSimpleField* NewDecimalField(QWidget* parent, const QString& name, int decimals,
                                 int maxLength) {
    auto* field = new TFldSimpleField(parent);
    field->setObjectName(name);
    field->SetDataType(sftReal);
    field->SetDecimalPlaces(decimals);
    field->SetMaxLength(maxLength);
    field->SetSoftValidation(true);
    field->ClearWindowText();
    return field;
}

DecimalEntry ReadDecimalEntry(TFldSimpleField& field) {
    if (field.IsEmpty())
        return {};
    const double value = field.GetAsFloat();
    return {value, field.LastError() == 0};
}

TFldSimpleField* NewTextField(QWidget* parent, const QString& name, int maxLength) {
    auto* field = new TFldSimpleField(parent);
    field->setObjectName(name);
    field->SetDataType(sftString);
    field->SetMaxLength(maxLength);
    return field;
}

TFldCustomNumericField* NewResultField(QWidget* parent, const QString& name, const QString& mask,
                                       bool real) {
    auto* field = new TFldNumericField(parent);
    field->setObjectName(name);
    field->SetDataType(real ? nftReal : nftLongInt);
    field->SetPictureMask(mask);
    field->SetReadOnly(true);
    field->SetUninitialized(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

QLabel* NewPageTitle(QWidget* parent, const QString& text) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("LabelPageTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    return title;
}

QTreeWidget* NewRecordList(QWidget* parent, const QString& name, const QStringList& columns,
                           std::function<void(int column)> onHeaderClick) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setSectionsMovable(false);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [onHeaderClick = std::move(onHeaderClick)](int column) {
                         if (onHeaderClick)
                             onHeaderClick(column);
                     });
    return list;
}

void AlignColumnsRight(QTreeWidget* list, const QList<int>& columns) {
    QVariantList kept;
    for (int column : columns) {
        list->headerItem()->setTextAlignment(column, Right);
        kept << column;
    }
    list->setProperty(RightColumns, kept);
}

namespace {

// The width a column needs: its heading's, or its widest text's, measured
// straight from the fonts (asking the view would lay out every row's text).
void fitColumns(QTreeWidget* list, const QList<RecordRowTexts>& rows) {
    const QFontMetrics itemFont = list->fontMetrics();
    const QFontMetrics headerFont = list->header()->fontMetrics();
    const int itemMargin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int headerMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column))
            continue;
        int width = headerFont.horizontalAdvance(list->headerItem()->text(column)) + headerMargin;
        for (const RecordRowTexts& row : rows) {
            if (column < row.texts.size())
                width =
                    std::max(width, itemFont.horizontalAdvance(row.texts.at(column)) + itemMargin);
        }
        list->setColumnWidth(column, width);
    }
}

} // namespace

void ShowRecordRows(QTreeWidget* list, const QList<RecordRowTexts>& rows) {
    list->clear();
    const QVariantList right = list->property(RightColumns).toList();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const RecordRowTexts& row : rows) {
        auto* item = new QTreeWidgetItem(row.texts);
        item->setData(0, KeyRole, row.key);
        for (const QVariant& column : right)
            item->setTextAlignment(column.toInt(), Right);
        items << item;
    }
    list->addTopLevelItems(items);
    fitColumns(list, rows);
}

int SelectedRecordKey(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, KeyRole).toInt();
}

void RemoveSelectedRow(QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

void RefuseEntry(QWidget* field, const QString& message) {
    showWarning(message);
    if (field)
        field->setFocus();
}

} // namespace mobrivex
