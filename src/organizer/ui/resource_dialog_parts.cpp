/*
 * Helpers shared by the resources tree dialogs. MakeTreeItems turns a TIIRNode tree into sorted
 * tree items, and OpenAsNodes then copies the expanded states once the items are in a view.
 * NodesOfItems converts the items back into nodes for writing. Item icons follow folder state,
 * items can be addressed by their preorder position in the whole tree, and expanded states can be
 * saved before a move and put back after it.
 */
#include "organizer/ui/resource_dialog_parts.h"

#include "platform/ui/default_button.h"
#include "shell/data/date_helpers.h"
#include "shell/ui/artwork.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace mobrivex {

namespace {

// Preorder: the item first, then each child's subtree in turn. restoreOpenStates reads the list in
// the same order.
void collectOpenStates(const QTreeWidgetItem* item, QList<bool>& states) {
    states << item->isExpanded();
    for (int i = 0; i < item->childCount(); ++i)
        collectOpenStates(item->child(i), states);
}

// at is one counter shared by the whole recursion. If the list is shorter than the tree, the extra
// items keep their state, but the counter still advances.
void restoreOpenStates(QTreeWidgetItem* item, const QList<bool>& states, qsizetype& at) {
    if (at < states.size())
        item->setExpanded(states.at(at));
    ++at;
    for (int i = 0; i < item->childCount(); ++i)
        restoreOpenStates(item->child(i), states, at);
}

} // namespace

bool TSortedTreeItem::operator<(const QTreeWidgetItem& other) const {
    return CaptionLess(text(0), other.text(0));
}

TIIRTreeItem::TIIRTreeItem(const QString& caption, std::optional<TIIRNodeData> data)
    : TSortedTreeItem(QStringList{caption}), data_(std::move(data)) {
    // The root carries no data, so isFolder treats it as a folder and it gets the closed folder
    // icon.
    if (isFolder())
        SetFolderImages(this, false);
    else
        SetWebSiteImages(this);
}

void SetFolderImages(QTreeWidgetItem* item, bool open) {
    item->setIcon(0, QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon
                                                              : QStyle::SP_DirClosedIcon));
}

void SetWebSiteImages(QTreeWidgetItem* item) {
    item->setIcon(0, QIcon(drawArtwork(Artwork::Internet, 16)));
}

void ShowFolderState(QTreeWidgetItem* item) {
    // Items that are not TIIRTreeItem also get folder icons that follow their expanded state.
    const auto* node = dynamic_cast<const TIIRTreeItem*>(item);
    if (!node || node->isFolder())
        SetFolderImages(item, item->isExpanded());
}

int AbsoluteIndex(const QTreeWidget& tree, const QTreeWidgetItem* item) {
    int index = 0;
    // The iterator walks every item in preorder, including children of collapsed folders. For
    // top-level A with children B and C, followed by top-level D, the indexes are A=0, B=1, C=2,
    // D=3.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it, ++index) {
        if (*it == item)
            return index;
    }
    return -1;
}

QTreeWidgetItem* ItemAtAbsoluteIndex(const QTreeWidget& tree, int index) {
    if (index < 0)
        return nullptr;
    QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree));
    // If the tree ends before index is reached, *it is null and nullptr is returned.
    for (int i = 0; *it && i < index; ++i)
        ++it;
    return *it;
}

void SortAll(QTreeWidgetItem* item) {
    // Ordering comes from TSortedTreeItem::operator< on the captions. The recursion applies it at
    // every level below.
    item->sortChildren(0, Qt::AscendingOrder);
    for (int i = 0; i < item->childCount(); ++i)
        SortAll(item->child(i));
}

TIIRTreeItem* MakeTreeItems(const TIIRNode& node) {
    std::optional<TIIRNodeData> data;
    // Only the parentless root gets no data; every other node keeps its folder flag, address and
    // note.
    if (node.parent())
        data = TIIRNodeData{node.isFolder, node.address, node.note};
    auto* item = new TIIRTreeItem(node.caption, data);
    for (int i = 0; i < node.childCount(); ++i)
        item->addChild(MakeTreeItems(*node.child(i)));
    return item;
}

void OpenAsNodes(QTreeWidgetItem* item, const TIIRNode& node) {
    for (int i = 0; i < node.childCount(); ++i)
        OpenAsNodes(item->child(i), *node.child(i));
    item->setExpanded(node.expanded);
    ShowFolderState(item);
}

std::unique_ptr<TIIRNode> NodesOfItems(const QTreeWidgetItem& item) {
    auto node = std::make_unique<TIIRNode>();
    node->caption = item.text(0);
    node->expanded = item.isExpanded();
    // Items without data, such as the root, are written as folders with an empty address and note.
    node->isFolder = true;
    if (const auto* resource = dynamic_cast<const TIIRTreeItem*>(&item);
        resource && resource->nodeData()) {
        node->isFolder = resource->nodeData()->isFolder;
        node->address = resource->nodeData()->address;
        node->note = resource->nodeData()->note;
    }
    for (int i = 0; i < item.childCount(); ++i)
        node->addChild(NodesOfItems(*item.child(i)));
    return node;
}

QList<bool> OpenStates(const QTreeWidgetItem* item) {
    QList<bool> states;
    collectOpenStates(item, states);
    return states;
}

QStringList NoteOfMemo(const QPlainTextEdit& memo) {
    // The memo text is split on newlines before CopyListToMemo trims it.
    return CopyListToMemo(memo.toPlainText().split(QLatin1Char('\n')));
}

QHBoxLayout* OkCancelRow(QDialog& dialog, std::function<void()> onOk) {
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("ButtonOK"));
    makeDialogDefault(ok);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Cancel is not auto-default, so Enter always goes to OK.
    cancel->setAutoDefault(false);
    // OK does not accept by itself; onOk decides whether the dialog closes. Cancel rejects
    // directly.
    QObject::connect(ok, &QPushButton::clicked, &dialog, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void FixDialogSize(QDialog& dialog, const QSize& size) {
    // The larger of each dimension is kept. For example, a size of 400x200 with a minimum hint of
    // 420x180 gives a fixed 420x200.
    dialog.setFixedSize(size.expandedTo(dialog.minimumSizeHint()));
}

void RestoreOpenStates(QTreeWidgetItem* item, const QList<bool>& states) {
    // Counting starts at 0 to match the order of the list OpenStates builds.
    qsizetype at = 0;
    restoreOpenStates(item, states, at);
}

} // namespace mobrivex
