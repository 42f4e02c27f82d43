#include "vehicles/ui/maintenance_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/numeric_field.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "reports/engine/value_formats.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

struct ListColumn {
    QString caption;
    int width;
    Qt::Alignment alignment;
};

const QList<ListColumn> ScheduleColumns{
    {QStringLiteral("Maintenance Description"), 269, Qt::AlignLeft},
    {QStringLiteral("Last Performed"), 90, Qt::AlignHCenter},
    {QStringLiteral("Due Date"), 90, Qt::AlignHCenter},
    {QStringLiteral(" Frequency (Mi/Mon) "), 140, Qt::AlignHCenter},
};

const QList<ListColumn> LogColumns{
    {QStringLiteral("Description"), 122, Qt::AlignLeft},
    {QStringLiteral("Date"), 60, Qt::AlignHCenter},
    {QStringLiteral("Mile"), 60, Qt::AlignRight},
    {QStringLiteral("Cost"), 55, Qt::AlignRight},
    {QStringLiteral("Warr. (Mi.)"), 72, Qt::AlignRight},
    {QStringLiteral("Warr. (Mon.)"), 73, Qt::AlignRight},
    {QStringLiteral("Warr. Expired?"), 82, Qt::AlignHCenter},
    {QStringLiteral("Done By"), 65, Qt::AlignLeft},
};

const QString ScheduleHelp = QStringLiteral(
    "This page contains the maintenance schedule for your vehicle.  After you have performed a"
    " maintenance, select its description and then click the Perf. Maint. button to update the"
    " schedule and to log the maintenance.  You can also add new maintenace, change the"
    " frequency and other information, or delete existing maintenance by selecting the"
    " description and then clicking the appropriate button.");
const QString LogHelp = QStringLiteral(
    "This page contains information on maintenance and repairs performed on your vehicle.  You"
    " can add, edit, delete records by selecting the description and then clicking the buttons"
    " below.");

const QString SelectToPerform = QStringLiteral("Please select a line in the maintenance description"
                                               " column of the maintenance schedule table.");
const QString SelectSchedule = QStringLiteral("Please first select a line in the maintenance"
                                              " description column of the maintenance schedule"
                                              " table.");
const QString SelectScheduleOnClick = QStringLiteral(
    "Please first select a line in the maintenance description column of the maintenance"
    " schedule table to perform maintenance, edit, or delete it.");
const QString SelectToEditLog =
    QStringLiteral("You must first clik on a line in the description column to edit it.");
const QString SelectToDeleteLog =
    QStringLiteral("You must first clik on a line in the description column to delete it.");
const QString SelectLogOnClick = QStringLiteral(
    "Please first select a line in the description column of the log table to edit or delete it.");

// The widths of the old form, widened to the caption and to the longest text
// of each column (by its length: the digits of a column measure alike).
void fitColumns(QTreeWidget* list, const QList<ListColumn>& columns, const QStringList& longest) {
    QHeaderView* header = list->header();
    const QFontMetrics captions(header->font());
    const QFontMetrics texts(list->font());
    for (int i = 1; i < columns.size(); ++i) {
        const int caption = captions.horizontalAdvance(list->headerItem()->text(i)) + 24;
        const int text = texts.horizontalAdvance(longest.value(i)) + 16;
        header->resizeSection(i, std::max({columns[i].width, caption, text}));
    }
}

QTreeWidget* newList(QWidget* parent, const QString& name, const QList<ListColumn>& columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const ListColumn& column : columns)
        captions << column.caption;
    list->setHeaderLabels(captions);
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    // The description takes what the other columns leave.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 0; i < columns.size(); ++i)
        list->headerItem()->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
    fitColumns(list, columns, {});
    return list;
}

struct ListLine {
    int key = 0;
    QStringList texts;
};

// The lines in place of what the list showed, made apart and added at once
// (an item added one by one tells the view of every text it is given).
void fillList(QTreeWidget* list, const QList<ListColumn>& columns, const QList<ListLine>& lines) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(lines.size());
    QStringList longest(columns.size());
    for (const ListLine& line : lines) {
        auto* item = new QTreeWidgetItem(line.texts);
        item->setData(0, Qt::UserRole, line.key);
        for (int i = 0; i < line.texts.size() && i < columns.size(); ++i) {
            item->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
            if (line.texts[i].size() > longest[i].size())
                longest[i] = line.texts[i];
        }
        items << item;
    }
    list->addTopLevelItems(items);
    fitColumns(list, columns, longest);
}

QString wholeNumber(int value) {
    return FormatFloat(QStringLiteral("#,0"), value);
}

QStringList scheduleTexts(const ScheduleLine& line) {
    return {line.description,
            line.lastPerformed.isValid() ? ShortDateText(line.lastPerformed)
                                         : QStringLiteral(" Not Available "),
            ShortDateText(line.dueDate),
            wholeNumber(line.frequencyDistance) + QLatin1Char('/') +
                QString::number(line.frequencyMonths)};
}

QStringList logTexts(const LogLine& line) {
    return {line.description,
            ShortDateText(line.dateDone),
            wholeNumber(line.mileDone),
            CurrencyText(line.cost.toDouble()),
            wholeNumber(line.warrantyDistance),
            QString::number(line.warrantyMonths),
            line.warrantyExpired ? QStringLiteral(" Yes ") : QStringLiteral(" No "),
            line.provider};
}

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

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    for (QWidget* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return row;
}

// A dialog is made under the hour-glass: it reads the tables as it opens.
template <typename Make> auto underWaitCursor(Make make) {
    WaitCursor wait;
    return std::unique_ptr<std::remove_pointer_t<decltype(make())>>(make());
}

// A report form over its rows, previewed from the dialog.
template <typename Form>
void previewReport(QWidget* dialog, const QString& caption, Result<std::unique_ptr<Query>> rows) {
    if (!showOutcome(rows))
        return;
    Form form;
    form.Fill(caption, usesMiles(), std::move(rows.value()));
    PreviewFromDialog(dialog, [&form] { form.Preview(); });
}

} // namespace

bool ExecuteMaintenanceDialog(Database& db, int vehicleKey, QWidget* parent) {
    const auto dialog =
        underWaitCursor([&] { return new TDlgMaintenance(db, vehicleKey, parent); });
    dialog->exec();
    return dialog->Changed();
}

TDlgMaintenance::TDlgMaintenance(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgMaintenance"));
    setWindowTitle(QStringLiteral("Vehicle Maintenance"));
    new TFldController(this);

    const Result<MaintenanceVehicle> vehicle = ReadMaintenanceVehicle(db, vehicleKey);
    if (showOutcome(vehicle))
        vehicle_ = vehicle.value();
    vehicle_.key = vehicleKey;

    PageControlMaint = new QTabWidget(this);
    PageControlMaint->setObjectName(QStringLiteral("PageControlMaint"));
    TabSheetSchedule = new QWidget;
    TabSheetSchedule->setObjectName(QStringLiteral("TabSheetSchedule"));
    TabSheetLog = new QWidget;
    TabSheetLog->setObjectName(QStringLiteral("TabSheetLog"));
    PageControlMaint->addTab(TabSheetSchedule, QStringLiteral("Schedule"));
    PageControlMaint->addTab(TabSheetLog, QStringLiteral("Log"));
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
    PageControlMaintChange(0);
    BuildInitialSchedule();
    applyUnitCaptions();
    FillScheduleList();
    ComboBoxShow->setCurrentIndex(0);
    FillLogList();
    resize(std::max(sizeHint().width(), 900), std::max(sizeHint().height(), 560));
}

void TDlgMaintenance::buildSchedulePage(QWidget* page) {
    LabelTitleMaintPage = titleLabel(page, QStringLiteral("LabelTitleMaintPage"));
    MemoScheduleHelp = helpText(page, QStringLiteral("MemoScheduleHelp"), ScheduleHelp);
    // Made in tab order: the list, then its buttons.
    ListViewSched = newList(page, QStringLiteral("ListViewSched"), ScheduleColumns);
    ButtonSPerform =
        newButton(page, QStringLiteral("ButtonSPerform"), QStringLiteral("&Perf. Maint. ..."));
    ButtonSAdd = newButton(page, QStringLiteral("ButtonSAdd"), QStringLiteral("&Add ..."));
    ButtonSEdit = newButton(page, QStringLiteral("ButtonSEdit"), QStringLiteral("&Edit ..."));
    ButtonSDelete = newButton(page, QStringLiteral("ButtonSDelete"), QStringLiteral("&Delete"));
    ButtonPrint = newButton(page, QStringLiteral("ButtonPrint"), QStringLiteral("&Print ..."));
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
    ListViewLog = newList(page, QStringLiteral("ListViewLog"), LogColumns);
    ButtonLAdd = newButton(page, QStringLiteral("ButtonLAdd"), QStringLiteral("&Add ..."));
    ButtonLEdit = newButton(page, QStringLiteral("ButtonLEdit"), QStringLiteral("&Edit ..."));
    ButtonLDelete = newButton(page, QStringLiteral("ButtonLDelete"), QStringLiteral("&Delete"));
    ButtonLPrint = newButton(page, QStringLiteral("ButtonLPrint"), QStringLiteral("&Print ..."));
    ButtonLEdit->setEnabled(false);
    ButtonLDelete->setEnabled(false);
    // The log always shows every row: the choice of rows is kept, hidden.
    ComboBoxShow = new QComboBox(page);
    ComboBoxShow->setObjectName(QStringLiteral("ComboBoxShow"));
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
    FldNumericFieldTotalCosts->SetPictureMask(QStringLiteral("$##,###,###.##"));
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

void TDlgMaintenance::applyUnitCaptions() {
    const bool miles = usesMiles();
    ListViewSched->headerItem()->setText(3, miles ? QStringLiteral(" Frequency (Mi/Mon) ")
                                                  : QStringLiteral(" Frequency (KM/Mon) "));
    if (!miles) {
        ListViewLog->headerItem()->setText(2, QStringLiteral(" Kilometer "));
        ListViewLog->headerItem()->setText(4, QStringLiteral(" Warr. (Km.)"));
    }
}

void TDlgMaintenance::connectHandlers() {
    const auto slot = [this](void (TDlgMaintenance::*handler)()) {
        return [this, handler] { guardSlot(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(ButtonSPerform, &QPushButton::clicked, this,
            slot(&TDlgMaintenance::ButtonSPerformClick));
    connect(ButtonSAdd, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonSAddClick));
    connect(ButtonSEdit, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonSEditClick));
    connect(ButtonSDelete, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonSDeleteClick));
    connect(ButtonPrint, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonPrintClick));
    connect(ButtonLAdd, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonLAddClick));
    connect(ButtonLEdit, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonLEditClick));
    connect(ButtonLDelete, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonLDeleteClick));
    connect(ButtonLPrint, &QPushButton::clicked, this, slot(&TDlgMaintenance::ButtonLPrintClick));
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListViewSched, &QTreeWidget::itemSelectionChanged, this,
            &TDlgMaintenance::UpdateScheduleButtons);
    connect(ListViewLog, &QTreeWidget::itemSelectionChanged, this,
            &TDlgMaintenance::UpdateLogButtons);
    connect(ListViewSched, &QTreeWidget::itemDoubleClicked, this,
            slot(&TDlgMaintenance::ButtonSEditClick));
    connect(ListViewLog, &QTreeWidget::itemDoubleClicked, this,
            slot(&TDlgMaintenance::ButtonLEditClick));
    connect(ListViewSched->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { guardSlot(this, [&] { ListViewSchedColumnClick(column); }); });
    connect(ListViewLog->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { guardSlot(this, [&] { ListViewLogColumnClick(column); }); });
    connect(PageControlMaint, &QTabWidget::currentChanged, this,
            &TDlgMaintenance::PageControlMaintChange);
    for (QTreeWidget* list : {ListViewSched, ListViewLog}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
}

// ---- Building and filling -----------------------------------------------------------

void TDlgMaintenance::BuildInitialSchedule() {
    const Result<bool> built = mobrivex::BuildInitialSchedule(db_, vehicle_);
    if (showOutcome(built) && built.value())
        changed_ = true;
}

void TDlgMaintenance::FillScheduleList() {
    WaitCursor wait;
    const ListOrder order{scheduleSortColumn_, ScheduleSortFlags().ascending(scheduleSortColumn_)};
    ListViewSched->header()->setSortIndicator(order.column, order.ascending ? Qt::AscendingOrder
                                                                            : Qt::DescendingOrder);
    const Result<QList<ScheduleLine>> lines = ReadScheduleLines(db_, vehicle_.key, order);
    QList<ListLine> shown;
    if (showOutcome(lines))
        for (const ScheduleLine& line : lines.value())
            shown << ListLine{line.mid, scheduleTexts(line)};
    fillList(ListViewSched, ScheduleColumns, shown);
    UpdateScheduleButtons();
}

void TDlgMaintenance::FillLogList() {
    const ListOrder order{logSortColumn_, LogSortFlags().ascending(logSortColumn_)};
    ListViewLog->header()->setSortIndicator(order.column, order.ascending ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
    const Result<MaintenanceLog> log =
        ReadLogLines(db_, vehicle_.key, static_cast<LogFilter>(ComboBoxShow->currentIndex()), order,
                     vehicle_.odometer);
    QList<ListLine> shown;
    if (showOutcome(log)) {
        for (const LogLine& line : log.value().lines)
            shown << ListLine{line.mnum, logTexts(line)};
    }
    fillList(ListViewLog, LogColumns, shown);
    FldNumericFieldTotalCosts->SetAsFloat(log ? log.value().total.toDouble() : 0.0);
    UpdateLogButtons();
}

void TDlgMaintenance::UpdateScheduleButtons() {
    const bool selected = !ListViewSched->selectedItems().isEmpty();
    ButtonSPerform->setEnabled(selected);
    ButtonSEdit->setEnabled(selected);
    ButtonSDelete->setEnabled(selected);
}

void TDlgMaintenance::UpdateLogButtons() {
    const bool selected = !ListViewLog->selectedItems().isEmpty();
    ButtonLEdit->setEnabled(selected);
    ButtonLDelete->setEnabled(selected);
}

// The print buttons answer Enter on their own pages.
void TDlgMaintenance::PageControlMaintChange(int index) {
    const bool log = PageControlMaint->widget(index) == TabSheetLog;
    ButtonPrint->setDefault(!log);
    ButtonLPrint->setDefault(log);
}

std::optional<int> TDlgMaintenance::selectedKey(QTreeWidget* list, const QString& warning,
                                                bool focusList) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->data(0, Qt::UserRole).toInt();
    if (list->topLevelItemCount() > 0) {
        showWarning(warning);
        if (focusList)
            list->setFocus();
    }
    return std::nullopt;
}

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
    refillAfter(dialog->Changed(), true, true);
}

void TDlgMaintenance::ButtonSAddClick() {
    const auto dialog = underWaitCursor(
        [&] { return new TDlgAddMaint(db_, vehicle_, QStringLiteral("Add"), this); });
    dialog->exec();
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
    const QString description = ListViewSched->selectedItems().first()->text(0);
    if (askYesNo(QStringLiteral("Are you sure you want to delete \"") + description +
                 QStringLiteral("\"?")))
        DeactivateScheduleItem(*mid);
}

void TDlgMaintenance::DeactivateScheduleItem(int mid) {
    refillAfter(showOutcome(mobrivex::DeactivateScheduleItem(db_, vehicle_.key, mid)), true, false);
}

void TDlgMaintenance::ButtonPrintClick() {
    if (PageControlMaint->currentWidget() == TabSheetLog)
        PrintLog();
    else
        PrintSchedule();
}

void TDlgMaintenance::PrintSchedule() {
    const ListOrder order{scheduleSortColumn_, ScheduleSortFlags().ascending(scheduleSortColumn_)};
    previewReport<TFormMaintSchedRpt>(this, vehicle_.caption,
                                      OpenScheduleReportQuery(db_, vehicle_.key, order));
}

void TDlgMaintenance::ListViewSchedColumnClick(int column) {
    ScheduleSortFlags().flip(column);
    scheduleSortColumn_ = column;
    FillScheduleList();
}

void TDlgMaintenance::ListViewSchedClick() {
    UpdateScheduleButtons();
    selectedKey(ListViewSched, SelectScheduleOnClick, false);
}

// ---- Log page -----------------------------------------------------------------------------

void TDlgMaintenance::ButtonLAddClick() {
    const auto dialog = underWaitCursor(
        [&] { return new TDlgVehAddRprRec(db_, vehicle_, QStringLiteral("Add"), -1, this); });
    dialog->exec();
    refillAfter(true, false, true);
}

void TDlgMaintenance::ButtonLEditClick() {
    const std::optional<int> mnum = selectedKey(ListViewLog, SelectToEditLog, false);
    if (!mnum)
        return;
    const auto dialog = underWaitCursor(
        [&] { return new TDlgVehAddRprRec(db_, vehicle_, QStringLiteral("Edit"), *mnum, this); });
    dialog->exec();
    refillAfter(true, false, true);
}

void TDlgMaintenance::ButtonLDeleteClick() {
    const std::optional<int> mnum = selectedKey(ListViewLog, SelectToDeleteLog, false);
    if (!mnum)
        return;
    const QString description = ListViewLog->selectedItems().first()->text(0);
    if (askYesNo(QStringLiteral("Are you sure you want to delete \"") + description +
                 QStringLiteral("\"?")))
        DeleteLogEntry(*mnum);
}

void TDlgMaintenance::DeleteLogEntry(int mnum) {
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
    PageControlMaint->setCurrentIndex(mobrivex::LoadActivePage(PageControlMaint->count()));
}

void TDlgMaintenance::SaveActivePage() {
    WaitCursor wait;
    mobrivex::SaveActivePage(PageControlMaint->currentIndex());
}

void TDlgMaintenance::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!pageLoaded_) {
        pageLoaded_ = true;
        LoadActivePage();
    }
}

void TDlgMaintenance::done(int result) {
    SaveActivePage();
    QDialog::done(result);
}

// The Delete key deletes the selected line; a click that leaves no line
// selected tells how to choose one.
bool TDlgMaintenance::eventFilter(QObject* watched, QEvent* event) {
    const bool schedule = watched == ListViewSched || watched == ListViewSched->viewport();
    const bool log = watched == ListViewLog || watched == ListViewLog->viewport();
    if ((schedule || log) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        guardSlot(this, [&] { schedule ? ButtonSDeleteClick() : ButtonLDeleteClick(); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == ListViewSched->viewport() || watched == ListViewLog->viewport()))
        guardSlot(this, [&] { schedule ? ListViewSchedClick() : ListViewLogClick(); });
    return QDialog::eventFilter(watched, event);
}

} // namespace mobrivex
