// Restoring: the source checks in order, the round trip, the password, and
// the roll-back that leaves the current database as it was.
#include "platform/core/database.h"
#include "shell/data/backup_password.h"
#include "shell/data/backup_run.h"
#include "shell/data/restore_run.h"
#include "shell/data/shared_stores.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QString Question =
    QStringLiteral("ask: Current database will be removed and replaced by the one you restore. "
                   "Are you sure you want to do this?");
const QString Progress = QStringLiteral("progress: Copying files ...");
const QString Completed = QStringLiteral("inform: Database restoration is completed.");
const QString OriginalKept =
    QStringLiteral("Error occurred during the restoration. Original database will be used.");
const QString WrongPassword =
    QStringLiteral("The password you entered is not correct. Database restoration failed.");

class RestoreRunTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        EXPECT_TRUE(program.tmpFolders().isEmpty()) << what;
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
            EXPECT_EQ(dialogue.messages,
                      QStringList({Question, Progress, QStringLiteral("warn: ") + WrongPassword}))
                << c.typed;
            EXPECT_EQ(done.failure().text, OriginalKept) << c.typed;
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
        EXPECT_EQ(
            dialogue.messages,
            QStringList({Question, Progress, QStringLiteral("warn: Failed to restore database!")}))
            << failing;
        EXPECT_EQ(done.failure().text, OriginalKept) << failing;
        expectUnchanged("copy failure");
    }
}

TEST_F(RestoreRunTest, WhatCannotBeUndoneIsLeftToThePersonByName) {
    const QString tmp = program.root() + QStringLiteral("TmpDB0/");
    const QString data = program.folders().dataDir;
    const QString failed = QStringLiteral("warn: Failed to restore database!");
    struct Case {
        const char* what;
        int failCopyAt, failMoveAt, failRemoveAt;
        QStringList messages;
        QString failure;                    // "" when it restores
        QMap<QString, QByteArray> dataNow;  // the data folder's files after
        QMap<QString, QByteArray> leftOver; // the temporary folder's files after
    } cases[] = {
        // The two current files go aside with moves 1 and 2; the third is the
        // first move back.
        {"the current database cannot be put back",
         1,
         3,
         0,
         {Question, Progress, failed, QStringLiteral("warn: ") + OriginalKept},
         QStringLiteral("Please rename ") + tmp + QStringLiteral(" to ") + data +
             QStringLiteral(" to restore the current database."),
         {},
         current},
        {"the temporary folder cannot be removed",
         0,
         0,
         1,
         {Question, Progress,
          QStringLiteral("warn: Please delete the temporary directory ") + tmp +
              QStringLiteral(" and all files under it."),
          Completed},
         {},
         backedUp,
         {{QStringLiteral("mobrivex.db"), current.value(QStringLiteral("mobrivex.db"))}}},
    };
    for (const Case& c : cases) {
        QDir(tmp).removeRecursively();
        for (auto [name, bytes] : current.asKeyValueRange())
            writeFile(data + name, bytes);
        program.db().reopen();
        dialogue.messages.clear();
        system.copies = system.moves = system.removes = 0;
        system.failCopyAt = c.failCopyAt;
        system.failMoveAt = c.failMoveAt;
        system.failRemoveAt = c.failRemoveAt;
        const Result<> done = restore(source());
        EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
        if (!done.ok()) {
            EXPECT_EQ(done.failure().text, c.failure) << c.what;
        }
        EXPECT_EQ(dialogue.messages, c.messages) << c.what;
        EXPECT_EQ(program.dataFiles(), c.dataNow) << c.what;
        EXPECT_EQ(filesOf(tmp), c.leftOver) << c.what;
    }
}

TEST_F(RestoreRunTest, MoveFailureWhileMovingAsidePutsBackWhatMoved) {
    system.failMoveAt = 2;
    const Result<> done = restore(source());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text, QStringLiteral("Failed to restore database. Cannot temporarily "
                                                  "rename the current database directory."));
    expectUnchanged("move failure");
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
        EXPECT_EQ(dialogue.messages.mid(dialogue.messages.size() - 2),
                  QStringList({c.message, QStringLiteral("warn: Failed to restore database. "
                                                         "Wrong source to restore.")}))
            << c.what;
        EXPECT_EQ(done.failure().text, OriginalKept) << c.what;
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
    EXPECT_EQ(dialogue.messages,
              QStringList({Question, QStringLiteral("warn: Cannot create a temporary directory to "
                                                    "hold the current database.")}));
    EXPECT_EQ(done.failure().text, QStringLiteral("Failed to restore database. Cannot temporarily "
                                                  "rename the current database directory."));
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
