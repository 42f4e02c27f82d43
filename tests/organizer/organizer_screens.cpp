// Renders each dialog and page of the organizer over a small fixture database
// to PNG files, to look at them as a user would:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-test/tests/organizer_screens <folder>
#include "address_todo_screens.h"
#include "organizer/data/internet_resources.h"
#include "organizer/data/todo_mail.h"
#include "organizer/ui/add_url_dialog.h"
#include "organizer/ui/edit_url_dialog.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/email_progress_dialog.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/internet_resources_page.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/font_substitutes.h"
#include "sample_resources.h"
#include "screen_shots.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

using namespace mobrivex;
using mobrivex::test::SaveScreenShot;

namespace {

void addToDo(Database& db, const QDate& due, const QString& description, bool done) {
    LiveQuery q(db, QStringLiteral("TODO01"));
    q.append();
    q.field(QStringLiteral("Due")).setDateTime(QDateTime(due, QTime(0, 0)));
    q.field(QStringLiteral("Description")).setLines({description});
    q.field(QStringLiteral("Done")).setBoolean(done);
    q.post();
}

void fillFixture(Database& db) {
    db.emptyTable(QStringLiteral("TODO01"));
    addToDo(db, QDate(2025, 5, 1),
            QStringLiteral("Maint. due for Family car: Oil and filter change"), false);
    addToDo(db, QDate(2025, 6, 30), QStringLiteral("Renew the insurance policy of the camper"),
            true);
    addToDo(db, QDate(2025, 9, 15), QStringLiteral("Maint. due for Pick-up: Tyre rotation"), false);
    // The sample resource tree is saved as the internet resources table. A failed save is only
    // reported on stderr, and rendering carries on with whatever the table holds.
    test::SampleResources sample;
    if (!SaveTree(db, IIRTable, TreeRows(sample.root)))
        std::fprintf(stderr, "The sample resources could not be saved\n");
    WriteMailSettings({QStringLiteral("family@example.com"), QString(), QString(),
                       QStringLiteral("me@example.com"), QStringLiteral("mail.example.com")});
}

} // namespace

int main(int argc, char* argv[]) {
    // QApplication must exist before any widget or font work below.
    QApplication app(argc, argv);
    installFontSubstitutes();
    QApplication::setApplicationDisplayName(QStringLiteral("Mobrivex"));
    // Fixing the locale makes dates and numbers render the same on every machine.
    test::UseUsLocale();
    const QString folder = test::RenderFolder(argc, argv, "organizer_screens <output folder>");
    // RenderFolder yields an empty string when no usable output folder was given. The program then
    // exits with 2, telling a usage error apart from a failed shot, which returns 1.
    if (folder.isEmpty())
        return 2;
    const QDir out(folder);
    QTemporaryDir scratch;
    // Pointing the settings store into the temporary folder keeps the mail settings written by
    // fillFixture out of the user's own settings. The file is removed along with the folder.
    SettingsStore::setFilePath(QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));
    const QString data = scratch.path() + QStringLiteral("/db/");
    const QDir source(QStringLiteral(MOBRIVEX_SOURCE_DB_DIR));
    // A new database is built from the schema and rows scripts in the source tree, so every run
    // starts from the same data.
    Database::createFromScripts(data, {source.filePath(QStringLiteral("schema.sql")),
                                       source.filePath(QStringLiteral("rows.sql"))});
    Database db(data);
    fillFixture(db);

    // Each shot's result is folded in with &=, so one failed shot marks the run failed without
    // stopping the remaining shots.
    bool ok = true;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built.
        TDlgEMailTodoList dialog(db);
        ok &= SaveScreenShot(dialog, out, QStringLiteral("email_dialog"));
    }
    {
        TDlgEMProg progress;
        // A long status text shows how the progress dialog wraps a several-sentence failure
        // message.
        progress.ShowMailStatus(
            QStringLiteral("Cannot send email.  Service is currently not available from your SMTP "
                           "server, mail.example.com. Please make sure you have the correct SMTP "
                           "server name and try again later.  You may need to contact your "
                           "internet service provider if repeated attempts fail."),
            true, false);
        ok &= SaveScreenShot(progress, out, QStringLiteral("email_progress_dialog"));
    }
    {
        // A permanent refusal quoting the server's longest words.
        TDlgEMProg progress;
        // A much longer server reply shows how the dialog lays out a message near the longest it
        // is given.
        progress.ShowMailStatus(
            QStringLiteral("Cannot send email.  Please verify the correctness of the recipients "
                           "and try again.  The server's reply to the recipient address "
                           "\"you@example.com\": 550-5.1.1 The email account that you tried to "
                           "reach does not exist. Please try double-checking the recipient's "
                           "email address for typos or unnecessary spaces. 550 5.1.1 For more "
                           "information, go to 550 5.1.1 https://support.google.com/mail/?p=NoSuch"
                           "User d75a77b69052e-4b0aabc1234si123456qtb.100 - gsmtp 550 5.1.1 And "
                           "more words of the server, as many as a server may send before the "
                           "program cuts them, up to the last one shown ..."),
            true, false);
        ok &= SaveScreenShot(progress, out, QStringLiteral("email_progress_refused"));
    }
    {
        // The caption serves as both title arguments of SetTableAndTitles here.
        TDlgIIR dialog(db);
        const QString caption = QStringLiteral("Internet Vehicle Info Resources");
        dialog.SetTableAndTitles(IIRTable, caption, caption);
        ok &= SaveScreenShot(dialog, out, QStringLiteral("internet_resources_dialog"));
        // The resources dialog is shown before the child dialogs are rendered. Each child is built
        // with it as parent, and the Add URL dialog works on its tree.
        dialog.show();
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("TreeViewIIR"));
        TDlgAddURL add(*tree, &dialog);
        ok &= SaveScreenShot(add, out, QStringLiteral("add_url_dialog"));
        // A first argument of true renders the dialog for a web site with its description, address
        // and two-line note. The false case below renders it for a folder with no address.
        TDlgEditURL site(true, QStringLiteral("Dealer"),
                         QStringLiteral("http://dealer.example.com"),
                         {QStringLiteral("Opens at 9"), QStringLiteral("Ask for Sam")}, &dialog);
        ok &= SaveScreenShot(site, out, QStringLiteral("edit_url_dialog_site"));
        TDlgEditURL partsFolder(false, QStringLiteral("Parts"), QString(), {}, &dialog);
        ok &= SaveScreenShot(partsFolder, out, QStringLiteral("edit_url_dialog_folder"));
        // Rejecting closes the shown parent before its block ends.
        dialog.reject();
    }
    {
        TFormInternetInfoResources page(db);
        // A fixed size keeps the page's shot the same from run to run.
        page.resize(800, 540);
        ok &= SaveScreenShot(page, out, QStringLiteral("internet_resources_page"));
    }
    ok &= test::SaveAddressAndTodoScreens(db, out);
    // Exits with 0 only if every shot, including the address and to-do screens, was saved.
    return ok ? 0 : 1;
}
