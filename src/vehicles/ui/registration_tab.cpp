/*
 * Shows a vehicle's registration expiry as an underlined, clickable label and lists its
 * registration fees with their running total. The constructor builds the widgets and routes every
 * click through guardSlot. It then calls ShowExpiry and FillFeeList. The fee rows come from
 * ListRegistrationFees in the order held by order_, which header clicks change. The expiry, add
 * and edit dialogs are modal, and the tab reads the database again once each one closes. Delete
 * asks for confirmation, then removes the fee by its record key and refills the list.
 */
#include "vehicles/ui/registration_tab.h"

#include "entryfields/widgets/money_edit.h"
#include "platform/core/locale_provider.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/ui/click_label.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <array>

namespace mobrivex {

namespace {

// One direction per column, kept for the whole run of the program.
std::array<bool, 4>& descendingColumns() {
    // Shared by every TRegistrationTab, so a column's direction carries over between tabs. All
    // four entries start false, so the first click on a column sorts it descending. The size
    // matches the four columns built in newFeeRows.
    static std::array<bool, 4> descending{};
    return descending;
}

// Builds a right-aligned column for one Money member of RegistrationFee through a pointer to
// member. The shown text is currencyText of the amount. The second function passes the amount,
// rounded to cents and taken as units, to numberShape.
ListColumn<RegistrationFee> feeColumn(const QString& title, Money RegistrationFee::*member) {
    return {title, [member](const RegistrationFee& f) { return currencyText(f.*member); },
            RightAligned,
            [member](const RegistrationFee& f) {
                return numberShape((f.*member).roundedToCents().units());
            }};
}

// The column order here must match FeeColumn, because HeaderClick casts the clicked section index
// straight to it. FRecKey is each row's key, which selectedRecordKey and rowOfKey use to find the
// selected fee.
RecordList<RegistrationFee>* newFeeRows() {
    using F = RegistrationFee;
    return new RecordList<F>(
        {dateColumn<F>(QStringLiteral("Payment Date"), [](const F& f) { return f.DatePaid; }),
         feeColumn(QStringLiteral("Total Amount"), &F::TotalFee),
         feeColumn(QStringLiteral("Property Tax Portion"), &F::PropTax),
         feeColumn(QStringLiteral("License Fee Portion"), &F::LiceFee)},
        [](const F& f) { return f.FRecKey; });
}

} // namespace

TRegistrationTab::TRegistrationTab(Database& db, int vehicleKey, QWidget* parent)
    : QWidget(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(QStringLiteral("TabRegistration"));
    LabelExpDate = new TClickLabel(QStringLiteral("LabelExpDate"));
    QFont link = LabelExpDate->font();
    link.setUnderline(true);
    LabelExpDate->setFont(link);
    // Navy through the palette: a style sheet would polish and paint the label
    // through a style sheet style, which costs more and shows the same.
    QPalette navy = LabelExpDate->palette();
    // The colour comes from the palette's WindowText role, which is the role a QLabel draws its
    // text with.
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    LabelExpDate->setPalette(navy);
    fees_ = newFeeRows();
    ListViewFees =
        newRecordListView(this, QStringLiteral("ListViewFees"), fees_, [this](int column) {
            guardSlot(this, [this, column] { HeaderClick(column); });
        });
    // Stretch shares the header width evenly among the four columns, whatever the widget width.
    ListViewFees->header()->setSectionResizeMode(QHeaderView::Stretch);
    EditTotalFee = new TMoneyEdit;
    EditTotalFee->setObjectName(QStringLiteral("EditTotalFee"));
    // The total is computed by FillFeeList, so the user cannot type into it.
    MakeReadOnly(EditTotalFee);
    // Wide enough for the widest amount the field is expected to hold, with 16 pixels to spare.
    EditTotalFee->setMaximumWidth(
        EditTotalFee->fontMetrics().horizontalAdvance(QStringLiteral("$9,999,999,999.99")) + 16);
    ButtonAdd = new QPushButton(QStringLiteral("&Add ..."));
    ButtonAdd->setObjectName(QStringLiteral("ButtonAddFee"));
    ButtonEdit = new QPushButton(QStringLiteral("&Edit ..."));
    ButtonEdit->setObjectName(QStringLiteral("ButtonEditFee"));
    ButtonDelete = new QPushButton(QStringLiteral("&Delete"));
    ButtonDelete->setObjectName(QStringLiteral("ButtonDeleteFee"));

    auto* expiry = new QHBoxLayout;
    expiry->addWidget(new QLabel(QStringLiteral("Registration Expiration Date:")));
    expiry->addWidget(LabelExpDate);
    expiry->addStretch();
    auto* total = new QHBoxLayout;
    auto* totalLabel = new QLabel(QStringLiteral("Total Fee Paid:"));
    total->addWidget(totalLabel);
    total->addWidget(EditTotalFee);
    total->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonAdd);
    buttons->addWidget(ButtonEdit);
    buttons->addWidget(ButtonDelete);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(expiry);
    layout->addWidget(ListViewFees, 1);
    layout->addLayout(total);
    layout->addLayout(buttons);

    connect(LabelExpDate, &TClickLabel::clicked, this,
            [this] { guardSlot(this, [this] { LabelExpDateClick(); }); });
    connect(ListViewFees, &QTreeView::doubleClicked, this,
            [this] { guardSlot(this, [this] { ButtonEditClick(); }); });
    connect(ButtonAdd, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonAddClick(); }); });
    connect(ButtonEdit, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonEditClick(); }); });
    connect(ButtonDelete, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonDeleteClick(); }); });
    // Both calls come last because they write into LabelExpDate, fees_ and EditTotalFee, which
    // must exist first.
    ShowExpiry();
    FillFeeList();
}

void TRegistrationTab::ShowExpiry() {
    // A read failure is reported but the label is still updated. valueOr then gives nullopt, so
    // RegistrationExpiryLabel receives a null QDate.
    const Result<std::optional<RegistrationExpiry>> read = ReadRegistrationExpiry(db_, vehicleKey_);
    if (!read)
        showFailure(read.failure());
    const std::optional<RegistrationExpiry> expiry = read.valueOr(std::nullopt);
    const ExpiryLabel label = RegistrationExpiryLabel(expiry ? expiry->LiExpDate : QDate());
    LabelExpDate->setText(label.text);
    LabelExpDate->setToolTip(label.hint);
}

void TRegistrationTab::FillFeeList() {
    const Result<QList<RegistrationFee>> fees = ListRegistrationFees(db_, vehicleKey_, order_);
    // On failure the rows are emptied rather than left stale. The total field is not touched in
    // that case and keeps its previous value.
    fees_->setRows(fees ? fees.value() : QList<RegistrationFee>());
    if (!fees) {
        showFailure(fees.failure());
        return;
    }
    // The total is summed over exactly the rows just listed, then converted to double for
    // SetValue.
    EditTotalFee->SetValue(TotalFeePaid(fees.value()).toDouble());
}

void TRegistrationTab::LabelExpDateClick() {
    TDlgRegExpDate dialog(db_, vehicleKey_, this);
    dialog.SetPrompt(QStringLiteral("&Please update vehicle registration expiration date."));
    // The expiry is read again after the dialog closes, however it was closed.
    dialog.exec();
    ShowExpiry();
}

void TRegistrationTab::HeaderClick(int column) {
    // Any section index outside 0 to 3 is ignored.
    if (column < 0 || column >= static_cast<int>(descendingColumns().size()))
        return;
    bool& descending = descendingColumns().at(static_cast<std::size_t>(column));
    descending = !descending;
    // For example, clicking column 1 once gives {1, descending}, and clicking it again gives {1,
    // ascending}. Then the list is read again in the new order.
    order_ = {static_cast<FeeColumn>(column), descending};
    FillFeeList();
}

void TRegistrationTab::openFeeDialog(const QString& mode, int fRecKey) {
    TDlgAddEditRegisFee dialog(db_, vehicleKey_, mode, fRecKey, this);
    dialog.exec();
    // The list is refilled after every close, including Cancel, because Apply in Add mode may
    // already have saved several fees.
    FillFeeList();
}

void TRegistrationTab::ButtonAddClick() {
    // A new fee has no record key yet, so -1 is passed.
    openFeeDialog(QStringLiteral("Add"), -1);
}

const RegistrationFee* TRegistrationTab::selectedFee(const QString& missing) {
    // A negative key means no row is selected.
    const int key = selectedRecordKey(ListViewFees);
    if (key < 0) {
        showWarning(missing);
        ListViewFees->setFocus();
        return nullptr;
    }
    // The pointer points into fees_ and stays valid only until the next setRows, which FillFeeList
    // calls. Callers must read FRecKey before refilling the list.
    return &fees_->row(fees_->rowOfKey(key));
}

void TRegistrationTab::ButtonEditClick() {
    if (const RegistrationFee* fee =
            selectedFee(QStringLiteral("Please first select a line in the payment date column of "
                                       "the registration fee table to edit or delete it.")))
        openFeeDialog(QStringLiteral("Edit"), fee->FRecKey);
}

void TRegistrationTab::ButtonDeleteClick() {
    const RegistrationFee* fee =
        selectedFee(QStringLiteral("Please first select a line in the payment date column of the "
                                   "registration fee table to delete it."));
    if (!fee ||
        !askYesNo(QStringLiteral("Are you sure you want to delete the selected entry dated ") +
                  shortDateText(fee->DatePaid) + QStringLiteral("?")))
        return;
    // The list is refilled whether or not the delete succeeded.
    const Result<> deleted = DeleteRegistrationFee(db_, fee->FRecKey);
    if (!deleted)
        showFailure(deleted.failure());
    FillFeeList();
}

} // namespace mobrivex
