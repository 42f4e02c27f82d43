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
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/ui/main_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

enum Column { DoneColumn = 0, DueColumn = 1, DescriptionColumn = 2, CategoryColumn = 3 };

const QString AllCategories = QStringLiteral("All Categories");

QPixmap tickImage() {
    QPixmap tick(16, 16);
    tick.fill(Qt::transparent);
    QPainter painter(&tick);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return tick;
}

// The done column shows a tick in place of its "yes".
class TTickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.clear();
    }

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data().toString() == DoneText(true)) {
            static const QPixmap tick = tickImage();
            const QRect cell = option.rect;
            painter->drawPixmap(cell.center() - QPoint(tick.width() / 2, tick.height() / 2), tick);
        }
    }
};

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

    SGTasks = new QTableWidget(TaskGridStartRows - 1, 4);
    SGTasks->setObjectName(QStringLiteral("SGTasks"));
    SGTasks->setHorizontalHeaderLabels({QStringLiteral(" Done"), QStringLiteral(" Due Date"),
                                        QStringLiteral("   Description"),
                                        QStringLiteral(" Category")});
    SGTasks->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SGTasks->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGTasks->verticalHeader()->hide();
    SGTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGTasks->setSelectionMode(QAbstractItemView::SingleSelection);
    SGTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGTasks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGTasks->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    SGTasks->verticalHeader()->setDefaultSectionSize(
        std::max(20, QFontMetrics(SGTasks->font()).height() + 8));
    SGTasks->setItemDelegateForColumn(DoneColumn, new TTickDelegate(SGTasks));
    SGTasks->installEventFilter(this);
    SGTasks->setColumnWidth(DoneColumn, 40);
    SGTasks->setColumnWidth(DueColumn, 100);
    SGTasks->setColumnWidth(CategoryColumn, 100);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->addWidget(top);
    layout->addWidget(SGTasks, 1);
    resize(760, 520);

    connect(CBTime, &QComboBox::currentIndexChanged, this,
            [this] { guardSlot(this, &TTodoListForm::FillTaskGrid); });
    connect(CBCategory, &QComboBox::activated, this,
            [this] { guardSlot(this, &TTodoListForm::FillTaskGrid); });
    OnClick(BtnAdd, this, [this] { BtnAddClick(); });
    OnClick(BtnEdit, this, [this] { BtnEditClick(); });
    OnClick(BtnDelete, this, [this] { BtnDeleteClick(); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(SGTasks, &QTableWidget::currentCellChanged, this,
            [this](int, int column) { SGTasksSelectCell(column); });
    connect(SGTasks, &QTableWidget::cellClicked, this, [this](int row, int column) {
        guardSlot(this, [=, this] { SGTasksClick(row, column); });
    });
    connect(SGTasks, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column != DoneColumn)
            guardSlot(this, [=, this] { SGTasksDblClick(row); });
    });
    setTabOrder(CBTime, CBCategory);
    setTabOrder(CBCategory, BtnAdd);
    setTabOrder(BtnAdd, BtnEdit);
    setTabOrder(BtnEdit, BtnDelete);
    setTabOrder(BtnDelete, BtnClose);
    setTabOrder(BtnClose, SGTasks);
}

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

void TTodoListForm::FormShow() {
    FillTodoCategoryCombo();
    ApplyProductMode(*this, CBCategory, productMode_, QStringLiteral("Mobrivex To-do's List"),
                     QStringLiteral("Sanovex To-do's List"));
    FillTaskGrid();
    resizeColumns();
}

void TTodoListForm::FillTodoCategoryCombo() {
    const int chosen = categoryFilter();
    FillCategoryCombo(db_, CBCategory, BusinessCategoryList);
    CBCategory->insertItem(0, AllCategories, -1);
    const int index = IndexOfComboID(CBCategory, chosen);
    CBCategory->setCurrentIndex(index >= 0 ? index : 0);
}

int TTodoListForm::categoryFilter() const {
    return ComboItemID(CBCategory, CBCategory->currentIndex());
}

void TTodoListForm::FillTaskGrid() {
    const auto rows = ReadTaskRows(db_, CBTime->currentIndex(), categoryFilter(), Clock::today(),
                                   CategoryNamesOf(CBCategory));
    if (!rows) {
        showFailure(rows.failure());
        return;
    }
    showRows(rows.value());
}

void TTodoListForm::showRows(const QList<TaskRow>& rows) {
    SGTasks->clearContents();
    ids_.clear();
    rowCount_ = TaskGridRowCount(rowCount_, int(rows.size()));
    SGTasks->setRowCount(rowCount_ - 1);
    QFont struck = SGTasks->font();
    struck.setStrikeOut(true);
    for (int r = 0; r < rows.size(); ++r) {
        const TaskRow& row = rows.at(r);
        ids_ << row.todoId;
        SGTasks->setItem(r, DoneColumn, new QTableWidgetItem(DoneText(row.done)));
        SGTasks->setItem(r, DueColumn, new QTableWidgetItem(ShortDateText(row.due)));
        auto* description = new QTableWidgetItem(row.description);
        if (row.done)
            description->setFont(struck);
        SGTasks->setItem(r, DescriptionColumn, description);
        SGTasks->setItem(r, CategoryColumn, new QTableWidgetItem(row.category));
    }
    updateButtons();
}

bool TTodoListForm::rowHasItem(int row) const {
    return row >= 0 && row < ids_.size();
}

int TTodoListForm::currentTodoId() const {
    const int row = SGTasks->currentRow();
    return rowHasItem(row) ? ids_.at(row) : 0;
}

void TTodoListForm::updateButtons() {
    const bool onItem = rowHasItem(SGTasks->currentRow());
    BtnEdit->setEnabled(onItem);
    BtnDelete->setEnabled(onItem);
    MenuEdit->setEnabled(onItem);
    MenuDelete->setEnabled(onItem);
}

void TTodoListForm::SGTasksSelectCell(int column) {
    // The tick cell is selected alone; any other cell selects its row.
    SGTasks->setSelectionBehavior(column == DoneColumn ? QAbstractItemView::SelectItems
                                                       : QAbstractItemView::SelectRows);
    updateButtons();
}

void TTodoListForm::SGTasksClick(int row, int column) {
    if (column != DoneColumn)
        return;
    if (rowHasItem(row)) {
        QTableWidgetItem* done = SGTasks->item(row, DoneColumn);
        const bool nowDone = done->text() != DoneText(true);
        const Result<> toggled = ToggleTodoDone(db_, ids_.at(row));
        if (!toggled) {
            showFailure(toggled.failure());
            return;
        }
        done->setText(DoneText(nowDone));
        QFont font = SGTasks->font();
        font.setStrikeOut(nowDone);
        SGTasks->item(row, DescriptionColumn)->setFont(font);
    }
    showWarning(QStringLiteral("Please remember to update your latest data from the related "
                               "dialog box."));
}

void TTodoListForm::SGTasksDblClick(int row) {
    if (rowHasItem(row))
        BtnEditClick();
    else
        BtnAddClick();
}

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
    if (!ids_.contains(todoId)) {
        const auto item = ReadTodoItem(db_, todoId);
        if (!item) {
            showFailure(item.failure());
            return;
        }
        if (!item.value())
            return;
        const QSignalBlocker quiet(CBTime);
        const QDate today = Clock::today();
        if (item.value()->due > TimeRangeEndDate(CBTime->currentIndex(), today) ||
            item.value()->due < today)
            CBTime->setCurrentIndex(TimeRangeShowing(item.value()->due, today));
        const int category = categoryFilter();
        if (category >= 0 && category != item.value()->categoryNo) {
            const int own = IndexOfComboID(CBCategory, item.value()->categoryNo);
            CBCategory->setCurrentIndex(item.value()->categoryNo >= 0 && own >= 0 ? own : 0);
        }
        FillTaskGrid();
    }
    const int row = int(ids_.indexOf(todoId));
    if (row < 0)
        return;
    SGTasks->setCurrentCell(row, DescriptionColumn);
    SGTasks->scrollToItem(SGTasks->item(row, DescriptionColumn));
}

void TTodoListForm::BtnAddClick() {
    openTodoDialog(0);
}

void TTodoListForm::BtnEditClick() {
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
    const ScopeExit restore([this, attached] {
        if (attached)
            AttachAppMessage();
        setEnabled(true);
    });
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
        TaskGridColumnWidths(SGTasks->viewport()->width() + 22, SGTasks->showGrid() ? 1 : 0);
    SGTasks->setColumnWidth(DoneColumn, widths.done);
    SGTasks->setColumnWidth(DueColumn, widths.due);
    SGTasks->setColumnWidth(DescriptionColumn, std::max(40, widths.description));
    SGTasks->setColumnWidth(CategoryColumn, widths.category);
}

bool TTodoListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGTasks && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        guardSlot(this, [this] { BtnDeleteClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowTodoList(Database& db, QWidget* parent) {
    std::unique_ptr<TTodoListForm> form;
    {
        WaitCursor wait;
        form = std::make_unique<TTodoListForm>(db, 0, parent);
    }
    form->exec();
}

} // namespace mobrivex
