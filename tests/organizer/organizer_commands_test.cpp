/*
 * Drives the main window with the organizer commands installed. Both e-mail menu actions must open
 * the to-do e-mail dialog. Navigating to each organizer page must show that page, and clicking its
 * picture or caption must open the page's own window. ModalDriver answers each modal dialog as it
 * appears, so the test does not block inside the dialog's loop. At the end the test checks that no
 * message was shown, then undoes the global hooks and page registrations.
 */
#include "modal_driver.h"
#include "organizer/ui/organizer_commands.h"
#include "platform/core/database.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/navigation_history.h"
#include "shell/ui/main_window.h"
#include "test_support.h"

#include "qt_print.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A click on the page's picture or caption opens its window; names the
// window that came up.
QString openFromPage(QWidget& page, const char* clicked, const char* window) {
    QString seen;
    ModalDriver driver;
    // The handler is registered before the click because the window runs modally inside
    // mouseClick.
    driver.then(QString::fromLatin1(window), [&seen](QDialog& dialog) {
        seen = dialog.objectName();
        dialog.close();
    });
    auto* label = page.findChild<QLabel*>(QString::fromLatin1(clicked));
    EXPECT_NE(label, nullptr) << clicked;
    if (label)
        QTest::mouseClick(label, Qt::LeftButton);
    // Stays empty if the expected window never came up.
    return seen;
}

TEST(OrganizerCommands, TheMainWindowMailsTheListAndOpensTheOrganizerPages) {
    QFile::remove(SettingsStore::filePath());
    TempDataFolder folder;
    MessageRecorder messages;
    InstallOrganizerCommands();
    {
        TFormAutoMain main(folder.database());
        // The rest of the test assumes this is the only running main window.
        ASSERT_TRUE(main.startedAlone());
        main.show();
        for (const char* name : {"MenuEmailToDoList", "MenuHomeEmail"}) {
            SCOPED_TRACE(name);
            QAction* email = main.findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_TRUE(email);
            EXPECT_TRUE(email->isEnabled());
            bool shown = false;
            ModalDriver driver;
            driver.then(QStringLiteral("DlgEMailTodoList"), [&shown](QDialog& dialog) {
                shown = true;
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cbClose")),
                                  Qt::LeftButton);
            });
            email->trigger();
            EXPECT_TRUE(shown);
        }
        PostNavigate(PageId::InternetResources);
        // PostNavigate only queues an event, so posted events are handled here before main.page()
        // is read.
        QApplication::sendPostedEvents();
        ASSERT_TRUE(main.page());
        EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormInternetInfoResources"));

        PostNavigate(PageId::ToDoList);
        QApplication::sendPostedEvents();
        ASSERT_TRUE(main.page());
        EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormToDoList"));
        EXPECT_EQ(openFromPage(*main.page(), "ImageToDoList", "TodoListForm"),
                  QStringLiteral("TodoListForm"));

        PostNavigate(PageId::AddressBook);
        QApplication::sendPostedEvents();
        ASSERT_TRUE(main.page());
        EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormAddrBook"));
        EXPECT_EQ(openFromPage(*main.page(), "LabelAddrBook", "DlgBizAddrBook"),
                  QStringLiteral("DlgBizAddrBook"));
        main.close();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // Clears the e-mail hook and the registered pages so later tests in the process start without
    // them.
    mainHooks().emailToDoList = nullptr;
    for (int page : {PageId::InternetResources, PageId::ToDoList, PageId::AddressBook})
        UnregisterPage(page);
}

} // namespace
