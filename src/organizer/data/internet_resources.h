#pragma once

#include "platform/core/result.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

namespace mobrivex {

class Database;

// The table of the internet resources and the empty template it is made from.
inline const QString IIRTable = QStringLiteral("viir");
inline const QString IIRTemplateTable = QStringLiteral("iirtmpl");
// What a folder's row holds in place of an address.
inline const QString FolderURL = QStringLiteral("Not Applicable");

// One row of the table: one node of the tree but its root, in top-down order.
struct TIIRRow {
    QString NDesc;
    QString URL;
    bool IsFolder = false;
    bool Expanded = false;
    int NAbsIndex = 0; // position in the whole tree; the root is 0
    int NLevel = 0;    // depth; the root's children are 1
    int NIndex = 0;    // position among its siblings
    QStringList Note;
    bool operator==(const TIIRRow&) const = default;
};

// A node of the tree as the table keeps it, without a window.
class TIIRNode {
public:
    QString caption;
    bool isFolder = false;
    QString address;
    QStringList note;
    bool expanded = false; // open

    TIIRNode* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    TIIRNode* child(int i) const { return children_.at(i).get(); }
    TIIRNode* addChild(std::unique_ptr<TIIRNode> node);

private:
    TIIRNode* parent_ = nullptr;
    std::vector<std::unique_ptr<TIIRNode>> children_;
};

// The table as it was read: no table yet (first use), or its rows.
struct TIIRTable {
    bool exists = false;
    std::vector<TIIRRow> rows;
};

// Reads the rows in their order; a missing table is no failure.
Result<TIIRTable> LoadTree(Database& db, const QString& table);

// Writes the rows in place of the table's, all or nothing; a missing table is
// first made from the empty template.
Result<> SaveTree(Database& db, const QString& table, const std::vector<TIIRRow>& rows);

// The tree the rows describe, under a root with the caption given. Each row
// goes under the nearest node above it of a lower level; a folder saved open
// is opened when its first child is added, so one without children stays
// closed. The root is open when the table exists.
std::unique_ptr<TIIRNode> BuildTree(const QString& rootCaption, const TIIRTable& table);

// The rows of every node but the root, top-down.
std::vector<TIIRRow> TreeRows(const TIIRNode& root);

// The dialog's size as it was left; none when it was never saved or cannot be read.
std::optional<QSize> ReadResourcesWindowSize();
void WriteResourcesWindowSize(const QSize& size);

// Siblings are kept in alphabetical order of their captions.
bool CaptionLess(const QString& a, const QString& b);

// The longest address handed to a browser: what every browser takes whole,
// and far inside what one argument of a program the desktop starts may hold.
constexpr int MaxLinkLength = 2048;
// An address longer than that, as stored or once encoded: never opened.
bool LinkTooLong(const QString& address);

// Only web addresses are handed to the browser: http, https and ftp, read
// as typed. An address typed without a scheme ("www.example.com") is taken as
// http. An empty URL when the address may not be opened: another scheme, no
// host, a blank inside, or too long.
QUrl BrowsableAddress(const QString& address);

// ---- Moving by drag and drop ------------------------------------------------

enum class TDropVerdict {
    Refused,   // with the message to show
    Unchanged, // a folder dropped into its own contents: nothing happens
    Move,      // the dragged node becomes the last child of the folder
};

template <typename Node> struct TDropDecision {
    TDropVerdict verdict = TDropVerdict::Refused;
    QString message;
    Node* folder = nullptr;
};

// Where a dropped node goes, for any tree whose nodes tell their parent and
// their number of children (the root has no parent). The target is the node
// under the drop point; one without children stands for its parent.
template <typename Node> TDropDecision<Node> DecideDrop(Node* dragged, Node* target) {
    auto refuse = [](const char* text) {
        return TDropDecision<Node>{TDropVerdict::Refused, QString::fromLatin1(text), nullptr};
    };
    if (!target)
        return refuse("Please drag it into an existing folder to move.");
    if (!dragged->parent())
        return refuse("Cannot move the root item.");
    if (target == dragged)
        return refuse("Cannot move an item onto itself.");
    Node* folder = target->childCount() > 0 ? target : target->parent();
    if (!folder)
        return refuse("Cannot move the selected item.");
    if (folder == dragged->parent())
        return refuse("Cannot move an item to the same folder.");
    for (Node* n = folder; n; n = n->parent()) {
        if (n == dragged)
            return {TDropVerdict::Unchanged, QString(), nullptr};
    }
    return {TDropVerdict::Move, QString(), folder};
}

} // namespace mobrivex
