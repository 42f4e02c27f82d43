/*
 * Shows the vehicles, insurance policies and fixed organizer entries as a tree, beside tabs with a
 * summary of upcoming tasks and expenses and a help text read from the database folder. Each node
 * carries its kind, key and reminder flag in item data roles, and double-click or Enter on a leaf
 * runs the matching vehicle command, then rebuilds what it may have changed and refills the
 * summary. A vehicle's five own nodes are made lazily, on expansion or in slices from the event
 * loop. The summary is filled after the page first shows, its expense lines appended in timed
 * slices tagged with a run number so a newer summary drops an older one. Expanded nodes are saved
 * by depth-first index and text on close and re-expanded after the next show.
 */
#include "vehicles/ui/vehicle_tree_page.h"

#include "organizer/ui/email_dialog.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "platform/ui/wait_cursor.h"
#include "reports/engine/value_formats.h"
#include "shell/backup/ui/backup_dialog.h"
#include "shell/backup/ui/restore_dialog.h"
#include "shell/data/program_state.h"
#include "shell/data/settings_keys.h"
#include "shell/ui/artwork.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/data/vehicle_summary.h"
#include "vehicles/ui/add_vehicle_wizard.h"
#include "vehicles/ui/page_parts.h"
#include "vehicles/ui/remove_vehicle_dialog.h"
#include "vehicles/ui/update_reminders.h"
#include "vehicles/ui/vehicle_artwork.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>

namespace mobrivex {

namespace {

// Item data roles on column 0 holding a node's kind (as int), its record key and whether its
// vehicle's reminders ran; setNodeData writes them and nodeData reads them back.
constexpr int KindRole = Qt::UserRole;
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int RemindersDoneRole = Qt::UserRole + 2;
// Side in pixels of every node picture, used both for the tree's icon size and for drawing each
// picture.
constexpr int NodeImageSize = 20;
// Looked for in the database folder by loadHelp, so a restore brings back its own copy.
const QString HelpFileName = QStringLiteral("mvhelpt.html");
// Expenses show cents even where the locale's currency has none.
constexpr int ExpenseDecimals = 2;
// The time one turn of the event loop may take listing expenses. The
// vehicles listed in a turn, in one query, are at first a few, then as many
// as the last turn shows fit in that time: a vehicle's year of records may be
// ten rows or a thousand.
constexpr qint64 ExpenseTurnNs = 15'000'000;

// The help file comes back with every restore, from wherever the backup set
// was kept: its markup is shown, but nothing it names is read. Each image is
// an empty picture (a null answer would make Qt open the file itself), and
// style sheets are empty.
class HelpDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // The URL is ignored, so one blank picture stands for every image the markup names.
    QVariant loadResource(int type, const QUrl&) override {
        if (type == ImageResource) {
            QPixmap none(1, 1);
            none.fill(Qt::transparent);
            return none;
        }
        return QString();
    }
};

const QString NoPoliciesText =
    QStringLiteral("There are no insurance policies in Mobrivex.  To add a policy, please select "
                   "New from the File Menu, then New Insurance Policy.");
const QString NoVehiclesText =
    QStringLiteral("There are no vehicles registered in Mobrivex.  To register a vehicle, select "
                   "the File Menu, New, then New Vehicle.");

// A vehicle's own nodes, in their order.
struct VehicleChild {
    const char* text;
    NodeKind kind;
    VehicleArt art;
};
// The order here is the order of a vehicle's children in the tree, of vehicleChildIcons_, and of
// the indices visitNodes counts for a vehicle not yet filled.
constexpr VehicleChild VehicleChildren[] = {
    {"Maintenance", NodeKind::Maintenance, VehicleArt::Maintenance},
    {"Information", NodeKind::Information, VehicleArt::Information},
    {"Loan/Lease", NodeKind::LoanLease, VehicleArt::LoanLease},
    {"Fuel", NodeKind::Fuel, VehicleArt::Fuel},
    {"Business Use", NodeKind::BusinessUse, VehicleArt::BusinessUse},
};
// Five here; visitNodes adds this many indices for a vehicle whose own nodes are not made yet.
constexpr int VehicleChildCount = static_cast<int>(std::size(VehicleChildren));
// The vehicles whose own nodes one turn of the event loop makes: a few
// milliseconds' work.
constexpr int VehicleSlice = 100;

// Child nodes get only kind and key, so their reminder flag stays false; only vehicle nodes use
// it.
void setNodeData(QTreeWidgetItem* item, const TNodeData& data) {
    item->setData(0, KindRole, static_cast<int>(data.kind));
    item->setData(0, KeyRole, data.key);
    item->setData(0, RemindersDoneRole, data.remindersDone);
}

void appendSummaryLine(QTextCursor& cursor, const SummaryLine& line, bool first) {
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    if (line.style == SummaryLine::Style::Heading) {
        format.setFontPointSize(13);
        format.setFontWeight(QFont::Bold);
        format.setForeground(QColor(0x00, 0x00, 0x80)); // navy
    } else {
        format.setFontPointSize(8);
        format.setForeground(Qt::black);
    }
    // A block is started before each line but the document's first, so an empty message pane gets
    // no blank leading paragraph.
    if (!first)
        cursor.insertBlock();
    cursor.insertText(line.text, format);
}

} // namespace

// A null item gives the defaults of TNodeData: kind VehiclesFolder, key -1, reminders not done.
TNodeData nodeData(const QTreeWidgetItem* item) {
    if (!item)
        return {};
    return {static_cast<NodeKind>(item->data(0, KindRole).toInt()), item->data(0, KeyRole).toInt(),
            item->data(0, RemindersDoneRole).toBool()};
}

namespace {

// A vehicle always has its own nodes: one without them has not had them made yet.
bool awaitsItsNodes(const QTreeWidgetItem* item) {
    // Only vehicle nodes qualify; a childless folder or leaf never counts as waiting.
    return item->childCount() == 0 && nodeData(item).kind == NodeKind::Vehicle;
}

} // namespace

// The wait cursor covers the whole build, including the vehicle and policy queries and the first
// slice of vehicle nodes.
TFormVehMainForm::TFormVehMainForm(Database& db, QWidget* parent) : TPageForm(parent), db_(db) {
    setObjectName(QStringLiteral("FormVehMainForm"));
    WaitCursor wait;
    TreeView = new QTreeWidget;
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIconSize(QSize(NodeImageSize, NodeImageSize));
    // Every row holds one line beside a picture of one size: the view measures one row, not all.
    TreeView->setUniformRowHeights(true);
    // The filter lets Return and Enter on the tree act as a double-click (see eventFilter).
    TreeView->installEventFilter(this);
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        guardSlot(this, [this, item] { TreeViewDblClick(item); });
    });
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        guardSlot(this, [this, item] { TreeViewExpanded(item); });
    });

    // A task's line wraps at the pane's width, whatever the pane's width.
    RichEditMessage = new QPlainTextEdit;
    RichEditMessage->setObjectName(QStringLiteral("RichEditMessage"));
    RichEditMessage->setReadOnly(true);
    RichEditMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    RichEditHelp = new QTextBrowser;
    RichEditHelp->setObjectName(QStringLiteral("RichEditHelp"));
    // Links in the help text are shown but never followed.
    RichEditHelp->setOpenLinks(false);
    // The document is parented to the browser, so it is deleted with it; setHtml in loadHelp fills
    // this document and its resource loading.
    RichEditHelp->setDocument(new HelpDocument(RichEditHelp));
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(RichEditMessage, QStringLiteral("&Message"));
    PageControl->addTab(RichEditHelp, QStringLiteral("H&elp"));

    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // With stretch only on the tabs, widening the window widens the pane and leaves the tree its
    // width.
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(TreeView);
    Splitter->addWidget(PageControl);
    Splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(Splitter, 1);

    // Menus come before the tree, and the tree before the help; the help needs only db_ and the
    // help widget.
    buildMenus();
    buildTree();
    loadHelp();
}

QWidget* TFormVehMainForm::buildToolBar() {
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Exit and Home only emit signals; what they do is left to whoever listens to the page.
    QAction* exit =
        bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("SpeedButtonExit"));
    connect(exit, &QAction::triggered, this, &TFormVehMainForm::exitRequested);
    QAction* home =
        bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Home"));
    home->setObjectName(QStringLiteral("SpeedButtonHome"));
    home->setToolTip(QStringLiteral("Go To Browser View"));
    connect(home, &QAction::triggered, this, &TFormVehMainForm::homeRequested);
    return bar;
}

// The policy commands below act on globals().currentVehicleKey through runForCurrentVehicle, so
// they follow the last node double-clicked or expanded.
void TFormVehMainForm::buildMenus() {
    fileMenu_ = new QMenu(QStringLiteral("&File"), this);
    fileMenu_->setObjectName(QStringLiteral("MenuTreeFile"));
    addMenuCommand(fileMenu_, this, QStringLiteral("NewVehicle"),
                   QStringLiteral("New &Vehicle ..."), [this] { NewVehicleClick(); });
    addMenuCommand(fileMenu_, this, QStringLiteral("NewInsurancePolicy"),
                   QStringLiteral("New &Insurance Policy ..."), [this] { NewPolicyClick(); });
    fileMenu_->addSeparator();
    addMenuCommand(fileMenu_, this, QStringLiteral("DeleteVehicle"),
                   QStringLiteral("Delete V&ehicle"), [this] { DeleteVehicleClick(); });
    addMenuCommand(fileMenu_, this, QStringLiteral("DeleteInsurancePolicy"),
                   QStringLiteral("Delete I&nsurance Policy"), [this] { DeletePolicyClick(); });
    fileMenu_->addSeparator();
    addMenuCommand(fileMenu_, this, QStringLiteral("EMailToDoList"),
                   QStringLiteral("E&Mail To-Do List ..."),
                   [this] { ExecuteEMailTodoList(db_, this); });
    fileMenu_->addSeparator();
    addMenuCommand(fileMenu_, this, QStringLiteral("Backup"), QStringLiteral("&Backup..."),
                   [this] { ShowBackupDialog(db_, this); });
    addMenuCommand(fileMenu_, this, QStringLiteral("Restore"), QStringLiteral("&Restore..."),
                   [this] { RestoreClick(); });
    fileMenu_->addSeparator();
    addMenuCommand(fileMenu_, this, QStringLiteral("Exit"), QStringLiteral("E&xit"),
                   [this] { emit exitRequested(); });

    viewMenu_ = new QMenu(QStringLiteral("&View"), this);
    viewMenu_->setObjectName(QStringLiteral("MenuTreeView"));
    addMenuCommand(viewMenu_, this, QStringLiteral("GoToBrowserView"),
                   QStringLiteral("Go To Browser View"), [this] { emit homeRequested(); });
}

// Hands out the page's two menus, each tagged with the menu group it belongs to.
QList<TMergedMenu> TFormVehMainForm::mergedMenus() const {
    return {{MenuGroup::File, fileMenu_}, {MenuGroup::View, viewMenu_}};
}

// ---- The tree -------------------------------------------------------------------

QTreeWidgetItem* TFormVehMainForm::addNode(QTreeWidgetItem* parent, const QString& text,
                                           const TNodeData& node, const QIcon& image) {
    // A null parent makes a top-level node of the tree.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
    item->setText(0, text);
    item->setIcon(0, image);
    setNodeData(item, node);
    return item;
}

// Top-level order is fixed: Vehicles, Insurance Policies, Address Book, To-Do List, Internet
// resources; visitNodes indices and the saved node states depend on it.
void TFormVehMainForm::buildTree() {
    // Each picture is drawn once and shared by every node that shows it.
    policyIcon_ = QIcon(drawArtwork(Artwork::Insurance, NodeImageSize));
    for (const VehicleChild& child : VehicleChildren)
        vehicleChildIcons_ << QIcon(drawVehicleArt(child.art, NodeImageSize));
    vehiclesFolder_ = addNode(nullptr, QStringLiteral("Vehicles"), {NodeKind::VehiclesFolder},
                              drawArtwork(Artwork::Vehicles, NodeImageSize));
    policiesFolder_ = addNode(nullptr, QStringLiteral("Insurance Policies"),
                              {NodeKind::PoliciesFolder}, policyIcon_);
    addNode(nullptr, QStringLiteral("Address Book"), {NodeKind::AddressBook},
            drawArtwork(Artwork::AddressBook, NodeImageSize));
    addNode(nullptr, QStringLiteral("To-Do List"), {NodeKind::ToDoList},
            drawArtwork(Artwork::ToDoList, NodeImageSize));
    addNode(nullptr, QStringLiteral("Internet Vehicle Information Resources"),
            {NodeKind::InternetResources}, drawArtwork(Artwork::Internet, NodeImageSize));
    RebuildVehicleNodes();
    RebuildPolicyNodes();
}

// Types that map to the same index share one drawn icon; each index is drawn once, on its first
// use.
QIcon TFormVehMainForm::vehicleIcon(const QString& type) {
    const int index = VehicleTypeIndex(type);
    auto found = vehicleTypeIcons_.find(index);
    if (found == vehicleTypeIcons_.end())
        found = vehicleTypeIcons_.insert(index, QIcon(drawVehicleType(index, NodeImageSize)));
    return *found;
}

void TFormVehMainForm::addVehicleNode(int key, const QString& caption, const QString& type) {
    // The reminder flag comes from remindersDone_, which outlives RebuildVehicleNodes, so a
    // rebuilt vehicle does not run its reminders again.
    QTreeWidgetItem* vehicle =
        addNode(vehiclesFolder_, caption, {NodeKind::Vehicle, key, remindersDone_.contains(key)},
                vehicleIcon(type));
    // It shows that it opens before its own nodes are made.
    vehicle->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TFormVehMainForm::fillVehicleNode(QTreeWidgetItem* vehicle) {
    // Returns at once for any node not waiting, so it is harmless to call on folders, leaves or
    // vehicles already filled.
    if (!awaitsItsNodes(vehicle))
        return;
    const int key = nodeData(vehicle).key;
    QList<QTreeWidgetItem*> children;
    for (int i = 0; i < VehicleChildCount; ++i) {
        // Children are built unattached and added in one call, so the tree takes the five rows in
        // one insertion.
        auto* child = new QTreeWidgetItem;
        child->setText(0, QLatin1String(VehicleChildren[i].text));
        child->setIcon(0, vehicleChildIcons_.at(i));
        setNodeData(child, {VehicleChildren[i].kind, key});
        children << child;
    }
    vehicle->addChildren(children);
    // Once it has children the indicator follows them, like any other node.
    vehicle->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The first slice is made at once, the others one per turn of the event
// loop, so the window answers in between.
void TFormVehMainForm::fillVehicleSlice() {
    // Cleared first, since this call is the queued one it stood for.
    sliceQueued_ = false;
    int filled = 0;
    int i = 0;
    // Only vehicles still waiting count toward the slice, and each turn rescans from the first;
    // with 250 vehicles, turn one fills 0-99, turn two skips those and fills 100-199, turn three
    // fills 200-249 and reaches the end, so nothing more is queued.
    for (; i < vehiclesFolder_->childCount() && filled < VehicleSlice; ++i) {
        QTreeWidgetItem* vehicle = vehiclesFolder_->child(i);
        if (awaitsItsNodes(vehicle)) {
            fillVehicleNode(vehicle);
            ++filled;
        }
    }
    // The loop stopping before the last vehicle means the slice was full; another turn is queued
    // for the rest.
    if (i < vehiclesFolder_->childCount() && !sliceQueued_) {
        sliceQueued_ = true;
        QTimer::singleShot(0, this, [this] { fillVehicleSlice(); });
    }
}

void TFormVehMainForm::RebuildVehicleNodes() {
    // takeChildren detaches every vehicle node and qDeleteAll frees them with their own nodes.
    qDeleteAll(vehiclesFolder_->takeChildren());
    const auto vehicles = ListVehicles(db_, VehicleOrder::ByMake);
    // On a failed query the folder stays empty and the failure is shown.
    if (!vehicles) {
        showFailure(vehicles.failure());
        return;
    }
    // Vehicles come in make order, as ListVehicles returns them for ByMake.
    for (const VehicleHeader& v : vehicles.value())
        addVehicleNode(v.key, v.caption, v.type);
    fillVehicleSlice();
}

void TFormVehMainForm::RebuildPolicyNodes() {
    // Policy nodes have no children, so they are rebuilt outright rather than patched.
    qDeleteAll(policiesFolder_->takeChildren());
    const auto policies = ListPolicies(db_);
    if (!policies) {
        showFailure(policies.failure());
        return;
    }
    for (const PolicyListItem& policy : policies.value())
        addNode(policiesFolder_, policy.caption, {NodeKind::Policy, policy.key}, policyIcon_);
}

void TFormVehMainForm::selectPolicy(int policyKey) {
    policiesFolder_->setExpanded(true);
    // Expands the folder first so the selected policy is visible; with no match the selection is
    // left as it was.
    for (int i = 0; i < policiesFolder_->childCount(); ++i) {
        if (nodeData(policiesFolder_->child(i)).key == policyKey)
            TreeView->setCurrentItem(policiesFolder_->child(i));
    }
}

// ---- Summary and help -------------------------------------------------------------

// The tasks and the first vehicles' expenses at once, the others a slice per
// turn of the event loop, so the window answers while a household of
// thousands of vehicles is listed; a new summary drops what is left of the last.
void TFormVehMainForm::FillSummary() {
    WaitCursor wait;
    // Every later slice checks this number; raising it makes any slice still queued from an older
    // summary return without writing.
    const int run = ++summaryRun_;
    RichEditMessage->clear();
    const SummaryVehicles listed = SummaryVehicleList(db_);
    appendSummaryLines(SummaryOpeningLines(db_) + listed.lines);
    // The list is shared so the queued slices keep it alive after this call returns.
    appendExpenseSlice(run, std::make_shared<const QList<VehicleHeader>>(listed.vehicles), 0);
}

void TFormVehMainForm::appendExpenseSlice(
    int run, const std::shared_ptr<const QList<VehicleHeader>>& vehicles, qsizetype from) {
    // A stale slice from an earlier summary stops here, leaving the newer summary's text alone.
    if (run != summaryRun_)
        return;
    // A restore closes the connection while it replaces the files, and a
    // slice can come up in its wait: the summary stops there, and the restore
    // has it filled again once it is done.
    if (!db_.isOpen()) {
        // Clears the busy cursor an earlier slice may have set, since no further slice will.
        RichEditMessage->viewport()->unsetCursor();
        return;
    }
    QElapsedTimer turn;
    turn.start();
    // Clamped to the list's end; an empty list gives to == from == 0, so the closing lines follow
    // at once.
    const qsizetype to = std::min(from + expenseSlice_, vehicles->size());
    QList<SummaryLine> lines =
        SummaryExpenseLines(db_, vehicles->mid(from, to - from), [](Money amount) {
            return currencyText(amount.toDouble(), ExpenseDecimals);
        });
    // The next slice is sized so it should take about 15 ms: 50 vehicles listed in 30 ms gives 50
    // * 15 / 30 = 25; in 1 ms it gives 750. It stays between 10 and 1000, and the max with 1 ns
    // keeps a zero time from dividing by zero.
    expenseSlice_ = std::clamp<qsizetype>(
        (to - from) * ExpenseTurnNs / std::max<qint64>(turn.nsecsElapsed(), 1), 10, 1000);
    // The closing lines go only with the last slice, so they always end the text.
    if (to == vehicles->size())
        lines += SummaryClosingLines(ReadDateLastUsed());
    appendSummaryLines(lines);
    if (to == vehicles->size()) {
        RichEditMessage->viewport()->unsetCursor();
        return;
    }
    // A busy cursor over the text shows more lines are coming; it is cleared when the last slice
    // or a closed database ends the run.
    RichEditMessage->viewport()->setCursor(Qt::BusyCursor);
    QTimer::singleShot(0, this, [this, run, vehicles, to] {
        guardSlot(this, [&] { appendExpenseSlice(run, vehicles, to); });
    });
}

void TFormVehMainForm::appendSummaryLines(const QList<SummaryLine>& lines) {
    QTextDocument* document = RichEditMessage->document();
    // True only on an empty document, that is the first lines after FillSummary cleared it; later
    // slices append after existing blocks.
    bool first = document->isEmpty();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // One change of the document, laid out once.
    cursor.beginEditBlock();
    for (const SummaryLine& line : lines) {
        appendSummaryLine(cursor, line, first);
        first = false;
    }
    cursor.endEditBlock();
}

void TFormVehMainForm::loadHelp() {
    // Read from the database folder, so a restore or another folder brings its own help.
    QFile help(QDir(db_.folder()).filePath(HelpFileName));
    if (help.open(QIODevice::ReadOnly))
        RichEditHelp->setHtml(QString::fromUtf8(help.readAll()));
    else
        RichEditHelp->setPlainText(QStringLiteral("The help text cannot be read from ") +
                                   help.fileName() + QStringLiteral("."));
}

// ---- Layout ---------------------------------------------------------------------------

void TFormVehMainForm::showEvent(QShowEvent* event) {
    TPageForm::showEvent(event);
    // The layout, summary and node states are applied on the first show only; later shows leave
    // them as the user left them.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    const TreeLayout layout = ReadTreeLayout(designedTreeWidth());
    // A saved tab index outside the tabs present is ignored.
    if (layout.activePageIndex >= 0 && layout.activePageIndex < PageControl->count())
        PageControl->setCurrentIndex(layout.activePageIndex);
    // The saved width is raised to the tree's minimum hint; the tabs get the rest, at least 1
    // pixel.
    const int width = std::max(layout.treeViewWidth, TreeView->minimumSizeHint().width());
    Splitter->setSizes({width, std::max(1, Splitter->width() - width)});
    // The summary reads every vehicle's records of the year: it is filled
    // once the page is on the screen, in a turn of its own.
    QTimer::singleShot(0, this, [this] { guardSlot(this, [this] { FillSummary(); }); });
    // Expanding a vehicle may ask about its odometer: that waits until the
    // page is on screen and the navigation that made it is over.
    QTimer::singleShot(0, this, [this] { guardSlot(this, [this] { RestoreNodeStates(); }); });
}

// Used as the default width when no layout was saved.
int TFormVehMainForm::designedTreeWidth() const {
    // Room for the longest fixed node beside its picture, and for the branches.
    const int text = TreeView->fontMetrics().horizontalAdvance(
        QStringLiteral("Internet Vehicle Information Resources"));
    // For example, a text 250 pixels wide with an indentation of 20 gives 250 + 20 + 40 + 24 =
    // 334.
    return text + NodeImageSize + TreeView->indentation() * 2 + 24;
}

int TFormVehMainForm::visitNodes(QTreeWidgetItem* item, int index,
                                 const std::function<void(QTreeWidgetItem*, int)>& visit) const {
    // The node takes the current index and the next one goes to its first child; a vehicle not yet
    // filled skips five indices, so the Vehicles folder is 0, its first vehicle 1, that vehicle's
    // own nodes 2-6 and the second vehicle 7, filled or not.
    visit(item, index++);
    if (awaitsItsNodes(item))
        return index + VehicleChildCount;
    for (int i = 0; i < item->childCount(); ++i)
        index = visitNodes(item->child(i), index, visit);
    return index;
}

void TFormVehMainForm::visitAllNodes(
    const std::function<void(QTreeWidgetItem*, int)>& visit) const {
    int index = 0;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        index = visitNodes(TreeView->topLevelItem(i), index, visit);
}

void TFormVehMainForm::RestoreNodeStates() {
    // A map of index to node, so each saved state finds its node in one lookup.
    QHash<int, QTreeWidgetItem*> byIndex;
    visitAllNodes([&byIndex](QTreeWidgetItem* item, int index) { byIndex.insert(index, item); });
    for (const NodeState& state : ReadNodeStates()) {
        QTreeWidgetItem* item = byIndex.value(state.index);
        // The text must match too: after vehicles are added or removed an index may point at
        // another node, which is then left closed.
        if (!item || item->text(0) != state.text)
            continue;
        // A vehicle gets its own nodes before it is expanded; expanding it fires itemExpanded,
        // which can run its reminders.
        fillVehicleNode(item);
        // A node with no children, such as an empty folder, is not expanded.
        if (item->childCount() > 0)
            item->setExpanded(true);
    }
}

QList<NodeState> TFormVehMainForm::expandedNodes() const {
    QList<NodeState> expanded;
    visitAllNodes([&expanded](QTreeWidgetItem* item, int index) {
        // Unfilled vehicles cannot be expanded, so only nodes actually made are saved, with
        // indices that count the skipped ones.
        if (item->isExpanded())
            expanded.append({index, item->text(0)});
    });
    return expanded;
}

void TFormVehMainForm::saveLayout() {
    // Written once; before the first show the widths are not real and nothing was restored.
    if (layoutSaved_ || !shownOnce_)
        return;
    layoutSaved_ = true;
    // The tree's width and the tab shown are what showEvent reads back through ReadTreeLayout.
    WriteTreeLayout({PageControl->currentIndex(), TreeView->width()});
    WriteNodeStates(expandedNodes());
}

void TFormVehMainForm::closeEvent(QCloseEvent* event) {
    saveLayout();
    TPageForm::closeEvent(event);
}

// ---- Nodes opened -----------------------------------------------------------------

bool TFormVehMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only with a current item; otherwise the key goes on to the tree as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TreeView->currentItem()) {
            QTreeWidgetItem* item = TreeView->currentItem();
            guardSlot(this, [this, item] { TreeViewDblClick(item); });
            // Consumed, so the tree does not also act on the key.
            return true;
        }
    }
    return TPageForm::eventFilter(watched, event);
}

VehicleCommandOutcome TFormVehMainForm::runCommand(VehicleCommand command, int vehicleKey,
                                                   int recordKey) {
    // The command gets the database, this page as parent, the vehicle key and the record key (0
    // unless given).
    return RunVehicleCommand(command, {db_, this, vehicleKey, recordKey});
}

VehicleCommandOutcome TFormVehMainForm::runForCurrentVehicle(VehicleCommand command) {
    return runCommand(command, globals().currentVehicleKey);
}

void TFormVehMainForm::TreeViewDblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    // Whatever the node, its key is the current vehicle's, and the command's.
    const TNodeData node = nodeData(item);
    globals().currentVehicleKey = node.key;
    // A node with children only sets the key; the tree's own double-click opens or closes it. A
    // vehicle not yet filled has no children and reaches the Vehicle case, which does nothing.
    if (item->childCount() > 0)
        return;
    switch (node.kind) {
    case NodeKind::Maintenance:
        runCommand(VehicleCommand::Maintenance, node.key);
        // The summary is refilled after each command that may have changed records, tasks or
        // expenses.
        FillSummary();
        break;
    case NodeKind::Information:
        openInformation(item, node.key);
        break;
    case NodeKind::LoanLease:
        runCommand(VehicleCommand::LoanLease, node.key);
        FillSummary();
        break;
    case NodeKind::Fuel:
        OpenFuelDialog();
        FillSummary();
        break;
    case NodeKind::BusinessUse:
        runCommand(VehicleCommand::BusinessUse, node.key);
        FillSummary();
        break;
    case NodeKind::PoliciesFolder:
        // Reached only when the folder has no policies, since a folder with children returned
        // above.
        showMessage(MsgKind::Information, NoPoliciesText);
        break;
    case NodeKind::Policy:
        // The policy's key is passed both as the vehicle key and as the record key; the tree and
        // summary are redone only when the command reports a change.
        if (runCommand(VehicleCommand::EditPolicy, node.key, node.key).changed) {
            RebuildPolicyNodes();
            FillSummary();
        }
        break;
    case NodeKind::AddressBook:
        runCommand(VehicleCommand::AddressBook, node.key);
        break;
    case NodeKind::ToDoList:
        runCommand(VehicleCommand::ToDoList, node.key);
        FillSummary();
        break;
    case NodeKind::InternetResources:
        OpenInternetResources();
        break;
    case NodeKind::VehiclesFolder:
        showMessage(MsgKind::Information, NoVehiclesText);
        break;
    case NodeKind::Vehicle:
        break;
    }
}

void TFormVehMainForm::openInformation(QTreeWidgetItem* item, int key) {
    const VehicleCommandOutcome outcome = runCommand(VehicleCommand::VehicleInformation, key);
    // An Information node's parent is always its vehicle node.
    QTreeWidgetItem* vehicle = item->parent();
    if (outcome.identityChanged) {
        // If the caption cannot be read, the node keeps its old text.
        vehicle->setText(0, VehicleCaption(db_, key).valueOr(vehicle->text(0)));
        // A changed identity redoes the vehicle's maintenance tasks, in miles or not as the
        // program is set, and its registration reminder.
        showOutcome(RefreshMaintTodos(db_, key, usesMiles()));
        showOutcome(UpdateRegistrationReminder(db_, key));
        emit vehiclesChanged();
    }
    // Only a changed type redraws the icon; an unreadable type falls back to the empty type's
    // icon.
    if (outcome.typeChanged)
        vehicle->setIcon(0, vehicleIcon(VehicleTypeText(db_, key).valueOr(QString())));
    // A positive key means the Insurance tab held a policy; the list is rebuilt so a new or
    // renamed one shows, then it is selected.
    if (outcome.policyKey > 0) {
        RebuildPolicyNodes();
        selectPolicy(outcome.policyKey);
    }
    FillSummary();
}

void TFormVehMainForm::TreeViewExpanded(QTreeWidgetItem* item) {
    // Made before anything else, so the expanding vehicle shows its own nodes at once.
    fillVehicleNode(item);
    const TNodeData node = nodeData(item);
    globals().currentVehicleKey = node.key;
    // Reminders run only for vehicle nodes, once per vehicle while the page lives, since
    // remindersDone_ is never cleared here.
    if (node.kind == NodeKind::Vehicle && !node.remindersDone)
        runVehicleReminders(item);
}

void TFormVehMainForm::runVehicleReminders(QTreeWidgetItem* item) {
    // Marked first: a reminder's dialog may let the user expand the node again.
    const int key = nodeData(item).key;
    // Both the node and the set are marked, the set so a rebuilt node keeps the mark.
    item->setData(0, RemindersDoneRole, true);
    remindersDone_.insert(key);
    // The odometer is brought up to date before the odometer and distance-per-year reminders check
    // it.
    showOutcome(AutoUpdateOdometer(db_, key));
    CheckOdometerReminder(db_, key, this);
    CheckMDPYReminder(db_, key, this);
}

void TFormVehMainForm::OpenFuelDialog() {
    runForCurrentVehicle(VehicleCommand::Fuel);
}

void TFormVehMainForm::OpenInternetResources() {
    runForCurrentVehicle(VehicleCommand::InternetResources);
}

// ---- File menu ----------------------------------------------------------------------

void TFormVehMainForm::NewVehicleClick() {
    // Nothing is rebuilt unless the wizard reports a vehicle added.
    if (!ExecuteAddVehicle(db_, this))
        return;
    RebuildVehicleNodes();
    FillSummary();
    emit vehiclesChanged();
}

void TFormVehMainForm::NewPolicyClick() {
    const VehicleCommandOutcome outcome = runForCurrentVehicle(VehicleCommand::NewPolicy);
    // A key of 0 or less means no policy was added.
    if (outcome.newKey <= 0)
        return;
    RebuildPolicyNodes();
    selectPolicy(outcome.newKey);
}

void TFormVehMainForm::DeleteVehicleClick() {
    const std::optional<int> removed = ExecuteRemoveVehicle(db_, this);
    if (!removed)
        return;
    // Only the removed vehicle's node goes; the rest keep their state and expansion. The loop
    // stops at the first match.
    for (int i = 0; i < vehiclesFolder_->childCount(); ++i) {
        if (nodeData(vehiclesFolder_->child(i)).key == *removed) {
            delete vehiclesFolder_->takeChild(i);
            break;
        }
    }
    FillSummary();
    emit vehiclesChanged();
}

void TFormVehMainForm::DeletePolicyClick() {
    runForCurrentVehicle(VehicleCommand::DeletePolicy);
    // The list is rebuilt whatever the command did.
    RebuildPolicyNodes();
}

void TFormVehMainForm::RestoreClick() {
    // The restore may replace every file, so the Go-to list, summary, vehicles and policies are
    // all refilled; the help is not reread here.
    ShowRestoreDialog(db_, this);
    emit vehiclesChanged();
    FillSummary();
    RebuildVehicleNodes();
    RebuildPolicyNodes();
}

} // namespace mobrivex
