#include "modal_dialogs.h"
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
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

TEST(OrganizerCommands, TheMainWindowMailsTheListAndOpensTheResourcesPage) {
    QFile::remove(SettingsStore::filePath());
    TempDataFolder folder;
    MessageRecorder messages;
    InstallOrganizerCommands();
    {
        TFormAutoMain main(folder.database());
        ASSERT_TRUE(main.startedAlone());
        main.show();
        for (const char* name : {"MenuEmailToDoList", "MenuHomeEmail"}) {
            SCOPED_TRACE(name);
            QAction* email = main.findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_TRUE(email);
            EXPECT_TRUE(email->isEnabled());
            bool shown = false;
            whenModal(QStringLiteral("DlgEMailTodoList"), [&shown](QWidget* dialog) {
                shown = true;
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cbClose")),
                                  Qt::LeftButton);
            });
            email->trigger();
            EXPECT_TRUE(shown);
        }
        PostNavigate(PageId::InternetResources);
        QApplication::sendPostedEvents();
        ASSERT_TRUE(main.page());
        EXPECT_EQ(main.page()->objectName(), QStringLiteral("FormInternetInfoResources"));
        main.close();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    mainHooks().emailToDoList = nullptr;
    UnregisterPage(PageId::InternetResources);
}

} // namespace
