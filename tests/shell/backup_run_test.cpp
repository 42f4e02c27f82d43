// Backing up: the password choices, the target checks in order, the copy
// into a folder and onto a set of removable disks.
#include "platform/core/database.h"
#include "platform/core/query.h"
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

const QString Completed = QStringLiteral("inform: Database backup is completed.");

class BackupRunTest : public ::testing::Test {
protected:
    Result<> run(const BackupRequest& request) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunBackup(context, request);
    }
    Result<> runInto(const QString& target,
                     BackupPasswordChoice password = BackupPasswordChoice::Current,
                     const QString& p1 = QString(), const QString& p2 = QString()) {
        return run({target, password, p1, p2});
    }
    QString storedPassword() {
        return ReadGenericStringById(program.db(), BackupPasswordProperty, 1)
            .value()
            .value_or(QString());
    }
    // The password row of the database that a backup folder holds.
    static QString backupPassword(const QString& folder) {
        Database copy(folder, Database::Access::ReadOnly);
        return ReadGenericStringById(copy, BackupPasswordProperty, 1).value().value_or(QString());
    }
    QString backups() const { return program.root() + QStringLiteral("backups/"); }

    ProgramFolders program;
    ScriptedDialogue dialogue;
    FaultySystem system;
};

} // namespace

TEST_F(BackupRunTest, CopiesEveryFileOfTheDataFolderWithItsLog) {
    const Result<> done = runInto(backups() + QStringLiteral("monday"));
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    const QString target = backups() + QStringLiteral("monday/");
    QMap<QString, QByteArray> copied = filesOf(target);
    const QByteArray log = copied.take(QStringLiteral("Backup.log"));
    EXPECT_EQ(copied, program.dataFiles());
    EXPECT_EQ(log, QByteArray("group 1\nmobrivex.db\nhelp.rtf\n"));
    EXPECT_EQ(dialogue.messages,
              QStringList({QStringLiteral("progress: Copying files ..."), Completed}));
    EXPECT_FALSE(dialogue.progressShown);
    EXPECT_EQ(dialogue.percents.last(), 100);
    // The program's connection is open again.
    EXPECT_TRUE(program.db().isOpen());
    EXPECT_EQ(ReadGenericString(program.db()).value(), QStringLiteral("1"));
}

TEST_F(BackupRunTest, IntoAFolderHoldingABackupReplacesItsFiles) {
    const QString target = backups() + QStringLiteral("weekly/");
    QDir().mkpath(target);
    writeFile(target + QStringLiteral("mobrivex.db"), QByteArray("last week's database"));
    writeFile(target + QStringLiteral("Backup.log"), QByteArray("group 1\nmobrivex.db\n"));
    ASSERT_TRUE(runInto(target).ok());
    EXPECT_EQ(filesOf(target).value(QStringLiteral("mobrivex.db")),
              program.dataFiles().value(QStringLiteral("mobrivex.db")));
    EXPECT_EQ(filesOf(target).value(QStringLiteral("Backup.log")),
              QByteArray("group 1\nmobrivex.db\nhelp.rtf\n"));
}

TEST_F(BackupRunTest, TargetChecksStopBeforeAnythingIsCopied) {
    const QString data = program.folders().dataDir;
    const QString exe = program.folders().exeDir;
    QFile::link(data, program.root() + QStringLiteral("link-to-data"));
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
    };
    const auto before = program.dataFiles();
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const Result<> done = runInto(c.target);
        ASSERT_FALSE(done.ok()) << c.target.toStdString();
        EXPECT_EQ(done.failure().text, c.message) << c.target.toStdString();
        EXPECT_TRUE(dialogue.messages.isEmpty()) << c.target.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("old")));
    EXPECT_EQ(program.dataFiles(), before);
}

TEST_F(BackupRunTest, AFolderThatCannotBeMadeIsNamed) {
    writeFile(program.root() + QStringLiteral("plainfile"), "x");
    const QString target = program.root() + QStringLiteral("plainfile/backup");
    const Result<> done = runInto(target);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Cannot create directory ") + target + QStringLiteral("."));
}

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
    ASSERT_TRUE(StoreBackupPassword(program.db(), QStringLiteral("Current1")).ok());
    const QString current = storedPassword();
    int n = 0;
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const QString target = backups() + QString::number(++n);
        const Result<> done =
            run({target, c.choice, QString::fromUtf8(c.p1), QString::fromUtf8(c.p2)});
        EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
        if (!done.ok()) {
            EXPECT_EQ(done.failure().text, c.failure) << c.what;
            EXPECT_EQ(dialogue.messages, c.lead) << c.what;
            EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
        } else {
            EXPECT_TRUE(
                BackupPasswordMatches(QString::fromUtf8(c.backupPassword), backupPassword(target)))
                << c.what;
        }
        // The database keeps its own password whatever the backup carried.
        EXPECT_EQ(storedPassword(), current) << c.what;
    }
}

TEST_F(BackupRunTest, PasswordIsPutBackWhenTheCopyFails) {
    ASSERT_TRUE(StoreBackupPassword(program.db(), QStringLiteral("Mine")).ok());
    const QString mine = storedPassword();
    system.failCopyAt = 2;
    const Result<> done = runInto(backups(), BackupPasswordChoice::Different,
                                  QStringLiteral("Theirs"), QStringLiteral("Theirs"));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text, QStringLiteral("Failed to backup database."));
    EXPECT_EQ(storedPassword(), mine);
    EXPECT_TRUE(program.db().isOpen());
}

TEST_F(BackupRunTest, PasswordThatCannotBeWrittenIsToldOf) {
    // Another program holds the database's write lock from the start of the
    // run or from the first copy on.
    enum class Lock { AtStart, WhileCopying };
    struct Case {
        const char* what;
        Lock lock;
        const char* saved; // the database's own password
        BackupPasswordChoice choice;
        QStringList messages;
        QString failure;       // "" when the backup is made
        const char* storedNow; // what the database answers to after
    } cases[] = {
        {"the backup's password cannot be set",
         Lock::AtStart,
         "Mine",
         BackupPasswordChoice::Different,
         {},
         QStringLiteral("Internal error! Cannot temporarily change password for backup."),
         "Mine"},
        {"a different password stays",
         Lock::WhileCopying,
         "Mine",
         BackupPasswordChoice::Different,
         {QStringLiteral("progress: Copying files ..."),
          QStringLiteral("warn: Internal error! You may need to use the password for backup for "
                         "your current database."),
          Completed},
         {},
         "New2"},
        {"the protection is gone",
         Lock::WhileCopying,
         "Mine",
         BackupPasswordChoice::None,
         {QStringLiteral("progress: Copying files ..."),
          QStringLiteral("warn: Internal error! Your password protection has been removed. "
                         "Please set it again."),
          Completed},
         {},
         ""},
        {"there was no protection",
         Lock::WhileCopying,
         "",
         BackupPasswordChoice::None,
         {QStringLiteral("progress: Copying files ..."), Completed},
         {},
         ""},
    };
    program.db().setBusyTimeout(20);
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(StoreBackupPassword(program.db(), QString::fromUtf8(c.saved)).ok()) << c.what;
        Database other(program.folders().dataDir);
        auto takeLock = [&other] { other.executeScript(QStringLiteral("BEGIN IMMEDIATE")); };
        if (c.lock == Lock::AtStart)
            takeLock();
        else
            system.onCopy = [&] {
                takeLock();
                system.onCopy = nullptr;
            };
        dialogue.messages.clear();
        const QString target = backups() + QString::number(++n);
        const Result<> done =
            runInto(target, c.choice, QStringLiteral("New2"), QStringLiteral("New2"));
        other.executeScript(QStringLiteral("ROLLBACK"));
        system.onCopy = nullptr;
        EXPECT_EQ(done.ok(), c.failure.isEmpty()) << c.what;
        if (!done.ok()) {
            EXPECT_EQ(done.failure().text, c.failure) << c.what;
            EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
        }
        EXPECT_EQ(dialogue.messages, c.messages) << c.what;
        EXPECT_TRUE(BackupPasswordMatches(QString::fromUtf8(c.storedNow), storedPassword()))
            << c.what;
    }
}

TEST_F(BackupRunTest, MissingPasswordRowStopsAtOnce) {
    program.db().executeScript(QStringLiteral("DELETE FROM GENERIC WHERE PropertyType = 102"));
    const Result<> done = runInto(backups(), BackupPasswordChoice::None);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text, QStringLiteral("Cannot get original password from database. "
                                                  "Your database may be corrupted."));
    // "Use the current password" reads nothing.
    EXPECT_TRUE(runInto(backups(), BackupPasswordChoice::Current).ok());
}

TEST_F(BackupRunTest, NotEnoughRoomInTheFolder) {
    const QString target = backups();
    QDir().mkpath(target);
    system.diskFolder = backups();
    system.diskRemovable = false;
    system.diskBytes = 1000;
    const Result<> done = runInto(target + QStringLiteral("today"));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text,
              QStringLiteral("Your disk does not have enough space for backing up your database."));
    EXPECT_TRUE(filesOf(target + QStringLiteral("today")).isEmpty());
}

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
    const auto before = program.dataFiles();
    for (const Case& c : cases) {
        dialogue.messages.clear();
        const Result<> done = runInto(c.target);
        ASSERT_FALSE(done.ok()) << c.target.toStdString();
        EXPECT_EQ(done.failure().text, c.message) << c.target.toStdString();
        // Refused before the person is asked for a disk.
        EXPECT_TRUE(dialogue.messages.isEmpty()) << c.target.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(exe + QStringLiteral("backup")));
    EXPECT_EQ(program.dataFiles(), before);
    // Elsewhere on the medium it backs up.
    EXPECT_TRUE(runInto(program.root() + QStringLiteral("backup")).ok());
}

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
}

TEST_F(BackupRunTest, ABackupThatFailsHalfWayLeavesThePreviousOneAsItWas) {
    const QString target = backups() + QStringLiteral("weekly/");
    ASSERT_TRUE(runInto(target).ok());
    const QMap<QString, QByteArray> previous = filesOf(target);
    addVehicle(program.db(), QStringLiteral("Bought since"));
    system.diskFolder = backups();
    system.diskRemovable = false;
    const qint64 roomy = 1 << 30;
    const QString failed = QStringLiteral("Failed to backup database.");
    struct Case {
        const char* what;
        int failCopyAt;
        int fillDiskAtCopy; // another program fills the disk before that copy
        QString message;
    } cases[] = {
        {"the database's copy fails", 1, 0, failed},
        {"the help file's copy fails", 2, 0, failed},
        {"the disk fills up", 2, 2,
         failed + QStringLiteral(" The disk that holds ") + target + QStringLiteral(" is full.")},
    };
    for (const Case& c : cases) {
        system.copies = 0;
        system.diskBytes = roomy;
        system.failCopyAt = c.failCopyAt;
        system.onCopy = [&] {
            if (system.copies + 1 == c.fillDiskAtCopy)
                system.diskBytes = 10;
        };
        const Result<> done = runInto(target);
        ASSERT_FALSE(done.ok()) << c.what;
        EXPECT_EQ(done.failure().text, c.message) << c.what;
        EXPECT_EQ(filesOf(target), previous) << c.what;
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  previous.keys())
            << c.what << ": nothing of the failed run is left";
    }
    system.onCopy = nullptr;
    system.failCopyAt = 0;
    system.diskFolder.clear();
    {
        // The previous backup restores.
        TransferContext context{program.db(), program.folders(), system, dialogue};
        ASSERT_TRUE(RunRestore(context, {target, {}, {}}).ok());
        EXPECT_FALSE(vehicleNames(program.db()).contains(QStringLiteral("Bought since")));
        addVehicle(program.db(), QStringLiteral("Bought since"));
    }

    // A kill at any step of a backup leaves whole files of a sound backup:
    // the previous one until the new one is complete and read back.
    bool completed = false;
    for (int step = 1; !completed; ++step) {
        ASSERT_LT(step, 100);
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        for (auto [name, bytes] : previous.asKeyValueRange())
            writeFile(target + name, bytes);
        system.steps = 0;
        system.interruptAt = step;
        try {
            completed = runInto(target).ok();
        } catch (const Interrupted&) {
            program.db().reopen();
        }
        system.interruptAt = 0;
        const QMap<QString, QByteArray> now = filesOf(target);
        // Each file whole, of the one set or the other.
        for (auto [name, bytes] : now.asKeyValueRange()) {
            const bool whole = bytes == previous.value(name) ||
                               name == QStringLiteral("Backup.log") ||
                               bytes == program.dataFiles().value(name);
            EXPECT_TRUE(whole) << step << " " << name.toStdString();
        }
        Database copy(target, Database::Access::ReadOnly);
        Query check(copy, QStringLiteral("PRAGMA integrity_check"));
        check.open();
        EXPECT_EQ(check.field(QStringLiteral("integrity_check")).asString(), QStringLiteral("ok"))
            << step;
    }
    EXPECT_EQ(filesOf(target).value(Database::fileName()),
              program.dataFiles().value(Database::fileName()));
}
