/*
 * Lets the user choose which address book fields are displayed and in what order. The constructor
 * loads a FieldSelection from the database into selection_. Two multi-select lists show its
 * unselected and selected fields. Each move button edits selection_ and then refills both lists
 * from it. OK saves the ids of the selected fields and closes; Cancel closes without saving.
 */
#include "organizer/ui/select_fields_dialog.h"

#include "organizer/ui/form_parts.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Row indexes in ascending order, for passing to select, unselect and the move checks.
QList<int> selectedRows(const QListWidget* list) {
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows << row;
    return rows;
}

void fill(QListWidget* list, const QList<FieldChoice>& choices) {
    list->clear();
    for (const FieldChoice& choice : choices) {
        auto* item = new QListWidgetItem(choice.field, list);
        // Each item keeps its field's selectId under Qt::UserRole.
        item->setData(Qt::UserRole, choice.selectId);
    }
}

} // namespace

TDlgSelectFields::TDlgSelectFields(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgSelectFields"));
    setWindowTitle(QStringLiteral("Select Fields to Display"));
    buildForm();
    // If loading fails, the failure is shown and selection_ keeps its default contents; the dialog
    // still opens.
    const auto loaded = LoadFieldSelection(db_);
    if (loaded)
        selection_ = loaded.value();
    else
        showFailure(loaded.failure());
    showSelection();
}

void TDlgSelectFields::buildForm() {
    const auto list = [](const QString& name) {
        auto* l = new QListWidget;
        l->setObjectName(name);
        // Extended selection lets several fields move across in one click.
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 24);
        return l;
    };
    UnSelectedLB = list(QStringLiteral("UnSelectedLB"));
    SelectedLB = list(QStringLiteral("SelectedLB"));

    QPushButton* right = NamedButton(QStringLiteral("BtnMoveRight"), QStringLiteral(">>"));
    QPushButton* left = NamedButton(QStringLiteral("BtnMoveLeft"), QStringLiteral("<<"));
    QPushButton* up = NamedButton(QStringLiteral("BtnMoveUp"), QStringLiteral("Move Up"));
    QPushButton* down = NamedButton(QStringLiteral("BtnMoveDown"), QStringLiteral("Move Down"));
    QPushButton* ok = NamedButton(QStringLiteral("OKBtn"), QStringLiteral("OK"));
    QPushButton* cancel = NamedButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"));
    makeDialogDefault(ok);

    auto* unselectedLabel = new QLabel(QStringLiteral("&Unselected fields:"));
    unselectedLabel->setBuddy(UnSelectedLB);
    auto* selectedLabel = new QLabel(QStringLiteral("Display fields in this &order:"));
    selectedLabel->setBuddy(SelectedLB);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(right);
    moves->addWidget(left);
    moves->addStretch();
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(unselectedLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(UnSelectedLB, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(SelectedLB, 1, 2);
    grid->addLayout(order, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    OnClick(right, this, [this] { MoveRightClick(); });
    OnClick(left, this, [this] { MoveLeftClick(); });
    OnClick(up, this, [this] { MoveUpClick(); });
    OnClick(down, this, [this] { MoveDownClick(); });
    OnClick(ok, this, [this] { OKBtnClick(); });
    // Cancel rejects without touching the stored selection.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(UnSelectedLB, right);
    setTabOrder(right, left);
    setTabOrder(left, SelectedLB);
    setTabOrder(SelectedLB, up);
    setTabOrder(up, down);
    setTabOrder(down, ok);
    setTabOrder(ok, cancel);
}

// Refilling drops every selection. Only the given rows of SelectedLB are selected again, and rows
// out of range are skipped because item returns nullptr.
void TDlgSelectFields::showSelection(const QList<int>& selectedRows) {
    fill(UnSelectedLB, selection_.unselected());
    fill(SelectedLB, selection_.selected());
    for (int row : selectedRows)
        if (QListWidgetItem* item = SelectedLB->item(row))
            item->setSelected(true);
}

void TDlgSelectFields::MoveRightClick() {
    selection_.select(selectedRows(UnSelectedLB));
    showSelection();
}

void TDlgSelectFields::MoveLeftClick() {
    selection_.unselect(selectedRows(SelectedLB));
    showSelection();
}

// Returns a row only when exactly one selected field is selected. Zero or several selected fields
// give a warning and -1.
int TDlgSelectFields::singleSelectedRow() {
    const QList<int> rows = selectedRows(SelectedLB);
    if (rows.size() == 1)
        return rows.first();
    showWarning(QStringLiteral("Please select one item to move."));
    return -1;
}

void TDlgSelectFields::MoveUpClick() {
    const int row = singleSelectedRow();
    // The moved field stays selected at its new row; for example, row 2 moved up leaves row 1
    // selected. If moveUp reports no move, the row stays selected where it was.
    if (row >= 0)
        showSelection({selection_.moveUp(row) ? row - 1 : row});
}

void TDlgSelectFields::MoveDownClick() {
    const int row = singleSelectedRow();
    if (row >= 0)
        showSelection({selection_.moveDown(row) ? row + 1 : row});
}

void TDlgSelectFields::OKBtnClick() {
    // A failed save is reported, and the dialog still closes as accepted.
    const Result<> saved = SaveFieldSelection(db_, selection_.selectedIds());
    if (!saved)
        showFailure(saved.failure());
    accept();
}

} // namespace mobrivex
