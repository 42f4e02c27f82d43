/*
 * Shows a vehicle's maintenance schedule and its maintenance and repair log on two tabs, each a
 * sortable list with buttons that open the add, edit, perform and repair dialogs or delete and
 * print rows. The constructor reads the vehicle once, builds both pages, wires the handlers,
 * builds the first schedule if needed and fills both lists. Every child dialog is made under the
 * wait cursor and run modally; when it reports a change, refillAfter sets changed_ and refills the
 * lists it touched. Sorting keeps the chosen column in scheduleSortColumn_ and logSortColumn_ and
 * each column's direction in ScheduleSortFlags and LogSortFlags, which the lists and the printouts
 * share. The event filter turns the Delete key and plain clicks on either list into the same
 * handlers as the buttons.
 */
#include "vehicles/ui/maintenance_dialog.h"

#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"
#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/numeric_field.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/ui/default_button.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/program_state.h"
#include "vehicles/printouts/maintenance_log_report.h"
#include "vehicles/printouts/maintenance_schedule_report.h"
#include "vehicles/printouts/report_layout.h"
#include "vehicles/ui/add_maintenance_dialog.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/edit_maintenance_dialog.h"
#include "vehicles/ui/perform_maintenance_dialog.h"
#include "vehicles/ui/repair_record_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace mobrivex {

namespace {

const QString ScheduleHelp = QStringLiteral(
    "This page contains the maintenance schedule for your vehicle.  After you have performed a"
    " maintenance, select its description and then click the Perf. Maint. button to update the"
    " schedule and to log the maintenance.  You can also add new maintenance, change the"
    " frequency and other information, or delete existing maintenance by selecting the"
    " description and then clicking the appropriate button.");
const QString LogHelp = QStringLiteral(
    "This page contains information on maintenance and repairs performed on your vehicle.  You"
    " can add, edit, delete records by selecting the description and then clicking the buttons"
    " below.");

// The warnings that selectedKey shows when a list has rows but none is selected; each action has
// its own wording, and the OnClick ones are shown after a click that leaves no line selected.
const QString SelectToPerform = QStringLiteral("Please select a line in the maintenance description"
                                               " column of the maintenance schedule table.");
const QString SelectSchedule = QStringLiteral("Please first select a line in the maintenance"
                                              " description column of the maintenance schedule"
                                              " table.");
const QString SelectScheduleOnClick = QStringLiteral(
    "Please first select a line in the maintenance description column of the maintenance"
    " schedule table to perform maintenance, edit, or delete it.");
const QString SelectToEditLog =
    QStringLiteral("You must first click on a line in the description column to edit it.");
const QString SelectToDeleteLog =
    QStringLiteral("You must first click on a line in the description column to delete it.");
const QString SelectLogOnClick = QStringLiteral(
    "Please first select a line in the description column of the log table to edit or delete it.");

// The widths of the old form, widened to the captions and the texts; the
// description takes what the other columns leave.
RecordList<ScheduleLine>* newScheduleRows() {
    using L = ScheduleLine;
    // Each column gives a title, the text of a row, an alignment, optionally a per-row value and a
    // width; the last function gives a row's key, here mid, which selectedRecordKey and rowOfKey
    // use.
    return new RecordList<L>(
        {{QStringLiteral("Maintenance Description"), [](const L& l) { return l.description; },
          LeftAligned},
         {QStringLiteral("Last Performed"),
          [](const L& l) {
              // A maintenance never performed has an invalid date and shows the padded " Not
              // Available " instead of a date.
              return l.lastPerformed.isValid() ? shortDateText(l.lastPerformed)
                                               : QStringLiteral(" Not Available ");
          },
          Centred, [](const L& l) { return dateShape(l.lastPerformed); }, 90},
         dateColumn<L>(
             QStringLiteral("Due Date"), [](const L& l) { return l.dueDate; }, Centred),
         {QStringLiteral(" Frequency (Mi/Mon) "),
          [](const L& l) {
              // A distance of 3000 and 3 months read like "3,000/3", with the distance grouped and
              // the months plain.
              return groupedNumberText(l.frequencyDistance) + QLatin1Char('/') +
                     QString::number(l.frequencyMonths);
          },
          Centred,
          [](const L& l) {
              // The distance's value is weighted by 64 before the months' value is added, so the
              // two combine into one value per row.
              return numberShape(l.frequencyDistance) * 64 + numberShape(l.frequencyMonths);
          },
          140}},
        [](const L& l) { return l.mid; });
}

// Costs with their cents whatever the currency's digits, as the total shows them.
RecordList<LogLine>* newLogRows() {
    using L = LogLine;
    // Builds a grouped number column from a pointer to an int member, then sets its alignment and
    // minimum width, which groupedNumberColumn leaves at its own.
    const auto number = [](const QString& title, int L::*member, Qt::Alignment alignment,
                           int width) {
        ListColumn<L> column =
            groupedNumberColumn<L>(title, [member](const L& l) { return l.*member; });
        column.alignment = alignment;
        column.minimumWidth = width;
        return column;
    };
    ListColumn<L> date = dateColumn<L>(
        QStringLiteral("Date"), [](const L& l) { return l.dateDone; }, Centred);
    date.minimumWidth = 60;
    ListColumn<L> cost = moneyColumn<L>(QStringLiteral("Cost"), [](const L& l) { return l.cost; });
    cost.minimumWidth = 55;
    // Rows are keyed by mnum, which the log's edit and delete handlers read back through
    // selectedRecordKey and rowOfKey.
    return new RecordList<L>(
        {textColumn<L>(QStringLiteral("Description"), [](const L& l) { return l.description; }),
         date,
         number(QStringLiteral("Mile"), &L::mileDone, RightAligned, 60),
         cost,
         number(QStringLiteral("Warr. (Mi.)"), &L::warrantyDistance, RightAligned, 72),
         {QStringLiteral("Warr. (Mon.)"),
          [](const L& l) { return QString::number(l.warrantyMonths); }, RightAligned,
          [](const L& l) { return numberShape(l.warrantyMonths); }, 73},
         {QStringLiteral("Warr. Expired?"),
          [](const L& l) {
              // The flag shows as a padded Yes or No; as a value it is 0 or 1.
              return l.warrantyExpired ? QStringLiteral(" Yes ") : QStringLiteral(" No ");
          },
          Centred, [](const L& l) { return quint64(l.warrantyExpired); }, 82},
         {QStringLiteral("Done By"), [](const L& l) { return l.provider; }, LeftAligned, {}, 65}},
        [](const L& l) { return l.mnum; });
}

// A list of the maintenance dialog: its sort shown on its heading, the
// description stretching over what the other columns leave. Its columns are
// fitted when it is filled.
template <typename Row>
QTreeView* newList(QWidget* parent, const QString& name, RecordList<Row>* rows,
                   std::function<void(int)> onHeaderClick) {
    // Column 0 is the description in both lists, so it alone stretches while the last column keeps
    // its width.
    QTreeView* list = newRecordListView(parent, name, rows, std::move(onHeaderClick));
    QHeaderView* header = list->header();
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    return list;
}

// Plain text so a vehicle caption appended to the title is shown as it is, never read as rich
// text; the title is bold 16-pixel Arial in blue.
QLabel* titleLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    return label;
}

QLabel* helpText(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The stretch after the buttons keeps them at the left, so any widget added to the row later sits
// at its right end.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    for (QWidget* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return row;
}

// A dialog is made under the hour-glass: it reads the tables as it opens.
template <typename Make> auto underWaitCursor(Make make) {
    // The wait cursor lasts only while make() builds the dialog and is gone before the caller runs
    // exec; the unique_ptr then owns the dialog and deletes it when the caller returns.
    WaitCursor wait;
    return std::unique_ptr<std::remove_pointer_t<decltype(make())>>(make());
}

// A report form over its rows, previewed from the dialog.
template <typename Form>
void previewReport(QWidget* dialog, const QString& caption, Result<std::unique_ptr<Query>> rows) {
    // A failed query is shown by showOutcome and no report form is made.
    if (!showOutcome(rows))
        return;
    Form form;
    form.Fill(caption, usesMiles(), std::move(rows.value()));
    // The preview captures the local form by reference, so it has to finish inside
    // PreviewFromDialog, before form goes out of scope.
    PreviewFromDialog(dialog, [&form] { form.Preview(); });
}

} // namespace

// Returns false without showing anything when the vehicle could not be read; otherwise returns
// whether anything changed, counting a schedule built as the dialog opened.
bool ExecuteMaintenanceDialog(Database& db, int vehicleKey, QWidget* parent) {
    const auto dialog =
        underWaitCursor([&] { return new TDlgMaintenance(db, vehicleKey, parent); });
    if (!dialog->VehicleRead())
        return false;
    dialog->exec();
    return dialog->Changed();
}

TDlgMaintenance::TDlgMaintenance(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgMaintenance"));
    setWindowTitle(QStringLiteral("Vehicle Maintenance"));
    new TFldController(this);

    // The unit is taken once: every schedule read and write of the dialog uses it.
    const bool miles = usesMiles();
    const Result<MaintenanceVehicle> vehicle = ReadMaintenanceVehicle(db, vehicleKey, miles);
    // On a failed read vehicle_ keeps its defaults, but its key and unit are still set so the
    // lists below query the right vehicle.
    vehicleRead_ = showOutcome(vehicle);
    if (vehicleRead_)
        vehicle_ = vehicle.value();
    vehicle_.key = vehicleKey;
    vehicle_.miles = miles;

    PageControlMaint = new QTabWidget(this);
    PageControlMaint->setObjectName(QStringLiteral("PageControlMaint"));
    TabSheetSchedule = new QWidget;
    TabSheetSchedule->setObjectName(QStringLiteral("TabSheetSchedule"));
    TabSheetLog = new QWidget;
    TabSheetLog->setObjectName(QStringLiteral("TabSheetLog"));
    PageControlMaint->addTab(TabSheetSchedule, QStringLiteral("&Schedule"));
    PageControlMaint->addTab(TabSheetLog, QStringLiteral("&Log"));
    buildSchedulePage(TabSheetSchedule);
    buildLogPage(TabSheetLog);
    ButtonClose = newButton(this, QStringLiteral("ButtonClose"), QStringLiteral("&Close"));
    auto* closeRow = new QDialogButtonBox;
    closeRow->addButton(ButtonClose, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControlMaint);
    layout->addWidget(closeRow);
    connectHandlers();

    LabelTitleMaintPage->setText(QStringLiteral("Maintenance Schedule For ") + vehicle_.caption);
    LabelTitleLogPage->setText(QStringLiteral("Maintenance & Repair Log For ") + vehicle_.caption);
    PageControlMaint->setCurrentWidget(TabSheetSchedule);
    // The first tab added is already current, so setCurrentWidget emits no change signal; the
    // handler is called directly to make the schedule's Print the default button.
    PageControlMaintChange(0);
    PageControlMaint->setEnabled(vehicleRead_);
    // The first schedule is built only for a vehicle that was read; building it counts as a change
    // for the caller.
    if (vehicleRead_)
        BuildInitialSchedule();
    // The unit captions are set before the lists are filled, so the columns are fitted to their
    // final titles.
    applyUnitCaptions();
    FillScheduleList();
    // The show choice starts at All; its index is cast to LogFilter when the log is read.
    ComboBoxShow->setCurrentIndex(0);
    FillLogList();
    // Grows the dialog to at least 900 by 560 while keeping any larger size the layout needs.
    resize(sizeHint().expandedTo(QSize(900, 560)));
}

void TDlgMaintenance::buildSchedulePage(QWidget* page) {
    LabelTitleMaintPage = titleLabel(page, QStringLiteral("LabelTitleMaintPage"));
    MemoScheduleHelp = helpText(page, QStringLiteral("MemoScheduleHelp"), ScheduleHelp);
    // Made in tab order: the list, then its buttons.
    scheduleRows_ = newScheduleRows();
    // A header click sorts by that column, guarded like the button handlers.
    ListViewSched =
        newList(page, QStringLiteral("ListViewSched"), scheduleRows_,
                [this](int column) { guardSlot(this, [&] { ListViewSchedColumnClick(column); }); });
    ButtonSPerform =
        newButton(page, QStringLiteral("ButtonSPerform"), QStringLiteral("&Perf. Maint. ..."));
    ButtonSAdd = newButton(page, QStringLiteral("ButtonSAdd"), QStringLiteral("&Add ..."));
    ButtonSEdit = newButton(page, QStringLiteral("ButtonSEdit"), QStringLiteral("&Edit ..."));
    ButtonSDelete = newButton(page, QStringLiteral("ButtonSDelete"), QStringLiteral("&Delete"));
    ButtonPrint = newButton(page, QStringLiteral("ButtonPrint"), QStringLiteral("P&rint ..."));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LabelTitleMaintPage);
    layout->addWidget(MemoScheduleHelp);
    layout->addWidget(ListViewSched, 1);
    layout->addLayout(
        buttonRow({ButtonSPerform, ButtonSAdd, ButtonSEdit, ButtonSDelete, ButtonPrint}));
}

void TDlgMaintenance::buildLogPage(QWidget* page) {
    LabelTitleLogPage = titleLabel(page, QStringLiteral("LabelTitleLogPage"));
    MemoLogHelp = helpText(page, QStringLiteral("MemoLogHelp"), LogHelp);
    logRows_ = newLogRows();
    ListViewLog = newList(page, QStringLiteral("ListViewLog"), logRows_, [this](int column) {
        guardSlot(this, [&] { ListViewLogColumnClick(column); });
    });
    ButtonLAdd = newButton(page, QStringLiteral("ButtonLAdd"), QStringLiteral("&Add ..."));
    ButtonLEdit = newButton(page, QStringLiteral("ButtonLEdit"), QStringLiteral("&Edit ..."));
    ButtonLDelete = newButton(page, QStringLiteral("ButtonLDelete"), QStringLiteral("&Delete"));
    ButtonLPrint = newButton(page, QStringLiteral("ButtonLPrint"), QStringLiteral("&Print ..."));
    // Edit and Delete stay off until a log line is selected; UpdateLogButtons sets them whenever
    // the log is filled or its selection changes.
    ButtonLEdit->setEnabled(false);
    ButtonLDelete->setEnabled(false);
    // The log always shows every row: the choice of rows is kept, hidden.
    ComboBoxShow = new QComboBox(page);
    ComboBoxShow->setObjectName(QStringLiteral("ComboBoxShow"));
    // The item order must match LogFilter, because the current index is cast straight to it.
    ComboBoxShow->addItems(
        {QStringLiteral("All"), QStringLiteral("Maintenance Log"), QStringLiteral("Repair Log")});
    LabelShow = new QLabel(QStringLiteral("Show"), page);
    ComboBoxShow->hide();
    LabelShow->hide();
    FldNumericFieldTotalCosts = new TFldNumericField(page);
    FldNumericFieldTotalCosts->setObjectName(QStringLiteral("FldNumericFieldTotalCosts"));
    FldNumericFieldTotalCosts->SetDataType(nftReal);
    // Room for a household's costs over the years: a mask of 99,999.99 at
    // most would show stars.
    FldNumericFieldTotalCosts->SetPictureMask(
        MoneyMaskInOrder(QStringLiteral("$##,###,###.##"), TFldIntlSup::shared()));
    // The total is shown only; FillLogList sets it after every read of the log.
    MakeReadOnly(FldNumericFieldTotalCosts);
    auto* totalLabel = new QLabel(QStringLiteral("Total Costs:"), page);

    auto* bottom = buttonRow({ButtonLAdd, ButtonLEdit, ButtonLDelete, ButtonLPrint});
    bottom->addWidget(LabelShow);
    bottom->addWidget(ComboBoxShow);
    bottom->addWidget(totalLabel);
    bottom->addWidget(FldNumericFieldTotalCosts);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LabelTitleLogPage);
    layout->addWidget(MemoLogHelp);
    layout->addWidget(ListViewLog, 1);
    layout->addLayout(bottom);
}

// Column indices 3 in the schedule and 2 and 4 in the log must match the column order of
// newScheduleRows and newLogRows; with miles the log keeps the titles it was built with.
void TDlgMaintenance::applyUnitCaptions() {
    const bool miles = usesMiles();
    scheduleRows_->setTitle(3, miles ? QStringLiteral(" Frequency (Mi/Mon) ")
                                     : QStringLiteral(" Frequency (KM/Mon) "));
    if (!miles) {
        logRows_->setTitle(2, QStringLiteral(" Kilometer "));
        logRows_->setTitle(4, QStringLiteral(" Warr. (Km.)"));
    }
}

void TDlgMaintenance::connectHandlers() {
    // Each button is paired with its handler, and the loop below wraps every handler in guardSlot.
    const std::pair<QPushButton*, void (TDlgMaintenance::*)()> clicks[] = {
        {ButtonSPerform, &TDlgMaintenance::ButtonSPerformClick},
        {ButtonSAdd, &TDlgMaintenance::ButtonSAddClick},
        {ButtonSEdit, &TDlgMaintenance::ButtonSEditClick},
        {ButtonSDelete, &TDlgMaintenance::ButtonSDeleteClick},
        {ButtonPrint, &TDlgMaintenance::ButtonPrintClick},
        {ButtonLAdd, &TDlgMaintenance::ButtonLAddClick},
        {ButtonLEdit, &TDlgMaintenance::ButtonLEditClick},
        {ButtonLDelete, &TDlgMaintenance::ButtonLDeleteClick},
        {ButtonLPrint, &TDlgMaintenance::ButtonLPrintClick},
    };
    for (const auto& click : clicks) {
        const auto handler = click.second; // clang 14 cannot capture a structured binding
        connect(click.first, &QPushButton::clicked, this,
                [this, handler] { guardSlot(this, handler); });
    }
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // Selection changes keep Perform, Edit and Delete enabled only while a line is selected.
    connect(ListViewSched->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDlgMaintenance::UpdateScheduleButtons);
    connect(ListViewLog->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TDlgMaintenance::UpdateLogButtons);
    // A double click edits through the same handler as the Edit button, which finds the line from
    // the current selection.
    connect(ListViewSched, &QTreeView::doubleClicked, this,
            [this] { guardSlot(this, &TDlgMaintenance::ButtonSEditClick); });
    connect(ListViewLog, &QTreeView::doubleClicked, this,
            [this] { guardSlot(this, &TDlgMaintenance::ButtonLEditClick); });
    connect(PageControlMaint, &QTabWidget::currentChanged, this,
            &TDlgMaintenance::PageControlMaintChange);
    // Key presses reach the view and mouse events its viewport, so the filter is installed on both
    // for eventFilter.
    for (QTreeView* list : {ListViewSched, ListViewLog}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
}

// ---- Building and filling -----------------------------------------------------------

void TDlgMaintenance::BuildInitialSchedule() {
    // A true value marks the dialog changed, so the caller learns of the built schedule even if
    // the user changes nothing.
    const Result<bool> built = mobrivex::BuildInitialSchedule(db_, vehicle_);
    if (showOutcome(built) && built.value())
        changed_ = true;
}

void TDlgMaintenance::FillScheduleList() {
    WaitCursor wait;
    // The direction comes from the column's stored flag, and the header's indicator is set to
    // match before the rows are read.
    const ListOrder order{scheduleSortColumn_, ScheduleSortFlags().ascending(scheduleSortColumn_)};
    ListViewSched->header()->setSortIndicator(order.column, order.ascending ? Qt::AscendingOrder
                                                                            : Qt::DescendingOrder);
    const Result<QList<ScheduleLine>> lines =
        ReadScheduleLines(db_, vehicle_.key, order, vehicle_.miles);
    // A failed read is shown and leaves the list empty rather than showing stale rows.
    scheduleRows_->setRows(showOutcome(lines) ? lines.value() : QList<ScheduleLine>());
    fitRecordColumns(ListViewSched);
    UpdateScheduleButtons();
}

void TDlgMaintenance::FillLogList() {
    const ListOrder order{logSortColumn_, LogSortFlags().ascending(logSortColumn_)};
    ListViewLog->header()->setSortIndicator(order.column, order.ascending ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
    const Result<MaintenanceLog> log =
        ReadLogLines(db_, vehicle_.key, static_cast<LogFilter>(ComboBoxShow->currentIndex()), order,
                     vehicle_.odometer);
    logRows_->setRows(showOutcome(log) ? log.value().lines : QList<LogLine>());
    fitRecordColumns(ListViewLog);
    // A failed read shows a total of zero.
    FldNumericFieldTotalCosts->SetAsFloat(log ? log.value().total.toDouble() : 0.0);
    UpdateLogButtons();
}

void TDlgMaintenance::UpdateScheduleButtons() {
    // A negative key means no line is selected.
    const bool selected = selectedRecordKey(ListViewSched) >= 0;
    ButtonSPerform->setEnabled(selected);
    ButtonSEdit->setEnabled(selected);
    ButtonSDelete->setEnabled(selected);
}

void TDlgMaintenance::UpdateLogButtons() {
    const bool selected = selectedRecordKey(ListViewLog) >= 0;
    ButtonLEdit->setEnabled(selected);
    ButtonLDelete->setEnabled(selected);
}

// The print buttons answer Enter on their own pages.
void TDlgMaintenance::PageControlMaintChange(int index) {
    const bool log = PageControlMaint->widget(index) == TabSheetLog;
    makeDialogDefault(log ? ButtonLPrint : ButtonPrint);
}

// Returns the selected line's key; with nothing selected it warns only when the list has rows, so
// an empty list stays silent, and it moves the focus to the list on request.
std::optional<int> TDlgMaintenance::selectedKey(QTreeView* list, const QString& warning,
                                                bool focusList) {
    if (const int key = selectedRecordKey(list); key >= 0)
        return key;
    if (list->model()->rowCount() > 0) {
        showWarning(warning);
        if (focusList)
            list->setFocus();
    }
    return std::nullopt;
}

// Nothing happens without a change; otherwise the dialog is marked changed and only the asked-for
// lists are read again.
void TDlgMaintenance::refillAfter(bool changed, bool schedule, bool log) {
    if (!changed)
        return;
    changed_ = true;
    if (schedule)
        FillScheduleList();
    if (log)
        FillLogList();
}

// ---- Schedule page ----------------------------------------------------------------------

void TDlgMaintenance::ButtonSPerformClick() {
    const std::optional<int> mid = selectedKey(ListViewSched, SelectToPerform, true);
    if (!mid)
        return;
    const auto dialog =
        underWaitCursor([&] { return new TDlgVehUpdateMaint(db_, vehicle_, *mid, this); });
    dialog->exec();
    // Both lists are refilled, since performing a maintenance updates the schedule and logs it, as
    // the schedule help says.
    refillAfter(dialog->Changed(), true, true);
}

void TDlgMaintenance::ButtonSAddClick() {
    const auto dialog = underWaitCursor(
        [&] { return new TDlgAddMaint(db_, vehicle_, QStringLiteral("Add"), this); });
    dialog->exec();
    // Adding to the schedule touches no log row, so only the schedule is refilled.
    refillAfter(dialog->Changed(), true, false);
}

void TDlgMaintenance::ButtonSEditClick() {
    const std::optional<int> mid = selectedKey(ListViewSched, SelectSchedule, true);
    if (!mid)
        return;
    const auto dialog = underWaitCursor(
        [&] { return new TDlgEditMaint(db_, vehicle_, QStringLiteral("Edit"), *mid, this); });
    dialog->exec();
    refillAfter(dialog->Changed(), true, false);
}

void TDlgMaintenance::ButtonSDeleteClick() {
    const std::optional<int> mid = selectedKey(ListViewSched, SelectSchedule, true);
    if (!mid)
        return;
    // selectedKey has just returned this key from the list, so rowOfKey finds its row.
    const QString description = scheduleRows_->row(scheduleRows_->rowOfKey(*mid)).description;
    if (askYesNo(QStringLiteral("Are you sure you want to delete \"") + description +
                 QStringLiteral("\"?")))
        DeactivateScheduleItem(*mid);
}

void TDlgMaintenance::DeactivateScheduleItem(int mid) {
    // A deleted schedule item is deactivated through the data layer; the schedule is refilled only
    // when that succeeds.
    refillAfter(
        showOutcome(mobrivex::DeactivateScheduleItem(db_, vehicle_.key, mid, vehicle_.miles)), true,
        false);
}

// The print goes by the visible tab rather than by the button's page.
void TDlgMaintenance::ButtonPrintClick() {
    if (PageControlMaint->currentWidget() == TabSheetLog)
        PrintLog();
    else
        PrintSchedule();
}

void TDlgMaintenance::PrintSchedule() {
    // The report uses the same column and direction as the list on screen.
    const ListOrder order{scheduleSortColumn_, ScheduleSortFlags().ascending(scheduleSortColumn_)};
    previewReport<TFormMaintSchedRpt>(
        this, vehicle_.caption, OpenScheduleReportQuery(db_, vehicle_.key, order, vehicle_.miles));
}

void TDlgMaintenance::ListViewSchedColumnClick(int column) {
    // The clicked column's flag is flipped on every click: clicking Due Date twice reverses it
    // twice, and going back to a column later starts opposite to its last direction.
    ScheduleSortFlags().flip(column);
    scheduleSortColumn_ = column;
    FillScheduleList();
}

// Called on a mouse release over the list, after the press has already changed the selection.
void TDlgMaintenance::ListViewSchedClick() {
    UpdateScheduleButtons();
    selectedKey(ListViewSched, SelectScheduleOnClick, false);
}

// ---- Log page -----------------------------------------------------------------------------

void TDlgMaintenance::ButtonLAddClick() {
    const auto dialog = underWaitCursor(
        [&] { return new TDlgVehAddRprRec(db_, vehicle_, QStringLiteral("Add"), -1, this); });
    dialog->exec();
    // The log is refilled and the dialog marked changed whatever the repair dialog did, since its
    // result is not read.
    refillAfter(true, false, true);
}

void TDlgMaintenance::ButtonLEditClick() {
    const std::optional<int> mnum = selectedKey(ListViewLog, SelectToEditLog, false);
    if (!mnum)
        return;
    const auto dialog = underWaitCursor(
        [&] { return new TDlgVehAddRprRec(db_, vehicle_, QStringLiteral("Edit"), *mnum, this); });
    dialog->exec();
    // As with adding, the log is refilled and the dialog marked changed unconditionally.
    refillAfter(true, false, true);
}

void TDlgMaintenance::ButtonLDeleteClick() {
    const std::optional<int> mnum = selectedKey(ListViewLog, SelectToDeleteLog, false);
    if (!mnum)
        return;
    const QString description = logRows_->row(logRows_->rowOfKey(*mnum)).description;
    if (askYesNo(QStringLiteral("Are you sure you want to delete \"") + description +
                 QStringLiteral("\"?")))
        DeleteLogEntry(*mnum);
}

void TDlgMaintenance::DeleteLogEntry(int mnum) {
    // Only the log is refilled, and only when the deletion succeeds.
    refillAfter(showOutcome(mobrivex::DeleteLogEntry(db_, mnum)), false, true);
}

void TDlgMaintenance::ButtonLPrintClick() {
    PrintLog();
}

void TDlgMaintenance::PrintLog() {
    const ListOrder order{logSortColumn_, LogSortFlags().ascending(logSortColumn_)};
    previewReport<TFormMaintLogRpt>(
        this, vehicle_.caption,
        OpenLogReportQuery(db_, vehicle_.key, static_cast<LogFilter>(ComboBoxShow->currentIndex()),
                           order));
}

void TDlgMaintenance::ListViewLogColumnClick(int column) {
    // The view's column is mapped to its sort column first; the flag, the stored column and the
    // header's indicator all use the mapped one.
    const int sorted = LogSortColumnOf(column);
    LogSortFlags().flip(sorted);
    logSortColumn_ = sorted;
    FillLogList();
}

void TDlgMaintenance::ListViewLogClick() {
    UpdateLogButtons();
    selectedKey(ListViewLog, SelectLogOnClick, false);
}

// ---- Opening and closing -------------------------------------------------------------------

void TDlgMaintenance::LoadActivePage() {
    WaitCursor wait;
    // Restores the tab saved by SaveActivePage, passing the number of tabs.
    PageControlMaint->setCurrentIndex(mobrivex::LoadActivePage(PageControlMaint->count()));
}

void TDlgMaintenance::SaveActivePage() {
    WaitCursor wait;
    mobrivex::SaveActivePage(PageControlMaint->currentIndex());
}

// The saved tab is restored once, on the first show, so it overrides the schedule tab chosen in
// the constructor.
void TDlgMaintenance::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!pageLoaded_) {
        pageLoaded_ = true;
        LoadActivePage();
    }
}

// Every way of closing passes through done, Close and Esc included, so the current tab is saved
// each time.
void TDlgMaintenance::done(int result) {
    SaveActivePage();
    QDialog::done(result);
}

// The Delete key deletes the selected line; a click that leaves no line
// selected tells how to choose one.
bool TDlgMaintenance::eventFilter(QObject* watched, QEvent* event) {
    // A list and its viewport both count as that list.
    const bool schedule = watched == ListViewSched || watched == ListViewSched->viewport();
    const bool log = watched == ListViewLog || watched == ListViewLog->viewport();
    if ((schedule || log) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The Delete key is consumed so the view does not act on it as well.
        guardSlot(this, [&] { schedule ? ButtonSDeleteClick() : ButtonLDeleteClick(); });
        return true;
    }
    // Releases are watched only on the viewports and not consumed, so the views still handle their
    // clicks.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == ListViewSched->viewport() || watched == ListViewLog->viewport()))
        guardSlot(this, [&] { schedule ? ListViewSchedClick() : ListViewLogClick(); });
    return QDialog::eventFilter(watched, event);
}

} // namespace mobrivex
