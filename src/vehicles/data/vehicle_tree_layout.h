#pragma once

#include <QList>
#include <QString>

namespace mobrivex {

// What the vehicle tree page remembers between runs, under its form's
// settings: the tab shown, the tree's width and which nodes were expanded.
inline const QString VehicleTreeFormName = QStringLiteral("FormVehMainForm");

struct TreeLayout {
    int activePageIndex = 0;
    int treeViewWidth = 0;
};
TreeLayout ReadTreeLayout(int defaultTreeWidth);
void WriteTreeLayout(const TreeLayout& layout);

// An expanded node: its position in the whole tree, counted depth first from
// 0 over every node, and its text.
struct NodeState {
    int index = 0;
    QString text;
    bool operator==(const NodeState&) const = default;
};
// The states written at the last closing; a value that is not a node
// position is left out.
QList<NodeState> ReadNodeStates();
// Replaces every state written before.
void WriteNodeStates(const QList<NodeState>& expanded);

} // namespace mobrivex
