/*
 * Shows a vehicle's business use on two tabs: a distance log of trips and an expense record. Each
 * tab is a RecordPage holding a sortable list, Add, Edit and Delete buttons, and a total field.
 * buildPage builds both pages the same way and gives each handler a pointer to its RecordPage, and
 * isTrips tells the two pages apart. Lists are filled from the database in their stored sort
 * order. Adding or editing opens a record dialog and refills the list only when that dialog
 * reports a change. Deleting removes the row in place and takes the new total from the delete
 * call. The open tab is restored from form settings when the dialog is shown and saved when it
 * closes.
 */
#include "vehicles/ui/business_use_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/numeric_field.h"
#include "platform/core/locale_provider.h"
#include "platform/core/settings_store.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/business_print_dialog.h"
#include "vehicles/ui/distance_log_dialog.h"
#include "vehicles/ui/expense_record_dialog.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// These are the settings section and key under which the index of the open tab is stored.
const QString FormName = QStringLiteral("DlgVehBussUse");
const QString ActivePageKey = QStringLiteral("ActivePageIndex");

// Readings and distances grouped in thousands, as the fuel list shows readings.
RecordList<TripRow>* newTripRows() {
    // The helper turns a pointer to an int member of Trip into a grouped-number column. For
    // example, &Trip::begin gives a column showing r.trip.begin.
    const auto number = [](const QString& title, int Trip::*member) {
        return groupedNumberColumn<TripRow>(title,
                                            [member](const TripRow& r) { return r.trip.*member; });
    };
    // The final lambda gives each row's record key, which is how a selected row maps back to a
    // database record.
    return new RecordList<TripRow>(
        {dateColumn<TripRow>(QStringLiteral("Date"), [](const TripRow& r) { return r.trip.date; }),
         textColumn<TripRow>(QStringLiteral("Business Purpose"),
                             [](const TripRow& r) { return r.trip.purpose; }),
         number(QStringLiteral("Odom. Reading Begin"), &Trip::begin),
         number(QStringLiteral("Odom. Reading End"), &Trip::end),
         number(QStringLiteral("Business Distance"), &Trip::business),
         number(QStringLiteral("Commuter Distance"), &Trip::commuter),
         number(QStringLiteral("Personal Distance"), &Trip::personal)},
        [](const TripRow& r) { return r.key; });
}

// The Note column shows noteSummary rather than the full note, and ColumnClick skips sorting on
// it.
RecordList<ExpenseRow>* newExpenseRows() {
    return new RecordList<ExpenseRow>(
        {dateColumn<ExpenseRow>(QStringLiteral("Date"),
                                [](const ExpenseRow& r) { return r.expense.date; }),
         textColumn<ExpenseRow>(QStringLiteral("Description/To Whom Paid"),
                                [](const ExpenseRow& r) { return r.expense.description; }),
         textColumn<ExpenseRow>(QStringLiteral("Type of Expense"),
                                [](const ExpenseRow& r) { return r.expense.type; }),
         moneyColumn<ExpenseRow>(QStringLiteral("Amount"),
                                 [](const ExpenseRow& r) { return r.expense.amount; }),
         textColumn<ExpenseRow>(QStringLiteral("Note"),
                                [](const ExpenseRow& r) { return r.noteSummary; })},
        [](const ExpenseRow& r) { return r.key; });
}

} // namespace

TDlgVehBussUse::TDlgVehBussUse(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(FormName);
    new TFldController(this);
    LabelPageTitle = NewPageTitle(this, QString());
    PageControlBussUse = new QTabWidget(this);
    PageControlBussUse->setObjectName(QStringLiteral("PageControlBussUse"));
    // The row model must exist before buildPage, which hands it to the list view.
    tripRows_ = newTripRows();
    // The trip total uses an integer mask and realTotal false, to match SetAsInteger in
    // FillDistLogList.
    TabSheetDistanceLog = buildPage(
        QStringLiteral("TabSheetDistanceLog"), QStringLiteral("DL"),
        QStringLiteral("ListViewDistLog"), tripRows_, QStringLiteral("Total Business Distance:"),
        QStringLiteral("FldNumericTotalBussDist"), QStringLiteral("9,999,999"), false, trips_);
    // Wider than the old "$##,###.##": years of expenses run past it.
    expenseRows_ = newExpenseRows();
    // realTotal is true here to match SetAsFloat in FillExpenseList.
    TabSheetExpRec = buildPage(
        QStringLiteral("TabSheetExpRec"), QStringLiteral("ER"), QStringLiteral("ListViewExpRecord"),
        expenseRows_, QStringLiteral("Total Expenses:"), QStringLiteral("FldNumericFieldTotalExp"),
        QStringLiteral("$#,###,###.##"), true, expenses_);
    PageControlBussUse->addTab(TabSheetDistanceLog, QStringLiteral("Distance &Log"));
    PageControlBussUse->addTab(TabSheetExpRec, QStringLiteral("E&xpense Record"));

    ButtonBussPrint =
        NewButton(this, QStringLiteral("ButtonBussPrint"), QStringLiteral("&Print ..."));
    ButtonClose = NewButton(this, QStringLiteral("ButtonClose"), QStringLiteral("&Close"));
    // Close is connected to reject, so closing goes through done, which saves the open tab.
    makeDialogDefault(ButtonClose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonBussPrint);
    buttons->addWidget(ButtonClose);
    connect(ButtonBussPrint, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonBussPrintClick(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPageTitle);
    layout->addWidget(PageControlBussUse, 1);
    layout->addLayout(buttons);
    FormCreate();
}

// self points at the member trips_ or expenses_, which live as long as the dialog. The lambdas
// capture that pointer so every handler acts on the page it was built for.
QWidget* TDlgVehBussUse::buildPage(const QString& name, const QString& prefix,
                                   const QString& listName, RecordListModel* rows,
                                   const QString& totalCaption, const QString& totalName,
                                   const QString& totalMask, bool realTotal, RecordPage& page) {
    auto* sheet = new QWidget(this);
    sheet->setObjectName(name);
    RecordPage* self = &page;
    // A header click reaches ColumnClick with the column index clicked.
    page.list = newRecordListView(sheet, listName, rows, [this, self](int column) {
        guardSlot(this, [this, self, column] { ColumnClick(*self, column); });
    });
    // Room for the distance log's seven columns side by side.
    page.list->setMinimumWidth(page.list->fontMetrics().averageCharWidth() * 150);
    // The filter on the list catches key presses, and the filter on its viewport catches mouse
    // releases. eventFilter handles both.
    page.list->installEventFilter(this);
    page.list->viewport()->installEventFilter(this);
    page.add =
        NewButton(sheet, QStringLiteral("Button%1Add").arg(prefix), QStringLiteral("&Add ..."));
    page.edit =
        NewButton(sheet, QStringLiteral("Button%1Edit").arg(prefix), QStringLiteral("&Edit ..."));
    page.remove =
        NewButton(sheet, QStringLiteral("Button%1Delete").arg(prefix), QStringLiteral("&Delete"));
    page.total = NewResultField(sheet, totalName, totalMask, realTotal);

    auto* row = new QHBoxLayout;
    row->addWidget(page.add);
    row->addWidget(page.edit);
    row->addWidget(page.remove);
    row->addStretch();
    row->addWidget(new QLabel(totalCaption, sheet));
    row->addWidget(page.total);
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(page.list, 1);
    column->addLayout(row);

    connect(page.add, &QPushButton::clicked, this,
            [this, self] { guardSlot(this, [this, self] { AddClick(*self); }); });
    connect(page.edit, &QPushButton::clicked, this,
            [this, self] { guardSlot(this, [this, self] { EditClick(*self); }); });
    connect(page.remove, &QPushButton::clicked, this,
            [this, self] { guardSlot(this, [this, self] { DeleteClick(*self); }); });
    connect(page.list, &QTreeView::doubleClicked, this,
            [this, self] { guardSlot(this, [this, self] { EditClick(*self); }); });
    // Any selection change enables or disables Edit and Delete for that page.
    connect(page.list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, self] { UpdateButtons(*self); });
    return sheet;
}

// ---- Opening and closing ------------------------------------------------------------------

void TDlgVehBussUse::FormCreate() {
    // When the vehicle lookup fails, the title ends after "For ".
    const QString title = QStringLiteral("Business Use Info For ") +
                          VehicleCaption(db_, vehicleKey_).valueOr(QString());
    setWindowTitle(title);
    LabelPageTitle->setText(title);
    // Both lists start sorted by their first column, the date, each time the dialog is built.
    DistanceLogSort().setColumn(0);
    ExpenseListSort().setColumn(0);
    // Each fill is followed by UpdateButtons, so Edit and Delete start disabled while nothing is
    // selected.
    FillExpenseList();
    UpdateButtons(expenses_);
    FillDistLogList();
    UpdateButtons(trips_);
    // The distance log is only the first tab shown; showEvent then switches to the stored tab.
    PageControlBussUse->setCurrentWidget(TabSheetDistanceLog);
}

void TDlgVehBussUse::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The wait cursor lasts until showEvent returns.
    WaitCursor wait;
    LoadActivePage();
}

// Accept, reject and the Escape key all end in done, so the open tab is saved on every way of
// closing.
void TDlgVehBussUse::done(int result) {
    SaveActivePage();
    QDialog::done(result);
}

void TDlgVehBussUse::LoadActivePage() {
    // The stored index is kept to compare against on close. An index out of range, such as 5 with
    // two tabs, falls back to tab 0.
    storedPage_ = FormSettings(FormName).readInteger(ActivePageKey, 0);
    PageControlBussUse->setCurrentIndex(
        storedPage_ >= 0 && storedPage_ < PageControlBussUse->count() ? storedPage_ : 0);
}

// Written only when another page was left open: writing the settings costs a
// file write at every closing.
void TDlgVehBussUse::SaveActivePage() {
    if (PageControlBussUse->currentIndex() != storedPage_)
        FormSettings(FormName).writeInteger(ActivePageKey, PageControlBussUse->currentIndex());
}

// ---- The lists ----------------------------------------------------------------------------

// The totals are shown whatever they are, 0 included, so a total never
// stays behind after its records went.
void TDlgVehBussUse::FillDistLogList() {
    // On failure, the list is emptied rather than left with old rows, then the failure is shown
    // and the total is left untouched.
    const auto log = ListDistanceLog(db_, vehicleKey_, DistanceLogSort());
    tripRows_->setRows(log ? log.value().rows : QList<TripRow>());
    // The seven columns side by side, without scrolling across.
    widenToColumns(trips_.list, fitRecordColumns(trips_.list));
    if (!log) {
        showFailure(log.failure());
        return;
    }
    // The total is narrowed to std::int32_t for the integer result field.
    trips_.total->SetAsInteger(static_cast<std::int32_t>(log.value().totalBusiness));
    trips_.total->SetUninitialized(false);
}

void TDlgVehBussUse::FillExpenseList() {
    const auto list = ListExpenses(db_, vehicleKey_, ExpenseListSort());
    expenseRows_->setRows(list ? list.value().rows : QList<ExpenseRow>());
    widenToColumns(expenses_.list, fitRecordColumns(expenses_.list));
    if (!list) {
        showFailure(list.failure());
        return;
    }
    // The money total is handed to the float field as a double.
    expenses_.total->SetAsFloat(list.value().total.toDouble());
    expenses_.total->SetUninitialized(false);
}

// Refilling can drop the selection, so the buttons are updated afterwards.
void TDlgVehBussUse::refill(const RecordPage& page) {
    if (isTrips(page))
        FillDistLogList();
    else
        FillExpenseList();
    UpdateButtons(page);
}

// A negative key from selectedRecordKey means no row is selected.
void TDlgVehBussUse::UpdateButtons(const RecordPage& page) {
    const bool selected = selectedRecordKey(page.list) >= 0;
    page.edit->setEnabled(selected);
    page.remove->setEnabled(selected);
}

// This runs after a click beside the rows has cleared the selection. It warns only when the list
// has rows to select.
void TDlgVehBussUse::ListClick(const RecordPage& page) {
    UpdateButtons(page);
    if (selectedRecordKey(page.list) < 0 && page.list->model()->rowCount() > 0)
        showWarning(QStringLiteral("Please first select a line in the date column to edit, or "
                                   "delete it."));
}

// Clicking the expense Note column changes nothing. Any other column updates the page's sort order
// and reloads the list with it.
void TDlgVehBussUse::ColumnClick(const RecordPage& page, int column) {
    ListSortOrder& order = isTrips(page) ? DistanceLogSort() : ExpenseListSort();
    if (!isTrips(page) && column == ExpenseNoteColumn)
        return;
    order.clicked(column);
    refill(page);
}

bool TDlgVehBussUse::eventFilter(QObject* watched, QEvent* event) {
    // Both pages are checked, and a watched object matches at most one page's list or viewport.
    for (const RecordPage* page : {&trips_, &expenses_}) {
        if (!page->list) // the page is being built
            continue;
        // Delete and Edit keys are consumed by returning true, so the view does not handle them as
        // well. Other keys fall through.
        if (watched == page->list && event->type() == QEvent::KeyPress) {
            switch (recordListKey(*static_cast<QKeyEvent*>(event))) {
            case RecordListKeyAction::Delete:
                guardSlot(this, [this, page] { DeleteClick(*page); });
                return true;
            case RecordListKeyAction::Edit:
                guardSlot(this, [this, page] { EditClick(*page); });
                return true;
            case RecordListKeyAction::None:
                break;
            }
        }
        // A click beside the rows selects none, as the old list did.
        if (watched == page->list->viewport() && event->type() == QEvent::MouseButtonRelease &&
            !page->list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint())
                 .isValid()) {
            page->list->clearSelection();
            guardSlot(this, [this, page] { ListClick(*page); });
        }
    }
    // Events not consumed above go on to the base filter.
    return QDialog::eventFilter(watched, event);
}

// ---- Records ------------------------------------------------------------------------------

bool TDlgVehBussUse::openRecord(const RecordPage& page, const QString& mode, int key) {
    // Add passes key -1, and Edit passes the selected key. The caller refills only when the record
    // dialog reports a change.
    std::unique_ptr<RecordEditDialog> dialog;
    if (isTrips(page))
        dialog = MakeDialog<TDlgAddEditBussDistLog>(db_, vehicleKey_, mode, key, this);
    else
        dialog = MakeDialog<TDlgAddEditBussExpRec>(db_, vehicleKey_, mode, key, this);
    dialog->exec();
    return dialog->Changed();
}

void TDlgVehBussUse::AddClick(const RecordPage& page) {
    if (openRecord(page, QStringLiteral("Add"), -1))
        refill(page);
}

void TDlgVehBussUse::EditClick(const RecordPage& page) {
    const int key = selectedRecordKey(page.list);
    // With no selection, the warning appears only when the list has rows. An empty list stays
    // silent.
    if (key < 0) {
        if (page.list->model()->rowCount() > 0)
            showWarning(
                QStringLiteral("You must first click on a line in the date column to edit it."));
        UpdateButtons(page);
        return;
    }
    if (openRecord(page, QStringLiteral("Edit"), key))
        refill(page);
}

void TDlgVehBussUse::DeleteClick(const RecordPage& page) {
    const int key = selectedRecordKey(page.list);
    if (key < 0) {
        if (page.list->model()->rowCount() > 0)
            showWarning(
                QStringLiteral("You must first click on a line in the date column to delete it."));
        UpdateButtons(page);
        return;
    }
    // The date is read before deleting, to go into the confirmation. If it cannot be read, the
    // question shows no date.
    const QString date =
        (isTrips(page) ? DistLogTripDate(db_, key) : ExpenseDate(db_, key)).valueOr(QString());
    if (askYesNo(QStringLiteral("Are you sure you want to delete the selected entry dated ") +
                 date + QStringLiteral("?"))) {
        if (isTrips(page)) {
            // The delete call returns the new total. On success, the row is removed from the view
            // without reloading, and the total is set from the returned value. On failure, the
            // list stays as it was.
            const auto total = DeleteTrip(db_, vehicleKey_, key);
            if (!total) {
                showFailure(total.failure());
            } else {
                removeSelectedRecord(page.list);
                page.total->SetAsInteger(static_cast<std::int32_t>(total.value()));
            }
        } else {
            const auto total = DeleteExpense(db_, vehicleKey_, key);
            if (!total) {
                showFailure(total.failure());
            } else {
                removeSelectedRecord(page.list);
                page.total->SetAsFloat(total.value().toDouble());
            }
        }
    }
    // The buttons are updated whatever the answer, since the selected row may be gone.
    UpdateButtons(page);
}

void TDlgVehBussUse::ButtonBussPrintClick() {
    // The report kind follows the open tab, and that tab's sort order is passed so the printout
    // matches the list.
    const bool expenses = PageControlBussUse->currentWidget() == TabSheetExpRec;
    TDlgPrnBussDistLog dialog(
        db_, vehicleKey_, expenses ? BusinessReportKind::Expenses : BusinessReportKind::DistanceLog,
        expenses ? ExpenseListSort() : DistanceLogSort(), this);
    dialog.exec();
}

void ExecuteBusinessUseDialog(Database& db, int vehicleKey, QWidget* parent) {
    // The dialog runs modally and ends when the temporary returned by MakeDialog is destroyed at
    // the end of the statement.
    MakeDialog<TDlgVehBussUse>(db, vehicleKey, parent)->exec();
}

} // namespace mobrivex
