// Backing up: the password choices, the target checks in order, the copy
// into a folder and onto a set of removable disks, and a set that is never
// replaced by a worse one.
#include "fault_sweep.h"
#include "faulty_disk.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/backup_run.h"
#include "shell/backup/data/pending_set.h"
#include "shell/backup/data/restore_run.h"
#include "shell/backup/data/restore_swap.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// A successful run ends with this message; the dialogue records each message with its kind in
// front, as in the progress and warn messages checked below.
const QString Completed = QStringLiteral("inform: Database backup is completed.");
// Failures found while copying (another program's write, a damaged database, a full disk) begin
// with this sentence, and the cause and the state of the target are appended after it.
const QString Failed = QStringLiteral("Failed to backup database.");

// Each test gets its own program folders, scripted dialogue and fault-injecting system; every run
// is built from these three, so a test steers a run only through their fields.
class BackupRunTest : public ::testing::Test {
protected:
    // The context is rebuilt on every call, so fault settings changed on system between two runs
    // apply to the next one.
    Result<> run(const BackupRequest& request) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunBackup(context, request);
    }
    // By default the backup carries the current password and both boxes are empty; the
    // PasswordChoices test shows the boxes matter only for the Different choice.
    Result<> runInto(const QString& target,
                     BackupPasswordChoice password = BackupPasswordChoice::Current,
                     const QString& p1 = QString(), const QString& p2 = QString()) {
        return run({target, password, p1, p2});
    }
    // Reads row 1 of the backup password property in the live database; a missing row reads as an
    // empty string, while a failed read stops at value().
    QString storedPassword() {
        return ReadGenericStringById(program.db(), BackupPasswordProperty, 1)
            .value()
            .value_or(QString());
    }
    // The password row of the database that a backup folder holds.
    static QString backupPassword(const QString& folder) {
        // Opened read-only so that checking a backup does not change the files being compared.
        Database copy(folder, Database::Access::ReadOnly);
        return ReadGenericStringById(copy, BackupPasswordProperty, 1).value().value_or(QString());
    }
    // Ends in a slash so callers can append a folder name directly.
    QString backups() const { return program.root() + QStringLiteral("backups/"); }
    // A good set in the folder, made before the data folder changes.
    QMap<QString, QByteArray> goodSetIn(const QString& target) {
        // The backup uses the current password; the vehicle added afterwards makes the live
        // records differ from the set, and clearing the messages leaves only the next run's
        // messages to check.
        EXPECT_TRUE(runInto(target).ok());
        addVehicle(program.db(), QStringLiteral("Bought since"));
        dialogue.messages.clear();
        return filesOf(target);
    }
    // Nothing of a failed run is left in the target: the previous set as it was.
    static void expectAsItWas(const QString& target, const QMap<QString, QByteArray>& previous,
                              const std::string& what) {
        // Byte for byte the same files, no pending folder beside them, and the whole set still
        // complete; wholeSetFiles leaves out Backup.log and Backup.sum, so a set of mobrivex.db,
        // help.rtf, the log and the sum gives 4 - 2 = 2.
        EXPECT_EQ(filesOf(target), previous) << what;
        EXPECT_FALSE(QFileInfo::exists(PendingFolderOf(target))) << what;
        EXPECT_EQ(wholeSetFiles(target).size(), previous.size() - 2) << what << ": still whole";
    }

    // The program root with its data, exe and temporary folders, and the live database opened from
    // the data folder.
    ProgramFolders program;
    // Records every message, the last percent of progress and whether a progress window is still
    // shown.
    ScriptedDialogue dialogue;
    // Sets the disk the run sees (its folder, whether it is removable, whether a disk is in, its
    // free bytes) and the write or step at which a fault is raised.
    FaultySystem system;
};

} // namespace

// A plain folder target: the run copies both data files, writes a log listing them under group 1
// and a sum covering them, reports progress up to 100, and closes the progress window.
TEST_F(BackupRunTest, CopiesEveryFileOfTheDataFolderWithItsLogAndSum) {
    const Result<> done = runInto(backups() + QStringLiteral("monday"));
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    const QString target = backups() + QStringLiteral("monday/");
    QMap<QString, QByteArray> copied = filesOf(target);
    // take() removes the log and the sum, so what remains can be compared with the data folder
    // itself.
    EXPECT_EQ(copied.take(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\n"));
    const Result<BackupSum> sum = ParseBackupSum(copied.take(QStringLiteral("Backup.sum")));
    ASSERT_TRUE(sum.ok());
    // QMap keeps its keys sorted, so help.rtf comes first here even though the log lists the
    // database first.
    EXPECT_EQ(sum.value().files.keys(), QStringList({"help.rtf", "mobrivex.db"}));
    EXPECT_EQ(copied.keys(), program.dataFiles().keys());
    EXPECT_EQ(copied.value(QStringLiteral("help.rtf")),
              program.dataFiles().value(QStringLiteral("help.rtf")));
    // The database is copied through the engine: the same tables, in a file
    // of its own.
    EXPECT_EQ(tablesIn(target), dumpTables(program.db()));
    // The whole set is exactly the copied data files without the log and the sum.
    EXPECT_EQ(wholeSetFiles(target), copied);
    EXPECT_EQ(dialogue.messages,
              QStringList({QStringLiteral("progress: Copying files ..."), Completed}));
    EXPECT_FALSE(dialogue.progressShown);
    EXPECT_EQ(dialogue.percents.last(), 100);
    // The live database is open again after the copy and still answers reads.
    EXPECT_TRUE(program.db().isOpen());
    EXPECT_EQ(ReadGenericString(program.db()).value(), QStringLiteral("1"));
}

// Stale files already in the target are overwritten: the fake database text becomes a real copy,
// and the one-file log is replaced by the full one.
TEST_F(BackupRunTest, IntoAFolderHoldingABackupReplacesItsFiles) {
    const QString target = backups() + QStringLiteral("weekly/");
    QDir().mkpath(target);
    writeFile(target + QStringLiteral("mobrivex.db"), QByteArray("last week's database"));
    writeFile(target + QStringLiteral("Backup.log"), QByteArray("group 1\nmobrivex.db\n"));
    ASSERT_TRUE(runInto(target).ok());
    EXPECT_EQ(tablesIn(target), dumpTables(program.db()));
    EXPECT_EQ(filesOf(target).value(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\n"));
}

// Every target below is refused with its own message before the first dialogue message, before any
// folder is made and without touching the data folder.
TEST_F(BackupRunTest, TargetChecksStopBeforeAnythingIsCopied) {
    const QString data = program.folders().dataDir;
    const QString exe = program.folders().exeDir;
    // The link makes the path link-to-data/old resolve into the data folder, so the check has to
    // follow links and not just compare text.
    QFile::link(data, program.root() + QStringLiteral("link-to-data"));
    // Shared ending of the three refusals of names the restore uses for its own temporary files.
    const QString restoreOwn = QStringLiteral(": the restoration of the database keeps its "
                                              "temporary files there.");
    // A relative path and a drive-letter path both fail the full-path check; exe + "new/../sub" is
    // refused only once its ".." is resolved into the exe folder.
    struct Case {
        QString target;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Please specify a correct full path to back up the database.")},
        {QStringLiteral("backups"),
         QStringLiteral("Please specify a correct full path to back up the database.")},
        {QStringLiteral("c:\\backup"),
         QStringLiteral("Please specify a correct full path to back up the database.")},
        {exe, QStringLiteral("You cannot use the executable directory or its subdirectory to "
                             "back up database.")},
        {exe + QStringLiteral("new/../sub"),
         QStringLiteral("You cannot use the executable directory or its subdirectory to back "
                        "up database.")},
        {QStringLiteral("/"), QStringLiteral("Please do not use the hard drive's root directory "
                                             "to back up your database.")},
        {data, QStringLiteral("You cannot use a directory under ") + data +
                   QStringLiteral(" to make backup.")},
        {data + QStringLiteral("old"), QStringLiteral("You cannot use a directory under ") + data +
                                           QStringLiteral(" to make backup.")},
        {program.root() + QStringLiteral("link-to-data/old"),
         QStringLiteral("You cannot use a directory under ") + data +
             QStringLiteral(" to make backup.")},
        // A restore and the next start remove what these hold.
        {program.root() + QStringLiteral("TmpDB-staging"),
         QStringLiteral("You cannot use ") + program.root() + QStringLiteral("TmpDB-staging") +
             QStringLiteral(" to make backup") + restoreOwn},
        {program.root() + QStringLiteral("TmpDB3/weekly"),
         QStringLiteral("You cannot use ") + program.root() + QStringLiteral("TmpDB3/weekly") +
             QStringLiteral(" to make backup") + restoreOwn},
        {program.root() + QStringLiteral("TmpDB.state"),
         QStringLiteral("You cannot use ") + program.root() + QStringLiteral("TmpDB.state") +
             QStringLiteral(" to make backup") + restoreOwn},
    };
    // Taken before the loop so the data folder can be shown unchanged after all twelve refusals.
    const auto before = program.dataFiles();
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const Result<> done = runInto(c.target);
        ASSERT_FALSE(done.ok()) << c.target.toStdString();
        EXPECT_EQ(done.failure().text, c.message) << c.target.toStdString();
        // No message at all means even the progress message was never shown.
        EXPECT_TRUE(dialogue.messages.isEmpty()) << c.target.toStdString();
    }
    // The refused target under the data folder was not created.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("old")));
    // No temporary folders of a restore or backup were left in the program root.
    EXPECT_EQ(program.tmpFolders(), QStringList());
    EXPECT_EQ(program.dataFiles(), before);
}

// A plain file where a folder is needed makes the folder impossible to create, and the failure
// names the full target.
TEST_F(BackupRunTest, AFolderThatCannotBeMadeIsNamed) {
    writeFile(program.root() + QStringLiteral("plainfile"), "x");
    const QString target = program.root() + QStringLiteral("plainfile/backup");
    const Result<> done = runInto(target);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Cannot create directory ") + target + QStringLiteral("."));
}

// None ignores the boxes, Current carries the stored password, and Different needs two equal,
// non-empty boxes of letters and digits only, at most 10 long; a hyphen also gives a warning
// first, while eleven letters do not.
TEST_F(BackupRunTest, PasswordChoices) {
    const QString illegal =
        QStringLiteral("Illegal password! Alphabets and numerals only! Maximum 10 characters!");
    struct Case {
        const char* what;
        BackupPasswordChoice choice;
        const char* p1;
        const char* p2;
        QStringList lead;           // messages before the last one
        QString failure;            // "" when the backup is made
        const char* backupPassword; // what the backup answers to
    } cases[] = {
        {"no password", BackupPasswordChoice::None, "x", "y", {}, {}, ""},
        {"the current one", BackupPasswordChoice::Current, "", "", {}, {}, "Current1"},
        {"a different one", BackupPasswordChoice::Different, "New2", "New2", {}, {}, "New2"},
        {"an empty box",
         BackupPasswordChoice::Different,
         "",
         "",
         {},
         QStringLiteral("Please enter the password for this backup."),
         nullptr},
        {"two different boxes",
         BackupPasswordChoice::Different,
         "abc",
         "abd",
         {},
         QStringLiteral("Please type the same passwords for both boxes."),
         nullptr},
        {"a hyphen",
         BackupPasswordChoice::Different,
         "ab-c",
         "ab-c",
         {QStringLiteral("warn: Illegal character in password.")},
         illegal,
         nullptr},
        {"eleven letters",
         BackupPasswordChoice::Different,
         "abcdefghijk",
         "abcdefghijk",
         {},
         illegal,
         nullptr},
    };
    // Stored first so the Current case has a password to carry and every case can be checked
    // against it.
    ASSERT_TRUE(StoreBackupPassword(program.db(), QStringLiteral("Current1")).ok());
    // Kept as the row reads after storing, which is then compared after every case.
    const QString current = storedPassword();
    int n = 0;
    for (const Case& c : cases) {
        dialogue.messages.clear();
        // Each case writes into its own numbered folder, so folder 1 belongs to the no-password
        // case.
        const QString target = backups() + QString::number(++n);
        const Result<> done =
            run({target, c.choice, QString::fromUtf8(c.p1), QString::fromUtf8(c.p2)});
        EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
        if (!done.ok()) {
            EXPECT_EQ(done.failure().text, c.failure) << c.what;
            EXPECT_EQ(dialogue.messages, c.lead) << c.what;
            // A refused password stops the run before the target folder is made.
            EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
        } else {
            // Compares the case's plain password with the row in the backup's own database; this
            // is read only for cases that succeed, so the failing cases' nullptr is never used.
            EXPECT_TRUE(
                BackupPasswordMatches(QString::fromUtf8(c.backupPassword), backupPassword(target)))
                << c.what;
        }
        // The database keeps its own password whatever the backup carried.
        EXPECT_EQ(storedPassword(), current) << c.what;
    }
    // No password costs nothing to check.
    EXPECT_TRUE(IsQuickNoPasswordDigest(backupPassword(backups() + QStringLiteral("1"))));
}

// Another connection locks the data folder's database while the backup runs; the short busy
// timeout keeps the wait in the failing case brief.
TEST_F(BackupRunTest, AnotherProgramsWriteIsWaitedForAndNamed) {
    program.db().setBusyTimeout(20);
    const QString data = program.folders().dataDir;
    struct Case {
        const char* what;
        // In SQLite, BEGIN IMMEDIATE takes a reserved lock that still lets others read, while
        // exclusive locking mode with BEGIN EXCLUSIVE shuts out readers until it ends.
        const char* lock; // what the other program holds
        QString failure;  // "" when the backup is made
    } cases[] = {
        // A program about to write does not keep the copy from reading.
        {"a write lock", "BEGIN IMMEDIATE", {}},
        // One in the middle of writing does, and is named.
        {"a write under way", "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE",
         Failed + QStringLiteral(" The database in ") + data +
             QStringLiteral(" is in use by another program.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString target = backups() + QString::number(++n);
        {
            Database other(data);
            other.executeScript(QString::fromUtf8(c.lock));
            const Result<> done = runInto(target);
            EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
            if (!done.ok()) {
                EXPECT_EQ(done.failure().text, c.failure) << c.what;
                EXPECT_EQ(done.failure().kind, FailureKind::InUse) << c.what;
            }
            // Releases the lock so the next case and the fixture's own database start unlocked.
            other.executeScript(QStringLiteral("ROLLBACK"));
        }
        // Neither the successful run nor the refused one leaves a pending folder beside the
        // target.
        EXPECT_FALSE(QFileInfo::exists(PendingFolderOf(target))) << c.what;
    }
}

TEST_F(BackupRunTest, MissingPasswordRowStopsAtOnce) {
    // Deletes the password row; 102 is the same property that the kill test strips as the password
    // row.
    program.db().executeScript(QStringLiteral("DELETE FROM GENERIC WHERE PropertyType = 102"));
    // With no password chosen, the run still has to read the original row and fails on its
    // absence.
    const Result<> done = runInto(backups(), BackupPasswordChoice::None);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text, QStringLiteral("Cannot get original password from database. "
                                                  "Your database may be corrupted."));
    // "Use the current password" reads nothing.
    EXPECT_TRUE(runInto(backups(), BackupPasswordChoice::Current).ok());
}

// A fixed disk of 1000 free bytes holds the target's parent, too little for the data folder, so
// the run stops on the space check.
TEST_F(BackupRunTest, NotEnoughRoomInTheFolder) {
    const QString target = backups();
    QDir().mkpath(target);
    // The disk is the target's parent folder, so the today folder lies on it.
    system.diskFolder = backups();
    system.diskRemovable = false;
    system.diskBytes = 1000;
    const Result<> done = runInto(target + QStringLiteral("today"));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Your disk does not have enough space for backing up your database."));
    // The target holds no files after the refusal.
    EXPECT_TRUE(filesOf(target + QStringLiteral("today")).isEmpty());
}

// A removable drive with no disk in it is refused before the drive's folder is ever made.
TEST_F(BackupRunTest, ARemovableDriveWithoutADisk) {
    const QString drive = program.root() + QStringLiteral("media/STICK/");
    system.diskFolder = drive;
    system.diskIn = false;
    const Result<> done = runInto(drive + QStringLiteral("backup"));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text, QStringLiteral("Please make sure there is an empty disk in the "
                                                  "floppy drive and it is formatted."));
    // Nothing was made where the disk should be.
    EXPECT_FALSE(QFileInfo::exists(drive));
}

// With the whole program root on a removable disk of 1 << 30 free bytes, the exe and data folders
// are still refused, and before the prompt asking for a disk.
TEST_F(BackupRunTest, ProgramOnARemovableMediumKeepsItsFoldersOutOfTheBackup) {
    system.diskFolder = program.root();
    system.diskBytes = 1 << 30;
    const QString data = program.folders().dataDir;
    const QString exe = program.folders().exeDir;
    struct Case {
        QString target;
        QString message;
    } cases[] = {
        {exe + QStringLiteral("backup"),
         QStringLiteral("You cannot use the executable directory or its subdirectory to back up "
                        "database.")},
        {data, QStringLiteral("You cannot use a directory under ") + data +
                   QStringLiteral(" to make backup.")},
    };
    // The data folder must be untouched by both refusals.
    const auto before = program.dataFiles();
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const Result<> done = runInto(c.target);
        ASSERT_FALSE(done.ok()) << c.target.toStdString();
        EXPECT_EQ(done.failure().text, c.message) << c.target.toStdString();
        // Refused before the person is asked for a disk.
        EXPECT_TRUE(dialogue.messages.isEmpty()) << c.target.toStdString();
    }
    // The refused exe target was not created.
    EXPECT_FALSE(QFileInfo::exists(exe + QStringLiteral("backup")));
    EXPECT_EQ(program.dataFiles(), before);
    // Elsewhere on the medium it backs up.
    EXPECT_TRUE(runInto(program.root() + QStringLiteral("backup")).ok());
}

// A removable disk with room for everything: the person is asked for a disk once, then the copy
// runs, and the log lists only group 1.
TEST_F(BackupRunTest, OneRemovableDiskTakesEverythingWithoutAskingForAnother) {
    const QString drive = program.root() + QStringLiteral("media/STICK/");
    QDir().mkpath(drive);
    system.diskFolder = drive;
    system.diskBytes = 1 << 30;
    ASSERT_TRUE(runInto(drive).ok());
    EXPECT_EQ(dialogue.messages,
              QStringList({QStringLiteral("inform: Please insert an empty formatted disk into "
                                          "drive ") +
                               drive + QStringLiteral(" and click OK button."),
                           QStringLiteral("progress: Copying files ..."), Completed}));
    EXPECT_EQ(filesOf(drive).value(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\n"));
    // Both data files, and nothing else, make up the whole set on the single disk.
    EXPECT_EQ(wholeSetFiles(drive).size(), 2);
}

// A data folder whose database fails its check, or carries a journal a kill
// left, never replaces a good set with a worse one; into a folder that held
// no backup, the run says none was made there.
TEST_F(BackupRunTest, ADatabaseThatFailsItsCheckIsNotBackedUpOverAGoodSet) {
    const QString weekly = backups() + QStringLiteral("weekly/");
    const QString first = backups() + QStringLiteral("first/");
    // The good set is made before the damage, so weekly holds a backup to protect.
    const QMap<QString, QByteArray> previous = goodSetIn(weekly);
    const QString database = Database::filePathIn(program.folders().dataDir);
    // The page offset is looked up while the database is still open, since it comes from a query.
    const qint64 todoPage = TablePageOffset(program.db(), QStringLiteral("TODO01"));
    // The page is overwritten only while the connection is closed; reopening makes the run work on
    // the damaged file.
    program.db().close();
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(todoPage);
    file.write(QByteArray(512, '\x5a'));
    file.close();
    program.db().reopen();
    // weekly had a set and keeps it unchanged; first never had one and stays empty.
    const struct {
        QString target;
        QString told;
        QMap<QString, QByteArray> left; // the target's files after
    } cases[] = {
        {weekly, QStringLiteral("The backup in %1 is as it was.").arg(weekly), previous},
        {first, QStringLiteral("No backup was made in %1.").arg(first), {}},
    };
    for (const auto& c : cases) {
        const Result<> done = runInto(c.target);
        ASSERT_FALSE(done.ok());
        // Compared as std::string so that a mismatch prints both texts in full.
        EXPECT_EQ(done.failure().text.toStdString(),
                  (Failed + QStringLiteral(" The database in ") + program.folders().dataDir +
                   QStringLiteral(" is damaged, so it was not backed up. ") + c.told +
                   QStringLiteral(" Please use \"Restore\" menu item to restore your records "
                                  "from your latest backup."))
                      .toStdString());
        // The failure kind is separate from the text, so callers can tell damage from other
        // failures without parsing it.
        EXPECT_EQ(done.failure().kind, FailureKind::Damaged);
        EXPECT_FALSE(done.failure().detail.isEmpty()) << "the engine's words on the damage";
        EXPECT_EQ(filesOf(c.target), c.left);
        EXPECT_FALSE(QFileInfo::exists(PendingFolderOf(c.target)));
    }
    // After both runs, weekly still holds the previous set, whole.
    expectAsItWas(weekly, previous, "damaged");
}

// A kill during a save before its journal's first sync leaves a journal
// with a blank header, which the engine ignores: the backup leaves it out,
// the set restores, and nothing takes it for another program's work.
TEST_F(BackupRunTest, AJournalAKillLeftIsLeftOutAndTheSetRestores) {
    const QString data = program.folders().dataDir;
    addVehicle(program.db(), QStringLiteral("Saved before the kill"));
    const QStringList saved = dumpTables(program.db());
    // 4096 zero bytes: a journal whose header is blank, next to the database file.
    writeFile(Database::filePathIn(data) + QStringLiteral("-journal"), QByteArray(4096, '\0'));
    const QString target = backups() + QStringLiteral("weekly/");
    ASSERT_TRUE(runInto(target).ok());
    // The log lists only the database and the help file, so the journal is not part of the set.
    EXPECT_EQ(filesOf(target).value(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\n"));
    // The copied records are those saved before the journal was written.
    EXPECT_EQ(tablesIn(target), saved);
    // A later change that the restore is expected to undo.
    addVehicle(program.db(), QStringLiteral("After the backup"));
    TransferContext context{program.db(), program.folders(), system, dialogue};
    // Restores from the set just made; the restored records must equal the ones saved before the
    // kill.
    const Result<> restored = RunRestore(context, {target, {}, {}});
    ASSERT_TRUE(restored.ok()) << restored.failure().text.toStdString();
    EXPECT_EQ(dumpTables(program.db()), saved);
    // After the restore, the blank journal is gone from the data folder.
    EXPECT_FALSE(QFileInfo::exists(Database::filePathIn(data) + QStringLiteral("-journal")));
}

// The disk fills up during each file the run writes in turn, or at each
// write of the database's copy: the run fails naming the full disk, and the
// set in the target is the previous one, whole; the data folder's password
// is never touched.
TEST_F(BackupRunTest, AFullDiskAtAnyWriteLeavesThePreviousSetAndSaysSo) {
    const QString target = backups() + QStringLiteral("weekly/");
    ASSERT_TRUE(StoreBackupPassword(program.db(), QStringLiteral("Mine")).ok());
    const QString mine = storedPassword();
    const QMap<QString, QByteArray> previous = goodSetIn(target);
    const QString full =
        Failed + QStringLiteral(" The disk that holds ") + target + QStringLiteral(" is full.");
    const auto expectFailedWhole = [&](const Result<>& done, const std::string& what) {
        ASSERT_FALSE(done.ok()) << what;
        EXPECT_EQ(done.failure().kind, FailureKind::DiskFull) << what;
        EXPECT_TRUE(done.failure().text.contains(QStringLiteral(" is full."))) << what;
        expectAsItWas(target, previous, what);
        EXPECT_EQ(storedPassword(), mine) << what;
    };
    int fileWrites = 0;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 50);
        // The write count is reset before each run, so n counts from the start of that run.
        system.writes = 0;
        system.fillDiskAtWrite = n;
        // Each run carries a different password so that its set would differ from the previous
        // one.
        const Result<> done = runInto(target, BackupPasswordChoice::Different,
                                      QStringLiteral("Theirs"), QStringLiteral("Theirs"));
        // Read before emptyDisk is called for the next run.
        const bool filled = system.diskFilled();
        system.emptyDisk();
        // The first n past the run's last file write lets the run finish, which ends the first
        // sweep and replaces the set.
        if (!filled) {
            EXPECT_TRUE(done.ok());
            break;
        }
        ++fileWrites;
        expectFailedWhole(done, "file write " + std::to_string(n));
        // A full disk while writing the log may come back as the log's own failure instead of the
        // full-disk sentence.
        EXPECT_EQ(done.failure().text.startsWith(full) ||
                      done.failure().text.startsWith(QStringLiteral("Cannot create log file")),
                  true)
            << done.failure().text.toStdString();
    }
    // Exactly three file writes can fill the disk: the help file, the log and the sum.
    EXPECT_EQ(fileWrites, 3) << "the help file, the log and the sum";
    // Turns off the file-write fault so the second sweep hits only the database's writes.
    system.fillDiskAtWrite = 0;
    // Written whole, the set is replaced: the database's own writes now.
    const QMap<QString, QByteArray> replaced = filesOf(target);
    int databaseWrites = 0;
    FaultyDisk disk;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 500);
        // Each step starts from the previous set's files.
        for (auto [name, bytes] : previous.asKeyValueRange())
            writeFile(target + name, bytes);
        // Fills the disk at the nth write of the database copy; the sweep ends at the first n the
        // run never reaches.
        disk.arm(Fault::DiskFull, n);
        const Result<> done = runInto(target, BackupPasswordChoice::None);
        disk.disarm();
        if (!disk.fired()) {
            EXPECT_TRUE(done.ok()) << done.failure().text.toStdString();
            break;
        }
        ++databaseWrites;
        expectFailedWhole(done, "database write " + std::to_string(n));
        // Database writes fail with exactly the full-disk sentence, with no other wording.
        EXPECT_EQ(done.failure().text, full) << n;
    }
    // The database copy takes more than one write, so the sweep covers faults in the middle of it.
    EXPECT_GT(databaseWrites, 1);
    // Prints how many faults each sweep covered.
    std::cout << "[  SWEPT   ] backup, full disk: " << fileWrites << " file writes, "
              << databaseWrites << " database writes\n";
    // The finished first-sweep run did replace the previous set.
    EXPECT_NE(replaced, previous);
}

// A kill at any step of a backup leaves the set of the one run or the other,
// whole: the previous one until the new one's sum is in place, the new one
// after, read from where its renames left each file; the next backup
// finishes those renames.
TEST_F(BackupRunTest, AKillAtAnyStepLeavesOneWholeSet) {
    const QString target = backups() + QStringLiteral("weekly/");
    ASSERT_TRUE(StoreBackupPassword(program.db(), QStringLiteral("Mine")).ok());
    const QString mine = storedPassword();
    // The live records gain a vehicle after this set, so the sets of the two runs can be told
    // apart.
    const QMap<QString, QByteArray> previous = goodSetIn(target);
    // The records, less the password row, which differs between sets.
    const auto records = [](QStringList tables) {
        tables.removeIf([](const QString& row) { return row.startsWith("GENERIC:102|"); });
        return tables;
    };
    const QStringList before = records(tablesIn(target));
    const QStringList after = records(dumpTables(program.db()));
    // Without a difference, a kill that left the wrong set could not be detected.
    ASSERT_NE(before, after);
    bool completed = false;
    int kills = 0;
    for (int step = 1; !completed; ++step) {
        ASSERT_LT(step, 100);
        // Each step starts from a target holding only the previous set.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        for (auto [name, bytes] : previous.asKeyValueRange())
            writeFile(target + name, bytes);
        // The step count is reset so interruptAt counts from the start of this run.
        system.steps = 0;
        system.interruptAt = step;
        try {
            // The run is interrupted by an exception; completed becomes true only at the first
            // step the run never reaches, which ends the loop.
            completed = runInto(target, BackupPasswordChoice::None).ok();
        } catch (const Interrupted&) {
            ++kills;
        }
        system.interruptAt = 0;
        EXPECT_EQ(storedPassword(), mine) << step;
        // The files as they stand after the kill and its renames must still make up one complete
        // set.
        const QMap<QString, QByteArray> set = wholeSetFiles(target);
        ASSERT_FALSE(set.isEmpty()) << "step " << step << ": the set is not whole";
        // The set is read from a temporary copy, so reading it does not open the target before the
        // finishing run below.
        QTemporaryDir read;
        for (auto [name, bytes] : set.asKeyValueRange())
            writeFile(read.filePath(name), bytes);
        const QStringList tables = records(tablesIn(read.path()));
        // The set holds either the previous records or the new ones, never a mix.
        EXPECT_TRUE(tables == before || tables == after) << step;
        // The next backup finishes what the kill left and replaces it.
        if (!completed) {
            // A new run over whatever the kill left succeeds, ends with the new records and leaves
            // no pending folder.
            ASSERT_TRUE(runInto(target, BackupPasswordChoice::None).ok()) << step;
            EXPECT_EQ(records(tablesIn(target)), after) << step;
            EXPECT_FALSE(QFileInfo::exists(PendingFolderOf(target))) << step;
        }
    }
    // More than five steps were interrupted, so the sweep went past the first few steps of the
    // run.
    EXPECT_GT(kills, 5);
    EXPECT_EQ(records(tablesIn(target)), after);
}
