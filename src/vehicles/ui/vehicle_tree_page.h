#pragma once

#include "shell/ui/page_form.h"
#include "vehicles/data/vehicle_tree_layout.h"
#include "vehicles/ui/vehicle_commands.h"

#include <QPixmap>
#include <QSet>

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
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, const TNodeData& data,
                             const QPixmap& image);
    void addVehicleNode(int key, const QString& caption, const QString& type);
    void selectPolicy(int policyKey);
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
    QPixmap policyImage_;
};

} // namespace mobrivex
