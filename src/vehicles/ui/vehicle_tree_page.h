#pragma once

#include "shell/ui/page_form.h"
#include "vehicles/data/vehicle_summary.h"
#include "vehicles/data/vehicle_tree_layout.h"
#include "vehicles/ui/vehicle_commands.h"

#include <QHash>
#include <QIcon>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QSplitter;
class QTabWidget;
class QPlainTextEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace mobrivex {

class Database;

// What every node of the vehicle tree stands for.
enum class NodeKind : int {
    Maintenance = 0,
    Information = 1,
    LoanLease = 3,
    Fuel = 4,
    BusinessUse = 5,
    PoliciesFolder = 6,
    Policy = 7,
    AddressBook = 8,
    ToDoList = 9,
    InternetResources = 10,
    VehiclesFolder = 11,
    Vehicle = 12,
};

// The object of a node: its kind, the record it stands for (a vehicle or a
// policy; -1 for the fixed nodes) and whether the vehicle's reminders ran.
struct TNodeData {
    NodeKind kind = NodeKind::VehiclesFolder;
    int key = -1;
    bool remindersDone = false;
};
TNodeData nodeData(const QTreeWidgetItem* item);

// Page 124: the vehicles with their records, the policies and the organizer
// modules as a tree; beside it the summary of upcoming tasks and expenses,
// and the help text.
class TFormVehMainForm : public TPageForm {
    Q_OBJECT
public:
    explicit TFormVehMainForm(Database& db, QWidget* parent = nullptr);
    QList<TMergedMenu> mergedMenus() const override;

    void FillSummary();
    void RebuildVehicleNodes();
    void RebuildPolicyNodes();
    // Expands the nodes that were expanded when the page last closed.
    void RestoreNodeStates();
    // The fuel dialog of the current vehicle.
    void OpenFuelDialog();
    void OpenInternetResources();

signals:
    // A vehicle was added, removed or restored: the Go-to list is out of date.
    void vehiclesChanged();
    void homeRequested();
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTree();
    QWidget* buildToolBar();
    void buildMenus();
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, const TNodeData& node,
                             const QIcon& image);
    QIcon vehicleIcon(const QString& type);
    void addVehicleNode(int key, const QString& caption, const QString& type);
    // A vehicle's own nodes are made when it is expanded, or in slices from
    // the event loop once the page shows, so a page opens as fast on a
    // household of thousands of vehicles as on one.
    void fillVehicleNode(QTreeWidgetItem* vehicle);
    void fillVehicleSlice();
    // Every node in depth-first order with its index, counting for a vehicle
    // whose own nodes are not made yet the nodes it will have.
    int visitNodes(QTreeWidgetItem* item, int index,
                   const std::function<void(QTreeWidgetItem*, int)>& visit) const;
    void visitAllNodes(const std::function<void(QTreeWidgetItem*, int)>& visit) const;
    void selectPolicy(int policyKey);
    void appendExpenseSlice(int run, const std::shared_ptr<const QList<VehicleHeader>>& vehicles,
                            qsizetype from);
    void appendSummaryLines(const QList<SummaryLine>& lines);
    void loadHelp();
    void saveLayout();
    int designedTreeWidth() const;
    QList<NodeState> expandedNodes() const;
    // The command for the vehicle (a node's key), and the record a node stands for.
    VehicleCommandOutcome runCommand(VehicleCommand command, int vehicleKey, int recordKey = 0);
    // The File menu's commands, which are for the program's current vehicle.
    VehicleCommandOutcome runForCurrentVehicle(VehicleCommand command);

    void TreeViewDblClick(QTreeWidgetItem* item);
    void TreeViewExpanded(QTreeWidgetItem* item);
    void runVehicleReminders(QTreeWidgetItem* item);
    void openInformation(QTreeWidgetItem* item, int vehicleKey);
    void NewVehicleClick();
    void NewPolicyClick();
    void DeleteVehicleClick();
    void DeletePolicyClick();
    void RestoreClick();

    Database& db_;
    bool shownOnce_ = false;
    bool layoutSaved_ = false;
    bool sliceQueued_ = false;
    int summaryRun_ = 0;          // the summary being filled; a new one ends the last
    qsizetype expenseSlice_ = 50; // the vehicles whose expenses one turn lists
    QSet<int> remindersDone_;

    QTreeWidget* TreeView = nullptr;
    QSplitter* Splitter = nullptr;
    QTabWidget* PageControl = nullptr;
    QPlainTextEdit* RichEditMessage = nullptr;
    QTextBrowser* RichEditHelp = nullptr;
    QTreeWidgetItem* vehiclesFolder_ = nullptr;
    QTreeWidgetItem* policiesFolder_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QIcon policyIcon_;
    QList<QIcon> vehicleChildIcons_;     // in the order of the vehicle's own nodes
    QHash<int, QIcon> vehicleTypeIcons_; // by type index, drawn when first needed
};

} // namespace mobrivex
