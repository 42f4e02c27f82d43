#pragma once

#include "platform/core/event_types.h"
#include "platform/ui/wait_cursor.h"
#include "shell/data/data_folder_check.h"
#include "shell/data/navigation_history.h"
#include "shell/ui/page_form.h"

#include <QEvent>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QVBoxLayout;

namespace mobrivex {

class BackgroundDatabaseCheck;
class Database;
class TFormDate;
class TSingleInstance;

// Posted to the main window: a page request with its own parameters, and the
// date picker's request to be hidden.
class TPageRequestEvent : public QEvent {
public:
    explicit TPageRequestEvent(const TNavigateHistory& asked)
        : QEvent(EventTypes::pageRequest()), request(asked) {}
    const TNavigateHistory request;
};

class THidePickerEvent : public QEvent {
public:
    THidePickerEvent() : QEvent(EventTypes::hidePicker()) {}
};

// Asks the main window for a page; the page opens once the current event is
// handled, so a page may ask for another from its own handlers. Returns page.
int PostNavigate(int page, int p2 = 0, int p3 = 0, int p4 = 0);
// Posted by the date picker when a date is picked or it loses the focus.
void PostHidePicker();

// The application-wide handler: page requests, hiding the date picker, and a
// left click outside the open picker (which closes it and is swallowed).
// Report previews detach it while they are shown.
void AttachAppMessage();
void DetachAppMessage();
bool AppMessageAttached();

// What the main window and home page offer that a subsystem above the shell
// provides (the organizer mails the to-do list): the shell cannot call up, so
// start-up connects it (src/app). A command with no handler is disabled.
struct TMainHooks {
    std::function<void()> emailToDoList;
};
TMainHooks& mainHooks();

class TFormAutoMain;

// The windows the whole program reaches: the one shared date picker, once it
// exists, and the main window.
struct TShellWindows {
    QPointer<QWidget> formDate;
    QPointer<TFormAutoMain> formAutoMain;
};
TShellWindows& shellWindows();

// The one shared date picker, made when it is first asked for (start-up does
// not pay for it). Over the main window it is hidden on the window's request;
// without one (a dialog shown on its own, as the tests do) it hides itself.
TFormDate* sharedDatePicker();

// The main window works on the data folder's database that start-up gives
// it, and hands it to the pages it creates (database()).
class TFormAutoMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormAutoMain(Database& db, QWidget* parent = nullptr);
    ~TFormAutoMain() override;

    Database& database() const { return db_; }

    // False when another copy of the program runs: nothing else was done and
    // the program ends.
    bool startedAlone() const { return startedAlone_; }
    // False when the program ends at once: another copy runs, or another
    // program holds the data folder's database (the user has been told).
    bool started() const { return startedAlone_ && !dataHeld_; }

    void Navigate(const TNavigateHistory& request);
    bool CloseAllPages();
    void CreatePage(const TNavigateHistory& request);
    void PushHistory(const TNavigateHistory& request);
    void GoBack();
    void GoForward();
    void FillGoToCombo();

    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }
    QWidget* page() const { return page_; }
    const TNavigateHistoryList& history() const { return history_; }
    void bringForward();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void recoverInterruptedRestore();
    void openDatabase();
    void warnOfDataFolder();
    void tellSettingsNotices();
    void upgradeDatabase();
    void checkDatabaseOnceShown();
    void tellDatabaseChecked(const DataFolderState& state);
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void buildToolbar();
    void buildMenus();
    void mergeMenus();
    void updateHistoryButtons();
    void CBGoToChange(int index);
    void goHome();
    void goTree();

    Database& db_;
    TSingleInstance* guard_ = nullptr;
    bool startedAlone_ = false;
    DataFolderState dataFolder_;
    bool dataHeld_ = false;
    bool shown_ = false;
    bool closed_ = false;
    int currentPage_ = PageId::Home;
    TNavigateHistoryList history_;
    QPointer<QWidget> page_;
    QLocale savedLocale_;
    std::optional<WaitCursor> closingCursor_; // from the close query to the close
    std::unique_ptr<BackgroundDatabaseCheck> thoroughCheck_;

    QToolBar* toolbar_ = nullptr;
    QWidget* clientArea_ = nullptr;
    QVBoxLayout* clientLayout_ = nullptr;
    QAction* backAction_ = nullptr;
    QAction* forwardAction_ = nullptr;
    QComboBox* goTo_ = nullptr;
    QList<TMergedMenu> ownMenus_;
};

} // namespace mobrivex
