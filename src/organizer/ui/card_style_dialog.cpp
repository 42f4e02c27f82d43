/*
 * Sets up the card-style address print dialog on top of TAddrStyleDlg. The constructor lays out
 * the groups built by rangeGroup, fontGroup and marginGroup together with its own printout group,
 * and the overrides give the base the card content size, the print rectangle and the card style.
 * Choices in the printout group go straight into work_, and showOwnSettings copies work_ back into
 * the controls, so the two stay in step both ways. ShowAddrCardStyleDlg packs the caller's
 * arguments into an Opening and runs the dialog modally.
 */
#include "organizer/ui/card_style_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mobrivex {

TAddrCardStyleDlg::TAddrCardStyleDlg(Database& db, const Opening& opening, QWidget* parent)
    : TAddrStyleDlg(db, CardStyleSettings(), opening, parent) {
    setObjectName(QStringLiteral("AddrCardStyleDlg"));
    setWindowTitle(QStringLiteral("Print Address - Card Style"));
    // Any productMode_ other than 0 or 5 keeps this first heading.
    QString heading = QStringLiteral("Sanovex Address Book Printing");
    if (productMode_ == 0)
        heading = QStringLiteral("Print Mobrivex Address Book");
    else if (productMode_ == 5)
        heading = QStringLiteral("Print Sanovex Address Book");
    // Range and printout stack on the left, and font and margins on the right; the stretch holds
    // the right column at the top.
    auto* left = new QVBoxLayout;
    left->addWidget(rangeGroup(QStringLiteral("From:"), QStringLiteral("To:")));
    left->addWidget(printoutGroup());
    auto* right = new QVBoxLayout;
    right->addWidget(fontGroup());
    right->addWidget(marginGroup());
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingPanel(heading, QString()));
    // Stretch factor 1 gives all spare height to the body, so the heading panel and the button row
    // keep their natural size.
    layout->addLayout(body, 1);
    layout->addLayout(buttonRow());
}

QWidget* TAddrCardStyleDlg::printoutGroup() {
    auto* group = new QGroupBox(QStringLiteral("Printout"));
    group->setObjectName(QStringLiteral("GroupPrintout"));
    ComboBoxSize = new QComboBox;
    ComboBoxSize->setObjectName(QStringLiteral("ComboBoxSize"));
    // Items are added in CardPrintoutSizes order, so a combo index is the index CardPrintoutSizeAt
    // takes, and work_.printoutSize stores exactly that index.
    for (const CardPrintoutSize& size : CardPrintoutSizes())
        ComboBoxSize->addItem(size.text);
    auto* sizeLabel = new QLabel(QStringLiteral("Printout si&ze:"));
    sizeLabel->setBuddy(ComboBoxSize);
    sections_ = new QButtonGroup(this);
    auto* continuous = new QRadioButton(QStringLiteral("Continuous"));
    continuous->setObjectName(QStringLiteral("RBContinuous"));
    auto* newPage = new QRadioButton(QStringLiteral("Start on a new page"));
    newPage->setObjectName(QStringLiteral("RBNewPage"));
    // The button ids are the CardSections values, so idClicked and button() convert between the
    // enum and the radio buttons by a plain cast.
    sections_->addButton(continuous, int(CardSections::Continuous));
    sections_->addButton(newPage, int(CardSections::NewPagePerEntry));
    auto* grid = new QGridLayout(group);
    grid->addWidget(sizeLabel, 0, 0);
    grid->addWidget(ComboBoxSize, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Each entry:")), 1, 0);
    grid->addWidget(continuous, 1, 1);
    grid->addWidget(newPage, 2, 1);
    // QComboBox::activated fires only on a user choice and not on setCurrentIndex, so
    // showOwnSettings can fill the combo without writing back into work_.
    connect(ComboBoxSize, &QComboBox::activated, this,
            [this](int index) { work_.printoutSize = index; });
    // The section choice is kept at once.
    connect(sections_, &QButtonGroup::idClicked, this,
            [this](int id) { work_.sections = CardSections(id); });
    return group;
}

void TAddrCardStyleDlg::showOwnSettings() {
    ComboBoxSize->setCurrentIndex(work_.printoutSize);
    // button() gives null for an id with no button; then no radio is checked here and the previous
    // check stays.
    if (QAbstractButton* section = sections_->button(int(work_.sections)))
        section->setChecked(true);
}

ContentSize TAddrCardStyleDlg::contentSize() const {
    // The content size follows the chosen printout size alone; the margins play no part here.
    return CardPrintoutSizeAt(work_.printoutSize).content();
}

PrintRect TAddrCardStyleDlg::printRect(const Margins& margins) const {
    const CardPrintoutSize& size = CardPrintoutSizeAt(work_.printoutSize);
    // The card's size in inches is turned into printer pixels and handed with the margins to
    // CardPrintRect.
    return CardPrintRect(Printer(), margins, InchesToPixels(size.widthInches, Printer().logPixelsY),
                         InchesToPixels(size.heightInches, Printer().logPixelsY));
}

void ShowAddrCardStyleDlg(Database& db, AddressPrintType type, int productMode, int categoryId,
                          int businessKey, int personalKey, QWidget* parent) {
    // The five values fill the Opening in its member order; the result of exec is not used.
    TAddrCardStyleDlg dialog(db, {type, productMode, categoryId, businessKey, personalKey}, parent);
    dialog.exec();
}

} // namespace mobrivex
