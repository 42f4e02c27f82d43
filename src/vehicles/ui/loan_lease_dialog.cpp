/*
 * Holds one vehicle's loan and lease on two tabs. The constructor builds both pages, and
 * FormCreate loads the stored loan and lease into them. Each show restores the tab last left open
 * from the form's settings, and closing writes it back when it differs. CurrentLoan and
 * CurrentLease turn the widgets into the entries that the checks, the amortization schedule, the
 * lease projection, printing and SaveLoanLease all use. fieldOf maps a refused check's field back
 * to its widget. refuseLoan and refuseLease then bring its tab forward before the message. Each
 * business combo keeps an address-book key that follows the name typed into it.
 */
#include "vehicles/ui/loan_lease_dialog.h"

#include "entryfields/widgets/field_controller.h"
#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/picture_field.h"
#include "entryfields/widgets/simple_field.h"
#include "organizer/data/choice_lists.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/choice_combos.h"
#include "platform/core/clock.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/core/scope_guard.h"
#include "platform/core/settings_store.h"
#include "platform/ui/default_button.h"
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/program_state.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/amortisation.h"
#include "vehicles/data/loan_schedule_table.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/printouts/lease_report.h"
#include "vehicles/printouts/loan_schedule_report.h"
#include "vehicles/printouts/report_layout.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/record_dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// These are the settings section and key under which the open tab is remembered.
const QString FormName = QStringLiteral("DlgVehLoanLease");
const QString ActivePageKey = QStringLiteral("ActivePageIndex");

// A column of the amortization schedule: its text as the schedule gives it;
// rows of one kind with figures of as many digits show texts of one width.
ListColumn<ScheduleRow> scheduleColumn(const QString& title, QString ScheduleRowTexts::*text,
                                       quint64 (*figure)(const ScheduleRow&)) {
    // Each column gives its text, an alignment, and a key built from the row's kind and the
    // figure's shape.
    return {title,
            [text](const ScheduleRow& r) { return ScheduleTexts(r, ScheduleTarget::List).*text; },
            RightAligned,
            [figure](const ScheduleRow& r) {
                // The kind fills the top byte and the figure's shape the low 56 bits, so two rows
                // share a key only when both match. For example, kind 1 with shape 500 gives (1 <<
                // 56) | 500. A shape needing more than 56 bits would run into the kind's bits.
                return (static_cast<quint64>(r.kind) << 56) | figure(r);
            }};
}

// The amount is rounded to cents before its shape is taken, so amounts that differ only past the
// cent give one shape.
quint64 cents(Money amount) {
    return numberShape(amount.roundedToCents().units());
}

// No keys and no selection: the rows are figures worked out, not records.
RecordList<ScheduleRow>* newScheduleRows() {
    using R = ScheduleRow;
    using T = ScheduleRowTexts;
    // The due date is the only left-aligned column; every other column keeps scheduleColumn's
    // right alignment.
    ListColumn<R> due = scheduleColumn(QStringLiteral("Due Date"), &T::dueDate,
                                       [](const R& r) { return dateShape(r.due); });
    due.alignment = LeftAligned;
    // The first column, "x", shows a blank for every row and is hidden once the view exists. The
    // last argument gives every row the key 0.
    return new RecordList<R>({{QStringLiteral("x"), [](const R&) { return QStringLiteral(" "); }},
                              due,
                              scheduleColumn(QStringLiteral("No."), &T::number,
                                             [](const R& r) { return numberShape(r.number); }),
                              scheduleColumn(QStringLiteral("Amount"), &T::amount,
                                             [](const R& r) { return cents(r.amount); }),
                              scheduleColumn(QStringLiteral("Principal"), &T::principal,
                                             [](const R& r) { return cents(r.principal); }),
                              scheduleColumn(QStringLiteral("Interest"), &T::interest,
                                             [](const R& r) { return cents(r.interest); }),
                              scheduleColumn(QStringLiteral("Balance"), &T::balance,
                                             [](const R& r) { return cents(r.balance); })},
                             [](const R&) { return 0; });
}
// Results wider than the old "$##,###.##": a lease's total cost runs past it.
const QString MoneyResultMask = QStringLiteral("$#,###,###.##");
// This mask is for the distance results: the end-of-lease reading, the allowance and the excess.
const QString DistanceResultMask = QStringLiteral("99,999,999");

QSpinBox* newSpinEdit(QWidget* parent, const QString& name, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range always starts at zero, so a negative value can never be entered.
    spin->setRange(0, maximum);
    // Shows "0" from the start: a spin box shows its value only once it is
    // shown itself or given one, and the page it is on may never be shown.
    spin->setValue(0);
    return spin;
}

QWidget* newPage(const QString& name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

QComboBox* newBusinessCombo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    makeEditable(combo);
    // NoInsert keeps typed names out of the combo's items; only the business list fills them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(24);
    return combo;
}

// The item of exactly that text, else the text in the combo's edit box.
void showComboText(QComboBox* combo, const QString& text) {
    // findText gives -1 when no item matches, and setCurrentIndex(-1) then clears the selection.
    // setEditText still puts the text in, so a stored name missing from the business list is shown
    // anyway.
    const int index = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

QString numberText(TFldSimpleField& field) {
    const NumberEntry entry = ReadNumberEntry(field);
    // Any state other than Valid gives an empty text, so a blank or wrong figure prints as
    // nothing.
    return entry.state == EntryState::Valid ? groupedNumberText(entry.value) : QString();
}

} // namespace

TDlgVehLoanLease::TDlgVehLoanLease(Database& db, int vehicleKey, QWidget* parent)
    : QDialog(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(FormName);
    // The controller is not kept in a member. Its parent, the dialog, owns it.
    new TFldController(this);
    // A failed caption lookup gives an empty caption, so the titles end at "For ".
    caption_ = VehicleCaption(db, vehicleKey).valueOr(QString());
    LabelPageTitle = NewPageTitle(this, QString());

    PageControlLoanLease = new QTabWidget(this);
    PageControlLoanLease->setObjectName(QStringLiteral("PageControlLoanLease"));
    // The pages go in empty: the tab shows its first page at once, and a page
    // with its fields in would be laid out then for nothing.
    TabSheetLoan = newPage(QStringLiteral("TabSheetLoan"));
    TabSheetLease = newPage(QStringLiteral("TabSheetLease"));
    PageControlLoanLease->addTab(TabSheetLoan, QStringLiteral("&Loan"));
    PageControlLoanLease->addTab(TabSheetLease, QStringLiteral("L&ease"));
    buildLoanPage(TabSheetLoan);
    buildLeasePage(TabSheetLease);

    ButtonOK = NewButton(this, QStringLiteral("ButtonOK"), QStringLiteral("&OK"));
    // OK becomes the dialog's default button.
    makeDialogDefault(ButtonOK);
    ButtoCancel = NewButton(this, QStringLiteral("ButtoCancel"), QStringLiteral("&Cancel"));
    ButtonPrint = NewButton(this, QStringLiteral("ButtonPrint"), QStringLiteral("&Print ..."));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ButtonOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(ButtoCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(ButtonPrint, QDialogButtonBox::ActionRole);
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonOKClick(); }); });
    connect(ButtoCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel is registered as the dialog's cancel button, on top of its reject connection.
    MakeCancelButton(ButtoCancel);
    connect(ButtonPrint, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonPrintClick(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPageTitle);
    layout->addWidget(PageControlLoanLease, 1);
    layout->addWidget(buttons);
    // FormCreate runs last because it fills the widgets that both pages have just built.
    FormCreate();
}

TDlgVehLoanLease::~TDlgVehLoanLease() = default;

void TDlgVehLoanLease::buildLoanPage(QWidget* page) {
    MoneyEditDownPymnt = NewMoneyEdit(page, QStringLiteral("MoneyEditDownPymnt"));
    MoneyEditLoanAmount = NewMoneyEdit(page, QStringLiteral("MoneyEditLoanAmount"));
    FldSimpleFieldLoanIntRate =
        NewDecimalField(page, QStringLiteral("FldSimpleFieldLoanIntRate"), 3, 14);
    // The rate starts uninitialized, and LoadLoan clears that only when a stored rate is loaded.
    FldSimpleFieldLoanIntRate->SetUninitialized(true);
    SpinEditLoanLengthNum = newSpinEdit(page, QStringLiteral("SpinEditLoanLengthNum"), 999);
    ComboBoxLoanLengthUnit = new QComboBox(page);
    ComboBoxLoanLengthUnit->setObjectName(QStringLiteral("ComboBoxLoanLengthUnit"));
    // The items' indexes stand for LoanLengthUnit values; LoadLoan casts Years to an index and
    // CurrentLoan reads back the index. Months must stay before years.
    ComboBoxLoanLengthUnit->addItems({QStringLiteral("Month(s)"), QStringLiteral("Year(s)")});
    ComboBoxLenderCompany = newBusinessCombo(page, QStringLiteral("ComboBoxLenderCompany"));
    SpeedButtonCompanyAddr = NewAddressButton(page, QStringLiteral("SpeedButtonCompanyAddr"));
    FldSimpleFieldLoanAccntNum =
        NewTextField(page, QStringLiteral("FldSimpleFieldLoanAccntNum"), 20);
    FldPictureFieldLoanFirstPymntDate =
        NewDateField(page, QStringLiteral("FldPictureFieldLoanFirstPymntDate"));
    SpeedButtonLoanFirstPymntDate = NewCalendarButton(
        page, QStringLiteral("SpeedButtonLoanFirstPymntDate"), FldPictureFieldLoanFirstPymntDate);
    SpeedButtonLoanCalc = NewRefreshButton(page, QStringLiteral("SpeedButtonLoanCalc"),
                                           QStringLiteral("Refresh amortization schedule"));
    // ShowLoanSchedule casts this view's model back to RecordList<ScheduleRow>, so the model given
    // here must stay of that type.
    ListViewAmTab = newRecordListView(page, QStringLiteral("ListViewAmTab"), newScheduleRows(), {});
    // This hides the blank first column of newScheduleRows.
    ListViewAmTab->setColumnHidden(0, true);
    ListViewAmTab->header()->setSectionsClickable(false);
    ListViewAmTab->setSelectionMode(QAbstractItemView::NoSelection);
    // The list is at least twelve text lines high.
    ListViewAmTab->setMinimumHeight(ListViewAmTab->fontMetrics().height() * 12);
    FldPictureFieldLastPayDate = NewDateField(page, QStringLiteral("FldPictureFieldLastPayDate"));
    // The last payment date and total interest are results that ShowLoanSchedule writes, so the
    // user cannot type into them.
    MakeReadOnly(FldPictureFieldLastPayDate);
    MoneyEditTotalInterest = NewMoneyEdit(page, QStringLiteral("MoneyEditTotalInterest"));
    MakeReadOnly(MoneyEditTotalInterest);

    // Kept from the row and written back; the page never shows them.
    CheckBoxInsLoanSetReminder = new QCheckBox(QStringLiteral(" Set reminder for"), page);
    CheckBoxInsLoanSetReminder->setObjectName(QStringLiteral("CheckBoxInsLoanSetReminder"));
    // The defaults are checked and 10 days. LoadLoan replaces them with the stored values when
    // there is a loan.
    CheckBoxInsLoanSetReminder->setChecked(true);
    SpinEditInLoanAlarmDays = newSpinEdit(page, QStringLiteral("SpinEditInLoanAlarmDays"), 99);
    SpinEditInLoanAlarmDays->setValue(10);
    ComboBoxPymntFreq = new QComboBox(page);
    ComboBoxPymntFreq->setObjectName(QStringLiteral("ComboBoxPymntFreq"));
    ComboBoxPymntFreq->addItems(
        {QStringLiteral("Monthly"), QStringLiteral("Bimonthly"), QStringLiteral("Weekly")});
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             CheckBoxInsLoanSetReminder, SpinEditInLoanAlarmDays, ComboBoxPymntFreq})
        hidden->hide();

    auto* grid = new QGridLayout;
    grid->addWidget(NewBuddyLabel(QStringLiteral("&Down Payment"), MoneyEditDownPymnt), 0, 0);
    grid->addWidget(MoneyEditDownPymnt, 0, 1);
    grid->addWidget(NewBuddyLabel(QStringLiteral("Loan &Amount:"), MoneyEditLoanAmount), 1, 0);
    grid->addWidget(MoneyEditLoanAmount, 1, 1);
    auto* rate = new QHBoxLayout;
    rate->addWidget(FldSimpleFieldLoanIntRate);
    rate->addWidget(new QLabel(QStringLiteral("%")));
    rate->addStretch();
    grid->addWidget(
        NewBuddyLabel(QStringLiteral("Yearly &Interest Rate:"), FldSimpleFieldLoanIntRate), 2, 0);
    grid->addLayout(rate, 2, 1);
    auto* length = new QHBoxLayout;
    length->addWidget(SpinEditLoanLengthNum);
    length->addWidget(ComboBoxLoanLengthUnit);
    length->addStretch();
    grid->addWidget(NewBuddyLabel(QStringLiteral("Loan Len&gth:"), SpinEditLoanLengthNum), 3, 0);
    grid->addLayout(length, 3, 1);
    auto* lender = new QHBoxLayout;
    lender->addWidget(ComboBoxLenderCompany, 1);
    lender->addWidget(SpeedButtonCompanyAddr);
    grid->addWidget(NewBuddyLabel(QStringLiteral("Lender Co&mpany:"), ComboBoxLenderCompany), 0, 2);
    grid->addLayout(lender, 0, 3);
    grid->addWidget(NewBuddyLabel(QStringLiteral("Account &Number:"), FldSimpleFieldLoanAccntNum),
                    1, 2);
    grid->addWidget(FldSimpleFieldLoanAccntNum, 1, 3);
    auto* first = new QHBoxLayout;
    first->addWidget(FldPictureFieldLoanFirstPymntDate);
    first->addWidget(SpeedButtonLoanFirstPymntDate);
    first->addStretch();
    first->addWidget(SpeedButtonLoanCalc);
    grid->addWidget(
        NewBuddyLabel(QStringLiteral("&First Payment Date:"), FldPictureFieldLoanFirstPymntDate), 2,
        2);
    grid->addLayout(first, 2, 3);
    grid->setColumnStretch(3, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("The last payment date is:")));
    totals->addWidget(FldPictureFieldLastPayDate);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total Interest:")));
    totals->addWidget(MoneyEditTotalInterest);

    auto* column = new QVBoxLayout(page);
    column->addLayout(grid);
    column->addWidget(ListViewAmTab, 1);
    column->addLayout(totals);

    connect(SpeedButtonLoanCalc, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonLoanCalcClick(); }); });
    connect(SpeedButtonCompanyAddr, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonCompanyAddrClick(); }); });
    // ButtonOKClick calls this same handler itself, so the lender's key is current at saving even
    // if editing never finishes.
    connect(ComboBoxLenderCompany->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { guardSlot(this, [this] { ComboBoxLenderCompanyExit(); }); });
}

void TDlgVehLoanLease::buildLeasePage(QWidget* page) {
    ComboBoxLeaseMons = new QComboBox(page);
    ComboBoxLeaseMons->setObjectName(QStringLiteral("ComboBoxLeaseMons"));
    makeEditable(ComboBoxLeaseMons);
    ComboBoxLeaseMons->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxLeaseMons->addItems({QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("36"),
                                 QStringLiteral("48"), QStringLiteral("60")});
    // The lease length takes at most three characters, whether picked from the items or typed.
    setFieldLength(ComboBoxLeaseMons->lineEdit(), 3);
    // The combo starts blank instead of on the first item; LoadLease writes the stored text when
    // there is a lease.
    ComboBoxLeaseMons->setCurrentIndex(-1);
    FldPictureFieldStartDate = NewDateField(page, QStringLiteral("FldPictureFieldStartDate"));
    SpeedButtonDate =
        NewCalendarButton(page, QStringLiteral("SpeedButtonDate"), FldPictureFieldStartDate);
    SpinEditCents = newSpinEdit(page, QStringLiteral("SpinEditCents"), 999);
    LabelExDistCharge = new QLabel(page);
    // FormCreate gives this label its text, per mile or per kilometer, from the distance unit.
    LabelExDistCharge->setObjectName(QStringLiteral("LabelExDistCharge"));
    FldSimpleFieldStartMi = NewCountField(page, QStringLiteral("FldSimpleFieldStartMi"));
    FldSimpleYrlyMiAllowed = NewCountField(page, QStringLiteral("FldSimpleYrlyMiAllowed"));
    MoneyEditCapCostRed = NewMoneyEdit(page, QStringLiteral("MoneyEditCapCostRed"));
    MoneyEditMonthlyLeaseAmount = NewMoneyEdit(page, QStringLiteral("MoneyEditMonthlyLeaseAmount"));
    SpeedButtonLeaseCalc = NewRefreshButton(page, QStringLiteral("SpeedButtonLeaseCalc"),
                                            QStringLiteral("Refresh calculation"));

    auto* terms = new QGridLayout;
    auto* months = new QHBoxLayout;
    months->addWidget(NewBuddyLabel(QStringLiteral("The lease is &for"), ComboBoxLeaseMons));
    months->addWidget(ComboBoxLeaseMons);
    months->addWidget(new QLabel(QStringLiteral("months")));
    months->addWidget(NewBuddyLabel(QStringLiteral("and s&tarted on"), FldPictureFieldStartDate));
    months->addWidget(FldPictureFieldStartDate);
    months->addWidget(SpeedButtonDate);
    months->addStretch();
    terms->addLayout(months, 0, 0, 1, 2);
    terms->addWidget(SpinEditCents, 1, 0);
    terms->addWidget(LabelExDistCharge, 1, 1);
    terms->addWidget(FldSimpleFieldStartMi, 2, 0);
    terms->addWidget(
        NewBuddyLabel(QStringLiteral("o&dometer reading at start of lease"), FldSimpleFieldStartMi),
        2, 1);
    terms->addWidget(FldSimpleYrlyMiAllowed, 3, 0);
    terms->addWidget(
        NewBuddyLabel(QStringLiteral("distance allo&wed annually"), FldSimpleYrlyMiAllowed), 3, 1);
    terms->setColumnStretch(1, 1);

    auto* amounts = new QGridLayout;
    amounts->addWidget(NewBuddyLabel(QStringLiteral("Capitali&zed Cost Reduction (Down Payment):"),
                                     MoneyEditCapCostRed),
                       0, 0);
    amounts->addWidget(MoneyEditCapCostRed, 0, 1);
    amounts->addWidget(
        NewBuddyLabel(QStringLiteral("Monthl&y Lease Amount:"), MoneyEditMonthlyLeaseAmount), 1, 0);
    amounts->addWidget(MoneyEditMonthlyLeaseAmount, 1, 1);
    amounts->addWidget(SpeedButtonLeaseCalc, 1, 2);
    amounts->setColumnStretch(3, 1);
    // The results below the amounts, in the same columns, so their figures line up.
    buildLeaseResults(page, amounts, 2);

    ComboBoxLessor = newBusinessCombo(page, QStringLiteral("ComboBoxLessor"));
    SpeedButtonLessorAddr = NewAddressButton(page, QStringLiteral("SpeedButtonLessorAddr"));
    FldSimpleFieldAccntNum = NewTextField(page, QStringLiteral("FldSimpleFieldAccntNum"), 20);
    auto* account = new QGridLayout;
    account->addWidget(NewBuddyLabel(QStringLiteral("Lesso&r Company:"), ComboBoxLessor), 0, 0);
    auto* lessor = new QHBoxLayout;
    lessor->addWidget(ComboBoxLessor, 1);
    lessor->addWidget(SpeedButtonLessorAddr);
    account->addLayout(lessor, 0, 1);
    account->addWidget(NewBuddyLabel(QStringLiteral("Account &Number:"), FldSimpleFieldAccntNum), 1,
                       0);
    account->addWidget(FldSimpleFieldAccntNum, 1, 1);
    account->setColumnStretch(2, 1);

    auto* column = new QVBoxLayout(page);
    column->addLayout(terms);
    column->addLayout(amounts);
    column->addLayout(account);
    column->addStretch();

    connect(SpeedButtonLeaseCalc, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonLeaseCalcClick(); }); });
    connect(SpeedButtonLessorAddr, &QToolButton::clicked, this,
            [this] { guardSlot(this, [this] { SpeedButtonLessorAddrClick(); }); });
    connect(ComboBoxLessor->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { guardSlot(this, [this] { ComboBoxLessorExit(); }); });
}

void TDlgVehLoanLease::buildLeaseResults(QWidget* page, QGridLayout* grid, int row) {
    // Every result label starts disabled and is collected in calcLabels_. CalcLease enables them
    // once it has figures to show.
    const auto label = [&](const QString& name, const QString& text) {
        auto* l = new QLabel(text, page);
        l->setObjectName(name);
        l->setEnabled(false);
        calcLabels_ << l;
        return l;
    };
    FldNumericFieldOdomReadingEOL = NewResultField(
        page, QStringLiteral("FldNumericFieldOdomReadingEOL"), DistanceResultMask, false);
    FldNumericFieldMiAllowedEOL = NewResultField(
        page, QStringLiteral("FldNumericFieldMiAllowedEOL"), DistanceResultMask, false);
    FldNumericFieldExcessMis =
        NewResultField(page, QStringLiteral("FldNumericFieldExcessMis"), DistanceResultMask, false);
    FldNumericFieldExcessCharge =
        NewResultField(page, QStringLiteral("FldNumericFieldExcessCharge"), MoneyResultMask, true);
    FldNumericFieldTotalLeaseCost = NewResultField(
        page, QStringLiteral("FldNumericFieldTotalLeaseCost"), MoneyResultMask, true);
    QLabel* heading = label(QStringLiteral("LabelCalc5"), QStringLiteral("At End Of Lease:"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The heading takes the given row and each result line takes the next row down. With row 2,
    // the five lines fill rows 3 to 7 in columns 0 and 1.
    grid->addWidget(heading, row, 0);
    const std::pair<QLabel*, QWidget*> lines[] = {
        {label(QStringLiteral("LabelCalc1"), QStringLiteral("Estimated odometer reading:")),
         FldNumericFieldOdomReadingEOL},
        {label(QStringLiteral("LabelCalc2"), QStringLiteral("Distance allowed on odometer:")),
         FldNumericFieldMiAllowedEOL},
        {label(QStringLiteral("LabelCalc3"), QStringLiteral("Estimated excess distance driven:")),
         FldNumericFieldExcessMis},
        {label(QStringLiteral("LabelCalc4"),
               QStringLiteral("Estimated amount owed for excess distance driven:")),
         FldNumericFieldExcessCharge},
        {label(QStringLiteral("LabelTotalLeaseCost"), QStringLiteral("Total cost of lease:")),
         FldNumericFieldTotalLeaseCost},
    };
    for (const auto& [text, figure] : lines) {
        // The row is raised before each line is placed, so no line lands on the heading's row.
        ++row;
        grid->addWidget(text, row, 0);
        grid->addWidget(figure, row, 1);
    }
}

// ---- Opening and closing ------------------------------------------------------------------

void TDlgVehLoanLease::FormCreate() {
    const QString title = QStringLiteral("Loan/Lease Information For ") + caption_;
    setWindowTitle(title);
    LabelPageTitle->setText(title);
    // The unit label follows usesMiles; PrintLeaseInfo later copies this label's text into the
    // report.
    LabelExDistCharge->setText(usesMiles() ? QStringLiteral("cents per mile")
                                           : QStringLiteral("cents per kilometer"));
    // Both loads reload their business combo first, so a stored name can be matched to its item.
    LoadLoan();
    LoadLease();
}

void TDlgVehLoanLease::showEvent(QShowEvent* event) {
    // The base event comes first. The stored tab is then restored on every show, with the wait
    // cursor up.
    QDialog::showEvent(event);
    WaitCursor wait;
    LoadActivePage();
}

void TDlgVehLoanLease::done(int result) {
    // done is the path for OK, Cancel and every other close, so the tab is saved however the
    // dialog closes.
    SaveActivePage();
    QDialog::done(result);
}

void TDlgVehLoanLease::LoadActivePage() {
    // The raw stored value is kept for SaveActivePage to compare with. An index out of range opens
    // the first tab; a stored 5 with two tabs shows tab 0, and closing on tab 0 then writes 0
    // because it differs from 5.
    storedPage_ = FormSettings(FormName).readInteger(ActivePageKey, 0);
    PageControlLoanLease->setCurrentIndex(
        storedPage_ >= 0 && storedPage_ < PageControlLoanLease->count() ? storedPage_ : 0);
}

// Written only when another page was left open: writing the settings costs a
// file write at every closing.
void TDlgVehLoanLease::SaveActivePage() {
    if (PageControlLoanLease->currentIndex() != storedPage_)
        FormSettings(FormName).writeInteger(ActivePageKey, PageControlLoanLease->currentIndex());
}

void TDlgVehLoanLease::LoadLoan() {
    ReloadBusinessNameCombo(db_, ComboBoxLenderCompany, VehicleBusinessCategory);
    const auto loaded = mobrivex::LoadLoan(db_, vehicleKey_);
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    // When the vehicle has no loan, there is no lender key and the length unit defaults to years.
    // The other fields keep their blank defaults.
    if (!loaded.value()) {
        LenderAddrID = 0;
        ComboBoxLoanLengthUnit->setCurrentIndex(static_cast<int>(LoanLengthUnit::Years));
        return;
    }
    const LoanRecord& r = *loaded.value();
    // Each optional figure is shown only when stored, so a missing one leaves its field blank
    // instead of zero.
    if (r.downPayment)
        ShowMoney(*MoneyEditDownPymnt, *r.downPayment);
    if (r.amount)
        ShowMoney(*MoneyEditLoanAmount, *r.amount);
    if (r.rate) {
        // All three decimals: 10.125 stays 10.125.
        FldSimpleFieldLoanIntRate->SetAsFloat(*r.rate);
        FldSimpleFieldLoanIntRate->SetUninitialized(false);
    }
    if (r.length)
        SpinEditLoanLengthNum->setValue(*r.length);
    ComboBoxLoanLengthUnit->setCurrentIndex(
        r.unitIndex >= 0 && r.unitIndex < ComboBoxLoanLengthUnit->count() ? r.unitIndex : -1);
    showComboText(ComboBoxLenderCompany, r.lender);
    // Recording the stored name lets ComboBoxLenderCompanyExit keep the stored key until the name
    // is changed.
    lenderLookedUp_ = r.lender;
    LenderAddrID = r.lenderAddrId;
    FldSimpleFieldLoanAccntNum->SetAsString(r.accountNumber);
    if (r.firstPayment.isValid())
        FldPictureFieldLoanFirstPymntDate->SetAsDate(r.firstPayment);
    CheckBoxInsLoanSetReminder->setChecked(r.reminderOn);
    // The reminder days show only when the reminder is on; otherwise the default of 10 is put
    // back.
    SpinEditInLoanAlarmDays->setValue(r.reminderOn ? r.reminderDays : 10);
    // The schedule is drawn on opening only when the stored loan passes the checks, and false
    // keeps the checks silent.
    if (ValidateLoanInput(false))
        ShowLoanSchedule();
}

void TDlgVehLoanLease::LoadLease() {
    ReloadBusinessNameCombo(db_, ComboBoxLessor, VehicleBusinessCategory);
    const auto loaded = mobrivex::LoadLease(db_, vehicleKey_);
    if (!loaded) {
        showFailure(loaded.failure());
        return;
    }
    if (loaded.value()) {
        const LeaseRecord& r = *loaded.value();
        ComboBoxLeaseMons->setEditText(r.monthsText);
        if (r.start.isValid())
            FldPictureFieldStartDate->SetAsDate(r.start);
        if (!r.centsText.isEmpty())
            SpinEditCents->setValue(r.centsText.toInt());
        if (r.startReading)
            FldSimpleFieldStartMi->SetAsInteger(*r.startReading);
        if (r.yearlyAllowance)
            FldSimpleYrlyMiAllowed->SetAsInteger(*r.yearlyAllowance);
        showComboText(ComboBoxLessor, r.lessor);
        lessorLookedUp_ = r.lessor;
        LessorAddrID = r.lessorAddrId;
        FldSimpleFieldAccntNum->SetAsString(r.accountNumber);
        if (r.monthly)
            ShowMoney(*MoneyEditMonthlyLeaseAmount, *r.monthly);
        if (r.capCostReduction)
            ShowMoney(*MoneyEditCapCostRed, *r.capCostReduction);
    }
    // The projection runs even when there is no stored lease. It shows figures only when
    // ProjectLease returns some.
    CalcLease();
}

// ---- What the pages hold ------------------------------------------------------------------

LoanEntry TDlgVehLoanLease::CurrentLoan() {
    LoanEntry e;
    // The typed text goes in beside the parsed amount, so a check can look at what was typed as
    // well as at its value.
    e.amountText = MoneyEditLoanAmount->text();
    e.amount = MoneyOf(*MoneyEditLoanAmount);
    e.downPaymentText = MoneyEditDownPymnt->text();
    e.downPayment = MoneyOf(*MoneyEditDownPymnt);
    const DecimalEntry rate = ReadDecimalEntry(*FldSimpleFieldLoanIntRate);
    e.rateValid = rate.valid;
    e.rate = rate.value;
    // cleanText is the spin box's text without its prefix and suffix.
    e.lengthText = SpinEditLoanLengthNum->cleanText();
    e.unitIndex = ComboBoxLoanLengthUnit->currentIndex();
    const DateEntry first = ReadDateEntry(*FldPictureFieldLoanFirstPymntDate);
    // Every state but Invalid is accepted for the first payment date, as with the other dates of
    // the dialog.
    e.firstPaymentValid = first.state != EntryState::Invalid;
    e.firstPayment = first.date;
    e.reminderOn = CheckBoxInsLoanSetReminder->isChecked();
    e.reminderDaysText = SpinEditInLoanAlarmDays->cleanText();
    e.lender = ComboBoxLenderCompany->currentText();
    e.lenderAddrId = LenderAddrID;
    e.accountNumber = FldSimpleFieldLoanAccntNum->GetAsString();
    return e;
}

LeaseEntry TDlgVehLoanLease::CurrentLease() {
    LeaseEntry e;
    e.monthsText = ComboBoxLeaseMons->currentText();
    const DateEntry start = ReadDateEntry(*FldPictureFieldStartDate);
    e.startValid = start.state != EntryState::Invalid;
    e.start = start.date;
    e.centsText = SpinEditCents->cleanText();
    e.startReading = ReadNumberEntry(*FldSimpleFieldStartMi).valueOrZero();
    e.yearlyAllowance = ReadNumberEntry(*FldSimpleYrlyMiAllowed).valueOrZero();
    e.monthly = MoneyOf(*MoneyEditMonthlyLeaseAmount);
    e.capCostReduction = MoneyOf(*MoneyEditCapCostRed);
    e.lessor = ComboBoxLessor->currentText();
    e.lessorAddrId = LessorAddrID;
    e.accountNumber = FldSimpleFieldAccntNum->GetAsString();
    return e;
}

QWidget* TDlgVehLoanLease::fieldOf(LoanField field) const {
    // A field that no case names gives nullptr, and then no widget is focused.
    switch (field) {
    case LoanField::Amount:
        return MoneyEditLoanAmount;
    case LoanField::DownPayment:
        return MoneyEditDownPymnt;
    case LoanField::Rate:
        return FldSimpleFieldLoanIntRate;
    case LoanField::Length:
        return SpinEditLoanLengthNum;
    case LoanField::Unit:
        return ComboBoxLoanLengthUnit;
    case LoanField::FirstPayment:
        return FldPictureFieldLoanFirstPymntDate;
    case LoanField::ReminderDays:
        return SpinEditInLoanAlarmDays;
    }
    return nullptr;
}

QWidget* TDlgVehLoanLease::fieldOf(LeaseField field) const {
    switch (field) {
    case LeaseField::Months:
        return ComboBoxLeaseMons;
    case LeaseField::StartDate:
        return FldPictureFieldStartDate;
    case LeaseField::Cents:
        return SpinEditCents;
    case LeaseField::StartReading:
        return FldSimpleFieldStartMi;
    case LeaseField::YearlyAllowance:
        return FldSimpleYrlyMiAllowed;
    case LeaseField::Monthly:
        return MoneyEditMonthlyLeaseAmount;
    case LeaseField::CapCostReduction:
        return MoneyEditCapCostRed;
    }
    return nullptr;
}

void TDlgVehLoanLease::refuseLoan(const LoanProblem& problem) {
    // The loan tab comes forward before the message, so the field it focuses can be seen.
    PageControlLoanLease->setCurrentWidget(TabSheetLoan);
    passCheck(problem, fieldOf(problem.field));
}

void TDlgVehLoanLease::refuseLease(const LeaseProblem& problem) {
    PageControlLoanLease->setCurrentWidget(TabSheetLease);
    passCheck(problem, fieldOf(problem.field));
}

// ---- The loan -----------------------------------------------------------------------------

bool TDlgVehLoanLease::ValidateLoanInput(bool withMessages) {
    // CheckLoanInput gives at most one problem. Without messages, the result only says whether the
    // loan is complete.
    const auto problem = CheckLoanInput(CurrentLoan());
    if (problem && withMessages)
        refuseLoan(*problem);
    return !problem;
}

void TDlgVehLoanLease::ShowLoanSchedule() {
    // The schedule is built from what the page holds now, not from the stored record.
    const LoanSchedule schedule = BuildLoanSchedule(LoanTermsOf(CurrentLoan()));
    static_cast<RecordList<ScheduleRow>*>(ListViewAmTab->model())->setRows(schedule.rows);
    // The columns are fitted after the rows change, so their widths follow the new texts.
    fitRecordColumns(ListViewAmTab);
    ShowMoney(*MoneyEditTotalInterest, schedule.totalInterest);
    FldPictureFieldLastPayDate->SetAsDate(schedule.lastPaymentDate);
}

void TDlgVehLoanLease::SpeedButtonLoanCalcClick() {
    // Each money edit of the dialog must read back first; a failed read stops the refresh before
    // any check.
    if (MoneyEditsRead(this) && ValidateLoanInput(true))
        ShowLoanSchedule();
}

void TDlgVehLoanLease::PrintLoanSchedule() {
    const LoanEntry loan = CurrentLoan();
    // The schedule is built again from the current entries for the report, not taken from the list
    // view.
    const LoanSchedule schedule = BuildLoanSchedule(LoanTermsOf(loan));
    if (const auto made = MakeLoanScheduleTable(db_, schedule); !made) {
        showFailure(made.failure());
        return;
    }
    // The guard is made only after the table exists. From here on, every return, including a
    // failure to open the rows and the end of the preview, drops the table.
    const ScopeExit drop([this] { DeleteLoanScheduleTable(db_); });
    auto rows = OpenLoanScheduleRows(db_);
    if (!rows) {
        showFailure(rows.failure());
        return;
    }
    // The report takes over the opened rows, along with which schedule lines are kept together on
    // a page.
    TFormLoanASRpt form(std::move(rows).value(), LinesKeptTogether(schedule.rows));
    form.LabelVehicle->SetCaption(QStringLiteral("Vehicle:     ") + caption_);
    form.LabelDownPymnt->SetCaption(QStringLiteral("Down Payment: ") +
                                    currencyText(loan.downPayment));
    form.LabelLoanAmount->SetCaption(QStringLiteral("Loan Amount: ") + currencyText(loan.amount));
    // The rate is printed as its field's text, trimmed, not as the parsed number.
    form.LabelIntRate->SetCaption(QStringLiteral("Interest Rate: ") +
                                  FldSimpleFieldLoanIntRate->Model().text().trimmed() +
                                  QStringLiteral("%"));
    PreviewFromDialog(this, [&] { form.Report().Preview(); });
}

// ---- The lease ----------------------------------------------------------------------------

void TDlgVehLoanLease::CalcLease() {
    const auto vehicle = ReadVehicleDistance(db_, vehicleKey_);
    // When the vehicle's distance cannot be read, the failure is shown and the results keep
    // whatever they held.
    if (!vehicle) {
        showFailure(vehicle.failure());
        return;
    }
    const auto projection = ProjectLease(CurrentLease(), vehicle.value(), Clock::today());
    // Without a projection, the results and their disabled labels stay as they were, with no
    // message.
    if (!projection)
        return;
    FldNumericFieldOdomReadingEOL->SetAsInteger(projection->odometerAtEnd);
    FldNumericFieldMiAllowedEOL->SetAsInteger(projection->allowedAtEnd);
    FldNumericFieldExcessMis->SetAsInteger(projection->excess);
    // The money results go into numeric fields, so they are passed as doubles.
    FldNumericFieldExcessCharge->SetAsFloat(projection->excessCharge.toDouble());
    FldNumericFieldTotalLeaseCost->SetAsFloat(projection->totalCost.toDouble());
    // Clearing the uninitialized flag lets the fields show the figures just set; PrintLeaseInfo
    // also prints only fields so cleared.
    for (TFldCustomNumericField* field :
         {FldNumericFieldOdomReadingEOL, FldNumericFieldMiAllowedEOL, FldNumericFieldExcessMis,
          FldNumericFieldExcessCharge, FldNumericFieldTotalLeaseCost})
        field->SetUninitialized(false);
    for (QLabel* label : std::as_const(calcLabels_))
        label->setEnabled(true);
}

void TDlgVehLoanLease::SpeedButtonLeaseCalcClick() {
    if (!MoneyEditsRead(this))
        return;
    const LeaseEntry lease = CurrentLease();
    // passCheck asks or warns for each check in turn and focuses the refused field. A false result
    // stops the calculation.
    if (!passCheck(CheckLeaseCalculation(lease),
                   [this](LeaseField field) { return fieldOf(field); }))
        return;
    // A zero capitalized cost reduction only brings up a confirmation message; the calculation
    // still runs.
    if (CapCostReductionIsZero(lease))
        showMessage(MsgKind::Confirmation, ZeroCapCostText);
    CalcLease();
}

void TDlgVehLoanLease::PrintLeaseInfo() {
    const auto shown = [](const TFldBaseEntryField* field) {
        // An uninitialized field prints as an empty text, so results never calculated leave their
        // report lines blank.
        return field->Model().Uninitialized() ? QString() : field->Model().DisplayText().trimmed();
    };
    LeaseReportTexts texts;
    texts.vehicle = QStringLiteral("Vehicle: ") + caption_;
    texts.length = ComboBoxLeaseMons->currentText().trimmed() + QStringLiteral(" months");
    // Without the field's blanks before one digit: "3/1/2023" (as the
    // locale writes dates in texts).
    texts.startDate = FldPictureFieldStartDate->IsEmpty()
                          ? QString()
                          : dateInText(FldPictureFieldStartDate->GetAsDate());
    // For example, 25 in the spin box with the mile label gives "25 cents per mile".
    texts.excessCharge =
        SpinEditCents->cleanText() + QStringLiteral(" ") + LabelExDistCharge->text();
    texts.startReading = numberText(*FldSimpleFieldStartMi);
    texts.yearlyAllowance = numberText(*FldSimpleYrlyMiAllowed);
    texts.capCostReduction = MoneyEditCapCostRed->text();
    texts.monthly = MoneyEditMonthlyLeaseAmount->text();
    texts.odometerAtEnd = shown(FldNumericFieldOdomReadingEOL);
    texts.allowedAtEnd = shown(FldNumericFieldMiAllowedEOL);
    texts.excess = shown(FldNumericFieldExcessMis);
    texts.excessAmount = shown(FldNumericFieldExcessCharge);
    texts.totalCost = shown(FldNumericFieldTotalLeaseCost);
    texts.lessor = ComboBoxLessor->currentText();
    texts.accountNumber = FldSimpleFieldAccntNum->GetAsString();
    TFormLeaseInfoRpt form;
    form.SetTexts(texts);
    PreviewFromDialog(this, [&] { form.Report().Preview(); });
}

// ---- Buttons ------------------------------------------------------------------------------

void TDlgVehLoanLease::ButtonOKClick() {
    if (!MoneyEditsRead(this))
        return;
    // Running both exit handlers first makes the address keys follow the names now in the combos
    // before the entries are taken.
    ComboBoxLenderCompanyExit();
    ComboBoxLessorExit();
    const LoanEntry loan = CurrentLoan();
    const LeaseEntry lease = CurrentLease();
    // The loan is checked before the lease. The first problem found switches to its tab and stops
    // the save.
    if (const auto problem = CheckLoanSave(loan)) {
        refuseLoan(*problem);
        return;
    }
    if (const auto problem = CheckLeaseSave(lease)) {
        refuseLease(*problem);
        return;
    }
    WaitCursor wait;
    if (const auto saved = SaveLoanLease(db_, vehicleKey_, loan, lease); !saved) {
        // Nothing was written: the dialog stays open with what the user typed.
        showFailure(saved.failure());
        return;
    }
    accept();
}

void TDlgVehLoanLease::ButtonPrintClick() {
    if (!MoneyEditsRead(this))
        return;
    // On the loan tab the schedule prints only when the loan passes its checks, with messages.
    if (PageControlLoanLease->currentWidget() == TabSheetLoan) {
        if (ValidateLoanInput(true))
            PrintLoanSchedule();
        return;
    }
    const LeaseEntry lease = CurrentLease();
    // A blank lease prints at once without checks; any other lease must first pass the same checks
    // as saving.
    if (LeaseIsBlank(lease)) {
        PrintLeaseInfo();
        return;
    }
    if (const auto problem = CheckLeaseSave(lease)) {
        refuseLease(*problem);
        return;
    }
    PrintLeaseInfo();
}

// The address book's entry of the business the combo names. The key the
// dialog gives back becomes the link; a cancelled dialog leaves it as it was.
void TDlgVehLoanLease::openBusiness(QComboBox* combo, int& addrId, QString& lookedUp) {
    // The dialog works on a copy, so a cancelled lookup leaves the link untouched.
    int bizId = addrId;
    if (!ExecuteBusinessAddrDialog(db_, combo->currentText(), VehicleBusinessCategory, bizId, this))
        return;
    addrId = bizId;
    ReloadBusinessNameCombo(db_, combo, VehicleBusinessCategory);
    SelectBusinessInCombo(combo, bizId);
    // The looked-up name becomes the combo's text after reselection. The exit handler then sees no
    // change and keeps the key just chosen.
    lookedUp = combo->currentText();
}

void TDlgVehLoanLease::SpeedButtonCompanyAddrClick() {
    openBusiness(ComboBoxLenderCompany, LenderAddrID, lenderLookedUp_);
}

void TDlgVehLoanLease::SpeedButtonLessorAddrClick() {
    openBusiness(ComboBoxLessor, LessorAddrID, lessorLookedUp_);
}

// The address key follows the name typed; a name left as it was keeps its key.
void TDlgVehLoanLease::ComboBoxLenderCompanyExit() {
    const QString name = ComboBoxLenderCompany->currentText();
    if (name == lenderLookedUp_)
        return;
    lenderLookedUp_ = name;
    // A name with no match, or a failed lookup, gives key 0, which unlinks the lender.
    LenderAddrID = FindBizId(db_, name, VehicleBusinessCategory).valueOr(0);
}

void TDlgVehLoanLease::ComboBoxLessorExit() {
    const QString name = ComboBoxLessor->currentText();
    if (name == lessorLookedUp_)
        return;
    lessorLookedUp_ = name;
    // As for the lender: a name with no match, or a failed lookup, gives key 0.
    LessorAddrID = FindBizId(db_, name, VehicleBusinessCategory).valueOr(0);
}

void ExecuteLoanLeaseDialog(Database& db, int vehicleKey, QWidget* parent) {
    // The dialog runs modally and returns when it closes.
    MakeDialog<TDlgVehLoanLease>(db, vehicleKey, parent)->exec();
}

} // namespace mobrivex
