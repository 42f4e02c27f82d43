/*
 * Searches the businesses by one field. The user picks a field caption and types a text, and Find
 * Now sends both to SearchBusinesses together with the current sort column and a flag taken from
 * the parity of the header-click count. The hits fill a two-column list whose second column title
 * follows the chosen field. A header click sets the sort column and reruns the search. New Search
 * clears the inputs and the list after a confirmation, and Close empties the list and accepts.
 */
#include "organizer/ui/address_search_dialog.h"

#include "organizer/data/address_book.h"
#include "organizer/ui/form_parts.h"
#include "platform/ui/default_button.h"
#include "platform/ui/field_length.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/record_list_columns.h"
#include "platform/ui/record_list_view.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// The second column's title whenever the search is by name or no field is chosen; FindNowClick
// puts it back in those cases.
const QString SecondColumn = QStringLiteral("Search field if not Name");

} // namespace

TDlgBizAddrSearch::TDlgBizAddrSearch(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgBizAddrSearch"));
    setWindowTitle(QStringLiteral("Search"));
    buildForm();
}

void TDlgBizAddrSearch::buildForm() {
    CBField = new QComboBox;
    CBField->setObjectName(QStringLiteral("CBField"));
    CBField->addItems(SearchFieldCaptions());
    // No field is chosen at first, so currentText() is empty, and FindNowClick treats an empty
    // caption like a search by Name.
    CBField->setCurrentIndex(-1);
    CBField->setMinimumContentsLength(16);
    ContainEdit = new QLineEdit;
    ContainEdit->setObjectName(QStringLiteral("ContainEdit"));
    setSingleLine(ContainEdit);
    ContainEdit->setMinimumWidth(ContainEdit->fontMetrics().averageCharWidth() * 30);

    QPushButton* find = NamedButton(QStringLiteral("BtnFindNow"), QStringLiteral("Find Now"));
    QPushButton* fresh = NamedButton(QStringLiteral("BtnNewSearch"), QStringLiteral("New Search"));
    QPushButton* close = NamedButton(QStringLiteral("BtnClose"), QStringLiteral("Close"));
    makeDialogDefault(find);
    // Two text columns: the hit's name and its matched value. The last lambda maps each hit to its
    // bizId.
    hits_ = new RecordList<SearchHit>(
        {textColumn<SearchHit>(QStringLiteral("Name"),
                               [](const SearchHit& hit) { return hit.name; }),
         textColumn<SearchHit>(SecondColumn, [](const SearchHit& hit) { return hit.value; })},
        [](const SearchHit& hit) { return hit.bizId; });
    ListFound = newRecordListView(this, QStringLiteral("ListFound"), hits_, [this](int column) {
        guardSlot(this, [=, this] { ResultColumnClick(column); });
    });
    ListFound->setColumnWidth(0, 220);
    ListFound->setMinimumSize(480, 220);

    auto* fieldLabel = new QLabel(QStringLiteral("&Search for field"));
    fieldLabel->setBuddy(CBField);
    auto* containLabel = new QLabel(QStringLiteral("C&ontaining "));
    containLabel->setBuddy(ContainEdit);
    auto* foundLabel = new QLabel(QStringLiteral("&Item(s) found:"));
    foundLabel->setBuddy(ListFound);
    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel, 0, 0);
    grid->addWidget(CBField, 0, 1);
    grid->addWidget(containLabel, 1, 0);
    grid->addWidget(ContainEdit, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find);
    buttons->addWidget(fresh);
    buttons->addWidget(close);
    buttons->addStretch();
    // The button column spans rows 0 to 2 of grid column 2, beside both inputs.
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(foundLabel);
    layout->addWidget(ListFound, 1);

    OnClick(find, this, [this] { FindNowClick(); });
    OnClick(fresh, this, [this] { NewSearchClick(); });
    // Close empties the result list before accepting, instead of rejecting.
    connect(close, &QPushButton::clicked, this, [this] {
        hits_->setRows({});
        accept();
    });
    setTabOrder(CBField, ContainEdit);
    setTabOrder(ContainEdit, find);
    setTabOrder(find, fresh);
    setTabOrder(fresh, close);
    setTabOrder(close, ListFound);
}

// The old hits are cleared first, so a failed search leaves the list empty. The request's last
// field is true when sortClicks_ is odd.
void TDlgBizAddrSearch::FindNowClick() {
    WaitCursor wait;
    hits_->setRows({});
    const SearchRequest request{CBField->currentText(), ContainEdit->text(), sortColumn_,
                                sortClicks_ % 2 == 1};
    const auto hits = SearchBusinesses(db_, request);
    if (!hits) {
        showFailure(hits.failure());
        return;
    }
    // An empty caption or Name counts as a search by name, so the second column keeps its generic
    // title; any other field gives that column the field's caption.
    const bool byName =
        request.fieldCaption.isEmpty() || request.fieldCaption == QLatin1String("Name");
    hits_->setTitle(1, byName ? SecondColumn : request.fieldCaption);
    hits_->setRows(hits.value());
}

// The count goes up only after the search has run. The first header click searches with 0, so the
// flag is false. The second click, on any column, searches with 1, so the flag is true. The count
// is shared by all columns.
void TDlgBizAddrSearch::ResultColumnClick(int column) {
    sortColumn_ = column;
    FindNowClick();
    ++sortClicks_;
}

// If the user cancels the question, nothing changes. The sort column and the click count are kept
// either way.
void TDlgBizAddrSearch::NewSearchClick() {
    if (!askOkCancel(QStringLiteral("This will clear your current search.")))
        return;
    CBField->setCurrentIndex(-1);
    ContainEdit->clear();
    hits_->setRows({});
}

} // namespace mobrivex
