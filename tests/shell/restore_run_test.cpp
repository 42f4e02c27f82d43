// Restoring: the source checks in order, the round trip, the password, and
// the roll-back that leaves the current database as it was.
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/backup_password.h"
#include "shell/data/backup_run.h"
#include "shell/data/restore_run.h"
#include "shell/data/restore_swap.h"
#include "shell/data/schema_upgrade.h"
#include "shell/data/shared_stores.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QString Question =
    QStringLiteral("ask: Current database will be removed and replaced by the one you restore. "
                   "Are you sure you want to do this?");
const QString Progress = QStringLiteral("progress: Copying files ...");
const QString Completed = QStringLiteral("inform: Database restoration is completed.");
const QString WrongPassword =
    QStringLiteral("The password you entered is not correct. Database restoration failed.");

class RestoreRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No password, kept with a cheap digest: the runs check it many times.
        ASSERT_TRUE(WriteStoredBackupPassword(
                        program.db(), BackupPasswordDigest(QString(), QByteArray(16, 's'), 1))
                        .ok());
        addVehicle(program.db(), QStringLiteral("Backed-up car"));
        ASSERT_TRUE(backUp(BackupPasswordChoice::Current).ok());
        backedUp = program.dataFiles();
        addVehicle(program.db(), QStringLiteral("Later car"));
        current = program.dataFiles();
        dialogue.messages.clear();
        dialogue.percents.clear();
    }
    Result<> backUp(BackupPasswordChoice password, const QString& p = QString()) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunBackup(context, {source(), password, p, p});
    }
    Result<> restore(const QString& from, const QString& p1 = QString(),
                     const QString& p2 = QString()) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunRestore(context, {from, p1, p2});
    }
    QString source() const { return program.root() + QStringLiteral("backup/"); }
    // Nothing changed: the same files, no temporary folder, and the program's
    // connection reads the current data.
    void expectUnchanged(const char* what) {
        EXPECT_EQ(program.dataFiles(), current) << what;
        EXPECT_EQ(program.tmpFolders(), QStringList()) << what;
        ASSERT_TRUE(program.db().isOpen()) << what;
        EXPECT_EQ(vehicleNames(program.db()),
                  QStringList({QStringLiteral("Backed-up car"), QStringLiteral("Later car")}))
            << what;
    }

    ProgramFolders program;
    ScriptedDialogue dialogue;
    FaultySystem system;
    QMap<QString, QByteArray> backedUp;
    QMap<QString, QByteArray> current;
};

} // namespace

TEST_F(RestoreRunTest, RoundTripGivesBackTheDataFolderByteForByte) {
    const Result<> done = restore(source());
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    EXPECT_EQ(program.dataFiles(), backedUp);
    EXPECT_EQ(dialogue.messages, QStringList({Question, Progress, Completed}));
    EXPECT_EQ(dialogue.percents.last(), 100);
    EXPECT_FALSE(dialogue.progressShown);
    EXPECT_TRUE(program.tmpFolders().isEmpty());
    // The program's own connection reads the restored data.
    EXPECT_EQ(vehicleNames(program.db()), QStringList({QStringLiteral("Backed-up car")}));
}

// A backup of a database from before the record lists' indexes is brought
// up to the present schema once restored, with nothing more to tell.
TEST_F(RestoreRunTest, ABackupOfAnOlderDatabaseIsUpgradedOnceRestored) {
    const QStringList shipped = test::IndexesOf(program.db());
    program.db().executeScript(test::OldRecordIndexesScript());
    QDir(source()).removeRecursively();
    ASSERT_TRUE(backUp(BackupPasswordChoice::Current).ok());
    ASSERT_TRUE(UpgradeDatabase(program.db()).ok());
    dialogue.messages.clear();
    const Result<> done = restore(source());
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    EXPECT_EQ(dialogue.messages, QStringList({Question, Progress, Completed}));
    EXPECT_EQ(test::IndexesOf(program.db()), shipped);
    EXPECT_EQ(vehicleNames(program.db()),
              QStringList({QStringLiteral("Backed-up car"), QStringLiteral("Later car")}));
}

TEST_F(RestoreRunTest, PasswordOfTheBackupIsAsked) {
    QDir(source()).removeRecursively();
    ASSERT_TRUE(backUp(BackupPasswordChoice::Different, QStringLiteral("Car42")).ok());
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
            EXPECT_EQ(dialogue.messages, QStringList({Question, Progress})) << c.typed;
            EXPECT_EQ(done.failure().text, WrongPassword) << c.typed;
            expectUnchanged(c.typed);
        }
    }
    // The restored database answers to the password the backup carried.
    EXPECT_EQ(CheckBackupPassword(program.db(), QStringLiteral("Car42")).value(), true);
}

TEST_F(RestoreRunTest, BackupWithoutPasswordTakesEmptyBoxesOnly) {
    QDir(source()).removeRecursively();
    ASSERT_TRUE(backUp(BackupPasswordChoice::None).ok());
    current = program.dataFiles();
    EXPECT_FALSE(restore(source(), QStringLiteral("x"), QStringLiteral("x")).ok());
    expectUnchanged("a typed password");
    EXPECT_TRUE(restore(source()).ok());
}

TEST_F(RestoreRunTest, CopyFailureAtEachFileLeavesTheDatabaseAsItWas) {
    const int files = static_cast<int>(filesOf(source()).size()) - 1; // less the log
    ASSERT_EQ(files, 2);
    for (int failing = 1; failing <= files; ++failing) {
        dialogue.messages.clear();
        system.copies = 0;
        system.failCopyAt = failing;
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << failing;
        EXPECT_EQ(dialogue.messages, QStringList({Question, Progress})) << failing;
        EXPECT_EQ(done.failure().text, QStringLiteral("Failed to restore database!")) << failing;
        expectUnchanged("copy failure");
    }
}

TEST_F(RestoreRunTest, WhatCannotBeUndoneIsLeftToThePersonAndTheNextStart) {
    const QString tmp = program.root() + QStringLiteral("TmpDB0/");
    const QString data = program.folders().dataDir;
    const QString database = Database::fileName();
    struct Case {
        const char* what;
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
         {Question, Progress},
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
         {Question, Progress,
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
        for (auto [name, bytes] : current.asKeyValueRange())
            writeFile(data + name, bytes);
        program.db().reopen();
        dialogue.messages.clear();
        system.moves = system.removes = 0;
        system.failMovesFrom = c.failMovesFrom;
        system.failRemoveAt = c.failRemoveAt;
        const Result<> done = restore(source());
        EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
        if (!done.ok()) {
            EXPECT_EQ(done.failure().text, c.failure) << c.what;
        }
        EXPECT_EQ(dialogue.messages, c.messages) << c.what;
        EXPECT_EQ(program.dataFiles(), c.dataNow) << c.what;
        EXPECT_EQ(filesOf(tmp), c.leftOver) << c.what;

        // The next start finishes what the person was asked to do.
        program.db().close();
        system.failMovesFrom = system.failRemoveAt = 0;
        const std::optional<Notice> told = RecoverInterruptedRestore(system, program.root(), data);
        ASSERT_TRUE(told.has_value()) << c.what;
        EXPECT_EQ(told->text, c.nextStart) << c.what;
        EXPECT_EQ(program.dataFiles(), c.failure.isEmpty() ? backedUp : current) << c.what;
        EXPECT_TRUE(program.tmpFolders().isEmpty()) << c.what;
    }
}

TEST_F(RestoreRunTest, FailureWhileKeepingTheCurrentFilesChangesNothing) {
    for (int failing : {1, 2}) {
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
        EXPECT_EQ(dialogue.messages, QStringList({Question, QStringLiteral("warn: ") + c.message}))
            << c.version;
        EXPECT_EQ(done.failure().text,
                  QStringLiteral("Failed to restore database. Wrong source to restore."));
        expectUnchanged(c.version);
    }
}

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
        writeFile(drive + QStringLiteral("Backup.log"),
                  c.version ? QByteArray("group 1\nhelp.rtf\ngroup 2\nmobrivex.db\n")
                            : QByteArray("group 1\nhelp.rtf\n"));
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
    const QString empty = program.root() + QStringLiteral("empty");
    QDir().mkpath(empty);
    const QString below = data + QStringLiteral("old");
    QDir().mkpath(below);
    const QString noLog = program.root() + QStringLiteral("nolog/");
    QDir().mkpath(noLog);
    writeFile(noLog + QStringLiteral("mobrivex.db"), backedUp.value(QStringLiteral("mobrivex.db")));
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
}

TEST_F(RestoreRunTest, NoToTheQuestionChangesNothing) {
    dialogue.answers = {false};
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    EXPECT_TRUE(done.failure().text.isEmpty());
    EXPECT_EQ(dialogue.messages, QStringList({Question}));
    expectUnchanged("No");
}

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
    for (int n = 0; n < 10; ++n) {
        const QString tmp = program.root() + QStringLiteral("TmpDB%1").arg(n);
        QDir().mkpath(tmp);
        writeFile(tmp + QStringLiteral("/left-over"), "x");
    }
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(dialogue.messages, QStringList({Question}));
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Cannot create a temporary directory to hold the current database. "
                             "The folders TmpDB0 to TmpDB9 in ") +
                  program.root() + QStringLiteral(" all hold files: please move them elsewhere."));
    EXPECT_EQ(program.dataFiles(), current);
    EXPECT_EQ(vehicleNames(program.db()).size(), 2);
    // An empty one is used again.
    QFile::remove(program.root() + QStringLiteral("TmpDB7/left-over"));
    EXPECT_EQ(ChooseTmpFolder(program.root()), program.root() + QStringLiteral("TmpDB7/"));
}

TEST_F(RestoreRunTest, RemovableDisksRoundTrip) {
    const QString drive = program.root() + QStringLiteral("media/STICK/");
    QDir().mkpath(drive);
    system.diskFolder = drive;
    const QString data = program.folders().dataDir;
    const qint64 database = QFileInfo(data + QStringLiteral("mobrivex.db")).size();
    writeFile(data + QStringLiteral("photos.bin"), QByteArray(database, 'p'));
    writeFile(data + QStringLiteral("videos.bin"), QByteArray(database, 'v'));
    current = program.dataFiles();
    // Each disk takes one large file; the first also the log and the help.
    system.diskBytes = database + 1000;
    QList<QMap<QString, QByteArray>> disks;
    auto takeDiskOut = [&] {
        disks << filesOf(drive);
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
    };
    dialogue.onInform = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Totally")))
            takeDiskOut();
    };
    TransferContext context{program.db(), program.folders(), system, dialogue};
    ASSERT_TRUE(RunBackup(context, {drive, BackupPasswordChoice::Current, {}, {}}).ok());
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
    EXPECT_EQ(disks.at(0).value(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\ngroup 2\nphotos.bin\ngroup 3\n"
                         "videos.bin\n"));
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
    putDiskIn(0);
    dialogue.messages.clear();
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
                           Progress, diskOfTheBackup(2), diskOfTheBackup(3), Completed}));
    EXPECT_EQ(program.dataFiles(), current);
    EXPECT_EQ(vehicleNames(program.db()).size(), 2);
}

TEST_F(RestoreRunTest, ProgramOnARemovableMediumIsNoSource) {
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
        EXPECT_EQ(dialogue.messages, QStringList({Question})) << c.source.toStdString();
        expectUnchanged("the program's own folder");
    }
}

TEST_F(RestoreRunTest, DamagedBackupIsRefusedAndTheDataFolderIsUnchanged) {
    const QString database = source() + Database::fileName();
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
        {"a table missing",
         [&] {
             Database copy(source());
             copy.executeScript(QStringLiteral("DROP TABLE vbextype"));
         }},
    };
    for (const auto& c : cases) {
        writeFile(database, sound);
        QFile::resize(database, sound.size());
        c.damage();
        dialogue.messages.clear();
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << c.what;
        EXPECT_EQ(done.failure().text,
                  QStringLiteral("Failed to restore database. The backup in ") + source() +
                      QStringLiteral(" is damaged, so it cannot be restored. Your current "
                                     "database has not been changed."))
            << c.what;
        EXPECT_FALSE(done.failure().detail.isEmpty()) << c.what;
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
    const QMap<QString, QByteArray> start = leftBehind();
    bool completed = false;
    for (int step = 1; !completed; ++step) {
        ASSERT_LT(step, 100) << "the restore has a bounded number of steps";
        putBack(start);
        program.db().reopen();
        system.steps = 0;
        system.interruptAt = step;
        try {
            completed = restore(source()).ok();
        } catch (const Interrupted&) {
        }
        program.db().close();
        const QMap<QString, QByteArray> killed = leftBehind();
        bool recovered = false;
        for (int again = 1; !recovered; ++again) {
            putBack(killed);
            system.steps = 0;
            system.interruptAt = again;
            std::optional<Notice> told;
            try {
                told = RecoverInterruptedRestore(system, program.root(), data);
                recovered = true;
            } catch (const Interrupted&) {
                system.interruptAt = 0;
                told = RecoverInterruptedRestore(system, program.root(), data);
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
            }
            EXPECT_EQ(program.tmpFolders(), QStringList()) << what;
            const QMap<QString, QByteArray> files = program.dataFiles();
            EXPECT_TRUE(files == current || files == backedUp) << what;
            Database next(data);
            Query check(next, QStringLiteral("PRAGMA integrity_check"));
            check.open();
            EXPECT_EQ(check.field(QStringLiteral("integrity_check")).asString(),
                      QStringLiteral("ok"))
                << what;
            EXPECT_EQ(vehicleNames(next), files == current ? before : after) << what;
        }
    }
    program.db().reopen();
}

TEST_F(RestoreRunTest, TheNextStartPutsTheDatabaseBackAndSaysSo) {
    const QString data = program.folders().dataDir;
    const QString database = Database::fileName();
    // A kill in the middle of the swap: the backup's database is in, its
    // help file not yet.
    bool midSwap = false;
    for (int step = 1; !midSwap; ++step) {
        ASSERT_LT(step, 100);
        RecoverInterruptedRestore(system, program.root(), data);
        program.db().reopen();
        system.steps = 0;
        system.interruptAt = step;
        try {
            ASSERT_FALSE(restore(source()).ok());
        } catch (const Interrupted&) {
        }
        system.interruptAt = 0;
        midSwap = program.dataFiles().value(database) == backedUp.value(database);
    }
    // The program's connection, made before the start looks at the folder.
    program.db().reopen();
    MessageRecorder messages;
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
    EXPECT_TRUE(real.oneFileSystem(program.root(), program.folders().dataDir));
}

TEST_F(RestoreRunTest, AFullDiskIsNamedAndChangesNothing) {
    system.diskFolder = program.root();
    system.diskRemovable = false;
    const QString failed = QStringLiteral("Failed to restore database");
    struct Case {
        const char* what;
        qint64 diskBytes;
        int fillDiskAtCopy; // another program fills the disk before that copy
        QString message;
    } cases[] = {
        {"no room for the backup", 1000, 0,
         failed + QStringLiteral(". The disk that holds ") + program.root() +
             QStringLiteral(" does not have enough free space for the backup. Your current "
                            "database has not been changed.")},
        {"the disk fills up", 1 << 30, 2,
         failed + QStringLiteral("! The disk that holds ") + program.root() +
             QStringLiteral(" is full.")},
    };
    for (const Case& c : cases) {
        system.copies = 0;
        system.diskBytes = c.diskBytes;
        system.failCopyAt = c.fillDiskAtCopy;
        system.onCopy = [&] {
            if (system.copies + 1 == c.fillDiskAtCopy)
                system.diskBytes = 10;
        };
        const Result<> done = restore(source());
        ASSERT_FALSE(done.ok()) << c.what;
        EXPECT_EQ(done.failure().text, c.message) << c.what;
        expectUnchanged(c.what);
    }
}

TEST_F(RestoreRunTest, ADatabaseLeftInATemporaryFolderWithoutAStateFileIsPutBack) {
    // What a restore that moved the files aside first and kept no state
    // file leaves after a kill: an empty data folder, the database in TmpDB3.
    const QString data = program.folders().dataDir;
    const QString tmp = program.root() + QStringLiteral("TmpDB3/");
    program.db().close();
    QDir().mkpath(tmp);
    for (const QString& name : current.keys())
        ASSERT_TRUE(QFile::rename(data + name, tmp + name));
    const std::optional<Notice> told = RecoverInterruptedRestore(system, program.root(), data);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->text, QStringLiteral("A restore of the database was interrupted and left your "
                                         "database in %1. It is back in %2.")
                              .arg(tmp, data));
    program.db().reopen();
    expectUnchanged("put back");
    // A data folder with its database leaves other folders alone.
    QDir().mkpath(tmp);
    writeFile(tmp + Database::fileName(), "someone's file");
    EXPECT_FALSE(RecoverInterruptedRestore(system, program.root(), data).has_value());
    EXPECT_TRUE(QFileInfo::exists(tmp + Database::fileName()));
    QDir(tmp).removeRecursively();
}
