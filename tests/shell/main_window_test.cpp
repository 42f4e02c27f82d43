/*
 * Drives the main window TFormAutoMain against a temporary data folder. It covers the start-up
 * checks of the database and settings, the single-copy lock, the Go To list, navigation history,
 * menus, toolbar, icons and the shared date picker. The fixture removes the settings file and
 * registers ProbePage for the listed pages, so each test can check navigation through a page's
 * object name and the request it was built from. A MessageRecorder collects every message the
 * window shows. Posted requests take effect only once settle delivers posted events, and
 * FaultyDisk or a second connection holding an exclusive lock brings about disk and sharing
 * failures.
 */
#include "entryfields/widgets/date_picker.h"
#include "faulty_disk.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/program_state.h"
#include "shell/data/settings_keys.h"
#include "shell/ui/artwork.h"
#include "shell/ui/main_window.h"
#include "shell/ui/single_instance.h"
#include "test_support.h"
#include "window_waits.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cerrno>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace mobrivex;

namespace {

// The fixed opening of the wrong-version warning; the test appends the database's name and folder
// to it.
const QString VersionWarning =
    QStringLiteral("The database version is not correct. The software may not work properly. "
                   "Please use \"Restore\" menu item to restore a correct database.");

// A page that shows which request made it.
class ProbePage : public TPageForm {
public:
    // The object name is "Probe" plus the page id, so the to-do list shows as "Probe13". Tests use
    // this name to tell pages apart.
    explicit ProbePage(const TNavigateHistory& r) : request(r) {
        setObjectName(QStringLiteral("Probe%1").arg(r.page));
    }
    // A copy of the request, kept so that tests can read its page and parameters such as p2.
    TNavigateHistory request;
};

class MainWindowTest : public ::testing::Test {
protected:
    // Removing the settings file makes each test a first start. Registering ProbePage for these
    // ids makes each of them open as a page that records its request.
    void SetUp() override {
        QFile::remove(SettingsStore::filePath());
        for (int page :
             {PageId::ToDoList, PageId::AddressBook, PageId::CarList, PageId::VehicleIndex,
              PageId::VehicleTree, PageId::InsurancePolicies, PageId::InternetResources})
            RegisterPage(
                page, [](TFormAutoMain&, const TNavigateHistory& r) { return new ProbePage(r); });
    }

    // Appends one row to the vehicle table through a LiveQuery and posts it, so the next window
    // built reads it.
    void addVehicle(const QString& name, const QString& make, const QString& model) {
        LiveQuery q(folder.database(), QStringLiteral("vehicle"));
        q.append();
        q.field(QStringLiteral("VehName")).setString(name);
        q.field(QStringLiteral("Make")).setString(make);
        q.field(QStringLiteral("Model")).setString(model);
        q.post();
    }

    // Delivers posted events without waiting; that is when PostNavigate and PostHidePicker
    // requests are handled.
    static void settle() { QApplication::sendPostedEvents(); }

    // Lists the Go To combo's entries in display order.
    static QStringList goToItems(TFormAutoMain& main) {
        auto* combo = main.findChild<QComboBox*>(QStringLiteral("CBGoTo"));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // Each test gets a fresh data folder. Windows built inside a test body are gone before the
    // fixture's members are destroyed.
    test::TempDataFolder folder;
    // Records each message's kind, caption and text, so tests can count and compare them.
    MessageRecorder messages;
};

} // namespace

// The window is closed inside the block so that its settings are written before the file is read.
// ModID under FormAutoMain must hold 125, the home page, and a last-used date is stored.
TEST_F(MainWindowTest, FirstStartOpensHomeAndWritesItsSettingsOnClose) {
    {
        TFormAutoMain main(folder.database());
        ASSERT_TRUE(main.startedAlone());
        main.show();
        EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormAutoHome"));
        EXPECT_TRUE(messages.messages().isEmpty());
        main.close();
    }
    QSettings ini(SettingsStore::filePath(), QSettings::IniFormat);
    EXPECT_EQ(
        ini.value(QStringLiteral("Ostrelle Software Corp/Apps/Mobrivex/1.0/FormAutoMain/ModID"))
            .toInt(),
        125);
    EXPECT_TRUE(ReadDateLastUsed().isValid());
}

// Triggering the tree command stores 124 as the start page, and the home command stores 125. A new
// window then opens on that page, and that page is the first entry of its history.
TEST_F(MainWindowTest, StartPageIsTheTreeOnlyWhenTheTreeWasChosenLast) {
    struct Case {
        const char* action; // the command chosen before closing
        int written;
    } cases[] = {{"SpeedButtonTreeView", 124}, {"SpeedButtonHome", 125}};
    for (const Case& c : cases) {
        {
            TFormAutoMain main(folder.database());
            main.show();
            main.findChild<QAction*>(QString::fromUtf8(c.action))->trigger();
            settle();
            main.close();
        }
        EXPECT_EQ(ReadStartPage(QStringLiteral("FormAutoMain"), 0), c.written) << c.action;
        TFormAutoMain again(folder.database());
        again.show();
        EXPECT_EQ(again.currentPage(), c.written);
        EXPECT_EQ(again.history().entries().first().page, c.written);
        again.close();
    }
}

// A ModID that is no number makes ReadStartPage return the default passed in.
TEST_F(MainWindowTest, UnreadableStartPageGivesHome) {
    {
        FormSettings s(QStringLiteral("FormAutoMain"));
        s.writeString(QStringLiteral("ModID"), QStringLiteral("tree"));
    }
    EXPECT_EQ(ReadStartPage(QStringLiteral("FormAutoMain"), 125), 125);
}

// A PropertyType 5 row in GENERIC holding '1' opens silently, while '2' or no row gives exactly
// one warning and a page still opens. Each case edits the same database before a new window reads
// it.
TEST_F(MainWindowTest, VersionWarningForAMissingOrWrongVersion) {
    struct Case {
        const char* sql;
        bool warned;
    } cases[] = {
        {"UPDATE GENERIC SET StrProperty = '1' WHERE PropertyType = 5", false},
        {"UPDATE GENERIC SET StrProperty = '2' WHERE PropertyType = 5", true},
        {"DELETE FROM GENERIC WHERE PropertyType = 5", true},
    };
    for (const Case& c : cases) {
        folder.database().executeScript(QString::fromUtf8(c.sql));
        messages.clear();
        TFormAutoMain main(folder.database());
        main.show();
        // It names the database and its folder.
        const QString warning =
            VersionWarning + QStringLiteral(" The database is mobrivex.db in the data folder %1.")
                                 .arg(folder.database().folder());
        // count matches the exact full text, folder included, so the warning must appear word for
        // word.
        EXPECT_EQ(messages.texts().count(warning), c.warned ? 1 : 0) << c.sql;
        EXPECT_TRUE(main.page()) << "the program goes on";
        main.close();
    }
}

// Cutting the file in half damages its start, which construction detects: one error, no version
// warning and no page yet. Showing still opens a page, and once the window is exposed and events
// have run, the error is not repeated.
TEST_F(MainWindowTest, ADamagedDatabaseIsToldOfOnceBeforeAnyPageOpensAndTheProgramGoesOn) {
    const QString file = folder.database().filePath();
    // The connection is closed so the file can be cut while nothing holds it, and it is reopened
    // afterwards.
    folder.database().close();
    {
        QFile damage(file);
        ASSERT_TRUE(damage.open(QIODevice::ReadWrite));
        damage.resize(damage.size() / 2);
    }
    folder.database().reopen();
    TFormAutoMain main(folder.database());
    ASSERT_TRUE(main.started());
    ASSERT_EQ(messages.messages().size(), 1) << "no version warning besides";
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
    EXPECT_TRUE(messages.messages().first().text.startsWith(QLatin1String("The database in ")))
        << messages.messages().first().text.toStdString();
    EXPECT_FALSE(main.page()) << "told before any page opens";
    main.show();
    EXPECT_TRUE(main.page()) << "the program goes on, so that a backup can be restored";
    test::waitForExposed(&main);
    QApplication::processEvents();
    EXPECT_EQ(messages.messages().size(), 1) << "not told of again once the window shows";
    main.close();
}

// Overwriting 64 bytes inside the vehmtmpl table's page leaves the database able to open, so
// construction tells nothing. The full check runs only once the window is shown.
TEST_F(MainWindowTest, ADatabaseDamagedDeepInsideIsToldOfOnceTheWindowShows) {
    const qint64 table = test::TablePageOffset(folder.database(), QStringLiteral("vehmtmpl"));
    const QString file = folder.database().filePath();
    folder.database().close();
    {
        QFile damage(file);
        ASSERT_TRUE(damage.open(QIODevice::ReadWrite));
        damage.seek(table);
        damage.write(QByteArray(64, '\x5a'));
    }
    folder.database().reopen();
    // However long the other program below holds the file, the check waits.
    folder.database().setBusyTimeout(std::numeric_limits<int>::max());
    TFormAutoMain main(folder.database());
    ASSERT_TRUE(main.started());
    EXPECT_TRUE(messages.messages().isEmpty()) << "the whole file is not read before the window";
    main.show();
    // Another program holds the file, so the check that starts after the
    // first frame cannot read it yet; the window answers meanwhile.
    auto other = std::make_unique<Database>(folder.path());
    other->executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    test::waitForExposed(&main);
    bool answered = false;
    // A queued call that runs shows the event loop keeps turning while the check waits.
    QMetaObject::invokeMethod(
        &main, [&answered] { answered = true; }, Qt::QueuedConnection);
    test::waitUntil([&answered] { return answered; });
    EXPECT_TRUE(messages.messages().isEmpty()) << "the check was still waiting to read";
    // Dropping the other connection releases the lock, and the check then reads the damage and
    // reports it once.
    other.reset();
    test::waitUntil([this] { return !messages.messages().isEmpty(); });
    QApplication::processEvents();
    EXPECT_EQ(messages.messages().size(), 1) << "told once";
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
    EXPECT_TRUE(messages.messages().first().text.startsWith(QLatin1String("The database in ")))
        << messages.messages().first().text.toStdString();
    EXPECT_TRUE(main.page()) << "the program goes on";
    main.close();
}

// With the file removed, construction tells one error naming the file and the folder, and no
// version warning.
TEST_F(MainWindowTest, AMissingDatabaseIsToldOfOnceByFolderAndFile) {
    folder.database().close();
    ASSERT_TRUE(QFile::remove(folder.database().filePath()));
    TFormAutoMain main(folder.database());
    ASSERT_TRUE(main.started());
    ASSERT_EQ(messages.messages().size(), 1) << "no version warning besides";
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
    EXPECT_EQ(messages.texts().first(),
              QStringLiteral("The database mobrivex.db is missing from the data folder %1. Please "
                             "use \"Restore\" menu item to restore your records from your latest "
                             "backup.")
                  .arg(folder.database().folder()));
    main.close();
}

// Another connection's exclusive lock makes the start fail after the single-copy check has passed:
// startedAlone is true and started is false. The one error says the database is in use by another
// program.
TEST_F(MainWindowTest, ADatabaseHeldByAnotherProgramEndsTheStartWritingNothing) {
    const QString settings = SettingsStore::filePath();
    Database other(folder.path());
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    {
        TFormAutoMain main(folder.database());
        EXPECT_TRUE(main.startedAlone());
        EXPECT_FALSE(main.started());
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
        EXPECT_TRUE(messages.messages().first().text.contains(
            QLatin1String("is in use by another program")));
        main.close();
    }
    other.executeScript(QStringLiteral("ROLLBACK"));
    // SetUp removed the settings file, so its absence after the window closed shows that the
    // window wrote none.
    EXPECT_FALSE(QFile::exists(settings)) << "no settings written on the way out";
}

// A database from before the record lists' indexes gets them at the start,
// with nothing to tell; the next start finds nothing to do.
TEST_F(MainWindowTest, AnOldDatabaseIsUpgradedAtTheStartAndLeftAsItIsAtTheNext) {
    // shipped holds the index list of the fresh database, taken before OldRecordIndexesScript
    // swaps in the older indexes.
    const QStringList shipped = test::IndexesOf(folder.database());
    folder.runSql(test::OldRecordIndexesScript());
    // SQLite's schema_version changes with any schema change, so it shows whether a start rewrote
    // the indexes.
    const auto schemaVersion = [this] {
        Query q(folder.database(), QStringLiteral("PRAGMA schema_version"));
        q.open();
        return q.field(0).asInteger();
    };
    for (const char* start : {"first start", "next start"}) {
        const qint64 version = schemaVersion();
        TFormAutoMain main(folder.database());
        ASSERT_TRUE(main.started());
        main.show();
        EXPECT_TRUE(main.page()) << start;
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(test::IndexesOf(folder.database()), shipped) << start;
        // The version must change on the first start and stay the same on the next.
        EXPECT_EQ(schemaVersion() == version, start == std::string("next start")) << start;
        main.close();
    }
}

// A database the upgrade cannot write to (opened read-only, a full disk)
// still opens: the failure is told of as a warning naming its cause, the
// program goes on and the database keeps the indexes it had.
TEST_F(MainWindowTest, ADatabaseThatCannotBeUpgradedStillOpens) {
    // The indexes are made old once; each case opens its own connection and must leave them as
    // they were.
    folder.runSql(test::OldRecordIndexesScript());
    const QStringList old = test::IndexesOf(folder.database());
    const QString path = folder.path();
    const struct {
        const char* what;
        Database::Access access;
        std::optional<test::Fault> fault;
        FailureKind kind;
    } cases[] = {
        {"read-only", Database::Access::ReadOnly, std::nullopt, FailureKind::ReadOnly},
        {"disk full", Database::Access::ReadWrite, test::Fault::DiskFull, FailureKind::DiskFull},
    };
    for (const auto& c : cases) {
        messages.clear();
        test::FaultyDisk disk; // every database opened while it lives goes through it
        Database db(path, c.access);
        // Only the disk-full case arms a fault; the read-only case fails through its access mode.
        if (c.fault)
            disk.arm(*c.fault, 1);
        TFormAutoMain main(db);
        ASSERT_TRUE(main.started()) << c.what;
        main.show();
        // The fault is disarmed once the window shows, before the checks and the close.
        disk.disarm();
        EXPECT_TRUE(main.page()) << c.what << ": the program goes on";
        ASSERT_EQ(messages.messages().size(), 1) << c.what;
        EXPECT_EQ(messages.messages().first().kind, MsgKind::Warning) << c.what;
        const QString& text = messages.messages().first().text;
        // The warning must begin with the fixed sentence and contain causeText for the case's kind
        // and folder.
        EXPECT_TRUE(text.startsWith(QLatin1String("Attempt to update the database failed.")) &&
                    text.contains(causeText(c.kind, db.folder())))
            << text.toStdString();
        main.close();
        // The fixture's own connection must still see the old index list.
        EXPECT_EQ(test::IndexesOf(folder.database()), old) << c.what;
    }
}

// With no vehicles, the list holds the four fixed pages in this order.
TEST_F(MainWindowTest, GoToListWithoutVehiclesHoldsTheFixedPages) {
    TFormAutoMain main(folder.database());
    main.show();
    EXPECT_EQ(goToItems(main),
              (QStringList{QStringLiteral("Insurance Policies"), QStringLiteral("Address Book"),
                           QStringLiteral("To-Do List"),
                           QStringLiteral("Internet Vehicle Info. Resources")}));
    main.close();
}

// The combo's size hint is the same with a 60-character vehicle name as with no vehicle, so a long
// name does not widen it.
TEST_F(MainWindowTest, GoToListKeepsItsWidthWhateverTheVehiclesAreCalled) {
    const auto widthOfGoTo = [this] {
        TFormAutoMain main(folder.database());
        main.show();
        const int width = main.findChild<QComboBox*>(QStringLiteral("CBGoTo"))->sizeHint().width();
        main.close();
        return width;
    };
    const int withoutVehicles = widthOfGoTo();
    addVehicle(QString(60, QLatin1Char('W')), QString(), QString());
    EXPECT_EQ(widthOfGoTo(), withoutVehicles);
}

// Vehicles come first, in the order they were added. Each is labelled "[Automobiles]" plus its
// name, or else its make and model joined by ", ", and a row with neither still shows ", ". Three
// vehicles and four fixed pages make 7 entries.
TEST_F(MainWindowTest, GoToListNamesVehiclesByNameOrMakeAndModel) {
    addVehicle(QStringLiteral("Blue van"), QStringLiteral("Ford"), QStringLiteral("Transit"));
    addVehicle(QString(), QStringLiteral("Honda"), QStringLiteral("Civic"));
    addVehicle(QString(), QString(), QString());
    TFormAutoMain main(folder.database());
    main.show();
    const QStringList items = goToItems(main);
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items.mid(0, 3), (QStringList{QStringLiteral("[Automobiles] Blue van"),
                                            QStringLiteral("[Automobiles] Honda, Civic"),
                                            QStringLiteral("[Automobiles] , ")}));

    // Choosing the second vehicle opens its index page.
    auto* combo = main.findChild<QComboBox*>(QStringLiteral("CBGoTo"));
    // The activated signal is invoked by name with index 1, the second vehicle. This must open
    // VehicleIndex with p2 of 2, make 2 the current vehicle and clear the selection.
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 1));
    settle();
    auto* page = dynamic_cast<ProbePage*>(main.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->request.page, PageId::VehicleIndex);
    EXPECT_EQ(page->request.p2, 2);
    EXPECT_EQ(globals().currentVehicleKey, 2);
    EXPECT_EQ(combo->currentIndex(), -1) << "the list's selection is cleared";
    main.close();
}

TEST_F(MainWindowTest, BackAndForwardRecreatePagesWithTheirParameters) {
    TFormAutoMain main(folder.database());
    main.show();
    auto* back = main.findChild<QAction*>(QStringLiteral("SpeedButtonBackward"));
    auto* forward = main.findChild<QAction*>(QStringLiteral("SpeedButtonForward"));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // Each PostNavigate adds a history entry once settled, giving home, VehicleIndex with 5, and
    // CarList.
    PostNavigate(PageId::VehicleIndex, 5);
    settle();
    PostNavigate(PageId::CarList);
    settle();
    EXPECT_EQ(main.history().entries().size(), 3);
    EXPECT_TRUE(back->isEnabled());

    // The key is set to 99 so that the Back step must restore 5 from the history entry's
    // parameter.
    globals().currentVehicleKey = 99;
    back->trigger();
    EXPECT_EQ(main.page()->objectName(), QStringLiteral("Probe122"));
    EXPECT_EQ(globals().currentVehicleKey, 5);
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_EQ(main.history().entries().size(), 3) << "Back adds no entry";

    back->trigger();
    EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormAutoHome"));
    EXPECT_FALSE(back->isEnabled());

    // Navigating from a back position drops the entries ahead of it: home plus the address book
    // make 2, and Forward turns off.
    PostNavigate(PageId::AddressBook);
    settle();
    EXPECT_EQ(main.history().entries().size(), 2);
    EXPECT_FALSE(forward->isEnabled());
    main.close();
}

// Two requests posted before events run are both handled in the order posted, and the later page
// stays open.
TEST_F(MainWindowTest, TwoRequestsPostedTogetherOpenBothPagesInOrder) {
    TFormAutoMain main(folder.database());
    main.show();
    PostNavigate(PageId::AddressBook);
    PostNavigate(PageId::ToDoList);
    settle();
    const auto& entries = main.history().entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(1).page, PageId::AddressBook);
    EXPECT_EQ(entries.at(2).page, PageId::ToDoList);
    EXPECT_EQ(main.page()->objectName(), QStringLiteral("Probe13"));
    main.close();
}

// An unknown id still gets a history entry, but no page is made and page() is null.
TEST_F(MainWindowTest, UnknownPageCreatesNothingButIsRemembered) {
    TFormAutoMain main(folder.database());
    main.show();
    PostNavigate(999);
    settle();
    EXPECT_EQ(main.page(), nullptr);
    EXPECT_EQ(main.history().entries().last().page, 999);
    main.close();
}

// The home page's menus merge into the menu bar, with its File replacing the main one. Clicking
// the insurance link opens the policies page, Probe126, while the current page stays Home. The
// menu bar then begins with a plain "File".
TEST_F(MainWindowTest, HomeLinksOpenTheirPagesAndPageMenusMerge) {
    TFormAutoMain main(folder.database());
    main.show();
    QStringList menus;
    for (QAction* a : main.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&View"),
                                  QStringLiteral("&Help")}))
        << "the home page's File menu replaces the main one";

    QWidget* link = main.page()->findChild<QWidget*>(QStringLiteral("LinkInsurance"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toolTip(), QStringLiteral("Click to track insurance policies"));
    QTest::mouseClick(link, Qt::LeftButton);
    settle();
    EXPECT_EQ(main.page()->objectName(), QStringLiteral("Probe126"));
    EXPECT_EQ(main.currentPage(), PageId::Home) << "home links leave the current page alone";
    menus.clear();
    for (QAction* a : main.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus.first(), QStringLiteral("File"));
    main.close();
}

// The toolbar panel hides while the vehicle tree is open and shows again on home.
TEST_F(MainWindowTest, ToolbarHidesForTheVehicleTree) {
    TFormAutoMain main(folder.database());
    main.show();
    auto* toolbar = main.findChild<QWidget*>(QStringLiteral("PanelToolbar"));
    PostNavigate(PageId::VehicleTree);
    settle();
    EXPECT_FALSE(toolbar->isVisible());
    PostNavigate(PageId::Home);
    settle();
    EXPECT_TRUE(toolbar->isVisible());
    main.close();
}

// Exactly six toolbar actions named with SpeedButton must each have a non-null 24-pixel icon;
// other toolbar actions are skipped. The window need not be shown for this.
TEST_F(MainWindowTest, ToolbarButtonsShowTheProgramsOwnPictures) {
    TFormAutoMain main(folder.database());
    const auto actions = main.findChild<QToolBar*>(QStringLiteral("PanelToolbar"))->actions();
    int pictures = 0;
    for (QAction* action : actions) {
        if (!action->objectName().startsWith(QLatin1String("SpeedButton")))
            continue;
        EXPECT_FALSE(action->icon().pixmap(24).isNull()) << action->objectName().toStdString();
        ++pictures;
    }
    EXPECT_EQ(pictures, 6);
    main.close();
}

// Start-up makes no TFormDate. The first sharedDatePicker call makes one under the main window and
// stores it in shellWindows().formDate, and later calls return the same one. Closing the main
// window clears formDate.
TEST_F(MainWindowTest, TheDatePickerIsMadeWhenFirstAskedForAndOnlyOnce) {
    {
        TFormAutoMain main(folder.database());
        main.show();
        auto made = [&main] { return main.findChildren<TFormDate*>().size(); };
        EXPECT_EQ(made(), 0) << "start-up does not make it";
        TFormDate* picker = sharedDatePicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(shellWindows().formDate, picker);
        EXPECT_EQ(sharedDatePicker(), picker);
        EXPECT_EQ(made(), 1);
        main.close();
    }
    EXPECT_FALSE(shellWindows().formDate) << "it goes with the main window";
    // A dialog shown without the main window gets one of its own that hides itself.
    std::unique_ptr<TFormDate> own(sharedDatePicker());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parent(), nullptr);
}

TEST_F(MainWindowTest, DatePickerHidesOnRequestAndOnAClickOutside) {
    TFormAutoMain main(folder.database());
    main.show();
    // A plain Qt::Tool widget is put in the formDate slot, so that hiding shows through its
    // visibility.
    QWidget picker(nullptr, Qt::Tool);
    picker.setGeometry(200, 200, 100, 80);
    shellWindows().formDate = &picker;

    picker.show();
    // PostHidePicker hides the picker once posted events are delivered.
    PostHidePicker();
    settle();
    EXPECT_FALSE(picker.isVisible());

    picker.show();
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(picker.isVisible()) << "a click inside picks normally";

    // A click elsewhere closes the picker and goes no further.
    auto* homeLink = main.page()->findChild<QWidget*>(QStringLiteral("LinkVehicles"));
    // Press and release are sent separately, at a home link outside the picker.
    QTest::mousePress(homeLink, Qt::LeftButton);
    QTest::mouseRelease(homeLink, Qt::LeftButton);
    settle();
    EXPECT_FALSE(picker.isVisible());
    // The slot is cleared before the local widget is destroyed at the end of scope.
    shellWindows().formDate = nullptr;
    main.close();
}

// The first copy is minimized and the database given a wrong version. The second copy must refuse
// without reading the database, so its only message is the already-running notice, with the
// program's caption and no version warning.
TEST_F(MainWindowTest, SecondCopyIsRefusedAndBringsTheFirstForward) {
    TFormAutoMain first(folder.database());
    ASSERT_TRUE(first.startedAlone());
    first.showMinimized();
    folder.database().executeScript(
        QStringLiteral("UPDATE GENERIC SET StrProperty = '9' WHERE PropertyType = 5"));
    messages.clear();
    // The spy listens on the first copy's TSingleInstance for the request the second copy sends.
    QSignalSpy asked(first.findChild<TSingleInstance*>(QStringLiteral("SingleInstance")),
                     &TSingleInstance::activationRequested);
    {
        TFormAutoMain second(folder.database());
        EXPECT_FALSE(second.startedAlone());
    }
    ASSERT_EQ(messages.messages().size(), 1) << "no version warning: the database is not read";
    EXPECT_EQ(messages.messages().first().text, QStringLiteral("Application is already running."));
    EXPECT_EQ(messages.messages().first().caption, QStringLiteral("Mobrivex"));
    // The first copy hears the second's request in its own event loop.
    test::waitForSignal(asked);
    EXPECT_FALSE(first.isMinimized());
    EXPECT_TRUE(first.isVisible());
    first.close();
}

// No runtime folder and no cache folder of the user's: the lock lives beside
// the data folder, and a second start on it ends without opening it; where
// even that place cannot take the lock, no start runs, and the user reads why.
TEST_F(MainWindowTest, WithNoFolderOfTheUsersASecondStartDoesNotOpenTheDataFolder) {
    // plainFile is a regular file, so no cache folder can be made below it. The lock then goes
    // beside the data folder, as its path plus ".lock".
    QTemporaryDir scratch;
    const QString plainFile = QDir(scratch.path()).filePath(QStringLiteral("plain"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    const test::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", QString());
    // The cache folder would be made below a file: it cannot be.
    const test::ScopedEnvironment noCache("XDG_CACHE_HOME", plainFile);

    TFormAutoMain first(folder.database());
    ASSERT_TRUE(first.startedAlone());
    EXPECT_TRUE(QFileInfo(QDir::cleanPath(folder.path()) + QStringLiteral(".lock")).isFile());
    messages.clear();
    {
        // Opening::Later keeps the database closed until a start asks for it, so isOpen staying
        // false shows that the second start stopped before opening.
        Database data(folder.path(), Database::Access::ReadWrite, Database::Opening::Later);
        TFormAutoMain second(data);
        EXPECT_FALSE(second.startedAlone());
        EXPECT_FALSE(data.isOpen());
    }
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().text, QStringLiteral("Application is already running."));
    first.close();

    messages.clear();
    // A data folder below plainFile has nowhere to keep its lock. The start is refused with one
    // error naming the folder and the db.lock file it could not write.
    const QString unreachable = plainFile + QStringLiteral("/db/");
    Database elsewhere(unreachable, Database::Access::ReadWrite, Database::Opening::Later);
    TFormAutoMain refused(elsewhere);
    EXPECT_FALSE(refused.startedAlone());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Error);
    EXPECT_EQ(
        messages.messages().first().text,
        QStringLiteral("The program cannot make sure that it is the only copy using the data "
                       "folder %1, so it does not start: it cannot write the file %2 that keeps "
                       "other copies off, and it has no runtime folder of your own "
                       "(XDG_RUNTIME_DIR) or cache folder of your own to keep it in. Please make "
                       "the folder that holds %1 writable for you, then start the program again.")
            .arg(unreachable, plainFile + QStringLiteral("/db.lock")));
}

// The window icon offers exactly the sizes in ProgramIconSizes, in that order, and the application
// icon at 256 pixels equals the drawn Logo artwork.
TEST_F(MainWindowTest, EveryWindowShowsTheProgramsIconInEverySize) {
    TFormAutoMain main(folder.database());
    ASSERT_TRUE(main.startedAlone());
    QList<QSize> sizes;
    for (const int size : ProgramIconSizes)
        sizes << QSize(size, size);
    EXPECT_EQ(main.windowIcon().availableSizes(), sizes);
    EXPECT_EQ(QApplication::windowIcon().pixmap(256).toImage(),
              drawArtwork(Artwork::Logo, 256).toImage());
}

// A database the disk cannot read is told of once as such, and never after
// as damaged.
TEST_F(MainWindowTest, ADatabaseThatCannotBeReadIsToldOfOnceAndNeverAsDamaged) {
    // The connection is closed and the unreadable fault armed before the window is built.
    test::FaultyDisk disk;
    folder.database().close();
    disk.arm(test::Fault::Unreadable, 1);
    TFormAutoMain main(folder.database());
    ASSERT_TRUE(main.started());
    main.show();
    test::waitForExposed(&main);
    QApplication::processEvents();
    // The first message says the disk cannot read the file. That message must appear only once,
    // and no message may call the database damaged.
    const QStringList told = messages.texts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.first().contains(QStringLiteral(" cannot be read: the disk that holds it ")))
        << told.first().toStdString();
    EXPECT_EQ(told.filter(QStringLiteral("cannot be read")).size(), 1)
        << told.join('\n').toStdString();
    EXPECT_TRUE(told.filter(QStringLiteral("damaged")).isEmpty()) << told.join('\n').toStdString();
    main.close();
    disk.disarm();
}

// What the settings store meets is told once, as a message over the window:
// a settings file that cannot be read when the window opens (the program
// starts on the defaults, and the file stays as it is), and a save that
// fails as the window closes, before the program ends.
TEST_F(MainWindowTest, SettingsThatCannotBeReadOrSavedAreToldOnce) {
    // In the first case a folder sits at the settings path; it is told of when the window opens
    // and left in place. In the second, a path below a regular file fails to save with ENOTDIR as
    // the window closes. Each case ends with exactly one error.
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("a file"));
    QFile(plainFile).open(QIODevice::WriteOnly);
    struct Case {
        const char* what;
        QString path;
        bool toldAtStart;
        QString told;
    } cases[] = {
        {"a folder in the file's place", dir.filePath(QStringLiteral("settings.ini")), true,
         QStringLiteral("The settings file %1 cannot be read (it is a folder, not a regular file); "
                        "the program runs "
                        "with its default settings and leaves the file as it is.")
             .arg(dir.filePath(QStringLiteral("settings.ini")))},
        {"a file in the folder's place", plainFile + QStringLiteral("/settings.ini"), false,
         QStringLiteral("The settings could not be saved to the file %1 (%2); the file keeps "
                        "the settings it held.")
             .arg(plainFile + QStringLiteral("/settings.ini"), qt_error_string(ENOTDIR))},
    };
    // The first case's path is made a folder before any window reads it.
    QDir().mkpath(cases[0].path);
    // The store's own path is kept so it can be put back after the cases.
    const QString kitsOwn = SettingsStore::filePath();
    for (const Case& c : cases) {
        // The store is pointed at the case's path, and messages are cleared so that each count
        // covers one case.
        SettingsStore::setFilePath(c.path);
        messages.clear();
        {
            TFormAutoMain main(folder.database());
            main.show();
            settle();
            EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormAutoHome")) << c.what;
            EXPECT_EQ(messages.texts().size(), c.toldAtStart ? 1 : 0) << c.what;
            // Told as the window closes: the loop ends with it.
            main.close();
        }
        // After close the count is still one: no second message in the folder case, and the save
        // failure in the other.
        ASSERT_EQ(messages.messages().size(), 1) << c.what;
        EXPECT_EQ(messages.messages().first().kind, MsgKind::Error) << c.what;
        EXPECT_EQ(messages.texts().first(), c.told) << c.what;
    }
    // The folder case leaves the path as a folder.
    EXPECT_TRUE(QFileInfo(cases[0].path).isDir());
    SettingsStore::setFilePath(kitsOwn);
}
