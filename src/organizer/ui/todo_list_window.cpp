/*
 * Shows the to-do list as a modal dialog. Two combos filter the tasks by due-date range and by
 * category, and a grid lists the matching tasks, with Add, Edit and Delete offered as buttons and
 * as menu entries. FillTaskGrid reads the rows through ReadTaskRows, and showRows keeps ids_ in
 * step with the grid. ids_ therefore decides which grid rows hold an item, and so what Edit,
 * Delete, a double click and a tick click act on. Adding or editing goes through openTodoDialog,
 * which refills everything and then lets showSaved widen the filters until the saved item is
 * listed and selected. The constructor only builds widgets and blank rows; FormShow fills the
 * combo and the grid.
 */
#include "organizer/ui/todo_list_window.h"

#include "organizer/data/choice_lists.h"
#include "organizer/printouts/todo_report.h"
#include "organizer/ui/category_names_of.h"
#include "organizer/ui/choice_combos.h"
#include "organizer/ui/todo_dialog.h"
#include "platform/core/clock.h"
#include "platform/core/locale_provider.h"
#include "platform/core/scope_guard.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_model.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// These are indexes into the column list newTaskRows builds, so both must keep the same order.
enum Column { DoneColumn = 0, DueColumn = 1, DescriptionColumn = 2, CategoryColumn = 3 };

constexpr int GridLineWidth = 1;

// Draws a 16×16 green check mark on a transparent pixmap, antialiased with round caps. The three
// points trace a short stroke down and then a long stroke up.
QPixmap tickImage() {
    QPixmap tick(16, 16);
    tick.fill(Qt::transparent);
    QPainter painter(&tick);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return tick;
}

// The grid's cells, with the grid's lines between them. The done column shows
// a tick in place of its "yes". Rows are as high as the grid's rows were,
// with room for the tick and a margin about the text.
class TTaskCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Blanking the done column's text lets the base class draw only the background and selection;
    // paint then adds the tick in the text's place.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == DoneColumn)
            option->text.clear();
    }

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect cell = option.rect;
        // The tick appears only when the cell's text equals DoneText(true). The pixmap is static,
        // so it is built once on first use.
        if (index.column() == DoneColumn && index.data().toString() == DoneText(true)) {
            static const QPixmap tick = tickImage();
            painter->drawPixmap(cell.center() - QPoint(tick.width() / 2, tick.height() / 2), tick);
        }
        // The grid colour comes from the style's table hint, with the application style used when
        // the option has no widget.
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QColor line =
            QColor::fromRgba(uint(style->styleHint(QStyle::SH_Table_GridLineColor, &option)));
        // Only the right and bottom edges are drawn, so neighbouring cells share a single line.
        // save and restore keep the pen change from reaching later painting.
        painter->save();
        painter->setPen(line);
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height is the largest of the base hint, 20, and the font height plus 8. For example,
        // a 13-pixel font gives max(base, 20, 21) = 21.
        size.setHeight(std::max({size.height(), 20, option.fontMetrics.height() + 8}));
        return size;
    }
};

// The grid's cells, made only for the rows shown: a tick for a done item, its
// due date, its description (struck through when done) and its category.
// The rows past the listed items are empty.
RecordList<TaskRow>* newTaskRows() {
    using R = TaskRow;
    return new RecordList<R>(
        {{.title = QStringLiteral(" Done"),
          .text = [](const R& row) { return DoneText(row.done); }},
         {.title = QStringLiteral(" Due Date"),
          .text = [](const R& row) { return shortDateText(row.due); }},
         {.title = QStringLiteral("   Description"),
          .text = [](const R& row) { return TaskDescriptionText(row.description); },
          .struckOut = [](const R& row) { return row.done; }},
         {.title = QStringLiteral(" Category"), .text = [](const R& row) { return row.category; }}},
        [](const R& row) { return row.todoId; });
}

} // namespace

TTodoListForm::TTodoListForm(Database& db, int productMode, QWidget* parent)
    : TFormDialog(parent), db_(db), productMode_(productMode) {
    setObjectName(QStringLiteral("TodoListForm"));
    setWindowTitle(QStringLiteral("To-do's List"));
    buildForm();
}

void TTodoListForm::buildForm() {
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("PanelTop"));
    // The heading and the filters, and below them the buttons, Close at the
    // right: the panel fits a small screen without scrolling.
    auto* panelLayout = new QVBoxLayout(top);
    auto* topLayout = new QHBoxLayout;
    auto* buttonRow = new QHBoxLayout;
    panelLayout->addLayout(topLayout);
    panelLayout->addLayout(buttonRow);
    topLayout->addWidget(HeadingPicture(Artwork::ToDoList, palette().color(QPalette::Window)));
    topLayout->addWidget(HeadingTitle(QStringLiteral("To-Do List")));
    topLayout->addSpacing(16);

    // The combo's item index is the range code passed to ReadTaskRows, TimeRangeEndDate,
    // FillSvRept and ReportRangeCaption, so TimeRangeTexts must list the ranges in that code
    // order.
    CBTime = new QComboBox;
    CBTime->setObjectName(QStringLiteral("CBTime"));
    CBTime->addItems(TimeRangeTexts());
    CBTime->setCurrentIndex(RangeOneMonth);
    auto* timeLabel = new QLabel(QStringLiteral("D&ue date :"));
    timeLabel->setBuddy(CBTime);
    CBCategory = new QComboBox;
    CBCategory->setObjectName(QStringLiteral("CBCategory"));
    CBCategory->setMinimumContentsLength(20);
    auto* categoryLabel = new QLabel(QStringLiteral("Ca&tegory :"));
    categoryLabel->setBuddy(CBCategory);
    topLayout->addWidget(timeLabel);
    topLayout->addWidget(CBTime);
    topLayout->addSpacing(12);
    topLayout->addWidget(categoryLabel);
    topLayout->addWidget(CBCategory);
    topLayout->addStretch();

    BtnAdd = NamedButton(QStringLiteral("BtnAdd"), QStringLiteral("&Add..."));
    BtnEdit = NamedButton(QStringLiteral("BtnEdit"), QStringLiteral("Ed&it..."));
    BtnDelete = NamedButton(QStringLiteral("BtnDelete"), QStringLiteral("&Delete"));
    BtnClose = NamedButton(QStringLiteral("BtnClose"), QStringLiteral("&Close"));
    buttonRow->addStretch();
    buttonRow->addWidget(BtnAdd);
    buttonRow->addWidget(BtnEdit);
    buttonRow->addWidget(BtnDelete);
    buttonRow->addSpacing(24);
    buttonRow->addWidget(BtnClose);

    // Until FormShow fills the grid, it shows TaskGridStartRows − 1 blank rows; showRows later
    // sizes it by the same minus-one rule.
    rows_ = newTaskRows();
    rows_->setRows(QList<TaskRow>(TaskGridStartRows - 1));
    SGTasks = newRecordListView(this, QStringLiteral("SGTasks"), rows_, {});
    QHeaderView* header = SGTasks->header();
    header->setSectionsClickable(false); // the list keeps its one order
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    SGTasks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGTasks->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The view parents the delegate. The two filters let eventFilter see the Delete key on the
    // view and mouse presses on its viewport.
    SGTasks->setItemDelegate(new TTaskCellDelegate(SGTasks));
    SGTasks->installEventFilter(this);
    SGTasks->viewport()->installEventFilter(this);
    SGTasks->setColumnWidth(DoneColumn, 40);
    SGTasks->setColumnWidth(DueColumn, 100);
    SGTasks->setColumnWidth(CategoryColumn, 100);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->addWidget(top);
    layout->addWidget(SGTasks, 1);
    resize(760, 520);

    // currentIndexChanged also fires when code changes the index, which is why showSaved blocks
    // CBTime's signals. activated fires only on a user's choice, so FillTodoCategoryCombo's
    // setCurrentIndex does not refill the grid.
    connect(CBTime, &QComboBox::currentIndexChanged, this,
            [this] { guardSlot(this, &TTodoListForm::FillTaskGrid); });
    connect(CBCategory, &QComboBox::activated, this,
            [this] { guardSlot(this, &TTodoListForm::FillTaskGrid); });
    OnClick(BtnAdd, this, [this] { BtnAddClick(); });
    OnClick(BtnEdit, this, [this] { BtnEditClick(); });
    OnClick(BtnDelete, this, [this] { BtnDeleteClick(); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    // currentChanged also fires on keyboard moves, so the selection kind and the button states
    // follow the arrow keys as well as clicks.
    connect(SGTasks->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cell) { SGTasksSelectCell(cell.column()); });
    connect(SGTasks, &QAbstractItemView::clicked, this, [this](const QModelIndex& cell) {
        guardSlot(this, [=, this] { SGTasksClick(cell.row(), cell.column()); });
    });
    // A double click on the done column is ignored, so two quick tick clicks never open the dialog
    // as well.
    connect(SGTasks, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& cell) {
        if (cell.column() != DoneColumn)
            guardSlot(this, [=, this] { SGTasksDblClick(cell.row()); });
    });
    setTabOrder(CBTime, CBCategory);
    setTabOrder(CBCategory, BtnAdd);
    setTabOrder(BtnAdd, BtnEdit);
    setTabOrder(BtnEdit, BtnDelete);
    setTabOrder(BtnDelete, BtnClose);
    setTabOrder(BtnClose, SGTasks);
}

// MenuEdit and MenuDelete are kept so that updateButtons can enable them together with their
// buttons; Add, Print and Close stay enabled.
QMenuBar* TTodoListForm::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    AddMenuAction(file, QStringLiteral("Print1"), QStringLiteral("&Print"), this,
                  [this] { Print1Click(); });
    file->addSeparator();
    AddMenuAction(file, QStringLiteral("MenuClose"), QStringLiteral("&Close"), this,
                  [this] { accept(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    AddMenuAction(edit, QStringLiteral("MenuAdd"), QStringLiteral("&Add..."), this,
                  [this] { BtnAddClick(); });
    MenuEdit = AddMenuAction(edit, QStringLiteral("MenuEdit"), QStringLiteral("Ed&it..."), this,
                             [this] { BtnEditClick(); });
    MenuDelete = AddMenuAction(edit, QStringLiteral("MenuDelete"), QStringLiteral("De&lete"), this,
                               [this] { BtnDeleteClick(); });
    return bar;
}

// The order matters here. The category combo must be filled before FillTaskGrid reads
// categoryFilter and CategoryNamesOf from it, and the columns are sized once the grid holds its
// rows.
void TTodoListForm::FormShow() {
    FillTodoCategoryCombo();
    ApplyProductMode(*this, CBCategory, productMode_, QStringLiteral("Mobrivex To-do's List"),
                     QStringLiteral("Sanovex To-do's List"));
    FillTaskGrid();
    resizeColumns();
}

// Keeps the chosen category across a refill. The id read beforehand is looked up again afterwards,
// and if it is gone the All entry at index 0 is chosen. That entry carries id -1.
void TTodoListForm::FillTodoCategoryCombo() {
    const int chosen = categoryFilter();
    FillCategoryCombo(db_, CBCategory, BusinessCategoryList);
    CBCategory->insertItem(0, AllCategoriesText, -1);
    const int index = IndexOfComboID(CBCategory, chosen);
    CBCategory->setCurrentIndex(index >= 0 ? index : 0);
}

// This is the id stored with the current item. showSaved treats a negative id, as the All entry
// has, as no category filter.
int TTodoListForm::categoryFilter() const {
    return ComboItemID(CBCategory, CBCategory->currentIndex());
}

void TTodoListForm::FillTaskGrid() {
    Result<QList<TaskRow>> rows = ReadTaskRows(db_, CBTime->currentIndex(), categoryFilter(),
                                               Clock::today(), CategoryNamesOf(CBCategory));
    // On failure the grid keeps its earlier rows and ids_, so the two stay matched.
    if (!rows) {
        showFailure(rows.failure());
        return;
    }
    showRows(std::move(rows).value());
}

// The grid keeps its rows and its current cell; the rows past the listed
// items are empty.
void TTodoListForm::showRows(QList<TaskRow> rows) {
    // ids_ is built from the unpadded rows, so its size is the count of real items, and rowHasItem
    // rejects the padding rows.
    ids_.clear();
    ids_.reserve(rows.size());
    for (const TaskRow& row : std::as_const(rows))
        ids_ << row.todoId;
    // TaskGridRowCount derives the new count from the old count and the item count. The rows list
    // is then resized to one less than that, with blank TaskRows filling the space past the items.
    rowCount_ = TaskGridRowCount(rowCount_, int(rows.size()));
    rows.resize(rowCount_ - 1);
    // The current cell is saved before setRows and restored by row and column afterwards. The
    // cursor therefore keeps its grid position, which after a refill may hold a different item.
    const QModelIndex current = SGTasks->currentIndex();
    rows_->setRows(std::move(rows));
    if (current.isValid())
        SGTasks->setCurrentIndex(rows_->index(current.row(), current.column()));
    updateButtons();
}

// Blank padding rows and an invalid row of -1 both give false.
bool TTodoListForm::rowHasItem(int row) const {
    return row >= 0 && row < ids_.size();
}

// 0 stands for no item; BtnEditClick and BtnDeleteClick test for it.
int TTodoListForm::currentTodoId() const {
    const int row = SGTasks->currentIndex().row();
    return rowHasItem(row) ? ids_.at(row) : 0;
}

void TTodoListForm::updateButtons() {
    const bool onItem = rowHasItem(SGTasks->currentIndex().row());
    BtnEdit->setEnabled(onItem);
    BtnDelete->setEnabled(onItem);
    MenuEdit->setEnabled(onItem);
    MenuDelete->setEnabled(onItem);
}

// The tick cell is selected alone; any other cell selects its row.
void TTodoListForm::selectCellsOf(int column) {
    // The done column uses single-cell selection so that a tick click highlights only that cell.
    // The focus frame follows the same kind of selection.
    const bool wholeRow = column != DoneColumn;
    SGTasks->setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows
                                           : QAbstractItemView::SelectItems);
    SGTasks->setAllColumnsShowFocus(wholeRow);
}

void TTodoListForm::SGTasksSelectCell(int column) {
    selectCellsOf(column);
    updateButtons();
}

// Only a click in the done column acts. For a real item, the database is toggled first, and only
// on success does the grid row flip its own done flag, without a full reread. The reminder is
// shown even on a blank row.
void TTodoListForm::SGTasksClick(int row, int column) {
    if (column != DoneColumn)
        return;
    if (rowHasItem(row)) {
        const Result<> toggled = ToggleTodoDone(db_, ids_.at(row));
        if (!toggled) {
            showFailure(toggled.failure());
            return;
        }
        TaskRow item = rows_->row(row);
        item.done = !item.done;
        rows_->setRow(row, std::move(item));
    }
    showWarning(QStringLiteral("Please remember to update your latest data from the related "
                               "dialog box."));
}

// A double click on a blank row adds a new item; on a listed row it edits that item.
void TTodoListForm::SGTasksDblClick(int row) {
    if (rowHasItem(row))
        BtnEditClick();
    else
        BtnAddClick();
}

// The dialog is built under the wait cursor, which ends before exec. After a save, both the combo
// and the grid are refilled so they show whatever the dialog stored.
void TTodoListForm::openTodoDialog(int todoId) {
    std::unique_ptr<TDlgATodoForm> dialog;
    {
        WaitCursor wait;
        dialog = std::make_unique<TDlgATodoForm>(db_, todoId, this);
    }
    dialog->exec();
    if (dialog->Cancelled())
        return;
    FillTodoCategoryCombo();
    FillTaskGrid();
    showSaved(dialog->TodoId());
}

// The item just saved is listed and selected: when the range or the category
// shown leaves it out, they turn to ones that take it in.
void TTodoListForm::showSaved(int todoId) {
    // Runs only when the saved item is outside the current filters. A null read, meaning the item
    // is gone, leaves the grid as it is.
    if (!ids_.contains(todoId)) {
        const auto item = ReadTodoItem(db_, todoId);
        if (!item) {
            showFailure(item.failure());
            return;
        }
        if (!item.value())
            return;
        // Blocking CBTime stops the range change from refilling the grid before the category is
        // also set; one FillTaskGrid follows. The range changes only when the due date is past or
        // beyond the range's end. For example, an item due in 60 days under a one-month range
        // moves the combo to TimeRangeShowing(due, today).
        const QSignalBlocker quiet(CBTime);
        const QDate today = Clock::today();
        if (item.value()->due > TimeRangeEndDate(CBTime->currentIndex(), today) ||
            item.value()->due < today)
            CBTime->setCurrentIndex(TimeRangeShowing(item.value()->due, today));
        const int category = categoryFilter();
        // A negative filter (All) already includes the item. Otherwise the combo switches to the
        // item's category, or to All at index 0 when that category is negative or missing from the
        // combo.
        if (category >= 0 && category != item.value()->categoryNo) {
            const int own = IndexOfComboID(CBCategory, item.value()->categoryNo);
            CBCategory->setCurrentIndex(item.value()->categoryNo >= 0 && own >= 0 ? own : 0);
        }
        FillTaskGrid();
    }
    // If the item is still not listed, the selection stays as it was. Making the description cell
    // current fires currentChanged, which selects the whole row.
    const int row = int(ids_.indexOf(todoId));
    if (row < 0)
        return;
    SGTasks->setCurrentIndex(rows_->index(row, DescriptionColumn));
    SGTasks->scrollTo(SGTasks->currentIndex());
}

void TTodoListForm::BtnAddClick() {
    openTodoDialog(0);
}

void TTodoListForm::BtnEditClick() {
    // With no real item, Edit warns and moves focus back to the grid.
    if (currentTodoId() == 0) {
        showWarning(QStringLiteral("Please Select one item to edit."));
        SGTasks->setFocus();
        return;
    }
    openTodoDialog(currentTodoId());
}

void TTodoListForm::BtnDeleteClick() {
    const int id = currentTodoId();
    if (id == 0) {
        showWarning(QStringLiteral("Please select one item in the table to delete."));
        return;
    }
    // A failed delete is reported, but the grid is reread anyway, so it matches what the database
    // holds.
    if (!askYesNo(QStringLiteral("Are you sure you want to delete this item?")))
        return;
    const Result<> deleted = DeleteTodo(db_, id);
    if (!deleted)
        showFailure(deleted.failure());
    FillTaskGrid();
}

void TTodoListForm::Print1Click() {
    const QDate today = Clock::today();
    const int range = CBTime->currentIndex();
    // A household's whole list may take a moment to gather.
    const Result<int> filled = [&] {
        const WaitCursor wait;
        return FillSvRept(db_, range, categoryFilter(), today, CategoryNamesOf(CBCategory));
    }();
    if (!filled) {
        showFailure(filled.failure());
        return;
    }
    // The preview runs its own window; the main window's handler stays off
    // meanwhile and this window takes no input.
    const bool attached = AppMessageAttached();
    DetachAppMessage();
    setEnabled(false);
    // Whichever way ShowTodoReport returns, this restores the message handler only if it was
    // attached before, and re-enables the window.
    const ScopeExit restore([this, attached] {
        if (attached)
            AttachAppMessage();
        setEnabled(true);
    });
    // The caption is built from the same range and today that filled the report, so the heading
    // matches the data.
    const Result<> shown = ShowTodoReport(db_, ReportRangeCaption(range, today), true);
    if (!shown)
        showFailure(shown.failure());
}

void TTodoListForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    resizeColumns();
}

void TTodoListForm::resizeColumns() {
    // The rule keeps 22 pixels of the grid for its scroll bar and frame; the
    // viewport already leaves them out, so it counts as the grid less those.
    const TaskColumnWidths widths =
        TaskGridColumnWidths(SGTasks->viewport()->width() + 22, GridLineWidth);
    SGTasks->setColumnWidth(DoneColumn, widths.done);
    SGTasks->setColumnWidth(DueColumn, widths.due);
    // The description column never becomes narrower than 40 pixels, even in a very small window.
    SGTasks->setColumnWidth(DescriptionColumn, std::max(40, widths.description));
    SGTasks->setColumnWidth(CategoryColumn, widths.category);
}

// The Delete key on the grid deletes the current item and is consumed, so the view never receives
// it.
bool TTodoListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGTasks && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        guardSlot(this, [this] { BtnDeleteClick(); });
        return true;
    }
    // A press selects as its cell's column asks, so the kind of selection is
    // set before the list selects.
    if (watched == SGTasks->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex cell =
            SGTasks->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (cell.isValid())
            selectCellsOf(cell.column());
    }
    return QDialog::eventFilter(watched, event);
}

// Product mode 0 is passed. The unique_ptr destroys the form when exec returns.
void ShowTodoList(Database& db, QWidget* parent) {
    std::unique_ptr<TTodoListForm> form;
    {
        WaitCursor wait;
        form = std::make_unique<TTodoListForm>(db, 0, parent);
    }
    form->exec();
}

} // namespace mobrivex
