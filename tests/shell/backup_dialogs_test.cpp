// The backup, restore, folder and progress windows as a person uses them.
#include "access_keys.h"
#include "modal_driver.h"
#include "platform/ui/field_length.h"
#include "platform/ui/message_dialogs.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/transfer_system.h"
#include "shell/backup/ui/backup_dialog.h"
#include "shell/backup/ui/directory_dialog.h"
#include "shell/backup/ui/restore_dialog.h"
#include "shell/data/program_state.h"
#include "shell/ui/about_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/progress_dialog.h"
#include "test_support.h"
#include "transfer_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Each test gets a fresh data folder holding one vehicle, Blue van, and program folders under a
// temporary root.
class BackupDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // rootDir and exeDir point into root and end with a slash; bin is created so exeDir names
        // a folder that exists.
        globals().rootDir = root.path() + QLatin1Char('/');
        globals().exeDir = globals().rootDir + QStringLiteral("bin/");
        QDir().mkpath(globals().exeDir);
        addVehicle(data.database(), QStringLiteral("Blue van"));
    }
    // Cleared so later tests do not see folders of a temporary directory that has been removed.
    void TearDown() override {
        globals().rootDir.clear();
        globals().exeDir.clear();
    }
    // Finds a child by object name. A missing child records a failure and returns null.
    template <typename T> static T* child(QWidget& form, const char* name) {
        T* found = form.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Clears the box and then types key by key, so the length limit and echo mode apply as they
    // would to a person typing.
    static void type(QWidget& form, const char* name, const QString& text) {
        auto* edit = child<QLineEdit>(form, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static void clickOk(QWidget& form) { child<QPushButton>(form, "OKBtn")->click(); }
    // A folder that is not made beforehand, ending with a slash.
    QString backupFolder() const { return root.path() + QStringLiteral("/backups/"); }

    TempDataFolder data;
    QTemporaryDir root;
    TransferSystem system;
    // Records each message box instead of showing it, and replies with the answer set through
    // answer().
    MessageRecorder messages;
};

} // namespace

TEST_F(BackupDialogsTest, BackupIntoAFolderThenRestoreIt) {
    TDlgNPBackup backup(data.database(), system);
    backup.show();
    EXPECT_EQ(backup.windowTitle(), QStringLiteral("Back Up Database"));
    // No password is the starting choice.
    EXPECT_TRUE(child<QRadioButton>(backup, "RBNoPasswd")->isChecked());
    type(backup, "EditStore", backupFolder());
    child<QRadioButton>(backup, "RBDiffPasswd")->click();
    type(backup, "EditPassword1", QStringLiteral("Van7"));
    type(backup, "EditPassword2", QStringLiteral("Van7"));
    clickOk(backup);
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("Database backup is completed.")}));
    EXPECT_EQ(backup.result(), QDialog::Accepted);
    // The backup writes Backup.log into the folder it was given.
    EXPECT_TRUE(QFileInfo::exists(backupFolder() + QStringLiteral("Backup.log")));

    // Added after the backup, so a correct restore must take it away again.
    addVehicle(data.database(), QStringLiteral("Red car"));
    messages.clear();
    TDlgNPRestore restore(data.database(), system);
    restore.show();
    EXPECT_EQ(restore.windowTitle(), QStringLiteral("Restore Database"));
    type(restore, "EditStore", backupFolder());
    // A wrong password is told of once, and the form stays.
    type(restore, "EditPassword1", QStringLiteral("Van8"));
    type(restore, "EditPassword2", QStringLiteral("Van8"));
    clickOk(restore);
    // Two messages: the restore question, then the password error.
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.texts().last(),
              QStringLiteral("The password you entered is not correct. Database restoration "
                             "failed."));
    EXPECT_TRUE(restore.isVisible());
    messages.clear();
    type(restore, "EditPassword1", QStringLiteral("Van7"));
    type(restore, "EditPassword2", QStringLiteral("Van7"));
    // The recorder's default reply lets the restore go on; a No reply is checked in
    // NoToTheRestoreQuestionKeepsTheForm.
    clickOk(restore);
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.messages().at(0).kind, MsgKind::Confirmation) << "a question's icon";
    EXPECT_EQ(messages.messages().at(1).text, QStringLiteral("Database restoration is completed."));
    EXPECT_EQ(restore.result(), QDialog::Accepted);
    // The program's connection sees the restored data.
    EXPECT_EQ(vehicleNames(data.database()), QStringList({QStringLiteral("Blue van")}));
}

TEST_F(BackupDialogsTest, FailedBackupKeepsTheFormOpenWithItsMessage) {
    TDlgNPBackup backup(data.database(), system);
    backup.show();
    type(backup, "EditStore", backupFolder());
    child<QRadioButton>(backup, "RBDiffPasswd")->click();
    // The different-password choice is taken, but both password boxes are empty.
    clickOk(backup);
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("Please enter the password for this backup.")}));
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Warning);
    EXPECT_TRUE(backup.isVisible());
    // The focus is moved to the first password box.
    EXPECT_EQ(backup.focusWidget(), child<QLineEdit>(backup, "EditPassword1"));

    messages.clear();
    // The hyphen is neither a letter nor a digit, so two messages follow.
    type(backup, "EditPassword1", QStringLiteral("ab-c"));
    type(backup, "EditPassword2", QStringLiteral("ab-c"));
    clickOk(backup);
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("Illegal character in password."),
                           QStringLiteral("Illegal password! Alphabets and numerals only! "
                                          "Maximum 10 characters!")}));
    EXPECT_TRUE(backup.isVisible());
    // The password is refused before anything is copied, so the folder is never created.
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
}

TEST_F(BackupDialogsTest, CurrentPasswordIsOfferedOnlyWhenOneWasSet) {
    {
        TDlgNPBackup backup(data.database(), system);
        // Before any backup password is stored, the same-password choice is hidden.
        EXPECT_TRUE(child<QRadioButton>(backup, "RBSamePasswd")->isHidden());
    }
    ASSERT_TRUE(StoreBackupPassword(data.database(), QStringLiteral("Van7")).ok());
    TDlgNPBackup backup(data.database(), system);
    EXPECT_FALSE(child<QRadioButton>(backup, "RBSamePasswd")->isHidden());
}

// Enter in the folder box presses OK, also after the focus has been on the buttons.
TEST_F(BackupDialogsTest, EnterInTheFolderBoxPressesOkAfterTabbingOverTheButtons) {
    Database& db = data.database();
    expectDefaultsAfterTabbing({
        {[&] { return std::make_unique<TDlgNPBackup>(db, system); }, "EditStore", "OKBtn"},
        {[&] { return std::make_unique<TDlgNPRestore>(db, system); }, "EditStore", "OKBtn"},
    });
}

TEST_F(BackupDialogsTest, PasswordBoxesTakeTenCharactersForADifferentPasswordOnly) {
    ASSERT_TRUE(StoreBackupPassword(data.database(), QStringLiteral("Van7")).ok());
    TDlgNPBackup backup(data.database(), system);
    auto* first = child<QLineEdit>(backup, "EditPassword1");
    // With a stored password, the first box stays disabled until the different-password choice is
    // taken.
    EXPECT_FALSE(first->isEnabled());
    child<QRadioButton>(backup, "RBSamePasswd")->click();
    EXPECT_FALSE(first->isEnabled());
    child<QRadioButton>(backup, "RBDiffPasswd")->click();
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(backup, "RBNoPasswd")->isChecked());
    // 13 characters are typed and 10 are kept.
    type(backup, "EditPassword1", QStringLiteral("abcdefghijKLM"));
    EXPECT_EQ(first->text(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(first->echoMode(), QLineEdit::Password);
    // The echo mode shows one asterisk for each character.
    EXPECT_EQ(first->displayText(), QStringLiteral("**********"));
    TDlgNPRestore restore(data.database(), system);
    // The restore form's box takes 10 characters too.
    EXPECT_EQ(fieldLength(child<QLineEdit>(restore, "EditPassword2")), 10);
    type(restore, "EditPassword2", QStringLiteral("Van7"));
    EXPECT_EQ(child<QLineEdit>(restore, "EditPassword2")->displayText(), QStringLiteral("****"));
    EXPECT_TRUE(child<QPushButton>(restore, "OKBtn")->isDefault());
    EXPECT_TRUE(child<QPushButton>(backup, "OKBtn")->isDefault());
}

TEST_F(BackupDialogsTest, NoToTheRestoreQuestionKeepsTheForm) {
    ASSERT_TRUE(StoreBackupPassword(data.database(), QStringLiteral("Van7")).ok());
    TDlgNPRestore restore(data.database(), system);
    restore.show();
    type(restore, "EditStore", backupFolder());
    // No backup exists in this folder, yet the only message is the question: after No, nothing is
    // read and nothing changes.
    messages.answer(MsgReply::No);
    clickOk(restore);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(restore.isVisible());
    EXPECT_EQ(vehicleNames(data.database()).size(), 1);
}

TEST_F(BackupDialogsTest, BrowsePutsTheChosenFolderInTheBox) {
    QDir().mkpath(backupFolder() + QStringLiteral("weekly"));
    TDlgNPBackup backup(data.database(), system);
    backup.show();
    type(backup, "EditStore", backupFolder() + QStringLiteral("weekly"));
    QString shownFolder;
    // singleShot(0) runs once the picker's modal loop is turning, because the Browse click does
    // not return until the picker closes.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TDlgDirectory*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select a Directory"));
        // The picker opens on the folder typed in the box, as a canonical path ending with a
        // slash.
        shownFolder = picker->Directory();
        // Up one folder, then OK.
        auto* tree = picker->findChild<QTreeWidget*>(QStringLiteral("DirectoryListBox"));
        // The parent of the current item is the backups folder.
        tree->setCurrentItem(tree->currentItem()->parent());
        picker->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    child<QPushButton>(backup, "BrowseBtn")->click();
    EXPECT_EQ(shownFolder, CanonicalPath(backupFolder() + QStringLiteral("weekly")) + "/");
    // OK writes the chosen folder back into the box.
    EXPECT_EQ(child<QLineEdit>(backup, "EditStore")->text(), CanonicalPath(backupFolder()) + "/");
}

TEST_F(BackupDialogsTest, PickerOpensOnTheNearestFolderThatExists) {
    QDir().mkpath(backupFolder() + QStringLiteral("a/b"));
    TDlgDirectory picker;
    // Path parts that do not exist are dropped until a folder that exists is reached.
    picker.SetDirectory(backupFolder() + QStringLiteral("a/b/not/yet"));
    EXPECT_EQ(picker.Directory(), CanonicalPath(backupFolder() + QStringLiteral("a/b")) + "/");
    EXPECT_TRUE(DriveFolders().contains(QStringLiteral("/")));
}

TEST_F(BackupDialogsTest, ProgressShowsItsLabelAndPercent) {
    // Set for this test and cleared at its end; only EXPECT checks come between, so the reset
    // always runs.
    globals().startupComplete = true;
    TDlgProgress progress;
    progress.SetLabel(QStringLiteral("Copying files ..."));
    // 150 is held at 100.
    progress.SetPercent(150);
    progress.show();
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(child<QLabel>(progress, "Lb")->text(), QStringLiteral("Copying files ..."));
    EXPECT_EQ(progress.Percent(), 100);
    const QRect screen = progress.screen()->availableGeometry();
    // Centred horizontally on the screen's available area, to within 2 pixels.
    EXPECT_LE(std::abs(progress.geometry().center().x() - screen.center().x()), 2);
    globals().startupComplete = false;
}

TEST_F(BackupDialogsTest, TabGoesDownTheFormInOrder) {
    // Walks the focus chain from the folder box for at most 20 steps, stopping when it reaches a
    // widget already listed; only widgets that take Tab focus count.
    auto tabOrder = [](QWidget& form) {
        QStringList names;
        QWidget* w = form.findChild<QLineEdit*>(QStringLiteral("EditStore"));
        for (int i = 0; i < 20 && w && !names.contains(w->objectName()); ++i) {
            if (w->focusPolicy() & Qt::TabFocus)
                names << w->objectName();
            w = w->nextInFocusChain();
        }
        // Unnamed widgets that take Tab focus are dropped.
        names.removeAll(QString());
        return names;
    };
    TDlgNPBackup backup(data.database(), system);
    EXPECT_EQ(tabOrder(backup),
              QStringList({"EditStore", "BrowseBtn", "RBNoPasswd", "RBSamePasswd", "RBDiffPasswd",
                           "EditPassword1", "EditPassword2", "OKBtn", "CancelBtn"}));
    TDlgNPRestore restore(data.database(), system);
    // The restore form has no password choices.
    EXPECT_EQ(tabOrder(restore), QStringList({"EditStore", "BrowseBtn", "EditPassword1",
                                              "EditPassword2", "OKBtn", "CancelBtn"}));
}

TEST_F(BackupDialogsTest, EveryFormShowsItsTextsAsWritten) {
    // Every caption a form shows: labels, buttons and group titles.
    auto texts = [](QWidget& form) {
        // The title plus every label, button and group text, sorted so widget order does not
        // matter.
        QStringList found{form.windowTitle()};
        for (const QLabel* label : form.findChildren<QLabel*>())
            found << label->text();
        for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
            found << button->text();
        for (const QGroupBox* group : form.findChildren<QGroupBox*>())
            found << group->title();
        found.sort();
        return found;
    };
    TDlgNPBackup backup(data.database(), system);
    TDlgNPRestore restore(data.database(), system);
    TDlgDirectory picker;
    TDlgProgress progress;
    struct Case {
        QWidget* form;
        QStringList texts;
    } cases[] = {
        {&backup,
         {"Back Up Database", "Directory to store database backup :", "Browse ...",
          "Password protection for the backup", "  Don't need password",
          "  Use the current password",
          "  Use a different password :", "&Enter password :", "&Retype password :",
          "You must remember the password in case you\nneed to restore the backup.",
          "For security reason, please keep the password\nand the backup disk in different "
          "places.",
          "&OK", "&Cancel"}},
        {&restore,
         {"Restore Database", "Restore database from :", "Browse ...",
          "Please enter the password for the above data set",
          "&Enter password :", "&Retype password :", "OK", "Cancel"}},
        {&picker, {"Select a Directory", "Dri&ves:", "&Folders:", "OK", "Cancel"}},
        {&progress, {"Progress", ""}},
    };
    for (Case& c : cases) {
        c.texts.sort();
        EXPECT_EQ(texts(*c.form), c.texts) << c.form->objectName().toStdString();
    }
}

// Each access key of a shell window reaches one control, and each key of a
// menu one command.
TEST_F(BackupDialogsTest, EachKeyOfAWindowOrMenuReachesOneControl) {
    Database& db = data.database();
    expectUniqueAccessKeys({
        opening<TDlgNPBackup>(db, system),
        opening<TDlgNPRestore>(db, system),
        opening<TDlgDirectory>(),
        opening<TDlgProgress>(),
        opening<TDlgAbout>(),
        opening<TFormAutoMain>(db),
    });
    // No form showed a message while being opened.
    EXPECT_EQ(messages.texts(), QStringList());
}

// Every long step of a backup and a restore (the copies, the checks, the
// derivation of the password's digest) runs while the progress window shows
// and the windows keep answering: a timer of the window's thread ticks at
// every turn of its event loop meanwhile and finds the progress window up,
// through the restore's check of the password.
TEST_F(BackupDialogsTest, ProgressShowsThroughEveryLongStepAndTheWindowsAnswer) {
    QStringList seen; // the progress window's label at each tick, "" when none showed
    QTimer tick;
    // An interval of 0 fires at each turn of the event loop. clickOk returns only after the work
    // is done, so every tick comes from loops that run during it.
    tick.setInterval(0);
    // Looks through all top-level windows for a visible progress window and records its label.
    QObject::connect(&tick, &QTimer::timeout, [&seen] {
        QString label;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TDlgProgress*>(window) && window->isVisible())
                label = window->findChild<QLabel*>(QStringLiteral("Lb"))->text();
        }
        seen << label;
    });
    TDlgNPBackup backup(data.database(), system);
    backup.show();
    type(backup, "EditStore", backupFolder());
    child<QRadioButton>(backup, "RBDiffPasswd")->click();
    type(backup, "EditPassword1", QStringLiteral("Van7"));
    type(backup, "EditPassword2", QStringLiteral("Van7"));
    // Started just before OK and stopped right after it, so every tick falls inside the backup.
    tick.start();
    clickOk(backup);
    tick.stop();
    ASSERT_EQ(backup.result(), QDialog::Accepted);
    EXPECT_FALSE(seen.isEmpty()) << "the window answered while the backup ran";
    // Every tick saw the progress window with the copying label.
    EXPECT_EQ(seen.count(QStringLiteral("Copying files ...")), seen.size())
        << seen.join(u'|').toStdString();

    seen.clear();
    TDlgNPRestore restore(data.database(), system);
    restore.show();
    type(restore, "EditStore", backupFolder());
    type(restore, "EditPassword1", QStringLiteral("Van7"));
    type(restore, "EditPassword2", QStringLiteral("Van7"));
    tick.start();
    clickOk(restore);
    tick.stop();
    ASSERT_EQ(restore.result(), QDialog::Accepted) << messages.texts().join(u'|').toStdString();
    // At least one tick fell during the password check, and no tick found the progress window
    // missing.
    EXPECT_GT(seen.count(QStringLiteral("Checking the backup ...")), 0)
        << "the window answered while the password was checked";
    EXPECT_EQ(seen.count(QString()), 0) << "the progress window showed at every tick";
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Database restoration is completed."));
}

// A backup whose log, sum or a file of it is a named pipe with no writer:
// the restore form's OK comes back at once with the file named (the open of
// a pipe never waits, so this cannot hang), the form stays, and Cancel
// closes it.
TEST_F(BackupDialogsTest, APipeInTheBackupIsRefusedAndTheFormAnswers) {
    // An extra file in the data folder, so the backup set holds one more file besides the log, the
    // sum and the database.
    writeFile(data.path() + QStringLiteral("help.rtf"), "{\\rtf1 Help}");
    {
        TDlgNPBackup backup(data.database(), system);
        backup.show();
        type(backup, "EditStore", backupFolder());
        clickOk(backup);
        ASSERT_EQ(backup.result(), QDialog::Accepted);
    }
    // Snapshots: the set is rewritten for each case, and the data folder is compared after each
    // case.
    const QMap<QString, QByteArray> set = filesOf(backupFolder());
    const QMap<QString, QByteArray> dataBefore = filesOf(data.path());
    // %1 takes the name of the file replaced by a pipe.
    const QString refused = QStringLiteral("The file %1 in ") + backupFolder() +
                            QStringLiteral(" is a named pipe, not a regular file, so it is not "
                                           "read.");
    const struct {
        QString file;
        QString message;
    } cases[] = {
        // Read while the progress window shows, off the form's thread.
        {QStringLiteral("help.rtf"),
         QStringLiteral("Failed to restore database! ") + refused.arg("help.rtf")},
        // Read on the form's thread.
        {QStringLiteral("Backup.log"),
         QStringLiteral("Failed to restore database. ") + refused.arg("Backup.log")},
        {QStringLiteral("Backup.sum"),
         QStringLiteral("Failed to restore database. ") + refused.arg("Backup.sum")},
        {Database::fileName(), QStringLiteral("Failed to restore database. ") +
                                   refused.arg(Database::fileName()) +
                                   QStringLiteral(" Your current database has not been changed.")},
    };
    for (const auto& c : cases) {
        // Rewrites every file of the set, undoing the pipe left by the case before.
        for (auto [name, bytes] : set.asKeyValueRange())
            writeFile(backupFolder() + name, bytes);
        QFile::remove(backupFolder() + c.file);
        // A FIFO readable and writable by the owner only takes the file's place; mkfifo returns 0
        // on success.
        ASSERT_EQ(::mkfifo(QFile::encodeName(backupFolder() + c.file), 0600), 0);
        messages.clear();
        TDlgNPRestore restore(data.database(), system);
        restore.show();
        type(restore, "EditStore", backupFolder());
        clickOk(restore);
        // value(1) is the second message, after the question. If that message is missing, value
        // gives an empty string and the check fails instead of throwing.
        EXPECT_EQ(messages.texts().value(1).toStdString(), c.message.toStdString());
        EXPECT_TRUE(restore.isVisible()) << c.file.toStdString();
        // Cancel still closes the form, and the result is Rejected.
        child<QPushButton>(restore, "CancelBtn")->click();
        EXPECT_FALSE(restore.isVisible()) << c.file.toStdString();
        EXPECT_EQ(restore.result(), QDialog::Rejected);
        // The data folder's bytes are unchanged by the refused restore.
        EXPECT_EQ(filesOf(data.path()), dataBefore) << c.file.toStdString();
        // The pipe is removed so the next case starts from the full set.
        QFile::remove(backupFolder() + c.file);
    }
}
