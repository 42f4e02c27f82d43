/*
 * Specializes the address printing style dialog for a list report. Besides its base's range, font
 * and margin groups, it adds two lists in which the fields to print are chosen and ordered. Every
 * field button edits the field list in work_ and then rebuilds both lists with showFields, which
 * refreshes which buttons are enabled. checkContent blocks preview and print until at least one
 * field is chosen. ShowAddrRptStyleDlg runs the dialog modally.
 */
#include "organizer/ui/report_style_dialog.h"

#include "platform/ui/slot_guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

TAddrRptStyleDlg::TAddrRptStyleDlg(Database& db, const Opening& opening, QWidget* parent)
    : TAddrStyleDlg(db, ReportStyleSettings(), opening, parent) {
    setObjectName(QStringLiteral("AddrRptStyleDlg"));
    setWindowTitle(QStringLiteral("Print Address - Report Style"));
    // Only product mode 0 switches the heading to the second name; every other mode keeps the
    // first.
    QString product = QStringLiteral("Sanovex");
    if (productMode_ == 0)
        product = QStringLiteral("Mobrivex");
    auto* left = new QVBoxLayout;
    left->addWidget(rangeGroup(QStringLiteral("From"), QStringLiteral("To")));
    left->addWidget(fontGroup());
    left->addWidget(marginGroup());
    left->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    // Stretch factor 1 gives the field lists all the extra width; the left column keeps its
    // natural width.
    body->addWidget(fieldGroup(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingPanel(product, QStringLiteral("Address Book printing")));
    // The body takes the extra height, so the heading and the button row stay compact.
    layout->addLayout(body, 1);
    layout->addLayout(buttonRow());
}

QWidget* TAddrRptStyleDlg::fieldGroup() {
    auto* group = new QGroupBox(QStringLiteral("Print Fields"));
    group->setObjectName(QStringLiteral("GroupPrField"));
    const auto list = [](const QString& name) {
        auto* l = new QListWidget;
        l->setObjectName(name);
        // About 24 average characters wide, so typical field names fit without scrolling.
        l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 24);
        return l;
    };
    ListSrc = list(QStringLiteral("ListSrc"));
    ListDst = list(QStringLiteral("ListDst"));

    BtnChoose = NamedButton(QStringLiteral("BtnChoose"), QStringLiteral(">>"));
    BtnUnchoose = NamedButton(QStringLiteral("BtnUnchoose"), QStringLiteral("<<"));
    BtnChooseAll = NamedButton(QStringLiteral("BtnChooseAll"), QStringLiteral("All -->"));
    BtnUnchooseAll = NamedButton(QStringLiteral("BtnUnchooseAll"), QStringLiteral("<-- All"));
    BtnUp = NamedButton(QStringLiteral("BtnUp"), QStringLiteral("Up"));
    BtnDown = NamedButton(QStringLiteral("BtnDown"), QStringLiteral("Down"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {BtnChoose, BtnUnchoose, BtnChooseAll, BtnUnchooseAll})
        moves->addWidget(b);
    moves->addStretch();
    auto* order = new QHBoxLayout;
    order->addStretch();
    order->addWidget(BtnUp);
    order->addWidget(BtnDown);
    auto* srcLabel = new QLabel(QStringLiteral("&Address book fields"));
    srcLabel->setBuddy(ListSrc);
    auto* dstLabel = new QLabel(QStringLiteral("&Select Fields to print"));
    dstLabel->setBuddy(ListDst);
    auto* grid = new QGridLayout(group);
    grid->addWidget(srcLabel, 0, 0);
    grid->addWidget(dstLabel, 0, 2);
    grid->addWidget(ListSrc, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(ListDst, 1, 2);
    grid->addLayout(order, 2, 2);
    auto* hint = new QLabel(QStringLiteral("Use \"Up\" and \"Down\" to adjust field sequence"));
    hint->setObjectName(QStringLiteral("LabelFieldHint"));
    hint->setWordWrap(true);
    grid->addWidget(hint, 3, 0, 1, 3);

    const auto act = [this](QPushButton* b, std::function<void()> body) {
        OnClick(b, this, std::move(body));
    };
    act(BtnChoose, [this] {
        // Acts only when the current item is also selected; a current but deselected item is
        // ignored. The lists are rebuilt either way.
        if (QListWidgetItem* item = ListSrc->currentItem(); item && item->isSelected())
            work_.fieldList().choose(item->text());
        showFields();
    });
    act(BtnUnchoose, [this] {
        if (QListWidgetItem* item = ListDst->currentItem(); item && item->isSelected())
            work_.fieldList().unchoose(item->text());
        showFields();
    });
    act(BtnChooseAll, [this] {
        work_.fieldList().chooseAll();
        showFields();
    });
    act(BtnUnchooseAll, [this] {
        work_.fieldList().clear();
        showFields();
    });
    act(BtnUp, [this] {
        const int row = ListDst->currentRow();
        // The selection follows the moved field when moveUp reports a move. For example, row 3
        // moves up and row 2 is then selected. Otherwise the same row stays selected.
        showFields(work_.fieldList().moveUp(row) ? row - 1 : row);
    });
    act(BtnDown, [this] {
        const int row = ListDst->currentRow();
        showFields(work_.fieldList().moveDown(row) ? row + 1 : row);
    });
    // A selection change in either list recomputes which buttons are enabled.
    connect(ListSrc, &QListWidget::itemSelectionChanged, this, [this] { updateFieldButtons(); });
    connect(ListDst, &QListWidget::itemSelectionChanged, this, [this] { updateFieldButtons(); });
    setTabOrder(ListSrc, BtnChoose);
    setTabOrder(BtnChoose, BtnUnchoose);
    setTabOrder(BtnUnchoose, BtnChooseAll);
    setTabOrder(BtnChooseAll, BtnUnchooseAll);
    setTabOrder(BtnUnchooseAll, ListDst);
    setTabOrder(ListDst, BtnUp);
    setTabOrder(BtnUp, BtnDown);
    return group;
}

void TAddrRptStyleDlg::showOwnSettings() {
    showFields();
}

// Clearing the lists drops their selection, so after a rebuild only the chosen row asked for is
// selected. With the default single selection mode, setCurrentRow also selects that row. An
// out-of-range value such as -1 leaves ListDst without a current row.
void TAddrRptStyleDlg::showFields(int selectedChosen) {
    ListSrc->clear();
    ListSrc->addItems(work_.fieldList().unchosen());
    ListDst->clear();
    ListDst->addItems(work_.fieldList().chosen());
    if (selectedChosen >= 0 && selectedChosen < ListDst->count())
        ListDst->setCurrentRow(selectedChosen);
    updateFieldButtons();
}

void TAddrRptStyleDlg::updateFieldButtons() {
    const bool srcSelected = !ListSrc->selectedItems().isEmpty();
    const bool dstSelected = !ListDst->selectedItems().isEmpty();
    // Row -1 when nothing in ListDst is selected, which disables both Up and Down.
    const int row = dstSelected ? ListDst->currentRow() : -1;
    BtnChoose->setEnabled(srcSelected);
    BtnUnchoose->setEnabled(dstSelected);
    BtnChooseAll->setEnabled(ListSrc->count() > 0);
    BtnUnchooseAll->setEnabled(ListDst->count() > 0);
    // Up needs a row above and Down a row below. With 3 chosen fields and row 2 selected, Up is
    // enabled and Down is not, since 2 < 2 fails.
    BtnUp->setEnabled(row > 0);
    BtnDown->setEnabled(row >= 0 && row < ListDst->count() - 1);
}

// An empty string lets the job go ahead; otherwise the text is the message shown, worded for
// preview or print.
QString TAddrRptStyleDlg::checkContent(bool preview) {
    if (!work_.fieldList().chosen().isEmpty())
        return QString();
    return preview ? QStringLiteral("Please select the fields to preview.")
                   : QStringLiteral("Please select the fields to print.");
}

PrintRect TAddrRptStyleDlg::printRect(const Margins& margins) const {
    return ReportPrintRect(Printer(), margins);
}

void ShowAddrRptStyleDlg(Database& db, AddressPrintType type, int productMode, int categoryId,
                         int businessKey, int personalKey, QWidget* parent) {
    // The arguments fill Opening in their declared order. exec blocks until the dialog closes.
    TAddrRptStyleDlg dialog(db, {type, productMode, categoryId, businessKey, personalKey}, parent);
    dialog.exec();
}

} // namespace mobrivex
