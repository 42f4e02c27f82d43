// Restoring: the source checks in order, the round trip, the password, and
// the roll-back that leaves the current database as it was.
#include "fault_sweep.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/window_wait.h"
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/backup_run.h"
#include "shell/backup/data/pending_set.h"
#include "shell/backup/data/restore_run.h"
#include "shell/backup/data/restore_swap.h"
#include "shell/data/data_folder_check.h"
#include "shell/data/schema_upgrade.h"
#include "shell/data/shared_stores.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Messages as the scripted dialogue records them, each prefixed by its kind of dialog: the
// confirmation asked before anything changes, the copy and check progress labels, and the closing
// notice.
const QString Question =
    QStringLiteral("ask: Current database will be removed and replaced by the one you restore. "
                   "Are you sure you want to do this?");
const QString Progress = QStringLiteral("progress: Copying files ...");
const QString Checking = QStringLiteral("progress: Checking the backup ...");
const QString Completed = QStringLiteral("inform: Database restoration is completed.");
// A failure text, without a kind prefix, for a typed password that does not match the backup's.
const QString WrongPassword =
    QStringLiteral("The password you entered is not correct. Database restoration failed.");

// Fixture: a program layout whose data folder holds two vehicles, of which only the first is in
// the set under backup/. backedUp holds the set's data files and current the data folder as it
// stands, so a test can tell which one a restore left behind.
class RestoreRunTest : public ::testing::Test {
protected:
    // Order matters: the backup is taken with the first vehicle only, so the second marks the
    // difference between current and backed-up data, and the dialogue logs are cleared last so
    // tests see only their own restore's messages.
    void SetUp() override {
        ASSERT_TRUE(storeCheapNoPassword(program.db()));
        addVehicle(program.db(), QStringLiteral("Backed-up car"));
        ASSERT_TRUE(backUp(BackupPasswordChoice::Current).ok());
        backedUp = setFiles(source());
        addVehicle(program.db(), QStringLiteral("Later car"));
        current = program.dataFiles();
        dialogue.messages.clear();
        dialogue.percents.clear();
    }
    // Runs a backup into source() with the given password choice; the same text goes into both
    // password boxes.
    Result<> backUp(BackupPasswordChoice password, const QString& p = QString()) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunBackup(context, {source(), password, p, p});
    }
    // Runs a restore from the given folder with the two password boxes as typed; both empty means
    // no password was typed.
    Result<> restore(const QString& from, const QString& p1 = QString(),
                     const QString& p2 = QString()) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunRestore(context, {from, p1, p2});
    }
    // Every backup and restore of the fixture uses this one folder below the program root.
    QString source() const { return program.root() + QStringLiteral("backup/"); }
    // The files a restore of the set puts in the data folder.
    static QMap<QString, QByteArray> setFiles(const QString& folder) {
        // Backup.log and Backup.sum belong to the set, not to the data folder, so they are dropped
        // before comparing with it.
        QMap<QString, QByteArray> files = filesOf(folder);
        files.remove(QStringLiteral("Backup.log"));
        files.remove(QStringLiteral("Backup.sum"));
        return files;
    }
    // A removable drive whose disks each take one file as large as the
    // database (the first also the log, the sum and the help file), with such
    // files in the data folder; gives the drive's folder.
    QString driveForLargeFiles(const QStringList& names) {
        const QString drive = program.root() + QStringLiteral("media/STICK/");
        QDir().mkpath(drive);
        // The drive folder and its free bytes are set on the file-system layer, so backups and
        // restores that use it go disk by disk.
        system.diskFolder = drive;
        const QString data = program.folders().dataDir;
        const qint64 database = QFileInfo(data + Database::fileName()).size();
        for (const QString& name : names)
            writeFile(data + name, QByteArray(database, name.at(0).toLatin1()));
        // With a database of D bytes every large file is D bytes and each disk holds D + 2000, so
        // one large file fills a disk alone and the small files fit beside the database on the
        // first.
        system.diskBytes = database + 2000;
        // Taken again because the data folder now holds the large files too.
        current = program.dataFiles();
        return drive;
    }
    // The restore's failure, and nothing changed.
    void expectRefused(const Result<>& done, const QString& text, const char* what) {
        // An ASSERT in a helper returns only from the helper, so the calling test goes on to its
        // next step.
        ASSERT_FALSE(done.ok()) << what;
        EXPECT_EQ(done.failure().text, text) << what;
        expectUnchanged(what);
    }
    // Nothing changed: the same files, no temporary folder, and the program's
    // connection reads the current data.
    void expectUnchanged(const char* what) {
        EXPECT_EQ(program.dataFiles(), current) << what;
        EXPECT_EQ(program.tmpFolders(), QStringList()) << what;
        // An open connection that lists both vehicles shows the program still reads the data from
        // before the restore, not just that the files match.
        ASSERT_TRUE(program.db().isOpen()) << what;
        EXPECT_EQ(vehicleNames(program.db()),
                  QStringList({QStringLiteral("Backed-up car"), QStringLiteral("Later car")}))
            << what;
    }

    // Gives the root, the folders, the data files, any leftover temporary folders and the
    // program's connection the tests read.
    ProgramFolders program;
    // Collects messages and percents, answers questions from its answers list, and lets tests act
    // on an information message through onInform, which the disk tests use to swap disks.
    ScriptedDialogue dialogue;
    // File-system layer whose counters (copies, moves, removes, links, writes, steps) and fail-at
    // settings make a chosen operation fail, fill the disk or throw Interrupted; each test resets
    // the counter it uses.
    FaultySystem system;
    QMap<QString, QByteArray> backedUp;
    // Set in SetUp; tests that change the data folder before restoring take it again.
    QMap<QString, QByteArray> current;
};

} // namespace

TEST_F(RestoreRunTest, RoundTripGivesBackTheDataFolderByteForByte) {
    // No password boxes are filled, since the SetUp backup used the current password choice.
    const Result<> done = restore(source());
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    EXPECT_EQ(program.dataFiles(), backedUp);
    // The order expected: the confirmation, the copy into staging, the check, then the completion
    // notice.
    EXPECT_EQ(dialogue.messages, QStringList({Question, Progress, Checking, Completed}));
    EXPECT_EQ(dialogue.percents.last(), 100);
    // The progress window is expected closed once the restore returns, and no temporary folder is
    // left.
    EXPECT_FALSE(dialogue.progressShown);
    EXPECT_TRUE(program.tmpFolders().isEmpty());
    // The program's own connection reads the restored data.
    EXPECT_EQ(vehicleNames(program.db()), QStringList({QStringLiteral("Backed-up car")}));
}

// A backup of a database from before the record lists' indexes is brought
// up to the present schema once restored, with nothing more to tell.
TEST_F(RestoreRunTest, ABackupOfAnOlderDatabaseIsUpgradedOnceRestored) {
    // Indexes of the present schema, to compare with after the restore.
    const QStringList shipped = test::IndexesOf(program.db());
    // Turns the live database into the older layout before backing it up, so the new set holds an
    // old-schema database.
    program.db().executeScript(test::OldRecordIndexesScript());
    // The SetUp set is removed so this backup writes a fresh one.
    QDir(source()).removeRecursively();
    ASSERT_TRUE(backUp(BackupPasswordChoice::Current).ok());
    // The live database is upgraded back, so only the restore can bring the old layout in.
    ASSERT_TRUE(UpgradeDatabase(program.db()).ok());
    dialogue.messages.clear();
    const Result<> done = restore(source());
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    EXPECT_EQ(dialogue.messages, QStringList({Question, Progress, Checking, Completed}));
    // Matching indexes show the upgrade ran on the restored file; both vehicles are there since
    // this backup came after the second one.
    EXPECT_EQ(test::IndexesOf(program.db()), shipped);
    EXPECT_EQ(vehicleNames(program.db()),
              QStringList({QStringLiteral("Backed-up car"), QStringLiteral("Later car")}));
}

TEST_F(RestoreRunTest, PasswordOfTheBackupIsAsked) {
    QDir(source()).removeRecursively();
    // A fresh set with its own password.
    ASSERT_TRUE(backUp(BackupPasswordChoice::Different, QStringLiteral("Car42")).ok());
    // Taken again after this backup, so the unchanged checks compare with the data folder as it
    // now stands.
    current = program.dataFiles();
    struct Case {
        const char* typed;
        bool restores;
    } cases[] = {{"", false}, {"car42", false}, {"Car4", false}, {"Car42", true}};
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const QString typed = QString::fromUtf8(c.typed);
        const Result<> done = restore(source(), typed, typed);
        EXPECT_EQ(done.ok(), c.restores) << c.typed;
        if (!c.restores) {
            // One message: the data folder was never touched.
            EXPECT_EQ(dialogue.messages, QStringList({Question, Progress, Checking})) << c.typed;
            EXPECT_EQ(done.failure().text, WrongPassword) << c.typed;
            expectUnchanged(c.typed);
        }
    }
    // The restored database answers to the password the backup carried.
    EXPECT_EQ(CheckBackupPassword(program.db(), QStringLiteral("Car42")).value(), true);
}

// With no password in the set, any typed password is refused and only empty boxes restore.
TEST_F(RestoreRunTest, BackupWithoutPasswordTakesEmptyBoxesOnly) {
    QDir(source()).removeRecursively();
    ASSERT_TRUE(backUp(BackupPasswordChoice::None).ok());
    current = program.dataFiles();
    EXPECT_FALSE(restore(source(), QStringLiteral("x"), QStringLiteral("x")).ok());
    expectUnchanged("a typed password");
    EXPECT_TRUE(restore(source()).ok());
}

TEST_F(RestoreRunTest, CopyFailureAtEachFileLeavesTheDatabaseAsItWas) {
    // The set's files less its log and sum are the ones a restore copies, and the test expects two
    // of them.
    const int files = static_cast<int>(filesOf(source()).size()) - 2; // less the log and sum
    ASSERT_EQ(files, 2);
    for (int failing = 1; failing <= files; ++failing) {
        dialogue.messages.clear();
        // copies is reset so failCopyAt counts from the first copy of this restore.
        system.copies = 0;
        system.failCopyAt = failing;
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << failing;
        // The messages stop after the copy's progress: the check never starts.
        EXPECT_EQ(dialogue.messages, QStringList({Question, Progress})) << failing;
        // Only the failure's prefix is pinned; the rest of the text is not checked.
        EXPECT_TRUE(done.failure().text.startsWith(QStringLiteral("Failed to restore database! ")))
            << failing;
        expectUnchanged("copy failure");
    }
}

TEST_F(RestoreRunTest, WhatCannotBeUndoneIsLeftToThePersonAndTheNextStart) {
    // The first temporary folder name, where the current data folder's files are expected to be
    // put aside.
    const QString tmp = program.root() + QStringLiteral("TmpDB0/");
    const QString data = program.folders().dataDir;
    const QString database = Database::fileName();
    struct Case {
        const char* what;
        // Moves from failMovesFrom on fail, and the removal numbered failRemoveAt fails; zero
        // leaves that operation working.
        int failMovesFrom, failRemoveAt;
        QStringList messages;
        QString failure;                    // "" when it restores
        QMap<QString, QByteArray> dataNow;  // the data folder's files after
        QMap<QString, QByteArray> leftOver; // the temporary folder's files after
        QString nextStart;                  // what the next start says
    } cases[] = {
        // The staged database goes in with move 1; the help file's move
        // fails, and so does every move back.
        {"the current database cannot be put back",
         2,
         0,
         {Question, Progress, Checking},
         QStringLiteral("Please rename ") + tmp + QStringLiteral(" to ") + data +
             QStringLiteral(" to restore the current database."),
         {{database, backedUp.value(database)},
          {QStringLiteral("help.rtf"), current.value(QStringLiteral("help.rtf"))}},
         current,
         QStringLiteral("A restore of the database was interrupted. Your database as it was "
                        "before the restore is back in ") +
             data + QStringLiteral(".")},
        {"the temporary folder cannot be removed",
         0,
         1,
         {Question, Progress, Checking,
          QStringLiteral("warn: Please delete the temporary directory ") + tmp +
              QStringLiteral(" and all files under it."),
          Completed},
         {},
         backedUp,
         {{database, current.value(database)}},
         QStringLiteral("A restore of the database was interrupted as it finished. The restored "
                        "database is in ") +
             data + QStringLiteral(".")},
    };
    for (const Case& c : cases) {
        // Each case starts from the current files written back into the data folder, with the
        // connection reopened on them.
        for (auto [name, bytes] : current.asKeyValueRange())
            writeFile(data + name, bytes);
        program.db().reopen();
        dialogue.messages.clear();
        // Move and removal counters start at zero so the fail settings count from this restore's
        // first operation.
        system.moves = system.removes = 0;
        system.failMovesFrom = c.failMovesFrom;
        system.failRemoveAt = c.failRemoveAt;
        const Result<> done = restore(source());
        // A case with an empty failure text is one the restore completes, with a warning along the
        // way.
        EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
        if (!done.ok()) {
            EXPECT_EQ(done.failure().text, c.failure) << c.what;
        }
        EXPECT_EQ(dialogue.messages, c.messages) << c.what;
        EXPECT_EQ(program.dataFiles(), c.dataNow) << c.what;
        EXPECT_EQ(filesOf(tmp), c.leftOver) << c.what;

        // The next start finishes what the person was asked to do.
        program.db().close();
        // Recovery runs with every operation working.
        system.failMovesFrom = system.failRemoveAt = 0;
        const std::optional<Notice> told = RecoverInterruptedRestore(system, data);
        ASSERT_TRUE(told.has_value()) << c.what;
        EXPECT_EQ(told->text, c.nextStart) << c.what;
        // A restore that failed is rolled back to current; one that completed keeps the backed-up
        // files, and either way no temporary folder is left.
        EXPECT_EQ(program.dataFiles(), c.failure.isEmpty() ? backedUp : current) << c.what;
        EXPECT_TRUE(program.tmpFolders().isEmpty()) << c.what;
    }
}

// A failure at the first or the second link ends the restore with one fixed message and leaves
// everything as it was.
TEST_F(RestoreRunTest, FailureWhileKeepingTheCurrentFilesChangesNothing) {
    for (int failing : {1, 2}) {
        // links is reset so failLinkAt counts within this restore.
        system.links = 0;
        system.failLinkAt = failing;
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.failure().text,
                  QStringLiteral("Failed to restore database. Cannot temporarily rename the "
                                 "current database directory."));
        expectUnchanged("link failure");
    }
}

// The version is the StrProperty of the GENERIC row with PropertyType 5; "0" and an empty value
// count as old and "2" as new.
TEST_F(RestoreRunTest, SourceOfAnotherVersionIsRefusedBeforeAnythingChanges) {
    struct Case {
        const char* version;
        QString message;
    } cases[] = {
        {"0", QStringLiteral("Your database source is from an old version of the software. "
                             "Please use the \"import\" menu item to convert it for the new "
                             "software.")},
        {"", QStringLiteral("Your database source is from an old version of the software. "
                            "Please use the \"import\" menu item to convert it for the new "
                            "software.")},
        {"2", QStringLiteral("Your database source is from a new version of the software. It "
                             "cannot be used by this version of the software.")},
    };
    for (const Case& c : cases) {
        {
            Database copy(source());
            copy.executeScript(QStringLiteral("UPDATE GENERIC SET StrProperty = '%1' WHERE "
                                              "PropertyType = 5")
                                   .arg(QString::fromUtf8(c.version)));
        }
        dialogue.messages.clear();
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << c.version;
        // Only the confirmation and one warning are expected, so the refusal comes before any
        // copy.
        EXPECT_EQ(dialogue.messages, QStringList({Question, QStringLiteral("warn: ") + c.message}))
            << c.version;
        // The failure's text is the same for old and new sources; only the warning tells them
        // apart.
        EXPECT_EQ(done.failure().text,
                  QStringLiteral("Failed to restore database. Wrong source to restore."));
        expectUnchanged(c.version);
    }
}

// With the log removed and the version made new, the version warning is expected rather than a
// missing-log failure, so the version is read before the log.
TEST_F(RestoreRunTest, VersionComesBeforeTheLog) {
    QFile::remove(source() + QStringLiteral("Backup.log"));
    {
        Database copy(source());
        copy.executeScript(
            QStringLiteral("UPDATE GENERIC SET StrProperty = '2' WHERE PropertyType = 5"));
    }
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(dialogue.messages,
              QStringList({Question, QStringLiteral("warn: Your database source is from a new "
                                                    "version of the software. It cannot be used "
                                                    "by this version of the software.")}));
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Failed to restore database. Wrong source to restore."));
    expectUnchanged("no log");
}

TEST_F(RestoreRunTest, DiskSetWithItsDatabaseOnALaterDiskIsCheckedOnceCopied) {
    const QString drive = program.root() + QStringLiteral("media/STICK/");
    // The drive takes a whole gigabyte, so a set on it is read disk by disk without running out of
    // room.
    system.diskFolder = drive;
    system.diskBytes = 1 << 30;
    const QString oldVersion =
        QStringLiteral("warn: Your database source is from an old version of the software. "
                       "Please use the \"import\" menu item to convert it for the new software.");
    const QString newVersion =
        QStringLiteral("warn: Your database source is from a new version of the software. It "
                       "cannot be used by this version of the software.");
    struct Case {
        const char* what;
        const char* version; // of the database on disk 2; none when null
        QString message;
    } cases[] = {
        {"a newer database", "2", newVersion},
        {"no database at all", nullptr, oldVersion},
    };
    for (const Case& c : cases) {
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
        writeFile(drive + QStringLiteral("help.rtf"), backedUp.value(QStringLiteral("help.rtf")));
        // Disk 1 holds help.rtf and a log; the log lists mobrivex.db on a second disk only when
        // the case gives a version.
        writeFile(drive + QStringLiteral("Backup.log"),
                  c.version ? QByteArray("group 1\nhelp.rtf\ngroup 2\nmobrivex.db\n")
                            : QByteArray("group 1\nhelp.rtf\n"));
        // When disk 2 is asked for, the drive is emptied and the database is put on it with the
        // case's version; the second case's log names no disk 2, so this part does not run for it.
        dialogue.onInform = [&](const QString& text) {
            if (!text.contains(QStringLiteral("(disk 2)")))
                return;
            QDir(drive).removeRecursively();
            QDir().mkpath(drive);
            writeFile(drive + QStringLiteral("mobrivex.db"),
                      backedUp.value(QStringLiteral("mobrivex.db")));
            Database disk(drive);
            disk.executeScript(
                QStringLiteral("UPDATE GENERIC SET StrProperty = '%1' WHERE PropertyType = 5")
                    .arg(QString::fromUtf8(c.version)));
        };
        dialogue.messages.clear();
        const Result<> done = restore(drive);
        ASSERT_FALSE(done.ok()) << c.what;
        // Only the last message is checked, since the version warning follows the disk prompts.
        EXPECT_EQ(dialogue.messages.last(), c.message) << c.what;
        EXPECT_EQ(done.failure().text,
                  QStringLiteral("Failed to restore database. Wrong source to restore."))
            << c.what;
        expectUnchanged(c.what);
    }
}

TEST_F(RestoreRunTest, SourceChecksInOrder) {
    const QString data = program.folders().dataDir;
    const QString exe = program.folders().exeDir;
    // An existing folder with nothing in it.
    const QString empty = program.root() + QStringLiteral("empty");
    QDir().mkpath(empty);
    // A folder inside the data folder.
    const QString below = data + QStringLiteral("old");
    QDir().mkpath(below);
    // Holds a database but no log.
    const QString noLog = program.root() + QStringLiteral("nolog/");
    QDir().mkpath(noLog);
    writeFile(noLog + QStringLiteral("mobrivex.db"), backedUp.value(QStringLiteral("mobrivex.db")));
    // Cases in check order: mismatched passwords, a relative path, the executable folder, the
    // file-system root, a missing folder, the data folder and one below it, an empty folder, and
    // one with no log; each later case passes the checks before its own.
    struct Case {
        QString source;
        QString p1, p2;
        QString message;
    } cases[] = {
        {source(), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("Please type the same passwords for both boxes.")},
        {QStringLiteral("backup"),
         {},
         {},
         QStringLiteral("Please specify a correct full path to restore the database.")},
        {exe,
         {},
         {},
         QStringLiteral(
             "You cannot restore database from the executable directory or its subdirectory.")},
        {QStringLiteral("/"),
         {},
         {},
         QStringLiteral("The restoration process does not accept a database in a hard drive's "
                        "root directory.")},
        {program.root() + QStringLiteral("missing"),
         {},
         {},
         QStringLiteral("There is no such directory ") + program.root() +
             QStringLiteral("missing.")},
        {data,
         {},
         {},
         QStringLiteral("You cannot use a directory under ") + data +
             QStringLiteral(" to restore database backup.")},
        {below,
         {},
         {},
         QStringLiteral("You cannot use a directory under ") + data +
             QStringLiteral(" to restore database backup.")},
        {empty, {}, {}, QStringLiteral("Failed to restore database. Wrong source to restore.")},
        {noLog,
         {},
         {},
         QStringLiteral("Failed to restore database. Please make sure the restoration directory "
                        "really contains a database backup.")},
    };
    for (const Case& c : cases) {
        const Result<> done = restore(c.source, c.p1, c.p2);
        ASSERT_FALSE(done.ok()) << c.source.toStdString();
        EXPECT_EQ(done.failure().text, c.message) << c.source.toStdString();
        expectUnchanged("source check");
    }
    // A restore empties its staging folder first: a backup there is refused.
    const QString staging = program.root() + QStringLiteral("TmpDB-staging");
    QDir().mkpath(staging);
    for (auto [name, bytes] : filesOf(source()).asKeyValueRange())
        writeFile(staging + QLatin1Char('/') + name, bytes);
    const Result<> done = restore(staging);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text,
              QStringLiteral("You cannot restore database from ") + staging +
                  QStringLiteral(": the restoration of the database keeps its temporary files "
                                 "there."));
    // The staging folder still holds every file, so the refusal came before it was emptied.
    EXPECT_EQ(filesOf(staging), filesOf(source()));
    QDir(staging).removeRecursively();
}

TEST_F(RestoreRunTest, NoToTheQuestionChangesNothing) {
    // The first question of the restore gets No.
    dialogue.answers = {false};
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    // A refusal by the person comes back as a failure with empty text: there is nothing more to
    // report.
    EXPECT_TRUE(done.failure().text.isEmpty());
    EXPECT_EQ(dialogue.messages, QStringList({Question}));
    expectUnchanged("No");
}

// A log entry that climbs out of the set with ../ is refused by name, and nothing is written
// outside the set.
TEST_F(RestoreRunTest, LogNamingAFileOutsideTheBackupStopsBeforeAnythingChanges) {
    const QString outside = program.root() + QStringLiteral("outside.txt");
    writeFile(source() + QStringLiteral("Backup.log"),
              QByteArray("group 1\nmobrivex.db\n../outside.txt\n"));
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text, QStringLiteral("Failed to restore database. Backup.log names a "
                                                  "file outside the backup: ../outside.txt."));
    EXPECT_FALSE(QFileInfo::exists(outside));
    expectUnchanged("a path in the log");
}

TEST_F(RestoreRunTest, TenOccupiedTemporaryFoldersStopTheRestore) {
    // TmpDB0 to TmpDB9 each hold a file, so no temporary folder name is free.
    for (int n = 0; n < 10; ++n) {
        const QString tmp = program.root() + QStringLiteral("TmpDB%1").arg(n);
        QDir().mkpath(tmp);
        writeFile(tmp + QStringLiteral("/left-over"), "x");
    }
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    // Refused right after the confirmation, with the data folder and both vehicles untouched.
    EXPECT_EQ(dialogue.messages, QStringList({Question}));
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Cannot create a temporary directory to hold the current database. "
                             "The folders TmpDB0 to TmpDB9 in ") +
                  program.root() + QStringLiteral(" all hold files: please move them elsewhere."));
    EXPECT_EQ(program.dataFiles(), current);
    EXPECT_EQ(vehicleNames(program.db()).size(), 2);
    // An empty one is used again.
    QFile::remove(program.root() + QStringLiteral("TmpDB7/left-over"));
    // Once TmpDB7 is empty it is chosen, since every lower-numbered folder still holds a file.
    EXPECT_EQ(ChooseTmpFolder(program.root()), program.root() + QStringLiteral("TmpDB7/"));
}

TEST_F(RestoreRunTest, RemovableDisksRoundTrip) {
    // Two large files beside the database: with each disk only a little larger than the database,
    // the set spans three disks.
    const QString drive =
        driveForLargeFiles({QStringLiteral("photos.bin"), QStringLiteral("videos.bin")});
    QList<QMap<QString, QByteArray>> disks;
    // Keeps the drive's files as one disk and empties the drive, as taking a full disk out and
    // putting in a blank one.
    auto takeDiskOut = [&] {
        disks << filesOf(drive);
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
    };
    // The backup's prompts for another disk start with "Totally"; each one takes the filled disk
    // out first.
    dialogue.onInform = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Totally")))
            takeDiskOut();
    };
    TransferContext context{program.db(), program.folders(), system, dialogue};
    ASSERT_TRUE(RunBackup(context, {drive, BackupPasswordChoice::Current, {}, {}}).ok());
    // The last disk is taken after the backup ends, since no prompt follows it.
    takeDiskOut();
    auto anotherDisk = [](int disk) {
        return QStringLiteral("inform: Totally 3 disks are needed. Please insert another empty "
                              "disk (disk %1) to the floppy drive and click OK button.")
            .arg(disk);
    };
    EXPECT_EQ(dialogue.messages,
              QStringList({QStringLiteral("inform: Please insert an empty formatted disk into "
                                          "drive ") +
                               drive + QStringLiteral(" and click OK button."),
                           Progress, anotherDisk(2), anotherDisk(3),
                           QStringLiteral("inform: Database backup is completed.")}));
    ASSERT_EQ(disks.size(), 3);
    // The log on disk 1 lists each disk's files by group: database and help on 1, photos on 2,
    // videos on 3.
    EXPECT_EQ(disks.at(0).value(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\ngroup 2\nphotos.bin\ngroup 3\n"
                         "videos.bin\n"));
    // The later disks hold their one large file each, with no log or sum.
    EXPECT_EQ(disks.at(1).keys(), QStringList({QStringLiteral("photos.bin")}));
    EXPECT_EQ(disks.at(2).keys(), QStringList({QStringLiteral("videos.bin")}));

    // Restore after a change, putting the disks in as asked.
    addVehicle(program.db(), QStringLiteral("After the disks"));
    auto putDiskIn = [&](int disk) {
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
        for (auto [name, bytes] : disks.at(disk).asKeyValueRange())
            writeFile(drive + name, bytes);
    };
    // The restore starts with disk 1 in the drive.
    putDiskIn(0);
    dialogue.messages.clear();
    // Each prompt for disk 2 or 3 puts that disk's files on the drive.
    dialogue.onInform = [&](const QString& text) {
        for (int disk : {2, 3}) {
            if (text.contains(QStringLiteral("(disk %1)").arg(disk)))
                putDiskIn(disk - 1);
        }
    };
    const Result<> done = restore(drive);
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    auto diskOfTheBackup = [](int disk) {
        return QStringLiteral("inform: Please insert the disk of your database backup (disk %1) "
                              "to the floppy drive and click OK button.")
            .arg(disk);
    };
    EXPECT_EQ(dialogue.messages,
              QStringList({Question,
                           QStringLiteral("inform: Please insert the database disk into drive ") +
                               drive + QStringLiteral(" and click OK button."),
                           Progress, diskOfTheBackup(2), diskOfTheBackup(3), Checking, Completed}));
    // The expected data folder is the files of all three disks together, less the log and the sum.
    QMap<QString, QByteArray> set = setFiles(drive);
    set.insert(disks.at(0));
    set.insert(disks.at(1));
    set.insert(disks.at(2));
    set.remove(QStringLiteral("Backup.log"));
    set.remove(QStringLiteral("Backup.sum"));
    EXPECT_EQ(program.dataFiles(), set);
    EXPECT_EQ(vehicleNames(program.db()).size(), 2);
}

TEST_F(RestoreRunTest, ProgramOnARemovableMediumIsNoSource) {
    // The removable medium is the whole program root, so the executable and data folders are on
    // it.
    system.diskFolder = program.root();
    system.diskBytes = 1 << 30;
    const QString data = program.folders().dataDir;
    const QString exe = program.folders().exeDir;
    struct Case {
        QString source;
        QString message;
    } cases[] = {
        {exe, QStringLiteral("You cannot restore database from the executable directory or its "
                             "subdirectory.")},
        {data, QStringLiteral("You cannot use a directory under ") + data +
                   QStringLiteral(" to restore database backup.")},
    };
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const Result<> done = restore(c.source);
        ASSERT_FALSE(done.ok()) << c.source.toStdString();
        EXPECT_EQ(done.failure().text, c.message) << c.source.toStdString();
        // Only the confirmation is shown, so these sources are refused before any prompt to insert
        // a disk.
        EXPECT_EQ(dialogue.messages, QStringList({Question})) << c.source.toStdString();
        expectUnchanged("the program's own folder");
    }
}

TEST_F(RestoreRunTest, DamagedBackupIsRefusedAndTheDataFolderIsUnchanged) {
    const QString database = source() + Database::fileName();
    // The set's database as it was made, written back before each case.
    const QByteArray sound = filesOf(source()).value(Database::fileName());
    int pageSize = 0;
    int todoPage = 0;
    {
        Database copy(source(), Database::Access::ReadOnly);
        Query size(copy, QStringLiteral("PRAGMA page_size"));
        size.open();
        pageSize = size.field(QStringLiteral("page_size")).asInt();
        Query root(copy,
                   QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'TODO01'"));
        root.open();
        todoPage = root.field(QStringLiteral("rootpage")).asInt();
    }
    // Writes bytes at an offset into the set's database.
    auto overwrite = [&](qint64 at, const QByteArray& bytes) {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at);
        file.write(bytes);
    };
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        // The version and password rows are intact: only the whole check sees it.
        {"a to-do page overwritten",
         [&] { overwrite(qint64(todoPage - 1) * pageSize, QByteArray(pageSize, '\x5a')); }},
        {"cut short", [&] { QFile::resize(database, sound.size() / 2); }},
        {"no database at all", [&] { overwrite(0, QByteArray(4096, '\x17')); }},
    };
    for (const auto& c : cases) {
        // The sound bytes go back and the file is set to their full length, so the cut case does
        // not carry over.
        writeFile(database, sound);
        QFile::resize(database, sound.size());
        c.damage();
        // A set's sum made anew: the check of the database itself is on trial.
        resum(source());
        dialogue.messages.clear();
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << c.what;
        EXPECT_EQ(done.failure().text,
                  QStringLiteral("Failed to restore database. The backup in ") + source() +
                      QStringLiteral(" is damaged, so it cannot be restored. Your current "
                                     "database has not been changed."))
            << c.what;
        // The failure carries details besides its text.
        EXPECT_FALSE(done.failure().detail.isEmpty()) << c.what;
        // No warning dialog is shown for a damaged set: the failure alone reports it.
        EXPECT_EQ(dialogue.messages.filter(QStringLiteral("warn")), QStringList()) << c.what;
        expectUnchanged(c.what);
    }
}

TEST_F(RestoreRunTest, InterruptedAtEachStepLeavesAWholeDatabaseThatTheNextStartOpens) {
    const QString data = program.folders().dataDir;
    const QStringList before = {QStringLiteral("Backed-up car"), QStringLiteral("Later car")};
    const QStringList after = {QStringLiteral("Backed-up car")};
    // What a kill leaves: the data folder and the restore's folders and file,
    // by path below the root.
    auto leftBehind = [&] {
        QMap<QString, QByteArray> files;
        // Entries directly under the root named db or starting with TmpDB, which takes in the
        // temporary folders and the state file.
        QDirIterator it(program.root(), {QStringLiteral("db"), QStringLiteral("TmpDB*")},
                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString name = entry.fileName();
            if (entry.isFile())
                files.insert(name, filesOf(program.root()).value(name));
            else
                files.insert(name + QLatin1Char('/'), {}); // a folder, maybe empty
            for (auto [inner, bytes] : filesOf(entry.filePath()).asKeyValueRange())
                files.insert(name + QLatin1Char('/') + inner, bytes);
        }
        return files;
    };
    // Removes every such entry and rebuilds the snapshot; the data folder is made even when the
    // snapshot lacks it.
    auto putBack = [&](const QMap<QString, QByteArray>& files) {
        QDirIterator it(program.root(), {QStringLiteral("db"), QStringLiteral("TmpDB*")},
                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        QDir().mkpath(data);
        for (auto [name, bytes] : files.asKeyValueRange()) {
            QDir().mkpath(QFileInfo(program.root() + name).path());
            // A folder key only makes its folder.
            if (!name.endsWith(QLatin1Char('/')))
                writeFile(program.root() + name, bytes);
        }
    };
    // Interrupted at each step of the restore; the start that follows is
    // itself interrupted at each of its steps, then runs whole. Every file
    // differs from the backup's, so that a mix of the two shows.
    writeFile(data + QStringLiteral("help.rtf"), QByteArray("{\\rtf1 Changed since}"));
    current = program.dataFiles();
    ASSERT_NE(current.value(QStringLiteral("help.rtf")),
              backedUp.value(QStringLiteral("help.rtf")));
    // The state before any restore, put back at the start of each step.
    const QMap<QString, QByteArray> start = leftBehind();
    bool completed = false;
    // The restore is interrupted at step 1, 2, and so on until a run completes; what each kill
    // leaves is then recovered, with recovery itself interrupted at each of its steps in turn.
    for (int step = 1; !completed; ++step) {
        ASSERT_LT(step, 100) << "the restore has a bounded number of steps";
        putBack(start);
        program.db().reopen();
        system.steps = 0;
        system.interruptAt = step;
        // Interrupted is thrown when the operation count reaches interruptAt, ending the restore
        // where a kill would.
        try {
            completed = restore(source()).ok();
        } catch (const Interrupted&) {
        }
        // Closed as a kill would leave it, before the next start's recovery.
        program.db().close();
        const QMap<QString, QByteArray> killed = leftBehind();
        bool recovered = false;
        // Recovery is killed at step 1, 2, and so on until it runs whole; after each kill it runs
        // again uninterrupted from the files that kill left.
        for (int again = 1; !recovered; ++again) {
            putBack(killed);
            system.steps = 0;
            system.interruptAt = again;
            std::optional<Notice> told;
            try {
                told = RecoverInterruptedRestore(system, data);
                recovered = true;
            } catch (const Interrupted&) {
                system.interruptAt = 0;
                told = RecoverInterruptedRestore(system, data);
            }
            system.interruptAt = 0;
            const std::string what = QStringLiteral("step %1, start interrupted at %2")
                                         .arg(step)
                                         .arg(again)
                                         .toStdString();
            // Before its first step the restore changed nothing, and after
            // its last there is nothing to tell.
            if (recovered) {
                EXPECT_EQ(told.has_value(), step > 1 && !completed) << what;
            }
            if (told) {
                EXPECT_EQ(told->kind, Notice::Kind::Information) << what;
                EXPECT_FALSE(told->text.contains(QStringLiteral("not as a restore writes it")))
                    << what << ": every state a kill leaves is one a restore wrote";
            }
            EXPECT_EQ(program.tmpFolders(), QStringList()) << what;
            const QMap<QString, QByteArray> files = program.dataFiles();
            // Whatever was killed, the data folder holds one whole set of files, the current one
            // or the backed-up one, never a mix.
            EXPECT_TRUE(files == current || files == backedUp) << what;
            // A fresh connection on the data folder checks the file's integrity, and its vehicles
            // match the set the files came from.
            Database next(data);
            Query check(next, QStringLiteral("PRAGMA integrity_check"));
            check.open();
            EXPECT_EQ(check.field(QStringLiteral("integrity_check")).asString(),
                      QStringLiteral("ok"))
                << what;
            EXPECT_EQ(vehicleNames(next), files == current ? before : after) << what;
        }
    }
    // The last pass closed the fixture's connection, so it is reopened for tear-down.
    program.db().reopen();
}

TEST_F(RestoreRunTest, TheNextStartPutsTheDatabaseBackAndSaysSo) {
    const QString data = program.folders().dataDir;
    const QString database = Database::fileName();
    // A kill in the middle of the swap: the backup's database is in, its
    // help file not yet.
    bool midSwap = false;
    // Steps forward until a kill leaves the backup's database in the data folder while the restore
    // had not finished.
    for (int step = 1; !midSwap; ++step) {
        ASSERT_LT(step, 100);
        // Each pass first recovers what the previous kill left, so every restore starts from the
        // current data.
        RecoverInterruptedRestore(system, data);
        program.db().reopen();
        system.steps = 0;
        system.interruptAt = step;
        try {
            // A run that returns instead of being killed must have failed.
            ASSERT_FALSE(restore(source()).ok());
        } catch (const Interrupted&) {
        }
        system.interruptAt = 0;
        midSwap = program.dataFiles().value(database) == backedUp.value(database);
    }
    // The program's connection, made before the start looks at the folder.
    program.db().reopen();
    MessageRecorder messages;
    // Starting the main window runs the recovery, which is expected to put the current data back
    // and say so in one information message.
    TFormAutoMain main(program.db());
    ASSERT_TRUE(main.started());
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_EQ(messages.messages().first().kind, MsgKind::Information);
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("A restore of the database was interrupted. Your "
                                          "database as it was before the restore is back in ") +
                           data + QStringLiteral(".")}));
    EXPECT_EQ(program.dataFiles(), current);
    EXPECT_TRUE(program.tmpFolders().isEmpty());
    EXPECT_EQ(vehicleNames(program.db()).size(), 2);
    main.close();
}

TEST_F(RestoreRunTest, ADataFolderOnADiskOfItsOwnIsRefusedBeforeAnythingChanges) {
    // The layer reports the data folder as on a file system of its own, and the restore is refused
    // because its temporary folders go under the root.
    system.dataOnItsOwnDisk = true;
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Failed to restore database. The data folder ") +
                  program.folders().dataDir + QStringLiteral(" is on another disk than ") +
                  program.root() +
                  QStringLiteral(", where the restoration keeps its temporary folders. Your "
                                 "current database has not been changed."));
    expectUnchanged("a data folder on its own disk");
    // The file systems of the machine as they are.
    const TransferSystem real;
    // On the machine itself root and data folder share one file system, so the refusal above came
    // from the setting alone.
    EXPECT_TRUE(real.oneFileSystem(program.root(), program.folders().dataDir));
}

TEST_F(RestoreRunTest, NoRoomForTheBackupIsNamedAndChangesNothing) {
    // The root is a fixed disk with 1000 bytes free, less than the set needs.
    system.diskFolder = program.root();
    system.diskRemovable = false;
    system.diskBytes = 1000;
    expectRefused(restore(source()),
                  QStringLiteral("Failed to restore database. The disk that holds ") +
                      program.root() +
                      QStringLiteral(" does not have enough free space for the backup. Your "
                                     "current database has not been changed."),
                  "no room");
}

// The disk fills up during each file the restore writes in turn: the copies
// into the staging folder and each write of the state file. The restore
// fails naming the full disk, and the data folder is as it was.
TEST_F(RestoreRunTest, AFullDiskAtAnyWriteIsNamedAndChangesNothing) {
    const QString root = program.root();
    const QString staging = root + QStringLiteral("TmpDB-staging/");
    const QString full = QStringLiteral(" is full.");
    // One expected text for each write the restore makes, in order: two copies into staging, then
    // the state file's creation, then two later writes whose failures name the root.
    const QStringList expected = {
        QStringLiteral("Failed to restore database! The disk that holds ") + staging + full,
        QStringLiteral("Failed to restore database! The disk that holds ") + staging + full,
        QStringLiteral("Cannot create the file ") + root +
            QStringLiteral(
                "TmpDB.state that keeps track of the restoration. The disk that holds ") +
            root + full + QStringLiteral(" Your current database has not been changed."),
        QStringLiteral("Failed to restore database. Cannot temporarily rename the current "
                       "database directory. The disk that holds ") +
            root + full,
        QStringLiteral("Error occurred during the restoration. Original database will be used. "
                       "The disk that holds ") +
            root + full,
    };
    int n = 1;
    // The disk fills at write 1, 2, and so on, until a run makes fewer writes than the fill point;
    // that run is expected to succeed and ends the loop.
    for (;; ++n) {
        ASSERT_LT(n, 20);
        system.writes = 0;
        system.fillDiskAtWrite = n;
        const Result<> done = restore(source());
        // diskFilled tells whether the fill point was reached in this run; the disk is emptied for
        // the next.
        const bool filled = system.diskFilled();
        system.emptyDisk();
        if (!filled) {
            EXPECT_TRUE(done.ok());
            break;
        }
        const std::string what = "write " + std::to_string(n);
        ASSERT_FALSE(done.ok()) << what;
        EXPECT_EQ(done.failure().text, expected.value(n - 1)) << what;
        EXPECT_EQ(done.failure().kind, FailureKind::DiskFull) << what;
        expectUnchanged(what.c_str());
    }
    // With five expected texts the loop ends at n = 6.
    EXPECT_EQ(n - 1, expected.size());
    // The last, unfilled run restored the set.
    EXPECT_EQ(program.dataFiles(), backedUp);
}

TEST_F(RestoreRunTest, ADatabaseLeftInATemporaryFolderWithoutAStateFileIsPutBack) {
    // What a restore that moved the files aside first and kept no state
    // file leaves after a kill: an empty data folder, the database in TmpDB3.
    const QString data = program.folders().dataDir;
    const QString tmp = program.root() + QStringLiteral("TmpDB3/");
    program.db().close();
    QDir().mkpath(tmp);
    // Every current file is moved aside by hand, with no state file written.
    for (const QString& name : current.keys())
        ASSERT_TRUE(QFile::rename(data + name, tmp + name));
    const std::optional<Notice> told = RecoverInterruptedRestore(system, data);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->text, QStringLiteral("A restore of the database was interrupted and left your "
                                         "database in %1. It is back in %2.")
                              .arg(tmp, data));
    program.db().reopen();
    // Reopened on the files recovery put back, the connection reads both vehicles again.
    expectUnchanged("put back");
    // A data folder with its database leaves other folders alone.
    QDir().mkpath(tmp);
    writeFile(tmp + Database::fileName(), "someone's file");
    // With a database in the data folder, recovery leaves TmpDB3 and its file alone and reports
    // nothing.
    EXPECT_FALSE(RecoverInterruptedRestore(system, data).has_value());
    EXPECT_TRUE(QFileInfo::exists(tmp + Database::fileName()));
    QDir(tmp).removeRecursively();
}

// A backup whose database the program would not have made, whatever its sum
// says, is refused before the data folder is touched: what it would do once
// installed is told of by name.
TEST_F(RestoreRunTest, HostileOrIncompatibleDatabasesAreRefused) {
    const QByteArray sound = backedUp.value(Database::fileName());
    const QString notOurs =
        QStringLiteral("Failed to restore database. The database of the backup in ") + source() +
        QStringLiteral(" is not as this version of the software makes it, so it cannot be "
                       "restored. Your current database has not been changed.");
    const QString damaged = QStringLiteral("Failed to restore database. The backup in ") +
                            source() +
                            QStringLiteral(" is damaged, so it cannot be restored. Your current "
                                           "database has not been changed.");
    const struct {
        const char* what;
        const char* sql; // run on the backup's database
        QString failure;
        const char* detail; // words the failure's details hold
    } cases[] = {
        {"a trigger that empties the vehicles",
         "CREATE TRIGGER wipe AFTER INSERT ON TODO01 BEGIN DELETE FROM vehicle; DELETE FROM "
         "vehmhist; END",
         notOurs, "It has the trigger wipe, which this version of the software does not make."},
        {"a view", "CREATE VIEW cars AS SELECT * FROM vehicle", notOurs,
         "It has the view cars, which this version of the software does not make."},
        {"a column missing", "ALTER TABLE vehicle DROP COLUMN COR", notOurs,
         "Its table vehicle is not as this version of the software makes it."},
        {"a table missing", "DROP TABLE vbextype", notOurs, "It has no table vbextype."},
        {"an index of its own", "CREATE INDEX extra ON vehicle (Make)", notOurs,
         "It has the index extra, which this version of the software does not make."},
        {"rows that break a CHECK constraint",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'COR "
         "INTEGER', 'COR INTEGER CHECK (COR < 0)') WHERE name = 'vehicle'",
         damaged, "CHECK constraint failed in vehicle"},
        {"a write-ahead log that is not in the backup",
         "PRAGMA journal_mode = WAL; CREATE TABLE lost (a); INSERT INTO lost VALUES (1)", notOurs,
         "write-ahead log"},
    };
    // Each case starts from the sound database, adds a vehicle with COR 5 (which the CHECK case's
    // constraint COR < 0 then rejects) and runs the case's SQL.
    for (const auto& c : cases) {
        writeFile(source() + Database::fileName(), sound);
        {
            Database copy(source());
            copy.executeScript(
                QStringLiteral("INSERT INTO vehicle (VehName, COR) VALUES ('x', 5)"));
            // A connection kept open keeps a write-ahead log beside the file.
            copy.executeScript(QString::fromUtf8(c.sql));
            // Copied out while the connection is still open, since the write-ahead log can go when
            // the connection closes; only the WAL case makes one.
            QFile::copy(Database::filePathIn(source()) + QStringLiteral("-wal"),
                        program.root() + QStringLiteral("wal"));
        }
        // Put back beside the database once the connection has closed.
        if (QFile::exists(program.root() + QStringLiteral("wal"))) {
            QFile::rename(program.root() + QStringLiteral("wal"),
                          Database::filePathIn(source()) + QStringLiteral("-wal"));
        }
        // The sum is made anew, so only the checks on the database itself can refuse it.
        resum(source());
        dialogue.messages.clear();
        const Result<> done = restore(source());
        expectRefused(done, c.failure, c.what);
        if (!done.ok()) {
            EXPECT_TRUE(done.failure().detail.contains(QString::fromUtf8(c.detail)))
                << c.what << ": " << done.failure().detail.toStdString();
        }
        // The log and shared-memory files are removed so the next case starts without them.
        QFile::remove(Database::filePathIn(source()) + QStringLiteral("-wal"));
        QFile::remove(Database::filePathIn(source()) + QStringLiteral("-shm"));
    }
}

// The files of a set must be the ones its sum recorded: a file changed,
// cut short, taken from another backup or missing, a log edited.
TEST_F(RestoreRunTest, SetFilesThatAreNotAsTheSumSaysAreRefused) {
    const QMap<QString, QByteArray> sound = filesOf(source());
    const QString notAsMade = QStringLiteral(" of the backup in ") + source() +
                              QStringLiteral(" is not the one the backup was made with, so the "
                                             "backup cannot be restored. Your current database "
                                             "has not been changed.");
    const struct {
        const char* what;
        const char* file;
        QByteArray bytes; // the file's new bytes; none: the file is gone
        QString failure;
    } cases[] = {
        {"a help file changed", "help.rtf", QByteArray("{\\rtf1 How to use Mobrivez}"),
         QStringLiteral("Failed to restore database. The file help.rtf") + notAsMade},
        {"a help file cut short", "help.rtf", QByteArray("{\\rtf1 How"),
         QStringLiteral("Failed to restore database. The file help.rtf") + notAsMade},
        {"a database of another backup", "mobrivex.db", QByteArray(),
         QStringLiteral("Failed to restore database. The file mobrivex.db") + notAsMade},
        {"a file missing", "help.rtf", QByteArray(),
         QStringLiteral("Failed to restore database! The file help.rtf is missing from ") +
             source() + QStringLiteral(".")},
        {"the log edited", "Backup.log", QByteArray("group 1\nmobrivex.db\n"),
         QStringLiteral("Failed to restore database. The file Backup.log") + notAsMade},
    };
    for (const auto& c : cases) {
        // Each case starts from the set as it was made.
        for (auto [name, bytes] : sound.asKeyValueRange())
            writeFile(source() + name, bytes);
        const QString path = source() + QString::fromUtf8(c.file);
        // This case changes the database through a connection rather than by writing bytes, so it
        // stays a sound database with other contents.
        if (QByteArray(c.file) == "mobrivex.db") {
            // Another backup's database: whole and sound, of other records.
            Database copy(source());
            addVehicle(copy, QStringLiteral("Someone else's"));
        } else if (c.bytes.isEmpty()) {
            QFile::remove(path);
        } else {
            writeFile(path, c.bytes);
        }
        dialogue.messages.clear();
        expectRefused(restore(source()), c.failure, c.what);
    }
    // A set made before sums were kept restores as it stands.
    for (auto [name, bytes] : sound.asKeyValueRange())
        writeFile(source() + name, bytes);
    // Without Backup.sum the set restores with no comparison.
    QFile::remove(source() + QStringLiteral("Backup.sum"));
    ASSERT_TRUE(restore(source()).ok());
    EXPECT_EQ(program.dataFiles(), backedUp);
}

// A foreign or truncated file on disk 2 of a set is found by the sum on disk 1.
TEST_F(RestoreRunTest, ALaterDiskOfAnotherSetIsRefused) {
    // One large file, so the set spans two disks.
    const QString drive = driveForLargeFiles({QStringLiteral("photos.bin")});
    const qint64 database = QFileInfo(program.folders().dataDir + Database::fileName()).size();
    QList<QMap<QString, QByteArray>> disks;
    dialogue.onInform = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Totally")))
            return;
        disks << filesOf(drive);
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
    };
    TransferContext context{program.db(), program.folders(), system, dialogue};
    ASSERT_TRUE(RunBackup(context, {drive, BackupPasswordChoice::Current, {}, {}}).ok());
    disks << filesOf(drive);
    ASSERT_EQ(disks.size(), 2);
    const struct {
        const char* what;
        QByteArray photos; // on disk 2
    } cases[] = {
        {"cut short", QByteArray(database / 2, 'p')},
        {"of another set", QByteArray(database, 'q')},
    };
    for (const auto& c : cases) {
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
        // Disk 1 goes in as the backup wrote it.
        for (auto [name, bytes] : disks.at(0).asKeyValueRange())
            writeFile(drive + name, bytes);
        // When disk 2 is asked for, only the case's photos.bin is on the drive.
        dialogue.onInform = [&](const QString& text) {
            if (!text.contains(QStringLiteral("(disk 2)")))
                return;
            QDir(drive).removeRecursively();
            QDir().mkpath(drive);
            writeFile(drive + QStringLiteral("photos.bin"), c.photos);
        };
        dialogue.messages.clear();
        expectRefused(restore(drive),
                      QStringLiteral("Failed to restore database. The file photos.bin of the "
                                     "backup in ") +
                          drive +
                          QStringLiteral(" is not the one the backup was made with, so the backup "
                                         "cannot be restored. Your current database has not been "
                                         "changed."),
                      c.what);
    }
}

// A backup killed at any step, its renames among them, leaves a set that
// restores whole: the previous one, or the new one from where its renames
// left each file.
TEST_F(RestoreRunTest, ABackupKilledAtAnyStepStillRestores) {
    // The set and its tables from SetUp, and the live tables a completed backup would hold.
    const QMap<QString, QByteArray> previous = filesOf(source());
    const QStringList before = tablesIn(source());
    const QStringList after = dumpTables(program.db());
    const QString data = program.folders().dataDir;
    bool completed = false;
    // Kills the backup at step 1, 2, and so on until one completes; after each kill the set in
    // source() must still restore.
    for (int step = 1; !completed; ++step) {
        ASSERT_LT(step, 100);
        // The old set and the current data are both put back, the connection reopened on them,
        // before each step.
        QDir(source()).removeRecursively();
        QDir().mkpath(source());
        for (auto [name, bytes] : previous.asKeyValueRange())
            writeFile(source() + name, bytes);
        program.db().close();
        for (auto [name, bytes] : current.asKeyValueRange())
            writeFile(data + name, bytes);
        program.db().reopen();
        system.steps = 0;
        system.interruptAt = step;
        try {
            completed = backUp(BackupPasswordChoice::Current).ok();
        } catch (const Interrupted&) {
        }
        system.interruptAt = 0;
        const Result<> done = restore(source());
        ASSERT_TRUE(done.ok()) << step << ": " << done.failure().text.toStdString();
        const QStringList restored = dumpTables(program.db());
        // The restored tables are those of the old set or the new one, never a mix.
        EXPECT_TRUE(restored == before || restored == after) << step;
    }
}

// A data folder that is a link to a folder on another disk restores: the
// restore works beside the folder the link leads to.
TEST(RestoreOfALinkedDataFolder, ADataFolderOnAnotherDiskRestores) {
    // A memory file system on Linux, used as a second disk when it is writable and not on the
    // root's file system.
    const QString shared = QStringLiteral("/dev/shm");
    ProgramFolders probe;
    if (!QFileInfo(shared).isWritable() || TransferSystem().oneFileSystem(shared, probe.root()))
        GTEST_SKIP() << "no second file system to link the data folder to";
    QTemporaryDir disk(shared + QStringLiteral("/mobrivex-disk-XXXXXX"));
    // The program's folders are made on that second file system.
    ProgramFolders program(disk.path());
    ScriptedDialogue dialogue;
    TransferSystem system;
    TransferContext context{program.db(), program.folders(), system, dialogue};
    const QString backup = program.root() + QStringLiteral("backup/");
    ASSERT_TRUE(RunBackup(context, {backup, BackupPasswordChoice::Current, {}, {}}).ok());
    const QStringList backedUp = dumpTables(program.db());
    addVehicle(program.db(), QStringLiteral("Later car"));
    const Result<> done = RunRestore(context, {backup, {}, {}});
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    EXPECT_EQ(dumpTables(program.db()), backedUp);
    EXPECT_TRUE(QFileInfo(program.root() + QStringLiteral("db")).isSymLink());
    // Only db is left in that folder: no temporary folder or state file of the restore stays
    // beside it.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("db")}))
        << "nothing of the restore's is left beside the folder the link leads to";
    EXPECT_EQ(program.tmpFolders(), QStringList());
}

// What a kill leaves that the next start deals with: a temporary file of the
// state file's, a journal the engine ignores, a state file a restore did not
// write (told of once, with the folders it names).
TEST_F(RestoreRunTest, AStartDealsWithWhatAKillLeft) {
    const QString data = program.folders().dataDir;
    const QString root = program.root();
    const QString journal = Database::filePathIn(data) + QStringLiteral("-journal");
    program.db().close();
    // A temporary file of the state file's, named TmpDB.state with a suffix.
    writeFile(root + QStringLiteral("TmpDB.state.Xy12Z9"), QByteArray("aside TmpDB0\n"));
    writeFile(journal, QByteArray(4096, '\0'));
    // Recovery reports nothing, removes the state file's temporary file and the journal, and the
    // data folder checks without problem.
    EXPECT_FALSE(RecoverInterruptedRestore(system, data).has_value());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("TmpDB.state.Xy12Z9")));
    EXPECT_EQ(CheckDataFolder(data).problem, DataFolderProblem::None);
    EXPECT_FALSE(QFileInfo::exists(journal));

    // TmpDB4, named in the state file, holds a file of someone's.
    QDir().mkpath(root + QStringLiteral("TmpDB4"));
    writeFile(root + QStringLiteral("TmpDB4/notes.txt"), QByteArray("someone's"));
    // A folder the file does not name that holds files is named too, after.
    QDir().mkpath(root + QStringLiteral("TmpDB1"));
    writeFile(root + QStringLiteral("TmpDB1/mobrivex.db"), QByteArray("a database"));
    // Cut short: the last line has no end.
    writeFile(root + QStringLiteral("TmpDB.state"), QByteArray("aside TmpDB4\nmobrivex.db"));
    const std::optional<Notice> told = RecoverInterruptedRestore(system, data);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->kind, Notice::Kind::Information);
    EXPECT_EQ(told->text,
              QStringLiteral("The file ") + root +
                  QStringLiteral("TmpDB.state, which a restore of the database writes to know how "
                                 "far it got, is not as a restore writes it, so it is removed. "
                                 "Your database in ") +
                  data + QStringLiteral(" is used as it is. The folders TmpDB4, TmpDB1 in ") +
                  root +
                  QStringLiteral(" may hold your database as it was before a restore, or other "
                                 "files of yours: please look there before you delete them."));
    // Once told, the bad state file is gone, so a second start reports nothing.
    EXPECT_FALSE(RecoverInterruptedRestore(system, data).has_value()) << "told of once";
    // Both folders keep their files: recovery only names them.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("TmpDB4/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("TmpDB1/mobrivex.db")));
    QDir(root + QStringLiteral("TmpDB4")).removeRecursively();
    QDir(root + QStringLiteral("TmpDB1")).removeRecursively();
    program.db().reopen();
    expectUnchanged("after the start");
}

// Another program killed in the middle of a write to the backup's database
// leaves its journal beside it, listed in the log or not: the restore names
// that unfinished write, not a damage, and changes neither the data folder
// nor the backup.
TEST_F(RestoreRunTest, AWriteAnotherProgramLeftUnfinishedInTheBackupIsNamed) {
    const QString database = Database::filePathIn(source());
    const QString journal = database + QStringLiteral("-journal");
    // The database as the write left it, and the journal that undoes it.
    QByteArray written;
    QByteArray undo;
    {
        // Opened through SQLite directly, so a transaction can be left open while the files are
        // read.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &raw), SQLITE_OK);
        // A one-page cache and 400 rows of 1000 random bytes, about 400 KB, force SQLite to write
        // pages into the database file before commit and keep the old pages in the journal.
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA cache_size = 1; BEGIN; CREATE TABLE filler (x); "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 400) INSERT INTO filler SELECT randomblob(1000) FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Read while the transaction is open: the database holds the write, the journal the pages
        // that undo it.
        written = filesOf(source()).value(Database::fileName());
        undo = filesOf(source()).value(QFileInfo(journal).fileName());
        // The rollback leaves the set as it was; the captured bytes are written back in each case.
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    ASSERT_FALSE(undo.isEmpty()) << "the write spilled into the file";
    const QString failure =
        QStringLiteral("Failed to restore database. The database of the backup in ") + source() +
        QStringLiteral(" holds a write that another program did not finish (its journal "
                       "mobrivex.db-journal lies beside it), so it cannot be restored. Your "
                       "current database has not been changed.");
    // The journal lies beside the database, first unlisted, then listed in the log with the sum
    // made anew.
    for (bool listed : {false, true}) {
        writeFile(database, written);
        writeFile(journal, undo);
        if (listed) {
            writeFile(source() + QStringLiteral("Backup.log"),
                      "group 1\nmobrivex.db\nhelp.rtf\nmobrivex.db-journal\n");
            resum(source());
        }
        const QMap<QString, QByteArray> set = filesOf(source());
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << listed;
        EXPECT_EQ(done.failure().text.toStdString(), failure.toStdString()) << listed;
        EXPECT_EQ(done.failure().kind, FailureKind::Unfinished) << listed;
        expectUnchanged(listed ? "listed" : "beside");
        // The set's files are the same before and after the refused restore.
        EXPECT_EQ(filesOf(source()), set) << listed << ": the backup is only read";
    }
}

namespace {

// Work queued on the window's thread that reads the program's connection,
// queued again each time it runs, so it comes up in every wait of a restore:
// a read while the connection is closed must fail as such and open nothing.
class QueuedReader : public QObject {
public:
    // Queues its first run on construction.
    explicit QueuedReader(Database& db) : db_(db) { queue(); }
    QSemaphore runs; // one for each run
    QStringList faults;

private:
    void queue() {
        // A zero-delay single shot runs on a later pass of the event loop of this object's thread,
        // and each run queues the next.
        QTimer::singleShot(0, this, [this] { run(); });
    }
    void run() {
        // Whether the connection was open is read before the call.
        const bool open = db_.isOpen();
        try {
            db_.tableExists(QStringLiteral("vehicle"));
            // A read of a closed connection that raises no error is counted as a fault.
            if (!open)
                faults << QStringLiteral("a read opened the closed database");
        } catch (const EDatabaseError& error) {
            // An error is expected only while closed, and then only of kind Closed; any other is
            // recorded.
            if (open || error.kind() != FailureKind::Closed)
                faults << QString::fromUtf8(error.what());
        }
        // Counts the run before queueing the next.
        runs.release();
        queue();
    }

    Database& db_;
};

// The swap's moves (the connection closed), each held until the queued work
// has run again meanwhile.
class SwapWaitingForQueuedWork : public FaultySystem {
public:
    explicit SwapWaitingForQueuedWork(QSemaphore& runs) : runs_(runs) {}
    bool moveFile(const QString& from, const QString& to) override {
        // Drops runs counted before this move and waits for a fresh one, so the reader runs at
        // least once after each move begins.
        runs_.tryAcquire(runs_.available());
        runs_.acquire();
        return FaultySystem::moveFile(from, to);
    }

private:
    QSemaphore& runs_;
};

// Long steps as the windows run them: on a thread of their own while the
// window's thread waits in an event loop, where queued work runs.
class WaitingDialogue : public ScriptedDialogue {
public:
    // Runs each long step on a thread of its own, so the queued reader can run on this thread
    // meanwhile.
    void runLong(const std::function<void()>& step) override { runOffThread(step); }
};

} // namespace

TEST_F(RestoreRunTest, QueuedWorkDuringTheSwapFindsTheConnectionClosedAndOpensNothing) {
    WaitingDialogue waiting;
    // Starts as a failure, so a run that never assigns it fails the ok check.
    Result<> done = Failure{QString(), QString()};
    {
        QueuedReader reader(program.db());
        SwapWaitingForQueuedWork swapping(reader.runs);
        TransferContext context{program.db(), program.folders(), swapping, waiting};
        // Each of the restore's moves waits for a reader run, so the reader reads while the
        // connection is closed for the swap.
        done = RunRestore(context, {source(), {}, {}});
        EXPECT_EQ(reader.faults, QStringList());
        // At least one move went through the waiting system.
        EXPECT_GT(swapping.moves, 0);
    }
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    EXPECT_EQ(program.dataFiles(), backedUp);
    // The program's connection reads only the set's vehicle once the restore is over.
    EXPECT_EQ(vehicleNames(program.db()), QStringList({QStringLiteral("Backed-up car")}));
}
