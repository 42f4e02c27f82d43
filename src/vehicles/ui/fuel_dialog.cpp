/*
 * Builds the fuel dialog of one vehicle: a sortable list of its fuel purchases with Add, Edit and
 * Delete, and below it two date ranges, one giving the fuel cost and one the fuel efficiency over
 * the purchases the list holds. Opening marks both results as not available, fills the list, loads
 * the stored ranges and computes both figures. Changing a date blanks that range's figure until it
 * is refreshed. Each change of the purchases refills the list, gives empty range dates their
 * defaults and recomputes both figures; any way of closing goes through done, which stores both
 * ranges.
 */
#include "vehicles/ui/fuel_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/core/clock.h"
#include "platform/core/locale_provider.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/fuel_purchase_dialog.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace mobrivex {

namespace {

const QString NotAvailable = QStringLiteral("Data Not Avail.");
// The grid column after a range's nine, which takes the spare width.
constexpr int RangeColumns = 9;
// Wider than the old "$##,###.##": a vehicle's fuel over years runs past it.
const QString CostMask = QStringLiteral("$#,###,###.##");
const QString EfficiencyMask = QStringLiteral("#######.##");
const QString NotAvailableText = QStringLiteral("Not Avail.");

// An amount of fuel as it was typed: as many decimals as it has.
QString fuelText(double fuel) {
    // Fifteen significant digits drop trailing zeros, so 12.50 shows as "12.5" and 10.0 as "10";
    // the point is then swapped for the locale's decimal separator.
    return QString::number(fuel, 'g', 15)
        .replace(QLatin1Char('.'), LocaleProvider::current().intlValue(QStringLiteral("sDecimal"),
                                                                       QStringLiteral(".")));
}

// Its whole digits and its decimals.
quint64 fuelShape(double fuel) {
    // Decimals are counted by scaling by ten until the value is whole: 12.25 becomes 122.5, then
    // 1225, giving 2. At most 15 are counted, so they fit in the four low bits under the whole
    // part's shape.
    int decimals = 0;
    for (double scaled = fuel; decimals < 15 && scaled != std::floor(scaled); scaled *= 10)
        ++decimals;
    return numberShape(static_cast<qint64>(fuel)) * 16 + static_cast<quint64>(decimals);
}

RecordList<FuelListRow>* newFuelRows() {
    return new RecordList<FuelListRow>(
        {dateColumn<FuelListRow>(QStringLiteral("Date"),
                                 [](const FuelListRow& r) { return r.date; }),
         {QStringLiteral("Odometer Reading"),
          [](const FuelListRow& r) {
              // An odometer below 1 shows as not available and has shape 0.
              return r.odometer < 1 ? NotAvailableText : groupedNumberText(r.odometer);
          },
          RightAligned,
          [](const FuelListRow& r) { return r.odometer < 1 ? 0 : numberShape(r.odometer); }},
         {QStringLiteral("Fuel Amount"),
          [](const FuelListRow& r) { return r.fuel <= 0 ? NotAvailableText : fuelText(r.fuel); },
          RightAligned,
          [](const FuelListRow& r) { return r.fuel <= 0 ? 0 : fuelShape(r.fuel) + 1; }},
         moneyColumn<FuelListRow>(QStringLiteral("Cost"),
                                  [](const FuelListRow& r) { return r.cost; })},
        [](const FuelListRow& r) { return r.key; });
}

} // namespace

TDlgVehFuel::TDlgVehFuel(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(QStringLiteral("DlgVehFuel"));
    new TFldController(this);
    LabelPageTitle = NewPageTitle(this, QString());

    fuelRows_ = newFuelRows();
    ListViewFuel =
        newRecordListView(this, QStringLiteral("ListViewFuel"), fuelRows_, [this](int column) {
            guardSlot(this, [this, column] { ListViewFuelColumnClick(column); });
        });
    // The filter lets eventFilter see key presses on the list before the list handles them.
    ListViewFuel->installEventFilter(this);
    // The list is at least 64 average characters wide.
    ListViewFuel->setMinimumWidth(ListViewFuel->fontMetrics().averageCharWidth() * 64);
    ButtonFuelAdd = NewButton(this, QStringLiteral("ButtonFuelAdd"), QStringLiteral("&Add"));
    ButtonFuelEdit = NewButton(this, QStringLiteral("ButtonFuelEdit"), QStringLiteral("&Edit"));
    ButtonFuelDelete =
        NewButton(this, QStringLiteral("ButtonFuelDelete"), QStringLiteral("&Delete"));
    ButtonClose = NewButton(this, QStringLiteral("ButtonClose"), QStringLiteral("&Close"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ButtonFuelAdd, ButtonFuelEdit, ButtonFuelDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(ListViewFuel, 1);
    listRow->addLayout(buttons);

    // The two ranges one above the other, their dates and results in columns.
    auto* ranges = new QGridLayout;
    buildRange(ranges, 0, QStringLiteral("Fuel cos&t between "), QStringLiteral("Cost"),
               QStringLiteral("Refresh calculation"), cost_, SpeedButtonFuelCalcCost,
               QStringLiteral("FldNumericFieldTotalExp"),
               QStringLiteral("FldSimpleFieldTotalExpNA"), CostMask);
    buildRange(ranges, 1, QStringLiteral("Fuel e&fficiency between "), QStringLiteral("Eff"),
               QStringLiteral("Calculate fuel efficiency"), efficiency_, SpeedButtonFuelCalcEff,
               QStringLiteral("FldNumericFuelEff"), QStringLiteral("FldSimpleFieldFuelEffNA"),
               EfficiencyMask);
    // A range takes columns 0 to 8 (label, start, picker, "and", end, picker, "is", result,
    // Refresh), so column 9 takes the spare width.
    ranges->setColumnStretch(RangeColumns, 1);

    // Close below the ranges, where Tab reaches it last.
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPageTitle);
    layout->addLayout(listRow, 1);
    layout->addLayout(ranges);
    layout->addLayout(closeRow);

    // The list, its buttons, the ranges, and Close last.
    setTabOrder(ButtonFuelDelete, cost_.start);
    setTabOrder(SpeedButtonFuelCalcCost, efficiency_.start);
    setTabOrder(SpeedButtonFuelCalcEff, ButtonClose);
    ButtonFuelAdd->setFocus();

    connect(ButtonFuelAdd, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonFuelAddClick(); }); });
    connect(ButtonFuelEdit, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonFuelEditClick(); }); });
    connect(ButtonFuelDelete, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonFuelDeleteClick(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // A change of selection only enables or disables Edit and Delete.
    connect(ListViewFuel->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateFuelButtons(); });
    connect(ListViewFuel, &QTreeView::doubleClicked, this,
            [this] { guardSlot(this, [this] { ButtonFuelEditClick(); }); });
    connect(SpeedButtonFuelCalcCost, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonFuelCalcCostClick(); }); });
    connect(SpeedButtonFuelCalcEff, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonFuelCalcEffClick(); }); });
    // FormCreate runs last, once every widget and connection exists, since it fills the list and
    // both ranges.
    FormCreate();
}

void TDlgVehFuel::buildRange(QGridLayout* grid, int row, const QString& caption,
                             const QString& kind, const QString& calcHint, RangeFields& fields,
                             QToolButton*& calcButton, const QString& resultName,
                             const QString& notAvailableName, const QString& mask) {
    // For kind "Cost" the stem is "FuelCost", giving names such as
    // "FldPictureFieldFuelCostStartDate" and "SpeedButtonFuelCostStartDate".
    const QString stem = QStringLiteral("Fuel") + kind;
    fields.start = NewDateField(this, QStringLiteral("FldPictureField%1StartDate").arg(stem));
    fields.end = NewDateField(this, QStringLiteral("FldPictureField%1EndDate").arg(stem));
    fields.result = NewResultField(this, resultName, mask, true);
    fields.notAvailable = NewTextField(this, notAvailableName, 20);
    MakeReadOnly(fields.notAvailable);
    fields.notAvailable->SetAsString(NotAvailable);
    calcButton =
        NewRefreshButton(this, QStringLiteral("SpeedButtonFuelCalc%1").arg(kind), calcHint);
    // fields is cost_ or efficiency_, members of the dialog, so the lambdas below may keep a
    // pointer to it for the dialog's life.
    const RangeFields* range = &fields;
    // Label, start date and its button, "and", end date and its button, "is",
    // the result (the figure or "Data Not Avail." in one place), Refresh.
    grid->addWidget(NewBuddyLabel(caption, fields.start), row, 0);
    int column = 1;
    TFldPictureField* previous = nullptr;
    for (TFldPictureField* field : {fields.start, fields.end}) {
        const QString side =
            field == fields.start ? QStringLiteral("Start") : QStringLiteral("End");
        QToolButton* picker =
            NewCalendarButton(this, QStringLiteral("SpeedButton%1%2Date").arg(stem, side), field,
                              [this, range] { rangeChanged(*range); });
        grid->addWidget(field, row, column++);
        grid->addWidget(picker, row, column++);
        // Each date, then the next; the picker buttons take no focus.
        if (previous)
            setTabOrder(previous, field);
        previous = field;
        field->OnChange = [this, range](QObject*) { rangeChanged(*range); };
        if (field == fields.start)
            grid->addWidget(new QLabel(QStringLiteral("and"), this), row, column++);
    }
    grid->addWidget(new QLabel(QStringLiteral("is"), this), row, column++);
    // The result and "Data Not Avail." share column 7; showResult keeps only one of them visible.
    grid->addWidget(fields.result, row, column);
    grid->addWidget(fields.notAvailable, row, column++);
    grid->addWidget(calcButton, row, column++);
    // previous is now the end date, so Tab goes from it to Refresh.
    setTabOrder(previous, calcButton);
}

// ---- Opening and closing ------------------------------------------------------------------

void TDlgVehFuel::FormCreate() {
    showResult(cost_, std::nullopt);
    showResult(efficiency_, std::nullopt);
    const QString title = QStringLiteral("Fuel Expenses/Efficiency For ") +
                          VehicleCaption(db_, vehicleKey_).valueOr(QString());
    setWindowTitle(title);
    LabelPageTitle->setText(title);
    // The list sorts on its date column at every opening, before it is filled.
    FuelListSort().setColumn(0);
    FillFuelList();
    UpdateFuelButtons();
    // The ranges are loaded after the list is filled, since their defaults are worked out from the
    // purchases it holds.
    LoadFuelRanges();
    CalcFuelFigures(true, true);
}

void TDlgVehFuel::done(int result) {
    // Accept, reject and Close all pass through here. Each date goes with its text and modified
    // flag, and SaveFuelRanges decides what is stored.
    const FuelRangesEntry ranges{rangeOf(cost_), rangeOf(efficiency_)};
    if (const auto saved = SaveFuelRanges(db_, vehicleKey_, ranges, Clock::today()); !saved)
        showFailure(saved.failure());
    QDialog::done(result);
}

void TDlgVehFuel::LoadFuelRanges() {
    const auto loaded =
        mobrivex::LoadFuelRanges(db_, vehicleKey_, fuelRows_->rows(), Clock::today());
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    const auto show = [](TFldPictureField* field, const QDate& date) {
        field->SetAsDate(date);
        // Loaded dates count as unchanged, so closing without touching them reports them as not
        // modified.
        field->Model().SetModified(false);
    };
    show(cost_.start, loaded.value().cost.start);
    show(cost_.end, loaded.value().cost.end);
    show(efficiency_.start, loaded.value().efficiency.start);
    show(efficiency_.end, loaded.value().efficiency.end);
}

// ---- The list -----------------------------------------------------------------------------

void TDlgVehFuel::FillFuelList() {
    const auto purchases = ListFuelPurchases(db_, vehicleKey_, FuelListSort());
    // On a failed read the list is emptied and the columns fitted before the failure is shown.
    fuelRows_->setRows(purchases ? purchases.value() : QList<FuelListRow>());
    fitRecordColumns(ListViewFuel);
    if (!purchases)
        showFailure(purchases.failure());
}

void TDlgVehFuel::UpdateFuelButtons() {
    // A negative key means no row is selected.
    const bool selected = selectedRecordKey(ListViewFuel) >= 0;
    ButtonFuelEdit->setEnabled(selected);
    ButtonFuelDelete->setEnabled(selected);
}

void TDlgVehFuel::ListViewFuelColumnClick(int column) {
    // The click changes the sort, and the purchases are read again in the new order.
    FuelListSort().clicked(column);
    FillFuelList();
    UpdateFuelButtons();
}

bool TDlgVehFuel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListViewFuel && event->type() == QEvent::KeyPress) {
        // Delete and Edit keys are consumed here, so the list does not act on them as well.
        switch (recordListKey(*static_cast<QKeyEvent*>(event))) {
        case RecordListKeyAction::Delete:
            guardSlot(this, [this] { ButtonFuelDeleteClick(); });
            return true;
        case RecordListKeyAction::Edit:
            guardSlot(this, [this] { ButtonFuelEditClick(); });
            return true;
        case RecordListKeyAction::None:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgVehFuel::openPurchase(const QString& mode, int key) {
    TDlgAddFuelCP dialog(db_, vehicleKey_, mode, key, this);
    dialog.exec();
    // The list and figures are redone only when the purchase dialog reports a change.
    if (!dialog.Changed())
        return;
    purchasesChanged();
}

// The list, the empty dates of the ranges and both figures follow the
// purchases, so the first purchases of a vehicle show their figures at once.
void TDlgVehFuel::purchasesChanged() {
    FillFuelList();
    UpdateFuelButtons();
    defaultEmptyDates();
    CalcFuelFigures(true, true);
}

void TDlgVehFuel::ButtonFuelAddClick() {
    openPurchase(QStringLiteral("Add"), -1);
}

void TDlgVehFuel::ButtonFuelEditClick() {
    const int key = selectedRecordKey(ListViewFuel);
    // With no row selected, for example after the selection was lost, only the buttons are brought
    // up to date.
    if (key < 0) {
        UpdateFuelButtons();
        return;
    }
    openPurchase(QStringLiteral("Edit"), key);
}

void TDlgVehFuel::ButtonFuelDeleteClick() {
    const int key = selectedRecordKey(ListViewFuel);
    // Nothing is deleted unless a row is selected and the user answers yes; the buttons and both
    // figures are redone in every case.
    if (key >= 0 &&
        askYesNo(QStringLiteral("Are you sure you want to delete the selected entry?"))) {
        if (const auto deleted = DeleteFuelPurchase(db_, vehicleKey_, key); !deleted) {
            showFailure(deleted.failure());
        } else {
            // The row leaves the view directly instead of the list being read again.
            removeSelectedRecord(ListViewFuel);
            defaultEmptyDates();
        }
    }
    UpdateFuelButtons();
    CalcFuelFigures(true, true);
}

// ---- Ranges and results -------------------------------------------------------------------

RangeEntry TDlgVehFuel::rangeOf(const RangeFields& fields) {
    const auto read = [](TFldPictureField* field) {
        const DateEntry entry = ReadDateEntry(*field);
        // An empty date is not Invalid, so it counts as valid here; the trimmed text lets a check
        // tell an empty field from one typed wrong.
        return RangeDateEntry{entry.date, entry.state != EntryState::Invalid,
                              field->Model().modified(), field->Model().text().trimmed()};
    };
    return {read(fields.start), read(fields.end)};
}

void TDlgVehFuel::showResult(const RangeFields& fields, std::optional<double> value) {
    if (value)
        fields.result->SetAsFloat(*value);
    // With no value the result field is marked uninitialized and hidden, and "Data Not Avail."
    // shows in its place.
    fields.result->SetUninitialized(!value);
    fields.result->setVisible(value.has_value());
    fields.notAvailable->setVisible(!value);
}

// An empty date of a range takes its default, as at opening; a date the
// user typed, even one that does not read, stays. Whether the field counts as
// changed stays too: a default is stored only where the user cleared a date.
void TDlgVehFuel::defaultEmptyDates() {
    for (const RangeFields* fields : {&cost_, &efficiency_}) {
        const RangeEntry range = rangeOf(*fields);
        const DateRange defaults =
            DefaultFuelRange({range.start.date, range.end.date}, fuelRows_->rows(), Clock::today());
        const auto fill = [](TFldPictureField* field, const QDate& date) {
            // Only a date that is empty and has a valid default is filled; a typed date that does
            // not read is left as it is.
            if (ReadDateEntry(*field).state != EntryState::Empty || !date.isValid())
                return;
            // Example: a start date the user cleared is modified, so after filling it is still
            // modified and its default is stored at closing; an untouched empty date stays
            // unmodified.
            const bool modified = field->Model().modified();
            field->SetAsDate(date);
            field->Model().SetModified(modified);
        };
        fill(fields->start, defaults.start);
        fill(fields->end, defaults.end);
    }
}

// A date changed: the figure shown no longer belongs to the range.
void TDlgVehFuel::rangeChanged(const RangeFields& fields) {
    // The figure is blanked but stays visible; "Data Not Avail." is not shown until a calculation
    // finds no figure.
    fields.result->ClearWindowText();
    fields.result->SetUninitialized(true);
}

bool TDlgVehFuel::rangeChecked(const RangeFields& fields) {
    return passCheck(CheckFuelRange(rangeOf(fields)), [&fields](RangeField field) {
        return field == RangeField::Start ? fields.start : fields.end;
    });
}

// The figures of the ranges asked for, from the purchases the list holds; a
// range not complete keeps what it shows.
void TDlgVehFuel::CalcFuelFigures(bool cost, bool efficiency) {
    // A range is used only when it was asked for and RangeIsComplete accepts it; otherwise it
    // stays out of the calculation.
    const auto complete = [](bool asked, const RangeEntry& range) {
        return asked && RangeIsComplete(range)
                   ? std::optional<DateRange>(DateRange{range.start.date, range.end.date})
                   : std::nullopt;
    };
    const auto costRange = complete(cost, rangeOf(cost_));
    const auto efficiencyRange = complete(efficiency, rangeOf(efficiency_));
    // With neither range usable nothing is computed, and both results keep what they show.
    if (!costRange && !efficiencyRange)
        return;
    const FuelFigures figures = FuelFiguresOf(fuelRows_->rows(), costRange, efficiencyRange);
    if (costRange)
        showResult(cost_,
                   figures.cost ? std::optional<double>(figures.cost->toDouble()) : std::nullopt);
    if (efficiencyRange)
        showResult(efficiency_, figures.efficiency);
}

void TDlgVehFuel::CalcFuelCost() {
    CalcFuelFigures(true, false);
}

void TDlgVehFuel::CalcFuelEfficiency() {
    CalcFuelFigures(false, true);
}

void TDlgVehFuel::SpeedButtonFuelCalcCostClick() {
    // Refresh checks the range first and shows its messages, while the automatic recomputations
    // only skip a range that is not complete.
    if (rangeChecked(cost_))
        CalcFuelCost();
}

void TDlgVehFuel::SpeedButtonFuelCalcEffClick() {
    if (rangeChecked(efficiency_))
        CalcFuelEfficiency();
}

void ExecuteFuelDialog(Database& db, int vehicleKey, QWidget* parent) {
    // The dialog runs modally; the ranges are stored in done before exec returns.
    MakeDialog<TDlgVehFuel>(db, vehicleKey, parent)->exec();
}

} // namespace mobrivex
