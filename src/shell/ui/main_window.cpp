#include "shell/ui/main_window.h"

#include "entryfields/widgets/date_picker.h"
#include "platform/core/locale_provider.h"
#include "platform/core/settings_store.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/backup/data/restore_swap.h"
#include "shell/backup/data/transfer_context.h"
#include "shell/data/background_database_check.h"
#include "shell/data/go_to_list.h"
#include "shell/data/program_state.h"
#include "shell/data/schema_upgrade.h"
#include "shell/data/settings_keys.h"
#include "shell/data/shared_stores.h"
#include "shell/ui/about_dialog.h"
#include "shell/ui/artwork.h"
#include "shell/ui/home_page.h"
#include "shell/ui/single_instance.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace mobrivex {

namespace {

const QString MainFormName = QStringLiteral("FormAutoMain");
const QString VersionWarning =
    QStringLiteral("The database version is not correct. The software may not work properly. "
                   "Please use \"Restore\" menu item to restore a correct database.");
constexpr int GoToPageRole = Qt::UserRole;    // TShortCutItem: page id
constexpr int GoToKeyRole = Qt::UserRole + 1; // TShortCutItem: record key
bool appMessageAttached = false;

// The main window's client area; a click on its bare surface goes home.
class TClientArea : public QWidget {
public:
    explicit TClientArea(std::function<void()> onBareClick)
        : onBareClick_(std::move(onBareClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
            onBareClick_();
        QWidget::mousePressEvent(event);
    }

private:
    std::function<void()> onBareClick_;
};

} // namespace

TShellWindows& shellWindows() {
    static TShellWindows windows;
    return windows;
}

TMainHooks& mainHooks() {
    static TMainHooks hooks;
    return hooks;
}

int PostNavigate(int page, int p2, int p3, int p4) {
    if (TFormAutoMain* main = shellWindows().formAutoMain)
        QCoreApplication::postEvent(main, new TPageRequestEvent({page, p2, p3, p4}));
    return page;
}

TFormDate* sharedDatePicker() {
    QPointer<QWidget>& picker = shellWindows().formDate;
    if (!picker) {
        TFormAutoMain* main = shellWindows().formAutoMain;
        picker = main ? new TFormDate(PostHidePicker, main) : new TFormDate;
    }
    return qobject_cast<TFormDate*>(picker.data());
}

void PostHidePicker() {
    if (TFormAutoMain* main = shellWindows().formAutoMain)
        QCoreApplication::postEvent(main, new THidePickerEvent);
}

void AttachAppMessage() {
    TFormAutoMain* main = shellWindows().formAutoMain;
    if (!main || appMessageAttached)
        return;
    qApp->installEventFilter(main);
    appMessageAttached = true;
}

void DetachAppMessage() {
    if (TFormAutoMain* main = shellWindows().formAutoMain)
        qApp->removeEventFilter(main);
    appMessageAttached = false;
}

bool AppMessageAttached() {
    return appMessageAttached;
}

TFormAutoMain::TFormAutoMain(Database& db, QWidget* parent) : QMainWindow(parent), db_(db) {
    setObjectName(MainFormName);
    setWindowTitle(ProductName);
    // The guard acts before the database or the settings are touched.
    guard_ = new TSingleInstance(db_.folder(), this);
    guard_->setObjectName(QStringLiteral("SingleInstance"));
    startedAlone_ = guard_->Loaded();
    if (!startedAlone_)
        return;
    recoverInterruptedRestore();
    // The data folder is looked at, cheaply, before the window is made and any
    // page opens; nothing is written to it.
    dataFolder_ = CheckDataFolder(db_.folder());
    dataHeld_ = dataFolder_.problem == DataFolderProblem::InUse;
    if (dataHeld_) {
        showMessage(MsgKind::Error, dataFolder_.text);
        return;
    }
    openDatabase();
    connect(guard_, &TSingleInstance::activationRequested, this, &TFormAutoMain::bringForward);
    shellWindows().formAutoMain = this;
    // What the settings store meets (a file that cannot be read, a save that
    // failed) is told once the window's events run, never in the middle of
    // the read or write that met it.
    SettingsStore::setNoticeListener([this] {
        QMetaObject::invokeMethod(this, &TFormAutoMain::tellSettingsNotices, Qt::QueuedConnection);
    });
    FormCreate();
}

TFormAutoMain::~TFormAutoMain() {
    // The check is told no more writes, and stopped, before the database outlives it.
    db_.setWhenBusy({});
    thoroughCheck_.reset();
    if (shellWindows().formAutoMain == this) {
        DetachAppMessage();
        SettingsStore::setNoticeListener({});
        shellWindows().formAutoMain = nullptr;
    }
}

void TFormAutoMain::FormCreate() {
    savedLocale_ = QLocale();
    // What Qt writes by itself (times in reports, the picker's calendar)
    // follows the dates of the locale the program took: with none chosen,
    // the US forms rather than Qt's "C".
    QLocale::setDefault(LocaleProvider::current().dateLocale);
    setMinimumSize(554, 370);
    buildToolbar();
    buildMenus();
    clientArea_ = new TClientArea([this] { goHome(); });
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(clientArea_);
    clientLayout_->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(clientArea_);
    updateHistoryButtons();

    const QString measurement = LocaleProvider::current().measurement;
    setDistanceUnit(measurement.isEmpty() ? QStringLiteral("1") : measurement);

    warnOfDataFolder();
    upgradeDatabase();

    AttachAppMessage();
    // Every window of the program, and the desktop's task list, show its icon.
    QApplication::setWindowIcon(programIcon());
    resize(800, 600);
}

// A restore that a kill or a power cut interrupted is undone, or finished,
// before the database is looked at, and the person is told which.
void TFormAutoMain::recoverInterruptedRestore() {
    const QString dataDir = WithTrailingSeparator(db_.folder());
    TransferSystem system;
    const std::optional<Notice> notice = RecoverInterruptedRestore(system, dataDir);
    if (!notice)
        return;
    // A connection opened before holds the replaced file; the data folder
    // check that follows tells of any failure to open the new one.
    if (db_.isOpen())
        (void)ReopenDatabase(db_);
    showNotices({*notice});
}

// The program's connection opens here and only here (and again after a
// restore): once the guard holds, a restore a kill interrupted is settled
// and the folder is looked at. A database that cannot be opened has been
// told of by that look; the work that needs it reports the same failure.
void TFormAutoMain::openDatabase() {
    try {
        db_.open();
    } catch (const EDatabaseError& error) {
        if (dataFolder_.problem == DataFolderProblem::None)
            showFailure(databaseFailure(db_, QStringLiteral("open the database"), error));
    }
}

// A data folder that cannot be written or a damaged database is told of with
// what to do, and the program goes on so that the records can be read, backed
// up or restored. A damaged database is not warned of twice.
void TFormAutoMain::warnOfDataFolder() {
    switch (dataFolder_.problem) {
    case DataFolderProblem::MissingFolder:
    case DataFolderProblem::MissingDatabase:
    case DataFolderProblem::Unreadable:
        showMessage(MsgKind::Error, dataFolder_.text);
        return;
    case DataFolderProblem::NotWritable:
        showMessage(MsgKind::Warning, dataFolder_.text);
        break;
    case DataFolderProblem::Damaged:
        showMessage(MsgKind::Error, dataFolder_.text);
        return;
    case DataFolderProblem::None:
    case DataFolderProblem::InUse:
        break;
    }
    // A version that cannot be read is as wrong as a wrong one: the user is
    // warned and the program goes on.
    if (ReadGenericString(db_).valueOr(QString()) != QLatin1String("1"))
        showMessage(MsgKind::Warning,
                    VersionWarning +
                        QStringLiteral(" The database is %1 in the data folder %2.")
                            .arg(Database::fileName(), QDir::toNativeSeparators(db_.folder())));
}

// A sound database made before the present schema is brought up to it. One
// that cannot be written has been told of already; a failure (a full disk) is
// told of and the program goes on, its records read as before.
void TFormAutoMain::upgradeDatabase() {
    if (dataFolder_.problem != DataFolderProblem::None)
        return;
    showOutcome(UpgradeDatabase(db_));
}

void TFormAutoMain::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("PanelToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // The program's own pictures from its resources: a theme search and the
    // style's icons cost more than the rest of the window.
    auto add = [this](const QString& name, const QString& text, const char* icon) {
        QAction* a = toolbar_->addAction(
            QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(icon))), text);
        a->setObjectName(name);
        return a;
    };
    connect(add(QStringLiteral("SpeedButtonExit"), QStringLiteral("Exit"), "exit"),
            &QAction::triggered, this, &QWidget::close);
    add(QStringLiteral("SpeedButtonPrint"), QStringLiteral("Print"), "print")->setEnabled(false);
    backAction_ =
        add(QStringLiteral("SpeedButtonBackward"), QStringLiteral("Backward"), "backward");
    connect(backAction_, &QAction::triggered, this, &TFormAutoMain::GoBack);
    forwardAction_ =
        add(QStringLiteral("SpeedButtonForward"), QStringLiteral("Forward"), "forward");
    connect(forwardAction_, &QAction::triggered, this, &TFormAutoMain::GoForward);
    connect(add(QStringLiteral("SpeedButtonHome"), QStringLiteral("Home"), "home"),
            &QAction::triggered, this, &TFormAutoMain::goHome);
    connect(add(QStringLiteral("SpeedButtonTreeView"), QStringLiteral("Go To Tree View"), "tree"),
            &QAction::triggered, this, &TFormAutoMain::goTree);
    toolbar_->addSeparator();

    auto* label = new QLabel(QStringLiteral("Go to :"));
    label->setObjectName(QStringLiteral("LabelGoTo"));
    label->setContentsMargins(6, 0, 6, 0);
    toolbar_->addWidget(label);
    goTo_ = new QComboBox;
    goTo_->setObjectName(QStringLiteral("CBGoTo"));
    goTo_->setMaxVisibleItems(10);
    goTo_->setMinimumContentsLength(28);
    // As wide as 28 characters whatever the vehicles are called: measuring
    // every caption would make the start grow with the records. The open
    // list still widens to its longest caption.
    goTo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QFont bold = goTo_->font();
    bold.setBold(true);
    goTo_->setFont(bold);
    connect(goTo_, &QComboBox::activated, this, &TFormAutoMain::CBGoToChange);
    toolbar_->addWidget(goTo_);
}

void TFormAutoMain::buildMenus() {
    auto* file = new QMenu(QStringLiteral("File"), this);
    file->setObjectName(QStringLiteral("MenuFile"));
    QAction* email = file->addAction(QStringLiteral("&EMail To-Do List ..."));
    email->setObjectName(QStringLiteral("MenuEmailToDoList"));
    email->setEnabled(static_cast<bool>(mainHooks().emailToDoList));
    connect(email, &QAction::triggered, this, [this] {
        if (mainHooks().emailToDoList)
            guardSlot(this, mainHooks().emailToDoList);
    });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("MenuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* view = new QMenu(QStringLiteral("&View"), this);
    view->setObjectName(QStringLiteral("MenuView"));
    QAction* tree = view->addAction(QStringLiteral("Go To Tree View"));
    tree->setObjectName(QStringLiteral("MenuGoToTreeView"));
    connect(tree, &QAction::triggered, this, &TFormAutoMain::goTree);

    auto* help = new QMenu(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("MenuHelp"));
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("MenuAbout"));
    connect(about, &QAction::triggered, this, [] { ShowAbout(); });

    ownMenus_ = {{MenuGroup::File, file}, {MenuGroup::View, view}, {MenuGroup::Help, help}};
    mergeMenus();
}

void TFormAutoMain::mergeMenus() {
    QList<TMergedMenu> pageMenus;
    if (auto* form = qobject_cast<TPageForm*>(page_.data()))
        pageMenus = form->mergedMenus();
    QList<int> groups;
    for (const auto& m : ownMenus_ + pageMenus) {
        if (!groups.contains(m.group))
            groups << m.group;
    }
    std::sort(groups.begin(), groups.end());
    menuBar()->clear();
    for (int group : groups) {
        const bool pageHasGroup =
            std::any_of(pageMenus.cbegin(), pageMenus.cend(),
                        [group](const TMergedMenu& m) { return m.group == group; });
        for (const auto& m : pageHasGroup ? pageMenus : ownMenus_) {
            if (m.group == group && m.menu)
                menuBar()->addMenu(m.menu);
        }
    }
}

void TFormAutoMain::updateHistoryButtons() {
    backAction_->setEnabled(history_.canGoBack());
    forwardAction_->setEnabled(history_.canGoForward());
}

void TFormAutoMain::Navigate(const TNavigateHistory& request) {
    if (!CloseAllPages())
        return;
    const WaitCursor wait;
    CreatePage(request);
    PushHistory(request);
}

bool TFormAutoMain::CloseAllPages() {
    if (page_) {
        QWidget* old = page_;
        page_ = nullptr;
        old->close();
        delete old;
        mergeMenus();
    }
    return true;
}

void TFormAutoMain::CreatePage(const TNavigateHistory& request) {
    toolbar_->setVisible(request.page != PageId::VehicleTree);
    if (request.page == PageId::VehicleIndex)
        globals().currentVehicleKey = request.p2;
    QWidget* page =
        request.page == PageId::Home ? new TFormAutoHome : CreateRegisteredPage(*this, request);
    if (page) {
        page->setParent(clientArea_);
        clientLayout_->addWidget(page);
        page->show();
        page_ = page;
        mergeMenus();
    }
    goTo_->setCurrentIndex(-1);
}

void TFormAutoMain::PushHistory(const TNavigateHistory& request) {
    history_.push(request);
    updateHistoryButtons();
}

void TFormAutoMain::GoBack() {
    TNavigateHistory entry;
    if (history_.back(entry)) {
        CloseAllPages();
        CreatePage(entry);
    }
    updateHistoryButtons();
}

void TFormAutoMain::GoForward() {
    TNavigateHistory entry;
    if (history_.forward(entry)) {
        CloseAllPages();
        CreatePage(entry);
    }
    updateHistoryButtons();
}

void TFormAutoMain::FillGoToCombo() {
    goTo_->clear();
    // Without a readable vehicle table the list offers the fixed pages only.
    for (const GoToVehicle& vehicle : ListGoToVehicles(db_).valueOr({})) {
        goTo_->addItem(QStringLiteral("[Automobiles] ") + vehicle.caption);
        goTo_->setItemData(goTo_->count() - 1, PageId::VehicleIndex, GoToPageRole);
        goTo_->setItemData(goTo_->count() - 1, vehicle.VRecKey, GoToKeyRole);
    }
    const QList<QPair<QString, int>> fixed = {
        {QStringLiteral("Insurance Policies"), PageId::InsurancePolicies},
        {QStringLiteral("Address Book"), PageId::AddressBook},
        {QStringLiteral("To-Do List"), PageId::ToDoList},
        {QStringLiteral("Internet Vehicle Info. Resources"), PageId::InternetResources},
    };
    for (const auto& [text, page] : fixed) {
        goTo_->addItem(text);
        goTo_->setItemData(goTo_->count() - 1, page, GoToPageRole);
        goTo_->setItemData(goTo_->count() - 1, 0, GoToKeyRole);
    }
    goTo_->setCurrentIndex(-1);
}

void TFormAutoMain::CBGoToChange(int index) {
    if (index < 0)
        return;
    const int page = goTo_->itemData(index, GoToPageRole).toInt();
    PostNavigate(page, goTo_->itemData(index, GoToKeyRole).toInt());
    currentPage_ = page;
}

void TFormAutoMain::goHome() {
    PostNavigate(PageId::Home);
    currentPage_ = PageId::Home;
}

void TFormAutoMain::goTree() {
    PostNavigate(PageId::VehicleTree);
    currentPage_ = PageId::VehicleTree;
}

void TFormAutoMain::bringForward() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (QWidget* popup = QApplication::activeModalWidget();
        popup && popup != this && popup->isVisible() && popup->isEnabled())
        popup->raise();
}

void TFormAutoMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_ && started()) {
        shown_ = true;
        guardSlot(this, [this] { FormShow(); });
        checkDatabaseOnceShown();
    }
}

// Reading the whole database starts once the window is on the screen, on a
// thread of its own, so that neither the start nor the window's answers
// wait on the records. Until it is done, a write of the program's own that
// finds the file locked has it give way. A database already told of (one
// that cannot be read, is missing or is damaged) is not told of again.
void TFormAutoMain::checkDatabaseOnceShown() {
    if (dataFolder_.problem != DataFolderProblem::None &&
        dataFolder_.problem != DataFolderProblem::NotWritable)
        return;
    afterFirstFrame(this, [this] {
        if (closed_)
            return;
        thoroughCheck_ = std::make_unique<BackgroundDatabaseCheck>(db_.folder());
        thoroughCheck_->setBusyTimeout(db_.busyTimeout());
        connect(thoroughCheck_.get(), &BackgroundDatabaseCheck::checked, this,
                &TFormAutoMain::tellDatabaseChecked);
        db_.setWhenBusy([check = thoroughCheck_.get()] { check->giveWay(); });
        thoroughCheck_->start();
    });
}

void TFormAutoMain::tellSettingsNotices() {
    showNotices(SettingsStore::takeNotices());
}

void TFormAutoMain::tellDatabaseChecked(const DataFolderState& state) {
    db_.setWhenBusy({});
    if (state.problem != DataFolderProblem::None && !closed_)
        showMessage(MsgKind::Error, state.text);
}

void TFormAutoMain::FormShow() {
    currentPage_ = ReadStartPage(MainFormName, PageId::Home);
    Navigate({currentPage_, 0, 0, 0});
    FillGoToCombo();
}

void TFormAutoMain::closeEvent(QCloseEvent* event) {
    if (started() && !closed_) {
        closed_ = true;
        // The pages' layouts, the start page and the date of last use are
        // saved together: one write of the settings file, not one each.
        {
            const SettingsBatch saveOnce;
            FormCloseQuery();
            FormClose();
        }
        // The loop that would tell a save that failed now is ending.
        tellSettingsNotices();
    }
    event->accept();
}

bool TFormAutoMain::FormCloseQuery() {
    const bool closedPages = CloseAllPages();
    if (closedPages)
        closingCursor_.emplace();
    return closedPages;
}

void TFormAutoMain::FormClose() {
    history_.clear();
    goTo_->clear();
    WriteStartPage(MainFormName,
                   currentPage_ == PageId::VehicleTree ? PageId::VehicleTree : PageId::Home);
    closingCursor_.reset();
    QLocale::setDefault(savedLocale_);
    WriteDateLastUsed();
    DetachAppMessage();
}

void TFormAutoMain::customEvent(QEvent* event) {
    // Reached when the application handler is detached (during a report preview).
    if (event->type() == EventTypes::pageRequest())
        guardSlot(this, [&] { Navigate(static_cast<TPageRequestEvent*>(event)->request); });
    else if (event->type() == EventTypes::hidePicker() && shellWindows().formDate)
        shellWindows().formDate->hide();
}

bool TFormAutoMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == EventTypes::pageRequest() && watched == this) {
        guardSlot(this, [&] { Navigate(static_cast<TPageRequestEvent*>(event)->request); });
        return true;
    }
    if (type == EventTypes::hidePicker() && watched == this) {
        if (QWidget* picker = shellWindows().formDate; picker && picker->isVisible())
            picker->hide();
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        QWidget* picker = shellWindows().formDate;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (picker && picker->isVisible() && mouse->button() == Qt::LeftButton &&
            !picker->frameGeometry().contains(mouse->globalPosition().toPoint())) {
            picker->hide();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace mobrivex
