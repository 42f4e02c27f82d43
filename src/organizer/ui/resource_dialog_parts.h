#pragma once

// What the dialogs of the resources tree share: the tree items with their
// data and pictures, the note memo and the row of OK and Cancel.

#include "organizer/data/internet_resources.h"

#include <QStringList>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QHBoxLayout;
class QPlainTextEdit;
class QTreeWidget;

namespace mobrivex {

// A tree item kept among its siblings in alphabetical order of its caption.
class TSortedTreeItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// What a node of the resources tree carries; the root carries nothing.
struct TIIRNodeData {
    bool isFolder = false;
    QString address; // empty for a folder
    QStringList note;
};

class TIIRTreeItem : public TSortedTreeItem {
public:
    explicit TIIRTreeItem(const QString& caption, std::optional<TIIRNodeData> data = {});
    const std::optional<TIIRNodeData>& nodeData() const { return data_; }
    void setNodeData(const TIIRNodeData& data) { data_ = data; }
    bool isFolder() const { return !data_ || data_->isFolder; }

private:
    std::optional<TIIRNodeData> data_;
};

// The pictures of folders (open or closed) and of web sites.
void SetFolderImages(QTreeWidgetItem* item, bool open);
void SetWebSiteImages(QTreeWidgetItem* item);
// A folder's pictures follow its state: open when it is expanded.
void ShowFolderState(QTreeWidgetItem* item);

// Position in the whole tree from the top, counting every node (the first
// top-level item is 0); -1 when the item is not in the tree.
int AbsoluteIndex(const QTreeWidget& tree, const QTreeWidgetItem* item);
QTreeWidgetItem* ItemAtAbsoluteIndex(const QTreeWidget& tree, int index);

// Sorts the children of the item, and theirs, by caption.
void SortAll(QTreeWidgetItem* item);

// The items of a tree read from the table, and the tree to write back.
TIIRTreeItem* MakeTreeItems(const TIIRNode& node);
// Opens the items as the nodes were open; run once the items are in a view.
void OpenAsNodes(QTreeWidgetItem* item, const TIIRNode& node);
std::unique_ptr<TIIRNode> NodesOfItems(const QTreeWidgetItem& root);

// Open states of an item and everything under it, to be put back after the
// item was moved (a view forgets them when an item leaves it).
QList<bool> OpenStates(const QTreeWidgetItem* item);
void RestoreOpenStates(QTreeWidgetItem* item, const QList<bool>& states);

// The longest description and address the dialogs take, and how much of a
// stored address a message quotes.
constexpr int MaxResourceTextLength = 200;

// A note as typed: its lines from the first one that is not blank on.
QStringList NoteOfMemo(const QPlainTextEdit& memo);

// "&OK" (default; runs the check that may accept) and "&Cancel" at the right.
QHBoxLayout* OkCancelRow(QDialog& dialog, std::function<void()> onOk);

// The add and edit dialogs cannot be resized: the size given, or more when
// their contents need it.
void FixDialogSize(QDialog& dialog, const QSize& size);

} // namespace mobrivex
