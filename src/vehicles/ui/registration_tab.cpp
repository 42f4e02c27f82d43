#include "vehicles/ui/registration_tab.h"

#include "entryfields/core/international_settings.h"
#include "entryfields/core/money_format.h"
#include "entryfields/widgets/money_edit.h"
#include "platform/core/locale_provider.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "vehicles/ui/click_label.h"
#include "vehicles/ui/dialog_fields.h"
#include "vehicles/ui/registration_expiry_dialog.h"
#include "vehicles/ui/registration_fee_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

namespace mobrivex {

namespace {

constexpr int KeyRole = Qt::UserRole;

// One direction per column, kept for the whole run of the program.
std::array<bool, 4>& descendingColumns() {
    static std::array<bool, 4> descending{};
    return descending;
}

QString moneyText(Money amount) {
    return FormatMoney(amount.toDouble(), TFldIntlSup::shared()).text;
}

} // namespace

TRegistrationTab::TRegistrationTab(Database& db, int vehicleKey, QWidget* parent)
    : QWidget(parent), db_(db), vehicleKey_(vehicleKey) {
    setObjectName(QStringLiteral("TabRegistration"));
    LabelExpDate = new TClickLabel(QStringLiteral("LabelExpDate"));
    QFont link = LabelExpDate->font();
    link.setUnderline(true);
    LabelExpDate->setFont(link);
    LabelExpDate->setStyleSheet(QStringLiteral("color: navy"));
    ListViewFees = new QTreeWidget;
    ListViewFees->setObjectName(QStringLiteral("ListViewFees"));
    ListViewFees->setHeaderLabels({QStringLiteral("Payment Date"), QStringLiteral("Total Amount"),
                                   QStringLiteral("Property Tax Portion"),
                                   QStringLiteral("License Fee Portion")});
    ListViewFees->setRootIsDecorated(false);
    ListViewFees->setAllColumnsShowFocus(true);
    ListViewFees->header()->setSectionsClickable(true);
    ListViewFees->header()->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 1; column < ListViewFees->columnCount(); ++column)
        ListViewFees->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    EditTotalFee = new TMoneyEdit;
    EditTotalFee->setObjectName(QStringLiteral("EditTotalFee"));
    MakeReadOnly(EditTotalFee);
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
    connect(ListViewFees->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { guardSlot(this, [this, column] { HeaderClick(column); }); });
    connect(ListViewFees, &QTreeWidget::itemDoubleClicked, this,
            [this] { guardSlot(this, [this] { ButtonEditClick(); }); });
    connect(ButtonAdd, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonAddClick(); }); });
    connect(ButtonEdit, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonEditClick(); }); });
    connect(ButtonDelete, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { ButtonDeleteClick(); }); });
    ShowExpiry();
    FillFeeList();
}

void TRegistrationTab::ShowExpiry() {
    const Result<std::optional<RegistrationExpiry>> read = ReadRegistrationExpiry(db_, vehicleKey_);
    if (!read)
        showFailure(read.failure());
    const std::optional<RegistrationExpiry> expiry = read.valueOr(std::nullopt);
    const ExpiryLabel label = RegistrationExpiryLabel(expiry ? expiry->LiExpDate : QDate());
    LabelExpDate->setText(label.text);
    LabelExpDate->setToolTip(label.hint);
}

void TRegistrationTab::FillFeeList() {
    ListViewFees->clear();
    const Result<QList<RegistrationFee>> fees = ListRegistrationFees(db_, vehicleKey_, order_);
    if (!fees) {
        showFailure(fees.failure());
        return;
    }
    for (const RegistrationFee& fee : fees.value()) {
        auto* item =
            new QTreeWidgetItem(ListViewFees, {ShortDateText(fee.DatePaid), moneyText(fee.TotalFee),
                                               moneyText(fee.PropTax), moneyText(fee.LiceFee)});
        item->setData(0, KeyRole, fee.FRecKey);
        for (int column = 1; column < 4; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    EditTotalFee->SetValue(TotalFeePaid(fees.value()).toDouble());
}

void TRegistrationTab::LabelExpDateClick() {
    TDlgRegExpDate dialog(db_, vehicleKey_, this);
    dialog.SetPrompt(QStringLiteral("Please update vehicle registration expiration date."));
    dialog.exec();
    ShowExpiry();
}

void TRegistrationTab::HeaderClick(int column) {
    if (column < 0 || column >= static_cast<int>(descendingColumns().size()))
        return;
    bool& descending = descendingColumns().at(static_cast<std::size_t>(column));
    descending = !descending;
    order_ = {static_cast<FeeColumn>(column), descending};
    FillFeeList();
}

void TRegistrationTab::openFeeDialog(const QString& mode, int fRecKey) {
    TDlgAddEditRegisFee dialog(db_, vehicleKey_, mode, fRecKey, this);
    dialog.exec();
    FillFeeList();
}

void TRegistrationTab::ButtonAddClick() {
    openFeeDialog(QStringLiteral("Add"), -1);
}

QTreeWidgetItem* TRegistrationTab::selectedFee(const QString& missing) {
    QTreeWidgetItem* item = ListViewFees->currentItem();
    if (!item || !item->isSelected()) {
        showWarning(missing);
        ListViewFees->setFocus();
        return nullptr;
    }
    return item;
}

void TRegistrationTab::ButtonEditClick() {
    if (QTreeWidgetItem* item =
            selectedFee(QStringLiteral("Please first select a line in the payment date column of "
                                       "the registration fee table to edit or delete it.")))
        openFeeDialog(QStringLiteral("Edit"), item->data(0, KeyRole).toInt());
}

void TRegistrationTab::ButtonDeleteClick() {
    QTreeWidgetItem* item =
        selectedFee(QStringLiteral("Please first select a line in the payment date column of the "
                                   "registration fee table to delete it."));
    if (!item ||
        !askYesNo(QStringLiteral("Are you sure you want to delete the selected entry dated ") +
                  item->text(0) + QStringLiteral("?")))
        return;
    const Result<> deleted = DeleteRegistrationFee(db_, item->data(0, KeyRole).toInt());
    if (!deleted)
        showFailure(deleted.failure());
    FillFeeList();
}

} // namespace mobrivex
