/*
 * Keeps the vehicle tree page's layout between runs in its form's settings: the active tab and the
 * tree width as integers, and the expanded nodes in a subgroup whose keys are node positions and
 * whose values are node texts. The read and write functions use the same keys, so what is written
 * at closing is what the next run reads.
 */
#include "vehicles/data/vehicle_tree_layout.h"

#include "platform/core/settings_store.h"

#include <algorithm>

namespace mobrivex {

namespace {

const QString ActivePageKey = QStringLiteral("ActivePageIndex");
const QString TreeWidthKey = QStringLiteral("TreeViewWidth");
const QString NodeStatesKey = QStringLiteral("NodeStates");

QString nodeStatesGroup() {
    return VehicleTreeFormName + QLatin1Char('/') + NodeStatesKey;
}

} // namespace

TreeLayout ReadTreeLayout(int defaultTreeWidth) {
    const FormSettings settings(VehicleTreeFormName);
    // When a value is missing, the tab falls back to 0 and the width to the caller's default.
    return {settings.readInteger(ActivePageKey, 0),
            settings.readInteger(TreeWidthKey, defaultTreeWidth)};
}

void WriteTreeLayout(const TreeLayout& layout) {
    FormSettings settings(VehicleTreeFormName);
    settings.writeInteger(ActivePageKey, layout.activePageIndex);
    settings.writeInteger(TreeWidthKey, layout.treeViewWidth);
}

QList<NodeState> ReadNodeStates() {
    const FormSettings settings(nodeStatesGroup());
    QList<NodeState> states;
    for (const QString& name : settings.childKeys()) {
        bool ok = false;
        const int index = name.toInt(&ok);
        // Keys that are not non-negative integers, such as "x" or "-1", are skipped.
        if (ok && index >= 0)
            states.append({index, settings.readString(name)});
    }
    // Sorting by the parsed number rather than the key text puts node 2 before node 10.
    std::sort(states.begin(), states.end(),
              [](const NodeState& a, const NodeState& b) { return a.index < b.index; });
    return states;
}

void WriteNodeStates(const QList<NodeState>& expanded) {
    // Removing the whole subgroup first keeps positions from an earlier, larger tree from
    // lingering beside the new ones. An empty list leaves no states.
    FormSettings(VehicleTreeFormName).remove(NodeStatesKey);
    FormSettings settings(nodeStatesGroup());
    for (const NodeState& state : expanded)
        settings.writeString(QString::number(state.index), state.text);
}

} // namespace mobrivex
