/*
 * A dialog that edits a tree of web resources kept in a database table. The table is loaded on the
 * first show and written back from done whenever the dialog closes. TIIRTreeView accepts only
 * drags from itself and reports a drop to the dialog later through a queued call. It also turns
 * Delete and Enter into signals. The dialog answers drops, keys, buttons and double clicks through
 * guardSlot. restoring_ separates folders opened by the program from folders opened by the user.
 */
#include "organizer/ui/internet_resources_dialog.h"

#include "organizer/data/internet_resources.h"
#include "organizer/ui/add_url_dialog.h"
#include "organizer/ui/edit_url_dialog.h"
#include "organizer/ui/resource_dialog_parts.h"
#include "platform/core/scope_guard.h"
#include "platform/core/text_cuts.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "shell/ui/artwork.h"

#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// The double quote that messages place around captions and addresses.
const QString Quote = QStringLiteral("\"");

} // namespace

// ---- The tree ---------------------------------------------------------------

TIIRTreeView::TIIRTreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // DragDrop mode lets the view start drags, but the node is moved by the dialog, not by the
    // view's own drop handling.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

// The iterator walks every item at every depth, so a tree holding only the root counts 1. The
// const_cast is needed because the iterator takes a non-const tree.
int TIIRTreeView::nodeCount() const {
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<TIIRTreeView*>(this)); *it; ++it)
        ++count;
    return count;
}

// A tree of the root alone has nothing to move.
void TIIRTreeView::startDrag(Qt::DropActions supportedActions) {
    if (nodeCount() >= 2)
        QTreeWidget::startDrag(supportedActions);
}

// A drag is welcome anywhere over the tree; the dialog decides at the drop.
void TIIRTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Drags from other widgets or applications are refused, so only a node of this same tree can
    // be dropped.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TIIRTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TIIRTreeView::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The dialog moves the node itself; a copy action keeps the view from
    // removing the dragged row as well.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The view has already accepted the drop as a copy, so the only move that happens is the one
    // the dialog makes later.
    dropAt(event->position().toPoint());
}

// A persistent index stays valid across the queued delay. A drop outside every row gives an
// invalid index, which itemFromIndex turns into a null target.
void TIIRTreeView::dropAt(const QPoint& point) {
    // The answer may be a message box, which cannot be used while the drag
    // still holds the mouse: it is given once the drag has ended.
    const QPersistentModelIndex target(indexAt(point));
    QMetaObject::invokeMethod(
        this, [this, target] { emit dropped(itemFromIndex(target)); }, Qt::QueuedConnection);
}

// Delete, Return and keypad Enter are consumed and turned into signals. Every other key keeps the
// tree's normal handling, such as arrow navigation.
void TIIRTreeView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Delete:
        emit deletePressed();
        event->accept();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        event->accept();
        break;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

// ---- The dialog -------------------------------------------------------------

TDlgIIR::TDlgIIR(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgIIR"));
    setWindowTitle(QStringLiteral("Internet Vehicle Information Resources"));
    setSizeGripEnabled(true);
    buildForm();
    setMinimumSize(320, 270);
    // This size applies only until FormShow restores the saved window size, if one has been
    // stored.
    resize(396, 391);
}

void TDlgIIR::buildForm() {
    ImagePageIcon = new QLabel;
    ImagePageIcon->setObjectName(QStringLiteral("ImagePageIcon"));
    ImagePageIcon->setPixmap(drawArtwork(Artwork::Internet, 32));
    LabelPageTitle = new QLabel;
    LabelPageTitle->setObjectName(QStringLiteral("LabelPageTitle"));
    LabelPageTitle->setWordWrap(true);
    QFont titleFont = LabelPageTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    LabelPageTitle->setFont(titleFont);

    // Turning autoDefault off means no command button becomes the one Enter presses.
    auto button = [](const QString& name, const QString& text) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    ButtonAdd = button(QStringLiteral("ButtonAdd"), QStringLiteral("&Add ..."));
    ButtonEdit = button(QStringLiteral("ButtonEdit"), QStringLiteral("&Edit ..."));
    ButtonDelete = button(QStringLiteral("ButtonDelete"), QStringLiteral("&Delete"));
    ButtonClose = button(QStringLiteral("ButtonClose"), QStringLiteral("&Close"));
    // Edit and Delete stay disabled until TreeViewIIRClick sees a selected node other than the
    // root.
    ButtonEdit->setEnabled(false);
    ButtonDelete->setEnabled(false);

    TreeViewIIR = new TIIRTreeView;
    TreeViewIIR->setObjectName(QStringLiteral("TreeViewIIR"));

    connect(ButtonAdd, &QPushButton::clicked, this,
            [this] { guardSlot(this, &TDlgIIR::ButtonAddClick); });
    connect(ButtonEdit, &QPushButton::clicked, this,
            [this] { guardSlot(this, &TDlgIIR::ButtonEditClick); });
    connect(ButtonDelete, &QPushButton::clicked, this,
            [this] { guardSlot(this, &TDlgIIR::ButtonDeleteClick); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // Selection changes only switch buttons on and off, so this connection is direct and not
    // guarded.
    connect(TreeViewIIR, &QTreeWidget::itemSelectionChanged, this, &TDlgIIR::TreeViewIIRClick);
    connect(TreeViewIIR, &QTreeWidget::itemDoubleClicked, this,
            [this] { guardSlot(this, &TDlgIIR::TreeViewIIRDblClick); });
    connect(TreeViewIIR, &TIIRTreeView::enterPressed, this,
            [this] { guardSlot(this, &TDlgIIR::TreeViewIIRDblClick); });
    connect(TreeViewIIR, &TIIRTreeView::deletePressed, this,
            [this] { guardSlot(this, &TDlgIIR::ButtonDeleteClick); });
    // The target is copied into the guarded lambda, which runs at once inside the queued call that
    // dropAt made.
    connect(TreeViewIIR, &TIIRTreeView::dropped, this, [this](QTreeWidgetItem* target) {
        guardSlot(this, [this, target] { TreeViewIIRDragDrop(target); });
    });
    // Expanding and collapsing both go to folderOpened, which shows the folder's state.
    connect(TreeViewIIR, &QTreeWidget::itemExpanded, this, &TDlgIIR::folderOpened);
    connect(TreeViewIIR, &QTreeWidget::itemCollapsed, this, &TDlgIIR::folderOpened);

    auto* heading = new QHBoxLayout;
    heading->addWidget(ImagePageIcon);
    heading->addWidget(LabelPageTitle, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(ButtonAdd);
    commands->addWidget(ButtonEdit);
    commands->addWidget(ButtonDelete);
    commands->addStretch();
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(commands);
    layout->addWidget(TreeViewIIR, 1);
    layout->addLayout(closing);
}

void TDlgIIR::SetTableAndTitles(const QString& table, const QString& rootCaption,
                                const QString& title) {
    table_ = table;
    rootCaption_ = rootCaption;
    title_ = title;
}

void TDlgIIR::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TDlgIIR::FormShow() {
    const WaitCursor wait;
    // Without a table there is nothing to show. The rejection is queued, so it takes effect after
    // the show has finished, and FormClose then saves nothing because table_ is empty.
    if (table_.isEmpty()) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    LabelPageTitle->setText(title_);
    LoadTree();
    LoadWindowSize();
    TreeViewIIR->setFocus();
}

// Accepting and rejecting both pass through done, so the tree and the window size are saved
// however the dialog is closed.
void TDlgIIR::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TDlgIIR::FormClose() {
    // closed_ makes a second call to done save nothing more, and a dialog that had no table never
    // touches storage.
    if (closed_ || table_.isEmpty())
        return;
    closed_ = true;
    const WaitCursor wait;
    SaveTree();
    SaveWindowSize();
}

// A failed read still builds a tree, from an empty table, so the dialog opens. loaded_ stays false
// in that case, so SaveTree will not overwrite the stored table. While items are created and
// opened under restoring_, folderOpened moves no selection.
void TDlgIIR::LoadTree() {
    TreeViewIIR->clear();
    const Result<TIIRTable> read = mobrivex::LoadTree(db_, table_);
    loaded_ = read.ok();
    const TIIRTable table = read.valueOr({});
    const std::unique_ptr<TIIRNode> nodes = BuildTree(rootCaption_, table);
    const FlagRaised restoring(restoring_);
    root_ = MakeTreeItems(*nodes);
    TreeViewIIR->addTopLevelItem(root_);
    OpenAsNodes(root_, *nodes);
    SortAll(root_);
    // The root is selected only when the table exists, so a table that was never created starts
    // with nothing selected.
    if (table.exists)
        TreeViewIIR->setCurrentItem(root_);
    showOutcome(read);
}

// A tree that could not be read is never written over the table.
void TDlgIIR::SaveTree() {
    // root_ is null when LoadTree never ran, for example when FormShow returned early for want of
    // a table.
    if (!loaded_ || !root_)
        return;
    showOutcome(mobrivex::SaveTree(db_, table_, TreeRows(*NodesOfItems(*root_))));
}

void TDlgIIR::LoadWindowSize() {
    if (const std::optional<QSize> size = ReadResourcesWindowSize())
        resize(*size);
}

void TDlgIIR::SaveWindowSize() {
    WriteResourcesWindowSize(size());
}

// The dialog's result is read whatever exec returned. Nothing is added when the description is
// empty or when folderIndex matches no item. A result that is not a web site becomes a folder,
// because the first field of TIIRNodeData is the folder flag.
void TDlgIIR::ButtonAddClick() {
    TDlgAddURL dialog(*TreeViewIIR, this);
    dialog.exec();
    const TAddURLResult& added = dialog.result();
    QTreeWidgetItem* parent = ItemAtAbsoluteIndex(*TreeViewIIR, added.folderIndex);
    if (added.description.isEmpty() || !parent)
        return;
    auto* item =
        new TIIRTreeItem(added.description, TIIRNodeData{!added.isWebSite, added.url, added.note});
    parent->addChild(item);
    parent->setExpanded(true);
    parent->sortChildren(0, Qt::AscendingOrder);
    TreeViewIIR->setFocus();
    TreeViewIIR->setCurrentItem(item);
    TreeViewIIR->scrollToItem(item);
}

void TDlgIIR::ButtonEditClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node) {
        showWarning(QStringLiteral("Please select an item to edit."));
        TreeViewIIR->setFocus();
        return;
    }
    auto* item = dynamic_cast<TIIRTreeItem*>(node);
    // The root, and any item that is not a TIIRTreeItem or has no node data, cannot be edited.
    if (node == root_ || !item || !item->nodeData()) {
        showWarning(QStringLiteral("Sorry.  This folder cannot be edited."));
        TreeViewIIR->setFocus();
        return;
    }
    const TIIRNodeData current = *item->nodeData();
    TDlgEditURL dialog(!current.isFolder, item->text(0), current.address, current.note, this);
    if (dialog.exec() == QDialog::Accepted) {
        item->setText(0, dialog.description());
        // The folder flag is kept as it was, so editing never turns a site into a folder or a
        // folder into a site.
        item->setNodeData({current.isFolder, dialog.address(), dialog.note()});
        // The parent is re-sorted so that a renamed item moves to its alphabetical place.
        if (QTreeWidgetItem* parent = item->parent())
            parent->sortChildren(0, Qt::AscendingOrder);
        TreeViewIIR->scrollToItem(item);
    }
    TreeViewIIR->setFocus();
}

void TDlgIIR::ButtonDeleteClick() {
    QTreeWidgetItem* node = selectedNode();
    if (!node) {
        ButtonEdit->setEnabled(false);
        ButtonDelete->setEnabled(false);
        showWarning(QStringLiteral("Please selected an item in the list to delete."));
        TreeViewIIR->setFocus();
        return;
    }
    // With no selection, the buttons are switched off again in case they were still enabled when
    // the selection disappeared.
    if (node == root_) {
        showWarning(QStringLiteral("Sorry.  This folder cannot be deleted."));
    } else {
        const auto* item = dynamic_cast<const TIIRTreeItem*>(node);
        const QString caption = Quote + node->text(0) + Quote;
        const QString question =
            item && item->isFolder()
                ? QStringLiteral("Deleting ") + caption +
                      QStringLiteral(" will also delete everything in the folder.  Are you sure "
                                     "you want to do that?")
                : QStringLiteral("Are you sure you want to delete ") + caption +
                      QStringLiteral("?");
        // Unlike the program's other delete questions, these carry the question icon.
        if (showMessage(MsgKind::Confirmation, question, MsgButtons::YesNo) == MsgReply::Yes)
            delete node;
    }
    TreeViewIIR->setFocus();
}

void TDlgIIR::TreeViewIIRClick() {
    QTreeWidgetItem* node = selectedNode();
    // The root can be neither edited nor deleted, so selecting it disables both buttons just as
    // having no selection does.
    const bool editable = node && node != root_;
    ButtonEdit->setEnabled(editable);
    ButtonDelete->setEnabled(editable);
}

void TDlgIIR::TreeViewIIRDblClick() {
    const auto* item = dynamic_cast<const TIIRTreeItem*>(selectedNode());
    // Only sites can be browsed, so folders, the root and a missing selection are ignored
    // silently.
    if (!item || item == root_ || item->isFolder())
        return;
    const QString address = item->nodeData()->address;
    // A stored address may be of any length; the message quotes its start.
    const QString cannotBrowse = QStringLiteral("Sorry.  Cannot browse ") + Quote +
                                 shortenedText(address, MaxResourceTextLength) + Quote;
    // The checks run in order: first the length, then whether the address is a browsable web
    // address, and only then the attempt to open it. The first check that fails gives the message.
    if (LinkTooLong(address))
        showWarning(cannotBrowse +
                    QStringLiteral(".  The address is longer than a browser can take."));
    else if (BrowsableAddress(address).isEmpty())
        showWarning(cannotBrowse + QStringLiteral(".  Only web addresses (http, https or ftp) "
                                                  "without blanks can be opened."));
    else if (!browser_.OpenURL(address))
        showWarning(cannotBrowse +
                    QStringLiteral(".  Unable to communicate  with the browser.  You may want to "
                                   "try again later."));
}

void TDlgIIR::TreeViewIIRDragDrop(QTreeWidgetItem* target) {
    QTreeWidgetItem* dragged = selectedNode();
    // Any tree with fewer than two nodes has nothing to move, which matches the check in
    // startDrag.
    if (!dragged || TreeViewIIR->nodeCount() < 2)
        return;
    const TDropDecision<QTreeWidgetItem> decision = DecideDrop(dragged, target);
    if (decision.verdict == TDropVerdict::Refused) {
        showWarning(decision.message);
        return;
    }
    if (decision.verdict == TDropVerdict::Unchanged)
        return;
    const FlagRaised restoring(restoring_);
    // Expansion is view state, and it is lost when the item is taken out of the tree. The open
    // states of the dragged subtree are therefore read before the move and put back after it.
    const QList<bool> openStates = OpenStates(dragged);
    dragged->parent()->removeChild(dragged);
    decision.folder->addChild(dragged);
    RestoreOpenStates(dragged, openStates);
    // The target folder is opened and sorted so that the moved node appears in its place, where it
    // is then selected.
    decision.folder->setExpanded(true);
    decision.folder->sortChildren(0, Qt::AscendingOrder);
    TreeViewIIR->setCurrentItem(dragged);
}

// Opening or closing a folder shows it and, done by the user, selects it.
void TDlgIIR::folderOpened(QTreeWidgetItem* item) {
    ShowFolderState(item);
    // When the program opens folders while loading or moving, restoring_ is set, and the selection
    // is left where it is.
    if (!restoring_)
        TreeViewIIR->setCurrentItem(item);
}

QTreeWidgetItem* TDlgIIR::selectedNode() const {
    // With single selection at most one item is selected, and value(0) gives null when none is.
    return TreeViewIIR->selectedItems().value(0);
}

void OpenInternetResources(Database& db, QWidget* parent) {
    const QString caption = QStringLiteral("Internet Vehicle Info Resources");
    TDlgIIR dialog(db, parent);
    // The same caption serves as both the root's text and the dialog's title.
    dialog.SetTableAndTitles(IIRTable, caption, caption);
    dialog.exec();
}

} // namespace mobrivex
