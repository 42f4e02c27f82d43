/*
 * Lists businesses in a RecordList model keyed by bizId, with the columns read from the database's
 * saved field list. FormShow fills the category combo, applies the product mode, loads the columns
 * and then the rows; until it runs, the list has no columns. The filter combos and the value field
 * rebuild the rows through FillList. Add, edit and delete go through the business dialog or
 * DeleteBusiness and then call refreshAll; showSaved then brings the saved business into view.
 * Most handlers run inside guardSlot, and an event filter on the list sends the Delete key and
 * mouse releases to the same handlers.
 */
#include "organizer/ui/address_book_dialog.h"

#include "organizer/data/choice_lists.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/category_names_of.h"
#include "organizer/ui/choice_combos.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "platform/core/text_cuts.h"
#include "platform/ui/field_length.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/shared_stores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace mobrivex {

namespace {

// Every loaded column is given this width, in pixels, each time the columns are reloaded.
constexpr int ColumnWidth = 150;
// The business name is passed through cutText with this length before it is handed to the edit
// dialog.
constexpr int BusinessNameLength = 50;

QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TDlgBizAddrBook::TDlgBizAddrBook(Database& db, QWidget* parent) : TFormDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgBizAddrBook"));
    setWindowTitle(QStringLiteral("Address Book"));
    buildForm();
}

void TDlgBizAddrBook::buildForm() {
    CBCategory = new QComboBox;
    CBCategory->setObjectName(QStringLiteral("CBCategory"));
    CBCategory->setMinimumContentsLength(20);
    CBNameFrom = new QComboBox;
    CBNameFrom->setObjectName(QStringLiteral("CBNameFrom"));
    CBNameTo = new QComboBox;
    CBNameTo->setObjectName(QStringLiteral("CBNameTo"));
    // Both letter combos start with no current item. Their currentText is then empty, and that
    // empty text is what FillList passes as the name range.
    for (QComboBox* letters : {CBNameFrom, CBNameTo}) {
        letters->addItems(NameRangeLetters());
        letters->setCurrentIndex(-1);
        letters->setMinimumContentsLength(2);
    }
    CBField = new QComboBox;
    CBField->setObjectName(QStringLiteral("CBField"));
    CBField->addItems(AddressFieldFilters());
    FieldEdit = new QLineEdit;
    FieldEdit->setObjectName(QStringLiteral("FieldEdit"));
    setSingleLine(FieldEdit);
    FieldEdit->setToolTip(QStringLiteral("After editing, click \"Enter\" to get the result."));
    BtnReset = NamedButton(QStringLiteral("BtnReset"), QStringLiteral("Reset"));
    BtnReset->setToolTip(QStringLiteral("Reset the name order"));

    auto* filter = new QGroupBox(QStringLiteral(" Filter "));
    filter->setObjectName(QStringLiteral("GroupFilter"));
    auto* grid = new QGridLayout(filter);
    grid->addWidget(buddyLabel(QStringLiteral("Ca&tegory :"), CBCategory), 0, 0);
    grid->addWidget(CBCategory, 0, 1, 1, 3);
    grid->addWidget(buddyLabel(QStringLiteral("&Name     From :"), CBNameFrom), 1, 0);
    grid->addWidget(CBNameFrom, 1, 1);
    grid->addWidget(buddyLabel(QStringLiteral("T&o :"), CBNameTo), 1, 2);
    grid->addWidget(CBNameTo, 1, 3);
    grid->addWidget(BtnReset, 1, 4);
    grid->addWidget(buddyLabel(QStringLiteral("&By field :"), CBField), 0, 5);
    grid->addWidget(CBField, 0, 6);
    grid->addWidget(buddyLabel(QStringLiteral("Va&lue:"), FieldEdit), 1, 5);
    grid->addWidget(FieldEdit, 1, 6);
    grid->setColumnStretch(7, 1);

    BtnAdd = NamedButton(QStringLiteral("BtnAdd"), QStringLiteral("&Add..."));
    BtnEdit = NamedButton(QStringLiteral("BtnEdit"), QStringLiteral("Ed&it..."));
    BtnDelete = NamedButton(QStringLiteral("BtnDelete"), QStringLiteral("&Delete"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnEdit);
    buttons->addWidget(BtnDelete);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(HeadingPicture(Artwork::AddressBook, palette().color(QPalette::Window)));
    titles->addWidget(HeadingTitle(QStringLiteral("Address Book")));
    top->addLayout(titles);
    top->addWidget(filter, 1);
    top->addLayout(buttons);

    // The key is bizId. rowOfKey and selectedRecordKey both work in these keys, which is how a
    // saved business is found again after a refill.
    rows_ = new RecordList<AddressRow>({}, [](const AddressRow& row) { return row.bizId; });
    // A header click reaches ListView1ColumnClick inside guardSlot, with the clicked column's
    // index.
    ListView1 = newRecordListView(this, QStringLiteral("ListView1"), rows_, [this](int column) {
        guardSlot(this, [=, this] { ListView1ColumnClick(column); });
    });
    ListView1->header()->setStretchLastSection(false);
    // Filtering the view catches the Delete key; filtering its viewport catches mouse releases.
    // See eventFilter.
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);

    Button1 = NamedButton(QStringLiteral("Button1"), QStringLiteral("&Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1); // kept at the right edge as the form is resized

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);
    layout->addLayout(bottom);
    resize(900, 560);

    // activated fires only on a user's choice. The setCurrentIndex calls made by the code itself,
    // as in FillCategoryFilterCombo and showSaved, do not refill the list.
    for (QComboBox* combo : {CBCategory, CBNameFrom, CBNameTo})
        connect(combo, &QComboBox::activated, this,
                [this] { guardSlot(this, &TDlgBizAddrBook::FillList); });
    // Choosing a field other than "None" waits for a value in FieldEdit. Choosing "None" clears
    // the value and refills the list at once.
    connect(CBField, &QComboBox::activated, this, [this] {
        guardSlot(this, [this] {
            if (CBField->currentText() == QLatin1String("None")) {
                FieldEdit->clear();
                FillList();
            }
        });
    });
    // Return both refills the list, through editingFinished, and moves focus to the list.
    connect(FieldEdit, &QLineEdit::editingFinished, this,
            [this] { guardSlot(this, &TDlgBizAddrBook::FillList); });
    connect(FieldEdit, &QLineEdit::returnPressed, this, [this] { ListView1->setFocus(); });
    OnClick(BtnReset, this, [this] {
        CBNameFrom->setCurrentIndex(-1);
        CBNameTo->setCurrentIndex(-1);
        FillList();
    });
    OnClick(BtnAdd, this, [this] { BtnAddClick(); });
    OnClick(BtnEdit, this, [this] { BtnEditClick(); });
    OnClick(BtnDelete, this, [this] { BtnDeleteClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Edit and Delete, as buttons and as menu items, follow whether a row is selected.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    connect(ListView1, &QTreeView::doubleClicked, this,
            [this] { guardSlot(this, &TDlgBizAddrBook::BtnEditClick); });

    // The tab order follows the filter grid from left to right, then the buttons, the list and
    // Close.
    setTabOrder(CBCategory, CBNameFrom);
    setTabOrder(CBNameFrom, CBNameTo);
    setTabOrder(CBNameTo, BtnReset);
    setTabOrder(BtnReset, CBField);
    setTabOrder(CBField, FieldEdit);
    setTabOrder(FieldEdit, BtnAdd);
    setTabOrder(BtnAdd, BtnEdit);
    setTabOrder(BtnEdit, BtnDelete);
    setTabOrder(BtnDelete, ListView1);
    setTabOrder(ListView1, Button1);
}

// MenuEdit and MenuDelete are kept so that updateButtons can enable and disable them together with
// the buttons.
QMenuBar* TDlgBizAddrBook::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("MenuPrint"));
    AddMenuAction(print, QStringLiteral("MenuReportStyle"), QStringLiteral("&Report Style"), this,
                  [this] { PrintReportStyleClick(); });
    AddMenuAction(print, QStringLiteral("MenuCardStyle"), QStringLiteral("&Card Style"), this,
                  [this] { PrintCardStyleClick(); });
    file->addSeparator();
    AddMenuAction(file, QStringLiteral("MenuClose"), QStringLiteral("&Close"), this,
                  [this] { accept(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    AddMenuAction(edit, QStringLiteral("MenuAdd"), QStringLiteral("&Add..."), this,
                  [this] { BtnAddClick(); });
    MenuEdit = AddMenuAction(edit, QStringLiteral("MenuEdit"), QStringLiteral("E&dit..."), this,
                             [this] { BtnEditClick(); });
    MenuDelete = AddMenuAction(edit, QStringLiteral("MenuDelete"), QStringLiteral("D&elete"), this,
                               [this] { BtnDeleteClick(); });

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    AddMenuAction(view, QStringLiteral("MenuSearch"), QStringLiteral("&Search"), this,
                  [this] { SearchClick(); });
    AddMenuAction(view, QStringLiteral("MenuSelectFields"),
                  QStringLiteral("Select Fields to D&isplay"), this,
                  [this] { SelectFieldsClick(); });
    return bar;
}

// The categories must be filled before ApplyProductMode receives CBCategory. The columns must be
// loaded before FillList, because row cells are read by column position.
void TDlgBizAddrBook::FormShow() {
    FillCategoryFilterCombo();
    ApplyProductMode(*this, CBCategory, productMode_, QStringLiteral("Mobrivex Address Book"),
                     QStringLiteral("Sanovex Address Book"));
    LoadColumns();
    FillList();
    CBField->setCurrentIndex(CBField->findText(QStringLiteral("None")));
}

void TDlgBizAddrBook::FillCategoryFilterCombo() {
    // A refill keeps what the list showed: a category, "All Categories" or
    // nothing.
    const bool shown = CBCategory->currentIndex() >= 0;
    // Both values are read before FillCategoryCombo replaces the items, because the current
    // selection would otherwise be lost.
    const int chosen = categoryFilter();
    FillCategoryCombo(db_, CBCategory, BusinessCategoryList);
    // The list is sorted: "All Categories" takes its place among the names.
    int at = 0;
    // Walks to the first item whose text is not less than AllCategoriesText, ignoring case, so the
    // new item lands in sorted order.
    while (at < CBCategory->count() &&
           CBCategory->itemText(at).compare(AllCategoriesText, Qt::CaseInsensitive) < 0)
        ++at;
    // Item data -1 marks "All Categories". categoryFilter returns -1 for it, and a refill maps a
    // saved -1 back to this position.
    CBCategory->insertItem(at, AllCategoriesText, -1);
    if (!shown)
        CBCategory->setCurrentIndex(-1);
    else
        CBCategory->setCurrentIndex(chosen == -1 ? at : IndexOfComboID(CBCategory, chosen));
}

// Gives the ID of the current category item, or -1 for "All Categories".
int TDlgBizAddrBook::categoryFilter() const {
    return ComboItemID(CBCategory, CBCategory->currentIndex());
}

// The member shadows the free LoadColumns, hence the qualified call. On failure, columns_ and the
// view keep their previous columns.
void TDlgBizAddrBook::LoadColumns() {
    const auto columns = mobrivex::LoadColumns(db_);
    if (!columns) {
        showFailure(columns.failure());
        return;
    }
    columns_ = columns.value();
    QList<ListColumn<AddressRow>> shown;
    for (int i = 0; i < columns_.size(); ++i)
        shown << textColumn<AddressRow>(columns_.at(i).caption,
                                        [i](const AddressRow& row) { return row.cells.value(i); });
    rows_->setColumns(shown, {});
    for (int i = 0; i < shown.size(); ++i)
        ListView1->setColumnWidth(i, ColumnWidth);
}

// When the read fails, the previous rows stay on display.
void TDlgBizAddrBook::FillList() {
    AddressFilter filter;
    filter.categoryId = categoryFilter();
    filter.nameFrom = CBNameFrom->currentText();
    filter.nameTo = CBNameTo->currentText();
    filter.field = CBField->currentText();
    filter.value = FieldEdit->text();
    const auto rows = ReadAddressRows(db_, columns_, filter, CategoryNamesOf(CBCategory));
    if (!rows) {
        showFailure(rows.failure());
        return;
    }
    showRows(rows.value());
}

void TDlgBizAddrBook::showRows(const QList<AddressRow>& rows) {
    rows_->setRows(rows);
    updateButtons();
}

// A negative key from selectedRecordKey becomes 0, and 0 stands for no selection throughout the
// dialog.
int TDlgBizAddrBook::SelectedBizId() const {
    return std::max(selectedRecordKey(ListView1), 0);
}

void TDlgBizAddrBook::updateButtons() {
    const bool selected = SelectedBizId() != 0;
    BtnEdit->setEnabled(selected);
    BtnDelete->setEnabled(selected);
    MenuEdit->setEnabled(selected);
    MenuDelete->setEnabled(selected);
}

void TDlgBizAddrBook::refreshAll() {
    FillCategoryFilterCombo();
    LoadColumns();
    FillList();
}

// Only sortable columns within columns_ are accepted. Each accepted click advances sortClicks_,
// and SortsDescending derives the direction from that count. The sorted read receives the category
// names but neither the name range nor the field filter.
void TDlgBizAddrBook::ListView1ColumnClick(int column) {
    if (column < 0 || column >= columns_.size() || !IsSortableColumn(columns_.at(column).caption))
        return;
    ++sortClicks_;
    const auto rows = ReadSortedAddressRows(db_, columns_, column, SortsDescending(sortClicks_),
                                            CategoryNamesOf(CBCategory));
    if (!rows) {
        showFailure(rows.failure());
        return;
    }
    showRows(rows.value());
}

// Runs on every mouse release over the viewport. A release with nothing selected while rows exist,
// such as a click below the last row, brings up the warning.
void TDlgBizAddrBook::ListView1Click() {
    updateButtons();
    if (SelectedBizId() == 0 && rows_->rowCount() > 0) {
        showWarning(QStringLiteral("Please first select a line in the first column of the "
                                   "address table to edit or delete it."));
        ListView1->setFocus();
    }
}

// The dialog sets bizId to the saved record's key. The list is refreshed even when nothing was
// saved.
void TDlgBizAddrBook::BtnAddClick() {
    int bizId = 0;
    const bool saved = ExecuteBusinessAddrDialog(db_, QString(), -1, bizId, this);
    refreshAll();
    if (saved)
        showSaved(bizId);
}

// The business just saved is listed and selected: when the filters leave it
// out, the category turns to its own ("All Categories" for none), and then
// the name range and the field filter are cleared.
void TDlgBizAddrBook::showSaved(int bizId) {
    // First pass: the category switches to the business's own. A business that can no longer be
    // read ends the search quietly.
    if (rows_->rowOfKey(bizId) < 0) {
        const auto business = ReadBizAddr(db_, bizId);
        if (!business) {
            showFailure(business.failure());
            return;
        }
        if (!business.value())
            return;
        const int own = IndexOfComboID(CBCategory, business.value()->CategoryNo);
        CBCategory->setCurrentIndex(own >= 0 ? own : CBCategory->findText(AllCategoriesText));
        FillList();
    }
    // Second pass: the name range and the field filter are cleared as well.
    if (rows_->rowOfKey(bizId) < 0) {
        CBNameFrom->setCurrentIndex(-1);
        CBNameTo->setCurrentIndex(-1);
        CBField->setCurrentIndex(CBField->findText(QStringLiteral("None")));
        FieldEdit->clear();
        FillList();
    }
    // If the business is still not listed, nothing is selected.
    const int row = rows_->rowOfKey(bizId);
    if (row < 0)
        return;
    ListView1->setCurrentIndex(rows_->index(row, 0));
    ListView1->scrollTo(ListView1->currentIndex());
}

void TDlgBizAddrBook::BtnEditClick() {
    int bizId = SelectedBizId();
    if (bizId == 0) {
        showWarning(QStringLiteral("Please select one record to edit."));
        return;
    }
    const auto business = ReadBizAddr(db_, bizId);
    if (!business) {
        showFailure(business.failure());
        return;
    }
    // A business that is no longer there opens no dialog, but refreshAll still runs, so its row
    // drops out of the list.
    const bool saved =
        business.value() &&
        ExecuteBusinessAddrDialog(db_, cutText(business.value()->BusinessName, BusinessNameLength),
                                  business.value()->CategoryNo, bizId, this);
    refreshAll();
    if (saved)
        showSaved(bizId);
}

void TDlgBizAddrBook::BtnDeleteClick() {
    // The index is captured before the question box, so that answering No can select the same row
    // again.
    const QModelIndex selected = ListView1->currentIndex();
    const int bizId = SelectedBizId();
    if (bizId == 0) {
        showWarning(QStringLiteral("Please select one record to delete."));
        return;
    }
    if (!askYesNo(QStringLiteral("Are you sure you want to delete this item?"))) {
        ListView1->setFocus();
        if (selected.isValid())
            ListView1->selectionModel()->select(selected, QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
        return;
    }
    // A failed delete is reported, and the list is still refreshed.
    const Result<> deleted = DeleteBusiness(db_, bizId);
    if (!deleted)
        showFailure(deleted.failure());
    refreshAll();
}

void TDlgBizAddrBook::SearchClick() {
    TDlgBizAddrSearch search(db_, this);
    search.exec();
}

// The columns and rows are reloaded whatever the fields dialog returned.
void TDlgBizAddrBook::SelectFieldsClick() {
    TDlgSelectFields fields(db_, this);
    fields.exec();
    LoadColumns();
    FillList();
}

// Passes the category now filtered and the selected business, where 0 means none.
void TDlgBizAddrBook::PrintReportStyleClick() {
    ShowAddrRptStyleDlg(db_, AddressPrintType::Business, productMode_, categoryFilter(),
                        SelectedBizId(), 0, this);
}

void TDlgBizAddrBook::PrintCardStyleClick() {
    ShowAddrCardStyleDlg(db_, AddressPrintType::Business, productMode_, categoryFilter(),
                         SelectedBizId(), 0, this);
}

bool TDlgBizAddrBook::eventFilter(QObject* watched, QEvent* event) {
    // The Delete key is consumed here, so the view never handles it. A mouse release is passed on
    // after ListView1Click has run.
    if (watched == ListView1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        guardSlot(this, [this] { BtnDeleteClick(); });
        return true;
    }
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease)
        guardSlot(this, [this] { ListView1Click(); });
    return QDialog::eventFilter(watched, event);
}

// The wait cursor covers only the construction. It ends before exec, so the modal dialog runs with
// the normal cursor.
void ShowAddressBook(Database& db, QWidget* parent) {
    std::unique_ptr<TDlgBizAddrBook> book;
    {
        WaitCursor wait;
        book = std::make_unique<TDlgBizAddrBook>(db, parent);
        book->SetProductMode(0);
    }
    book->exec();
}

} // namespace mobrivex
